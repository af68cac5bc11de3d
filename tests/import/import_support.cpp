/*
 * Runs a table held in memory through the scan and the collection writer, and turns scans, plans,
 * knowledge bases and plain rows into texts or count maps that a test can compare directly. A
 * refusal at either step comes back as one "LINE: reason" text. The count maps build their keys
 * from lower-cased names, so spellings that differ in letter case alone meet in one entry.
 */
#include "import_support.h"

#include "collection_writer.h"

#include <algorithm>

namespace TestSupport {

using namespace TableImport;

std::vector<std::string> RemarkTexts(const TTableScan& scan) {
    std::vector<std::string> texts;
    for (const TRemark& remark : scan.Remarks) {
        texts.push_back(remark.Text);
    }
    return texts;
}

ImportRun ImportBytes(std::string_view bytes, const std::string& tableName,
                      const TImportOptions& options) {
    ImportRun run;
    const TOpenedTable source(TTableSource{tableName, bytes}, true);
    TProblem problem;
    const auto refused = [&run, &problem] {
        run.Problem = std::to_string(problem.Line) + ": " + problem.Reason;
        return run;
    };
    if (!ScanTable(source, options, run.Scan, problem)) {
        return refused();
    }
    // Pieces are appended in the order they come. After a failure the ones already taken stay in
    // Collection, so Ok has to be looked at first.
    if (!WriteCollection(
            run.Scan, [&run](std::string_view piece) { run.Collection += piece; }, problem)) {
        return refused();
    }
    run.Ok = true;
    return run;
}

namespace {

std::string valuesText(const TColumnValues& values, bool isResult) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < values.Texts.size(); ++i) {
        if (isResult && values.Counts[i] == 0) {
            continue;
        }
        entries.push_back((values.Binned ? values.Texts[i] : BayesU::LowerCase(values.Texts[i])) +
                          "=" + std::to_string(values.Counts[i]));
    }
    // Sorted as text, "< 6", "6 to < 10", "10 or more" would come out in reverse, so intervals
    // keep the order they were given in.
    if (!values.Binned) {
        std::sort(entries.begin(), entries.end());
    }
    std::string text;
    for (const std::string& entry : entries) {
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text;
}

} // namespace

std::string PlannedValuesText(const TImportPlan& plan, std::size_t column) {
    const TPlannedValues planned = PlannedValues(plan, column);
    if (!planned.Problem.empty()) {
        return "refused: " + planned.Problem;
    }
    return planned.Known
               ? valuesText(planned.Values, plan.Columns[column].Role == TColumnRole::Result)
               : "unknown";
}

std::string ScannedValuesText(const TTableScan& scan, std::size_t tableColumn) {
    if (scan.Result.Index == tableColumn) {
        return valuesText(scan.Result.Values, true);
    }
    for (const TImportedColumn& column : scan.ValueColumns) {
        if (column.Index == tableColumn) {
            return valuesText(column.Values, false);
        }
    }
    return "not imported";
}

Counts CountsOf(const BayesU::TKnowledgeBase& knowledgeBase) {
    Counts counts;
    // Skipping 0 keeps a value without cases from making two otherwise equal maps differ. Adding
    // up, instead of assigning, lets names that become alike share one key.
    const auto add = [&counts](const std::string& key, std::uint64_t count) {
        if (count != 0) {
            counts[key] += count;
        }
    };
    for (const BayesU::TResult& result : knowledgeBase.Results) {
        add(BayesU::LowerCase(result.Name.view()), result.Count);
    }
    for (const BayesU::TEntry& entry : knowledgeBase.Entries) {
        for (const BayesU::TValue& value : entry.Values) {
            // Count r of a value belongs to result r of the knowledge base; at() throws if a value
            // has more counts than there are results.
            for (std::size_t r = 0; r < value.Results.size(); ++r) {
                add(BayesU::LowerCase(entry.Name.view()) + "|" +
                        BayesU::LowerCase(value.Name.view()) + "|" +
                        BayesU::LowerCase(knowledgeBase.Results.at(r).Name.view()),
                    value.Results[r].Count);
            }
        }
    }
    return counts;
}

Counts CountsOf(const std::vector<std::string>& valueSetNames, const std::vector<TableRow>& rows) {
    Counts counts;
    for (const TableRow& row : rows) {
        const std::string result = BayesU::LowerCase(row.Result);
        ++counts[result];
        // Values[i] is read without a bounds check, so a row needs a value for each name. Under
        // the name Outlook, the row sunny with result no adds 1 to "no" and 1 to
        // "outlook|sunny|no".
        for (std::size_t i = 0; i < valueSetNames.size(); ++i) {
            ++counts[BayesU::LowerCase(valueSetNames[i]) + "|" + BayesU::LowerCase(row.Values[i]) +
                     "|" + result];
        }
    }
    return counts;
}

std::optional<BayesU::TKnowledgeBase> LoadCheckAndCount(std::string_view collection,
                                                        std::string& problem) {
    const BayesU::TLoadResult load = BayesU::ReadCheckCount(collection);
    switch (load.Outcome) {
    case BayesU::TLoadOutcome::NotCorrectFile:
        problem =
            "not read, line " + std::to_string(load.Problem.Line) + ": " + load.Problem.Reason;
        return std::nullopt;
    case BayesU::TLoadOutcome::NotSemanticallyCorrect:
        problem = "not checked: " + load.Problem.Reason;
        return std::nullopt;
    case BayesU::TLoadOutcome::Loaded:
        break;
    }
    // Returned as a copy, because load ends with this function.
    return load.Collection->KnowledgeBase;
}

} // namespace TestSupport
