#pragma once

#include "problem.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// One cell of a table's row: its text as the table holds it, and whether it stands for no
// value at all (an empty cell, "?", a marker the table's reader knows, or a value set that a
// case of a collection file does not name).
struct TCell {
    std::string_view Text;
    bool Missing = false;
};

// Whether a text stands for no value: nothing but blanks, or "?".
bool IsMissingText(std::string_view text) noexcept;

// The head of a table: its column names and the line that names them, for messages about the
// columns. A source whose rows come with their actual result (a collection file's cases) says
// which column holds it.
struct TTableHead {
    std::vector<std::string> Columns;
    std::size_t Line = 0;
    static constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
    std::size_t ActualColumn = kNoColumn;
};

// A table read a row at a time: a CSV or ARFF table, or the cases of a collection file.
class TRowSource {
  public:
    virtual ~TRowSource() = default;
    // Reads as far as the column names. False, with Problem, when the table is refused first.
    virtual bool ReadHead(TTableHead& head, TProblem& problem) = 0;
    // The next row: the line it starts on and one cell per column, whose texts stay valid until
    // the next call. False at the end of the table (Problem's reason empty) or when the table is
    // refused (Problem says where and why). A table that cannot be read throws.
    virtual bool NextRow(std::size_t& line, std::vector<TCell>& cells, TProblem& problem) = 0;
};

// Rows copied out of a source, so that they outlive its next row: a batch to judge on other
// threads while the source reads on.
class TRowBatch {
  public:
    void Clear();
    void Add(std::size_t line, std::span<const TCell> cells);
    // Makes the cells of every row added so far readable (their texts no longer move).
    void Seal();

    std::size_t Size() const noexcept { return lines_.size(); }
    std::size_t Line(std::size_t row) const noexcept { return lines_[row]; }
    // After Seal.
    std::span<const TCell> Cells(std::size_t row) const noexcept {
        return std::span<const TCell>(cells_).subspan(row * width_, width_);
    }

  private:
    struct Place {
        std::size_t Begin = 0;
        std::size_t Size = 0;
        bool Missing = false;
    };
    std::string bytes_;
    std::vector<Place> places_;
    std::vector<TCell> cells_;
    std::vector<std::size_t> lines_;
    std::size_t width_ = 0;
};

} // namespace BayesU
