#pragma once

#include "BayesU.h"

#include <string>
#include <string_view>
#include <vector>

namespace ScoreCli {

// The score table for people: columns aligned, two blanks apart.
std::string ScoreTableAsText(const BayesU::TScoreTable& table);
// RFC 4180: every record ends in CR LF; a field with a comma, quote, CR or LF is quoted.
std::string ScoreTableAsCsv(const BayesU::TScoreTable& table);
// {"columns": [...], "rows": [{"result", "factors": [{"valueSet", "text", "weight"}],
//  "probability", "product"}]}
std::string ScoreTableAsJson(const BayesU::TScoreTable& table);
// The same with "share" and "top" in every row and the "verdict" on the top.
std::string ScoreTableAsJson(const BayesU::TScoreTable& table, const BayesU::TShares& shares,
                             const std::string& verdict);

// Any table given as rows of texts, the first row the header: aligned text, or CSV.
using TextRows = std::vector<std::vector<std::string>>;
std::string RowsAsText(const TextRows& rows);
std::string RowsAsCsv(const TextRows& rows);

// The score table's rows, with the "Share" column added after "Probability".
TextRows ScoreRowsWithShares(const BayesU::TScoreTable& table, const BayesU::TShares& shares);

// A JSON string literal, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

// The knowledge base in long form: "Value set,Value,Result,Count"; one row per declared
// result (first two columns empty), then one per value set, value and result.
std::string CountsAsCsv(const BayesU::TKnowledgeBase& knowledgeBase);
std::string CountsAsJson(const BayesU::TKnowledgeBase& knowledgeBase);

} // namespace ScoreCli
