#include "scorer.h"

#include "BayesU.h"
#include "cli_options.h"
#include "explain_output.h"
#include "table_output.h"

#include <new>

namespace ScoreCli {

namespace {

using namespace BayesU;

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

int indexOfValueSet(const TValueSets& valueSets, const String& name) {
    for (std::size_t i = 0; i < valueSets.size(); ++i) {
        if (SameText(valueSets[i].Name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int indexOfValue(const TStringArray& values, const String& value) {
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (SameText(values[j], value)) {
            return static_cast<int>(j);
        }
    }
    return -1;
}

// Applies the --choose and --rate options in order; says which one names something unknown.
bool applyChoices(const std::vector<ChoiceOption>& choices, const TDefinitions& collection,
                  TChosens& chosens, std::string& error) {
    for (const auto& choice : choices) {
        const int set = indexOfValueSet(collection.ValueSets, String(choice.name));
        const char* option = choice.kind == ChoiceOption::Kind::Rate ? "--rate" : "--choose";
        if (set < 0) {
            error = std::string(option) + ": there is no value set " + quoted(choice.name);
            return false;
        }
        TChosen& chosen = chosens[static_cast<std::size_t>(set)];
        if (choice.kind == ChoiceOption::Kind::Rate) {
            chosen.Rating = static_cast<std::uint8_t>(choice.value[0] - '0');
            continue;
        }
        const auto& valueSet = collection.ValueSets[static_cast<std::size_t>(set)];
        const int value = indexOfValue(valueSet.Values, String(choice.value));
        if (value < 0) {
            error = std::string(option) + ": the value set " + quoted(valueSet.Name.view()) +
                    " has no value " + quoted(choice.value);
            return false;
        }
        chosen.ValueIndex = value;
    }
    return true;
}

// The results --explain names: every one, or the first of the given text.
std::vector<std::size_t> explainedResults(const std::string& result,
                                          const TKnowledgeBase& knowledgeBase) {
    std::vector<std::size_t> explained;
    for (std::size_t r = 0; r < knowledgeBase.Results.size(); ++r) {
        if (result.empty() || SameText(knowledgeBase.Results[r].Name, String(result))) {
            explained.push_back(r);
            if (!result.empty()) {
                break; // a repeated result would only say the same again
            }
        }
    }
    return explained;
}

// The score table, with the shares when asked for.
void printScore(const Options& options, const TScore& score, std::ostream& out) {
    const TScoreTable& table = score.Table;
    if (options.shares) {
        switch (options.format) {
        case OutputFormat::Text:
            out << RowsAsText(ScoreRowsWithShares(table, score.Shares)) << score.Verdict << '\n';
            break;
        case OutputFormat::Csv:
            out << RowsAsCsv(ScoreRowsWithShares(table, score.Shares));
            break;
        case OutputFormat::Json:
            out << ScoreTableAsJson(table, score.Shares, score.Verdict);
            break;
        }
        return;
    }
    switch (options.format) {
    case OutputFormat::Text:
        out << ScoreTableAsText(table);
        break;
    case OutputFormat::Csv:
        out << ScoreTableAsCsv(table);
        break;
    case OutputFormat::Json:
        out << ScoreTableAsJson(table);
        break;
    }
}

int run(const Options& options, std::ostream& out, std::ostream& err, ScorerData& data) {
    const std::string& path = options.file;
    const TLoadResult load = LoadCheckCount(path);
    switch (load.Outcome) {
    case TLoadOutcome::NotCorrectFile:
        err << NotCorrectCollectionMessage(path) << '\n'
            << FormatProblem(path, load.Problem) << '\n';
        return NotCorrectFile;
    case TLoadOutcome::NotSemanticallyCorrect:
        err << NotSemanticallyCorrectMessage(path) << '\n'
            << FormatProblem(path, load.Problem) << '\n';
        return NotSemanticallyCorrect;
    case TLoadOutcome::Loaded:
        break;
    }
    data.collection = load.Collection;
    const TDefinitions& collection = data.collection->Definitions;
    const TKnowledgeBase& knowledgeBase = data.collection->KnowledgeBase;
    TChosens chosens = DefaultChosens(knowledgeBase);
    std::string error;
    if (!applyChoices(options.choices, collection, chosens, error)) {
        err << "tessaro-score: " << error << '\n';
        return UnknownChoice;
    }

    if (options.selfCheck) {
        const auto check = RunSelfCheck(knowledgeBase, data.collection->Codes, chosens);
        out << SelfCheckOutput(*check, knowledgeBase, options.format);
        return Ok;
    }
    const std::vector<std::size_t> explained =
        options.explain ? explainedResults(options.explainResult, knowledgeBase)
                        : std::vector<std::size_t>();
    if (options.explain && explained.empty()) {
        err << "tessaro-score: --explain: there is no result " << quoted(options.explainResult)
            << '\n';
        return UnknownChoice;
    }
    if (options.counts) {
        out << (options.format == OutputFormat::Json ? CountsAsJson(knowledgeBase)
                                                     : CountsAsCsv(knowledgeBase));
        return Ok;
    }
    const std::optional<TScore> score = ScoreChoices(collection, knowledgeBase, chosens, ".");
    if (!score) {
        err << "Error while selecting case results.\n";
        return NotSemanticallyCorrect;
    }
    if (options.explain) {
        out << ExplanationOutput(knowledgeBase, chosens, score->Table, explained, options.format);
        return Ok;
    }
    printScore(options, *score, out);
    return Ok;
}

} // namespace

int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ScorerData data;
    return RunScorer(args, out, err, data);
}

int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              ScorerData& data) {
    std::string error;
    const auto options = ParseOptions(args, error);
    if (!options) {
        // The one line that says what is wrong, not the whole help around it.
        err << "tessaro-score: " << error << "\nTry 'tessaro-score --help'.\n";
        return UsageError;
    }
    if (options->help) {
        out << kUsage;
        return Ok;
    }
    if (options->version) {
        out << kVersionLine;
        return Ok;
    }
    try {
        return run(*options, out, err, data);
    } catch (const CollectionIoError& ioError) {
        err << "tessaro-score: " << ioError.what() << '\n';
        return InputOutputError;
    } catch (const std::bad_alloc&) {
        err << "tessaro-score: out of memory\n";
        return InputOutputError;
    }
}

int FinishOutput(int code, std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "tessaro-score: cannot write the output\n";
        code = InputOutputError;
    }
    err.flush();
    return code;
}

} // namespace ScoreCli
