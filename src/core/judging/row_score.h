#pragma once

#include "choices.h"
#include "judge.h"
#include "shares.h"

namespace BayesU {

// One judged row seen as a calculation: its values chosen, the judge's ratings, and the value
// sets the row leaves out counted as rated 0. The score of these choices is the row's: the
// same products and the same top.

// The choices of a row: the row's value of every value set it has one for; Kept's value for
// the others (left out, or a cell that is no value). Ratings are the judge's, but 0 for the
// value sets the row leaves out.
TChosens RowChosens(const TJudge& judge, const TJudgement& judgement, const TChosens& kept);

// Every declared result's share for a judged row, with the judge's options of the score,
// decided exactly as the Shares page does;
// nothing (no rows) for a row that is not judged.
TShares RowShares(const TJudge& judge, const TJudgement& judgement);

// Per declared result its share of a judged row as a fraction from 0 to 1, in floating point,
// or -1 where it takes none (a row not judged, a result without cases or repeated, every
// product 0): to order many rows by a share fast, where RowShares would decide each exactly.
std::vector<long double> RowShareFractions(const TJudge& judge, const TJudgement& judgement);

} // namespace BayesU
