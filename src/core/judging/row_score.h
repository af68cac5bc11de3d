#pragma once

#include "case_results.h"
#include "choices.h"
#include "judge.h"
#include "shares.h"

#include <cstdint>
#include <span>

namespace BayesU {

// One judged row seen as a calculation: its values chosen, the judge's ratings, and the value
// sets the row leaves out counted as rated 0. The score of these choices is the row's: the
// same products and the same top.

// The choices of a row: the row's value of every value set it has one for; Kept's value for
// the others (left out, or a cell that is no value). Ratings are the judge's, but 0 for the
// value sets the row leaves out.
TChosens RowChosens(const TJudge& judge, const TJudgement& judgement, const TChosens& kept);

// The result lists of a row's values and the ratings they are counted with (Rows' ratings, 0
// where the row has no value), as the exact decision and the shares of the row need them.
// Lists is filled anew when it does not fit the knowledge base, else only its counts change.
void RowResultLists(const TKnowledgeBase& knowledgeBase, const TChosens& ratings,
                    std::span<const std::uint32_t> values, TResultLists& lists,
                    TChosens& rowRatings);

// Every declared result's share for a judged row, decided exactly as the Shares page does;
// nothing (no rows) for a row that is not judged.
TShares RowShares(const TJudge& judge, const TJudgement& judgement);

} // namespace BayesU
