/*
 * Turns judged rows into aligned text, CSV or JSON and writes them to a stream, and writes an
 * evaluation in the same three formats. Prepare builds the text of a range of rows, and Take sends
 * the finished texts out in the order given, putting the head before the first. Aligned text
 * differs in its first batch: Prepare just measures it, start settles the column widths from that,
 * and Take then builds the rows itself. Finish has to come last, as it closes the JSON and writes
 * the head for a table without rows.
 */
#include "classify_output.h"

#include "explain_output.h"

#include <algorithm>
#include <cstring>

namespace ScoreCli {

namespace {

using namespace BayesU;

// The first batch of aligned text is written in pieces of about this size.
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

bool HasActual(const TJudge& judge) {
    return judge.Layout().ActualColumn != TTableLayout::kNoColumn;
}

// Text copied to At, which has room for it: a short one by two loads and two stores that may
// overlap, never past its ends (a call of memcpy for every field of a row cost more than the
// copy).
[[gnu::always_inline]] inline char* PutText(char* at, std::string_view text) noexcept {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8 && n <= 16) {
        // With 11 bytes the head is bytes 0 to 7 and the tail bytes 3 to 10; bytes 3 to 7 are
        // stored twice with the same values. The shorter branches do the same with pieces of 4 and
        // 2.
        const std::uint64_t head = TextBytes::Load64(p);
        const std::uint64_t tail = TextBytes::Load64(p + n - 8);
        std::memcpy(at, &head, 8);
        std::memcpy(at + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        const auto head = static_cast<std::uint32_t>(TextBytes::Load32(p));
        const auto tail = static_cast<std::uint32_t>(TextBytes::Load32(p + n - 4));
        std::memcpy(at, &head, 4);
        std::memcpy(at + n - 4, &tail, 4);
    } else if (n >= 2 && n < 4) {
        const auto head = static_cast<std::uint16_t>(TextBytes::Load16(p));
        const auto tail = static_cast<std::uint16_t>(TextBytes::Load16(p + n - 2));
        std::memcpy(at, &head, 2);
        std::memcpy(at + n - 2, &tail, 2);
    } else if (n == 1) {
        *at = *p;
    } else if (n > 16) {
        std::memcpy(at, p, n);
    }
    return at + n;
}

} // namespace

PredictionWriter::PredictionWriter(const TJudge& judge, std::ostream& out, OutputFormat format,
                                   const OutputStyle& style, ClassifyColumns columns)
    : judge_(judge), out_(out), format_(format), style_(style), columns_(columns) {
    // For a terminal the file's texts go through Shown row by row, so fields made beforehand serve
    // just the CSV that writes them as they stand.
    plainCsv_ = format_ == OutputFormat::Csv && !style_.terminal;
    if (!plainCsv_) {
        return;
    }
    for (const TResult& result : judge_.Collection().KnowledgeBase.Results) {
        // Quoted once here, in the order of Results, so that an index from a judgement's Top finds
        // its field.
        AppendCsvField(resultFields_.emplace_back(), result.Name.view());
    }
    // Shares are counted in tenths of a percent, so index 875 holds the text for 87.5 percent and
    // 1000 the text for 100, 1001 entries together.
    for (std::uint64_t tenths = 0; tenths <= 1000; ++tenths) {
        AppendCsvField(shareFields_.emplace_back(), PercentText(tenths, "."));
        // The share, the status and the empty list of value sets left out, with their commas.
        shareStatusFields_.push_back("," + shareFields_.back() + ",judged,");
    }
}

// The order and number of these names have to match the fields forEachField hands out: startText
// sizes widths_ by this list and appendRow indexes it by field, so a field without a name here
// would reach past its end.
std::vector<std::string> PredictionWriter::headerFields() const {
    std::vector<std::string> header;
    const TTableLayout& layout = judge_.Layout();
    for (const std::size_t column : layout.Carried) {
        header.push_back(Shown(layout.Columns[column], style_));
    }
    for (const char* name : {"prediction", "share", "status", "left out"}) {
        header.emplace_back(name);
    }
    if (HasActual(judge_)) {
        header.emplace_back("actual");
        header.emplace_back("right");
    }
    if (columns_.products) {
        for (const TResult& result : judge_.Collection().KnowledgeBase.Results) {
            header.push_back("product " + Shown(result.Name.view(), style_));
        }
    }
    return header;
}

// The fields of one row, each handed to Field(text, whether it is a text of the file).
const TTextList& PredictionWriter::products(const TJudgement& judgement,
                                            TJudgeScratch& scratch) const {
    // Cleared even when no products are wanted, so nothing of an earlier row is left. The list
    // returned belongs to the scratch and holds until the next call with the same one.
    scratch.Products.Clear();
    if (columns_.products) {
        // As every other number of the command line, with a full stop.
        judge_.AppendProducts(judgement, scratch, ".", scratch.Products);
    }
    return scratch.Products;
}

// Passes the fields of a row in the header's order, with a flag for texts that may come from the
// file and so may need escapes. Some texts are temporaries, so field has to use or copy its view
// before it returns.
template <class Field>
void PredictionWriter::forEachField(std::span<const TCell> cells, const TJudgement& judgement,
                                    const TTextList& products, Field&& field) const {
    const TTableLayout& layout = judge_.Layout();
    for (const std::size_t carried : layout.Carried) {
        field(cells[carried].Text, true);
    }
    const bool judged = judgement.Verdict == TVerdict::Top;
    field(judged ? judge_.Collection().KnowledgeBase.Results[judgement.Top.front()].Name.view()
                 : PredictionText(judge_, judgement),
          true);
    field(PredictionShareText(judgement, "."), false);
    // The reason quotes the file's texts with their escapes already.
    field(judged ? std::string_view("judged") : StatusText(judgement), false);
    field(judgement.LeftOut.empty() ? std::string() : LeftOutText(judge_, judgement), true);
    if (HasActual(judge_)) {
        field(cells[layout.ActualColumn].Text, true);
        field(RightText(judgement), false);
    }
    if (columns_.products) {
        const std::size_t results = judge_.Collection().KnowledgeBase.Results.size();
        for (std::size_t r = 0; r < results; ++r) {
            // A row not judged has no products, but its line keeps every column.
            field(r < products.Size() ? products[r] : std::string_view(), false);
        }
    }
}

// One row as text or CSV, appended field by field: a million rows make no string per field.
void PredictionWriter::appendRow(std::string& out, std::span<const TCell> cells,
                                 const TJudgement& judgement, const TTextList& products) const {
    const bool text = format_ == OutputFormat::Text;
    const std::size_t lineStart = out.size();
    std::size_t column = 0;
    std::string escaped;
    forEachField(cells, judgement, products, [&](std::string_view value, bool fromFile) {
        if (fromFile && style_.terminal) {
            escaped = Shown(value, style_);
            value = escaped;
        }
        if (column > 0) {
            out += text ? "  " : ",";
        }
        if (text) {
            out += value;
            const std::size_t width = DisplayWidth(value);
            // A field of 4 in a column of 10 gets 6 blanks. One wider than its column, possible
            // after the first batch, is written whole and shifts the rest of its line; the test
            // also keeps the unsigned difference from wrapping.
            if (width < widths_[column]) {
                out.append(widths_[column] - width, ' ');
            }
        } else {
            AppendCsvField(out, value);
        }
        ++column;
    });
    if (text) {
        // The test against lineStart ends the trimming of a row that is nothing but blanks, also
        // where out would be empty and has no last character.
        while (out.size() > lineStart && out.back() == ' ') {
            out.pop_back();
        }
        out += '\n';
    } else {
        out += "\r\n";
    }
}

// out is filled up to used and may hold spare room beyond, so the row goes in at used and not at
// the end of out; used is moved past it on each way out.
void PredictionWriter::appendCsvRow(std::string& out, std::size_t& used,
                                    std::span<const TCell> cells, const TJudgement& judgement,
                                    const TTextList& products) const {
    // The ready-made fields fit a row with a top result, nothing left out and a share within the
    // table. For others the spare room is cut off first, because appendRow adds at the end of out.
    if (judgement.Verdict != TVerdict::Top || !judgement.LeftOut.empty() ||
        judgement.ShareTenths >= shareFields_.size()) {
        out.resize(used);
        appendRow(out, cells, judgement, products);
        used = out.size();
        return;
    }
    const TTableLayout& layout = judge_.Layout();
    const bool actual = HasActual(judge_);
    // The field brings its own comma: without a declared actual result the column stays, empty, so
    // the record keeps its number of fields.
    const std::string_view right = judgement.Actual != TActualKind::Declared ? std::string_view(",")
                                   : judgement.Right ? std::string_view(",right")
                                                     : std::string_view(",wrong");
    // A row whose texts from the file need no quotes is written through a pointer into room
    // made once: appending field by field checked the room for every field.
    const std::string& result = resultFields_[judgement.Top.front()];
    const std::string& share = shareFields_[judgement.ShareTenths];
    // An upper bound for the row: a comma per carried field, and 32 for the fixed pieces. These
    // come to 18 at most: 9 around the share with its status, 1 before the actual text, 6 for
    // ",wrong" and 2 for the line end. A longer fixed piece has to fit here, as PutText checks no
    // room.
    std::size_t most = layout.Carried.size() + result.size() + share.size() + 32;
    bool plain = true;
    for (const std::size_t carried : layout.Carried) {
        most += cells[carried].Text.size();
        plain = plain && !CsvNeedsQuotes(cells[carried].Text);
    }
    if (actual) {
        most += cells[layout.ActualColumn].Text.size();
        plain = plain && !CsvNeedsQuotes(cells[layout.ActualColumn].Text);
    }
    const std::size_t results =
        columns_.products ? judge_.Collection().KnowledgeBase.Results.size() : 0;
    if (plain && results > 0) {
        // A comma per result, counted even when the row has no products, because the empty fields
        // are still written.
        most += results;
        for (std::size_t r = 0; r < products.Size(); ++r) {
            most += products[r].size();
        }
    }
    if (plain) {
        // Room for many rows at a time: growing the text for each row filled it with zeros
        // row by row.
        if (out.size() - used < most) {
            // With a size of 10000, 9900 used and 300 needed, the text grows to 20000, the larger
            // of that and 14296. For the same row an empty text starts at 4396. The pointer is
            // taken after this, as growing may move the bytes.
            out.resize(std::max(2 * out.size(), used + most + 4096));
        }
        char* at = out.data() + used;
        for (const std::size_t carried : layout.Carried) {
            at = PutText(at, cells[carried].Text);
            *at++ = ',';
        }
        at = PutText(at, result);
        // The piece ends in a comma, behind which the empty left-out field stands, so the actual
        // text or the first product begins with a comma of its own.
        at = PutText(at, shareStatusFields_[judgement.ShareTenths]);
        if (actual) {
            *at++ = ',';
            at = PutText(at, cells[layout.ActualColumn].Text);
            at = PutText(at, right);
        }
        for (std::size_t r = 0; r < results; ++r) {
            *at++ = ',';
            if (r < products.Size()) {
                at = PutText(at, products[r]); // digits, '.', 'E' and '-': never quoted
            }
        }
        std::memcpy(at, "\r\n", 2);
        at += 2;
        used = static_cast<std::size_t>(at - out.data());
        return;
    }
    // Some text needs quotes, so its written length is not known beforehand and the row is
    // appended. The fields and their order have to stay those of the branch above.
    out.resize(used);
    for (const std::size_t carried : layout.Carried) {
        AppendCsvField(out, cells[carried].Text);
        out += ',';
    }
    out += resultFields_[judgement.Top.front()];
    out += ',';
    out += shareFields_[judgement.ShareTenths];
    out += ",judged,"; // and nothing left out
    if (actual) {
        out += ',';
        AppendCsvField(out, cells[layout.ActualColumn].Text);
        out += right;
    }
    for (std::size_t r = 0; r < results; ++r) {
        out += ',';
        if (r < products.Size()) {
            out += products[r]; // digits, '.', 'E' and '-': never quoted
        }
    }
    out += "\r\n";
    used = out.size();
}

void PredictionWriter::appendJson(std::string& out, std::size_t row, std::size_t line,
                                  std::span<const TCell> cells, const TJudgement& judgement,
                                  const TTextList& products) const {
    const TTableLayout& layout = judge_.Layout();
    const TKnowledgeBase& knowledgeBase = judge_.Collection().KnowledgeBase;
    // The comma depends on the row's number alone, not on what stands in out, so parts prepared
    // apart join into one valid list. Rows are counted from 1 across the batches.
    out += row == 1 ? "\n    {" : ",\n    {";
    out += "\"row\": " + std::to_string(row) + ", \"line\": " + std::to_string(line);
    out += ", \"carried\": [";
    for (std::size_t k = 0; k < layout.Carried.size(); ++k) {
        out += k > 0 ? ", " : "";
        AppendJsonString(out, cells[layout.Carried[k]].Text, style_);
    }
    out += "], \"prediction\": [";
    for (std::size_t k = 0; k < judgement.Top.size(); ++k) {
        out += k > 0 ? ", " : "";
        AppendJsonString(out, knowledgeBase.Results[judgement.Top[k]].Name.view(), style_);
    }
    out += "], \"share\": ";
    const std::string share = PredictionShareText(judgement, ".");
    if (share.empty()) {
        out += "null";
    } else {
        AppendJsonString(out, share);
    }
    out += ", \"status\": ";
    switch (judgement.Verdict) {
    case TVerdict::Top:
        out += "\"judged\"";
        break;
    case TVerdict::Tie:
        out += "\"tie\"";
        break;
    case TVerdict::None:
        out += "\"none\"";
        break;
    case TVerdict::NotJudged:
        out += "\"not judged\", \"reason\": ";
        AppendJsonString(out, judgement.Reason, style_);
        break;
    }
    out += ", \"leftOut\": [";
    for (std::size_t k = 0; k < judgement.LeftOut.size(); ++k) {
        out += k > 0 ? ", " : "";
        AppendJsonString(
            out, judge_.Collection().Definitions.ValueSets[judgement.LeftOut[k]].Name.view(),
            style_);
    }
    out += "]";
    if (HasActual(judge_)) {
        out += ", \"actual\": ";
        const TCell& actual = cells[layout.ActualColumn];
        // A result the collection does not declare is still written as the table has it; null
        // stands for a missing one. The key "right" becomes true, false, or null when RightText is
        // empty.
        if (judgement.Actual == TActualKind::Missing) {
            out += "null";
        } else {
            AppendJsonString(out, actual.Text, style_);
        }
        const std::string right = RightText(judgement);
        out += ", \"right\": ";
        out += right.empty() ? "null" : right == "right" ? "true" : "false";
    }
    if (columns_.products) {
        out += ", \"products\": [";
        for (std::size_t k = 0; k < products.Size(); ++k) {
            out += k > 0 ? ", " : "";
            AppendJsonString(out, products[k]);
        }
        out += "]";
    }
    out += "}";
}

void PredictionWriter::Prepare(const TRowBatch& rows, std::size_t firstRow, std::size_t begin,
                               std::size_t end, std::span<const TJudgement> judgements,
                               TJudgeScratch& scratch, std::string& text) {
    // Aligned text needs the widths, which the first batch sets: its rows are measured here,
    // side by side, and written once it is taken.
    if (format_ == OutputFormat::Text && !started_) {
        std::vector<std::size_t> widths;
        for (std::size_t k = begin; k < end; ++k) {
            std::size_t column = 0;
            forEachField(rows.Cells(k), judgements[k], products(judgements[k], scratch),
                         [&](std::string_view value, bool fromFile) {
                             // Measured in the form in which it is shown, since escapes can change
                             // the width and the padding would no longer line up.
                             const std::size_t width =
                                 DisplayWidth(fromFile ? Shown(value, style_) : std::string(value));
                             if (column >= widths.size()) {
                                 widths.push_back(0);
                             }
                             widths[column] = std::max(widths[column], width);
                             ++column;
                         });
        }
        const std::lock_guard<std::mutex> lock(firstWidthsMutex_);
        // The larger of two widths is the same in either order, so it does not matter which range
        // arrives first. Ranges with widths 5, 9 and 7, 4 give 7, 9.
        firstWidths_.resize(std::max(firstWidths_.size(), widths.size()), 0);
        for (std::size_t column = 0; column < widths.size(); ++column) {
            firstWidths_[column] = std::max(firstWidths_[column], widths[column]);
        }
        return;
    }
    // CSV rows are written up to Used, the text beyond it room for the next ones.
    std::size_t used = text.size();
    for (std::size_t k = begin; k < end; ++k) {
        if (format_ == OutputFormat::Json) {
            // k counts from the start of the batch, not from begin: with firstRow 1001 and k 4 the
            // row is 1005.
            appendJson(text, firstRow + k, rows.Line(k), rows.Cells(k), judgements[k],
                       products(judgements[k], scratch));
        } else if (plainCsv_) {
            appendCsvRow(text, used, rows.Cells(k), judgements[k],
                         products(judgements[k], scratch));
        } else {
            appendRow(text, rows.Cells(k), judgements[k], products(judgements[k], scratch));
        }
    }
    if (plainCsv_) {
        // The spare room is cut off, or its bytes would be written out with the rows.
        text.resize(used);
    }
}

// The beginning of the output, once the first batch is there (or the table has no rows).
void PredictionWriter::start() {
    // Once set, it tells Prepare to build rows of aligned text and keeps Take and Finish from
    // writing a second head.
    started_ = true;
    const std::vector<std::string> header = headerFields();
    switch (format_) {
    case OutputFormat::Json:
        startJson();
        return;
    case OutputFormat::Csv:
        if (columns_.header) {
            std::string record;
            AppendCsvRecord(record, std::vector<std::string_view>(header.begin(), header.end()));
            out_ << record;
        }
        return;
    case OutputFormat::Text:
        startText(header);
        return;
    }
}

// The JSON object's head: the carried columns, the actual column and the results, then the
// opening of the rows.
void PredictionWriter::startJson() {
    std::string text = "{\n  \"carried\": [";
    const TTableLayout& layout = judge_.Layout();
    for (std::size_t k = 0; k < layout.Carried.size(); ++k) {
        text += k > 0 ? ", " : "";
        AppendJsonString(text, layout.Columns[layout.Carried[k]], style_);
    }
    text += "],\n  \"actual\": ";
    if (HasActual(judge_)) {
        AppendJsonString(text, layout.Columns[layout.ActualColumn], style_);
    } else {
        text += "null";
    }
    text += ",\n  \"results\": [";
    const TResults& results = judge_.Collection().KnowledgeBase.Results;
    for (std::size_t r = 0; r < results.size(); ++r) {
        text += r > 0 ? ", " : "";
        AppendJsonString(text, results[r].Name.view(), style_);
    }
    // No line break follows the bracket: each row brings its own, and without rows Finish closes
    // the list at once as [].
    text += "],\n  \"rows\": [";
    out_ << text;
}

// Aligned text: the columns as wide as the header and the first batch's widest fields.
void PredictionWriter::startText(const std::vector<std::string>& header) {
    widths_.assign(header.size(), 0);
    if (columns_.header) {
        for (std::size_t column = 0; column < header.size(); ++column) {
            widths_[column] = DisplayWidth(header[column]);
        }
    }
    // The first batch's rows, measured as they were prepared.
    for (std::size_t column = 0; column < firstWidths_.size() && column < widths_.size();
         ++column) {
        // Without rows firstWidths_ is empty and the header's own widths stand; without a header
        // the rows alone decide.
        widths_[column] = std::max(widths_[column], firstWidths_[column]);
    }
    if (!columns_.header) {
        return;
    }
    std::string line;
    for (std::size_t column = 0; column < header.size(); ++column) {
        line += column > 0 ? "  " : "";
        line += header[column];
        line.append(widths_[column] - DisplayWidth(header[column]), ' ');
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    out_ << line << '\n';
}

bool PredictionWriter::Take(const TRowBatch& rows, std::size_t, std::size_t begin, std::size_t end,
                            std::span<const TJudgement> judgements,
                            std::span<const std::string> texts) {
    for (std::size_t k = begin; k < end; ++k) {
        notJudged_ += judgements[k].Verdict == TVerdict::NotJudged ? 1u : 0u;
    }
    rows_ += end - begin;
    if (!started_) {
        // Aligned text: the first batch comes whole (FirstBatchRows), judged before the widths
        // were known; its rows are written a few at a time, their products made again.
        start();
        // CSV and JSON go on to the loop below, as their first texts were built in full by
        // Prepare. Aligned text returns here, since Prepare put no rows into its texts.
        if (format_ == OutputFormat::Text) {
            std::string text;
            for (std::size_t k = begin; k < end && out_; ++k) {
                appendRow(text, rows.Cells(k), judgements[k], products(judgements[k], scratch_));
                if (text.size() >= kFlushBytes || k + 1 == end) {
                    out_ << text;
                    text.clear();
                }
            }
            return static_cast<bool>(out_);
        }
    }
    for (const std::string& text : texts) {
        out_ << text;
    }
    // Output that cannot be written stops the reading: nothing more could be said.
    return static_cast<bool>(out_);
}

std::size_t PredictionWriter::FirstBatchRows() const {
    // The widths are settled once, from the first batch, so aligned text asks for a full one to
    // measure; the other formats have nothing to wait for.
    return format_ == OutputFormat::Text ? TJudgeControl::kBatchRows : 0;
}

bool PredictionWriter::PreparesWithPlaces() const {
    // JSON rows carry their row and line numbers and choose their comma by the row number; text
    // and CSV rows hold neither.
    return format_ == OutputFormat::Json;
}

void PredictionWriter::Finish() {
    // Not started here means that no batch was taken: the head is still due, or the JSON tail
    // would close nothing.
    if (!started_) {
        start();
    }
    if (format_ == OutputFormat::Json) {
        out_ << (rows_ > 0 ? "\n  ]\n}\n" : "]\n}\n");
    }
}

void WriteEvaluation(std::ostream& out, const TEvaluation& evaluation, const TJudge& judge,
                     std::string_view actualFrom, OutputFormat format, const OutputStyle& style) {
    const TKnowledgeBase& knowledgeBase = judge.Collection().KnowledgeBase;
    const TTableLayout& layout = judge.Layout();
    const TSelfCheck& confusion = evaluation.Confusion;
    switch (format) {
    case OutputFormat::Text: {
        out << "Actual results: " << actualFrom << '\n';
        out << Shown(EvaluationRowsText(evaluation), style) << '\n';
        out << SelfCheckSummary(confusion, ".") << "\n\n";
        WriteRowsAsText(out, ConfusionRows(confusion, knowledgeBase), style);
        out << '\n';
        WriteRowsAsText(out, RecallPrecisionRows(evaluation, knowledgeBase, "."), style);
        return;
    }
    case OutputFormat::Csv:
        // Just the confusion table, so the output stays one table; recall and precision are left
        // to the other two formats.
        WriteRowsAsCsv(out, ConfusionRows(confusion, knowledgeBase), style);
        return;
    case OutputFormat::Json:
        break;
    }
    std::string text = "{\n  \"actual\": ";
    if (layout.ActualColumn == TTableLayout::kNoColumn) {
        text += "null";
    } else {
        AppendJsonString(text, layout.Columns[layout.ActualColumn], style);
    }
    text += ",\n  \"rows\": " + std::to_string(evaluation.Rows);
    text += ",\n  \"notJudged\": " + std::to_string(evaluation.NotJudged);
    text += ",\n  \"noActual\": " + std::to_string(evaluation.NoActual);
    text += ",\n  \"undeclaredActual\": " + std::to_string(evaluation.UndeclaredActual);
    text += ",\n  \"undeclaredTexts\": [";
    for (std::size_t k = 0; k < evaluation.UndeclaredTexts.size(); ++k) {
        text += k > 0 ? ", " : "";
        AppendJsonString(text, evaluation.UndeclaredTexts[k], style);
    }
    text += "],\n  \"results\": [";
    const auto recall = RecallPrecisionRows(evaluation, knowledgeBase, ".");
    // Row 0 holds the headings, so the results start at 1 and the first comma is due at k 2. The
    // fields are the name, recall and precision.
    for (std::size_t k = 1; k < recall.size(); ++k) {
        text += k > 1 ? ",\n    {" : "\n    {";
        text += "\"result\": ";
        AppendJsonString(text, recall[k][0], style);
        text += ", \"recall\": ";
        AppendJsonString(text, recall[k][1]);
        text += ", \"precision\": ";
        AppendJsonString(text, recall[k][2]);
        text += "}";
    }
    // With the headings alone, size 1, the list closes on its own line as [].
    text += recall.size() > 1 ? "\n  ],\n  \"judged\": " : "],\n  \"judged\": ";
    // The text goes out before WriteSelfCheck, which writes the value of "judged" to the same
    // stream; the brace after it closes the object.
    out << text;
    WriteSelfCheck(out, confusion, knowledgeBase, OutputFormat::Json, style);
    out << "}\n";
}

} // namespace ScoreCli
