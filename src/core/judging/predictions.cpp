/*
 * Judges a whole table into memory and words the notice shown when table and collection do not
 * match. PredictTable reads the head, makes the judge inside the predictions it will return, and
 * lets JudgeRows feed batches to a receiver. That receiver appends each row to the kept rows and
 * adds it to a running evaluation, which is copied out once the stream ends. MismatchText works
 * afterwards from this result alone, so it reads no rows again.
 */
#include "predictions.h"

#include "message_text.h"

#include <algorithm>
#include <utility>

namespace BayesU {

namespace {

// Holds references to the judge and the predictions, so both must stay in place for as long as it
// is in use.
class KeptRows : public TJudgedRows {
  public:
    KeptRows(const TJudge& judge, TPredictions& predictions)
        : judge_(judge), predictions_(predictions), evaluator_(judge) {}

    // The rows come in the table's order, the first as row 1: a row's number is its place.
    bool Take(const TRowBatch& rows, std::size_t, std::size_t begin, std::size_t end,
              std::span<const TJudgement> judgements, std::span<const std::string>) override {
        const TTableLayout& layout = judge_.Layout();
        // One buffer of views serves every row: its size is fixed by the layout, and each row
        // overwrites the views of the row before.
        carried_.resize(layout.Carried.size());
        for (std::size_t k = begin; k < end; ++k) {
            const std::span<const TCell> cells = rows.Cells(k);
            for (std::size_t c = 0; c < layout.Carried.size(); ++c) {
                carried_[c] = cells[layout.Carried[c]].Text;
            }
            // Without a column of actual results, the kept row and the evaluation both get an
            // empty text.
            const std::string_view actual = layout.ActualColumn != TTableLayout::kNoColumn
                                                ? cells[layout.ActualColumn].Text
                                                : std::string_view();
            // The same k indexes the batch and the judgements, so judgements are counted from the
            // batch's first row, not from begin.
            predictions_.Rows.Add(rows.Line(k), carried_, actual, judgements[k]);
            evaluator_.Add(judgements[k], actual);
        }
        return true;
    }

    TEvaluation Evaluation() const { return evaluator_.Result(); }

  private:
    const TJudge& judge_;
    TPredictions& predictions_;
    TEvaluator evaluator_;
    std::vector<std::string_view> carried_;
};

} // namespace

namespace {

// "outlook, wind": the names, as many as fit a line, then "...".
template <class Names> std::string NameList(const Names& names) {
    // Eight names are listed in full; a ninth is replaced by ", ..." and ends the loop.
    constexpr std::size_t kMostNames = 8;
    std::string text;
    std::size_t listed = 0;
    for (const auto& name : names) {
        if (listed == kMostNames) {
            return text + ", ...";
        }
        text += listed > 0 ? ", " : "";
        // Cutting comes before escaping, so the limit applies to the raw name and no escape
        // sequence is split.
        text += EscapedText(CutAtCharacter(name.view(), kQuotedBytes));
        ++listed;
    }
    return text;
}

} // namespace

std::string MismatchText(const TPredictions& predictions) {
    if (!predictions.Judge || predictions.Rows.empty()) {
        return {};
    }
    const TJudge& judge = *predictions.Judge;
    const TTableLayout& layout = judge.Layout();
    const TLoadedCollection& collection = judge.Collection();
    const bool noSet = std::all_of(layout.ColumnOfSet.begin(), layout.ColumnOfSet.end(),
                                   [](std::size_t c) { return c == TTableLayout::kNoColumn; });
    // all_of is also true for an empty list, so a collection without value sets must be excluded
    // here.
    if (noSet && !layout.ColumnOfSet.empty()) {
        std::vector<String> names;
        for (const TValueSet& set : collection.Definitions.ValueSets) {
            names.push_back(set.Name);
        }
        return "No column of the table is a value set of the collection (" + NameList(names) +
               "): every row leaves every value set out.";
    }
    const TEvaluation& evaluation = predictions.Evaluation;
    // One case counted in the confusion table is enough to keep this message away, however many
    // actual results are undeclared.
    if (layout.ActualColumn != TTableLayout::kNoColumn && evaluation.Confusion.Cases == 0 &&
        evaluation.UndeclaredActual > 0) {
        std::vector<String> names;
        for (const std::uint32_t r : judge.DistinctResults()) {
            names.push_back(collection.KnowledgeBase.Results[r].Name);
        }
        return "No actual result in column " + QuotedText(layout.Columns[layout.ActualColumn]) +
               " is a result of the collection (" + NameList(names) + ").";
    }
    return {};
}

TPredictions PredictTable(std::shared_ptr<const TLoadedCollection> collection,
                          const TChosens& chosens, TRowSource& source, TJudgeOptions options,
                          const TJudgeControl& control) {
    TPredictions predictions;
    TTableHead head;
    if (!source.ReadHead(head, predictions.Problem)) {
        predictions.Outcome = TJudgeOutcome::Refused;
        return predictions;
    }
    // The collection and the options are moved into the judge, so neither parameter may be used
    // below this call.
    predictions.Judge = TJudge::Make(std::move(collection), chosens, head, std::move(options),
                                     predictions.Fault, predictions.Problem);
    if (!predictions.Judge) {
        predictions.Outcome = TJudgeOutcome::Refused;
        return predictions;
    }
    predictions.Rows = TPredictionRows(*predictions.Judge);
    KeptRows kept(*predictions.Judge, predictions);
    predictions.Outcome = JudgeRows(*predictions.Judge, source, kept, control, predictions.Problem);
    // This and the next step run for every outcome of JudgeRows, so the evaluation also matches
    // the rows of a cancelled run.
    predictions.Rows.ShrinkToFit();
    predictions.Evaluation = kept.Evaluation();
    return predictions;
}

} // namespace BayesU
