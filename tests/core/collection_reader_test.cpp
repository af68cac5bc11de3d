/*
 * Runs texts through the collection reader, from memory and from files, and compares the return
 * value, the failing line, the reason and the collection flattened to one string. The table tests
 * go through ExpectRead, which also puts every row through the plain reader in Literal, so a row
 * states what both must do. The random and the length tests have no fixed expectation: they read a
 * case among others and alone and compare the two. LineReader and LineEnds are tested a level
 * lower, on bare lines and line-feed positions. The file tests share one collection_ member that
 * load refills, so a test must look at it before its next load.
 */
#include "collection_reader.h"
#include "line_reader.h"
#include "literal_reference.h"
#include "record_pipeline.h"
#include "scratch_dir.h"
#include "source_tree.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace BayesU {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using Records::TValueCollection;
using Records::TValueList;

// A collection in one line: "{results} set(values)... [result]name=value,..."
std::string Dump(const TValueCollection& collection) {
    // Separators go before every item but the first, so an empty text stays visible: a set with
    // the values clear, rain and an empty one comes out as "sky(clear,rain,)". An empty collection
    // gives "{}".
    std::string out = "{";
    for (std::size_t i = 0; i < collection.Results.size(); ++i) {
        out += (i ? "|" : "") + collection.Results[i].str();
    }
    out += "}";
    for (const TValueSet& set : collection.ValueSets) {
        out += " " + set.Name.str() + "(";
        for (std::size_t i = 0; i < set.Values.size(); ++i) {
            out += (i ? "," : "") + set.Values[i].str();
        }
        out += ")";
    }
    // A case that was opened but got no assignment leaves a bare "[stay]", which is how the
    // failure rows show how far the reader came.
    for (const TValueList& valueList : collection.ValueLists) {
        out += " [" + valueList.Result.str() + "]";
        for (std::size_t i = 0; i < valueList.Assigns.size(); ++i) {
            out += (i ? "," : "") + valueList.Assigns[i].Name.str() + "=" +
                   valueList.Assigns[i].Value.str();
        }
    }
    return out;
}

// Expected both for the example text held in memory and for the example file on disk, so a change
// to either text has to be made in the other as well.
const std::string kExampleDump = "{go|stay} sky(clear,rain) wind(calm,storm) [go]sky=clear,"
                                 "wind=calm [stay]sky=rain,wind=calm [stay]sky=clear,wind=storm";

struct ReadRow {
    std::string name;
    std::string bytes;
    bool complete;
    std::size_t line; // of the failure
    std::string reason;
    std::string dump;
};

// Reads the row's bytes three times: with a problem to fill in, without one, and with the plain
// reader. A new row must therefore hold for both readers.
void ExpectRead(const ReadRow& row) {
    SCOPED_TRACE(row.name);
    TValueCollection collection;
    // Starts with a line and a reason no row expects, so a successful read has to reset them to 0
    // and "", and a failing one has to overwrite both.
    TProblem problem{99, "stale"};
    EXPECT_EQ(ReadCollection(row.bytes, collection, &problem), row.complete);
    EXPECT_EQ(problem.Line, row.line);
    EXPECT_EQ(problem.Reason, row.reason);
    EXPECT_EQ(Dump(collection), row.dump);
    // The problem argument is optional; leaving it out must not change whether the read succeeds.
    TValueCollection again;
    EXPECT_EQ(ReadCollection(row.bytes, again), row.complete);
    // The plain reader of the tests, line after line, gives the same.
    TValueCollection literal;
    TProblem literalProblem;
    EXPECT_EQ(Literal::ReadCollection(row.bytes, literal, &literalProblem), row.complete);
    EXPECT_EQ(literalProblem.Line, row.line);
    EXPECT_EQ(literalProblem.Reason, row.reason);
    EXPECT_EQ(Dump(literal), row.dump);
}

constexpr const char* kHead = "{go|stay}\nsky = clear\nsky = rain\n";

TEST(ReadCollection, EveryStateAndItsFailure) {
    const std::string head = kHead;
    // The same line can fail differently by place and form. "[]" is no case header and gets the
    // general message, "[a]]" gets the one about text after "]", and "[ ]" does count as a header,
    // with an empty result.
    const std::vector<ReadRow> rows = {
        {"nothing", "", false, 0, "no results header", "{}"},
        {"comments and blanks only", "// a\n\n  \t \n   // b\n", false, 4, "no results header",
         "{}"},
        {"not a results header", "\n\nsky = clear\n", false, 3,
         "expected the results header \"{ a | b }\"", "{}"},
        {"results header only", "{go|stay}\n", false, 1, "no value definition", "{go|stay}"},
        {"first definition missing", "{go|stay}\n[go]\nsky = clear\n", false, 2,
         "expected the first value definition \"name = value\"", "{go|stay}"},
        {"first definition without a name", "{go|stay}\n= clear\n", false, 2,
         "expected the first value definition \"name = value\"", "{go|stay}"},
        {"first definition without a value", "{go|stay}\nsky =\n", false, 2,
         "the first value definition has no value", "{go|stay}"},
        {"no case", head + "\n// end\n", false, 5, "no case", "{go|stay} sky(clear,rain)"},
        {"neither definition nor case header", head + "sky\n", false, 4,
         "expected a value definition \"name = value\" or a case header \"[result]\"",
         "{go|stay} sky(clear,rain)"},
        {"text after a case header among the definitions", head + "[x] = y\n", false, 4,
         "text after \"]\" in a case header", "{go|stay} sky(clear,rain)"},
        {"[a]] among the definitions", head + "[a]]\n", false, 4,
         "text after \"]\" in a case header", "{go|stay} sky(clear,rain)"},
        {"[] among the definitions", head + "[]\n", false, 4,
         "expected a value definition \"name = value\" or a case header \"[result]\"",
         "{go|stay} sky(clear,rain)"},
        {"case header last", head + "[go]\nsky = clear\n[stay]\n\n", false, 6,
         "the last case has no assignment", "{go|stay} sky(clear,rain) [go]sky=clear [stay]"},
        {"case header after case header", head + "[a]\n[b]\nsky = clear\n", false, 5,
         "a case header must be followed by \"name = value\"", "{go|stay} sky(clear,rain) [a]"},
        {"[ ] after a case header", head + "[go]\n[ ]\n", false, 5,
         "a case header must be followed by \"name = value\"", "{go|stay} sky(clear,rain) [go]"},
        {"neither assignment nor case header", head + "[go]\nsky = clear\nrain\nsky = x\n", false,
         6, "expected \"name = value\" or a case header \"[result]\"",
         "{go|stay} sky(clear,rain) [go]sky=clear"},
        {"text after a case header among the cases", head + "[go]\nsky = clear\n[x] = y\n", false,
         6, "text after \"]\" in a case header", "{go|stay} sky(clear,rain) [go]sky=clear"},
        {"[] among the cases", head + "[go]\nsky = clear\n[]\n", false, 6,
         "expected \"name = value\" or a case header \"[result]\"",
         "{go|stay} sky(clear,rain) [go]sky=clear"},
        {"complete", head + "[go]\nsky = clear\n", true, 0, "",
         "{go|stay} sky(clear,rain) [go]sky=clear"},
    };
    for (const auto& row : rows) {
        ExpectRead(row);
    }
}

// Shows how a line is split and which spelling is kept. In the row on first-written texts, "sky =
// clear" repeats "Sky = Clear" and adds nothing, while "SKY = Rain" adds a value to the set Sky.
// In the case, "SKY = rain" replaces the value given by "sky = clear" but keeps that first name,
// hence "sky=rain".
TEST(ReadCollection, LineForms) {
    // Only the first definition must have a value and may look like "[x] = y". After it, "sky ="
    // is accepted as an empty value, and "[x] = y" is taken for a faulty case header.
    const std::string head = kHead;
    const std::vector<ReadRow> rows = {
        {"a comment cuts a value", head + "note = see//below\n[go]\nsky = x//y\n", true, 0, "",
         "{go|stay} sky(clear,rain) note(see) [go]sky=x"},
        {"only the first = splits", head + "a = b = c\n[go]\nx= =y\n", true, 0, "",
         "{go|stay} sky(clear,rain) a(b = c) [go]x==y"},
        {"a later empty definition and an empty assignment", head + "sky =\n[go]\nsky =\n", true, 0,
         "", "{go|stay} sky(clear,rain,) [go]sky="},
        {"[x] = y as first definition", "{a|b}\n[x] = y\n[a]\n[x] = z\n", true, 0, "",
         "{a|b} [x](y) [a][x]=z"},
        {"[x=y among the definitions", head + "[x=y\n[ go ]\n[x = 1\n", true, 0, "",
         "{go|stay} sky(clear,rain) [x(y) [go][x=1"},
        {"[]=x is a definition", head + "[]=x\n[go]\n[]=y\n", true, 0, "",
         "{go|stay} sky(clear,rain) [](x) [go][]=y"},
        {"empty result", head + "[ ]\nsky = rain\n[]]\nsky = clear\n", false, 6,
         "expected \"name = value\" or a case header \"[result]\"",
         "{go|stay} sky(clear,rain) []sky=rain"},
        {"names and values as first written",
         "{go|stay}\nSky = Clear\nsky = clear\nSKY = Rain\n"
         "[go]\nsky = clear\nSKY = rain\nwind = calm\n",
         true, 0, "", "{go|stay} Sky(Clear,Rain) [go]sky=rain,wind=calm"},
        {"blanks inside texts matter", "{go|stay}\nsun ny = a\nsunny = a\n[go]\nsun ny = b\n", true,
         0, "", "{go|stay} sun ny(a) sunny(a) [go]sun ny=b"},
        {"the example",
         "// two results\n{ go | stay }\nsky = clear\nsky = rain\nwind = calm\n"
         "wind = storm\n[go]\nsky = clear\nwind = calm\n[stay]\nsky = rain   // comment\n"
         "wind = calm\n[stay]\nsky = clear\nwind = storm\n",
         true, 0, "", kExampleDump},
    };
    for (const auto& row : rows) {
        ExpectRead(row);
    }
}

// Empty parts between the bars are dropped and repeated results are kept, so "{|a||b|}" gives a
// and b while "{a|b|a}" gives three results. At least one bar is required: "{|}" is accepted with
// no result at all, but "{}" and "{ab}" are refused.
TEST(ReadCollection, ResultsHeaders) {
    // The case's result "go" is declared by hardly any of the headers, yet the accepted ones read
    // completely: the reader does not check a case's result against the header.
    const std::string tail = "\nsky = clear\n[go]\nsky = clear\n";
    const std::string refused = "expected the results header \"{ a | b }\"";
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {"{a|b}", "a|b"},
        {"{|a||b|}", "a|b"},
        {"{a|b|a}", "a|b|a"},
        {"{|}", ""},
        {"{ | }", ""},
        {"{a|}", "a"},
        {"{ Go | STAY }", "Go|STAY"},
        {"  {a|b}  // x", "a|b"},
        {"{a b|c}", "a b|c"},
    };
    for (const auto& [header, results] : accepted) {
        ExpectRead(
            {header, header + tail, true, 0, "", "{" + results + "} sky(clear) [go]sky=clear"});
    }
    for (const std::string header :
         {"{a|b} x", "{a|b}}", "{a}|b}", "{ab}", "a|b}", "{a|b", "{}", "[a|b]"}) {
        ExpectRead({header, header + tail, false, 1, refused, "{}"});
    }
}

TEST(ReadCollection, LineEndsAndEndOfText) {
    // Ends in CR LF, so cutting two bytes leaves a last line without an end and cutting one leaves
    // it with a lone CR. Both must read like the whole text.
    const std::string crlf = "{go|stay}\r\nsky = clear\r\nsky = rain\r\n[go]\r\nsky = clear\r\n";
    const std::string done = "{go|stay} sky(clear,rain) [go]sky=clear";
    const std::vector<ReadRow> rows = {
        {"CR LF", crlf, true, 0, "", done},
        {"CR LF without a last line end", crlf.substr(0, crlf.size() - 2), true, 0, "", done},
        {"CR at the very end", crlf.substr(0, crlf.size() - 1), true, 0, "", done},
        {"a lone CR is dropped and the line goes on",
         "{go|\rstay}\nsk\ry = cl\rear\r\r\nsky = rain\n[go]\nsky = clear /\r/ x\n", true, 0, "",
         done},
        {"lone CRs do not count as lines", "{go|stay}\rsky = clear\r\rbad\n", false, 1,
         "expected the results header \"{ a | b }\"", "{}"},
        {"a failure after CR LF lines", "{go|stay}\r\nsky = clear\r\nbad\r\n", false, 3,
         "expected a value definition \"name = value\" or a case header \"[result]\"",
         "{go|stay} sky(clear)"},
        {"Ctrl+Z ends the text", "{go|stay}\nsky = clear\n[go]\nsky = clear\n\x1A\nbad\n", true, 0,
         "", "{go|stay} sky(clear) [go]sky=clear"},
        {"the line before Ctrl+Z is a line",
         "{go|stay}\nsky = clear\n[go]\nsky = cle\x1A"
         "ar\n[x]\n",
         true, 0, "", "{go|stay} sky(clear) [go]sky=cle"},
        {"Ctrl+Z before the first case", "{go|stay}\nsky = clear\n\x1A[go]\nsky = clear\n", false,
         2, "no case", "{go|stay} sky(clear)"},
        {"a byte-order mark at the start", "\xEF\xBB\xBF{go|stay}\r\nsky = clear\n[go]\nsky=a",
         true, 0, "", "{go|stay} sky(clear) [go]sky=a"},
        {"a byte-order mark elsewhere is text",
         "{go|stay}\n\xEF\xBB\xBFsky = clear\n[go]\nsky = a\n", true, 0, "",
         "{go|stay} \xEF\xBB\xBFsky(clear) [go]sky=a"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", false, 1, "no results header", "{}"},
    };
    for (const auto& row : rows) {
        ExpectRead(row);
    }
}

// The encoding is chosen line by line: a line that is not valid UTF-8 as a whole is read as
// Windows-1252. In the first row the bytes C4 81 would be one UTF-8 character by themselves, but
// the E4 before "rger" is invalid, so they become two. In the second row the stray FF turns the
// set's name into "GrÃ¶ÃŸe", which the case's valid "Größe" no longer matches.
TEST(ReadCollection, Encodings) {
    // Texts with NUL bytes need the s suffix, as a plain literal turned into a string would end at
    // its first NUL. NULs at the edges of a text are trimmed like blanks and those inside are
    // kept: "\0a\0b\0" becomes "a\0b".
    const std::vector<ReadRow> rows = {
        // The same value set in a UTF-8 line and a Windows-1252 line.
        {"Windows-1252 and UTF-8 lines side by side",
         "{ja|nein}\n\xC4RGER = gro\xDF\nÄrger = GROẞ\närger = Größe\nGRÖSSE = x\n[Ja]\n"
         "\xE4rger = \xC4\x81\x8D\x8F\x90\x9D\x80\n",
         true, 0, "",
         "{ja|nein} ÄRGER(groß,Größe) GRÖSSE(x) [Ja]ärger=Ä\xC2\x81\xC2\x8D\xC2\x8F"
         "\xC2\x90\xC2\x9D€"},
        // One stray byte makes the whole line Windows-1252, the valid part included.
        {"invalid UTF-8 in one part of a line", "{a|b}\nGröße = \xFF\n[a]\nGröße = ÿ\n", true, 0,
         "", "{a|b} GrÃ¶ÃŸe(ÿ) [a]Größe=ÿ"},
        {"a Windows-1252 results header", "{\xE9t\xE9|hiver}\nx = y\n[\xC9T\xC9]\nx = y\n", true, 0,
         "", "{été|hiver} x(y) [ÉTÉ]x=y"},
        {"NUL bytes are code 0", "\0{a|b}\0\nsky\0 = \0a\0b\0\n[a]\nsky = a\0B\n"s, true, 0, "",
         "{a|b} sky(a\0b) [a]sky=a\0B"s},
        {"no-break spaces stay", "{a|b}\n\xC2\xA0sky = \xC2\xA0\nsky = \xA0\n[a]\nsky = x\n", true,
         0, "", "{a|b} \xC2\xA0sky(\xC2\xA0) sky(\xC2\xA0) [a]sky=x"},
    };
    for (const auto& row : rows) {
        ExpectRead(row);
    }
}

// Compares data() pointers and not contents, because equal texts in separate buffers would pass a
// comparison of their characters. A repeated text must share its storage across cases, with the
// declared value and with the declared result.
TEST(ReadCollection, KeepsOneStorageForRepeatedTexts) {
    TValueCollection collection;
    ASSERT_TRUE(ReadCollection("{go|stay}\nsky = clear\nsky = rain\n[go]\nsky = clear\n"
                               "[GO]\nSKY = CLEAR\n[go]\nsky = clear\n",
                               collection));
    // Must stop the test if it fails, since the lines below index three cases.
    ASSERT_EQ(collection.ValueLists.size(), 3u);
    const auto& cases = collection.ValueLists;
    EXPECT_EQ(cases[0].Assigns[0].Value.data(), cases[2].Assigns[0].Value.data());
    EXPECT_EQ(cases[0].Assigns[0].Value.data(), collection.ValueSets[0].Values[0].data());
    EXPECT_EQ(cases[0].Result.data(), collection.Results[0].data());
    // Texts written differently stay apart but are the same text by identity.
    EXPECT_EQ(cases[1].Assigns[0].Value.view(), "CLEAR");
    // Equal identities let texts be matched without regard to letter case while each keeps the
    // spelling it was written with.
    EXPECT_EQ(cases[1].Assigns[0].Value.loweredIdentity(),
              cases[0].Assigns[0].Value.loweredIdentity());
}

// Repeats of a name are looked up far back in a long case. The 200 names differ, so name n7 sits
// at place 7; the three repeats at the end, two of them in capitals, must replace values in place
// and add no entry.
TEST(ReadCollection, ManyAssignmentsInOneCase) {
    std::string bytes = "{a|b}\nsky = clear\n[a]\n";
    for (int i = 0; i < 200; ++i) {
        bytes += "n" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    }
    bytes += "N7 = last\nn150 = again\nN199 = end\n";
    TValueCollection collection;
    ASSERT_TRUE(ReadCollection(bytes, collection));
    const Records::TCaseAssigns& assigns = collection.ValueLists.at(0).Assigns;
    ASSERT_EQ(assigns.size(), 200u);
    EXPECT_EQ(assigns[7].Name.view(), "n7");
    EXPECT_EQ(assigns[7].Value.view(), "last");
    EXPECT_EQ(assigns[150].Value.view(), "again");
    EXPECT_EQ(assigns[199].Value.view(), "end");
    // The neighbour of a replaced entry must keep its own value.
    EXPECT_EQ(assigns[198].Value.view(), "198");
}

// One case as the reader stored it: result, then every assignment's name and value.
std::string CaseDump(const TValueList& valueList) {
    std::string out = "[" + valueList.Result.str() + "]";
    for (const TValueAssign& assign : valueList.Assigns) {
        out += assign.Name.str() + "=" + assign.Value.str() + ";";
    }
    return out;
}

// A case is read from its own lines alone: what the case before it said must not change it,
// whether it repeats that case's names in the same order, in another order, with repeats,
// in other letter cases, more or fewer of them, or in another encoding.
TEST(ReadCollection, EveryCaseReadsAsItWouldAlone) {
    // The same head goes before the joined cases and before each single case, so a difference
    // between the two reads can only come from the cases that precede one.
    const std::string head = "{go|stay|Go}\nsky = clear\nsky = rain\n";
    // Texts of one length that differ only in their first, middle or last byte, too.
    const std::vector<std::string> names = {"sky",
                                            "SKY",
                                            "skx",
                                            "sxy",
                                            "wind",
                                            "Wind",
                                            "wine",
                                            "sun",
                                            "s",
                                            "sky2",
                                            "sky3",
                                            "a_longer_name_of_a_set",
                                            "a_longer_name_of_a_sex",
                                            "a_name_of_12",
                                            "a_name_of_13",
                                            "\xE9t\xE9",
                                            "été"};
    // The value written as a lone C4 byte makes its whole line Windows-1252. A UTF-8 name such as
    // "été" in that line then reads as other letters, so what a name means depends on the rest of
    // its line and cannot be carried over from an earlier case by its bytes alone.
    const std::vector<std::string> values = {
        "clear", "CLEAR", "clean",       "rain",        "",
        "r",     "q",     "x y",         "k1",          "k2",
        "j1",    "x z",   "value of 10", "value of 11", "a value longer than sixteen",
        "\xC4",  "Ä"};
    const std::vector<std::string> results = {"go", "stay", "GO", "Go", "\xE9"};
    // The fixed seed makes a failing round repeatable with the same standard library; how
    // uniform_int_distribution uses the generator's numbers is left to the library.
    std::mt19937 random(12345);
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // A template case that later cases mostly follow, as real files do.
        std::vector<std::string> usual;
        // One to six names drawn with repeats, so the template itself may hold a name twice, or
        // the same name in two letter cases.
        const std::size_t usualSize = 1 + random() % 6;
        for (std::size_t i = 0; i < usualSize; ++i) {
            usual.push_back(pick(names));
        }
        std::vector<std::string> cases;
        const int caseCount = 1 + static_cast<int>(random() % 8);
        for (int c = 0; c < caseCount; ++c) {
            std::string text = "[" + pick(results) + "]\n";
            std::vector<std::string> lineNames = usual;
            // Three of the five outcomes alter the template and two leave it alone, so runs of
            // cases with the same names occur as well as breaks in them.
            switch (random() % 5) {
            case 0: // another name somewhere
                lineNames[random() % lineNames.size()] = pick(names);
                break;
            case 1: // one more or one fewer line
                // A case with one line gets one more and never one fewer: a case header without an
                // assignment would make the whole read fail.
                if (random() % 2 == 0 || lineNames.size() == 1) {
                    lineNames.push_back(pick(names));
                } else {
                    lineNames.pop_back();
                }
                break;
            case 2: // swapped
                std::swap(lineNames.front(), lineNames.back());
                break;
            default: // as usual
                break;
            }
            for (const std::string& name : lineNames) {
                // About one line in seven gets a comment, which changes the line's bytes but not
                // its meaning.
                text += name + " = " + pick(values) + (random() % 7 == 0 ? " // c" : "") + "\n";
            }
            cases.push_back(text);
        }
        std::string all = head;
        for (const std::string& text : cases) {
            all += text;
        }
        TValueCollection together;
        ASSERT_TRUE(ReadCollection(all, together));
        ASSERT_EQ(together.ValueLists.size(), cases.size());
        // The dumps compare spellings too. If one case writes "sky" and the next "SKY", the second
        // must come out as "SKY", not in the spelling of the case before it.
        for (std::size_t c = 0; c < cases.size(); ++c) {
            TValueCollection alone;
            ASSERT_TRUE(ReadCollection(head + cases[c], alone));
            ASSERT_EQ(alone.ValueLists.size(), 1u);
            EXPECT_EQ(CaseDump(together.ValueLists[c]), CaseDump(alone.ValueLists[0])) << cases[c];
        }
    }
}

// Room for the cases is reserved from the length of the first ones; cases that then grow
// longer or shorter, or a long tail of comments, must still all be read as written.
TEST(ReadCollection, CasesThatChangeLengthAfterTheFirstOnes) {
    // The case's number is the value in all its lines, so a case that lost lines or took some from
    // a neighbour shows up in its dump. Even numbers give "stay", odd ones "go".
    auto makeCase = [](int c, int lines) {
        std::string text = "[" + std::string(c % 2 ? "go" : "stay") + "]\n";
        for (int i = 0; i < lines; ++i) {
            text += "n" + std::to_string(i) + " = " + std::to_string(c) + "\n";
        }
        return text;
    };
    struct Row {
        std::string name;
        // The later cases follow the first ones directly and the comment lines come last; a count
        // of 0 leaves that part out.
        int firstCases, firstLines, laterCases, laterLines, commentLines;
    };
    const std::vector<Row> rows = {
        {"short, then long", 100, 1, 400, 9, 0},
        {"long, then short", 100, 9, 4000, 1, 0},
        {"then a long comment", 70, 3, 0, 0, 5000},
        {"fewer than the sample", 10, 2, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string bytes = "{go|stay}\nn0 = x\n";
        for (int c = 0; c < row.firstCases; ++c) {
            bytes += makeCase(c, row.firstLines);
        }
        for (int c = 0; c < row.laterCases; ++c) {
            // Numbering goes on from the first batch, so a case's number equals its place in
            // ValueLists. The check below relies on that to rebuild case c.
            bytes += makeCase(row.firstCases + c, row.laterLines);
        }
        for (int i = 0; i < row.commentLines; ++i) {
            bytes += "// a comment\n";
        }
        TValueCollection collection;
        ASSERT_TRUE(ReadCollection(bytes, collection));
        const auto total = static_cast<std::size_t>(row.firstCases + row.laterCases);
        ASSERT_EQ(collection.ValueLists.size(), total);
        for (std::size_t c = 0; c < total; ++c) {
            const auto lines =
                static_cast<int>(c) < row.firstCases ? row.firstLines : row.laterLines;
            ASSERT_EQ(CaseDump(collection.ValueLists[c]), CaseDump([&] {
                          // Builds the expected case by reading the same text alone after the same
                          // head. at(0) throws if that read stored no case, which fails the test
                          // instead of reading past the end.
                          TValueCollection alone;
                          ReadCollection(
                              "{go|stay}\nn0 = x\n" + makeCase(static_cast<int>(c), lines), alone);
                          return alone.ValueLists.at(0);
                      }()));
        }
    }
}

// Splits bytes into lines in chunks of one size, as a file is read.
std::vector<std::string> Lines(std::string_view bytes, std::size_t chunk) {
    // The chunk must be greater than 0, or the loop would not advance. The last piece may be
    // shorter, as substr stops at the end of the bytes.
    std::vector<std::string> lines;
    auto sink = [&lines](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    LineReader<decltype(sink)> reader(sink);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        // Once feed returns false no more is fed and finish is not called; the lines handed over
        // so far are the result.
        if (!reader.feed(bytes.substr(at, chunk))) {
            return lines;
        }
    }
    // Hands over a last line that has no line feed, such as "c" in "a\nb\r\nc". While feeding, the
    // reader cannot know that no more bytes follow.
    reader.finish();
    return lines;
}

// In the long last row the first CR is at offset 63 and its LF at 64, the next two LFs are at 127
// and 128, and the one before "d" is at 199. Changing a length there moves the line ends off the
// block edges.
TEST(LineReader, GivesTheSameLinesWhateverTheChunks) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
        {"a\nb\r\nc", {"a", "b", "c"}},
        {"a\r\r\nb\rc\r", {"a", "bc"}},
        {"\n\n", {"", ""}},
        {"\xEF\xBB\xBFx\n", {"x"}},
        {"\xEF\xBB\xBF\r\n\xEF\xBB\xBF", {"", "\xEF\xBB\xBF"}},
        {"one\ntw\x1Ao\nthree\n", {"one", "tw"}},
        {"\x1A\nx", {}},
        {"a\0b\n"s, {"a\0b"s}},
        // The line ends are found 64 bytes at a time: a CR LF split by a block's edge, lines
        // that end on its last and its first byte, and a line across a whole block.
        {std::string(63, 'a') + "\r\n" + std::string(62, 'b') + "\n\n" + std::string(70, 'c') +
             "\nd",
         {std::string(63, 'a'), std::string(62, 'b'), "", std::string(70, 'c'), "d"}},
    };
    for (const auto& [bytes, lines] : rows) {
        // Chunks of one byte split every CR LF and byte-order mark between calls, so the reader
        // has to remember them. Chunks of 64 take the short texts whole and cut the 201 bytes of
        // the long row into four.
        for (const std::size_t chunk : {1u, 2u, 3u, 5u, 64u}) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " in chunks of " + std::to_string(chunk));
            EXPECT_EQ(Lines(bytes, chunk), lines);
        }
    }
}

// Every LF, in order, at either side of a block's edge, in the last block when it is short, and
// none where there is none.
TEST(LineEnds, FindsEveryLineFeedAcrossTheBlockEdges) {
    // A size and the offsets of the line feeds in it. Offsets 63 and 64, 127 and 128, and 191 and
    // 192 lie on the two sides of an edge; sizes 63, 65, 130 and 200 end in a short block, and
    // size 0 has no block at all.
    const std::vector<std::pair<std::size_t, std::vector<std::size_t>>> rows = {
        {200, {0, 62, 63, 64, 65, 127, 128, 191, 192, 199}},
        {64, {63}},
        {65, {64}},
        {63, {0, 62}},
        {128, {127}},
        {130, {}},
        {0, {}},
    };
    for (const auto& [size, feeds] : rows) {
        SCOPED_TRACE(testing::PrintToString(feeds) + " in " + std::to_string(size) + " bytes");
        std::string text(size, 'x');
        for (const std::size_t at : feeds) {
            text[at] = '\n';
        }
        LineEnds ends(text);
        std::vector<std::size_t> found;
        // next both moves on and stores the offset it found, so the loop has no step of its own
        // and ends when next returns false.
        for (std::size_t at = 0; ends.next(at);) {
            found.push_back(at);
        }
        EXPECT_EQ(found, feeds);
    }
}

// After the refusal neither the rest of the same chunk, nor a later feed, nor finish may reach the
// sink again. It is called for "a" and "stop", hence 2.
TEST(LineReader, StopsWhenTheSinkRefuses) {
    int seen = 0;
    auto sink = [&seen](std::string_view line) {
        ++seen;
        return line != "stop";
    };
    LineReader<decltype(sink)> reader(sink);
    EXPECT_FALSE(reader.feed("a\nstop\nb\nc\n"));
    EXPECT_FALSE(reader.feed("d\n"));
    reader.finish();
    EXPECT_EQ(seen, 2);
}

// Gives the tests a scratch directory to write into and one collection that every load fills anew.
class LoadCollectionFiles : public TestSupport::ScratchDir {
  protected:
    // Loads into a collection that holds something, to see that it starts empty.
    bool load(const std::string& path, TProblem& problem) {
        collection_ = {};
        collection_.Results = {"old"};
        return LoadCollection(path, collection_, &problem);
    }

    TValueCollection collection_;
};

TEST_F(LoadCollectionFiles, ReadsTheExampleFile) {
    TProblem problem;
    EXPECT_TRUE(load(TestSupport::SourceDir() + "/examples/sky-wind.txt", problem));
    EXPECT_EQ(Dump(collection_), kExampleDump);
    EXPECT_EQ(problem.Reason, "");
}

TEST_F(LoadCollectionFiles, RefusesWhatIsNotARegularFileWithoutOpeningIt) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    struct Row {
        std::string path;
        std::string reason;
    };
    std::vector<Row> rows = {
        {(dir_ / "missing.txt").string(), "no such file"},
        {"", "no such file"},
        {dir_.string(), "is a directory"},
        {(dir_ / "fifo").string(), "not a regular file"}, // opening it would block
    };
    if (fs::exists("/dev/zero")) {
        rows.push_back({"/dev/zero", "not a regular file"}); // reading it would never end
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        TProblem problem;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(load(row.path, problem));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(problem.Line, 0u);
        EXPECT_EQ(problem.Reason, row.reason);
        // load put the result "old" in beforehand, so "{}" shows that the collection is emptied
        // even when nothing is read.
        EXPECT_EQ(Dump(collection_), "{}");
        TValueCollection plain;
        EXPECT_FALSE(LoadCollection(row.path, plain));
    }
}

// The file is written and its permissions are removed before the scope begins, while the test
// still acts as the user who owns the file. The scope is needed because root may open a file
// whatever its permission bits say.
TEST_F(LoadCollectionFiles, AFileThatCannotBeOpenedThrows) {
    const std::string path = write("locked.txt", "{a|b}\n");
    fs::permissions(path, fs::perms::none);
    const TestSupport::UnprivilegedScope unprivileged;
    if (!unprivileged.Unprivileged()) {
        GTEST_SKIP() << "root cannot act as another user here";
    }
    TCompactCollection collection;
    try {
        LoadCollection(path, collection);
        // Reached when no exception came. FAIL returns from the test and does not throw, so the
        // handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.path(), path);
        // The reason is the system's own text for EACCES, so the test asks the library for it and
        // does not spell it out.
        EXPECT_EQ(error.reason(), std::generic_category().message(EACCES));
        EXPECT_EQ(std::string(error.what()), "cannot read \"" + path + "\": " + error.reason());
    }
}

// States no expected outcome, only that both ways give the same one, for failing inputs too.
// Inputs with CRs, a Ctrl+Z, a byte-order mark and Windows-1252 bytes are there because a file
// must not have them altered on the way in.
TEST_F(LoadCollectionFiles, TheFileAndMemoryPathsAgree) {
    const std::vector<std::string> inputs = {
        "\xEF\xBB\xBF{go|stay}\r\nsky = clear\r\nsky = rain\n[go]\nsk\ry = rain\r",
        "{go|stay}\nsky = clear\nbad\n",
        "{go|stay}\nsky = clear\n[go]\nsky = clear\x1A garbage \n\n",
        "{ja|nein}\n\xC4RGER = gro\xDF\n[ja]\n\xE4rger = gro\xDF\n",
        "",
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        TProblem fromFile;
        const bool fileResult = load(write("case.txt", inputs[i]), fromFile);
        TValueCollection inMemory;
        TProblem fromMemory;
        EXPECT_EQ(fileResult, ReadCollection(inputs[i], inMemory, &fromMemory));
        EXPECT_EQ(Dump(collection_), Dump(inMemory));
        EXPECT_EQ(fromFile.Line, fromMemory.Line);
        EXPECT_EQ(fromFile.Reason, fromMemory.Reason);
    }
}

// The file is read in chunks of 1 MiB; these lines straddle the chunk boundaries.
TEST_F(LoadCollectionFiles, LinesAcrossChunks) {
    // Has to equal the size the file is read in. With another value the test would still pass, but
    // its line ends would no longer fall on the chunk boundaries.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::string bytes = "{go|stay}\nsky = clear\nlong = ";
    // A CR LF split by the first boundary, a lone CR on the second, values of 3 MiB and 1 MiB.
    bytes.append(kChunk - 1 - bytes.size(), 'a');
    // The bytes so far number 1,048,575, one short of a chunk. The CR is thus the last byte of the
    // first chunk and the LF the first byte of the second.
    bytes += "\r\nlong = ";
    bytes.append(2 * kChunk - 1 - bytes.size(), 'b');
    // The same sum for the second boundary: the CR sits at offset 2,097,151 and the "b" after it
    // opens the third chunk. As a lone CR it is dropped, and the value goes on.
    bytes += "\rb";
    bytes.append(3 * kChunk, 'c');
    bytes += "\n[go]\nsky = clear\nlong = ";
    bytes.append(kChunk, 'd');
    bytes += "\n";
    TProblem problem;
    ASSERT_TRUE(load(write("long.txt", bytes), problem)) << problem.Reason;
    ASSERT_EQ(collection_.ValueSets.size(), 2u);
    const TStringArray& values = collection_.ValueSets[1].Values;
    ASSERT_EQ(values.size(), 2u);
    // The text before the first value has 29 bytes, so the value has 1,048,576 - 1 - 29 =
    // 1,048,546. One more would mean that the CR at the boundary was kept.
    EXPECT_EQ(values[0].size(), kChunk - 1 - std::string("{go|stay}\nsky = clear\nlong = ").size());
    EXPECT_EQ(values[0].view().find_first_not_of('a'), std::string_view::npos);
    EXPECT_EQ(values[1].view().find('\r'), std::string_view::npos);
    // The first byte that is not "b" must be the first "c", so nothing was left in or inserted
    // where the CR stood.
    EXPECT_EQ(values[1].view().find_first_not_of('b'), values[1].view().find('c'));
    EXPECT_EQ(values[1].view().substr(values[1].view().find('c')).size(), 3 * kChunk);
    const Records::TCaseAssigns& assigns = collection_.ValueLists.at(0).Assigns;
    ASSERT_EQ(assigns.size(), 2u);
    EXPECT_EQ(assigns[1].Value.view().find_first_not_of('d'), std::string_view::npos);
}

TEST_F(LoadCollectionFiles, AFailureNamesItsLineInAFileOfManyChunks) {
    std::string bytes = "{go|stay}\nsky = clear\n[go]\n";
    std::size_t lines = 3;
    while (bytes.size() < (std::size_t{5} << 20) / 2) {
        bytes += "sky = clear\r\n";
        ++lines;
    }
    bytes += "oops\n[go]\nsky = clear\n";
    TProblem problem;
    EXPECT_FALSE(load(write("many.txt", bytes), problem));
    EXPECT_EQ(problem.Line, lines + 1);
    EXPECT_EQ(problem.Reason, "expected \"name = value\" or a case header \"[result]\"");
    // The repeated assignments went into one case, and the "[go]" after the faulty line was not
    // read.
    EXPECT_EQ(collection_.ValueLists.size(), 1u);
}

TEST(Problem, FormatsLikeACompiler) {
    EXPECT_EQ(FormatProblem("zoo.txt", {7, "no case"}), "zoo.txt:7: no case");
    EXPECT_EQ(FormatProblem("dir/zoo.txt", {0, "fewer than two results"}),
              "dir/zoo.txt: fewer than two results");
    const IoError error("/x/zoo.txt", "Permission denied");
    EXPECT_STREQ(error.what(), "cannot read \"/x/zoo.txt\": Permission denied");
    EXPECT_EQ(error.path(), "/x/zoo.txt");
    EXPECT_EQ(error.reason(), "Permission denied");
    // The path in the message is quoted as any text is; path() keeps it as given.
    const IoError odd("/x/a\tb\x1B.txt", "Permission denied");
    // The message shows the tab and the escape byte as visible escapes, so a path cannot put
    // control characters on a terminal; the doubled backslashes here are those literal characters.
    EXPECT_STREQ(odd.what(), "cannot read \"/x/a\\tb\\x1B.txt\": Permission denied");
    EXPECT_EQ(odd.path(), "/x/a\tb\x1B.txt");
    // Without an action the message says "cannot read"; a failed write has to name its action.
    const IoError written("/x/out.tessaro", "No space left on device", IoError::TAction::Write);
    EXPECT_STREQ(written.what(), "cannot write \"/x/out.tessaro\": No space left on device");
}

} // namespace
} // namespace BayesU
