/*
 * Turns braced lists of plain strings into a collection by copying them in the order given:
 * results, value sets, then cases. Nothing is compared or merged on the way, so a duplicate or an
 * undeclared name goes into the collection as written.
 */
#pragma once

#include "records.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Collections written out by hand, for the tests of the counting and what builds on it.
namespace TestSupport {

using Records::TValueCollection;

// Each pair is a value set's name, then the value chosen from it.
struct Case {
    std::string Result;
    std::vector<std::pair<std::string, std::string>> Assigns;
};

inline TValueCollection
MakeCollection(std::initializer_list<std::string> results,
               std::initializer_list<std::pair<std::string, std::vector<std::string>>> sets,
               std::initializer_list<Case> cases) {
    TValueCollection collection;
    for (const std::string& result : results) {
        collection.Results.emplace_back(result);
    }
    for (const auto& [name, values] : sets) {
        BayesU::TValueSet set{name, {}};
        for (const std::string& value : values) {
            set.Values.emplace_back(value);
        }
        collection.ValueSets.push_back(set);
    }
    for (const Case& c : cases) {
        Records::TValueList valueList;
        valueList.Result = c.Result;
        for (const auto& [name, value] : c.Assigns) {
            valueList.Assigns.push_back({name, value});
        }
        collection.ValueLists.push_back(valueList);
    }
    return collection;
}

// Two results, two value sets, three cases.
inline TValueCollection SkyWind() {
    // "go" has one case, with clear and calm, so each counts 1 / 1. "stay" has two, one with clear
    // and one with calm, so each counts 1 / 2.
    return MakeCollection({"go", "stay"}, {{"sky", {"clear", "rain"}}, {"wind", {"calm", "storm"}}},
                          {{"go", {{"sky", "clear"}, {"wind", "calm"}}},
                           {"stay", {{"sky", "rain"}, {"wind", "calm"}}},
                           {"stay", {{"sky", "clear"}, {"wind", "storm"}}}});
}

} // namespace TestSupport
