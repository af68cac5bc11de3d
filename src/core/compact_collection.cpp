/*
 * Stores cases as rows of fixed-width codes and turns them back into Strings on request. TCodeRows
 * keeps every code in width_ bytes, and its append, widen and merge steps all write through that
 * one width. Materialize and MaterializeDefinitions go the other way: they look up each code's
 * text id and fetch its String from a table shared by the whole call.
 */
#include "compact_collection.h"

#include <algorithm>

namespace BayesU {

namespace {

// Writes the low bytes of code, so the width must already fit it. memcpy is used for the wider
// codes because p need not be aligned for them.
void put(std::uint8_t* p, unsigned width, std::uint32_t code) noexcept {
    switch (width) {
    case 1:
        *p = static_cast<std::uint8_t>(code);
        break;
    case 2: {
        const auto narrow = static_cast<std::uint16_t>(code);
        std::memcpy(p, &narrow, sizeof narrow);
        break;
    }
    default:
        std::memcpy(p, &code, sizeof code);
        break;
    }
}

} // namespace

// Takes one whole row, stride_ codes, and does not widen by itself: a code too large for width_
// would lose its high bits.
void TCodeRows::Append(const std::uint32_t* codes) {
    // Missing (all ones) narrows to the all-ones mark of every width.
    if (width_ == 1) {
        for (std::size_t i = 0; i < stride_; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(codes[i]));
        }
        return;
    }
    std::uint8_t code[4];
    for (std::size_t i = 0; i < stride_; ++i) {
        put(code, width_, codes[i]);
        bytes_.insert(bytes_.end(), code, code + width_);
    }
}

// Builds the wider copy aside, as Get still has to read the old bytes at the old width; width_ may
// change only after the loop. From width 1 to 2, code 2 moves from byte 2 to bytes 4 and 5.
void TCodeRows::widen(unsigned width) {
    const std::size_t codes = bytes_.size() / width_;
    std::vector<std::uint8_t> wider(codes * width);
    for (std::size_t i = 0; i < codes; ++i) {
        // Row 0 with a running column index walks through all rows as one flat list.
        put(wider.data() + i * width, width, Get(0, i));
    }
    bytes_.swap(wider);
    width_ = width;
}

// Adds the rows of other, translating codes that were numbered separately. remap has one table per
// column, and an empty table keeps that column's codes. The current width must fit the translated
// codes.
void TCodeRows::AppendRows(const TCodeRows& other,
                           const std::vector<std::vector<std::uint32_t>>& remap) {
    const std::size_t rows = other.Count();
    const bool asTheyAre =
        std::all_of(remap.begin(), remap.end(), [](const auto& table) { return table.empty(); });
    // Raw bytes can be copied only if no code changes and both sides use the same width.
    if (asTheyAre && other.width_ == width_) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return;
    }
    bytes_.reserve(bytes_.size() + rows * stride_ * width_);
    std::vector<std::uint32_t> row(stride_);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = 0; i < stride_; ++i) {
            const std::uint32_t code = other.Get(r, i);
            // With the table {2, 0}, code 1 becomes 0. Missing skips the table, since it would
            // index far past its end.
            row[i] = code == Missing || remap[i].empty() ? code : remap[i][code];
        }
        Append(row.data());
    }
}

// Copies all but the cases: General stays empty too, although CasesStarted is carried over.
TCompactCollection TCompactCollection::Definitions() const {
    TCompactCollection copy;
    copy.Texts = Texts;
    copy.Results = Results;
    copy.Sets = Sets;
    copy.CasesStarted = CasesStarted;
    copy.ResultVariants = ResultVariants;
    copy.ValueVariants = ValueVariants;
    // Rows is a shared pointer, so the copy gets rows of its own; sharing them would let an append
    // to one show in the other.
    copy.Rows = std::make_shared<TCodeRows>(Rows->Stride());
    copy.Rows->Hold(0);
    copy.SetOfClass = SetOfClass;
    copy.ResultOfClass = ResultOfClass;
    copy.ValueOfClass = ValueOfClass;
    return copy;
}

namespace {

// One String per text of the table, made when first asked for, all from one pool so that
// texts of one class share their lowered form.
class Strings {
  public:
    explicit Strings(const TTextTable& texts) : texts_(texts), made_(texts.Size()) {}

    const String& operator[](std::uint32_t id) {
        // An empty String marks a text not made yet. Id 0 is the empty text itself and never goes
        // to the pool. made_ has its full size from the start, so returned references stay valid
        // while others are made.
        String& made = made_[id];
        if (made.empty() && id != 0) {
            made = pool_.intern(texts_.Text(id));
        }
        return made;
    }

  private:
    const TTextTable& texts_;
    StringPool pool_;
    std::vector<String> made_;
};

// Clears the cases as well, so Materialize must call this before it adds any.
void definitions(const TCompactCollection& compact, Strings& strings,
                 TValueCollection& collection) {
    collection = {};
    collection.Results.reserve(compact.Results.size());
    for (const std::uint32_t result : compact.Results) {
        collection.Results.push_back(strings[result]);
    }
    collection.ValueSets.reserve(compact.Sets.size());
    for (const TCompactCollection::TSet& set : compact.Sets) {
        TValueSet& made = collection.ValueSets.emplace_back();
        made.Name = strings[set.Name];
        made.Values.reserve(set.Values.size());
        for (const std::uint32_t value : set.Values) {
            made.Values.push_back(strings[value]);
        }
    }
}

} // namespace

void MaterializeDefinitions(const TCompactCollection& Compact, TValueCollection& Collection) {
    Strings strings(Compact.Texts);
    definitions(Compact, strings, Collection);
}

void Materialize(const TCompactCollection& Compact, TValueCollection& Collection) {
    Strings strings(Compact.Texts);
    definitions(Compact, strings, Collection);
    const std::size_t cases = Compact.CaseCount();
    const std::size_t sets = Compact.Sets.size();
    const CaseAllocator<TValueAssign> arena(new CaseArena);
    Collection.ValueLists.reserve(cases);
    // Position in General, moved on only when its case comes up. This needs General.Cases in
    // ascending order; an entry out of order would never match and would hold up those after it.
    std::size_t general = 0;
    for (std::size_t c = 0; c < cases; ++c) {
        TValueList& list = Collection.ValueLists.emplace_back();
        list.Assigns = TValueAssigns(arena);
        list.Result = strings[Compact.ResultTextOf(c)];
        const TGeneralCases& unusual = Compact.General;
        if (general < unusual.Cases.size() && unusual.Cases[general] == c) {
            // Begin has one entry more than Cases: with Begin {0, 3, 5}, the second unusual case
            // takes assignments 3 and 4.
            const std::size_t end = unusual.Begin[general + 1];
            list.Assigns.reserve(end - unusual.Begin[general]);
            for (std::size_t a = unusual.Begin[general]; a < end; ++a) {
                list.Assigns.push_back(
                    {strings[unusual.Assigns[a].first], strings[unusual.Assigns[a].second]});
            }
            ++general;
            continue;
        }
        // An ordinary case stores no names, so its assignments follow the order of the value sets.
        list.Assigns.reserve(sets);
        for (std::size_t s = 0; s < sets; ++s) {
            list.Assigns.push_back(
                {strings[Compact.Sets[s].Name], strings[Compact.ValueTextOf(c, s)]});
        }
    }
}

} // namespace BayesU
