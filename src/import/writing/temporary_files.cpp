/*
 * Keeps the paths of unfinished files in fixed slots that a signal handler can walk without
 * locking or allocating, and makes unnamed scratch files. Registering fills a slot, forgetting
 * frees it, and the handler unlinks the slots still marked used before it ends the program.
 */
#include "temporary_files.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

namespace TableImport {

namespace {

// A few slots are plenty: an import writes one file at a time.
struct Slot {
    std::atomic<bool> Used{false};
    char Path[PATH_MAX] = {};
};
std::array<Slot, 8> slots;

extern "C" void removeAndEnd(int signal) {
    for (Slot& slot : slots) {
        if (slot.Used.load()) {
            ::unlink(slot.Path);
        }
    }
    // The signal is blocked while its handler runs, so the raised one arrives on return and meets
    // the default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void RegisterTemporaryFile(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return;
    }
    for (Slot& slot : slots) {
        if (!slot.Used.load()) {
            // The path goes in before Used is set, so the handler does not unlink a half-copied
            // name.
            std::memcpy(slot.Path, path.c_str(), path.size() + 1);
            slot.Used.store(true);
            return;
        }
    }
}

void ForgetTemporaryFile(const std::string& path) {
    for (Slot& slot : slots) {
        if (slot.Used.load() && path == slot.Path) {
            slot.Used.store(false);
        }
    }
}

void RemoveTemporaryFilesOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

int OpenUnnamedFile(const std::string& folder) {
#ifdef O_TMPFILE
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        return descriptor;
    }
#endif
    // mkostemp writes the chosen name over the X's, which gives unlink the real path.
    std::string path = folder + "/tessaro-import-XXXXXX";
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0) {
        ::unlink(path.c_str());
    }
    return named;
}

} // namespace TableImport
