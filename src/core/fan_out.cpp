#include "fan_out.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace BayesU {

std::thread StartThread(std::function<void()> Body) {
    return std::thread(std::move(Body));
}

void FanOut(std::size_t Count, const std::function<void(std::size_t Task)>& Task,
            const TThreadStarter& Start) {
    if (Count == 0) {
        return;
    }
    std::atomic<std::size_t> next{1};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto keepError = [&] {
        const std::lock_guard lock(errorMutex);
        if (!error) {
            error = std::current_exception();
        }
        failed = true;
    };
    // What every thread does, the calling one after Task(0): take the next task until none is
    // left or one has failed.
    auto takeTasks = [&] {
        while (!failed.load()) {
            const std::size_t task = next.fetch_add(1);
            if (task >= Count) {
                return;
            }
            try {
                Task(task);
            } catch (...) {
                keepError();
                return;
            }
        }
    };

    std::vector<std::thread> threads;
    try {
        // Room for every thread first: a thread started but not kept would end the process.
        threads.reserve(Count - 1);
        for (std::size_t t = 1; t < Count; ++t) {
            threads.push_back(Start(takeTasks));
        }
    } catch (...) {
        // Fewer threads than tasks: those started, and this one, share the rest.
    }
    try {
        Task(0);
    } catch (...) {
        keepError();
    }
    takeTasks();
    for (std::thread& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace BayesU
