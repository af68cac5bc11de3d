#pragma once

#include "BayesU.h"

#include <string>

namespace ScoreCli {

// The score table for people: columns aligned, two blanks apart.
std::string ScoreTableAsText(const BayesU::TScoreTable& table);
// RFC 4180: every record ends in CR LF; a field with a comma, quote, CR or LF is quoted.
std::string ScoreTableAsCsv(const BayesU::TScoreTable& table);
// {"columns": [...], "rows": [{"result", "factors": [{"valueSet", "text", "weight"}],
//  "probability", "product"}]}
std::string ScoreTableAsJson(const BayesU::TScoreTable& table);

// The knowledge base in long form: "Value set,Value,Result,Count"; one row per declared
// result (first two columns empty), then one per value set, value and result.
std::string CountsAsCsv(const BayesU::TKnowledgeBase& knowledgeBase);
std::string CountsAsJson(const BayesU::TKnowledgeBase& knowledgeBase);

} // namespace ScoreCli
