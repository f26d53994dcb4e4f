// Several processes writing one file while this one reads it: the shape of
// the tests that no reader ever sees a torn file.
#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kelvane::test_support {

// Starts writerCount child processes, child w running write(w) (w from 0),
// and calls read() here again and again until every child has ended, at
// least once. A child ends with _exit, so that it never runs the parent's
// tests; one whose write throws counts as failed. Returns how many failed.
inline int ReadWhileWritersRun(
    int writerCount, const std::function<void(int)>& write, const std::function<void()>& read)
{
    std::vector<pid_t> writers;
    for (int w = 0; w < writerCount; ++w) {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                write(w);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        writers.push_back(child);
    }
    int failed = 0;
    for (std::size_t running = writers.size(); running > 0;) {
        read();
        running = 0;
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer <= 0)
                continue;
            if (::waitpid(writer, &status, WNOHANG) == 0) {
                ++running;
                continue;
            }
            failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
            writer = 0;
        }
    }
    return failed;
}

} // namespace kelvane::test_support
