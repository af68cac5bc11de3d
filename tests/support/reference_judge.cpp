/*
 * Supplies table rows from memory, judges a row by plain scans, and counts judged rows into a
 * matrix. For each value set, ReferenceJudge looks through the columns of that name and settles on
 * a value, by text first and by interval second; the values then become choices for ScoreChoices,
 * whose verdict, top rows and products are copied out. ReferenceEvaluate takes those judgements
 * and needs a knowledge base whose results are numbered as the definitions were, because
 * ActualResult and Top are used as indexes into it.
 */
#include "reference_judge.h"

#include "text_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>

namespace TestSupport {

using namespace BayesU;

bool TextTable::ReadHead(TTableHead& head, TProblem& problem) {
    problem = {};
    head = {};
    for (const std::string& name : columns_) {
        head.Columns.emplace_back().Name = name;
    }
    head.Line = 1;
    head.ActualColumn = actual_;
    return true;
}

bool TextTable::NextRow(std::size_t& line, std::vector<TCell>& cells, TProblem& problem) {
    problem = {};
    if (RefuseAt && next_ == *RefuseAt) {
        problem = {next_ + 2, "refused here"};
        return false;
    }
    // The end also returns false; only the problem, left cleared here, tells it from a refusal.
    if (next_ >= rows_.size()) {
        return false;
    }
    const std::vector<std::string>& row = rows_[next_];
    line = next_ + 2;
    ++next_;
    cells.clear();
    for (const std::string& text : row) {
        // The test is on the untrimmed text, so "?" is missing but " ?" is not.
        cells.push_back({text, text.empty() || text == "?"});
    }
    return true;
}

namespace {

// A cell's text as a number, read the long way by the rule the import states: an optional
// minus, digits with at most one decimal mark (a point, or a comma where the table's separator
// is not one), an optional exponent, nothing else.
std::optional<double> ReadNumber(std::string_view text, bool decimalCommas) {
    // Digits are needed on at least one side of the mark: "5." and ".5" pass, while "." and "+5"
    // do not.
    static const std::regex point(R"(-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    static const std::regex comma(R"(-?(\d+,?\d*|,\d+)([eE][-+]?\d+)?)");
    std::string written(text);
    // The point form is tried first, so "2.5" is read even where decimal commas are allowed. "2,5"
    // then becomes "2.5" for strtod, and "1,234.5" fits neither pattern and is no number.
    if (!std::regex_match(written, point)) {
        if (!decimalCommas || !std::regex_match(written, comma)) {
            return std::nullopt;
        }
        std::replace(written.begin(), written.end(), ',', '.');
    }
    const double number = std::strtod(written.c_str(), nullptr);
    // The pattern lets through exponents too large for a double; "1e999" becomes infinite and
    // counts as no number.
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// Whether an interval value's text, as the import writes them ("< 2.5", "2.5 to < 4.9",
// "4.9 or more"), holds Number.
bool IntervalHolds(std::string_view value, double number) {
    // The match results point into this string, so it has to outlive them.
    const std::string text(value);
    std::smatch match;
    static const std::regex below(R"(< (\S+))");
    static const std::regex between(R"((\S+) to < (\S+))");
    static const std::regex above(R"((\S+) or more)");
    if (std::regex_match(text, match, below)) {
        return number < std::strtod(match[1].str().c_str(), nullptr);
    }
    // The lower bound belongs to the interval and the upper one does not, so neighbours never
    // share a number: 2.5 is outside "< 2.5" but inside "2.5 to < 4.9", and 4.9 falls to "4.9 or
    // more".
    if (std::regex_match(text, match, between)) {
        return number >= std::strtod(match[1].str().c_str(), nullptr) &&
               number < std::strtod(match[2].str().c_str(), nullptr);
    }
    if (std::regex_match(text, match, above)) {
        return number >= std::strtod(match[1].str().c_str(), nullptr);
    }
    return false;
}

} // namespace

ReferenceJudgement ReferenceJudge(const TLoadedCollection& loaded, const TChosens& chosens,
                                  const std::vector<std::string>& columns,
                                  const std::vector<TCell>& cells, std::size_t actualColumn,
                                  const TScoreOptions& options, bool decimalCommas) {
    const TDefinitions& definitions = loaded.Definitions;
    ReferenceJudgement judged;
    TChosens rowChosens(definitions.ValueSets.size(), TChosen{0, 0});
    bool known = true;
    for (std::size_t s = 0; s < definitions.ValueSets.size(); ++s) {
        const TValueSet& set = definitions.ValueSets[s];
        std::uint32_t value = kLeftOut;
        bool unknown = false;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c == actualColumn || !SameText(String(Trim(columns[c])), set.Name)) {
                continue;
            }
            // A missing cell is the collection's value for missing cells where the set has it.
            if (cells[c].Missing) {
                // The first matching value is taken, and only if no earlier column of the set gave
                // one. Without MissingCells the loop does not run. Either way the cell does not
                // count as unknown, so it cannot stop the row from being judged.
                for (std::size_t v = 0; v < set.Values.size() && loaded.MissingCells; ++v) {
                    if (SameText(String(*loaded.MissingCells), set.Values[v]) &&
                        value == kLeftOut) {
                        value = static_cast<std::uint32_t>(v);
                    }
                }
                continue;
            }
            bool found = false;
            for (std::size_t v = 0; v < set.Values.size(); ++v) {
                if (SameText(String(Trim(cells[c].Text)), set.Values[v])) {
                    value = static_cast<std::uint32_t>(v);
                    found = true;
                }
            }
            // A number that is no value's text: the interval value that holds it.
            const std::optional<double> number =
                found ? std::nullopt : ReadNumber(Trim(cells[c].Text), decimalCommas);
            // Runs only when no text matched, and stops at the first interval that holds the
            // number.
            for (std::size_t v = 0; number && !found && v < set.Values.size(); ++v) {
                if (IntervalHolds(set.Values[v].view(), *number)) {
                    value = static_cast<std::uint32_t>(v);
                    found = true;
                }
            }
            // One unmatched cell in a value set's column is enough to leave the whole row
            // unjudged. The flag unknown is kept per set, so that such a set is not also reported
            // as left out.
            known = known && found;
            unknown = unknown || !found;
        }
        judged.Values.push_back(value);
        const std::uint8_t rating = s < chosens.size() ? chosens[s].Rating : 0;
        // Only sets that carry a rating are listed; leaving out a set rated 0, or one beyond the
        // end of chosens, goes unreported.
        if (rating > 0 && value == kLeftOut && !unknown) {
            judged.LeftOut.push_back(static_cast<std::uint32_t>(s));
        }
        // Value 0 is a mere placeholder for a set left out; its rating of 0 is what marks it.
        rowChosens[s] = {value == kLeftOut ? 0 : static_cast<std::int32_t>(value),
                         value == kLeftOut ? std::uint8_t{0} : rating};
    }
    if (actualColumn < columns.size()) {
        const TCell& cell = cells[actualColumn];
        const std::string_view text = cell.Text;
        // Undeclared holds until the loop finds a declared result of the same text; the first
        // declaration wins. With no such column, Actual keeps NoColumn.
        judged.Actual = cell.Missing ? TActualKind::Missing : TActualKind::Undeclared;
        for (std::size_t r = 0; r < definitions.Results.size() && !cell.Missing; ++r) {
            if (SameText(String(Trim(text)), definitions.Results[r])) {
                judged.Actual = TActualKind::Declared;
                judged.ActualResult = static_cast<std::uint32_t>(r);
                break;
            }
        }
    }
    // Checked after the actual result is read, so an unjudged row still carries Values, LeftOut
    // and Actual, but no top, share or products.
    if (!known) {
        judged.Verdict = TVerdict::NotJudged;
        return judged;
    }
    const std::optional<TScore> score =
        ScoreChoices(definitions, loaded.KnowledgeBase, rowChosens, ".", options);
    // Without a score the verdict keeps its default, NotJudged.
    if (!score) {
        return judged;
    }
    switch (score->Shares.Verdict) {
    case TSharesVerdict::Top:
    case TSharesVerdict::Tie:
        judged.Verdict =
            score->Shares.Verdict == TSharesVerdict::Top ? TVerdict::Top : TVerdict::Tie;
        for (const std::size_t r : score->Shares.TopRows) {
            judged.Top.push_back(static_cast<std::uint32_t>(r));
        }
        // The first top row's share stands for all of them, as tied rows are level.
        judged.ShareTenths = score->Shares.Rows[score->Shares.TopRows.front()].Tenths;
        break;
    case TSharesVerdict::AllZero:
    case TSharesVerdict::NoResult:
        judged.Verdict = TVerdict::None;
        break;
    }
    const TScoreTable& table = score->Table;
    // Row 0 is passed over, so Products[0] is the last column of row 1. Products are filled for a
    // None verdict too.
    for (std::size_t row = 1; row < table.RowCount; ++row) {
        judged.Products.push_back(table.cell(table.ColumnCount - 1, row).Text);
    }
    return judged;
}

ReferenceEvaluation ReferenceEvaluate(const TKnowledgeBase& knowledgeBase,
                                      const std::vector<ReferenceJudgement>& rows) {
    ReferenceEvaluation evaluation;
    std::vector<std::size_t> rowOf;
    for (std::size_t r = 0; r < knowledgeBase.Results.size(); ++r) {
        // Finds the first result with the same text. Results named A, B, A give rowOf {0, 1, 0}
        // and Results {0, 1}, so repeated declarations share one matrix row.
        std::size_t first = r;
        for (std::size_t e = 0; e < r; ++e) {
            if (SameText(knowledgeBase.Results[e].Name, knowledgeBase.Results[r].Name)) {
                first = e;
                break;
            }
        }
        if (first == r) {
            rowOf.push_back(evaluation.Results.size());
            evaluation.Results.push_back(static_cast<std::uint32_t>(r));
        } else {
            rowOf.push_back(rowOf[first]);
        }
    }
    const std::size_t distinct = evaluation.Results.size();
    // The two extra columns are tie, at index distinct, and none, at distinct + 1. With two
    // distinct results, columns 0 and 1 are predictions, 2 is tie and 3 is none.
    evaluation.Matrix.assign(distinct, std::vector<std::size_t>(distinct + 2, 0));
    for (const ReferenceJudgement& row : rows) {
        ++evaluation.Rows;
        // Comes before any look at Actual, so each row lands in exactly one group: Rows is the sum
        // of NotJudged, Cases, UndeclaredActual and NoActual.
        if (row.Verdict == TVerdict::NotJudged) {
            ++evaluation.NotJudged;
        } else if (row.Actual == TActualKind::Declared) {
            ++evaluation.Cases;
            const std::size_t actual = rowOf[row.ActualResult];
            std::size_t column = distinct + 1;
            if (row.Verdict == TVerdict::Top) {
                column = rowOf[row.Top.front()];
                // Matrix rows are compared, not declaration numbers, so predicting a repeated
                // declaration of the actual result still counts as correct.
                ++(column == actual ? evaluation.Correct : evaluation.Wrong);
            } else if (row.Verdict == TVerdict::Tie) {
                column = distinct;
                ++evaluation.Ties;
            } else {
                ++evaluation.None;
            }
            ++evaluation.Matrix[actual][column];
        } else if (row.Actual == TActualKind::Undeclared) {
            ++evaluation.UndeclaredActual;
        } else {
            // Takes both a missing cell and a table without an actual column.
            ++evaluation.NoActual;
        }
    }
    return evaluation;
}

} // namespace TestSupport
