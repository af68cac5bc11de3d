// Runs a command once and writes to REPORT its wall time and its processor time (user and
// system, all threads) in seconds, and its peak resident memory in KiB: "0.1234 0.2100 16384".
// The clock runs from just before the process is started to the moment it has ended, with no
// shell in between, so that a command as short as `wc -l` is measured as it is.
//
//   timed REPORT COMMAND [ARGS...]     (the command's own output goes where timed's goes)
//
// Exits with the command's status.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: timed REPORT COMMAND [ARGS...]\n");
        return 64;
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (const int error = ::posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ);
        error != 0) {
        std::fprintf(stderr, "timed: %s: %s\n", argv[2], std::strerror(error));
        return 127;
    }
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("timed: wait4");
            return 70;
        }
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    std::ofstream report(argv[1]);
    char line[128];
    std::snprintf(line, sizeof line, "%.4f %.4f %ld\n", wall.count(),
                  seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss);
    report << line;
    if (!report.flush()) {
        std::fprintf(stderr, "timed: %s: %s\n", argv[1], std::strerror(errno));
        return 74;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
