// Runs a check in a child process as an ordinary user, for the tests whose
// point is a permission: root ignores permissions, and CI runs as root.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvane::test_support {

// Runs check in a child process as "nobody" when this process is root, as
// the current user otherwise, and returns what check returned. The child
// ends with _exit, so that it runs no test framework code of the parent.
inline bool AsUnprivilegedUser(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0
                || ::setuid(nobody->pw_uid) != 0)
                ::_exit(2);
        }
        ::_exit(::geteuid() != 0 && check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return false;
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not become the user nobody";
    return WEXITSTATUS(status) == 0;
}

} // namespace kelvane::test_support
