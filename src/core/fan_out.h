#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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

// Threads started once and then given one round of tasks after another, each round run as
// FanOut runs its tasks: for work done in many short rounds (a batch of rows each), which would
// otherwise start and end its threads again for every round.
class TThreadTeam {
  public:
    // Starts up to Threads - 1 threads beside the calling one: fewer when the system gives
    // fewer, down to the calling thread alone.
    explicit TThreadTeam(std::size_t Threads, const TThreadStarter& Start = StartThread);
    // Ends the threads; a round under way is finished first.
    ~TThreadTeam();
    TThreadTeam(const TThreadTeam&) = delete;
    TThreadTeam& operator=(const TThreadTeam&) = delete;

    // The threads that share a round, the calling one included.
    std::size_t Size() const { return threads_.size() + 1; }

    // Runs Task(0), ..., Task(Count - 1) as FanOut does, on the team's threads, and returns
    // once every one of them is done with the round. Called on the thread that made the team.
    void Run(std::size_t Count, const std::function<void(std::size_t Task)>& Task);

  private:
    struct Rounds;
    std::unique_ptr<Rounds> rounds_;
    std::vector<std::thread> threads_;
};

} // namespace BayesU
