/*
 * Turns the compact collection that the programs' reader fills into records. Both entry points
 * empty the target, let the BayesU function of the same name fill a local compact collection, pass
 * that to Materialize whatever the outcome, and return the reader's answer. Materialize handles
 * the definitions first and then the cases in file order, with one string table serving both.
 */
#include "record_pipeline.h"

#include "collection_reader.h"

#include <cstdint>
#include <vector>

namespace Records {

using namespace BayesU;

namespace {

// A case of an unusual shape keeps its assignments as written; a usual one names every
// value set once, in order, as first written.
void MaterializeCase(const TCompactCollection& compact, std::size_t c, std::size_t& general,
                     TTextStrings& strings, TValueList& list) {
    list.Result = strings[compact.ResultTextOf(c)];
    const TGeneralCases& unusual = compact.General;
    // The cursor general moves only when its case comes up, so Cases must be ascending and the
    // calls must go through c in order. With Cases {2, 5} it stays 0 for cases 0 and 1, and
    // becomes 1 after case 2.
    if (general < unusual.Cases.size() && unusual.Cases[general] == c) {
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
    TTextStrings strings(Compact.Texts);
    MaterializeDefinitions(Compact, strings, Collection);
    const std::size_t cases = Compact.CaseCount();
    const CaseAllocator<TValueAssign> arena(new CaseArena);
    Collection.ValueLists.reserve(cases);
    std::size_t general = 0;
    for (std::size_t c = 0; c < cases; ++c) {
        TValueList& list = Collection.ValueLists.emplace_back();
        // The list must have the shared arena before MaterializeCase reserves room in it.
        list.Assigns = TCaseAssigns(arena);
        MaterializeCase(Compact, c, general, strings, list);
    }
}

bool LoadCollection(const std::string& FileName, TValueCollection& Collection, TProblem* Problem) {
    // Emptied before the read, so a read that throws leaves no former content behind.
    Collection = {};
    TCompactCollection compact;
    const bool complete = BayesU::LoadCollection(FileName, compact, Problem);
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
