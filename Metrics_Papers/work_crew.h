// A small crew of helper threads that, together with the calling thread,
// works through the numbered items of one task at a time. The Monte Carlo
// base rates use it to spread their rounds over the processor's cores; the
// rounds follow each other within a millisecond, so helpers spin briefly
// before they sleep, which spares them the system's wake-up delay.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    void work(unsigned worker);

    // Written by run before it publishes a round, read by the helpers after
    // they see it; not changed again until every helper is done with it.
    const Task* m_task = nullptr;
    std::size_t m_count = 0;
    bool m_stopping = false;

    std::atomic<std::uint32_t> m_round { 0 }; // rounds published so far
    std::atomic<std::size_t> m_next { 0 }; // the next item of this round
    std::atomic<std::uint32_t> m_idle { 0 }; // helpers done with this round
    std::vector<std::thread> m_helpers;
};

} // namespace kelvane
