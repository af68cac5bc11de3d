#include "classify_output.h"

#include "explain_output.h"

#include <algorithm>

namespace ScoreCli {

namespace {

using namespace BayesU;

bool HasActual(const TJudge& judge) {
    return judge.Layout().ActualColumn != TTableLayout::kNoColumn;
}

} // namespace

PredictionWriter::PredictionWriter(const TJudge& judge, std::ostream& out, OutputFormat format,
                                   const OutputStyle& style, ClassifyColumns columns)
    : judge_(judge), out_(out), format_(format), style_(style), columns_(columns),
      evaluator_(judge) {}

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

void PredictionWriter::fields(std::span<const TCell> cells, const TJudgement& judgement,
                              std::vector<std::string>& out) const {
    out.clear();
    const TTableLayout& layout = judge_.Layout();
    for (const std::size_t column : layout.Carried) {
        out.push_back(Shown(cells[column].Text, style_));
    }
    out.push_back(Shown(PredictionText(judge_, judgement), style_));
    out.push_back(PredictionShareText(judgement, "."));
    // The reason quotes the file's texts with their escapes already.
    out.push_back(StatusText(judgement));
    out.push_back(Shown(LeftOutText(judge_, judgement), style_));
    if (HasActual(judge_)) {
        out.push_back(Shown(cells[layout.ActualColumn].Text, style_));
        out.push_back(RightText(judgement));
    }
    for (const std::string& product : judgement.Products) {
        out.push_back(product);
    }
    if (columns_.products && judgement.Products.empty()) {
        // A row not judged has no products, but its line keeps every column.
        out.resize(out.size() + judge_.Collection().KnowledgeBase.Results.size());
    }
}

void PredictionWriter::appendJson(std::string& out, std::size_t row, std::size_t line,
                                  std::span<const TCell> cells, const TJudgement& judgement) const {
    const TTableLayout& layout = judge_.Layout();
    const TKnowledgeBase& knowledgeBase = judge_.Collection().KnowledgeBase;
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
        for (std::size_t k = 0; k < judgement.Products.size(); ++k) {
            out += k > 0 ? ", " : "";
            AppendJsonString(out, judgement.Products[k]);
        }
        out += "]";
    }
    out += "}";
}

void PredictionWriter::Prepare(const TRowBatch& rows, std::size_t firstRow, std::size_t begin,
                               std::size_t end, std::span<const TJudgement> judgements,
                               std::string& text) {
    if (format_ == OutputFormat::Text) {
        return; // aligned as the rows are taken
    }
    std::vector<std::string> cellTexts;
    for (std::size_t k = begin; k < end; ++k) {
        if (format_ == OutputFormat::Json) {
            appendJson(text, firstRow + k, rows.Line(k), rows.Cells(k), judgements[k]);
            continue;
        }
        fields(rows.Cells(k), judgements[k], cellTexts);
        AppendCsvRecord(text, std::vector<std::string_view>(cellTexts.begin(), cellTexts.end()));
    }
}

void PredictionWriter::writeTextLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (column > 0) {
            line += "  ";
        }
        line += cells[column];
        const std::size_t width = DisplayWidth(cells[column]);
        if (width < widths_[column]) {
            line.append(widths_[column] - width, ' ');
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    line += '\n';
    out_ << line;
}

// The beginning of the output, once the first batch is there (or the table has no rows).
void PredictionWriter::start(const TRowBatch* rows, std::span<const TJudgement> judgements) {
    started_ = true;
    const std::vector<std::string> header = headerFields();
    switch (format_) {
    case OutputFormat::Json: {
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
        text += "],\n  \"rows\": [";
        out_ << text;
        return;
    }
    case OutputFormat::Csv:
        if (columns_.header) {
            std::string record;
            AppendCsvRecord(record, std::vector<std::string_view>(header.begin(), header.end()));
            out_ << record;
        }
        return;
    case OutputFormat::Text:
        break;
    }
    widths_.assign(header.size(), 0);
    auto widen = [this](const std::vector<std::string>& cells) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            widths_[column] = std::max(widths_[column], DisplayWidth(cells[column]));
        }
    };
    if (columns_.header) {
        widen(header);
    }
    std::vector<std::string> cells;
    for (std::size_t k = 0; rows != nullptr && k < rows->Size(); ++k) {
        fields(rows->Cells(k), judgements[k], cells);
        widen(cells);
    }
    if (columns_.header) {
        writeTextLine(header);
    }
}

bool PredictionWriter::Take(const TRowBatch& rows, std::size_t,
                            std::span<const TJudgement> judgements,
                            std::span<const std::string> texts) {
    if (!started_) {
        start(&rows, judgements);
    }
    const TTableLayout& layout = judge_.Layout();
    std::vector<std::string> cells;
    for (std::size_t k = 0; k < rows.Size(); ++k) {
        const std::span<const TCell> row = rows.Cells(k);
        evaluator_.Add(judgements[k], layout.ActualColumn != TTableLayout::kNoColumn
                                          ? row[layout.ActualColumn].Text
                                          : std::string_view());
        if (format_ == OutputFormat::Text) {
            fields(row, judgements[k], cells);
            writeTextLine(cells);
        }
    }
    for (const std::string& text : texts) {
        out_ << text;
    }
    anyRow_ = anyRow_ || rows.Size() > 0;
    // Output that cannot be written stops the reading: nothing more could be said.
    return static_cast<bool>(out_);
}

void PredictionWriter::Finish() {
    if (!started_) {
        start(nullptr, {});
    }
    if (format_ == OutputFormat::Json) {
        out_ << (anyRow_ ? "\n  ]\n}\n" : "]\n}\n");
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
    text += recall.size() > 1 ? "\n  ],\n  \"judged\": " : "],\n  \"judged\": ";
    out << text;
    WriteSelfCheck(out, confusion, knowledgeBase, OutputFormat::Json, style);
    out << "}\n";
}

} // namespace ScoreCli
