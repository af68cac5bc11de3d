// A CSV table judged in chunks on every thread comes out as its reading in one stream gives it:
// the same rows with the same numbers and lines, the same judgements and texts in the same
// order, the same refusal after the same rows, however small the chunks and wherever they are
// cut (inside quoted fields with line ends, between CR and LF), on one thread or several.

#include "BayesU.h"
#include "TableImport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace BayesU;

// Sizes are counted by value, so "grün" read as UTF-8 and "gr\xFC" "n" read as Windows-1252 are
// one value, and the same bytes read the other way are none.
const std::string kCollection = "{ yes | no }\n"
                                "colour = red\ncolour = grün\ncolour = blue\n"
                                "size = small\nsize = large\n"
                                "[no]\ncolour = blue\nsize = large\n"
                                "[no]\ncolour = blue\nsize = small\n"
                                "[yes]\ncolour = grün\nsize = large\n"
                                "[yes]\ncolour = red\nsize = large\n"
                                "[no]\ncolour = red\nsize = small\n";

std::shared_ptr<const TLoadedCollection> Collection() {
    static const TLoadResult load = ReadCheckCount(std::string_view(kCollection));
    return load.Collection;
}

// Everything the sink is handed, as text: each row's number, line and cells with its
// judgement, and the texts prepared for the rows (on any thread, without their places).
class Recorder : public TJudgedRows {
  public:
    explicit Recorder(const TJudge& judge) : judge_(judge) {}

    void Prepare(const TRowBatch& rows, std::size_t firstRow, std::size_t begin, std::size_t end,
                 std::span<const TJudgement> judgements, TJudgeScratch&,
                 std::string& text) override {
        // Rows judged ahead of those before them have no number yet.
        InChunks = InChunks || firstRow == 0;
        for (std::size_t k = begin; k < end; ++k) {
            text += RowText(rows.Cells(k), judgements[k]);
        }
    }
    bool Take(const TRowBatch& rows, std::size_t firstRow, std::size_t begin, std::size_t end,
              std::span<const TJudgement> judgements, std::span<const std::string> texts) override {
        EXPECT_EQ(judgements.size(), rows.Size());
        for (std::size_t k = begin; k < end; ++k) {
            Rows += std::to_string(firstRow + k) + "@" + std::to_string(rows.Line(k)) + " " +
                    RowText(rows.Cells(k), judgements[k]);
        }
        for (const std::string& text : texts) {
            Prepared += text;
        }
        return true;
    }

    std::string Rows;
    std::string Prepared;
    std::atomic<bool> InChunks{false};

  private:
    std::string RowText(std::span<const TCell> cells, const TJudgement& judgement) const {
        std::string text;
        for (const TCell& cell : cells) {
            text += cell.Missing ? "?" : "=" + std::string(cell.Text);
            text += '|';
        }
        return text + PredictionText(judge_, judgement) + "|" +
               PredictionShareText(judgement, ".") + "|" + StatusText(judgement) + "|" +
               LeftOutText(judge_, judgement) + "|" + judgement.Reason + "\n";
    }

    const TJudge& judge_;
};

struct Judged {
    TJudgeOutcome Outcome = TJudgeOutcome::Done;
    TProblem Problem;
    std::string Rows;
    std::string Prepared;
    bool InChunks = false;
};

std::string Text(const Judged& judged) {
    return "outcome " + std::to_string(static_cast<int>(judged.Outcome)) + " at " +
           std::to_string(judged.Problem.Line) + ": " + judged.Problem.Reason + "\n" + judged.Rows +
           "prepared:\n" + judged.Prepared;
}

Judged Judge(const std::string& table, const TJudgeControl& control,
             TableImport::TEncoding encoding = TableImport::TEncoding::Auto) {
    TableImport::TJudgedTableOptions options;
    options.Read.Encoding = encoding;
    TableImport::TTableToJudge input(TableImport::TTableSource{"t.csv", table}, options);
    Judged judged;
    TableImport::TTableToJudge::TFault fault{};
    if (!input.ReadHead(Collection()->Definitions, judged.Problem, fault)) {
        judged.Outcome = TJudgeOutcome::Refused;
        return judged;
    }
    TJudge::TFault judgeFault{};
    const std::optional<TJudge> judge =
        TJudge::Make(Collection(), DefaultChosens(Collection()->KnowledgeBase), input.Head(),
                     input.JudgeOptions(*Collection()), judgeFault, judged.Problem);
    EXPECT_TRUE(judge.has_value()) << judged.Problem.Reason;
    Recorder recorder(*judge);
    judged.Outcome = JudgeRows(*judge, input.Rows(), recorder, control, judged.Problem);
    judged.Rows = recorder.Rows;
    judged.Prepared = recorder.Prepared;
    judged.InChunks = recorder.InChunks;
    return judged;
}

TJudgeControl Serial() {
    TJudgeControl control;
    control.Threads = 1;
    control.ChunkBytes = UINT64_MAX; // no two chunks in any table
    return control;
}

// What a random table may hold.
struct Shape {
    bool Mark = false;       // a byte-order mark
    bool NotUtf8 = false;    // a Windows-1252 byte in a row
    bool Refused = false;    // a row too wide
    bool ExtraValue = false; // a value in a column without a name
};

std::string RandomTable(std::mt19937& random, const Shape& shape, std::size_t rows) {
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    static const char* const kColours[] = {"red", "grün", "blue", "", "?", "purple", " red "};
    static const char* const kSizes[] = {"small", "large", "LARGE", "", "huge"};
    static const char* const kNotes[] = {
        "plain",        "\"a, b\"", "\"two\nlines\"", "\"say \"\"hi\"\"\"",
        "\"cr\r\nlf\"", "",         "\"\n\n\"",       "\"x\ny,z\n\""};
    std::string table = shape.Mark ? "\xEF\xBB\xBF" : "";
    table += shape.ExtraValue ? "colour,size,note,\n" : "colour,size,note\r\n";
    const std::size_t odd = rows == 0 ? 0 : pick(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        if (pick(10) == 0) {
            table += pick(2) == 0 ? "\n" : "  \r\n"; // blank lines between records
        }
        std::string colour = kColours[pick(std::size(kColours))];
        if (shape.NotUtf8 && row == odd) {
            colour = "gr\xFCn";
        }
        table +=
            colour + "," + kSizes[pick(std::size(kSizes))] + "," + kNotes[pick(std::size(kNotes))];
        if (shape.Refused && row == odd + (rows - odd) / 2) {
            table += ",one too many";
        }
        if (shape.ExtraValue && row + 1 == rows) {
            table += ",here";
        } else if (shape.ExtraValue) {
            table += ",";
        }
        // The last record may end without a line end.
        if (row + 1 < rows || pick(2) == 0) {
            table += pick(3) == 0 ? "\r\n" : "\n";
        }
    }
    return table;
}

TEST(JudgedChunks, ComeOutAsTheStreamOnRandomTables) {
    std::mt19937 random(20270104);
    std::size_t chunked = 0;
    for (int round = 0; round < 60; ++round) {
        Shape shape;
        shape.Mark = round % 2 == 1;
        shape.NotUtf8 = round % 3 == 1;
        shape.Refused = round % 5 == 2;
        shape.ExtraValue = round % 7 == 3;
        const std::size_t rows = round % 11 == 0 ? 0 : 1 + random() % 200;
        const std::string table = RandomTable(random, shape, rows);
        const Judged serial = Judge(table, Serial());
        for (const std::uint64_t chunkBytes : {1u, 2u, 7u, 19u, 64u, 333u}) {
            for (const std::size_t threads : {1u, 2u, 5u}) {
                TJudgeControl control;
                control.Threads = threads;
                control.ChunkBytes = chunkBytes;
                control.BatchRows = round % 2 == 0 ? 0 : 3; // parts of three rows
                const Judged judged = Judge(table, control);
                ASSERT_EQ(Text(judged), Text(serial))
                    << "round " << round << ", chunks of " << chunkBytes << " bytes on " << threads
                    << " threads, table:\n"
                    << table;
                chunked += judged.InChunks ? 1u : 0u;
            }
        }
    }
    EXPECT_GT(chunked, 700u); // of 1,080 judgings: most read in chunks, not as streams
}

// The rest of a table read as UTF-8 until a text that is not is read again as Windows-1252,
// however many chunks were read ahead: "grün" in UTF-8 after the switch is "grÃ¼n" and no value.
TEST(JudgedChunks, ReadTheRestAsWindows1252AfterATextThatIsNotUtf8) {
    std::string table = "colour,size\n";
    for (int k = 0; k < 200; ++k) {
        table += k == 100 ? "gr\xFCn,large\n" : "grün,large\n";
    }
    const Judged serial = Judge(table, Serial());
    ASSERT_NE(serial.Rows.find("100@101 =grün|"), std::string::npos) << serial.Rows;
    ASSERT_NE(serial.Rows.find("101@102 =grün|"), std::string::npos) << serial.Rows;
    ASSERT_NE(serial.Rows.find("102@103 =grÃ¼n|"), std::string::npos) << serial.Rows;
    for (const std::size_t threads : {1u, 3u}) {
        TJudgeControl control;
        control.Threads = threads;
        control.ChunkBytes = 24;
        const Judged judged = Judge(table, control);
        EXPECT_TRUE(judged.InChunks);
        EXPECT_EQ(Text(judged), Text(serial));
        // Asked for, the encoding holds for the whole table.
        EXPECT_EQ(Text(Judge(table, control, TableImport::TEncoding::Windows1252)),
                  Text(Judge(table, Serial(), TableImport::TEncoding::Windows1252)));
    }
}

// The window's judging of a table in chunks: the rows it keeps, and, cancelled, how far into
// the table they reach.
TEST(JudgedChunks, TheWindowKeepsTheRowsAndTellsHowFarACancelCame) {
    std::string table = "colour,size,note\n";
    std::vector<std::uint64_t> ends; // where each row's line ends
    for (int k = 0; k < 2000; ++k) {
        table += (k % 3 == 0 ? "red,large," : "blue,small,") + std::to_string(k) + "\n";
        ends.push_back(table.size());
    }
    const auto predict = [&](const TJudgeControl& control, std::uint64_t& reached) {
        TableImport::TTableToJudge input(TableImport::TTableSource{"t.csv", table});
        TProblem problem;
        TableImport::TTableToJudge::TFault fault{};
        EXPECT_TRUE(input.ReadHead(Collection()->Definitions, problem, fault));
        TPredictions predictions =
            PredictTable(Collection(), DefaultChosens(Collection()->KnowledgeBase), input.Rows(),
                         input.JudgeOptions(*Collection()), control);
        reached = input.Reached();
        return predictions;
    };
    std::uint64_t reached = 0;
    const TPredictions serial = predict(Serial(), reached);
    ASSERT_EQ(serial.Rows.size(), 2000u);

    TJudgeControl control;
    control.Threads = 2;
    control.ChunkBytes = 1000;
    const TPredictions chunked = predict(control, reached);
    ASSERT_EQ(chunked.Rows.size(), 2000u);
    for (std::size_t k = 0; k < 2000; k += 97) {
        const TPredictionRow a = serial.Rows[k];
        const TPredictionRow b = chunked.Rows[k];
        EXPECT_EQ(b.Row, a.Row);
        EXPECT_EQ(b.Line, a.Line);
        EXPECT_EQ(b.Carried, a.Carried);
        EXPECT_EQ(b.Judgement.Top, a.Judgement.Top);
    }
    EXPECT_EQ(chunked.Evaluation.Rows, serial.Evaluation.Rows);
    EXPECT_EQ(reached, table.size());

    std::atomic<bool> cancel{false};
    control.Cancel = &cancel;
    control.Progress = [&cancel](std::size_t rows) { cancel = rows >= 700; };
    const TPredictions cancelled = predict(control, reached);
    EXPECT_EQ(cancelled.Outcome, TJudgeOutcome::Cancelled);
    ASSERT_GE(cancelled.Rows.size(), 700u);
    ASSERT_LT(cancelled.Rows.size(), 2000u);
    // As far as the rows kept, give or take the stretch their last one was read in; not as far
    // as the chunks read ahead.
    const std::uint64_t lastEnd = ends[cancelled.Rows.size() - 1];
    EXPECT_GE(reached, lastEnd);
    EXPECT_LE(reached, lastEnd + 2 * control.ChunkBytes);
}

} // namespace
