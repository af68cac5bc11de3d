// Feeds arbitrary bytes to the judging of a table, as tessaro-score --classify and --evaluate
// and the window's Predictions page judge one: a collection and a table (a CSV or ARFF table, or
// a collection file whose cases are the rows), through the one way in for tables and the judge.
// It aborts on anything that must never happen: a crash, a sanitizer report, an exception, a
// refusal without a reason, a row lost, doubled or moved, or an answer that depends on how the
// table's rows were cut into batches and shared among threads, or on which path judged them.
//
// The input: two bytes of options, then the collection, a NUL, and the table. Without a NUL the
// whole input after the options is the collection, and judged as its own table.

#include "BayesU.h"
#include "TableImport.h"
#include "classify_output.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

using namespace BayesU;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "judge_fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::abort();
}

void Require(bool holds, const char* what, const std::string& detail = {}) {
    if (!holds) {
        Fail(what, detail);
    }
}

// What the first byte asks for.
struct Drawn {
    std::string TableName;     // its extension tells ARFF from CSV, as a path's would
    bool Evaluate = false;     // the actual results by the column rule (--evaluate)
    bool Products = false;     // every result's product
    std::size_t BatchRows = 1; // the judging in pieces: rows per batch
    std::size_t Threads = 1;   // and threads
    bool FewerThreads = false; // the system gives only the first thread asked for
    // A CSV table in chunks of these many bytes (0: as tessaro-score cuts them, which leaves
    // a table this small one stream).
    std::uint64_t ChunkBytes = 0;
    ScoreCli::OutputFormat Format = ScoreCli::OutputFormat::Text;
};

Drawn DrawnFrom(std::uint8_t choice, std::uint8_t more) {
    static const char* const kNames[] = {"fuzz.csv", "fuzz.arff", "fuzz.txt", "fuzz"};
    static const std::size_t kBatches[] = {1, 2, 3, 7};
    static const ScoreCli::OutputFormat kFormats[] = {
        ScoreCli::OutputFormat::Text, ScoreCli::OutputFormat::Csv, ScoreCli::OutputFormat::Json,
        ScoreCli::OutputFormat::Text};
    Drawn drawn;
    drawn.TableName = kNames[choice & 3];
    drawn.Evaluate = (choice & 4) != 0;
    drawn.Products = (choice & 8) != 0;
    drawn.BatchRows = kBatches[choice >> 4 & 3];
    drawn.Threads = 1 + (choice >> 6 & 3);
    drawn.Format = kFormats[more & 3];
    drawn.FewerThreads = (more & 4) != 0;
    static const std::uint64_t kChunks[] = {0, 1, 2, 5, 13, 40, 120, 400};
    drawn.ChunkBytes = kChunks[more >> 3 & 7];
    return drawn;
}

// A row's place and cells: "2@3: =sunny ?" for row 2, on line 3, a cell "sunny" and one
// missing.
std::string CellsText(std::size_t row, std::size_t line, std::span<const TCell> cells) {
    std::string text = std::to_string(row) + "@" + std::to_string(line) + ":";
    for (const TCell& cell : cells) {
        text += (cell.Missing ? " ?" : " =") + std::string(cell.Text);
    }
    return text + "\n";
}

// One judged row as everything that shows of it.
std::string RowText(const TJudge& judge, std::size_t row, std::size_t line,
                    std::span<const TCell> cells, const TJudgement& judgement) {
    std::string text = CellsText(row, line, cells);
    text += "  " + PredictionText(judge, judgement) + " | " + PredictionShareText(judgement, ".") +
            " | " + StatusText(judgement) + " | " + LeftOutText(judge, judgement) + " | " +
            RightText(judgement) + " | values";
    for (const std::uint32_t value : judgement.Values) {
        text += " " + std::to_string(value);
    }
    text += " | actual " + std::to_string(static_cast<int>(judgement.Actual)) + " " +
            std::to_string(judgement.ActualResult);
    if (judge.Options().Products) {
        for (const std::string& product : judge.ProductTexts(judgement, ".")) {
            text += " | " + product;
        }
    }
    return text + "\n";
}

// What the window keeps of a judged row and shows.
std::string BriefText(const TJudge& judge, std::size_t row, std::size_t line,
                      const std::vector<std::string>& carried, std::string_view actualText,
                      const TJudgement& judgement) {
    std::string text = std::to_string(row) + "@" + std::to_string(line) + ":";
    for (const std::string& cell : carried) {
        text += " =" + cell;
    }
    return text + " | actual " + std::string(actualText) + " | " +
           PredictionText(judge, judgement) + " | " + PredictionShareText(judgement, ".") + " | " +
           StatusText(judgement) + " | " + LeftOutText(judge, judgement) + " | " +
           RightText(judgement) + "\n";
}

// The rows as they are taken, and the text the program writes of them.
class Recorder : public TJudgedRows {
  public:
    Recorder(const TJudge& judge, const Drawn& drawn)
        : judge_(judge), writer_(judge, output_, drawn.Format, {}, {drawn.Products, true}),
          evaluator_(judge) {}

    void Prepare(const TRowBatch& rows, std::size_t firstRow, std::size_t begin, std::size_t end,
                 std::span<const TJudgement> judgements, TJudgeScratch& scratch,
                 std::string& text) override {
        writer_.Prepare(rows, firstRow, begin, end, judgements, scratch, text);
    }
    std::size_t FirstBatchRows() const override { return writer_.FirstBatchRows(); }
    bool PreparesWithPlaces() const override { return writer_.PreparesWithPlaces(); }
    bool Take(const TRowBatch& rows, std::size_t firstRow, std::size_t begin, std::size_t end,
              std::span<const TJudgement> judgements, std::span<const std::string> texts) override {
        Require(judgements.size() == rows.Size(), "a batch and its judgements differ in size");
        Require(begin <= end && end <= rows.Size(), "rows taken outside their batch");
        Require(firstRow + begin == taken_ + 1, "rows taken do not follow those before",
                std::to_string(firstRow + begin) + " after " + std::to_string(taken_) + " rows");
        const std::size_t actual = judge_.Layout().ActualColumn;
        for (std::size_t k = begin; k < end; ++k) {
            Rows += RowText(judge_, firstRow + k, rows.Line(k), rows.Cells(k), judgements[k]);
            Cells += CellsText(firstRow + k, rows.Line(k), rows.Cells(k));
            std::vector<std::string> carried;
            for (const std::size_t column : judge_.Layout().Carried) {
                carried.emplace_back(rows.Cells(k)[column].Text);
            }
            Brief += BriefText(judge_, firstRow + k, rows.Line(k), carried,
                               actual != TTableLayout::kNoColumn ? rows.Cells(k)[actual].Text
                                                                 : std::string_view(),
                               judgements[k]);
            evaluator_.Add(judgements[k], actual != TTableLayout::kNoColumn
                                              ? rows.Cells(k)[actual].Text
                                              : std::string_view());
        }
        taken_ += end - begin;
        return writer_.Take(rows, firstRow, begin, end, judgements, texts);
    }

    std::string Output() {
        writer_.Finish();
        Require(writer_.Rows() == taken_, "the writer counts other rows than it was handed");
        return output_.str();
    }
    TEvaluation Evaluation() const { return evaluator_.Result(); }
    std::size_t Taken() const noexcept { return taken_; }

    std::string Rows;
    std::string Cells; // the rows' cells alone
    std::string Brief; // as the window keeps them

  private:
    const TJudge& judge_;
    std::ostringstream output_;
    ScoreCli::PredictionWriter writer_;
    TEvaluator evaluator_;
    std::size_t taken_ = 0;
};

struct Judged {
    TJudgeOutcome Outcome = TJudgeOutcome::Refused;
    TProblem Problem;
    std::string Rows;
    std::string Cells;
    std::string Brief;
    std::string Output;
    TEvaluation Evaluation;
    std::size_t Taken = 0;
};

// Text output aligns its columns to the header and the first batch, so its padding depends on
// the batches; what it says does not. Runs of blanks become one, and none ends a line.
std::string Unpadded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' && !out.empty() && out.back() == ' ') {
            continue;
        }
        if (c == '\n' && !out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        out.push_back(c);
    }
    return out;
}

std::string ProblemText(const TProblem& problem) {
    return std::to_string(problem.Line) + ": " + problem.Reason;
}

std::string EvaluationText(const TEvaluation& evaluation, const TJudge& judge) {
    std::ostringstream out;
    ScoreCli::WriteEvaluation(out, evaluation, judge, "fuzz", ScoreCli::OutputFormat::Json, {});
    return out.str();
}

TableImport::TJudgedTableOptions TableOptions(const Drawn& drawn) {
    TableImport::TJudgedTableOptions options;
    options.ActualByRule = drawn.Evaluate;
    return options;
}

// The table's rows as its source hands them, one at a time, with nothing judged: what every
// judging must account for.
Judged RowsAsRead(std::string_view table, const Drawn& drawn, const TDefinitions& definitions) {
    TableImport::TTableToJudge input(TableImport::TTableSource{drawn.TableName, table},
                                     TableOptions(drawn));
    Judged read;
    TableImport::TTableToJudge::TFault fault{};
    Require(input.ReadHead(definitions, read.Problem, fault), "the head reads once, not twice");
    std::size_t line = 0;
    std::size_t lastLine = 0;
    std::vector<TCell> cells;
    while (input.Rows().NextRow(line, cells, read.Problem)) {
        Require(cells.size() == input.Head().Columns.size(), "a row has not a cell per column");
        Require(line > lastLine, "a row does not start after the one before");
        lastLine = line;
        ++read.Taken;
        read.Cells += CellsText(read.Taken, line, cells);
    }
    read.Outcome = read.Problem.Reason.empty() ? TJudgeOutcome::Done : TJudgeOutcome::Refused;
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const Drawn drawn = DrawnFrom(data[0], data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t nul = bytes.find('\0');
    const std::string_view collectionBytes = bytes.substr(0, nul);
    const std::string_view table = nul == std::string_view::npos ? bytes : bytes.substr(nul + 1);

    try {
        const TLoadResult load = ReadCheckCount(collectionBytes);
        if (load.Outcome != TLoadOutcome::Loaded) {
            return 0;
        }
        const std::shared_ptr<const TLoadedCollection> collection = load.Collection;
        const TDefinitions& definitions = collection->Definitions;
        TChosens chosens = DefaultChosens(collection->KnowledgeBase);
        // Ratings of 0, 1 and 2, drawn from the table's last bytes, so that changing them tries
        // other ratings.
        for (std::size_t s = 0; s < chosens.size(); ++s) {
            const auto byte = static_cast<std::uint8_t>(
                table.empty() ? 1 : table[table.size() - 1 - s % table.size()]);
            chosens[s].Rating = static_cast<std::uint8_t>(byte % 3);
        }

        // The head, read by the one way in: refused with a reason, or judged.
        TableImport::TTableToJudge head(TableImport::TTableSource{drawn.TableName, table},
                                        TableOptions(drawn));
        TProblem problem;
        TableImport::TTableToJudge::TFault fault{};
        if (!head.ReadHead(definitions, problem, fault)) {
            Require(!problem.Reason.empty(), "a table refused before its rows without a reason");
            return 0;
        }
        TJudgeOptions options = head.JudgeOptions(*collection);
        options.Products = drawn.Products;
        TJudge::TFault judgeFault{};
        const std::optional<TJudge> judge =
            TJudge::Make(collection, chosens, head.Head(), options, judgeFault, problem);
        if (!judge) {
            Require(!problem.Reason.empty(), "columns refused without a reason");
            return 0;
        }

        // --classify and --evaluate: JudgeRows with the table's rows, whole (one batch on one
        // thread, one stream) and in pieces (small batches on several threads, maybe fewer than
        // asked, a CSV table in chunks of a few bytes).
        const auto judgeRows = [&](const TJudgeControl& control) {
            TableImport::TTableToJudge input(TableImport::TTableSource{drawn.TableName, table},
                                             TableOptions(drawn));
            TProblem headProblem;
            TableImport::TTableToJudge::TFault headFault{};
            Require(input.ReadHead(definitions, headProblem, headFault),
                    "the head reads once, not twice");
            Recorder recorder(*judge, drawn);
            Judged judged;
            judged.Outcome = JudgeRows(*judge, input.Rows(), recorder, control, judged.Problem);
            judged.Rows = recorder.Rows;
            judged.Cells = recorder.Cells;
            judged.Brief = recorder.Brief;
            judged.Output = recorder.Output();
            judged.Evaluation = recorder.Evaluation();
            judged.Taken = recorder.Taken();
            return judged;
        };
        TJudgeControl whole;
        whole.Threads = 1;
        whole.BatchRows = std::size_t{1} << 20;
        whole.ChunkBytes = UINT64_MAX;
        const Judged once = judgeRows(whole);
        TJudgeControl pieces;
        pieces.Threads = drawn.Threads;
        pieces.BatchRows = drawn.BatchRows;
        pieces.ChunkBytes = drawn.ChunkBytes;
        if (drawn.FewerThreads) {
            auto started = std::make_shared<std::size_t>(0);
            pieces.Start = [started](std::function<void()> body) -> std::thread {
                if ((*started)++ > 0) {
                    throw std::system_error(
                        std::make_error_code(std::errc::resource_unavailable_try_again));
                }
                return std::thread(std::move(body));
            };
        }
        const Judged inPieces = judgeRows(pieces);
        Require(once.Outcome == TJudgeOutcome::Done || once.Outcome == TJudgeOutcome::Refused,
                "the judging neither ended nor was refused");
        Require(inPieces.Outcome == once.Outcome &&
                    ProblemText(inPieces.Problem) == ProblemText(once.Problem),
                "judged in pieces, the table ends otherwise",
                ProblemText(once.Problem) + " / " + ProblemText(inPieces.Problem));
        Require(inPieces.Rows == once.Rows, "judged in pieces, the rows come out otherwise",
                "whole:\n" + once.Rows + "in pieces:\n" + inPieces.Rows);
        const bool aligned = drawn.Format == ScoreCli::OutputFormat::Text;
        Require(aligned ? Unpadded(inPieces.Output) == Unpadded(once.Output)
                        : inPieces.Output == once.Output,
                "judged in pieces, the output differs",
                "whole:\n" + once.Output + "in pieces:\n" + inPieces.Output);
        Require(once.Outcome != TJudgeOutcome::Refused || !once.Problem.Reason.empty(),
                "a table refused at a row without a reason");

        // Every row the table holds, and only those, judged once and in order, up to the same
        // end.
        const Judged read = RowsAsRead(table, drawn, definitions);
        Require(read.Outcome == once.Outcome &&
                    ProblemText(read.Problem) == ProblemText(once.Problem),
                "the judging ends otherwise than the table's rows",
                ProblemText(read.Problem) + " / " + ProblemText(once.Problem));
        Require(read.Taken == once.Taken && read.Cells == once.Cells,
                "the rows judged are not the rows of the table",
                "read:\n" + read.Cells + "judged:\n" + once.Cells);

        // The evaluation accounts for every row, once.
        const TEvaluation& evaluation = once.Evaluation;
        std::size_t cases = 0;
        for (const TConfusionCell& cell : evaluation.Confusion.Cells) {
            cases += cell.Count;
        }
        Require(cases == evaluation.Confusion.Cases, "the confusion table holds other cases");
        Require(evaluation.Rows == once.Taken && evaluation.NotJudged + evaluation.NoActual +
                                                         evaluation.UndeclaredActual + cases ==
                                                     evaluation.Rows,
                "the evaluation does not count every row once",
                std::to_string(evaluation.Rows) + " rows, " + std::to_string(evaluation.NotJudged) +
                    " not judged, " + std::to_string(evaluation.NoActual) +
                    " without an actual result, " + std::to_string(evaluation.UndeclaredActual) +
                    " undeclared, " + std::to_string(cases) + " in the confusion table");
        Require(EvaluationText(inPieces.Evaluation, *judge) == EvaluationText(evaluation, *judge),
                "judged in pieces, the evaluation differs");

        // The window's Predictions page: the same rows, judgements and evaluation.
        TableImport::TTableToJudge window(TableImport::TTableSource{drawn.TableName, table},
                                          TableOptions(drawn));
        Require(window.ReadHead(definitions, problem, fault), "the head reads once, not twice");
        const TPredictions predictions =
            PredictTable(collection, chosens, window.Rows(), options, pieces);
        Require(predictions.Judge.has_value(), "the window's judge is not made");
        Require(predictions.Outcome == once.Outcome &&
                    ProblemText(predictions.Problem) == ProblemText(once.Problem),
                "the window's judging ends otherwise");
        std::string windowRows;
        for (const TPredictionRow& row : predictions.Rows) {
            windowRows +=
                BriefText(*judge, row.Row, row.Line, row.Carried, row.ActualText, row.Judgement);
        }
        Require(windowRows == once.Brief, "the window judges the rows otherwise",
                "window:\n" + windowRows + "tessaro-score:\n" + once.Brief);
        Require(EvaluationText(predictions.Evaluation, *judge) ==
                    EvaluationText(evaluation, *judge),
                "the window's evaluation differs");
    } catch (const std::exception& error) {
        Fail("an exception", error.what());
    }
    return 0;
}
