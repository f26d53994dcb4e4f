// A small crew of helper threads that, together with the calling thread,
// works through the numbered items of one task at a time. The Monte Carlo
// base rates use it to spread their rounds over the processor's cores; the
// rounds follow each other within a millisecond, so idle helpers watch for
// the next one briefly before they sleep, which spares them the system's
// wake-up delay. The caller never waits for a helper that has no item: a
// helper that the system keeps off the processor holds nothing up.
//
// Items are dealt out in contiguous blocks, one per thread, so that when
// one task follows another over the same items each thread meets again the
// data it left in its own cache. A thread that has finished its block takes
// items from the end of the block with the most left.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvane {

class WorkCrew {
public:
    // threads: how many threads share the work, the caller included (0 counts
    // as 1). Helpers that the system cannot start are done without.
    explicit WorkCrew(unsigned threads);
    ~WorkCrew();
    WorkCrew(const WorkCrew&) = delete;
    WorkCrew& operator=(const WorkCrew&) = delete;

    // The threads that share the work, the caller included.
    unsigned size() const { return static_cast<unsigned>(m_helpers.size()) + 1; }

    // Calls task(item, worker) once for every item in [0, count) and returns
    // when all calls have returned. worker, in [0, size()), tells the calling
    // thread apart (0) from the helpers, for scratch space of their own. The
    // task must not throw. Not for use by several threads at once.
    using Task = std::function<void(std::size_t item, unsigned worker)>;
    void run(std::size_t count, const Task& task);

private:
    void help(unsigned worker);
    // Runs the round's items while any are left; holds the lock between items.
    void work(std::unique_lock<std::mutex>& lock, unsigned worker);
    // The worker's next item, from its own block or another's end; false when
    // none is left. Called with the lock held.
    bool claim(unsigned worker, std::size_t& item);

    std::mutex m_mutex;
    std::condition_variable m_roundStarted;
    std::condition_variable m_roundFinished;
    const Task* m_task = nullptr;
    std::size_t m_count = 0;
    std::vector<std::size_t> m_blockStart; // per worker, the items not yet claimed
    std::vector<std::size_t> m_blockEnd;
    std::size_t m_finished = 0;
    std::uint64_t m_round = 0;
    bool m_stopping = false;
    // Copies of m_round and of whether the round is finished, watched
    // without the lock while waiting.
    std::atomic<std::uint64_t> m_roundSeen { 0 };
    std::atomic<bool> m_roundDone { true };
    std::vector<std::thread> m_helpers;
};

} // namespace kelvane
