#pragma once

// Judging a table's rows the long way, to hold the programs' judge (BayesU::TJudge) and its
// evaluation against: each cell matched by scanning the values with the same-text rule, the
// row's values set as the choices of the Values page (a value set left out rated 0) and scored
// by the one pipeline (BayesU::ScoreChoices), so that the top, the share and the products are
// exactly what the Shares and Calculation pages show for that row.

#include "judge.h"
#include "pipeline.h"
#include "table_rows.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// A table held in memory, as a row source whose reader calls a cell missing when its text is
// empty or "?" (a reader's own rule, as every reader has one). Its rows start on lines 2, 3,
// ...; RefuseAt refuses the table at that row (0-based) instead of handing it out.
class TextTable : public BayesU::TRowSource {
  public:
    TextTable(std::vector<std::string> columns, std::vector<std::vector<std::string>> rows,
              std::size_t actualColumn = BayesU::TTableHead::kNoColumn)
        : columns_(std::move(columns)), rows_(std::move(rows)), actual_(actualColumn) {}

    std::optional<std::size_t> RefuseAt;

    bool ReadHead(BayesU::TTableHead& head, BayesU::TProblem& problem) override;
    bool NextRow(std::size_t& line, std::vector<BayesU::TCell>& cells,
                 BayesU::TProblem& problem) override;

  private:
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> rows_;
    std::size_t actual_;
    std::size_t next_ = 0;
};

struct ReferenceJudgement {
    BayesU::TVerdict Verdict = BayesU::TVerdict::NotJudged;
    std::vector<std::uint32_t> Values;
    std::vector<std::uint32_t> LeftOut;
    std::vector<std::uint32_t> Top;
    std::uint64_t ShareTenths = 0;
    std::vector<std::string> Products;
    BayesU::TActualKind Actual = BayesU::TActualKind::NoColumn;
    std::uint32_t ActualResult = BayesU::kNoResult;
};

// One row, as the pages would show it once its values were chosen by hand, with the options
// of the score: its cells as the table's reader handed them, a missing one left out because the
// reader says so (or the collection's value for missing cells, where its value set has it), and
// a number that is no value's text in the interval value that holds it (with a decimal comma
// too where DecimalCommas says the table writes them so).
ReferenceJudgement
ReferenceJudge(const BayesU::TLoadedCollection& loaded, const BayesU::TChosens& chosens,
               const std::vector<std::string>& columns, const std::vector<BayesU::TCell>& cells,
               std::size_t actualColumn = BayesU::TTableHead::kNoColumn,
               const BayesU::TScoreOptions& options = {}, bool decimalCommas = false);

// The evaluation of judged rows counted into a whole matrix: per distinct declared result (its
// first declaration, in order) a row of its cases by predicted result, then "tie" and "none".
struct ReferenceEvaluation {
    std::size_t Rows = 0, NotJudged = 0, NoActual = 0, UndeclaredActual = 0;
    std::size_t Cases = 0, Correct = 0, Wrong = 0, Ties = 0, None = 0;
    std::vector<std::uint32_t> Results;
    std::vector<std::vector<std::size_t>> Matrix;
};

ReferenceEvaluation ReferenceEvaluate(const BayesU::TKnowledgeBase& knowledgeBase,
                                      const std::vector<ReferenceJudgement>& rows);

} // namespace TestSupport
