#pragma once

#include "BayesU.h"
#include "cli_options.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ScoreCli {

// The factors of the given results in words (--explain). Text: a paragraph per result, one
// sentence a line, the product last; CSV: one record per factor; JSON: the same as objects.
std::string ExplanationOutput(const BayesU::TKnowledgeBase& knowledgeBase,
                              const BayesU::TChosens& chosens, const BayesU::TScoreTable& table,
                              const std::vector<std::size_t>& results, OutputFormat format);

// The leave-one-out (--self-check). Text: the summary, then the confusion table; CSV: the
// confusion table; JSON: the counts and the table.
std::string SelfCheckOutput(const BayesU::TSelfCheck& check,
                            const BayesU::TKnowledgeBase& knowledgeBase, OutputFormat format);

} // namespace ScoreCli
