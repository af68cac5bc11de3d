#pragma once

#include "BayesU.h"
#include "cli_options.h"
#include "table_output.h"

#include <cstddef>
#include <mutex>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ScoreCli {

// What the rows of --classify show besides the prediction.
struct ClassifyColumns {
    bool products = false; // every result's product
    bool header = true;    // the header line (text and CSV)
};

// Writes the judged rows of --classify as they come, batch after batch. Text: aligned columns,
// their widths taken from the header and the first batch (a longer text later pushes its line out
// rather than holding the stream back); CSV: RFC 4180; JSON: one object with a "rows" array, closed
// by Finish. A row: the carried columns, "prediction", "share", "status", "left out", then "actual"
// and "right" when the table has actual results, then with Products "product RESULT" for every
// declared result.
class PredictionWriter : public BayesU::TJudgedRows {
  public:
    PredictionWriter(const BayesU::TJudge& judge, std::ostream& out, OutputFormat format,
                     const OutputStyle& style, ClassifyColumns columns);

    void Prepare(const BayesU::TRowBatch& rows, std::size_t firstRow, std::size_t begin,
                 std::size_t end, std::span<const BayesU::TJudgement> judgements,
                 BayesU::TJudgeScratch& scratch, std::string& text) override;
    bool Take(const BayesU::TRowBatch& rows, std::size_t firstRow, std::size_t begin,
              std::size_t end, std::span<const BayesU::TJudgement> judgements,
              std::span<const std::string> texts) override;
    // Aligned text takes its widths from the first batch as the table's reader hands it over.
    std::size_t FirstBatchRows() const override;
    // JSON gives every row's number and line.
    bool PreparesWithPlaces() const override;
    // Ends the output: the header of a table without rows, the end of the JSON.
    void Finish();

    // The rows taken, and those not judged among them.
    std::size_t Rows() const noexcept { return rows_; }
    std::size_t NotJudged() const noexcept { return notJudged_; }

  private:
    std::vector<std::string> headerFields() const;
    // The row's product texts, when they are shown, into scratch.
    const BayesU::TTextList& products(const BayesU::TJudgement& judgement,
                                      BayesU::TJudgeScratch& scratch) const;
    template <class Field>
    void forEachField(std::span<const BayesU::TCell> cells, const BayesU::TJudgement& judgement,
                      const BayesU::TTextList& products, Field&& field) const;
    void appendRow(std::string& out, std::span<const BayesU::TCell> cells,
                   const BayesU::TJudgement& judgement, const BayesU::TTextList& products) const;
    // A CSV row to a file or a pipe from the texts made beforehand; the rare rows (a tie, a
    // row not judged or leaving value sets out) through appendRow.
    // Out holds the rows up to Used, and room after them.
    void appendCsvRow(std::string& out, std::size_t& used, std::span<const BayesU::TCell> cells,
                      const BayesU::TJudgement& judgement, const BayesU::TTextList& products) const;
    void appendJson(std::string& out, std::size_t row, std::size_t line,
                    std::span<const BayesU::TCell> cells, const BayesU::TJudgement& judgement,
                    const BayesU::TTextList& products) const;
    void start();
    void startJson();
    void startText(const std::vector<std::string>& header);

    const BayesU::TJudge& judge_;
    std::ostream& out_;
    OutputFormat format_;
    OutputStyle style_;
    ClassifyColumns columns_;
    bool started_ = false;
    std::size_t rows_ = 0;
    std::size_t notJudged_ = 0;
    std::vector<std::size_t> widths_; // text: of every column
    BayesU::TJudgeScratch scratch_;   // for the rows written on the calling thread
    // Text: the widths of the first batch's fields, measured by the threads that prepare it.
    std::vector<std::size_t> firstWidths_;
    std::mutex firstWidthsMutex_;
    // CSV to a file or a pipe: the fields most rows take from a few texts, quoted already.
    bool plainCsv_ = false;
    std::vector<std::string> resultFields_;      // per declared result
    std::vector<std::string> shareFields_;       // per tenth of a percent, 0 to 100 %
    std::vector<std::string> shareStatusFields_; // the same as ",87.5 %,judged,"
};

// The evaluation (--evaluate). Text: where the actual results come from (ActualFrom), the
// rows, the summary of the cases, the confusion table, each result's recall and precision;
// CSV: the confusion table, as --self-check writes it; JSON: all of it, the cases and their
// confusion table as --self-check writes them under "judged".
void WriteEvaluation(std::ostream& out, const BayesU::TEvaluation& evaluation,
                     const BayesU::TJudge& judge, std::string_view actualFrom, OutputFormat format,
                     const OutputStyle& style);

} // namespace ScoreCli
