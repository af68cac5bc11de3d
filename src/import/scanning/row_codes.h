#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

// The rows a reading counted, kept for the writing of the collection as one small number per
// imported cell, so that the table is read once: a byte for each of the first 127 numbers of
// a column (a base-128 number otherwise), in memory up to a megabyte and past that in a
// temporary file that has no name. Memory stays flat however many rows there are.
class RowCodes {
  public:
    RowCodes() = default;
    ~RowCodes();
    RowCodes(const RowCodes&) = delete;
    RowCodes& operator=(const RowCodes&) = delete;

    // Makes room for a row of up to Codes codes and returns where its first code goes. The
    // row's codes are written from there with Put, and the row ended with EndRow; the place is
    // kept in a local meanwhile, which the stores of the codes cannot change.
    char* StartRow(std::size_t codes) {
        if (used_ + codes * kMostBytes > buffer_.size()) {
            grow(codes * kMostBytes);
        }
        return buffer_.data() + used_;
    }
    // Writes Code at Out and returns the place after it.
    static char* Put(char* out, std::uint32_t code) noexcept {
        while (code >= 0x80) {
            *out++ = static_cast<char>(0x80 | (code & 0x7F));
            code >>= 7;
        }
        *out++ = static_cast<char>(code);
        return out;
    }
    // Ends the row whose codes end at End; the codes go to the file once a megabyte of whole
    // rows is held. Throws IoError when they cannot be kept.
    void EndRow(const char* end) {
        used_ = static_cast<std::size_t>(end - buffer_.data());
        if (used_ >= kBlock) {
            spill();
        }
    }

    // Hands the codes back in the order they were added, in blocks of whole rows. Throws
    // IoError.
    void Read(const std::function<void(std::string_view)>& block) const;

    // The next code of Block at At, which moves past it.
    [[gnu::always_inline]] static std::uint32_t Next(std::string_view block,
                                                     std::size_t& at) noexcept {
        // Most codes are one byte.
        const auto first = static_cast<unsigned char>(block[at]);
        if (first < 0x80) [[likely]] {
            ++at;
            return first;
        }
        return nextLong(block, at);
    }

  private:
    static std::uint32_t nextLong(std::string_view block, std::size_t& at) noexcept {
        std::uint32_t code = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(block[at++]);
            code |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if (byte < 0x80) {
                return code;
            }
        }
    }

    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    static constexpr std::size_t kMostBytes = 5; // of a code

    void grow(std::size_t room);
    void spill();

    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int descriptor_ = -1;
    std::string folder_;              // of the file, for a message
    std::vector<std::size_t> blocks_; // the sizes of the blocks in the file, in order
};

} // namespace TableImport
