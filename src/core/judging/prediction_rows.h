#pragma once

// The judged rows of a table as a window keeps them, for a view that shows every row: what
// each row came to in a few fixed bytes (its line, its top result, its share, its actual
// result, a byte of flags, and its values at the narrowest width they fit), the texts of its
// carried and actual cells one after another, and the rare long parts (the results of a tie,
// the reason a row was not judged) in lists of their own. A row is made whole again when it
// is asked for.

#include "block_vector.h"
#include "judge.h"
#include "text_list.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace BayesU {

// One judged row of a table, whole.
struct TPredictionRow {
    std::size_t Row = 0;              // 1 for the table's first row
    std::size_t Line = 0;             // the line it starts on
    std::vector<std::string> Carried; // the texts of the layout's carried columns
    std::string ActualText;           // the actual cell as written, when there is one
    TJudgement Judgement;
};

class TPredictionRows {
  public:
    TPredictionRows() = default;
    // For rows judged with this judge: its value sets, which of them are rated, and how many
    // carried columns and whether an actual column the rows have.
    explicit TPredictionRows(const TJudge& judge);

    // Row k + 1 of the table, as judged.
    void Add(std::size_t line, std::span<const std::string_view> carried,
             std::string_view actualText, const TJudgement& judgement);

    // Once the last row is added: gives back the room kept for more.
    void ShrinkToFit();

    std::size_t size() const noexcept { return kept_.size(); }
    bool empty() const noexcept { return kept_.empty(); }

    // Row k whole (k from 0: the table's row k + 1).
    TPredictionRow operator[](std::size_t k) const;
    TPredictionRow back() const { return (*this)[size() - 1]; }

    // The parts of row k without making the rest.
    std::size_t Line(std::size_t k) const;
    std::string_view Carried(std::size_t k, std::size_t column) const {
        return texts_[k * textsPerRow_ + column];
    }
    std::string_view ActualText(std::size_t k) const {
        return hasActual_ ? texts_[k * textsPerRow_ + carried_] : std::string_view();
    }
    // Into Judgement, whose lists keep their room: no allocation a row when many are read.
    void JudgementOf(std::size_t k, TJudgement& judgement) const;
    TJudgement JudgementOf(std::size_t k) const;

    // The bytes held, for a budget of memory.
    std::size_t Bytes() const;

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TPredictionRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TPredictionRow;

        const_iterator() = default;
        const_iterator(const TPredictionRows* rows, std::size_t at) : rows_(rows), at_(at) {}
        TPredictionRow operator*() const { return (*rows_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.at_ == b.at_;
        }

      private:
        const TPredictionRows* rows_ = nullptr;
        std::size_t at_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    // What row k came to, 20 bytes.
    struct Kept {
        std::uint32_t ExtraLines = 0;  // Line - Row - 1; kFarLine: in farLines_
        std::uint32_t Top = kNoResult; // Top: the result; Tie: the first of them
        std::uint32_t ActualResult = kNoResult;
        std::uint32_t More = 0; // Tie: its place in the ties' lists; NotJudged: its reason's
        std::uint16_t ShareTenths = 0;
        std::uint8_t Verdict = 0;
        std::uint8_t Flags = 0; // the actual's kind (2 bits), Right, Exact
    };
    static constexpr std::uint32_t kFarLine = 0xFFFFFFFFu;

    std::uint32_t code(std::uint32_t value, bool unknown) const;
    std::uint32_t valueAt(std::size_t k, std::size_t set, bool& unknown) const;

    // In blocks: a million rows grow without a copy of them.
    TBlockVector<Kept> kept_;
    std::unordered_map<std::size_t, std::size_t> farLines_; // by row, for lines far below
    // Per row, a code per value set, Width bytes each: the value, or one of the two highest
    // codes for a value set left out and for a cell that was no value.
    TBlockVector<unsigned char> values_;
    std::size_t setCount_ = 0;
    std::size_t width_ = 1;
    std::vector<bool> rated_; // per value set
    TTextList texts_;         // per row, the carried cells, then the actual cell
    std::size_t carried_ = 0;
    bool hasActual_ = false;
    std::size_t textsPerRow_ = 0;
    std::vector<std::uint32_t> tied_; // the results of every tie, one after another
    std::vector<std::size_t> tieEnds_;
    TTextList reasons_;         // of the rows not judged
    std::vector<bool> leftOut_; // Add's room
};

} // namespace BayesU
