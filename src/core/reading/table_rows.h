#pragma once

#include "problem.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// The most bytes one record of a table may hold (a line, or a quoted field with the line ends
// it holds), which a reader gathers whole: past it the table is refused, so that memory stays
// bounded by one record however long a line or an unclosed quote runs on. No table of data
// comes near it: a row of 100,000 columns of ten bytes is a megabyte.
inline constexpr std::size_t kMostRecordBytes = std::size_t{16} << 20;

// The reason a reader refuses a record past kMostRecordBytes with.
inline constexpr const char* kRecordTooLong =
    "a line is longer than 16 MiB, the most a record of a table may hold";

// One cell of a table's row, as its reader hands it over: its text (UTF-8 unless a table is read
// as UTF-8 and its bytes are not), and whether it stands for no value at all, which the reader
// alone decides, once for every path (for a CSV table a cell that is empty, "?" or a missing
// marker once blanks at its ends are trimmed; for ARFF an unquoted "?"; for a collection file's
// case a value set it does not name).
struct TCell {
    std::string_view Text;
    bool Missing = false;
};

// One column of a table as its head declares it.
struct TColumn {
    std::string Name;
    // ARFF: the values a nominal attribute declares, in order. Empty for CSV.
    std::vector<std::string> Declared;
    // ARFF: the type of an attribute that is not nominal ("numeric", "date", ...).
    std::string OtherType;
    // ARFF: a numeric, real or integer attribute, whose cells must be numbers.
    bool Numeric = false;
    // The line that declares the column: the header line (CSV) or its @attribute (ARFF).
    std::size_t Line = 0;
};

// The head of a table: its columns, and the line that names them (a CSV table's header row, an
// ARFF table's data section, a collection file's first case) for messages about the columns as a
// whole. A source whose rows come with their actual result (a collection file's cases) says
// which column holds it.
struct TTableHead {
    std::vector<TColumn> Columns;
    // Whether the columns declare their values (ARFF); a CSV's values are what its rows hold.
    bool DeclaresValues = false;
    std::size_t Line = 0;
    static constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
    std::size_t ActualColumn = kNoColumn;
};

// Rows copied out of a source, so that they outlive its next row: a batch to judge on other
// threads while the source reads on. The texts lie in blocks that never move once written, so
// a cell points into them as soon as it is added; Clear keeps the blocks for the next batch.
class TRowBatch {
  public:
    void Clear() noexcept;
    // Copies a chunk of the source's bytes that the rows about to be added are cut from, whole:
    // the cells whose texts lie in it are then kept as views into the copy, one copy of the
    // chunk instead of one per cell. Holds until the next call or Clear.
    void Keep(std::string_view chunk) {
        keptFrom_ = reinterpret_cast<std::uintptr_t>(chunk.data());
        keptSize_ = 0;
        kept_ = copy(chunk).data();
        keptSize_ = chunk.size();
    }
    // Appends a row. Every row of a table has as many cells as it has columns.
    void Add(std::size_t line, std::span<const TCell> cells) {
        lines_.push_back(line);
        width_ = cells.size();
        if (cells.size() > cellRoom_ - cellCount_) {
            grow(cells.size());
        }
        TCell* to = cells_.get() + cellCount_;
        cellCount_ += cells.size();
        for (const auto& cell : cells) {
            // One compare tells a text inside the kept chunk (it wraps around below it).
            const std::uintptr_t at =
                reinterpret_cast<std::uintptr_t>(cell.Text.data()) - keptFrom_;
            to->Text = at < keptSize_ && cell.Text.size() <= keptSize_ - at
                           ? std::string_view(kept_ + at, cell.Text.size())
                           : copy(cell.Text);
            to->Missing = cell.Missing;
            ++to;
        }
    }

    std::size_t Size() const noexcept { return lines_.size(); }
    std::size_t Line(std::size_t row) const noexcept { return lines_[row] + lineOffset_; }
    // Lines added to every row's line from now on: for rows read from a chunk of a table, whose
    // lines count from the chunk's start until the lines before it are known. Clear resets it.
    void SetLineOffset(std::size_t lines) noexcept { lineOffset_ = lines; }
    std::span<const TCell> Cells(std::size_t row) const noexcept {
        return std::span<const TCell>(cells_.get() + row * width_, width_);
    }

  private:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

    std::string_view copy(std::string_view text) {
        if (text.empty()) {
            return {"", 0}; // never a null pointer, which no memcpy may be handed
        }
        if (text.size() > free_) {
            newBlock(text.size());
        }
        char* at = next_;
        const char* from = text.data();
        const std::size_t n = text.size();
        // Most cells are short: two fixed-size copies that may overlap cost less than a call.
        if (n >= 8 && n <= 16) {
            std::memcpy(at, from, 8);
            std::memcpy(at + n - 8, from + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            std::memcpy(at, from, 4);
            std::memcpy(at + n - 4, from + n - 4, 4);
        } else if (n > 0 && n < 4) {
            at[0] = from[0];
            at[n / 2] = from[n / 2];
            at[n - 1] = from[n - 1];
        } else if (n > 16) {
            std::memcpy(at, from, n);
        }
        next_ += text.size();
        free_ -= text.size();
        return {at, text.size()};
    }
    void newBlock(std::size_t bytes);
    void grow(std::size_t cells);

    struct Block {
        std::unique_ptr<char[]> Bytes;
        std::size_t Size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t block_ = 0; // the block being filled, + 1; 0 before the first
    char* next_ = nullptr;
    std::size_t free_ = 0;
    std::uintptr_t keptFrom_ = 0; // where the kept chunk lies in the source, and its copy
    std::size_t keptSize_ = 0;
    const char* kept_ = nullptr;
    // The cells row after row, written in place: a vector's check of its room for every
    // cell cost more than the cell.
    std::unique_ptr<TCell[]> cells_;
    std::size_t cellCount_ = 0;
    std::size_t cellRoom_ = 0;
    std::vector<std::size_t> lines_;
    std::size_t lineOffset_ = 0;
    std::size_t width_ = 0;
};

class TChunkedTable;

// A table read a row at a time: a CSV or ARFF table, or the cases of a collection file.
class TRowSource {
  public:
    virtual ~TRowSource() = default;
    // Reads as far as the column names. False, with Problem, when the table is refused first.
    virtual bool ReadHead(TTableHead& head, TProblem& problem) = 0;
    // The next row: the line it starts on and one cell per column, whose texts stay valid until
    // the next call. False at the end of the table (Problem's reason empty) or when the table is
    // refused (Problem says where and why). A table that cannot be read throws
    // IoError.
    virtual bool NextRow(std::size_t& line, std::vector<TCell>& cells, TProblem& problem) = 0;
    // Adds about Rows more rows to Batch (a source that reads in chunks may add the rest of
    // its chunk): false, with the rows before it added, at the end of the table or when it is
    // refused, as NextRow. The usual way is NextRow row after row.
    virtual bool NextRows(TRowBatch& batch, std::size_t rows, TProblem& problem);
    // The rows after those read so far, as chunks that can be read side by side
    // (table_chunks.h); none when the table can only be read row after row.
    virtual TChunkedTable* Chunked() { return nullptr; }
};

} // namespace BayesU
