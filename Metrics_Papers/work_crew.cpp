/*
 * Shares the items of one round among the caller and the helpers. run deals out the blocks and
 * announces the round by raising m_round, then works as worker 0 while each helper that wakes
 * joins in through work and claim. The blocks, the counts and the task pointer change only under
 * m_mutex, which is released while a task runs. The two atomics merely end the spinning early; the
 * decisions are made again under the lock.
 */
#include "Metrics_Papers/work_crew.h"

#include <system_error>

namespace kelvane {
namespace {

// Spins until `ready` holds, for at most 2048 pauses (a tenth of a
// millisecond or less).
template <typename Ready> void spin_until(Ready ready)
{
    for (int spin = 0; spin < 2048 && !ready(); ++spin)
        __builtin_ia32_pause();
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
    const std::lock_guard<std::mutex> lock(m_mutex);
    // size() counts the helpers that did start, so no block is dealt to a missing thread.
    m_blockStart.resize(size());
    m_blockEnd.resize(size());
}

WorkCrew::~WorkCrew()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so a helper between testing the condition and going to sleep cannot
        // miss it.
        m_stopping = true;
    }
    // Ends the helpers' watch at once.
    m_roundSeen.fetch_add(1, std::memory_order_release);
    m_roundStarted.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

void WorkCrew::run(std::size_t count, const Task& task)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_task = &task;
    m_count = count;
    const std::size_t threads = m_blockStart.size();
    for (std::size_t worker = 0; worker < threads; ++worker) {
        // Ten items over four threads make the blocks [0, 2), [2, 5), [5, 7) and [7, 10), with no
        // gap or overlap.
        m_blockStart[worker] = count * worker / threads;
        m_blockEnd[worker] = count * (worker + 1) / threads;
    }
    m_finished = 0;
    m_roundDone.store(count == 0, std::memory_order_relaxed);
    m_roundSeen.store(++m_round, std::memory_order_release);
    m_roundStarted.notify_all();

    work(lock, 0);
    if (m_finished != m_count) {
        lock.unlock();
        spin_until([this] { return m_roundDone.load(std::memory_order_acquire); });
        lock.lock();
        m_roundFinished.wait(lock, [this] { return m_finished == m_count; });
    }
    // A helper waking after this finds every block empty, so it never follows the null pointer.
    m_task = nullptr;
}

void WorkCrew::help(unsigned worker)
{
    for (std::uint64_t seen = 0;;) {
        spin_until([&] { return m_roundSeen.load(std::memory_order_acquire) != seen; });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_roundStarted.wait(lock, [&] { return m_stopping || m_round != seen; });
        if (m_stopping)
            return;
        seen = m_round;
        work(lock, worker);
    }
}

void WorkCrew::work(std::unique_lock<std::mutex>& lock, unsigned worker)
{
    for (std::size_t item; claim(worker, item);) {
        const Task& task = *m_task;
        lock.unlock();
        task(item, worker);
        lock.lock();
        if (++m_finished == m_count) {
            m_roundDone.store(true, std::memory_order_release);
            m_roundFinished.notify_all();
        }
    }
}

bool WorkCrew::claim(unsigned worker, std::size_t& item)
{
    if (m_blockStart[worker] < m_blockEnd[worker]) {
        item = m_blockStart[worker]++;
        return true;
    }
    std::size_t fullest = worker;
    // The subtraction is unsigned and relies on start never passing end.
    for (std::size_t other = 0; other < m_blockStart.size(); ++other)
        if (m_blockEnd[other] - m_blockStart[other] > m_blockEnd[fullest] - m_blockStart[fullest])
            fullest = other;
    if (m_blockStart[fullest] == m_blockEnd[fullest])
        return false;
    item = --m_blockEnd[fullest];
    return true;
}

} // namespace kelvane
