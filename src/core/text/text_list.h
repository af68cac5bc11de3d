#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// Many short texts kept one after another in one buffer, each found by where it ends: four
// bytes a text where a std::string each would take 32 and an allocation of its own.
class TTextList {
  public:
    void Clear() {
        bytes_.clear();
        ends_.clear();
        wraps_.clear();
    }
    void Add(std::string_view text) {
        bytes_ += text;
        Close();
    }
    // The buffer to append the next text to; Close ends it.
    std::string& Open() { return bytes_; }
    void Close() {
        // An end is kept in 32 bits; past every 4 GiB of bytes the list notes where it wrapped.
        const std::size_t size = bytes_.size();
        while (size >> 32 > wraps_.size()) {
            wraps_.push_back(ends_.size());
        }
        ends_.push_back(static_cast<std::uint32_t>(size));
    }

    std::size_t Size() const { return ends_.size(); }
    bool Empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t k) const {
        const std::size_t begin = k == 0 ? 0 : end(k - 1);
        return std::string_view(bytes_).substr(begin, end(k) - begin);
    }
    // Gives back the room kept for more texts.
    void ShrinkToFit() {
        bytes_.shrink_to_fit();
        ends_.shrink_to_fit();
    }
    // The bytes held, for a budget of memory.
    std::size_t Bytes() const {
        return bytes_.capacity() + ends_.capacity() * sizeof(std::uint32_t) +
               wraps_.capacity() * sizeof(std::size_t);
    }

  private:
    std::size_t end(std::size_t k) const {
        const std::size_t high =
            wraps_.empty()
                ? 0
                : static_cast<std::size_t>(std::upper_bound(wraps_.begin(), wraps_.end(), k) -
                                           wraps_.begin());
        return (high << 32) | ends_[k];
    }

    std::string bytes_;
    std::vector<std::uint32_t> ends_;
    std::vector<std::size_t> wraps_; // the first text ending past each 4 GiB
};

} // namespace BayesU
