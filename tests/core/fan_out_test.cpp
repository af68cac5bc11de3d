// Work shared over threads: every task runs once whatever number of threads the system gives,
// and a task's exception reaches the caller only after every thread has stopped.

#include "fan_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace BayesU {
namespace {

// A starter that starts the first Allowed threads and then fails as the system does.
TThreadStarter StartingOnly(std::size_t allowed, std::exception_ptr failure) {
    auto started = std::make_shared<std::atomic<std::size_t>>(0);
    return [=](std::function<void()> body) {
        if (started->fetch_add(1) >= allowed) {
            std::rethrow_exception(failure);
        }
        return StartThread(std::move(body));
    };
}

std::exception_ptr NoThreadLeft() {
    return std::make_exception_ptr(
        std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)));
}

struct StarterCase {
    const char* name;
    TThreadStarter start;
    bool callerAlone; // every task must then run on the calling thread
};

TEST(FanOut, EveryTaskRunsOnceHoweverManyThreadsStart) {
    const std::vector<StarterCase> starters = {
        {"every thread starts", StartThread, false},
        {"no thread starts", StartingOnly(0, NoThreadLeft()), true},
        {"one thread starts", StartingOnly(1, NoThreadLeft()), false},
        {"memory runs out", StartingOnly(0, std::make_exception_ptr(std::bad_alloc())), true},
    };
    for (const StarterCase& starter : starters) {
        for (const std::size_t count : {1u, 2u, 7u}) {
            SCOPED_TRACE(std::string(starter.name) + ", " + std::to_string(count) + " tasks");
            std::vector<std::atomic<int>> runs(count);
            std::mutex mutex;
            std::vector<std::thread::id> where;
            FanOut(
                count,
                [&](std::size_t task) {
                    ++runs[task];
                    const std::lock_guard lock(mutex);
                    where.push_back(std::this_thread::get_id());
                },
                starter.start);
            for (std::size_t task = 0; task < count; ++task) {
                EXPECT_EQ(runs[task].load(), 1) << "task " << task;
            }
            if (starter.callerAlone) {
                for (const std::thread::id id : where) {
                    EXPECT_EQ(id, std::this_thread::get_id());
                }
            }
        }
    }
}

TEST(FanOut, TheFirstTaskRunsOnTheCallingThread) {
    std::thread::id first;
    FanOut(3, [&first](std::size_t task) {
        if (task == 0) {
            first = std::this_thread::get_id();
        }
    });
    EXPECT_EQ(first, std::this_thread::get_id());
}

// A later task may wait for what the first one makes: the first runs whether or not any thread
// starts, so the wait always ends.
TEST(FanOut, LaterTasksMayWaitForTheFirst) {
    for (const std::size_t allowed : {0u, 1u, 3u}) {
        SCOPED_TRACE(allowed);
        std::atomic<bool> made{false};
        std::atomic<int> waited{0};
        FanOut(
            4,
            [&](std::size_t task) {
                if (task == 0) {
                    made = true;
                    made.notify_all();
                    return;
                }
                made.wait(false);
                ++waited;
            },
            StartingOnly(allowed, NoThreadLeft()));
        EXPECT_EQ(waited.load(), 3);
    }
}

// Tasks are taken in the order of their numbers: when the last one starts, every other one
// has started, so the last may wait for what each of them does first (the reader's last piece
// waits for the others to copy the definitions it then takes).
TEST(FanOut, TheLastTaskMayWaitForEveryOtherToBegin) {
    for (const std::size_t allowed : {0u, 1u, 2u, 6u}) {
        SCOPED_TRACE(allowed);
        constexpr std::size_t kTasks = 6;
        std::atomic<std::size_t> begun{0};
        bool waitEnded = false;
        FanOut(
            kTasks,
            [&](std::size_t task) {
                if (task + 1 < kTasks) {
                    ++begun;
                    return;
                }
                // A wait that cannot end would hang here: give up after a while instead.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (begun.load() < kTasks - 1 && std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::yield();
                }
                waitEnded = begun.load() == kTasks - 1;
            },
            StartingOnly(allowed, NoThreadLeft()));
        EXPECT_TRUE(waitEnded);
    }
}

TEST(FanOut, AnExceptionReachesTheCallerOnceEveryThreadHasStopped) {
    std::atomic<bool> slowTaskStarted{false};
    std::atomic<bool> thrown{false};
    std::atomic<bool> slowTaskDone{false};
    try {
        FanOut(2, [&](std::size_t task) {
            if (task == 0) {
                slowTaskStarted.wait(false);
                thrown = true;
                thrown.notify_all();
                throw std::runtime_error("task 0 failed");
            }
            slowTaskStarted = true;
            slowTaskStarted.notify_all();
            // Still at work when the other task throws.
            thrown.wait(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            slowTaskDone = true;
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "task 0 failed");
        EXPECT_TRUE(slowTaskDone.load());
    }
}

TEST(FanOut, NoTaskStartsAfterOneHasThrown) {
    // On the calling thread alone the tasks run in order, so the ones after the failing one
    // never start.
    std::vector<std::size_t> ran;
    EXPECT_THROW(FanOut(
                     5,
                     [&ran](std::size_t task) {
                         ran.push_back(task);
                         if (task == 1) {
                             throw std::bad_alloc();
                         }
                     },
                     StartingOnly(0, NoThreadLeft())),
                 std::bad_alloc);
    EXPECT_EQ(ran, (std::vector<std::size_t>{0, 1}));
}

TEST(FanOut, NoTasksRunNothing) {
    bool ran = false;
    FanOut(0, [&ran](std::size_t) { ran = true; });
    EXPECT_FALSE(ran);
}

// A team serves round after round on the threads it started once, each round running every
// task once, whatever the number of tasks against the number of threads.
TEST(ThreadTeam, RunsRoundAfterRoundOnThreadsStartedOnce) {
    for (const std::size_t allowed : {0u, 1u, 3u}) {
        SCOPED_TRACE(std::to_string(allowed) + " threads may start");
        std::atomic<std::size_t> starts{0};
        const TThreadStarter allowedOnly = StartingOnly(allowed, NoThreadLeft());
        TThreadTeam team(4, [&](std::function<void()> body) {
            ++starts;
            return allowedOnly(std::move(body));
        });
        EXPECT_EQ(team.Size(), allowed + 1);
        std::mutex mutex;
        std::set<std::thread::id> where;
        for (std::size_t round = 0; round < 200; ++round) {
            const std::size_t count = std::size_t{1} + round % 9;
            std::vector<std::atomic<int>> runs(count);
            team.Run(count, [&](std::size_t task) {
                ++runs[task];
                const std::lock_guard lock(mutex);
                where.insert(std::this_thread::get_id());
            });
            for (std::size_t task = 0; task < count; ++task) {
                ASSERT_EQ(runs[task].load(), 1) << "round " << round << ", task " << task;
            }
        }
        EXPECT_EQ(starts.load(), std::min<std::size_t>(allowed + 1, 3));
        EXPECT_LE(where.size(), team.Size());
        EXPECT_TRUE(where.count(std::this_thread::get_id()) == 1);
    }
}

// A round's exception reaches the caller once the round is over; the next round runs whole.
TEST(ThreadTeam, ARoundThatThrowsLeavesTheTeamReady) {
    TThreadTeam team(3);
    std::atomic<int> ranAfter{0};
    EXPECT_THROW(team.Run(6,
                          [](std::size_t task) {
                              if (task == 2) {
                                  throw std::runtime_error("task 2 failed");
                              }
                          }),
                 std::runtime_error);
    team.Run(6, [&](std::size_t) { ++ranAfter; });
    EXPECT_EQ(ranAfter.load(), 6);
}

} // namespace
} // namespace BayesU
