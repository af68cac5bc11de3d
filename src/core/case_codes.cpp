/*
 * Turns the texts of a collection's cases into index numbers through hash maps keyed by
 * lower-cased text. EncodeCases first numbers the declared results, the set names and each set's
 * values, then looks up every case in those maps. The codes end up in two flat arrays in case
 * order, which TCaseCodes takes over.
 */
#include "case_codes.h"

#include "lowered_key.h"

#include <unordered_map>
#include <utility>

namespace BayesU {

TCaseCodes::TCaseCodes(std::size_t valueSetCount, std::vector<std::uint32_t> results,
                       std::vector<std::uint32_t> values)
    : valueSetCount_(valueSetCount), results_(std::move(results)), values_(std::move(values)) {}

namespace {

using TextNumbers = std::unordered_map<LoweredKey, std::uint32_t, LoweredKeyHash>;

// The first of several same texts keeps its number, as IsInStringArray finds the first.
TextNumbers NumberTexts(const TStringArray& texts) {
    TextNumbers numbers;
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
        // A repeated text is not added but still uses up its index, so numbers remain positions in
        // texts: in Yes, No, YES, Maybe, the last is 3.
        numbers.emplace(LoweredKey(texts[i]), i);
    }
    return numbers;
}

std::uint32_t Find(const TextNumbers& numbers, const String& text) {
    const auto at = numbers.find(LoweredKey(text));
    return at == numbers.end() ? TCaseCodes::None : at->second;
}

} // namespace

TCaseCodes EncodeCases(const TValueCollection& Collection) {
    const std::size_t setCount = Collection.ValueSets.size();
    const TextNumbers results = NumberTexts(Collection.Results);
    std::vector<TextNumbers> values;
    values.reserve(setCount);
    TextNumbers names;
    for (std::uint32_t s = 0; s < setCount; ++s) {
        values.push_back(NumberTexts(Collection.ValueSets[s].Values));
        names.emplace(LoweredKey(Collection.ValueSets[s].Name), s);
    }

    std::vector<std::uint32_t> resultCodes;
    // A set to which a case assigns nothing keeps None.
    std::vector<std::uint32_t> valueCodes(Collection.ValueLists.size() * setCount,
                                          TCaseCodes::None);
    resultCodes.reserve(Collection.ValueLists.size());
    for (std::size_t c = 0; c < Collection.ValueLists.size(); ++c) {
        const TValueList& valueList = Collection.ValueLists[c];
        resultCodes.push_back(Find(results, valueList.Result));
        // The reader keeps one assignment per name in a case, so no later one can override.
        for (const TValueAssign& assign : valueList.Assigns) {
            const std::uint32_t s = Find(names, assign.Name);
            // A name that no value set has is skipped, as None would index far outside values.
            if (s != TCaseCodes::None) {
                // With 3 sets, case 2's value for set 1 goes to slot 2 * 3 + 1 = 7, where ValueOf
                // looks for it. An undeclared value is stored as None.
                valueCodes[c * setCount + s] = Find(values[s], assign.Value);
            }
        }
    }
    return TCaseCodes(setCount, std::move(resultCodes), std::move(valueCodes));
}

} // namespace BayesU
