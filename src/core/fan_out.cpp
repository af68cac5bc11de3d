#include "fan_out.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>

namespace BayesU {

std::thread StartThread(std::function<void()> Body) {
    return std::thread(std::move(Body));
}

void FanOut(std::size_t Count, const std::function<void(std::size_t Task)>& Task,
            const TThreadStarter& Start) {
    if (Count == 0) {
        return;
    }
    TThreadTeam team(Count, Start);
    team.Run(Count, Task);
}

// What the team's threads share: the round under way and how it goes.
struct TThreadTeam::Rounds {
    std::mutex Mutex;
    std::condition_variable Begun; // a round has begun, or the team ends
    std::condition_variable Ended; // the last of the team's threads is done with the round
    std::uint64_t Round = 0;
    bool Ending = false;
    std::size_t Busy = 0; // the team's threads not yet done with the round
    const std::function<void(std::size_t)>* Task = nullptr;
    std::size_t Count = 0;
    std::atomic<std::size_t> Next{0};
    std::atomic<bool> Failed{false};
    std::exception_ptr Error;

    void KeepError() {
        const std::lock_guard lock(Mutex);
        if (!Error) {
            Error = std::current_exception();
        }
        Failed = true;
    }

    // What every thread does, the calling one after Task(0): take the next task until none is
    // left or one has failed.
    void TakeTasks() {
        while (!Failed.load()) {
            const std::size_t task = Next.fetch_add(1);
            if (task >= Count) {
                return;
            }
            try {
                (*Task)(task);
            } catch (...) {
                KeepError();
                return;
            }
        }
    }

    // A thread of the team: each round as it begins, until the team ends.
    void Serve() {
        std::uint64_t seen = 0;
        std::unique_lock lock(Mutex);
        while (true) {
            Begun.wait(lock, [&] { return Ending || Round != seen; });
            if (Ending) {
                return;
            }
            seen = Round;
            lock.unlock();
            TakeTasks();
            lock.lock();
            if (--Busy == 0) {
                Ended.notify_one();
            }
        }
    }
};

TThreadTeam::TThreadTeam(std::size_t Threads, const TThreadStarter& Start)
    : rounds_(std::make_unique<Rounds>()) {
    try {
        // Room for every thread first: a thread started but not kept would end the process.
        threads_.reserve(Threads > 0 ? Threads - 1 : 0);
        for (std::size_t t = 1; t < Threads; ++t) {
            threads_.push_back(Start([rounds = rounds_.get()] { rounds->Serve(); }));
        }
    } catch (...) {
        // Fewer threads than asked for: those started, and the calling one, share the rounds.
    }
}

TThreadTeam::~TThreadTeam() {
    {
        const std::lock_guard lock(rounds_->Mutex);
        rounds_->Ending = true;
    }
    rounds_->Begun.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void TThreadTeam::Run(std::size_t Count, const std::function<void(std::size_t Task)>& Task) {
    if (Count == 0) {
        return;
    }
    Rounds& rounds = *rounds_;
    // One task, or no thread beside this one: nothing to wake the team for.
    const bool shared = Count > 1 && !threads_.empty();
    {
        const std::lock_guard lock(rounds.Mutex);
        rounds.Task = &Task;
        rounds.Count = Count;
        rounds.Next = 1;
        rounds.Failed = false;
        rounds.Error = nullptr;
        if (shared) {
            rounds.Busy = threads_.size();
            ++rounds.Round;
        }
    }
    if (shared) {
        rounds.Begun.notify_all();
    }
    try {
        Task(0);
    } catch (...) {
        rounds.KeepError();
    }
    rounds.TakeTasks();
    std::exception_ptr error;
    {
        std::unique_lock lock(rounds.Mutex);
        rounds.Ended.wait(lock, [&] { return rounds.Busy == 0; });
        error = std::exchange(rounds.Error, nullptr);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace BayesU
