#pragma once

#include "evaluation.h"
#include "judge.h"
#include "judge_stream.h"
#include "pipeline.h"
#include "prediction_rows.h"
#include "table_rows.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BayesU {

struct TPredictions {
    TJudgeOutcome Outcome = TJudgeOutcome::Refused;
    // Refused: where and why; Fault says when the columns did not fit the value sets.
    TProblem Problem;
    TJudge::TFault Fault = TJudge::TFault::None;
    // The judge, for the layout and the texts of the rows; there once the head is read.
    std::optional<TJudge> Judge;
    TPredictionRows Rows;   // those judged, also when refused or cancelled
    TEvaluation Evaluation; // of Rows
};

// Reads a whole table from Source, judges every row with the collection and the ratings, and
// keeps them with their evaluation: what a window needs to show a table of predictions.
// Progress and Cancel as for JudgeRows; I/O errors of the source are thrown.
TPredictions PredictTable(std::shared_ptr<const TLoadedCollection> collection,
                          const TChosens& chosens, TRowSource& source, TJudgeOptions options,
                          const TJudgeControl& control = {});

// What a person must be told when a judged table and the collection do not meet, so that
// rows all tied or all unmatched do not pass for a judgement: no column of the table is a
// value set ("No column of the table is a value set of the collection (outlook, wind): every
// row leaves every value set out."), or the actual results' column names none of the results
// ("No actual result in column "class" is a result of the collection (yes, no)."). Empty when
// they meet, or before any row is judged.
std::string MismatchText(const TPredictions& predictions);

} // namespace BayesU
