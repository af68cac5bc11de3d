#pragma once

// How a collection file says which value a table's missing cell stands for: a comment line of
// its head, before the results header,
//
//     // missing cells: absent
//
// which the collection reader takes for the comment it is, so that every file loads as it
// always did. tessaro-import writes it when missing cells became a value (--missing-as, or the
// import's own "?"), and the judging of a table reads it, so that a missing cell of a later
// table is that value wherever a value set has it, as it was in the table the collection came
// from. A hand-written file may say the same.

#include "byte_source.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace BayesU {

// The line for Value, with its line end.
std::string MissingCellsLine(std::string_view value);

// How much of a file's start is looked at for it.
inline constexpr std::size_t kMissingCellsHead = std::size_t{64} << 10;

// The value the head of a collection file names for missing cells: from its comment lines and
// blank lines up to the first other line (the results header), the last "missing cells:" line,
// its text read as a collection file's lines are (UTF-8 when valid, Windows-1252 otherwise).
// Nothing when there is none.
std::optional<std::string> MissingCellsOf(std::string_view head);

// A byte source that keeps the first bytes that a reading from the start hands out, for
// MissingCellsOf, as they pass on to a reader that reads them once (standard input).
class THeadKeepingSource : public TByteSource {
  public:
    explicit THeadKeepingSource(const TByteSource& source) : source_(source) {}
    std::uint64_t Size() const override { return source_.Size(); }
    void Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
              const std::function<bool(std::string_view)>& Feed) const override;
    const std::string& Head() const noexcept { return head_; }

  private:
    const TByteSource& source_;
    mutable std::string head_;
};

} // namespace BayesU
