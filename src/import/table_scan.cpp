/*
 * Reads a table once to learn which column gives the results, which become value sets and which
 * distinct texts they hold, or finds a reason to refuse it. ScanTable resets the scan, detects the
 * format and passes a ScanSink to ReadTable. The sink's Header picks the columns and adds declared
 * values; Row then counts cases and adds new texts, both writing straight into the caller's scan.
 * Header must come first, as Row indexes fields by the positions it stored. Checks that need
 * totals wait until the reading ends.
 */
#include "table_scan.h"

#include "collection_texts.h"
#include "message_text.h"
#include "text_rules.h"

#include <algorithm>
#include <optional>

namespace TableImport {

namespace {

std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Keeps references to the options and the scan, so both must outlive it. A refusal does not undo
// what was already stored, which leaves the scan incomplete.
class ScanSink : public TTableSink {
  public:
    ScanSink(const TImportOptions& options, TTableScan& scan) : options_(options), scan_(scan) {}

    // Settles the skipped columns first, because the choice of the result column is checked
    // against them, and fills the value sets last, because they are what remains.
    bool Header(const TTableHeader& header, TProblem& problem) override {
        const std::vector<TColumn>& columns = header.Columns;
        scan_.Columns = columns.size();
        const auto fail = [&problem](std::size_t line, std::string reason) {
            problem = TProblem{line, std::move(reason)};
            return false;
        };
        // Compares lower-cased names and returns every position that fits, so each caller decides
        // what several matches mean: skipping "age" drops both "Age" and "AGE", while the result
        // column needs exactly one match.
        const auto matching = [&columns](const std::string& name) {
            std::vector<std::size_t> found;
            const std::string lowered = BayesU::LowerCase(name);
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (BayesU::LowerCase(columns[i].Name) == lowered) {
                    found.push_back(i);
                }
            }
            return found;
        };

        std::vector<bool> skipped(columns.size(), false);
        for (const std::string& name : options_.SkipColumns) {
            const std::vector<std::size_t> found = matching(name);
            if (found.empty()) {
                return fail(header.Line,
                            "there is no column " + BayesU::QuotedText(name) + " to leave out");
            }
            for (const std::size_t i : found) {
                skipped[i] = true;
            }
        }

        if (options_.ResultColumn.empty()) {
            // The default is the last column of the table, not the last one kept: with columns a,
            // b, c and c skipped, the table is refused rather than b taken.
            scan_.ResultIndex = columns.size() - 1;
            if (skipped[scan_.ResultIndex]) {
                return fail(header.Line, "the last column, which holds the results, is left out; "
                                         "name the result column with --result");
            }
        } else {
            const std::vector<std::size_t> found = matching(options_.ResultColumn);
            if (found.size() != 1) {
                return fail(header.Line, (found.empty() ? "there is no column "
                                                        : "more than one column is named ") +
                                             BayesU::QuotedText(options_.ResultColumn));
            }
            scan_.ResultIndex = found.front();
            if (skipped[scan_.ResultIndex]) {
                return fail(header.Line, "the result column " +
                                             BayesU::QuotedText(options_.ResultColumn) +
                                             " is left out");
            }
        }
        const TColumn& result = columns[scan_.ResultIndex];
        // Set before the declared results are added, because addResult puts this name into its
        // messages.
        scan_.ResultName = result.Name;

        // Columns that are not categories are named all at once: each needs the same remedy.
        std::string notNominal;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!skipped[i] && !columns[i].OtherType.empty()) {
                notNominal += (notNominal.empty() ? "" : ", ") +
                              BayesU::QuotedText(columns[i].Name) + " (" + columns[i].OtherType +
                              ")";
            }
        }
        if (!notNominal.empty()) {
            return fail(header.Line,
                        "attributes that are not nominal: " + notNominal +
                            "; naive Bayes over categories needs them binned into nominal "
                            "attributes first, or leave them out with --skip-column");
        }

        for (const std::string& declared : result.Declared) {
            if (!addResult(declared, result.Line, problem, "declared ")) {
                return false;
            }
        }
        std::vector<std::string> lowered;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (skipped[i] || i == scan_.ResultIndex) {
                continue;
            }
            const TColumn& column = columns[i];
            const std::string why = WhyNotHoldable(column.Name, TTextRole::Name);
            if (!why.empty()) {
                return fail(column.Line, "column " + std::to_string(i + 1) + " (" +
                                             BayesU::QuotedText(column.Name) + "): " + why);
            }
            std::string key = BayesU::LowerCase(column.Name);
            if (std::find(lowered.begin(), lowered.end(), key) != lowered.end()) {
                return fail(column.Line, "two columns are named " +
                                             BayesU::QuotedText(column.Name) +
                                             " (letter case does not matter)");
            }
            lowered.push_back(std::move(key));
            // The entry is stored before its declared values are added, since addValue fills the
            // dictionary inside the stored entry.
            scan_.ValueColumns.push_back(TValueColumn{column.Name, i, {}});
            for (const std::string& declared : column.Declared) {
                if (!addValue(scan_.ValueColumns.back(), declared, column.Line, problem,
                              "declared ")) {
                    return false;
                }
            }
        }
        if (scan_.ValueColumns.empty()) {
            return fail(header.Line, "no column is left besides the result column " +
                                         BayesU::QuotedText(result.Name));
        }
        // Set last: add refuses every text once declared_ is true, so setting it earlier would
        // reject the declared values themselves.
        declared_ = header.DeclaresValues;
        return true;
    }

    bool Row(std::size_t line, std::span<const TField> fields, TProblem& problem) override {
        // Decided before any text is added, so a row left out brings nothing into the dictionaries
        // and is not checked for undeclared texts. A missing field in a skipped column does not
        // matter.
        if (fields[scan_.ResultIndex].Missing ||
            std::any_of(scan_.ValueColumns.begin(), scan_.ValueColumns.end(),
                        [&fields](const TValueColumn& c) { return fields[c.Index].Missing; })) {
            // The count covers all such rows, the list only the first: after seven of them
            // RowsLeftOut is 7 and LeftOutLines holds 5.
            if (scan_.LeftOutLines.size() < kLeftOutLinesKept) {
                scan_.LeftOutLines.push_back(line);
            }
            ++scan_.RowsLeftOut;
            return true;
        }
        const std::string_view result = fields[scan_.ResultIndex].Text;
        // The optional itself is tested, so index 0 counts as found. addResult builds its message
        // text on every call, which is why only new spellings go there and repeated ones stay
        // cheap.
        if (!scan_.Results.Find(result) && !addResult(result, line, problem, "")) {
            return false;
        }
        for (TValueColumn& column : scan_.ValueColumns) {
            const std::string_view value = fields[column.Index].Text;
            if (!column.Values.Find(value) && !addValue(column, value, line, problem, "")) {
                return false;
            }
        }
        ++scan_.Cases;
        return true;
    }

  private:
    bool addResult(std::string_view text, std::size_t line, TProblem& problem, const char* what) {
        const std::string subject = std::string(what) + "result " + BayesU::QuotedText(text) +
                                    " in column " + BayesU::QuotedText(scan_.ResultName);
        return add(scan_.Results, text, TTextRole::Result, subject, line, problem);
    }

    bool addValue(TValueColumn& column, std::string_view text, std::size_t line, TProblem& problem,
                  const char* what) {
        const std::string subject = std::string(what) + "value " + BayesU::QuotedText(text) +
                                    " in column " + BayesU::QuotedText(column.Name);
        return add(column.Values, text, TTextRole::Value, subject, line, problem);
    }

    bool add(ValueDictionary& dictionary, std::string_view text, TTextRole role,
             const std::string& subject, std::size_t line, TProblem& problem) {
        // A row of an ARFF table may only use what its attribute declares.
        if (declared_) {
            // With "yes" declared, a row's "Yes" ends here too: Find looks for the exact spelling,
            // and letter case is not merged once the rows begin.
            problem = TProblem{line, subject + " is not declared"};
            return false;
        }
        const std::string why = WhyNotHoldable(text, role);
        if (!why.empty()) {
            problem = TProblem{line, subject + ": " + why};
            return false;
        }
        const ValueDictionary::TAdded added = dictionary.Add(text);
        if (added.Merged) {
            // If "yes" came first, "Yes" is given its index and the number of texts stays the
            // same. This can happen in CSV rows and among declared values.
            scan_.Notes.push_back("line " + std::to_string(line) + ": " + subject +
                                  " is taken as " +
                                  BayesU::QuotedText(dictionary.Texts()[added.Index]) +
                                  " (letter case does not matter)");
        }
        return true;
    }

    const TImportOptions& options_;
    TTableScan& scan_;
    bool declared_ = false;
};

} // namespace

bool ScanTable(const TTableSource& source, const TImportOptions& options, TTableScan& scan,
               TProblem& problem) {
    // Clears what an earlier call left, since the sink only adds to the dictionaries, counts and
    // notes.
    scan = TTableScan{};
    problem = TProblem{};
    scan.Format = DetectFormat(source);
    // ReadTable writes the separator it used into this copy, so the options stay unchanged and the
    // scan carries the separator on.
    scan.Csv = options.Csv;
    ScanSink sink(options, scan);
    if (!ReadTable(source, scan.Format, scan.Csv, sink, problem)) {
        return false;
    }

    const auto fail = [&problem](std::string reason) {
        problem = TProblem{0, std::move(reason)};
        return false;
    };
    // Comes first because a CSV without cases also has empty dictionaries, and the later checks
    // would blame a column. Declared values do not make up for missing cases.
    if (scan.Cases == 0) {
        return fail(scan.RowsLeftOut == 0 ? "the table has no row"
                                          : "every row has a missing value");
    }
    // Counted after merging, so a column holding just "yes" and "Yes" has one result and is
    // refused. Declared results count even when no row uses them.
    if (scan.Results.Size() < 2) {
        return fail("the result column " + BayesU::QuotedText(scan.ResultName) + " holds " +
                    plural(scan.Results.Size(), "result", "results") +
                    "; a collection needs at least two");
    }
    for (const TValueColumn& column : scan.ValueColumns) {
        if (column.Values.Size() < 2) {
            return fail("column " + BayesU::QuotedText(column.Name) + " holds " +
                        (column.Values.Size() == 0
                             ? std::string("no value")
                             : "only the value " + BayesU::QuotedText(column.Values.Texts()[0])) +
                        "; a value set needs at least two (leave it out with --skip-column)");
        }
    }
    return true;
}

} // namespace TableImport
