// Runs a piece of a test as a user without root's rights, so that write protection
// and unreadable files act as users meet them although the tests run as root. Test
// code only.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace dmv7test {

// The user and group id of "nobody" on Debian.
inline constexpr unsigned kNobody = 65534;

// Runs body in a child process under the user nobody (when the test runs as root;
// otherwise as the test's own user, who is no root either) and returns the child's
// exit code: body's result, 100 when the user could not be changed, -1 when the
// child did not end normally. Files the child must reach need rights for nobody.
inline int AsOrdinaryUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(100);
        }
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Makes a file or folder the ordinary user's, as AsOrdinaryUser runs it (nothing to do
// when the test does not run as root). True on success.
inline bool GiveToOrdinaryUser(const char* path) {
    return geteuid() != 0 || chown(path, kNobody, kNobody) == 0;
}

}  // namespace dmv7test
