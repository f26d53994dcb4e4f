#include "work_crew.h"

#include <system_error>

namespace kelvane {
namespace {

// Waits until value differs from old: first spinning for about a third of a
// millisecond, then asleep until notified.
void wait_for_change(const std::atomic<std::uint32_t>& value, std::uint32_t old)
{
    for (int spin = 0; spin < 4096; ++spin) {
        if (value.load(std::memory_order_acquire) != old)
            return;
        __builtin_ia32_pause();
    }
    value.wait(old, std::memory_order_acquire);
}

} // namespace

WorkCrew::WorkCrew(unsigned threads)
{
    for (unsigned worker = 1; worker < threads; ++worker) {
        try {
            m_helpers.emplace_back(&WorkCrew::help, this, worker);
        } catch (const std::system_error&) {
            break;
        }
    }
}

WorkCrew::~WorkCrew()
{
    m_stopping = true;
    m_round.fetch_add(1, std::memory_order_release);
    m_round.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

void WorkCrew::run(std::size_t count, const Task& task)
{
    m_task = &task;
    m_count = count;
    m_next.store(0, std::memory_order_relaxed);
    m_idle.store(0, std::memory_order_relaxed);
    m_round.fetch_add(1, std::memory_order_release);
    m_round.notify_all();

    work(0);
    const auto helpers = static_cast<std::uint32_t>(m_helpers.size());
    for (std::uint32_t idle = m_idle.load(std::memory_order_acquire); idle != helpers;
         idle = m_idle.load(std::memory_order_acquire))
        wait_for_change(m_idle, idle);
}

void WorkCrew::help(unsigned worker)
{
    for (std::uint32_t seen = 0;;) {
        wait_for_change(m_round, seen);
        seen = m_round.load(std::memory_order_acquire);
        if (m_stopping)
            return;
        work(worker);
        m_idle.fetch_add(1, std::memory_order_acq_rel);
        m_idle.notify_one();
    }
}

void WorkCrew::work(unsigned worker)
{
    for (std::size_t item = m_next.fetch_add(1, std::memory_order_relaxed); item < m_count;
         item = m_next.fetch_add(1, std::memory_order_relaxed))
        (*m_task)(item, worker);
}

} // namespace kelvane
