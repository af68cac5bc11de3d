#include "predictions.h"

#include <utility>

namespace BayesU {

namespace {

class KeptRows : public TJudgedRows {
  public:
    KeptRows(const TJudge& judge, TPredictions& predictions)
        : judge_(judge), predictions_(predictions), evaluator_(judge) {}

    bool Take(const TRowBatch& rows, std::size_t firstRow, std::size_t begin, std::size_t end,
              std::span<const TJudgement> judgements, std::span<const std::string>) override {
        const TTableLayout& layout = judge_.Layout();
        for (std::size_t k = begin; k < end; ++k) {
            const std::span<const TCell> cells = rows.Cells(k);
            TPredictionRow& row = predictions_.Rows.emplace_back();
            row.Row = firstRow + k;
            row.Line = rows.Line(k);
            for (const std::size_t column : layout.Carried) {
                row.Carried.emplace_back(cells[column].Text);
            }
            if (layout.ActualColumn != TTableLayout::kNoColumn) {
                row.ActualText = cells[layout.ActualColumn].Text;
            }
            row.Judgement = judgements[k];
            evaluator_.Add(row.Judgement, row.ActualText);
        }
        return true;
    }

    TEvaluation Evaluation() const { return evaluator_.Result(); }

  private:
    const TJudge& judge_;
    TPredictions& predictions_;
    TEvaluator evaluator_;
};

} // namespace

TPredictions PredictTable(std::shared_ptr<const TLoadedCollection> collection,
                          const TChosens& chosens, TRowSource& source, TJudgeOptions options,
                          const TJudgeControl& control) {
    TPredictions predictions;
    TTableHead head;
    if (!source.ReadHead(head, predictions.Problem)) {
        predictions.Outcome = TJudgeOutcome::Refused;
        return predictions;
    }
    predictions.Judge = TJudge::Make(std::move(collection), chosens, head, std::move(options),
                                     predictions.Fault, predictions.Problem);
    if (!predictions.Judge) {
        predictions.Outcome = TJudgeOutcome::Refused;
        return predictions;
    }
    KeptRows kept(*predictions.Judge, predictions);
    predictions.Outcome = JudgeRows(*predictions.Judge, source, kept, control, predictions.Problem);
    predictions.Evaluation = kept.Evaluation();
    return predictions;
}

} // namespace BayesU
