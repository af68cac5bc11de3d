#include "import_plan.h"

#include "collection_texts.h"
#include "column_roles.h"
#include "message_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace TableImport {

namespace {

using BayesU::QuotedText;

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
    return numbers.back().Number - numbers.front().Number + 1 ==
           static_cast<double>(numbers.size());
}

class PlanSink : public TPieceSink {
  public:
    explicit PlanSink(TImportPlan& plan) : plan_(plan) {}

    bool Header(const TTableHeader& header, TProblem&) override {
        for (const TColumn& column : header.Columns) {
            TColumnProposal proposal;
            proposal.Name = column.Name;
            proposal.Numbers = column.Numeric;
            // A declared number is a measurement, never an id, even where each row has its own.
            declaredNumbers_.push_back(column.Numeric);
            if (!column.OtherType.empty() && !column.Numeric) {
                proposal.Importable = false;
                proposal.Why = "an attribute of type " + column.OtherType;
            }
            plan_.Columns.push_back(std::move(proposal));
        }
        tallies_.resize(header.Columns.size());
        result_ = ResultColumn(header);
        return true;
    }

    bool Row(std::size_t, std::span<const TField> fields, TProblem&) override {
        ++plan_.Rows;
        if (plan_.Preview.size() < kPreviewRows) {
            std::vector<std::string>& texts = plan_.Preview.emplace_back();
            for (const TField& field : fields) {
                texts.emplace_back(field.Text);
            }
        }
        std::vector<bool> missing(fields.size(), false);
        bool anyMissing = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            TColumnProposal& proposal = plan_.Columns[i];
            if (fields[i].Missing) {
                missing[i] = anyMissing = true;
                ++proposal.Missing;
                continue;
            }
            ColumnTally& tally = tallies_[i];
            if (proposal.Many) {
                // Past the count, only whether the column still holds numbers is followed.
                if (!tally.Spellings.Find(fields[i].Text) && !ParseNumber(fields[i].Text)) {
                    ++tally.Texts;
                }
                continue;
            }
            bool added = false;
            tally.Count(fields[i].Text, 0, added);
            if (added && proposal.Importable) {
                const std::string why = WhyNotHoldable(fields[i].Text, TTextRole::Value);
                if (!why.empty()) {
                    proposal.Importable = false;
                    proposal.Why = QuotedText(fields[i].Text) + ": " + why;
                }
            }
            proposal.Many = tally.Spellings.Size() >= kPlanDistinct;
        }
        if (anyMissing) {
            ++plan_.MissingPatterns[missing];
        }
        return true;
    }

    std::unique_ptr<TPieceSink> Fork() const override {
        auto fork = std::unique_ptr<PlanSink>(new PlanSink(std::make_unique<TImportPlan>(plan_)));
        fork->tallies_ = tallies_;
        fork->declaredNumbers_ = declaredNumbers_;
        fork->result_ = result_;
        return fork;
    }

    void Merge(TPieceSink& later, std::size_t) override {
        const PlanSink& other = static_cast<const PlanSink&>(later);
        const TImportPlan& from = *other.own_;
        plan_.Rows += from.Rows;
        for (const auto& row : from.Preview) {
            if (plan_.Preview.size() < kPreviewRows) {
                plan_.Preview.push_back(row);
            }
        }
        for (const auto& [missing, count] : from.MissingPatterns) {
            plan_.MissingPatterns[missing] += count;
        }
        for (std::size_t i = 0; i < plan_.Columns.size(); ++i) {
            TColumnProposal& proposal = plan_.Columns[i];
            const TColumnProposal& part = from.Columns[i];
            proposal.Missing += part.Missing;
            if (proposal.Importable && !part.Importable) {
                proposal.Importable = false;
                proposal.Why = part.Why;
            }
            merge(tallies_[i], proposal, other.tallies_[i], part);
        }
    }

    // The proposals, once every row is counted.
    void Propose() {
        auto& columns = plan_.Columns;
        if (columns.empty()) {
            return;
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            TColumnProposal& proposal = columns[i];
            const ColumnTally& tally = tallies_[i];
            proposal.Distinct = std::min<std::uint64_t>(tally.Spellings.Size(), kPlanDistinct);
            proposal.Numbers =
                proposal.Numbers || (tally.Texts == 0 && tally.Spellings.Size() != 0);
            if (proposal.Numbers) {
                const std::size_t distinctNumbers =
                    proposal.Many ? kPlanDistinct : tally.NumberCounts().size();
                if (distinctNumbers > kDefaultBins) {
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
            if (i == result_) {
                proposal.Role = TColumnRole::Result;
            } else if (!proposal.Importable) {
                proposal.Role = TColumnRole::LeftOut;
            } else if (proposal.Many ||
                       (present >= 5 && proposal.Distinct == present && !declaredNumbers_[i] &&
                        (!proposal.Numbers || countsRows(tallies_[i])))) {
                proposal.Role = TColumnRole::LeftOut;
                proposal.Why = "every row has a value of its own";
            } else if (proposal.Distinct < 2 && proposal.Binning.Kind == TBinKind::None) {
                proposal.Role = TColumnRole::LeftOut;
                proposal.Why =
                    proposal.Distinct == 0 ? "it holds no value" : "it holds one value only";
            }
        }
    }

  private:
    explicit PlanSink(std::unique_ptr<TImportPlan> own) : own_(std::move(own)), plan_(*own_) {}

    // A later piece's distinct texts join these as far as the plan counts them; past that
    // only whether the column still holds numbers is followed, as a single reading does.
    static void merge(ColumnTally& tally, TColumnProposal& proposal, const ColumnTally& later,
                      const TColumnProposal& part) {
        std::uint64_t laterTexts = later.Texts;
        for (std::uint32_t i = 0; i < later.Spellings.Size(); ++i) {
            laterTexts -= std::isnan(later.Numbers[i]) ? 1U : 0U;
        }
        tally.Texts += laterTexts;
        if (!proposal.Many) {
            tally.Absorb(later, 0);
            proposal.Many = part.Many || tally.Spellings.Size() >= kPlanDistinct;
            return;
        }
        for (std::uint32_t i = 0; i < later.Spellings.Size(); ++i) {
            if (std::isnan(later.Numbers[i]) &&
                !tally.Spellings.Find(later.Spellings.Spelling(i))) {
                ++tally.Texts;
            }
        }
    }

    std::unique_ptr<TImportPlan> own_; // a later piece's
    TImportPlan& plan_;
    std::vector<ColumnTally> tallies_;
    std::vector<bool> declaredNumbers_;
    std::size_t result_ = kNoColumn; // by the rule every path takes its results by
};

} // namespace

bool ProposePlan(const TOpenedTable& table, const TReadOptions& options, TImportPlan& plan,
                 TProblem& problem, TProgress* progress, const TPieceOptions& pieces) {
    problem = NotImportable(table);
    if (!problem.Reason.empty()) {
        return false;
    }
    const TTableBytes& bytes = table.Bytes();
    const TTableFormat format = table.Format();
    std::optional<PlanSink> sink;
    const auto freshSink = [&]() -> TPieceSink& {
        plan = TImportPlan{};
        plan.Format = format;
        plan.Read = options;
        return sink.emplace(plan);
    };
    TReadOutcome outcome;
    if (!ReadWholeTable(bytes, format, options, freshSink, problem, outcome, progress, pieces)) {
        return false;
    }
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
                rows += count;
                break;
            }
        }
    }
    return rows;
}

TImportOptions PlanOptions(const TImportPlan& plan) {
    TImportOptions options;
    options.Read = plan.Read;
    options.MissingAs = plan.MissingAs;
    for (const TColumnProposal& proposal : plan.Columns) {
        options.Columns.push_back(TColumnChoice{proposal.Role, proposal.Binning});
    }
    return options;
}

bool RunImport(const TOpenedTable& table, const TImportPlan& plan, const std::string& outputPath,
               TTableScan& scan, TProblem& problem, TProgress* progress,
               const TPieceOptions& pieces) {
    TImportOptions options = PlanOptions(plan);
    options.Pieces = pieces;
    return ScanTable(table, options, scan, problem, progress) &&
           WriteCollectionFile(scan, outputPath, problem, progress);
}

} // namespace TableImport
