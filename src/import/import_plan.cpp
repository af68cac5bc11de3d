/*
 * Reads a table once to propose how each column should come in, and then judges changed choices
 * from the counts of that reading. ProposePlan runs the rows through a PlanSink, whose forks may
 * each take a piece of the table and are merged back in table order. Its last step sets the roles
 * and hands the counts to the plan. RowsLeftOut, PlannedValues and CheckPlan then combine these
 * counts with the roles the plan holds at that moment, so they can be asked again after each
 * change. RunImport reads the table anew and writes the collection.
 */
#include "import_plan.h"

#include "collection_texts.h"
#include "column_roles.h"
#include "message_text.h"
#include "text_rules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

namespace TableImport {

// A cell of the rows of one kind of missing cells (a pattern: the columns missing in them).
struct TPatternCell {
    std::uint32_t Pattern = 0;
    std::uint32_t Column = 0;
    std::uint32_t Spelling = 0; // its number in the column's tally
    bool operator==(const TPatternCell&) const = default;
};

struct TPatternCellHash {
    std::size_t operator()(const TPatternCell& cell) const noexcept {
        // Large numbers may overlap in the key. That costs time but not correctness, since
        // equality compares all three members.
        const std::uint64_t key = (std::uint64_t{cell.Pattern} << 40) ^
                                  (std::uint64_t{cell.Column} << 20) ^ cell.Spelling;
        return std::hash<std::uint64_t>{}(key * 0x9E3779B97F4A7C15ULL);
    }
};

// What the reading of a plan counted: per column every present cell of every row, and per kind
// of row with a missing cell the cells of those rows, so that the cells of the rows any choice
// keeps can be counted without reading the table again.
struct TPlanCounts {
    std::vector<ColumnTally> Tallies;
    // ARFF: the values each attribute declares, which the import's values begin with.
    std::vector<std::vector<std::string>> Declared;
    // Per column: every cell of a row with a missing cell counted in PatternCells (not past
    // kPlanDistinct spellings, which the tally no longer numbers).
    std::vector<bool> Complete;
    // Finds the id of a pattern, while Patterns leads back from the id. In a table of three
    // columns, the rows that miss just the second share the pattern {false, true, false}.
    std::map<std::vector<bool>, std::uint32_t> PatternIds;
    std::vector<std::vector<bool>> Patterns; // by id
    std::vector<std::uint64_t> PatternRows;  // by id
    std::unordered_map<TPatternCell, std::uint64_t, TPatternCellHash> PatternCells;
    // Covers the whole table, whereas Complete is kept per column. PlannedValues needs both as
    // soon as a row is left out.
    bool PatternCellsKept = true; // false once there were more than kPlanPatternCells

    std::uint32_t PatternOf(const std::vector<bool>& missing) {
        // The next free id is the number of patterns so far. It is taken only when the pattern is
        // new, and the two vectors then grow with it so that the id stays a valid index.
        const auto [found, added] =
            PatternIds.try_emplace(missing, static_cast<std::uint32_t>(Patterns.size()));
        if (added) {
            Patterns.push_back(missing);
            PatternRows.push_back(0);
        }
        return found->second;
    }
    void CountPatternCell(const TPatternCell& cell, std::uint64_t count) {
        if (!PatternCellsKept) {
            return;
        }
        PatternCells[cell] += count;
        if (PatternCells.size() > kPlanPatternCells) {
            // Counts that stop halfway would be too low without showing it, so all of them are
            // dropped and none is added later.
            PatternCells.clear();
            PatternCellsKept = false;
        }
    }
};

namespace {

using BayesU::QuotedText;

// Stands for a row without a missing cell, which has no pattern. It must not be used as an index,
// so each use of the pattern is guarded by anyMissing.
constexpr std::uint32_t kNoPattern = UINT32_MAX;

// Numbers that only number the rows: whole, each once, without a gap (1, 2, 3, ...). Other
// numbers that are all different are measurements, which bins make use of.
bool countsRows(const ColumnTally& tally) {
    const std::vector<TNumberCount> numbers = tally.NumberCounts();
    if (numbers.empty()) {
        return false;
    }
    for (const TNumberCount& number : numbers) {
        if (number.Count != 1 || number.Number != std::floor(number.Number)) {
            return false;
        }
    }
    // The numbers are whole and distinct by now, so the span tells whether there is a gap. For 3,
    // 4, 5 it is 5 - 3 + 1 = 3, equal to the three numbers; for 1, 2, 4 it is 4, which is one too
    // many.
    return numbers.back().Number - numbers.front().Number + 1 ==
           static_cast<double>(numbers.size());
}

// A text of the table the plan keeps to show.
std::string shown(std::string_view text, std::size_t bytes) {
    return std::string(BayesU::CutAtCharacter(text, bytes));
}

// Why a column cannot be a value set beside column Named, of the same name.
std::string sameName(const std::vector<TColumnProposal>& columns, std::size_t named) {
    // Column numbers start at 0 in the code and at 1 in messages.
    return "column " + std::to_string(named + 1) + " (" + QuotedText(columns[named].Name) +
           ") is named so too, and two value sets cannot share a name (letter case does not "
           "matter)";
}

// The first sink fills the caller's plan, and a fork fills a plan of its own until it is merged.
// Header comes before rows and forks, and Propose comes last, because it gives the counts away and
// nothing can be counted after it.
class PlanSink : public TPieceSink {
  public:
    explicit PlanSink(TImportPlan& plan) : counts_(std::make_unique<TPlanCounts>()), plan_(plan) {}

    bool Header(const TTableHead& header, TProblem&) override {
        std::vector<std::string> lowered;
        for (std::size_t i = 0; i < header.Columns.size(); ++i) {
            const TColumn& column = header.Columns[i];
            TColumnProposal proposal;
            proposal.Name = shown(column.Name, kPlanNameBytes);
            proposal.Numbers = column.Numeric;
            // A nominal attribute's values are declared texts, numbers or not.
            nominal_.push_back(!column.Declared.empty() ||
                               (header.DeclaresValues && column.OtherType.empty()));
            proposal.OnlyBinned = column.Numeric;
            proposal.WhyNotValueSet = WhyNotHoldable(column.Name, TTextRole::Name);
            lowered.push_back(BayesU::LowerCase(column.Name));
            // The column's own name is already in the list, so the search succeeds and a unique
            // name yields its own index. The names Age, Sex and AGE give 0, 1 and 0.
            proposal.SameNameAs = static_cast<std::size_t>(
                std::find(lowered.begin(), lowered.end(), lowered.back()) - lowered.begin());
            // A declared number is a measurement, never an id, even where each row has its own.
            declaredNumbers_.push_back(column.Numeric);
            // The import takes no value that such a column does not declare.
            declaredValues_.push_back(header.DeclaresValues && column.OtherType.empty());
            if (!column.OtherType.empty() && !column.Numeric) {
                proposal.Importable = false;
                proposal.Why = "an attribute of type " + column.OtherType;
            }
            // Declared values come in even when no row holds them, so a bad one rules the column
            // out before the first row.
            for (const std::string& declared : column.Declared) {
                checkText(proposal, declared, "declared value ");
            }
            plan_.Columns.push_back(std::move(proposal));
        }
        counts_->Tallies.resize(header.Columns.size());
        counts_->Complete.assign(header.Columns.size(), true);
        for (const TColumn& column : header.Columns) {
            counts_->Declared.push_back(column.Declared);
        }
        missing_.assign(header.Columns.size(), false);
        result_ = ResultColumn(header);
        return true;
    }

    bool Row(std::size_t line, std::span<const TCell> fields, TProblem&) override {
        ++plan_.Rows;
        // The preview is taken from the first rows of the piece; Merge fills it up from later
        // pieces.
        if (plan_.Preview.size() < kPreviewRows) {
            std::vector<std::string>& texts = plan_.Preview.emplace_back();
            for (const TCell& field : fields) {
                texts.push_back(shown(field.Text, kPreviewBytes));
            }
        }
        bool anyMissing = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            missing_[i] = fields[i].Missing;
            anyMissing = anyMissing || fields[i].Missing;
        }
        TPlanCounts& counts = *counts_;
        // Settled before the cells are counted, because each present cell of the row is counted
        // under this pattern. Complete rows are not stored as a kind of their own.
        const std::uint32_t pattern = anyMissing ? counts.PatternOf(missing_) : kNoPattern;
        if (anyMissing) {
            ++counts.PatternRows[pattern];
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            TColumnProposal& proposal = plan_.Columns[i];
            if (fields[i].Missing) {
                ++proposal.Missing;
                continue;
            }
            ColumnTally& tally = counts.Tallies[i];
            if (proposal.Many) {
                // Past the count, only whether the column still holds numbers is followed.
                if (!tally.Spellings.Find(fields[i].Text) && !ParseNumber(fields[i].Text)) {
                    // Counts cells here, not distinct spellings. Propose only asks whether Texts
                    // is zero, so this does no harm.
                    ++tally.Texts;
                }
                // This cell is missing from PatternCells if its row has a missing cell, so the
                // column's counts can no longer be corrected for rows left out.
                counts.Complete[i] = counts.Complete[i] && !anyMissing;
                continue;
            }
            bool added = false;
            const std::uint32_t number = tally.Count(fields[i].Text, line, added);
            // The same text gets the same verdict each time, so it is checked on first sight only.
            if (added) {
                checkCell(i, proposal, fields[i].Text, tally.Numbers[number]);
            }
            if (anyMissing) {
                counts.CountPatternCell({pattern, static_cast<std::uint32_t>(i), number}, 1);
            }
            // Set after the cell is counted: the spelling that reaches kPlanDistinct still gets
            // its number, and the cells after it take the short way above.
            proposal.Many = tally.Spellings.Size() >= kPlanDistinct;
        }
        return true;
    }

    // The fork starts with a copy of the plan and the counts as they stand, and Merge adds all of
    // them back. It therefore has to be taken after Header and before the first row, or the rows
    // read so far would count twice.
    std::unique_ptr<TPieceSink> Fork() const override {
        // Plain new, because make_unique cannot reach the private constructor.
        auto fork = std::unique_ptr<PlanSink>(new PlanSink(std::make_unique<TImportPlan>(plan_)));
        fork->counts_ = std::make_unique<TPlanCounts>(*counts_);
        fork->declaredNumbers_ = declaredNumbers_;
        fork->declaredValues_ = declaredValues_;
        fork->missing_ = missing_;
        fork->result_ = result_;
        fork->nominal_ = nominal_;
        return fork;
    }

    // Pieces have to be merged in table order: the preview, and the reason a column is refused,
    // are those of the earliest piece that has one.
    void Merge(TPieceSink& later, std::size_t lineOffset) override {
        // The other sink must come from Fork, since only a fork has a plan in own_.
        const PlanSink& other = static_cast<const PlanSink&>(later);
        const TImportPlan& from = *other.own_;
        const TPlanCounts& theirs = *other.counts_;
        TPlanCounts& counts = *counts_;
        plan_.Rows += from.Rows;
        for (const auto& row : from.Preview) {
            if (plan_.Preview.size() < kPreviewRows) {
                plan_.Preview.push_back(row);
            }
        }
        std::vector<std::uint32_t> patterns;
        for (std::size_t id = 0; id < theirs.Patterns.size(); ++id) {
            // Each piece numbers its patterns by itself, so its pattern 0 may be pattern 2 here.
            // The vector translates their ids into ours.
            patterns.push_back(counts.PatternOf(theirs.Patterns[id]));
            counts.PatternRows[patterns.back()] += theirs.PatternRows[id];
        }
        // The same translation for spellings, per column. It stays empty where the later piece's
        // spellings were not taken over.
        std::vector<std::vector<std::uint32_t>> spellings(plan_.Columns.size());
        for (std::size_t i = 0; i < plan_.Columns.size(); ++i) {
            TColumnProposal& proposal = plan_.Columns[i];
            const TColumnProposal& part = from.Columns[i];
            proposal.Missing += part.Missing;
            if (proposal.Importable && !part.Importable) {
                proposal.Importable = false;
                proposal.Why = part.Why;
            }
            if (proposal.WhyNotResult.empty()) {
                proposal.WhyNotResult = part.WhyNotResult;
            }
            const bool absorbed = merge(counts.Tallies[i], proposal, theirs.Tallies[i], part,
                                        lineOffset, spellings[i]);
            // If the spellings did not join, cells of rows with a missing cell are lost to the
            // count, unless the later piece had no such row.
            counts.Complete[i] = counts.Complete[i] && theirs.Complete[i] &&
                                 (absorbed || theirs.PatternRows.empty());
        }
        if (!theirs.PatternCellsKept) {
            // Their cells are gone, so ours alone would be too low.
            counts.PatternCells.clear();
            counts.PatternCellsKept = false;
        }
        for (const auto& [cell, count] : theirs.PatternCells) {
            // Without a translation the cells cannot be placed and are skipped; Complete is
            // already false for such a column.
            if (!spellings[cell.Column].empty()) {
                counts.CountPatternCell(
                    {patterns[cell.Pattern], cell.Column, spellings[cell.Column][cell.Spelling]},
                    count);
            }
        }
    }

    // The proposals, once every row is counted.
    void Propose() {
        auto& columns = plan_.Columns;
        const TPlanCounts& counts = *counts_;
        // RowsLeftOut works from this map, without the counts themselves.
        for (std::size_t id = 0; id < counts.Patterns.size(); ++id) {
            plan_.MissingPatterns[counts.Patterns[id]] = counts.PatternRows[id];
        }
        if (columns.empty()) {
            plan_.Counts = std::move(counts_);
            return;
        }
        // Numbers with a decimal comma where the separator is not one, as the scan reads them.
        if (plan_.Format == TTableFormat::Csv && plan_.Read.Separator != ',') {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (!nominal_[i]) {
                    // Has to happen before the loop below, which takes from Texts whether a column
                    // holds numbers. With ';' as separator, a column of texts like 1,5 can thus
                    // become one of numbers.
                    counts_->Tallies[i].ReadDecimalCommas();
                }
            }
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            TColumnProposal& proposal = columns[i];
            const ColumnTally& tally = counts.Tallies[i];
            proposal.Distinct = std::min<std::uint64_t>(tally.Spellings.Size(), kPlanDistinct);
            // A column is numeric if declared so, or if no text was met in it. One without a
            // single present cell does not qualify, although it holds no text either.
            proposal.Numbers = proposal.Numbers ||
                               (!nominal_[i] && tally.Texts == 0 && tally.Spellings.Size() != 0);
            if (proposal.Numbers) {
                const std::size_t distinctNumbers =
                    proposal.Many ? kPlanDistinct : tally.NumberCounts().size();
                // Few numbers are intervals too, so that a number between them is placed later;
                // the result is binned only when the person asks.
                if (distinctNumbers > 1 && i != result_) {
                    proposal.Binning = DefaultBinning();
                }
            }
            if (proposal.Name.empty()) {
                proposal.Importable = false;
                proposal.Why = "it has no name";
            }
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            TColumnProposal& proposal = columns[i];
            const std::uint64_t present = plan_.Rows - proposal.Missing;
            // SameNameAs never points behind the column itself, so the role of an earlier namesake
            // is already settled in this loop. A namesake that is the result or left out does not
            // stand in the way.
            const std::size_t named = proposal.SameNameAs;
            if (i == result_) {
                proposal.Role = TColumnRole::Result;
            } else if (!proposal.Importable) {
                proposal.Role = TColumnRole::LeftOut;
            } else if (!proposal.WhyNotValueSet.empty()) {
                proposal.Role = TColumnRole::LeftOut;
                proposal.Why = proposal.WhyNotValueSet;
            } else if (named != i && columns[named].Role == TColumnRole::ValueSet) {
                proposal.Role = TColumnRole::LeftOut;
                proposal.Why = sameName(columns, named);
            } else if (proposal.Many ||
                       (present >= 5 && proposal.Distinct == present && !declaredNumbers_[i] &&
                        (!proposal.Numbers || countsRows(counts.Tallies[i])))) {
                // Six present cells with six different texts look like an id; with four cells, all
                // different, the column stays. Undeclared numbers are left out on this ground only
                // if they count the rows, while a column with too many spellings goes in any case.
                proposal.Role = TColumnRole::LeftOut;
                proposal.Why = "every row has a value of its own";
            } else if (proposal.Distinct < 2 && proposal.Binning.Kind == TBinKind::None) {
                // A column of one number lands here too, since it was given no intervals above.
                proposal.Role = TColumnRole::LeftOut;
                proposal.Why =
                    proposal.Distinct == 0 ? "it holds no value" : "it holds one value only";
            }
            // As the command line does: binned when there are more numbers than bins, its few
            // numbers as values otherwise.
            if (proposal.OnlyBinned && proposal.Binning.Kind == TBinKind::None) {
                proposal.Binning = DefaultBinning();
            }
        }
        // From here on the plan owns the counts and the sink has none.
        plan_.Counts = std::move(counts_);
    }

  private:
    // Relies on own_ being declared before plan_: members are set up in that order, so the
    // reference finds its plan in place.
    explicit PlanSink(std::unique_ptr<TImportPlan> own)
        : counts_(std::make_unique<TPlanCounts>()), own_(std::move(own)), plan_(*own_) {}

    // A text the column holds or declares, as the import checks it.
    static void checkText(TColumnProposal& proposal, std::string_view text, const char* kind) {
        // The first reason stays; a column already refused is not looked at again.
        if (!proposal.Importable) {
            return;
        }
        const std::string why = WhyNotHoldable(text, TTextRole::Value);
        // A text that cannot be a value rules the column out altogether, whereas one that merely
        // cannot be a result is noted in WhyNotResult and leaves the column usable as a value set.
        if (!why.empty()) {
            proposal.Importable = false;
            proposal.Why = kind + QuotedText(text) + ": " + why;
            return;
        }
        if (proposal.WhyNotResult.empty()) {
            const std::string notResult = WhyNotHoldable(text, TTextRole::Result);
            if (!notResult.empty()) {
                proposal.WhyNotResult = kind + QuotedText(text) + ": " + notResult;
            }
        }
    }

    // A spelling the column holds for the first time: what the import would refuse of it.
    void checkCell(std::size_t column, TColumnProposal& proposal, std::string_view text,
                   double number) const {
        if (!proposal.Importable) {
            return;
        }
        // The search runs through all declared values, but only once per distinct spelling.
        if (declaredValues_[column] &&
            std::find(counts_->Declared[column].begin(), counts_->Declared[column].end(), text) ==
                counts_->Declared[column].end()) {
            proposal.Importable = false;
            proposal.Why = QuotedText(text) + " is not declared";
            return;
        }
        // NaN is the tally's mark for a spelling that does not parse as a number.
        if (declaredNumbers_[column] && std::isnan(number)) {
            proposal.Importable = false;
            proposal.Why = QuotedText(text) + " is not a number, which the attribute declares";
            return;
        }
        checkText(proposal, text, "");
    }

    // A later piece's distinct texts join these as far as the plan counts them; past that
    // only whether the column still holds numbers is followed, as a single reading does.
    // True with the number here of each of the later piece's spellings when they joined.
    static bool merge(ColumnTally& tally, TColumnProposal& proposal, const ColumnTally& later,
                      const TColumnProposal& part, std::size_t lineOffset,
                      std::vector<std::uint32_t>& numbers) {
        // Texts holds one for each distinct text plus one for each unknown text cell met past the
        // limit. Taking off the distinct ones leaves the second part: 5 texts with 3 spellings
        // that are no number leave 2. The distinct ones are dealt with separately below.
        std::uint64_t laterTexts = later.Texts;
        for (std::uint32_t i = 0; i < later.Spellings.Size(); ++i) {
            laterTexts -= std::isnan(later.Numbers[i]) ? 1U : 0U;
        }
        tally.Texts += laterTexts;
        if (!proposal.Many) {
            numbers = tally.Absorb(later, lineOffset);
            proposal.Many = part.Many || tally.Spellings.Size() >= kPlanDistinct;
            // A later piece past its limit did not number all its cells, so its spellings are
            // taken over but do not count as complete.
            return !part.Many;
        }
        // This column has stopped numbering spellings, so new ones are not added. A text unknown
        // here still raises Texts, which keeps the column from passing as numeric.
        for (std::uint32_t i = 0; i < later.Spellings.Size(); ++i) {
            if (std::isnan(later.Numbers[i]) &&
                !tally.Spellings.Find(later.Spellings.Spelling(i))) {
                ++tally.Texts;
            }
        }
        return false;
    }

    std::unique_ptr<TPlanCounts> counts_;
    // Null in the first sink, which works on the caller's plan. It must stay above plan_, which
    // may refer to it.
    std::unique_ptr<TImportPlan> own_; // a later piece's
    TImportPlan& plan_;
    // Taken from the header and copied to forks, as are the vectors below, so that each piece
    // judges cells by the same declarations.
    std::vector<bool> declaredNumbers_;
    std::vector<bool> declaredValues_;
    std::vector<bool> missing_;      // the row's, reused
    std::size_t result_ = kNoColumn; // by the rule every path takes its results by
    std::vector<bool> nominal_;      // per column: its values declared
};

// The kinds of rows the plan leaves out for a missing cell, as RowsLeftOut counts them, with
// Column counted as imported: a row without its result, and without a value for missing cells
// a row that misses a value set.
std::vector<bool> patternsLeftOut(const TImportPlan& plan, std::size_t column) {
    const TPlanCounts& counts = *plan.Counts;
    std::vector<bool> leftOut(counts.Patterns.size(), false);
    for (std::size_t id = 0; id < counts.Patterns.size(); ++id) {
        const std::vector<bool>& missing = counts.Patterns[id];
        for (std::size_t i = 0; i < missing.size() && i < plan.Columns.size(); ++i) {
            TColumnRole role = plan.Columns[i].Role;
            // Asks what the column would hold if it were chosen, so one that is left out is
            // treated as a value set. The roles in the plan stay as they are.
            if (i == column && role == TColumnRole::LeftOut) {
                role = TColumnRole::ValueSet;
            }
            if (missing[i] && (role == TColumnRole::Result ||
                               (!plan.MissingAs && role == TColumnRole::ValueSet))) {
                // One such cell is enough to lose the row. A row that misses a value set stays if
                // the plan names a value for missing cells; a row without its result goes in
                // either case.
                leftOut[id] = true;
                break;
            }
        }
    }
    return leftOut;
}

std::string plural(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What keeps one imported column from coming in as chosen.
std::string columnFault(const TImportPlan& plan, std::size_t i, const TPlannedValues& planned) {
    // The checks run from the column itself to its counted values, and the first fault found is
    // the one shown.
    const TColumnProposal& column = plan.Columns[i];
    const bool isResult = column.Role == TColumnRole::Result;
    if (!column.Importable) {
        return column.Why;
    }
    if (isResult && !column.WhyNotResult.empty()) {
        return "it cannot be the result: " + column.WhyNotResult;
    }
    if (!isResult && !column.WhyNotValueSet.empty()) {
        return column.WhyNotValueSet;
    }
    if (!isResult) {
        // Looks at all earlier columns of the same name, so of two value sets the later one gets
        // the fault. If columns 0, 3 and 5 share a name, column 5 is compared with 0 and 3.
        for (std::size_t j = column.SameNameAs; j < i; ++j) {
            if (plan.Columns[j].SameNameAs == column.SameNameAs &&
                plan.Columns[j].Role == TColumnRole::ValueSet) {
                return sameName(plan.Columns, j);
            }
        }
    }
    if (column.OnlyBinned && column.Binning.Kind == TBinKind::None) {
        return "a numeric attribute comes in only as intervals";
    }
    if (column.Binning.Kind == TBinKind::Cuts && !column.Numbers) {
        return "it holds texts, which cannot be cut at numbers";
    }
    // Comes before the test of Known, because values that could not be settled have a problem and
    // are not marked as known.
    if (!planned.Problem.empty()) {
        return planned.Problem;
    }
    // Values that cannot be told from the counts are no fault; whether they hold up shows in the
    // import.
    if (!planned.Known) {
        return {};
    }
    const std::vector<std::string>& texts = planned.Values.Texts;
    if (isResult) {
        // A declared result that no kept row holds has a count of zero and does not help to reach
        // two. For a value set, below, each text counts, held or not.
        const auto results = static_cast<std::uint64_t>(
            std::count_if(planned.Values.Counts.begin(), planned.Values.Counts.end(),
                          [](std::uint64_t count) { return count != 0; }));
        if (results < 2) {
            return "the result column holds " + plural(results, "result", "results") +
                   "; a collection needs at least two";
        }
    } else if (texts.size() < 2) {
        return (texts.empty() ? std::string("it holds no value")
                              : "it holds only the value " + QuotedText(texts[0])) +
               "; a value set needs at least two";
    }
    return {};
}

std::string missingAsFault(const TImportPlan& plan, const std::vector<TPlannedValues>& values) {
    if (!plan.MissingAs) {
        return {};
    }
    const std::string& text = *plan.MissingAs;
    // An empty text would look like no value at all, so it is asked for before the columns are
    // checked.
    if (text.empty()) {
        return "name the value of a missing cell";
    }
    for (std::size_t i = 0; i < plan.Columns.size(); ++i) {
        const TColumnProposal& column = plan.Columns[i];
        if (column.Role == TColumnRole::LeftOut) {
            continue;
        }
        const bool isResult = column.Role == TColumnRole::Result;
        // The same text can pass as a value and fail as a result, so each column that comes in is
        // asked by its role.
        const std::string why =
            WhyNotHoldable(text, isResult ? TTextRole::Result : TTextRole::Value);
        if (!why.empty()) {
            return std::string(isResult ? "it cannot be a result: " : "it cannot be a value: ") +
                   why;
        }
    }
    for (std::size_t i = 0; i < plan.Columns.size(); ++i) {
        // The text has to be new in each imported column, or missing cells could not be told from
        // real ones. Columns whose values are not known are passed over here.
        if (plan.Columns[i].Role != TColumnRole::LeftOut && values[i].Known &&
            values[i].Values.MissingJoinsAValue) {
            return QuotedText(text) + " is a value of column " + QuotedText(plan.Columns[i].Name) +
                   " already, whose missing cells it would merge with that value";
        }
    }
    return {};
}

} // namespace

bool ProposePlan(const TOpenedTable& table, const TReadOptions& options, TImportPlan& plan,
                 TProblem& problem, TProgress* progress, const TPieceOptions& pieces) {
    plan = TImportPlan{};
    // Set before the reading, so a table that cannot be imported is refused without going through
    // its rows.
    problem = NotImportable(table);
    if (!problem.Reason.empty()) {
        return false;
    }
    const TTableBytes& bytes = table.Bytes();
    const TTableFormat format = table.Format();
    std::optional<PlanSink> sink;
    // Each call starts with an empty plan and a new sink, so nothing counted by an earlier sink
    // stays behind. The sink writes straight into the plan, which is why both are renewed
    // together.
    const auto freshSink = [&]() -> TPieceSink& {
        plan = TImportPlan{};
        plan.Format = format;
        plan.Read = options;
        return sink.emplace(plan);
    };
    TReadOutcome outcome;
    if (!ReadWholeTable(bytes, format, options, freshSink, problem, outcome, progress, pieces)) {
        // The plan may be partly filled at this point, but it has no counts, since only Propose
        // hands them over.
        return false;
    }
    // Must be set before Propose, which decides by the separator whether decimal commas are read.
    // The options may have left it to be detected.
    plan.Read.Separator = outcome.Separator;
    plan.Read.Encoding = outcome.Encoding;
    plan.Notes = outcome.Notes;
    sink->Propose();
    return true;
}

std::uint64_t RowsLeftOut(const TImportPlan& plan) {
    std::uint64_t rows = 0;
    for (const auto& [missing, count] : plan.MissingPatterns) {
        for (std::size_t i = 0; i < missing.size() && i < plan.Columns.size(); ++i) {
            const TColumnRole role = plan.Columns[i].Role;
            if (missing[i] && (role == TColumnRole::Result ||
                               (!plan.MissingAs && role == TColumnRole::ValueSet))) {
                // Adds a pattern's rows once, however many of its columns are missing. With
                // columns A and B as value sets and no value for missing cells, 10 rows without A
                // and 3 without both make 13, not 16.
                rows += count;
                break;
            }
        }
    }
    return rows;
}

// Rebuilds the tally that the import would count for this column under the current roles, and has
// SettleValues turn it into values. A result without Known set means that the counts do not
// suffice or that Problem says what is wrong.
TPlannedValues PlannedValues(const TImportPlan& plan, std::size_t column) {
    TPlannedValues planned;
    if (!plan.Counts || column >= plan.Columns.size() || plan.Columns[column].Many) {
        return planned;
    }
    const TPlanCounts& counts = *plan.Counts;
    const TColumnProposal& proposal = plan.Columns[column];
    const ColumnTally& all = counts.Tallies[column];
    const std::vector<bool> leftOut = patternsLeftOut(plan, column);
    const bool anyLeftOut = std::find(leftOut.begin(), leftOut.end(), true) != leftOut.end();
    // If no row is left out, the tally of all rows is right as it stands. Otherwise the cells of
    // those rows must be taken off, which needs them counted by pattern without a gap.
    if (anyLeftOut && (!counts.PatternCellsKept || !counts.Complete[column])) {
        return planned;
    }
    std::vector<std::uint64_t> leftOutCells(anyLeftOut ? all.Spellings.Size() : 0, 0);
    if (anyLeftOut) {
        for (const auto& [cell, count] : counts.PatternCells) {
            if (cell.Column == column && leftOut[cell.Pattern]) {
                // A spelling can occur in several patterns that are left out, so the counts add
                // up.
                leftOutCells[cell.Spelling] += count;
            }
        }
    }
    // The tally the scan would count: the declared values first, then the cells of the rows
    // kept, and their missing cells.
    ColumnTally kept;
    bool added = false;
    for (const std::string& declared : counts.Declared[column]) {
        // Count adds one for the call. Taking it off again leaves the declared value in its place
        // with a count of zero.
        --kept.Counts[kept.Count(declared, 0, added)];
    }
    for (std::uint32_t i = 0; i < all.Spellings.Size(); ++i) {
        // A spelling in 7 cells, 2 of them in rows left out, keeps 5: Count adds the first and the
        // line below the other 4. One that keeps none is not added, so it vanishes unless it is
        // declared.
        const std::uint64_t cells = all.Counts[i] - (anyLeftOut ? leftOutCells[i] : 0);
        if (cells != 0) {
            kept.Counts[kept.Count(all.Spellings.Spelling(i), all.FirstLines[i], added)] +=
                cells - 1;
        }
    }
    for (std::size_t id = 0; id < counts.Patterns.size(); ++id) {
        if (!leftOut[id] && counts.Patterns[id][column]) {
            // Each row of the pattern has one missing cell in this column. Rows left out do not
            // count, as the import skips them.
            kept.Missing += counts.PatternRows[id];
        }
    }
    // Cut points chosen by the results need the cells of each number with each result, which
    // only the import counts.
    if (proposal.Binning.Kind == TBinKind::Entropy && kept.AllNumbers() &&
        kept.NumberCounts().size() > proposal.Binning.Count) {
        return planned;
    }
    std::vector<std::string> notes;
    TProblem problem;
    if (!SettleValues(kept, proposal.Name, proposal.Role == TColumnRole::Result, proposal.Binning,
                      plan.MissingAs, planned.Values, notes, problem)) {
        // Known stays unset, so callers have to look at Problem as well.
        planned.Problem = problem.Reason;
        return planned;
    }
    if (proposal.Role == TColumnRole::Result) {
        JoinEmptyIntervals(planned.Values);
    }
    planned.Known = true;
    return planned;
}

bool TPlanFaults::Any() const noexcept {
    return !Result.empty() || !MissingAs.empty() ||
           std::any_of(Columns.begin(), Columns.end(),
                       [](const std::string& fault) { return !fault.empty(); });
}

// Expects one entry in values for each column of the plan, in the same order; those of columns
// left out are not read.
TPlanFaults CheckPlan(const TImportPlan& plan, const std::vector<TPlannedValues>& values) {
    TPlanFaults faults;
    faults.Columns.resize(plan.Columns.size());
    const auto results =
        std::count_if(plan.Columns.begin(), plan.Columns.end(), [](const TColumnProposal& column) {
            return column.Role == TColumnRole::Result;
        });
    const auto valueSets =
        std::count_if(plan.Columns.begin(), plan.Columns.end(), [](const TColumnProposal& column) {
            return column.Role == TColumnRole::ValueSet;
        });
    // Only the first of these faults is reported, and each later test relies on the earlier ones:
    // there is exactly one result when the value sets are counted, and a value set when the rows
    // are.
    if (results == 0) {
        faults.Result = "choose one column as the result";
    } else if (results > 1) {
        faults.Result = "only one column can be the result";
    } else if (valueSets == 0) {
        faults.Result = "choose a column besides the result as a value set";
    } else if (plan.Rows == RowsLeftOut(plan)) {
        // A table without rows gets here as well, since 0 equals 0. With a value for missing
        // cells, a row is lost only through its missing result, so that must be what all rows
        // lack.
        faults.Result = plan.Rows == 0   ? "the table has no row"
                        : plan.MissingAs ? "no row has a result"
                                         : "every row has a missing cell in a column that "
                                           "comes in, and would be left out";
    }
    for (std::size_t i = 0; i < plan.Columns.size(); ++i) {
        if (plan.Columns[i].Role != TColumnRole::LeftOut) {
            faults.Columns[i] = columnFault(plan, i, values[i]);
        }
    }
    faults.MissingAs = missingAsFault(plan, values);
    return faults;
}

TPlanFaults CheckPlan(const TImportPlan& plan) {
    std::vector<TPlannedValues> values;
    for (std::size_t i = 0; i < plan.Columns.size(); ++i) {
        // Columns left out get an empty entry, which saves the work and keeps the index equal to
        // the column number.
        values.push_back(plan.Columns[i].Role == TColumnRole::LeftOut ? TPlannedValues{}
                                                                      : PlannedValues(plan, i));
    }
    return CheckPlan(plan, values);
}

TImportOptions PlanOptions(const TImportPlan& plan) {
    TImportOptions options;
    options.Read = plan.Read;
    options.MissingAs = plan.MissingAs;
    // Holds the import to the rule missingAsFault checks: the text must not be a value of an
    // imported column already.
    options.MissingAsMustBeNew = true;
    for (const TColumnProposal& proposal : plan.Columns) {
        // One choice per column in table order, those left out included, so that positions match
        // the table.
        options.Columns.push_back(TColumnChoice{proposal.Role, proposal.Binning});
    }
    return options;
}

bool RunImport(const TOpenedTable& table, const TImportPlan& plan, const std::string& outputPath,
               TTableScan& scan, TProblem& problem, TProgress* progress,
               const TPieceOptions& pieces) {
    // The plan is not checked here, so a caller who wants its faults named per column asks
    // CheckPlan first.
    TImportOptions options = PlanOptions(plan);
    options.Pieces = pieces;
    // Writing starts only after the scan has succeeded, because the head and the lines of the
    // collection come from it. If either step fails, the problem it set is the one returned.
    return ScanTable(table, options, scan, problem, progress) &&
           WriteCollectionFile(scan, outputPath, problem, progress);
}

} // namespace TableImport
