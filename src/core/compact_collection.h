#pragma once

#include "collection.h"
#include "flat_map.h"
#include "text_table.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace BayesU {

// The cases' codes, row after row: per case its result's code, then one code per value set.
// Every code takes the same width, 1, 2 or 4 bytes, the least that holds every code in use;
// the largest number of a width stands for a value set the case does not name.
class TCodeRows {
  public:
    TCodeRows() = default;
    explicit TCodeRows(std::size_t stride) : stride_(stride) {}

    static constexpr std::uint32_t Missing = 0xFFFFFFFFu; // as Append takes and Get gives it

    std::size_t Stride() const noexcept { return stride_; }
    unsigned Width() const noexcept { return width_; }
    std::size_t Count() const noexcept { return bytes_.size() / (stride_ * width_); }
    // The least width that holds Code next to the mark of a missing value.
    static unsigned WidthFor(std::uint32_t code) noexcept {
        return code < 0xFFu ? 1 : code < 0xFFFFu ? 2 : 4;
    }

    std::uint32_t Get(std::size_t row, std::size_t i) const noexcept {
        const std::uint8_t* p = bytes_.data() + (row * stride_ + i) * width_;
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
    void Append(const std::uint32_t* codes);
    // Makes room for codes up to Code, rewriting every row in a wider form if need be.
    void Hold(std::uint32_t code) {
        if (WidthFor(code) > width_) {
            widen(WidthFor(code));
        }
    }
    void Reserve(std::size_t rows) { bytes_.reserve(rows * stride_ * width_); }
    const std::uint8_t* Bytes() const noexcept { return bytes_.data(); }
    // Appends the rows of Other, each code through Remap (one table per place in a row; an
    // empty table keeps the codes as they are).
    void AppendRows(const TCodeRows& other, const std::vector<std::vector<std::uint32_t>>& remap);

  private:
    void widen(unsigned width);

    std::size_t stride_ = 1;
    unsigned width_ = 1;
    std::vector<std::uint8_t> bytes_;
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

    // A copy of everything but the cases, for a reader that goes on with the same definitions.
    TCompactCollection Definitions() const;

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

// The collection as records: every text as a String, every case with its assignments as the
// file left them. Meant for tests and small files: a million cases take a lot of memory so.
void Materialize(const TCompactCollection& Compact, TValueCollection& Collection);
// Only the value sets and the declared results; ValueLists stays empty.
void MaterializeDefinitions(const TCompactCollection& Compact, TValueCollection& Collection);

} // namespace BayesU
