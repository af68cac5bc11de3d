/*
 * Runs numbered pieces of work on threads of their own and on the calling thread, and passes on
 * the failure of the lowest index once all have ended.
 */
#include "fan_out.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace TableImport {

namespace {

constexpr std::size_t kMostCores = 64;

} // namespace

std::size_t CoresToUse() {
    // hardware_concurrency may give 0 when the count is unknown; the clamp makes that 1.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostCores);
}

void RunSideBySide(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::vector<std::exception_ptr> errors(count);
    const auto guarded = [&work, &errors](std::size_t index) {
        try {
            work(index);
        } catch (...) {
            // Each index writes its own slot, so no lock is needed; an exception leaving a thread
            // would end the program.
            errors[index] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<std::size_t> here;
    threads.reserve(count);
    for (std::size_t index = 1; index < count; ++index) {
        try {
            threads.emplace_back(guarded, index);
        } catch (const std::system_error&) {
            here.push_back(index);
        } catch (const std::bad_alloc&) {
            here.push_back(index);
        }
    }
    if (count > 0) {
        guarded(0);
    }
    for (const std::size_t index : here) {
        guarded(index);
    }
    // Joined before anything is rethrown, as the threads still use work and errors.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

} // namespace TableImport
