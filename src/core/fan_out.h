#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace BayesU {

// Starts a thread that runs Body, or throws what kept it from starting (std::system_error when
// the system has no thread to give, std::bad_alloc). Tests hand in one that fails.
using TThreadStarter = std::function<std::thread(std::function<void()> Body)>;

// The usual starter: a std::thread.
std::thread StartThread(std::function<void()> Body);

// Runs Task(0), ..., Task(Count - 1), each exactly once, on up to Count threads: the calling
// thread runs Task(0) first, then takes the tasks that no started thread has taken yet. Tasks
// are taken in the order of their numbers, so a task may wait for every lower one to begin. A
// thread that cannot be started leaves its share to the others, down to the calling thread
// alone, so the work is done however many threads the system gives. Once a task has thrown, no
// further task starts; when every thread has stopped, the first exception thrown is thrown on
// to the caller.
void FanOut(std::size_t Count, const std::function<void(std::size_t Task)>& Task,
            const TThreadStarter& Start = StartThread);

} // namespace BayesU
