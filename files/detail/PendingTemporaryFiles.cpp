#include "files/detail/PendingTemporaryFiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace kelvane::detail {
namespace {

// More than the writes that one program runs at the same time.
constexpr int kSlotCount = 16;
// Every signal whose default action ends the program (signal(7): "Term" and
// "Core"), SIGKILL and SIGSTOP apart, which no handler sees; the real-time
// signals follow, their range known only at run time. A fault (SIGSEGV and
// its kind) is never blocked: blocking it while it happens ends the program
// without the handler.
constexpr int kRemovalSignals[]
    = { SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,
          SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS };
constexpr int kFaultSignals[] = { SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS };

template <class Each> void ForEachRemovalSignal(Each each)
{
    for (const int signal : kRemovalSignals)
        each(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        each(signal);
}

bool IsFault(int signal)
{
    return std::find(std::begin(kFaultSignals), std::end(kFaultSignals), signal) != std::end(kFaultSignals);
}

enum SlotState : int { kFree, kFilling, kPending };

struct Slot {
    std::atomic<int> state { kFree };
    char name[PATH_MAX] {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' states");

std::array<Slot, kSlotCount> g_slots;

extern "C" void RemovePendingAndRaiseAgain(int signal)
{
    const int savedErrno = errno;
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == kPending)
            ::unlink(slot.name);
    // SA_RESETHAND has restored the default action, and the signal stays
    // blocked until the handler returns: then it ends the program as it
    // would have without the handler.
    ::raise(signal);
    errno = savedErrno;
}

void InstallHandlers()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        ForEachRemovalSignal([](int signal) {
            struct sigaction current { };
            if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0
                || current.sa_handler != SIG_DFL)
                return;
            struct sigaction removal { };
            removal.sa_handler = RemovePendingAndRaiseAgain;
            removal.sa_flags = SA_RESETHAND;
            sigfillset(&removal.sa_mask);
            ::sigaction(signal, &removal, nullptr);
        });
    });
}

} // namespace

RemovalSignalsBlocked::RemovalSignalsBlocked()
{
    sigset_t blocked;
    sigemptyset(&blocked);
    ForEachRemovalSignal([&blocked](int signal) {
        if (!IsFault(signal))
            sigaddset(&blocked, signal);
    });
    pthread_sigmask(SIG_BLOCK, &blocked, &m_previous);
}

RemovalSignalsBlocked::~RemovalSignalsBlocked()
{
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

PendingTemporaryFile::PendingTemporaryFile(const std::string& name)
{
    InstallHandlers();
    if (name.size() >= PATH_MAX)
        return;
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = g_slots[static_cast<std::size_t>(i)];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
            continue;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.state.store(kPending, std::memory_order_release);
        m_slot = i;
        return;
    }
}

PendingTemporaryFile::~PendingTemporaryFile()
{
    if (m_slot >= 0)
        g_slots[static_cast<std::size_t>(m_slot)].state.store(kFree, std::memory_order_release);
}

} // namespace kelvane::detail
