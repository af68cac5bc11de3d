/*
 * Turns a judged row back into choices and ratings, and works out the results' shares from it.
 * RowShares fills count lists for the row's values through RowResultLists and hands them to
 * ComputeShares, while RowShareFractions skips the lists and divides the judge's floating-point
 * products by their sum. Nothing is kept between calls: all input comes from the judge and the
 * judgement.
 */
#include "row_score.h"

#include "case_results.h"
#include "score_options.h"

#include <cstdint>
#include <span>

namespace BayesU {

TChosens RowChosens(const TJudge& judge, const TJudgement& judgement, const TChosens& kept) {
    const TChosens& ratings = judge.Chosens();
    TChosens chosens = ratings;
    for (std::size_t s = 0; s < chosens.size(); ++s) {
        // A Kept list shorter than the ratings is allowed: the value sets beyond its end start at
        // value 0.
        chosens[s].ValueIndex = s < kept.size() ? kept[s].ValueIndex : 0;
    }
    for (std::size_t s = 0; s < chosens.size() && s < judgement.Values.size(); ++s) {
        if (judgement.Values[s] != kLeftOut) {
            chosens[s].ValueIndex = static_cast<std::int32_t>(judgement.Values[s]);
        }
    }
    // Only the rating is cleared. A left-out set with kept value 2 and rating 3 ends as value 2
    // with rating 0, so the earlier choice survives.
    for (const std::uint32_t s : judgement.LeftOut) {
        if (s < chosens.size()) {
            chosens[s].Rating = 0;
        }
    }
    return chosens;
}

namespace {

// The result lists of a row's values and the ratings they are counted with (Ratings', 0 where
// the row has no value), as the Shares page would have them for these choices.
void RowResultLists(const TKnowledgeBase& knowledgeBase, const TChosens& ratings,
                    std::span<const std::uint32_t> values, TResultLists& lists,
                    TChosens& rowRatings) {
    const std::size_t setCount = values.size();
    // Names and case totals are filled only when the shape changes, so lists may be reused only
    // with the same knowledge base.
    if (lists.size() != knowledgeBase.Results.size() ||
        (!lists.empty() && lists.front().EntryCounts.size() != setCount)) {
        lists.assign(knowledgeBase.Results.size(), TResultList{});
        for (std::size_t r = 0; r < lists.size(); ++r) {
            lists[r].Count = knowledgeBase.Results[r].Count;
            lists[r].Name = knowledgeBase.Results[r].Name;
            for (std::size_t s = 0; s < setCount; ++s) {
                lists[r].EntryCounts.push_back({0, knowledgeBase.Entries[s].Name});
            }
        }
    }
    rowRatings.resize(setCount);
    for (std::size_t s = 0; s < setCount; ++s) {
        const std::uint32_t value = values[s];
        // A value of 1 rated 2 gives {1, 2}; a left-out value or a rating of 0 gives {0, 0}, and
        // the set's counts are then not written.
        const bool counted = s < ratings.size() && ratings[s].Rating > 0 && value != kLeftOut;
        rowRatings[s] = {counted ? static_cast<std::int32_t>(value) : 0,
                         counted ? ratings[s].Rating : std::uint8_t{0}};
        if (!counted) {
            continue;
        }
        const std::vector<TResultCount>& counts = knowledgeBase.Entries[s].Values[value].Results;
        for (std::size_t r = 0; r < lists.size(); ++r) {
            lists[r].EntryCounts[s].Count = counts[r].Count;
        }
    }
}

} // namespace

std::vector<long double> RowShareFractions(const TJudge& judge, const TJudgement& judgement) {
    const TResults& results = judge.Collection().KnowledgeBase.Results;
    std::vector<long double> fractions(results.size(), -1.0L);
    const std::vector<long double> products = judge.ProductValues(judgement);
    // Without one product per declared result there is nothing to share out, and every fraction
    // stays -1.
    if (products.size() != results.size()) {
        return fractions;
    }
    // A repeated result is the same result: its first declaration takes the share.
    long double sum = 0;
    for (const std::uint32_t r : judge.DistinctResults()) {
        sum += results[r].Count > 0 ? products[r] : 0;
    }
    // Written as a negation so that a sum that is not a number is turned away as well as 0.
    if (!(sum > 0)) {
        return fractions;
    }
    for (const std::uint32_t r : judge.DistinctResults()) {
        if (results[r].Count > 0) {
            // Products of 0.02 and 0.06 sum to 0.08 and become 0.25 and 0.75.
            fractions[r] = products[r] / sum;
        }
    }
    return fractions;
}

TShares RowShares(const TJudge& judge, const TJudgement& judgement) {
    if (judgement.Verdict == TVerdict::NotJudged) {
        return {};
    }
    TResultLists lists;
    TChosens ratings;
    const TKnowledgeBase& knowledgeBase = judge.Collection().KnowledgeBase;
    // The lists start empty, so they are built anew for this row.
    RowResultLists(knowledgeBase, judge.Chosens(), judgement.Values, lists, ratings);
    return ComputeShares(lists, ratings, MakeScoreModel(knowledgeBase, judge.Options().Score));
}

} // namespace BayesU
