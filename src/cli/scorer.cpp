#include "scorer.h"

#include "BayesU.h"
#include "cli_options.h"
#include "descriptor_output.h"
#include "explain_output.h"
#include "score_output.h"
#include "table_output.h"

#include <cstring>
#include <new>

#include <unistd.h>

namespace ScoreCli {

namespace {

using namespace BayesU;

// A text of the file or of an argument in a message: escaped, quoted, cut when long.
std::string quoted(std::string_view text) {
    return QuotedText(text);
}

// A path in a message: escaped and quoted, never cut.
std::string quotedPath(std::string_view path) {
    return "\"" + EscapedText(path) + "\"";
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
bool applyChoices(const std::vector<ChoiceOption>& choices, const TValueCollection& collection,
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

int run(const Options& options, std::ostream& out, std::ostream& err, const OutputStyle& style,
        ScorerData& data) {
    // "-" is the standard input, which is called so in the messages too.
    const std::string name = EscapedText(options.file);
    TValueCollection& collection = data.collection;
    TKnowledgeBase& knowledgeBase = data.knowledgeBase;
    TProblem problem;
    const TLoadOutcome outcome =
        options.file == "-"
            ? LoadCheckCount(TDescriptorSource(STDIN_FILENO, options.file), data.cases, collection,
                             knowledgeBase, &problem)
            : LoadCheckCount(options.file, data.cases, collection, knowledgeBase, &problem);
    switch (outcome) {
    case TLoadOutcome::NotCorrectFile:
        err << "tessaro-score: " << NotCorrectCollectionMessage(name) << '\n'
            << FormatProblem(name, problem) << '\n';
        return NotCorrectFile;
    case TLoadOutcome::NotSemanticallyCorrect:
        err << "tessaro-score: " << NotSemanticallyCorrectMessage(name) << '\n'
            << FormatProblem(name, problem) << '\n';
        return NotSemanticallyCorrect;
    case TLoadOutcome::Loaded:
        break;
    }
    TChosens chosens = DefaultChosens(knowledgeBase);
    std::string error;
    if (!applyChoices(options.choices, collection, chosens, error)) {
        err << "tessaro-score: " << error << '\n';
        return UnknownChoice;
    }

    if (options.selfCheck) {
        const auto check = RunSelfCheck(knowledgeBase, EncodeCases(data.cases), chosens);
        WriteSelfCheck(out, *check, knowledgeBase, options.format, style);
        return Ok;
    }
    std::vector<std::size_t> explained;
    if (options.explain) {
        for (std::size_t r = 0; r < knowledgeBase.Results.size(); ++r) {
            if (options.explainResult.empty() ||
                SameText(knowledgeBase.Results[r].Name, String(options.explainResult))) {
                explained.push_back(r);
                if (!options.explainResult.empty()) {
                    break; // a repeated result would only say the same again
                }
            }
        }
        if (explained.empty()) {
            err << "tessaro-score: --explain: there is no result " << quoted(options.explainResult)
                << '\n';
            return UnknownChoice;
        }
    }
    if (options.counts) {
        WriteCounts(out, knowledgeBase, options.format, style);
        return Ok;
    }
    if (!ChoicesFit(knowledgeBase, chosens)) {
        err << "tessaro-score: Error while selecting case results.\n";
        return NotSemanticallyCorrect;
    }
    if (options.explain) {
        WriteExplanation(out, knowledgeBase, chosens, explained, options.format, style);
        return Ok;
    }
    if (options.shares) {
        // The shares are exact fractions of the sum of every product: they need every result's
        // counts at once.
        TResultLists resultLists;
        if (!SelectCaseResults(knowledgeBase, ChosenAssigns(collection, chosens), resultLists)) {
            err << "tessaro-score: Error while selecting case results.\n";
            return NotSemanticallyCorrect;
        }
        const TShares shares = ComputeShares(resultLists, chosens);
        const std::string verdict = SharesVerdictText(shares, resultLists, ".");
        const SharesColumn column{shares, verdict};
        WriteScoreTable(out, knowledgeBase, chosens, options.format, style, &column);
        return Ok;
    }
    WriteScoreTable(out, knowledgeBase, chosens, options.format, style);
    return Ok;
}

} // namespace

int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const OutputStyle& style) {
    ScorerData data;
    return RunScorer(args, out, err, style, data);
}

int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const OutputStyle& style, ScorerData& data) {
    try {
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
        return run(*options, out, err, style, data);
    } catch (const CollectionIoError& ioError) {
        err << "tessaro-score: cannot read " << quotedPath(ioError.path()) << ": "
            << ioError.reason() << '\n';
        return InputOutputError;
    } catch (const std::bad_alloc&) {
        err << "tessaro-score: out of memory\n";
        return InputOutputError;
    } catch (const std::exception& error) {
        // What the system refused besides memory, such as a resource it ran out of.
        err << "tessaro-score: " << error.what() << '\n';
        return InputOutputError;
    }
}

int FinishOutput(int code, std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "tessaro-score: cannot write the output";
        // The system's reason, where the output went through a buffer that kept it.
        if (const auto* file = dynamic_cast<const DescriptorOutput*>(out.rdbuf());
            file != nullptr && file->Error() != 0) {
            err << ": " << std::strerror(file->Error());
        }
        err << '\n';
        code = InputOutputError;
    }
    err.flush();
    return code;
}

} // namespace ScoreCli
