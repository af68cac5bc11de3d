#include "table_scan.h"

#include "collection_texts.h"
#include "column_roles.h"
#include "file_names.h"
#include "message_text.h"
#include "scan_codes.h"
#include "text_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace TableImport {

namespace {

using BayesU::QuotedText;

std::string plural(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "column 3", with its neighbours' names when it has none of its own.
std::string columnWithoutName(const std::vector<TColumn>& columns, std::size_t index) {
    std::string text = "column " + std::to_string(index + 1) + " has no name";
    const bool before = index > 0 && !columns[index - 1].Name.empty();
    const bool after = index + 1 < columns.size() && !columns[index + 1].Name.empty();
    if (before && after) {
        text += " (between " + QuotedText(columns[index - 1].Name) + " and " +
                QuotedText(columns[index + 1].Name) + ")";
    } else if (before) {
        text += " (after " + QuotedText(columns[index - 1].Name) + ")";
    } else if (after) {
        text += " (before " + QuotedText(columns[index + 1].Name) + ")";
    }
    return text;
}

// The columns a row is counted in: the result first, then the value sets.
TImportedColumn& importedColumn(TTableScan& scan, std::size_t index) {
    return index == 0 ? scan.Result : scan.ValueColumns[index - 1];
}
const TImportedColumn& importedColumn(const TTableScan& scan, std::size_t index) {
    return index == 0 ? scan.Result : scan.ValueColumns[index - 1];
}

class ScanSink : public TPieceSink {
  public:
    ScanSink(const TImportOptions& options, TTableScan& scan)
        : options_(options), scan_(scan), codes_(std::make_shared<RowCodes>()) {}

    bool Header(const TTableHead& header, TProblem& problem) override;
    bool Row(std::size_t line, std::span<const TCell> fields, TProblem& problem) override;
    std::unique_ptr<TPieceSink> Fork() const override;
    void Merge(TPieceSink& later, std::size_t lineOffset) override;
    // Once every row is read: the piece this sink read itself comes first.
    void Finish() {
        if (scan_.Pieces.empty()) {
            scan_.Pieces.push_back(ownPiece());
        }
    }

  private:
    // A sink for a later piece, with a scan of its own.
    ScanSink(const TImportOptions& options, std::unique_ptr<TTableScan> own)
        : options_(options), own_(std::move(own)), scan_(*own_),
          codes_(std::make_shared<RowCodes>()) {
        pointAtColumns();
    }

    bool fail(TProblem& problem, std::size_t line, std::string reason) {
        problem = TProblem{line, std::move(reason)};
        return false;
    }
    bool choose(const TTableHead& header, std::vector<TColumnChoice>& choices, TProblem& problem);
    bool checkChoices(const TTableHead& header, const std::vector<TColumnChoice>& choices,
                      TProblem& problem);
    bool importColumn(const TTableHead& header, std::size_t index, const TColumnChoice& choice,
                      std::vector<std::string>& lowered, TProblem& problem);
    // The code of a cell (0 for a missing one, the number of its spelling + 1 otherwise),
    // counted, or kRefused with Problem. The usual cell, present and spelled as one before it,
    // takes the short way: one lookup and one count, inline in the row's loop; the rest is out
    // of the way, so that the loop keeps what it needs in registers.
    static constexpr std::uint32_t kRefused = UINT32_MAX;
    [[gnu::always_inline]] std::uint32_t count(TImportedColumn& column, const TCell& field,
                                               std::size_t line, TProblem& problem) {
        // A declared column's cell counts so too once its text is found among the declared.
        if (!field.Missing) [[likely]] {
            const std::uint32_t code = column.Tally.CountSeen(field.Text);
            if (code != 0) [[likely]] {
                return code;
            }
        }
        return countOther(column, field, line, problem);
    }
    [[gnu::cold, gnu::noinline]] std::uint32_t
    countOther(TImportedColumn& column, const TCell& field, std::size_t line, TProblem& problem);
    // The columns a row is counted in, the result first.
    void pointAtColumns() {
        imported_.clear();
        imported_.push_back(&scan_.Result);
        for (TImportedColumn& column : scan_.ValueColumns) {
            imported_.push_back(&column);
        }
    }
    bool declare(TImportedColumn& column, const std::string& text, TTextRole role,
                 TProblem& problem);
    std::string subject(const TImportedColumn& column, std::string_view text, TTextRole role,
                        bool declared) const {
        return std::string(declared ? "declared " : "") +
               (role == TTextRole::Result ? "result " : "value ") + QuotedText(text) +
               " in column " + QuotedText(column.Name);
    }
    TScanPiece ownPiece() const;

    const TImportOptions& options_;
    std::unique_ptr<TTableScan> own_;
    TTableScan& scan_;
    std::vector<TImportedColumn*> imported_;
    std::shared_ptr<RowCodes> codes_;
};

// The choices from the options' names: the result column, the columns left out, the bins.
bool ScanSink::choose(const TTableHead& header, std::vector<TColumnChoice>& choices,
                      TProblem& problem) {
    const std::vector<TColumn>& columns = header.Columns;
    if (!options_.Columns.empty()) {
        if (options_.Columns.size() != columns.size()) {
            return fail(problem, header.Line,
                        "the table has " + std::to_string(columns.size()) + " columns, not the " +
                            std::to_string(options_.Columns.size()) + " of the plan");
        }
        choices = options_.Columns;
        return true;
    }
    const std::size_t named = NamedColumns(header);
    if (named == 0) {
        return fail(problem, header.Line, "the header line names no column");
    }
    choices.assign(columns.size(), TColumnChoice{TColumnRole::ValueSet, options_.Bins});
    for (std::size_t i = named; i < columns.size(); ++i) {
        choices[i].Role = TColumnRole::LeftOut;
        scan_.UnnamedEmpty.push_back(i);
    }
    for (const std::string& name : options_.SkipColumns) {
        const std::vector<std::size_t> found = ColumnsNamed(columns, name);
        if (found.empty()) {
            return fail(problem, header.Line,
                        "there is no column " + QuotedText(name) + " to leave out");
        }
        for (const std::size_t i : found) {
            choices[i].Role = TColumnRole::LeftOut;
        }
    }
    for (const TColumnBinning& own : options_.ColumnBins) {
        const std::vector<std::size_t> found = ColumnsNamed(columns, own.Column);
        if (found.empty()) {
            return fail(problem, header.Line,
                        "there is no column " + QuotedText(own.Column) +
                            (own.Binning.Kind == TBinKind::Cuts ? " to cut" : " to keep unbinned"));
        }
        for (const std::size_t i : found) {
            choices[i].Binning = own.Binning;
        }
    }
    std::size_t result = ResultColumn(header);
    if (options_.ResultColumn.empty()) {
        if (result == kNoColumn) {
            return fail(problem, header.Line,
                        "no column can hold the results; name the result column with --result");
        }
        if (choices[result].Role == TColumnRole::LeftOut) {
            return fail(problem, header.Line,
                        "the last column, which holds the results, is left out; name the "
                        "result column with --result");
        }
    } else {
        const std::vector<std::size_t> found = ColumnsNamed(columns, options_.ResultColumn);
        if (found.size() != 1) {
            return fail(problem, header.Line,
                        (found.empty() ? "there is no column " : "more than one column is named ") +
                            QuotedText(options_.ResultColumn));
        }
        result = found.front();
        if (choices[result].Role == TColumnRole::LeftOut) {
            return fail(problem, header.Line,
                        "the result column " + QuotedText(options_.ResultColumn) + " is left out");
        }
    }
    choices[result].Role = TColumnRole::Result;
    // A result is binned only at cut points of its own (--cut): --bins and the default are for
    // the value sets.
    if (choices[result].Binning.Kind != TBinKind::Cuts) {
        choices[result].Binning = TBinning{};
    }
    return true;
}

// One result column, and no column imported that is not a category.
bool ScanSink::checkChoices(const TTableHead& header, const std::vector<TColumnChoice>& choices,
                            TProblem& problem) {
    const std::vector<TColumn>& columns = header.Columns;
    const auto results = std::count_if(choices.begin(), choices.end(), [](const auto& choice) {
        return choice.Role == TColumnRole::Result;
    });
    if (results != 1) {
        return fail(problem, header.Line, "the plan must choose one result column");
    }
    // Columns that are not categories are named all at once: each needs the same remedy.
    std::string notNominal;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool binned = columns[i].Numeric && choices[i].Binning.Kind != TBinKind::None;
        // Numbers that are results stay numbers, each a result of its own.
        const bool numberResults = columns[i].Numeric && choices[i].Role == TColumnRole::Result;
        if (choices[i].Role != TColumnRole::LeftOut && !columns[i].OtherType.empty() && !binned &&
            !numberResults) {
            notNominal += (notNominal.empty() ? "" : ", ") + QuotedText(columns[i].Name) + " (" +
                          columns[i].OtherType + ")";
        }
    }
    if (!notNominal.empty()) {
        return fail(problem, header.Line,
                    "attributes that are not nominal: " + notNominal +
                        "; naive Bayes over categories needs them binned into nominal "
                        "attributes first, or leave them out with --skip-column");
    }
    return true;
}

// Column Index as the result or a value set, with the values the header declares for it.
// Lowered holds the value sets' names so far, lower-cased.
bool ScanSink::importColumn(const TTableHead& header, std::size_t index,
                            const TColumnChoice& choice, std::vector<std::string>& lowered,
                            TProblem& problem) {
    const TColumn& column = header.Columns[index];
    if (column.Name.empty()) {
        return fail(problem, column.Line, columnWithoutName(header.Columns, index));
    }
    const bool isResult = choice.Role == TColumnRole::Result;
    TImportedColumn imported;
    imported.Name = column.Name;
    imported.Index = index;
    imported.Line = column.Line;
    imported.Binning = choice.Binning;
    imported.Numeric = column.Numeric;
    if (!isResult) {
        const std::string why = WhyNotHoldable(column.Name, TTextRole::Name);
        if (!why.empty()) {
            return fail(problem, column.Line,
                        "column " + std::to_string(index + 1) + " (" + QuotedText(column.Name) +
                            "): " + why);
        }
        std::string key = BayesU::LowerCase(column.Name);
        if (std::find(lowered.begin(), lowered.end(), key) != lowered.end()) {
            return fail(problem, column.Line,
                        "two columns are named " + QuotedText(column.Name) +
                            " (letter case does not matter)");
        }
        lowered.push_back(std::move(key));
    }
    TImportedColumn& target = isResult ? (scan_.Result = std::move(imported))
                                       : scan_.ValueColumns.emplace_back(std::move(imported));
    const TTextRole role = isResult ? TTextRole::Result : TTextRole::Value;
    for (const std::string& declared : column.Declared) {
        if (!declare(target, declared, role, problem)) {
            return false;
        }
    }
    target.Declared = header.DeclaresValues && column.OtherType.empty();
    if (options_.MissingAs) {
        const std::string why = WhyNotHoldable(*options_.MissingAs, role);
        if (!why.empty()) {
            return fail(problem, 0,
                        "the value for a missing cell " + QuotedText(*options_.MissingAs) +
                            " cannot be a " + (isResult ? "result" : "value") + ": " + why);
        }
    }
    return true;
}

bool ScanSink::Header(const TTableHead& header, TProblem& problem) {
    scan_.Columns = header.Columns.size();
    std::vector<TColumnChoice> choices;
    if (!choose(header, choices, problem) || !checkChoices(header, choices, problem)) {
        return false;
    }
    std::vector<std::string> lowered;
    for (std::size_t i = 0; i < header.Columns.size(); ++i) {
        if (choices[i].Role != TColumnRole::LeftOut &&
            !importColumn(header, i, choices[i], lowered, problem)) {
            return false;
        }
    }
    if (scan_.ValueColumns.empty()) {
        return fail(problem, header.Line,
                    "no column is left besides the result column " + QuotedText(scan_.Result.Name));
    }
    scan_.MissingAs = options_.MissingAs;
    pointAtColumns();
    return true;
}

bool ScanSink::declare(TImportedColumn& column, const std::string& text, TTextRole role,
                       TProblem& problem) {
    const std::string why = WhyNotHoldable(text, role);
    if (!why.empty()) {
        return fail(problem, column.Line, subject(column, text, role, true) + ": " + why);
    }
    bool added = false;
    const std::uint32_t number = column.Tally.Count(text, column.Line, added);
    --column.Tally.Counts[number]; // declared, not yet used
    return true;
}

std::uint32_t ScanSink::countOther(TImportedColumn& column, const TCell& field, std::size_t line,
                                   TProblem& problem) {
    if (field.Missing) {
        column.Tally.CountMissing(line);
        return 0;
    }
    const TTextRole role = &column == &scan_.Result ? TTextRole::Result : TTextRole::Value;
    if (column.Declared && !column.Tally.Spellings.Find(field.Text)) {
        fail(problem, line, subject(column, field.Text, role, false) + " is not declared");
        return kRefused;
    }
    bool added = false;
    const std::uint32_t number = column.Tally.Count(field.Text, line, added);
    if (!added) {
        return number + 1;
    }
    if (column.Numeric && std::isnan(column.Tally.Numbers[number])) {
        fail(problem, line,
             subject(column, field.Text, role, false) + " is not a number, which the " +
                 "attribute declares");
        return kRefused;
    }
    const std::string why = WhyNotHoldable(field.Text, role);
    if (!why.empty()) {
        fail(problem, line, subject(column, field.Text, role, false) + ": " + why);
        return kRefused;
    }
    return number + 1;
}

bool ScanSink::Row(std::size_t line, std::span<const TCell> fields, TProblem& problem) {
    for (const std::size_t unnamed : scan_.UnnamedEmpty) {
        if (!fields[unnamed].Missing) {
            return fail(problem, line,
                        "a value in column " + std::to_string(unnamed + 1) +
                            ", which has no name in the header line");
        }
    }
    // A case needs its result; a missing value becomes MissingAs when there is one.
    bool missing = fields[scan_.Result.Index].Missing;
    if (!scan_.MissingAs) {
        TImportedColumn* alone = nullptr;
        std::size_t missingValues = 0;
        for (TImportedColumn& column : scan_.ValueColumns) {
            if (fields[column.Index].Missing) {
                alone = &column;
                ++missingValues;
            }
        }
        if (missingValues == 1 && !missing) {
            ++alone->RowsLeftOutForItAlone;
        }
        missing = missing || missingValues != 0;
    }
    if (missing) {
        if (scan_.LeftOutLines.size() < kLeftOutLinesKept) {
            scan_.LeftOutLines.push_back(line);
        }
        ++scan_.RowsLeftOut;
        for (TImportedColumn* column : imported_) {
            const TCell& field = fields[column->Index];
            if (!field.Missing && !column->Declared) {
                column->Tally.SeeLeftOut(field.Text, line);
            }
        }
        return true;
    }
    RowCodes& codes = *codes_;
    char* out = codes.StartRow(imported_.size());
    for (TImportedColumn* column : imported_) {
        const std::uint32_t code = count(*column, fields[column->Index], line, problem);
        if (code == kRefused) [[unlikely]] {
            return false;
        }
        out = RowCodes::Put(out, code);
    }
    codes.EndRow(out);
    ++scan_.Cases;
    return true;
}

std::unique_ptr<TPieceSink> ScanSink::Fork() const {
    auto own = std::make_unique<TTableScan>(scan_);
    return std::unique_ptr<TPieceSink>(new ScanSink(options_, std::move(own)));
}

TScanPiece ScanSink::ownPiece() const {
    TScanPiece piece;
    piece.Codes = codes_;
    piece.Cases = scan_.Cases;
    for (std::size_t c = 0; c <= scan_.ValueColumns.size(); ++c) {
        const ColumnTally& tally = importedColumn(scan_, c).Tally;
        std::vector<std::uint32_t> same(tally.Spellings.Size());
        for (std::uint32_t i = 0; i < same.size(); ++i) {
            same[i] = i;
        }
        piece.Spellings.push_back(std::move(same));
        piece.Counts.push_back(tally.Counts);
        piece.Missing.push_back(tally.Missing);
    }
    return piece;
}

void ScanSink::Merge(TPieceSink& later, std::size_t lineOffset) {
    // The rows read here come first; their counts are taken before the later ones join them.
    Finish();
    const TTableScan& from = *static_cast<ScanSink&>(later).own_;
    TScanPiece piece;
    piece.Codes = static_cast<ScanSink&>(later).codes_;
    piece.Cases = from.Cases;
    for (std::size_t c = 0; c <= scan_.ValueColumns.size(); ++c) {
        const ColumnTally& tally = importedColumn(from, c).Tally;
        piece.Spellings.push_back(importedColumn(scan_, c).Tally.Absorb(tally, lineOffset));
        piece.Counts.push_back(tally.Counts);
        piece.Missing.push_back(tally.Missing);
    }
    scan_.Pieces.push_back(std::move(piece));
    scan_.Cases += from.Cases;
    scan_.RowsLeftOut += from.RowsLeftOut;
    for (std::size_t c = 0; c < scan_.ValueColumns.size(); ++c) {
        scan_.ValueColumns[c].RowsLeftOutForItAlone += from.ValueColumns[c].RowsLeftOutForItAlone;
    }
    for (const std::size_t line : from.LeftOutLines) {
        if (scan_.LeftOutLines.size() < kLeftOutLinesKept) {
            scan_.LeftOutLines.push_back(line + lineOffset);
        }
    }
}

// The most counts of a spelling with a result kept for one column cut by the results (8 bytes
// each).
constexpr std::size_t kMostCountsByResult = std::size_t{1} << 24;

// Whether the column's cut points are to be chosen by the results: it is binned so, and
// holds numbers enough to bin.
bool cutByResults(const TImportedColumn& column) {
    return column.Binning.Kind == TBinKind::Entropy && !column.Declared &&
           column.Tally.AllNumbers() && column.Tally.NumberCounts().size() > column.Binning.Count;
}

// The cut points by the results of a column's numbers, from the cells of each of its spellings
// with each result (CountByResult).
std::vector<double> cutsByResults(const ColumnTally& tally, std::span<const std::uint64_t> byResult,
                                  std::size_t results) {
    std::vector<std::uint32_t> spellings;
    for (std::uint32_t i = 0; i < tally.Spellings.Size(); ++i) {
        if (!std::isnan(tally.Numbers[i]) && tally.Counts[i] != 0) {
            spellings.push_back(i);
        }
    }
    std::sort(spellings.begin(), spellings.end(), [&tally](std::uint32_t a, std::uint32_t b) {
        return tally.Numbers[a] < tally.Numbers[b];
    });
    // "5" and "5.0" are one number.
    std::vector<double> numbers;
    std::vector<std::uint64_t> counts;
    for (const std::uint32_t i : spellings) {
        if (numbers.empty() || numbers.back() != tally.Numbers[i]) {
            numbers.push_back(tally.Numbers[i]);
            counts.resize(counts.size() + results, 0);
        }
        const std::size_t at = counts.size() - results;
        for (std::size_t r = 0; r < results; ++r) {
            counts[at + r] += byResult[i * results + r];
        }
    }
    return EntropyCuts(numbers, counts, results);
}

} // namespace

bool SettleValues(const ColumnTally& tally, std::string_view name, bool isResult,
                  const TBinning& binning, const std::optional<std::string>& missingAs,
                  TColumnValues& values, std::vector<std::string>& notes, TProblem& problem,
                  std::span<const std::uint64_t> byResult, std::size_t results) {
    values = TColumnValues{};
    const std::string kind = isResult ? "result " : "value ";
    const std::vector<TNumberCount> numbers =
        binning.Kind == TBinKind::None ? std::vector<TNumberCount>{} : tally.NumberCounts();
    std::string text;
    std::size_t textLine = 0;
    if (binning.Kind == TBinKind::Cuts && tally.FirstText(text, textLine)) {
        problem =
            TProblem{textLine, "column " + QuotedText(name) + " is to be cut at numbers, but " +
                                   QuotedText(text) + " is not a number"};
        return false;
    }
    // A column of a single number holds one value, whatever it is made of.
    values.Binned = binning.Kind != TBinKind::None && tally.AllNumbers() &&
                    (binning.Kind == TBinKind::Cuts || numbers.size() > 1);
    values.OfSpelling.resize(tally.Spellings.Size());
    if (values.Binned) {
        // Few numbers are each an interval of their own, by every binning but the person's
        // own cuts: what bins would lump together there is nothing to lump.
        const std::size_t most = binning.Kind == TBinKind::Entropy ? kDefaultBins : binning.Count;
        values.Cuts = binning.Kind != TBinKind::Cuts && numbers.size() <= most
                          ? CutsBetween(numbers)
                      : binning.Kind == TBinKind::Entropy ? cutsByResults(tally, byResult, results)
                                                          : ComputeCuts(numbers, binning);
        if (values.Cuts.empty()) {
            // One interval: the column is left out (settleValueColumns).
            values.OfSpelling.assign(tally.Spellings.Size(), TColumnValues::kNone);
            return true;
        }
        values.Texts = IntervalTexts(values.Cuts);
        values.Counts.assign(values.Texts.size(), 0);
        for (std::uint32_t i = 0; i < tally.Spellings.Size(); ++i) {
            const auto interval =
                static_cast<std::uint32_t>(IntervalOf(values.Cuts, tally.Numbers[i]));
            values.OfSpelling[i] = interval;
            values.Counts[interval] += tally.Counts[i];
        }
    } else {
        std::unordered_map<std::string, std::uint32_t> byText;
        for (std::uint32_t i = 0; i < tally.Spellings.Size(); ++i) {
            const std::string_view spelling = tally.Spellings.Spelling(i);
            const auto [found, isNew] = byText.try_emplace(
                BayesU::LowerCase(spelling), static_cast<std::uint32_t>(values.Texts.size()));
            if (isNew) {
                values.Texts.emplace_back(spelling);
                values.Counts.push_back(0);
            } else {
                notes.push_back("line " + std::to_string(tally.FirstLines[i]) + ": " + kind +
                                QuotedText(spelling) + " in column " + QuotedText(name) +
                                " is taken as " + QuotedText(values.Texts[found->second]) +
                                " (letter case does not matter)");
            }
            values.OfSpelling[i] = found->second;
            values.Counts[found->second] += tally.Counts[i];
        }
    }
    if (missingAs && tally.Missing != 0) {
        const std::string key = BayesU::LowerCase(*missingAs);
        for (std::uint32_t i = 0;
             i < values.Texts.size() && values.OfMissing == TColumnValues::kNone; ++i) {
            if (BayesU::LowerCase(values.Texts[i]) == key) {
                values.OfMissing = i;
                values.MissingJoinsAValue = true;
            }
        }
        if (values.OfMissing == TColumnValues::kNone) {
            values.OfMissing = static_cast<std::uint32_t>(values.Texts.size());
            values.Texts.push_back(*missingAs);
            values.Counts.push_back(0);
        }
        values.Counts[values.OfMissing] += tally.Missing;
    }
    return true;
}

std::vector<std::string> JoinEmptyIntervals(TColumnValues& values) {
    const std::size_t intervals = values.Cuts.size() + 1;
    if (!values.Binned || values.Cuts.empty() || values.Texts.size() != intervals) {
        return {};
    }
    std::vector<double> cuts;
    std::vector<std::uint64_t> counts{values.Counts[0]};
    std::vector<std::uint32_t> joined(intervals, 0); // per interval, the one it becomes
    std::vector<std::string> empty;
    for (std::size_t i = 0; i < intervals; ++i) {
        if (values.Counts[i] == 0) {
            empty.push_back(values.Texts[i]);
        }
        if (i == 0) {
            continue;
        }
        if (values.Counts[i] != 0 && counts.back() != 0) {
            cuts.push_back(values.Cuts[i - 1]);
            counts.push_back(0);
        }
        counts.back() += values.Counts[i];
        joined[i] = static_cast<std::uint32_t>(counts.size() - 1);
    }
    if (empty.empty()) {
        return {};
    }
    for (std::uint32_t& value : values.OfSpelling) {
        value = joined[value];
    }
    values.Cuts = std::move(cuts);
    values.Texts = IntervalTexts(values.Cuts);
    values.Counts = std::move(counts);
    return empty;
}

namespace {

// The values of a column once all its cells are counted. ByResult: for a column cut by the
// results, the cells of each spelling with each result (CountByResult).
bool settle(TImportedColumn& column, bool isResult, const TImportOptions& options, TTableScan& scan,
            TProblem& problem, std::span<const std::uint64_t> byResult = {}) {
    // A nominal attribute's values are declared texts, numbers or not: never binned.
    const TBinning binning = column.Declared ? TBinning{} : column.Binning;
    if (!SettleValues(column.Tally, column.Name, isResult, binning, scan.MissingAs, column.Values,
                      scan.Notes, problem, byResult, scan.Result.Values.Texts.size())) {
        return false;
    }
    if (options.MissingAsMustBeNew && column.Values.MissingJoinsAValue) {
        problem = TProblem{0, "the value for a missing cell " + QuotedText(*scan.MissingAs) +
                                  " is a value of column " + QuotedText(column.Name) + " already"};
        return false;
    }
    return true;
}

// Joins a list of quoted texts: "a", "b".
std::string quotedList(const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& text : texts) {
        list += (list.empty() ? "" : ", ") + QuotedText(text);
    }
    return list;
}

// The results' intervals that no row falls in, joined to their neighbours, told in a remark.
void joinEmptyResultIntervals(TTableScan& scan) {
    TColumnValues& values = scan.Result.Values;
    const std::vector<std::string> empty = JoinEmptyIntervals(values);
    if (empty.empty()) {
        return;
    }
    const bool one = empty.size() == 1;
    const std::string text =
        std::string(one ? "the results' interval " : "the results' intervals ") +
        quotedList(empty) +
        (one ? " has no row and is joined to its neighbour"
             : " have no row and are joined to their neighbours") +
        ", which gives the results " + quotedList(values.Texts) +
        ": a result without cases would score above every other";
    scan.Remarks.push_back(TRemark{text, text});
}

// A declared result that no row has would be scored above every result that has cases, so it
// is not written.
void dropUnusedResults(TTableScan& scan) {
    TColumnValues& values = scan.Result.Values;
    std::vector<std::uint32_t> renumbered(values.Texts.size(), TColumnValues::kNone);
    std::vector<std::string> kept;
    std::vector<std::uint64_t> counts;
    std::string dropped;
    std::size_t droppedCount = 0;
    for (std::size_t i = 0; i < values.Texts.size(); ++i) {
        if (values.Counts[i] == 0) {
            dropped += (dropped.empty() ? "" : ", ") + QuotedText(values.Texts[i]);
            ++droppedCount;
            continue;
        }
        renumbered[i] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(values.Texts[i]);
        counts.push_back(values.Counts[i]);
    }
    if (droppedCount == 0) {
        return;
    }
    for (std::uint32_t& value : values.OfSpelling) {
        value = renumbered[value];
    }
    if (values.OfMissing != TColumnValues::kNone) {
        values.OfMissing = renumbered[values.OfMissing];
    }
    values.Texts = std::move(kept);
    values.Counts = std::move(counts);
    std::string text =
        std::string(droppedCount == 1 ? "the declared result " : "the declared results ") +
        dropped + (droppedCount == 1 ? " has" : " have") + " no row and " +
        (droppedCount == 1 ? "is" : "are") +
        " left out: a result without cases would score above every other";
    scan.Remarks.push_back(TRemark{text, text});
}

void addRemarks(TTableScan& scan) {
    if (scan.ReadNotes.NotUtf8Line != 0) {
        const std::string text = "the table is not UTF-8 (line " +
                                 std::to_string(scan.ReadNotes.NotUtf8Line) +
                                 " is the first that is not) and is read as Windows-1252";
        scan.Remarks.insert(scan.Remarks.begin(),
                            TRemark{text + " (--encoding chooses the encoding)", text});
    }
    constexpr std::uint64_t kRowsForOwnValues = 10;
    const std::size_t results = scan.Result.Values.Texts.size();
    if (scan.Cases >= kRowsForOwnValues && 2 * results > scan.Cases) {
        const std::string text = "column " + QuotedText(scan.Result.Name) + " gives " +
                                 plural(results, "result", "results") + " for " +
                                 plural(scan.Cases, "case", "cases") +
                                 ": most cases have a result of their own; ";
        scan.Remarks.push_back(TRemark{text + "name the result column with --result",
                                       text + "another column may hold the results"});
    }
    // Numbers as results are kept as they are written; past a few of them they are likely a
    // measurement, which cut points of the person's own make results of.
    constexpr std::size_t kFewNumberResults = 10;
    if (!scan.Result.Values.Binned && scan.Result.Tally.AllNumbers() &&
        results > kFewNumberResults) {
        const std::string text = "the results of column " + QuotedText(scan.Result.Name) + " are " +
                                 std::to_string(results) + " numbers, each a result of its own";
        scan.Remarks.push_back(
            TRemark{text + "; --cut " + scan.Result.Name + "=CUTS makes intervals of them",
                    text + "; cut points of your own make intervals of them"});
    }
    // A column such as a row number tells nothing about the result, and it makes the
    // collection no less valid, so it only earns a hint.
    for (const TImportedColumn& column : scan.ValueColumns) {
        const auto used = static_cast<std::uint64_t>(
            std::count_if(column.Tally.Counts.begin(), column.Tally.Counts.end(),
                          [](std::uint64_t count) { return count != 0; }));
        if (scan.Cases >= kRowsForOwnValues && used == scan.Cases) {
            const std::string text =
                "every row has a value of its own in column " + QuotedText(column.Name);
            // The window's person chose the column's intervals, in which the rows share
            // values; the command line's note is on the column as the table writes it.
            const bool ownValues = !column.Values.Binned || column.Values.Texts.size() >= used;
            scan.Remarks.push_back(TRemark{text + "; --skip-column leaves it out",
                                           ownValues
                                               ? text + ", which tells nothing about the results; "
                                                        "import it again with the column left out"
                                               : std::string()});
        }
    }
}

// The value columns' values, the result's settled. A column cut by the results into one
// interval tells nothing about them and is left out, unless no other column would be left: then
// such columns are binned by frequency, so that the table is still imported.
bool settleValueColumns(TTableScan& scan, const TImportOptions& options, TProblem& problem) {
    std::vector<std::size_t> byResults;
    const std::size_t results = scan.Result.Values.Texts.size();
    for (std::size_t c = 0; c < scan.ValueColumns.size(); ++c) {
        TImportedColumn& column = scan.ValueColumns[c];
        if (!cutByResults(column)) {
            continue;
        }
        // The cells of each spelling with each result are counted, and the cuts looked for,
        // in time and memory of spellings x results: past a bound, bins by frequency.
        if (column.Tally.Spellings.Size() >
            kMostCountsByResult / std::max<std::size_t>(results, 1)) {
            column.Binning = DefaultFrequencyBinning();
            const std::string text =
                "column " + QuotedText(column.Name) + " has too many distinct " + "numbers for " +
                plural(results, "result", "results") + " to be cut by them: binned into " +
                std::to_string(kDefaultBins) + " intervals of about as many cells each instead";
            scan.Remarks.push_back(TRemark{text, text});
            continue;
        }
        byResults.push_back(c);
    }
    const std::vector<std::vector<std::uint64_t>> counts = CountByResult(scan, byResults);
    std::vector<std::size_t> oneInterval;
    for (std::size_t c = 0, k = 0; c < scan.ValueColumns.size(); ++c) {
        TImportedColumn& column = scan.ValueColumns[c];
        const bool cut = k < byResults.size() && byResults[k] == c;
        if (!settle(column, false, options, scan, problem,
                    cut ? std::span<const std::uint64_t>(counts[k++])
                        : std::span<const std::uint64_t>())) {
            return false;
        }
        if (cut && column.Values.Cuts.empty()) {
            oneInterval.push_back(c);
        }
    }
    if (oneInterval.empty()) {
        return true;
    }
    if (oneInterval.size() == scan.ValueColumns.size()) {
        std::string names;
        for (TImportedColumn& column : scan.ValueColumns) {
            names += (names.empty() ? "" : ", ") + QuotedText(column.Name);
            column.Binning = DefaultFrequencyBinning();
            if (!settle(column, false, options, scan, problem)) {
                return false;
            }
        }
        const std::string text =
            "the results do not change with the numbers of " + names +
            " enough to cut them, and nothing else is left to import: " + "binned into " +
            std::to_string(kDefaultBins) + " intervals of about as many cells each instead";
        scan.Remarks.push_back(TRemark{text, text});
        return true;
    }
    for (const std::size_t c : oneInterval) {
        const TImportedColumn& column = scan.ValueColumns[c];
        const std::string text = "column " + QuotedText(column.Name) +
                                 " is left out: the results do not change with its numbers " +
                                 "enough to cut them, so it tells nothing about them";
        // Which rows to keep was decided as they were read, before the cuts were known.
        const std::uint64_t rows = column.RowsLeftOutForItAlone;
        const std::string rowsText = rows == 0 ? std::string()
                                               : "; " + plural(rows, "row", "rows") +
                                                     " left out only for a missing cell in it " +
                                                     (rows == 1 ? "stays" : "stay") + " left out";
        scan.Remarks.push_back(TRemark{
            text + rowsText +
                (rows == 0 ? " (--bins or --cut bins it all the same)"
                           : " (--skip-column keeps them, --bins or --cut bins the column)"),
            text + rowsText +
                (rows == 0 ? "" : "; import it again with the column left out to keep them")});
    }
    LeaveOutValueColumns(scan, oneInterval);
    return true;
}

// Where the separator is not a comma, a column whose every present cell is a number written
// with a decimal comma holds numbers (as Excel writes them in a German or French locale), and
// those of a binned column are told in a remark.
void readDecimalCommas(TTableScan& scan) {
    if (scan.Format != TTableFormat::Csv || scan.Read.Separator == ',') {
        return;
    }
    const auto read = [](TImportedColumn& column) {
        column.DecimalCommas = !column.Declared && column.Tally.ReadDecimalCommas();
    };
    read(scan.Result);
    for (TImportedColumn& column : scan.ValueColumns) {
        read(column);
    }
}

void remarkDecimalCommas(TTableScan& scan) {
    const auto remark = [&scan](const TImportedColumn& column) {
        if (!column.DecimalCommas || !column.Values.Binned) {
            return;
        }
        std::string example;
        for (std::uint32_t i = 0; i < column.Tally.Spellings.Size() && example.empty(); ++i) {
            const std::string_view spelling = column.Tally.Spellings.Spelling(i);
            if (spelling.find(',') != std::string_view::npos) {
                example = QuotedText(spelling) + " for " + NumberText(column.Tally.Numbers[i]);
            }
        }
        const std::string text = "column " + QuotedText(column.Name) +
                                 " holds numbers with a decimal comma (" + example +
                                 ") and is read so";
        scan.Remarks.push_back(TRemark{text, text});
    };
    remark(scan.Result);
    for (const TImportedColumn& column : scan.ValueColumns) {
        remark(column);
    }
}

// A value set that holds one value in every row tells nothing about the results, and a
// collection could not hold it: it is left out, unless it is all that is left. A plan's choice
// of it, which the plan tells the person beforehand (CheckPlan), is refused instead.
bool leaveOutSingleValues(TTableScan& scan, const TImportOptions& options, TProblem& problem) {
    std::vector<std::size_t> single;
    for (std::size_t c = 0; c < scan.ValueColumns.size(); ++c) {
        if (scan.ValueColumns[c].Values.Texts.size() < 2) {
            single.push_back(c);
        }
    }
    if (single.empty()) {
        return true;
    }
    const auto holds = [](const TImportedColumn& column) {
        const std::vector<std::string>& texts = column.Values.Texts;
        return texts.empty() ? std::string("no value") : "the value " + QuotedText(texts[0]);
    };
    if (single.size() == scan.ValueColumns.size() || !options.Columns.empty()) {
        const TImportedColumn& column = scan.ValueColumns[single.front()];
        const std::vector<std::string>& texts = column.Values.Texts;
        problem = TProblem{0, "column " + QuotedText(column.Name) + " holds " +
                                  (texts.empty() ? std::string("no value")
                                                 : "only the value " + QuotedText(texts[0])) +
                                  "; a value set needs at least two"};
        return false;
    }
    for (const std::size_t c : single) {
        const TImportedColumn& column = scan.ValueColumns[c];
        const std::string text = "column " + QuotedText(column.Name) + " is left out: it holds " +
                                 holds(column) +
                                 " in every row, which tells nothing about the results";
        scan.Remarks.push_back(TRemark{text, text});
    }
    LeaveOutValueColumns(scan, single);
    return true;
}

} // namespace

TProblem NotImportable(const TOpenedTable& table) {
    switch (table.Kind()) {
    case TTableKind::NotText:
        return table.NotText();
    case TTableKind::Collection:
        return TProblem{0, "it is a collection file already: load it as it is"};
    case TTableKind::Csv:
    case TTableKind::Arff:
        break;
    }
    return {};
}

namespace {

// One reading of the table and what it comes to. FewResults: refused because the rows left out
// for a missing cell leave fewer than two results, or none; Results says how many.
bool scanOnce(const TOpenedTable& table, const TImportOptions& options, TTableScan& scan,
              TProblem& problem, TProgress* progress, bool& fewResults, std::size_t& results) {
    const TTableBytes& bytes = table.Bytes();
    const TTableFormat format = table.Format();
    std::optional<ScanSink> sink;
    const auto freshSink = [&]() -> TPieceSink& {
        scan = TTableScan{};
        scan.Format = format;
        scan.Read = options.Read;
        scan.TableName = BayesU::FileNamePart(bytes.Name());
        return sink.emplace(options, scan);
    };
    TReadOutcome outcome;
    if (!ReadWholeTable(bytes, format, options.Read, freshSink, problem, outcome, progress,
                        options.Pieces)) {
        return false;
    }
    sink->Finish();
    scan.Read.Separator = outcome.Separator;
    scan.Read.Encoding = outcome.Encoding;
    scan.ReadNotes = outcome.Notes;

    const auto fail = [&problem](std::string reason) {
        problem = TProblem{0, std::move(reason)};
        return false;
    };
    readDecimalCommas(scan);
    fewResults = false;
    results = 0;
    if (scan.Cases == 0) {
        fewResults = scan.RowsLeftOut != 0;
        return fail(scan.RowsLeftOut == 0 ? "the table has no row"
                    : scan.MissingAs      ? "no row has a result"
                                          : "every row has a missing value");
    }
    if (!settle(scan.Result, true, options, scan, problem)) {
        return false;
    }
    joinEmptyResultIntervals(scan);
    if (!settleValueColumns(scan, options, problem)) {
        return false;
    }
    dropUnusedResults(scan);
    results = scan.Result.Values.Texts.size();
    if (results < 2) {
        fewResults = scan.RowsLeftOut != 0;
        return fail("the result column " + QuotedText(scan.Result.Name) + " holds " +
                    plural(results, "result", "results") + "; a collection needs at least two");
    }
    if (!leaveOutSingleValues(scan, options, problem)) {
        return false;
    }
    remarkDecimalCommas(scan);
    addRemarks(scan);
    return true;
}

} // namespace

bool ScanTable(const TOpenedTable& table, const TImportOptions& options, TTableScan& scan,
               TProblem& problem, TProgress* progress) {
    problem = NotImportable(table);
    if (!problem.Reason.empty()) {
        return false;
    }
    bool fewResults = false;
    std::size_t results = 0;
    const bool scanned = scanOnce(table, options, scan, problem, progress, fewResults, results);
    // A plan's choice to leave such rows out is told the person beforehand (CheckPlan).
    if (scanned || !fewResults || options.MissingAs || !options.Columns.empty() ||
        !table.Bytes().Rereadable() || (progress != nullptr && progress->Cancelled)) {
        return scanned;
    }
    // The rows are kept after all, each missing cell of a value set a value of its own.
    TImportOptions keeping = options;
    keeping.MissingAs = std::string(kMissingValue);
    bool ignored = false;
    std::size_t ignoredResults = 0;
    if (!scanOnce(table, keeping, scan, problem, progress, ignored, ignoredResults)) {
        return false;
    }
    const std::string text = "leaving out every row with a missing cell would leave " +
                             plural(results, "result", "results") +
                             ": a missing cell of a value set is the value " +
                             QuotedText(kMissingValue) + " instead";
    scan.Remarks.insert(scan.Remarks.begin(),
                        TRemark{text + " (--missing-as names another)", text});
    return true;
}

bool ScanTable(const TTableSource& source, const TImportOptions& options, TTableScan& scan,
               TProblem& problem) {
    const TOpenedTable table(source, options.Read.Encoding == TEncoding::Auto);
    return ScanTable(table, options, scan, problem);
}

} // namespace TableImport
