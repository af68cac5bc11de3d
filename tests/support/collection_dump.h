#pragma once

#include "records.h"

#include <string>

// A collection as one text for comparisons, shared by the tests and the collection fuzzer.
namespace Records {

// Every text of a collection, with lengths, so that no two collections dump alike unless they
// hold the same texts in the same places.
inline std::string Dump(const TValueCollection& collection) {
    std::string out;
    auto text = [&out](const BayesU::String& s) {
        out += std::to_string(s.size());
        out += ':';
        out += s.view();
    };
    out += "R";
    for (const BayesU::String& result : collection.Results) {
        text(result);
    }
    for (const BayesU::TValueSet& set : collection.ValueSets) {
        out += "\nS";
        text(set.Name);
        for (const BayesU::String& value : set.Values) {
            text(value);
        }
    }
    for (const TValueList& list : collection.ValueLists) {
        out += "\nC";
        text(list.Result);
        for (const BayesU::TValueAssign& assign : list.Assigns) {
            text(assign.Name);
            text(assign.Value);
        }
    }
    return out;
}

} // namespace Records
