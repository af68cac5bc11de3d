/*
 * Carries out one command line, from its arguments to the exit code. RunScorer parses the
 * arguments, answers --help and --version itself and otherwise calls run, which loads the
 * collection, lays the choices over the defaults and then takes a single path: classify or
 * evaluate, self-check, counts, explanation or score table. Results go to out and messages to err,
 * and exceptions derived from std::exception end as an exit code. FinishOutput belongs after
 * RunScorer, because a failed write may show only when the output is flushed.
 */
#include "scorer.h"

#include "BayesU.h"
#include "classify_run.h"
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

// The first match wins. The -1 for no match must be tested before the result is cast to an
// unsigned position.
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
    // Each kind sets only its own field, so a --rate and a --choose for the same value set don't
    // disturb each other. On an error the choices already applied stay in chosens, and the caller
    // has to give up.
    for (const auto& choice : choices) {
        const int set = indexOfValueSet(collection.ValueSets, String(choice.name));
        const char* option = choice.kind == ChoiceOption::Kind::Rate ? "--rate" : "--choose";
        if (set < 0) {
            error = std::string(option) + ": there is no value set " + quoted(choice.name);
            return false;
        }
        // Needs an element in chosens for each value set of the definitions.
        TChosen& chosen = chosens[static_cast<std::size_t>(set)];
        if (choice.kind == ChoiceOption::Kind::Rate) {
            // Turns the digit into its number, "2" into 2. Only the first character is read and
            // nothing is checked here, so the value must already be one of the three ratings.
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
        // The position found in the definitions is later used in the knowledge base's entry, so
        // both have to list value sets and values in the same order.
        chosen.ValueIndex = value;
    }
    return true;
}

// The results --explain names: every one, or the first of the given text.
std::vector<std::size_t> explainedResults(const std::string& result,
                                          const TKnowledgeBase& knowledgeBase) {
    // Stays empty when a given text matches no result, which run reports as an unknown choice.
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

// The score table, with the shares when asked for, written row by row as it is made.
int printScore(const Options& options, const TLoadedCollection& loaded, const TChosens& chosens,
               std::ostream& out, std::ostream& err, const OutputStyle& style) {
    const TKnowledgeBase& knowledgeBase = loaded.KnowledgeBase;
    const TScoreModel model = MakeScoreModel(knowledgeBase, options.score);
    // Without shares, each row can be written as soon as it is made, with no need for the selected
    // results below.
    if (!options.shares) {
        WriteScoreTable(out, knowledgeBase, chosens, model, options.format, style);
        return Ok;
    }
    // The shares are exact fractions of the sum of every product: they need every result's
    // counts at once.
    TResultLists resultLists;
    if (!SelectCaseResults(knowledgeBase, ChosenAssigns(loaded.Definitions, chosens),
                           resultLists)) {
        err << "tessaro-score: Error while selecting case results.\n";
        return NotSemanticallyCorrect;
    }
    const TShares shares = ComputeShares(resultLists, chosens, model);
    const std::string verdict = SharesVerdictText(shares, resultLists, ".");
    // Holds references to the two locals above, which live until the table is written.
    const SharesColumn column{shares, verdict};
    WriteScoreTable(out, knowledgeBase, chosens, model, options.format, style, &column);
    return Ok;
}

// Loads FILE, or the standard input for "-", and says why when it is refused.
std::shared_ptr<const TLoadedCollection> load(const std::string& file, std::ostream& err,
                                              int& code) {
    // Only "-" by itself means the standard input; any other text is taken as a file name.
    const TLoadResult loaded =
        file == "-" ? ReadCheckCount(TDescriptorSource(STDIN_FILENO, file)) : LoadCheckCount(file);
    // Prepared for either refusal, and unused when the collection was loaded.
    const std::string where = FormatProblem(EscapedText(file), loaded.Problem);
    switch (loaded.Outcome) {
    case TLoadOutcome::NotCorrectFile:
        err << "tessaro-score: " << NotCorrectCollectionMessage(file) << '\n' << where << '\n';
        code = NotCorrectFile;
        break;
    case TLoadOutcome::NotSemanticallyCorrect:
        err << "tessaro-score: " << NotSemanticallyCorrectMessage(file) << '\n' << where << '\n';
        code = NotSemanticallyCorrect;
        break;
    case TLoadOutcome::Loaded:
        code = Ok;
        break;
    }
    // The caller goes by whether this is null and returns code only then, so a refused file must
    // come without a collection.
    return loaded.Collection;
}

int run(const Options& options, std::ostream& out, std::ostream& err, const OutputStyle& style,
        ScorerData& data) {
    int code = Ok;
    // Stored in the caller's data rather than in a local, so the collection outlives this function
    // and the caller decides when, or whether, it is freed.
    data.collection = load(options.file, err, code);
    if (!data.collection) {
        return code;
    }
    const TLoadedCollection& loaded = *data.collection;
    const TKnowledgeBase& knowledgeBase = loaded.KnowledgeBase;
    TChosens chosens = DefaultChosens(knowledgeBase);
    std::string error;
    // Done before a path is chosen, so an unknown name ends the run even for --counts, which
    // doesn't use the choices.
    if (!applyChoices(options.choices, loaded.Definitions, chosens, error)) {
        err << "tessaro-score: " << error << '\n';
        return UnknownChoice;
    }

    // The order of these tests sets the precedence: if several of the options are set, the first
    // one tested here is carried out and the others are ignored.
    if (!options.classify.empty() || !options.evaluate.empty()) {
        return RunClassify(options, data.collection, chosens, out, err, style);
    }
    if (options.selfCheck) {
        const auto check = RunSelfCheck(knowledgeBase, loaded.Codes, chosens, options.score);
        WriteSelfCheck(out, *check, knowledgeBase, options.format, style);
        return Ok;
    }
    const std::vector<std::size_t> explained =
        options.explain ? explainedResults(options.explainResult, knowledgeBase)
                        : std::vector<std::size_t>();
    // Reported before anything is written, so the output stays empty when the result is unknown.
    if (options.explain && explained.empty()) {
        err << "tessaro-score: --explain: there is no result " << quoted(options.explainResult)
            << '\n';
        return UnknownChoice;
    }
    if (options.counts) {
        WriteCounts(out, knowledgeBase, options.format, style);
        return Ok;
    }
    // Guards the explanation and the table below, which both use the chosen positions as indexes
    // without checking them. The paths above return before this test.
    if (!ChoicesFit(knowledgeBase, chosens)) {
        err << "tessaro-score: Error while selecting case results.\n";
        return NotSemanticallyCorrect;
    }
    if (options.explain) {
        WriteExplanation(out, knowledgeBase, chosens, MakeScoreModel(knowledgeBase, options.score),
                         explained, options.format, style);
        return Ok;
    }
    return printScore(options, loaded, chosens, out, err, style);
}

} // namespace

// For callers that don't need the collection afterwards: it is freed on return. main uses the
// other overload to keep it.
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
        // Help and version are answered before any file is opened, so they work without a readable
        // collection.
        if (options->help) {
            out << kUsage;
            return Ok;
        }
        if (options->version) {
            out << kVersionLine;
            return Ok;
        }
        return run(*options, out, err, style, data);
    } catch (const IoError& ioError) {
        // Handlers are tried from top to bottom, so the specific ones must stay above
        // std::exception. Below it, the one for std::bad_alloc would never be reached.
        err << "tessaro-score: " << ioError.what() << '\n';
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

// Call this once all output has been written. It returns the given code unchanged unless the
// output failed.
int FinishOutput(int code, std::ostream& out, std::ostream& err) {
    // Buffered bytes may meet a full disk only here. main ends with std::_Exit, which runs no
    // destructors, so without this flush they would be lost.
    out.flush();
    if (!out) {
        err << "tessaro-score: cannot write the output";
        // The system's reason, where the output went through a buffer that kept it.
        if (const auto* file = dynamic_cast<const DescriptorOutput*>(out.rdbuf());
            file != nullptr && file->Error() != 0) {
            // Reached only when the stream writes through a DescriptorOutput that recorded an
            // errno. For another kind of buffer the cast gives null and the message ends without a
            // reason.
            err << ": " << std::strerror(file->Error());
        }
        err << '\n';
        // Replaces whatever code came in, so a run that returned Ok still ends as a failure when
        // its output is incomplete.
        code = InputOutputError;
    }
    err.flush();
    return code;
}

} // namespace ScoreCli
