#pragma once

#include "BayesU.h"
#include "cli_options.h"
#include "table_output.h"

#include <cstddef>
#include <ostream>
#include <vector>

namespace ScoreCli {

// The factors of the given results in words (--explain), written result by result. Text: a
// paragraph per result, one sentence a line, the product last; CSV: one record per factor (the
// prior's with no value set, value or rating; with the smoothing, its alpha and the value
// set's number of values too); JSON: the same as objects.
void WriteExplanation(std::ostream& out, const BayesU::TKnowledgeBase& knowledgeBase,
                      const BayesU::TChosens& chosens, const BayesU::TScoreModel& model,
                      const std::vector<std::size_t>& results, OutputFormat format,
                      const OutputStyle& style);

// The leave-one-out (--self-check). Text: the summary, then the confusion table; CSV: the
// confusion table; JSON: the counts and the table. A table of more than
// BayesU::kMostResultsInConfusionTable results is given by its cells that hold cases: as
// text and CSV a row per cell ("actual", "predicted", "cases"), as JSON only the actual
// results with cases and their predictions that hold cases.
void WriteSelfCheck(std::ostream& out, const BayesU::TSelfCheck& check,
                    const BayesU::TKnowledgeBase& knowledgeBase, OutputFormat format,
                    const OutputStyle& style);

} // namespace ScoreCli
