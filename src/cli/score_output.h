#pragma once

#include "BayesU.h"
#include "cli_options.h"
#include "table_output.h"

#include <cstddef>
#include <ostream>
#include <string>

namespace ScoreCli {

// Whether every choice names a value of its value set: then the chosen value's counts are
// read straight from the knowledge base, exactly the ones SelectCaseResults would select for
// a loaded collection, whose value sets and values are each of a text of their own.
bool ChoicesFit(const BayesU::TKnowledgeBase& knowledgeBase, const BayesU::TChosens& chosens);

// The "Share" column and the line about the top (--shares).
struct SharesColumn {
    const BayesU::TShares& shares;
    const std::string& verdict;
};

// The score table for the chosen values (which must fit) and the options of the model, written
// row by row as each is made from the knowledge base, so that a million results take no more
// than their counts: aligned text (the line about the top last, with Shares), CSV (RFC 4180),
// or JSON ({"verdict" with Shares, "columns": [...], "rows": [{"result", "prior" with the
// prior, "factors": [{"valueSet", "text", "weight"}], "probability", "product"} with "share"
// and "top" with Shares]}).
void WriteScoreTable(std::ostream& out, const BayesU::TKnowledgeBase& knowledgeBase,
                     const BayesU::TChosens& chosens, const BayesU::TScoreModel& model,
                     OutputFormat format, const OutputStyle& style,
                     const SharesColumn* shares = nullptr);

// The product text of one result's row of the score table, for the sentences about it.
std::string ProductText(const BayesU::TKnowledgeBase& knowledgeBase,
                        const BayesU::TChosens& chosens, const BayesU::TScoreModel& model,
                        std::size_t result);

} // namespace ScoreCli
