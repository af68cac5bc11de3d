#pragma once

#include "collection.h"
#include "flat_map.h"
#include "text_strings.h"
#include "text_table.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace BayesU {

// The cases' codes, row after row: per case its result's code, then one code per value set.
// Every code takes the same width, 1, 2 or 4 bytes, the least that holds every code in use;
// the largest number of a width stands for a value set the case does not name.
//
// The rows lie in one or more runs of contiguous bytes: the rows of a file read in pieces keep
// the run each piece wrote, so that merging the pieces moves no row (docs/performance.md,
// "compact cases").
class TCodeRows {
  public:
    TCodeRows() = default;
    explicit TCodeRows(std::size_t stride) : stride_(stride) {}

    static constexpr std::uint32_t Missing = 0xFFFFFFFFu; // as Append takes and Get gives it

    std::size_t Stride() const noexcept { return stride_; }
    unsigned Width() const noexcept { return width_; }
    std::size_t Count() const noexcept { return count_; }
    // The least width that holds Code next to the mark of a missing value.
    static unsigned WidthFor(std::uint32_t code) noexcept {
        return code < 0xFFu ? 1 : code < 0xFFFFu ? 2 : 4;
    }

    std::uint32_t Get(std::size_t row, std::size_t i) const noexcept {
        const TRun& run = runOf(row);
        const std::uint8_t* p = run.Bytes.Data() + ((row - run.First) * stride_ + i) * width_;
        switch (width_) {
        case 1:
            return *p == 0xFFu ? Missing : *p;
        case 2: {
            std::uint16_t code;
            std::memcpy(&code, p, sizeof code);
            return code == 0xFFFFu ? Missing : code;
        }
        default: {
            std::uint32_t code;
            std::memcpy(&code, p, sizeof code);
            return code;
        }
        }
    }

    // Appends one row of Stride codes, Missing included.
    void Append(const std::uint32_t* codes) {
        if (runs_.empty()) {
            runs_.push_back({count_, {}});
        }
        std::uint8_t* p = runs_.back().Bytes.Extend(stride_ * width_);
        // Missing (all ones) narrows to the all-ones mark of every width.
        if (width_ == 1) {
            for (std::size_t i = 0; i < stride_; ++i) {
                p[i] = static_cast<std::uint8_t>(codes[i]);
            }
        } else {
            appendWide(p, codes);
        }
        ++count_;
    }
    // Makes room for codes up to Code, rewriting every row in a wider form if need be.
    void Hold(std::uint32_t code) {
        if (WidthFor(code) > width_) {
            widen(WidthFor(code));
        }
    }
    // Room for Rows rows in all, so that the rows do not move as they grow.
    void Reserve(std::size_t rows);
    // Appends the rows of Other, each code through Remap (one table per place in a row; an
    // empty table keeps the codes as they are). Other is left empty; when no code changes, its
    // runs are taken over as they are.
    void AppendRows(TCodeRows&& other, const std::vector<std::vector<std::uint32_t>>& remap);

    // The runs of contiguous rows, in order, for loops that read the rows as they lie.
    std::size_t RunCount() const noexcept { return runs_.size(); }
    std::size_t RunFirst(std::size_t k) const noexcept { return runs_[k].First; }
    std::size_t RunRows(std::size_t k) const noexcept {
        return runs_[k].Bytes.Size() / (stride_ * width_);
    }
    const std::uint8_t* RunBytes(std::size_t k) const noexcept { return runs_[k].Bytes.Data(); }

  private:
    // Bytes that grow in place where the allocator can (realloc), without being cleared.
    class TBytes {
      public:
        TBytes() = default;
        TBytes(TBytes&& other) noexcept
            : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
              capacity_(std::exchange(other.capacity_, 0)), ready_(std::exchange(other.ready_, 0)) {
        }
        TBytes& operator=(TBytes&& other) noexcept {
            std::swap(data_, other.data_);
            std::swap(size_, other.size_);
            std::swap(capacity_, other.capacity_);
            std::swap(ready_, other.ready_);
            return *this;
        }
        TBytes(const TBytes&) = delete;
        TBytes& operator=(const TBytes&) = delete;
        ~TBytes() { std::free(data_); }

        std::uint8_t* Data() const noexcept { return data_; }
        std::size_t Size() const noexcept { return size_; }
        // N more bytes at the end, their contents unset.
        std::uint8_t* Extend(std::size_t n) {
            if (size_ + n > ready_) {
                if (size_ + n > capacity_) {
                    Reserve(std::max(size_ + n, 2 * capacity_));
                }
                prepare(size_ + n);
            }
            std::uint8_t* at = data_ + size_;
            size_ += n;
            return at;
        }
        void Reserve(std::size_t bytes);

      private:
        void prepare(std::size_t end) noexcept;

        std::uint8_t* data_ = nullptr;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
        std::size_t ready_ = 0; // the bytes up to here may be written without a page fault
    };

    struct TRun {
        std::size_t First = 0; // the number of its first row
        TBytes Bytes;
    };

    const TRun& runOf(std::size_t row) const noexcept {
        std::size_t k = runs_.size() - 1;
        while (row < runs_[k].First) {
            --k;
        }
        return runs_[k];
    }
    void appendWide(std::uint8_t* p, const std::uint32_t* codes) const noexcept;
    void widen(unsigned width);

    std::size_t stride_ = 1;
    unsigned width_ = 1;
    std::size_t count_ = 0;
    std::vector<TRun> runs_;
};

// The texts the cases wrote in one place (the result, or one value set), numbered by code:
// first the declared texts, then the others in order of appearance. Declared says, per code,
// which declared text is the same text (the first such), or None.
struct TVariants {
    std::vector<std::uint32_t> Texts;
    std::vector<std::uint32_t> Declared;
    FlatMap<std::uint32_t> CodeOfText;

    std::uint32_t Size() const noexcept { return static_cast<std::uint32_t>(Texts.size()); }
    const std::uint32_t* Find(std::uint32_t text) const noexcept { return CodeOfText.find(text); }
    std::uint32_t Add(std::uint32_t text, std::uint32_t declared) {
        const auto code = static_cast<std::uint32_t>(Texts.size());
        Texts.push_back(text);
        Declared.push_back(declared);
        CodeOfText.insert(text, code);
        return code;
    }
};

// The cases whose assignments are not simply the value sets in order, as first written:
// their assignments as (name, value) texts, for the exact collection the file describes.
struct TGeneralCases {
    std::vector<std::size_t> Cases; // ascending case numbers
    std::vector<std::size_t> Begin{0};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Assigns;
};

// A read collection in numbers. Texts are stored once; each case is a row of codes, and only
// cases of an unusual shape keep their assignments in TGeneralCases besides. A usual case
// names every value set once, in order, with the set's name as first written.
struct TCompactCollection {
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    struct TSet {
        std::uint32_t Name = 0;
        std::vector<std::uint32_t> Values; // texts, in order of first appearance
    };

    TTextTable Texts;
    std::vector<std::uint32_t> Results; // the declared results' texts
    std::vector<TSet> Sets;
    // Filled when the first case header is read; no definition can follow it.
    bool CasesStarted = false;
    TVariants ResultVariants;
    std::vector<TVariants> ValueVariants;
    std::shared_ptr<TCodeRows> Rows = std::make_shared<TCodeRows>();
    TGeneralCases General;
    // Lookups by same-text class: the value set of a name, the first declared result of a
    // text, the first declared value of a set (key: set << 32 | class).
    std::vector<std::uint32_t> SetOfClass;
    std::vector<std::uint32_t> ResultOfClass;
    FlatMap<std::uint32_t> ValueOfClass;

    TCompactCollection() = default;
    TCompactCollection(TCompactCollection&&) noexcept = default;
    TCompactCollection& operator=(TCompactCollection&&) noexcept = default;
    TCompactCollection(const TCompactCollection&) = delete;
    TCompactCollection& operator=(const TCompactCollection&) = delete;

    // A copy of everything but the cases, for a reader that goes on with the same definitions;
    // its rows are wide enough for every code handed out so far.
    TCompactCollection Definitions() const;
    // The largest code handed out for a result or a value, 0 when none is.
    std::uint32_t LargestCode() const noexcept;

    std::size_t CaseCount() const noexcept { return Rows->Count(); }
    std::size_t ValueSetCount() const noexcept { return Sets.size(); }
    std::uint32_t SetOf(std::uint32_t cls) const noexcept {
        return cls < SetOfClass.size() ? SetOfClass[cls] : None;
    }
    std::uint32_t DeclaredResultOf(std::uint32_t cls) const noexcept {
        return cls < ResultOfClass.size() ? ResultOfClass[cls] : None;
    }
    // The text a case wrote for its result, and for a value set (empty when it names none).
    std::uint32_t ResultTextOf(std::size_t c) const noexcept {
        return ResultVariants.Texts[Rows->Get(c, 0)];
    }
    bool NamesSet(std::size_t c, std::size_t s) const noexcept {
        return Rows->Get(c, s + 1) != TCodeRows::Missing;
    }
    std::uint32_t ValueTextOf(std::size_t c, std::size_t s) const noexcept {
        const std::uint32_t code = Rows->Get(c, s + 1);
        return code == TCodeRows::Missing ? 0 : ValueVariants[s].Texts[code];
    }
};

// The value sets and the declared results as Strings (texts of one class share their lowered
// form).
void MaterializeDefinitions(const TCompactCollection& Compact, TDefinitions& Definitions);
// The same, taking the Strings from Strings, so that texts materialised after share them.
void MaterializeDefinitions(const TCompactCollection& Compact, TTextStrings& Strings,
                            TDefinitions& Definitions);

} // namespace BayesU
