// kelvane-report: the report or the figures of one or more Computes on the
// command line.
#include "app/kelvane_report_cli.h"
#include "app/kelvane_report_output.h"
#include "files/ErrnoText.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

// A standard descriptor that the caller closed is held by /dev/null, opened
// for reading only: files the program opens never take its number, and
// writing to standard output then fails as it should, with a message.
void HoldClosedStandardDescriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor)
        if (fcntl(descriptor, F_GETFD) < 0 && errno == EBADF) {
            const int held = open("/dev/null", O_RDONLY);
            if (held >= 0 && held != descriptor) {
                dup2(held, descriptor);
                close(held);
            }
        }
}

} // namespace

int main(int argc, char** argv)
{
    HoldClosedStandardDescriptors();
    std::ios::sync_with_stdio(false);
    kelvane::DescriptorBuffer standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    kelvane::ExitStatus status = kelvane::RunKelvaneReport(
        std::vector<std::string>(argv + 1, argv + argc), out, std::cerr, isatty(STDERR_FILENO) == 1);
    // The last data may reach a file only when it is closed (NFS, a full disk).
    if (close(STDOUT_FILENO) != 0 && errno != EINTR && status != kelvane::ExitStatus::Failed) {
        std::cerr << "Cannot write to standard output: " << kelvane::ErrnoText(errno) << '\n';
        status = kelvane::ExitStatus::Failed;
    }
    return static_cast<int>(status);
}
