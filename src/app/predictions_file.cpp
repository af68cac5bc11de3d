#include "predictions_file.h"

#include "TableImport.h"
#include "classify_output.h"

#include <span>
#include <sstream>
#include <vector>

namespace MainF {

bool SavePredictionsCsv(const BayesU::TPredictions& predictions, bool products,
                        const std::string& path,
                        const std::function<bool(std::size_t written)>& progress) {
    const BayesU::TJudge& judge = *predictions.Judge;
    const BayesU::TTableLayout& layout = judge.Layout();
    std::ostringstream out;
    ScoreCli::PredictionWriter writer(judge, out, ScoreCli::OutputFormat::Csv, {},
                                      {products, true});
    TableImport::OutputFile file(path);

    // The writer takes rows as the judging hands them over: a batch of cells, of which it reads
    // the carried and the actual ones, with their judgements.
    BayesU::TRowBatch batch;
    std::vector<BayesU::TJudgement> judgements;
    BayesU::TJudgeScratch scratch;
    std::vector<BayesU::TCell> cells(layout.Columns.size());
    const BayesU::TPredictionRows& rows = predictions.Rows;
    constexpr std::size_t kBatchRows = BayesU::TJudgeControl::kBatchRows;
    for (std::size_t first = 0; first < rows.size(); first += kBatchRows) {
        const std::size_t end = std::min(rows.size(), first + kBatchRows);
        batch.Clear();
        judgements.resize(end - first);
        for (std::size_t k = first; k < end; ++k) {
            cells.assign(layout.Columns.size(), BayesU::TCell{{}, true});
            for (std::size_t c = 0; c < layout.Carried.size(); ++c) {
                cells[layout.Carried[c]] = {rows.Carried(k, c), false};
            }
            if (layout.ActualColumn != BayesU::TTableLayout::kNoColumn) {
                cells[layout.ActualColumn] = {rows.ActualText(k), false};
            }
            batch.Add(rows.Line(k), cells);
            rows.JudgementOf(k, judgements[k - first]);
        }
        std::string text;
        const std::size_t firstRow = first + 1; // a row's number is its place
        // The writer makes the products as the command line writes them, whatever the window's
        // decimal separator.
        writer.Prepare(batch, firstRow, 0, batch.Size(), judgements, scratch, text);
        writer.Take(batch, firstRow, 0, batch.Size(), judgements,
                    std::span<const std::string>(&text, 1));
        file.Write(out.view());
        out.str({});
        if (progress && !progress(end)) {
            return false;
        }
    }
    writer.Finish();
    file.Write(out.view());
    file.Commit();
    return true;
}

} // namespace MainF
