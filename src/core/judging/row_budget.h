#pragma once

// How many rows a window of judged rows may take so that their texts and judgements stay
// within a budget of bytes, for the judging of a table as one stream and in chunks alike.

#include "judge.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BayesU {

// The first window of rows before any row is seen: a row may hold far more than the judge's
// estimate (a tie of thousands of results names every one of them).
inline constexpr std::size_t kFirstWindowRows = 64;
// A judgement's lists beyond this room are given back once their row is taken.
inline constexpr std::size_t kKeptListRoom = 256;

// Rows a window may take so that it holds about Bytes: from the judge's estimate of a row, then
// from the most a row has taken so far (its texts and its judgement's lists), which only grows.
// Threads may share one.
class TRowBudget {
  public:
    TRowBudget(std::size_t bytes, std::size_t estimate, std::size_t mostRows)
        : bytes_(bytes), perRow_(std::max<std::size_t>(estimate, 1)), most_(mostRows) {}
    std::size_t Rows() const {
        return std::clamp<std::size_t>(bytes_ / perRow_.load(std::memory_order_relaxed), 1, most_);
    }
    // Rows, or fewer before any row was seen.
    std::size_t WindowRows() const {
        return seen_.load(std::memory_order_relaxed) ? Rows() : std::min(Rows(), kFirstWindowRows);
    }
    void Saw(std::size_t rows, std::size_t bytes) {
        if (rows == 0) {
            return;
        }
        const std::size_t perRow = bytes / rows;
        std::size_t known = perRow_.load(std::memory_order_relaxed);
        while (perRow > known &&
               !perRow_.compare_exchange_weak(known, perRow, std::memory_order_relaxed)) {
        }
        seen_.store(true, std::memory_order_relaxed);
    }

  private:
    std::size_t bytes_;
    std::atomic<std::size_t> perRow_;
    std::size_t most_;
    std::atomic<bool> seen_{false};
};

inline std::size_t ListBytes(const TJudgement& judgement) {
    return (judgement.Values.size() + judgement.LeftOut.size() + judgement.Top.size()) *
               sizeof(std::uint32_t) +
           judgement.Reason.size();
}

inline void GiveBackLargeLists(TJudgement& judgement) {
    if (judgement.Top.capacity() > kKeptListRoom) {
        std::vector<std::uint32_t>().swap(judgement.Top);
    }
    if (judgement.Reason.capacity() > kKeptListRoom * 16) {
        std::string().swap(judgement.Reason);
    }
}

} // namespace BayesU
