/*
 * Judges the rows of a table against a loaded collection and either streams the judged rows or
 * prints one evaluation at the end. RunClassify opens the table, reads its head against the
 * collection's definitions, makes a judge from both, and hands judge, rows and a sink to
 * JudgeRows. The sink is a PredictionWriter for --classify and the local Tally for --evaluate. A
 * refusal on the way ends the run with a message on err and an exit code.
 */
#include "classify_run.h"

#include "classify_output.h"
#include "scorer.h"

#include "TableImport.h"

namespace ScoreCli {

namespace {

using namespace BayesU;

// Adds up the rows of --evaluate, which prints none of them.
class Tally : public TJudgedRows {
  public:
    explicit Tally(const TJudge& judge) : judge_(judge), evaluator_(judge) {}

    // Both rows and judgements are indexed by the position in the batch, so k starts at begin for
    // both and not at 0.
    bool Take(const TRowBatch& rows, std::size_t, std::size_t begin, std::size_t end,
              std::span<const TJudgement> judgements, std::span<const std::string>) override {
        // Without a column of actual results each row is still added, with an empty actual text.
        const std::size_t actual = judge_.Layout().ActualColumn;
        for (std::size_t k = begin; k < end; ++k) {
            evaluator_.Add(judgements[k], actual != TTableLayout::kNoColumn
                                              ? rows.Cells(k)[actual].Text
                                              : std::string_view());
        }
        return true;
    }
    TEvaluation Evaluation() const { return evaluator_.Result(); }

  private:
    // Held by reference, so the judge must outlive the tally; RunClassify declares it first.
    const TJudge& judge_;
    TEvaluator evaluator_;
};

// Returns the exit code along with printing the message, so a caller can end the run with it
// directly.
int Refused(const std::string& path, const TProblem& problem, std::ostream& err) {
    err << "tessaro-score: the table " << QuotedText(FileNamePart(path)) << " cannot be judged.\n"
        << FormatProblem(EscapedText(path), problem) << '\n';
    return NotCorrectFile;
}

} // namespace

int RunClassify(const Options& options, std::shared_ptr<const TLoadedCollection> loaded,
                const TChosens& chosens, std::ostream& out, std::ostream& err,
                const OutputStyle& style) {
    const bool evaluate = !options.evaluate.empty();
    const std::string& path = evaluate ? options.evaluate : options.classify;
    TableImport::TJudgedTableOptions tableOptions;
    tableOptions.Actual = options.actual;
    // --classify shows actual results only when asked; --evaluate counts against them.
    tableOptions.ActualByRule = evaluate;
    TableImport::TTableToJudge input(TableImport::TTableSource{path, std::nullopt}, tableOptions);
    std::string actualFrom;
    if (input.Kind() == TableImport::TTableKind::Collection) {
        // This has to be settled before ReadHead, as the column name given would have nothing to
        // name here.
        if (!options.actual.empty()) {
            err << "tessaro-score: --actual: the actual results of a collection file are its "
                   "cases' results\nTry 'tessaro-score --help'.\n";
            return UsageError;
        }
        actualFrom = "the cases' results";
    }
    TProblem problem;
    TableImport::TTableToJudge::TFault tableFault = TableImport::TTableToJudge::TFault::None;
    if (!input.ReadHead(loaded->Definitions, problem, tableFault)) {
        // These two faults lie in the name given with --actual and not in the table, hence their
        // own exit code; the others go through Refused.
        if (tableFault == TableImport::TTableToJudge::TFault::NoActualColumn ||
            tableFault == TableImport::TTableToJudge::TFault::ActualTwice) {
            err << "tessaro-score: --actual: the table has "
                << (tableFault == TableImport::TTableToJudge::TFault::NoActualColumn
                        ? "no column "
                        : "more than one column named ")
                << QuotedText(options.actual) << '\n';
            return UnknownChoice;
        }
        return Refused(path, problem, err);
    }
    TJudgeOptions judgeOptions = input.JudgeOptions(*loaded);
    judgeOptions.Products = options.products;
    judgeOptions.Score = options.score;
    TJudge::TFault fault = TJudge::TFault::None;
    // The collection's pointer is given up here, so what needs it, ReadHead and JudgeOptions, has
    // to run before.
    const std::optional<TJudge> judge =
        TJudge::Make(std::move(loaded), chosens, input.Head(), judgeOptions, fault, problem);
    if (!judge) {
        return Refused(path, problem, err);
    }
    if (actualFrom.empty() && judge->Layout().ActualColumn != TTableLayout::kNoColumn) {
        actualFrom = "column " + QuotedText(judge->Layout().Columns[judge->Layout().ActualColumn]);
    } else if (actualFrom.empty()) {
        // An index past the head's columns means there is no column to name: with 4 columns, 3
        // names the last one and 4 gives the shorter text.
        const std::size_t column = input.RuleColumn();
        actualFrom = column < input.Head().Columns.size()
                         ? "none: the column " + QuotedText(input.Head().Columns[column].Name) +
                               ", which would hold them, is a value set (--actual names their "
                               "column)"
                         : "none (--actual names their column)";
    }

    if (evaluate) {
        Tally tally(*judge);
        // A refusal returns before WriteEvaluation, so no partial evaluation reaches out.
        if (JudgeRows(*judge, input.Rows(), tally, {}, problem) == TJudgeOutcome::Refused) {
            return Refused(path, problem, err);
        }
        WriteEvaluation(out, tally.Evaluation(), *judge, actualFrom, options.format, style);
        return Ok;
    }
    PredictionWriter writer(*judge, out, options.format, style,
                            {options.products, !options.noHeader});
    const TJudgeOutcome outcome = JudgeRows(*judge, input.Rows(), writer, {}, problem);
    // Called before the outcome is looked at, so that JSON already begun is closed even when a
    // later row is refused.
    writer.Finish();
    if (outcome == TJudgeOutcome::Refused) {
        return Refused(path, problem, err);
    }
    // Rows not judged are reported on err only; the exit code stays Ok.
    if (writer.NotJudged() > 0) {
        out.flush(); // the rows first, where both go to one terminal
        // The output says which; this says how many, where a filter's output is not looked at.
        err << "tessaro-score: " << writer.NotJudged() << " of " << writer.Rows()
            << (writer.Rows() == 1 ? " row" : " rows") << " not judged\n";
    }
    return Ok;
}

} // namespace ScoreCli
