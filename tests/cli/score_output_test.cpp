// What tessaro-score writes, row by row as it makes it: the same tables the core builds for
// the window, texts of the file escaped for a terminal only, JSON numbers that JSON can hold,
// and the system's reason when the output cannot be written.

#include "BayesU.h"
#include "descriptor_output.h"
#include "scorer.h"
#include "scorer_run.h"
#include "scratch_dir.h"
#include "source_tree.h"
#include "table_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using ScoreCli::RunScorer;
using TestSupport::ScratchDir;

using TestSupport::Score;
using TestSupport::ScorerRun;

// Collections of every kind of result row: repeated results, results without cases, values
// that never occur with a result, texts that CSV must quote.
std::string RandomCollection(std::mt19937& random) {
    // Gives an index from 0 to n - 1. n must be at least 1, because n - 1 would wrap around for 0.
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // "go" and "Go" differ only in case, and the last two need quoting in CSV. Between 2 and 5 of
    // them are declared, taken from the front, so 2 + pick(4) must not exceed the size of this
    // list.
    const std::vector<std::string> results = {"go", "stay", "Go", "wait, then go", "\"maybe\""};
    const std::size_t resultCount = 2 + pick(4);
    std::string file = "{ " + results[0];
    for (std::size_t r = 1; r < resultCount; ++r) {
        file += " | " + results[r];
    }
    file += " }\n";
    const std::size_t sets = 1 + pick(4);
    for (std::size_t s = 0; s < sets; ++s) {
        // Sets with an even number get two values and the others three. The cases below draw only
        // v0 or v1, so v2 is a value that never occurs with any result.
        for (std::size_t v = 0; v < 2 + s % 2; ++v) {
            file += "set " + std::to_string(s) + " = v" + std::to_string(v) + "\n";
        }
    }
    // The number of cases, 1 to 12, is drawn once, before the loop. With few cases and up to five
    // results, some results are left without a case.
    for (std::size_t c = 0, cases = 1 + pick(12); c < cases; ++c) {
        file += "[" + results[pick(resultCount)] + "]\n";
        for (std::size_t s = 0; s < sets; ++s) {
            file += "set " + std::to_string(s) + " = v" + std::to_string(pick(2)) + "\n";
        }
    }
    return file;
}

// The core's table for the window, as CSV and as aligned text the plain way.
std::string AsCsv(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string& field = row[i];
            out += i > 0 ? "," : "";
            // Only a comma, a quote or a line end calls for quoting, and a quote inside is
            // doubled: "maybe" with its own quotes becomes """maybe""".
            if (field.find_first_of(",\"\r\n") == std::string::npos) {
                out += field;
                continue;
            }
            out += '"';
            for (const char c : field) {
                out += c == '"' ? "\"\"" : std::string(1, c);
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

std::string AsText(const std::vector<std::vector<std::string>>& rows) {
    // Needs at least one row, and no row longer than the first, which sets the number of columns.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Widths are counted in bytes, which equals the characters shown only because the
            // random collections are plain ASCII.
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += (i > 0 ? "  " : "") + row[i] + std::string(widths[i] - row[i].size(), ' ');
        }
        // Takes off the padding after the last text. If the line is all blanks, find_last_not_of
        // gives npos, npos + 1 is 0, and the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

class ScoreOutput : public ScratchDir {};

TEST_F(ScoreOutput, TheTablesWrittenRowByRowAreTheCoresTables) {
    using namespace BayesU;
    // Plain, and with each of the options: the flags and what they stand for.
    struct OptionsCase {
        std::vector<std::string> Flags;
        TScoreOptions Options;
    };
    const std::vector<OptionsCase> optionCases{
        {{}, {}},
        {{"--prior"}, {true, std::nullopt}},
        {{"--smoothing", "1"}, {false, TSmoothing{1, 0}}},
        {{"--prior", "--smoothing=0.25"}, {true, TSmoothing{25, 2}}},
    };
    std::mt19937 random(12);
    for (int round = 0; round < 40; ++round) {
        const std::string path = write("random.txt", RandomCollection(random));
        const TLoadResult load = LoadCheckCount(path);
        ASSERT_EQ(load.Outcome, TLoadOutcome::Loaded);
        const TKnowledgeBase& kb = load.Collection->KnowledgeBase;
        TChosens chosens = DefaultChosens(kb);
        std::vector<std::string> choices{path};
        for (std::size_t k = 0; k < chosens.size(); ++k) {
            chosens[k].ValueIndex = static_cast<std::int32_t>(random() % 2);
            chosens[k].Rating = static_cast<std::uint8_t>(random() % 3);
            const std::string name = "set " + std::to_string(k);
            choices.insert(choices.end(),
                           {"--choose", name + "=v" + std::to_string(chosens[k].ValueIndex),
                            "--rate", name + "=" + std::to_string(chosens[k].Rating)});
        }
        for (const OptionsCase& options : optionCases) {
            std::vector<std::string> args = choices;
            args.insert(args.end(), options.Flags.begin(), options.Flags.end());
            const std::optional<TScore> score =
                ScoreChoices(load.Collection->Definitions, kb, chosens, ".", options.Options);
            ASSERT_TRUE(score);
            const TScoreTable& table = score->Table;
            std::vector<std::vector<std::string>> rows(table.RowCount);
            for (std::size_t row = 0; row < table.RowCount; ++row) {
                for (std::size_t column = 0; column < table.ColumnCount; ++column) {
                    rows[row].push_back(table.cell(column, row).Text);
                }
            }
            SCOPED_TRACE("round " + std::to_string(round) + "\n" + AsCsv(rows));
            std::vector<std::string> csv = args;
            csv.insert(csv.end(), {"--format", "csv"});
            EXPECT_EQ(Score(csv).Out, AsCsv(rows));
            EXPECT_EQ(Score(args).Out, AsText(rows));

            rows[0].push_back("Share");
            for (std::size_t r = 0; r < score->ResultLists.size(); ++r) {
                rows[r + 1].push_back(ShareText(score->Shares.Rows[r], "."));
            }
            csv.push_back("--shares");
            EXPECT_EQ(Score(csv).Out, AsCsv(rows));
            args.push_back("--shares");
            EXPECT_EQ(Score(args).Out, AsText(rows) + score->Verdict + "\n");
        }
    }
}

// Control characters and invisible marks in the file reach a terminal escaped, and only a
// terminal: a file or a pipe gets the bytes as they are.
TEST_F(ScoreOutput, TextsOfTheFileAreEscapedForATerminalOnly) {
    // ESC [31m would turn the terminal red; U+202E would show the rest of the line backwards.
    const std::string raw = write("raw.txt", "{ go\x1B[31m | st\xE2\x80\xAE"
                                             "ay }\n"
                                             "sk\x07y = clear\nsk\x07y = rain\n"
                                             "[go\x1B[31m]\nsk\x07y = clear\n"
                                             "[st\xE2\x80\xAE"
                                             "ay]\nsk\x07y = rain\n");
    // The same collection with those texts written out as their escapes.
    const std::string escaped = write("escaped.txt", "{ go\\x1B[31m | st\\u202Eay }\n"
                                                     "sk\\x07y = clear\nsk\\x07y = rain\n"
                                                     "[go\\x1B[31m]\nsk\\x07y = clear\n"
                                                     "[st\\u202Eay]\nsk\\x07y = rain\n");
    const std::vector<std::vector<std::string>> options = {{},
                                                           {"--format", "csv"},
                                                           {"--shares"},
                                                           {"--counts"},
                                                           {"--explain"},
                                                           {"--self-check"},
                                                           {"--self-check", "--format", "csv"}};
    // The raw file scored for a terminal must give byte for byte what the escaped file gives
    // without one. This covers the alignment too: ESC is one byte in the file but four characters
    // as \x1B, so columns padded by the raw length would not match.
    for (const auto& option : options) {
        std::vector<std::string> rawArgs{raw};
        std::vector<std::string> escapedArgs{escaped};
        rawArgs.insert(rawArgs.end(), option.begin(), option.end());
        escapedArgs.insert(escapedArgs.end(), option.begin(), option.end());
        const std::string toTerminal = Score(rawArgs, true).Out;
        SCOPED_TRACE(toTerminal);
        EXPECT_EQ(toTerminal, Score(escapedArgs).Out);
        const std::string toFile = Score(rawArgs).Out;
        EXPECT_NE(toFile.find("go\x1B[31m"), std::string::npos);
        // The literal is split before "ay" because a hex escape takes in every hex digit that
        // follows, and the "a" would become part of \xAE.
        EXPECT_NE(toFile.find("st\xE2\x80\xAE"
                              "ay"),
                  std::string::npos);
    }
    // JSON keeps its own escapes, which read back as the same texts.
    const std::string json = Score({raw, "--format", "json"}, true).Out;
    EXPECT_NE(json.find(R"("result": "st\u202eay")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("result": "go\u001b[31m")"), std::string::npos) << json;
    EXPECT_NE(Score({raw, "--format", "json"})
                  .Out.find("\"result\": \"st\xE2\x80\xAE"
                            "ay\""),
              std::string::npos);
}

// The run is not for a terminal, yet the name in the message is escaped, so the error text does
// not depend on the output style. The sequence ESC ]0; is the one that starts setting a terminal's
// window title.
TEST_F(ScoreOutput, MessagesEscapeTheTextsTheyQuote) {
    const std::string path = write("odd.txt", "{ a | b }\nsky\x1B]0;x = clear\nsky\x1B]0;x = rain\n"
                                              "[a]\nsky\x1B]0;x = clear\n");
    const ScorerRun run = Score({path, "--choose", "sky\x1B]0;x=fog"});
    EXPECT_EQ(run.Code, ScoreCli::UnknownChoice);
    EXPECT_EQ(run.Err, "tessaro-score: --choose: the value set \"sky\\x1B]0;x\" has no value "
                       "\"fog\"\n");
}

// A product a double cannot hold is null beside its text, never inf, nor 0 for a product
// that is not 0.
TEST_F(ScoreOutput, JsonProductsAreNumbersOnlyWhereADoubleHoldsThem) {
    // 1,100 value sets whose chosen values "go" has in one of its two cases: (1 / 2)^1100,
    // about 7.36E-332; "stay" has them in its one case, 2^1100 with every set rated 2.
    std::string file = "{ go | stay }\n";
    // Each of the 1,100 sets gets the values a and b. The three cases then use one value
    // throughout, so "go" has a and b once each, a factor of 1/2 per set, and "stay" has only a, a
    // factor of 1.
    for (int s = 0; s < 1100; ++s) {
        file += "s" + std::to_string(s) + " = a\ns" + std::to_string(s) + " = b\n";
    }
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"go", "a"}, {"go", "b"}, {"stay", "a"}};
    for (const auto& [result, value] : cases) {
        file += "[" + result + "]\n";
        for (int s = 0; s < 1100; ++s) {
            file += "s" + std::to_string(s) + " = " + value + "\n";
        }
    }
    const std::string path = write("tiny.txt", file);
    const ScorerRun tiny = Score({path, "--format", "json"});
    ASSERT_EQ(tiny.Code, 0) << tiny.Err;
    // The expected text comes from a long double, whose exponent range must be wider than a
    // double's for 2^-1100 to be anything but 0. The smallest positive double is 2^-1074, so as a
    // double the product would be lost.
    const std::string tinyText = BayesU::FormatProduct(std::ldexp(1.0L, -1100), ".");
    EXPECT_EQ(tinyText.substr(0, 4), "7.36");
    EXPECT_NE(tiny.Out.find("\"probability\": \"" + tinyText + "\", \"product\": null"),
              std::string::npos);
    EXPECT_NE(tiny.Out.find("\"probability\": \"1\", \"product\": 1"), std::string::npos);

    std::vector<std::string> args{path, "--format", "json"};
    // Rating every set 2 brings "stay" from 1 to 2^1100, past the largest double, which is just
    // under 2^1024.
    for (int s = 0; s < 1100; ++s) {
        args.insert(args.end(), {"--rate", "s" + std::to_string(s) + "=2"});
    }
    const ScorerRun huge = Score(args);
    ASSERT_EQ(huge.Code, 0) << huge.Err;
    EXPECT_NE(huge.Out.find("\"probability\": \"" +
                            BayesU::FormatProduct(std::ldexp(1.0L, 1100), ".") +
                            "\", \"product\": null"),
              std::string::npos);
    // Neither word occurs in the file's result, set or value names, so a match would come from a
    // number written as infinity or not-a-number.
    for (const std::string& out : {tiny.Out, huge.Out}) {
        EXPECT_EQ(out.find("inf"), std::string::npos);
        EXPECT_EQ(out.find("nan"), std::string::npos);
    }
}

TEST(ScoreJson, ProductsAtTheEdgesOfTheDoubles) {
    struct Case {
        long double product;
        const char* json;
    };
    // The lower limit is the smallest normal double, not the smallest one there is: half of
    // DBL_MIN could still be held as a subnormal, but gives null. Zero itself is a number and
    // stays 0. A third is rounded to a double and written with 17 significant digits, enough to
    // read back the same double, while 0.25 needs no more than its own digits.
    const std::vector<Case> cases = {
        {0.0L, "0"},
        {0.25L, "0.25"},
        {1.0L / 3, "0.33333333333333331"},
        {static_cast<long double>(DBL_MIN), "2.2250738585072014e-308"},
        {static_cast<long double>(DBL_MIN) / 2, "null"},
        {std::ldexp(1.0L, -1100), "null"},
        {static_cast<long double>(DBL_MAX), "1.7976931348623157e+308"},
        {std::ldexp(1.0L, 1100), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreCli::JsonProduct(c.product), c.json) << static_cast<double>(c.product);
    }
}

// The quoting check reads a field a word at a time: a comma, quote, CR or LF is found at every
// place of fields of every length around the word's, among bytes of every value.
TEST(CsvQuoting, ASpecialByteIsFoundWhereverItStands) {
    for (std::size_t length = 0; length <= 25; ++length) {
        for (int filler = 1; filler < 256; ++filler) {
            const std::string plain(length, static_cast<char>(filler));
            EXPECT_EQ(ScoreCli::CsvNeedsQuotes(plain),
                      plain.find_first_of(",\"\r\n") != std::string::npos)
                << length << " bytes of " << filler;
        }
        for (std::size_t at = 0; at < length; ++at) {
            for (const char special : {',', '"', '\r', '\n'}) {
                std::string field(length, '\xAC'); // a byte that xor ',' leaves at 0x80
                field[at] = special;
                EXPECT_TRUE(ScoreCli::CsvNeedsQuotes(field)) << length << " bytes, at " << at;
                std::string written;
                ScoreCli::AppendCsvField(written, field);
                EXPECT_EQ(written.front(), '"');
            }
        }
    }
}

TEST(ScoreOutputDevice, AFullDeviceIsReportedWithTheSystemsReason) {
    const int device = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (device < 0) {
        GTEST_SKIP() << "no /dev/full here";
    }
    ScoreCli::DescriptorOutput buffer(device);
    std::ostream out(&buffer);
    std::ostringstream err;
    const int code = RunScorer({TestSupport::SourceDir() + "/examples/sky-wind.txt"}, out, err);
    EXPECT_EQ(ScoreCli::FinishOutput(code, out, err), ScoreCli::InputOutputError);
    EXPECT_EQ(err.str(), "tessaro-score: cannot write the output: " +
                             std::generic_category().message(ENOSPC) + "\n");
    EXPECT_EQ(buffer.Error(), ENOSPC);
    ::close(device);
}

} // namespace
