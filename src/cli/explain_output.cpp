#include "explain_output.h"

#include "table_output.h"

namespace ScoreCli {

using namespace BayesU;

std::string ExplanationOutput(const TKnowledgeBase& knowledgeBase, const TChosens& chosens,
                              const TScoreTable& table, const std::vector<std::size_t>& results,
                              OutputFormat format) {
    std::string out;
    TextRows rows{{"Result", "Value set", "Value", "Rating", "Count", "Cases", "Sentence"}};
    bool first = true;
    if (format == OutputFormat::Json) {
        out = "[";
    }
    for (const std::size_t r : results) {
        const auto factors = ExplainResult(knowledgeBase, chosens, r, ".");
        const std::string product =
            ProductSentence(knowledgeBase, r, table.cell(table.ColumnCount - 1, r + 1).Text);
        const std::string result(knowledgeBase.Results[r].Name.view());
        switch (format) {
        case OutputFormat::Text:
            out += first ? "" : "\n";
            for (const TFactorExplanation& factor : factors) {
                out += factor.Sentence + "\n";
            }
            out += product + "\n";
            break;
        case OutputFormat::Csv:
            for (const TFactorExplanation& factor : factors) {
                const TEntry& entry = knowledgeBase.Entries[factor.ValueSet];
                rows.push_back({result, std::string(entry.Name.view()),
                                std::string(entry.Values[factor.Value].Name.view()),
                                std::to_string(factor.Rating), std::to_string(factor.n),
                                std::to_string(factor.N), factor.Sentence});
            }
            break;
        case OutputFormat::Json:
            out += first ? "\n  {\"result\": " : ",\n  {\"result\": ";
            AppendJsonString(out, result);
            out += ", \"factors\": [";
            for (std::size_t f = 0; f < factors.size(); ++f) {
                const TFactorExplanation& factor = factors[f];
                const TEntry& entry = knowledgeBase.Entries[factor.ValueSet];
                out += f > 0 ? ",\n    {\"valueSet\": " : "\n    {\"valueSet\": ";
                AppendJsonString(out, entry.Name.view());
                out += ", \"value\": ";
                AppendJsonString(out, entry.Values[factor.Value].Name.view());
                out += ", \"rating\": " + std::to_string(factor.Rating) +
                       ", \"count\": " + std::to_string(factor.n) +
                       ", \"cases\": " + std::to_string(factor.N) + ", \"sentence\": ";
                AppendJsonString(out, factor.Sentence);
                out += "}";
            }
            out += factors.empty() ? "], \"product\": " : "\n  ], \"product\": ";
            AppendJsonString(out, product);
            out += "}";
            break;
        }
        first = false;
    }
    if (format == OutputFormat::Csv) {
        return RowsAsCsv(rows);
    }
    if (format == OutputFormat::Json) {
        out += results.empty() ? "]\n" : "\n]\n";
    }
    return out;
}

std::string SelfCheckOutput(const TSelfCheck& check, const TKnowledgeBase& knowledgeBase,
                            OutputFormat format) {
    const TextRows rows = ConfusionRows(check, knowledgeBase);
    switch (format) {
    case OutputFormat::Text:
        return SelfCheckSummary(check, ".") + "\n\n" + RowsAsText(rows);
    case OutputFormat::Csv:
        return RowsAsCsv(rows);
    case OutputFormat::Json:
        break;
    }
    std::string out = "{\n  \"cases\": " + std::to_string(check.Cases) +
                      ",\n  \"correct\": " + std::to_string(check.Correct) +
                      ",\n  \"wrong\": " + std::to_string(check.Wrong) +
                      ",\n  \"ties\": " + std::to_string(check.Ties) +
                      ",\n  \"noPrediction\": " + std::to_string(check.NoPrediction) +
                      ",\n  \"confusion\": [";
    const std::vector<std::string>& header = rows.front();
    for (std::size_t a = 1; a < rows.size(); ++a) {
        out += a > 1 ? ",\n    {\"actual\": " : "\n    {\"actual\": ";
        AppendJsonString(out, rows[a][0]);
        out += ", \"predicted\": {";
        // A result may be called "tie": the last two columns stand apart.
        const std::size_t tie = header.size() - 2;
        for (std::size_t column = 1; column < tie; ++column) {
            out += column > 1 ? ", " : "";
            AppendJsonString(out, header[column]);
            out += ": " + rows[a][column];
        }
        out += "}, \"tie\": " + rows[a][tie] + ", \"none\": " + rows[a][tie + 1] + "}";
    }
    out += rows.size() > 1 ? "\n  ]\n}\n" : "]\n}\n";
    return out;
}

} // namespace ScoreCli
