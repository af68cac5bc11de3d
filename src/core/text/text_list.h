#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// Many short texts kept one after another in one buffer, each found by where it ends: a few
// bytes a text where a std::string each would take 32 and an allocation of its own.
class TTextList {
  public:
    void Clear() {
        bytes_.clear();
        ends_.clear();
    }
    void Add(std::string_view text) {
        bytes_ += text;
        Close();
    }
    // The buffer to append the next text to; Close ends it.
    std::string& Open() { return bytes_; }
    void Close() { ends_.push_back(static_cast<std::uint32_t>(bytes_.size())); }

    std::size_t Size() const { return ends_.size(); }
    bool Empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t k) const {
        const std::size_t begin = k == 0 ? 0 : ends_[k - 1];
        return std::string_view(bytes_).substr(begin, ends_[k] - begin);
    }
    // The bytes held, for a budget of memory.
    std::size_t Bytes() const {
        return bytes_.capacity() + ends_.capacity() * sizeof(std::uint32_t);
    }

  private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_;
};

} // namespace BayesU
