/*
 * Turns a compactly stored collection into records: a file or bytes go through the BayesU reader
 * into a local TCompactCollection, and Materialize rebuilds definitions and cases from its text
 * numbers. One Strings table serves the whole conversion, so definitions and cases share their
 * texts. Cases are walked in rising order beside a cursor into the unusual ones, which must
 * therefore be listed by rising case index.
 */
#include "record_pipeline.h"

#include "collection_reader.h"

#include <cstdint>
#include <vector>

namespace Records {

using namespace BayesU;

namespace {

// One String per text of the table, made when first asked for, all from one pool so that
// texts of one class share their lowered form.
class Strings {
  public:
    // made_ gets its full size here and never grows, so a reference handed out by operator[] stays
    // valid while further texts are made.
    explicit Strings(const TTextTable& texts) : texts_(texts), made_(texts.Size()) {}

    const String& operator[](std::uint32_t id) {
        String& made = made_[id];
        // An empty String marks a text not made yet. Number 0 is answered with the default String
        // and never reaches the pool.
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

void MaterializeDefinitions(const TCompactCollection& compact, Strings& strings,
                            TValueCollection& collection) {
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

// A case of an unusual shape keeps its assignments as written; a usual one names every
// value set once, in order, as first written.
void MaterializeCase(const TCompactCollection& compact, std::size_t c, std::size_t& general,
                     Strings& strings, TValueList& list) {
    list.Result = strings[compact.ResultTextOf(c)];
    const TGeneralCases& unusual = compact.General;
    // general points at the next unusual case still to come, so one comparison per case is enough.
    // With Cases {2, 5}, cases 0 and 1 take the usual path, case 2 matches and moves general to 1,
    // and the next match is case 5.
    if (general < unusual.Cases.size() && unusual.Cases[general] == c) {
        // Begin needs one entry more than Cases, since the end of the last range is read from it
        // too.
        const std::size_t end = unusual.Begin[general + 1];
        list.Assigns.reserve(end - unusual.Begin[general]);
        for (std::size_t a = unusual.Begin[general]; a < end; ++a) {
            list.Assigns.push_back(
                {strings[unusual.Assigns[a].first], strings[unusual.Assigns[a].second]});
        }
        ++general;
        return;
    }
    const std::size_t sets = compact.Sets.size();
    list.Assigns.reserve(sets);
    for (std::size_t s = 0; s < sets; ++s) {
        list.Assigns.push_back({strings[compact.Sets[s].Name], strings[compact.ValueTextOf(c, s)]});
    }
}

} // namespace

void Materialize(const TCompactCollection& Compact, TValueCollection& Collection) {
    Collection = {};
    Strings strings(Compact.Texts);
    MaterializeDefinitions(Compact, strings, Collection);
    const std::size_t cases = Compact.CaseCount();
    const CaseAllocator<TValueAssign> arena(new CaseArena);
    Collection.ValueLists.reserve(cases);
    std::size_t general = 0;
    for (std::size_t c = 0; c < cases; ++c) {
        TValueList& list = Collection.ValueLists.emplace_back();
        list.Assigns = TCaseAssigns(arena);
        MaterializeCase(Compact, c, general, strings, list);
    }
}

bool LoadCollection(const std::string& FileName, TValueCollection& Collection, TProblem* Problem) {
    // Emptied before the read, so that Collection holds no former content if the reader throws.
    Collection = {};
    TCompactCollection compact;
    const bool complete = BayesU::LoadCollection(FileName, compact, Problem);
    // Runs on failure as well, which is how the part read before the failing line reaches the
    // caller.
    Materialize(compact, Collection);
    return complete;
}

bool ReadCollection(std::string_view Bytes, TValueCollection& Collection, TProblem* Problem) {
    Collection = {};
    TCompactCollection compact;
    const bool complete = BayesU::ReadCollection(Bytes, compact, Problem);
    Materialize(compact, Collection);
    return complete;
}

} // namespace Records
