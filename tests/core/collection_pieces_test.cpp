// The reader in pieces against one plain reader from the start: the same outcome, the same
// collection and the same problem for random files, for files cut at every place, and for the
// shapes that make the compact cases widen. The check and the count over the compact cases
// against the record pipeline's CheckCollection and BuildKnowledgeBase over the same cases as
// records.

#include "BayesU.h"
#include "collection_grammar.h"
#include "line_memo.h"
#include "pieces_checks.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace BayesU {
namespace {

using Records::Dump;
using Records::TValueCollection;
using Testing::ExpectCheckAndCountAlikeReadAt;
using Testing::ExpectSame;
using Testing::InPieces;
using Testing::Outcome;
using Testing::Reference;

std::string ManyValues(int values, bool respelled = true);

// Random collection files: mostly well-formed, with every kind of line the format knows and
// some it refuses, so that failures fall anywhere, also in a later piece.
std::string RandomFile(std::mt19937& random, std::size_t cases) {
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::vector<std::string> names = {"sky",  "Sky", "SKY",         "wind",        "Wind",
                                            "temp", "[x",  "f\xC3\xB6hn", "F\xC3\x96HN", "caf\xE9"};
    const std::vector<std::string> values = {"clear",
                                             "Clear",
                                             "rain",
                                             "calm",
                                             "storm",
                                             "",
                                             "b = c",
                                             "\xC3\xA9t\xC3\xA9",
                                             "\xC3\x89T\xC3\x89",
                                             "d\xE9j\xE0"};
    const std::vector<std::string> results = {"go", "Go", "stay", "STAY", " ", "maybe"};
    const std::vector<std::string> ends = {"\n", "\n", "\n", "\r\n", "  // note\n", "\t\n"};
    auto end = [&] { return ends[pick(ends.size())]; };
    std::string out;
    if (pick(20) == 0) {
        out += "\xEF\xBB\xBF";
    }
    out += pick(30) == 0 ? "{go}" : "{ go | stay | Go }";
    out += end();
    for (std::size_t d = 0, n = 1 + pick(8); d < n; ++d) {
        out += names[pick(names.size())] + " = " + values[pick(values.size())] + end();
    }
    for (std::size_t c = 0; c < cases; ++c) {
        const std::size_t kind = pick(100);
        if (kind == 0) {
            out += "[a]]\n";
        } else if (kind == 1) {
            out += "[x] = y\n";
        } else if (kind == 2) {
            out += "\n// only a comment\n";
        } else if (kind == 3) {
            out += "no equals sign\n";
        } else if (kind == 4 && pick(4) == 0) {
            out += "x\x1Ay\n";
        }
        out += "[" + results[pick(results.size())] + "]" + end();
        for (std::size_t a = 0, n = pick(5); a < n; ++a) {
            out += names[pick(names.size())] + (pick(10) == 0 ? "=" : " = ") +
                   values[pick(values.size())] + (pick(30) == 0 ? "\r" : "") + end();
        }
    }
    if (pick(3) == 0 && !out.empty()) {
        out.pop_back(); // no line end after the last line
    }
    return out;
}

TEST(ReadPieces, RandomFilesReadAsOneReaderFromTheStartReadsThem) {
    std::mt19937 random(20261215);
    for (std::size_t round = 0; round < 400; ++round) {
        const std::string file = RandomFile(random, 1 + round % 40);
        const Outcome expected = Reference(file);
        ExpectSame(expected, InPieces(file, {}), "one piece, round " + std::to_string(round));
        std::vector<std::uint64_t> targets;
        for (std::size_t t = 0, n = 1 + random() % 4; t < n; ++t) {
            targets.push_back(random() % (file.size() + 1));
        }
        ExpectSame(expected, InPieces(file, targets), "pieces, round " + std::to_string(round));
        if (HasFailure()) {
            FAIL() << "file:\n" << file;
        }
    }
}

TEST(ReadPieces, AFileCutAtEveryPlaceReadsAlike) {
    std::mt19937 random(7);
    std::vector<std::string> files = {
        "{go|stay}\nsky=clear\nsky=rain\n[go]\nsky=clear\n[stay]\nsky=rain\n[go]\nsky=Rain\n",
        // The second piece would start where a case header cannot stand.
        "{go|stay}\nsky=clear\n[go]\n[stay]\nsky=rain\n",
        "{go|stay}\n[go]\nsky=clear\n",
        "{go|stay}\n\n[go]\nsky=clear\n",
        // Definitions only in the first piece; a failure and a Ctrl+Z in later ones.
        "{go|stay}\nsky=clear\n\n[go]\nsky=clear\n[stay]\nsky=x\n[go] x\nsky=clear\n",
        "{go|stay}\r\nsky=clear\r\n[go]\r\nsky=clear\r\n[stay]\x1A\r\nsky=rain\r\n[go]\r\n",
        "{go|stay}\nsky=clear\n[go]\nsky=clear\n[stay]\nsky=rain\n[go]",
        "{go|stay}\nsky=clear\n[go]\nsky=clear\n\r\r",
        // "[x] = y}" is an assignment right after a case header and a faulty case header
        // further down a case: the same bytes must not be read the same way twice.
        "{go|stay}\nsky=a\nsky=b\n[go]\n[x] = y}\nsky=a\n[x] = y}\nsky=b\n",
        "{go|stay}\nsky=a\nsky=b\n[go]\n[stay] = y\nsky=a\n[stay] = y\n",
        // A byte-order mark alone is a first line without text.
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF\x1A{go|stay}\n",
    };
    for (int i = 0; i < 6; ++i) {
        files.push_back(RandomFile(random, 6));
    }
    for (const std::string& file : files) {
        const Outcome expected = Reference(file);
        ExpectSame(expected, InPieces(file, {}), file);
        for (std::uint64_t at = 0; at <= file.size(); ++at) {
            ExpectSame(expected, InPieces(file, {at}), file + "\ncut at " + std::to_string(at));
            ExpectSame(expected, InPieces(file, {at, at + 9, at + 17}),
                       file + "\ncuts from " + std::to_string(at));
        }
        if (HasFailure()) {
            return;
        }
    }
}

// Where the cuts land, for the collection's rule (a plain case header, no piece after a
// Ctrl+Z) and the table's (any line): each target moves to the next line start it may take,
// before the next target, never to the very start or end, never twice.
TEST(CutIntoPieces, MovesEachTargetToTheNextLineAPieceMayStartWith) {
    const TPieceStarts anyLine{};
    const TPieceStarts caseHeader{IsPlainCaseHeader, true};
    const std::string longHeader = "[" + std::string(TPieceStarts::kLongestLine, 'g') + "]";
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::uint64_t> targets;
        const TPieceStarts& starts;
        std::vector<std::uint64_t> cuts;
        std::vector<std::string> lines;
    };
    const std::string table = "a,b\nxx,1\nyy,2\nzz,3\n"; // lines at 0, 4, 9, 14; 19 bytes
    const std::string cases = "{go|stay}\nsky=a\n[go]\nsky=a\n[stay] = x\n[stay]\r\nsky=b\n";
    // lines at 0, 10, 16, 21, 27, 38, 46
    const std::vector<Row> rows = {
        {"inside a line: the next line", table, {5}, anyLine, {9}, {""}},
        {"at a line start: that line", table, {4}, anyLine, {4}, {""}},
        {"the start: the first line after it", table, {0}, anyLine, {4}, {""}},
        {"in the last line: none", table, {15}, anyLine, {}, {}},
        {"two in one line: one cut", table, {5, 6}, anyLine, {9}, {""}},
        {"out of order, sorted", table, {10, 1}, anyLine, {4, 14}, {"", ""}},
        {"past the end: none", table, {19, 40}, anyLine, {}, {}},
        {"a case header, not an assignment", cases, {11}, caseHeader, {16}, {"[go]"}},
        {"not one that assigns, and its CR dropped", cases, {22}, caseHeader, {38}, {"[stay]"}},
        {"none before the next target: dropped", cases, {11, 12}, caseHeader, {16}, {"[go]"}},
        {"none after a Ctrl+Z", "{go|stay}\n\x1A\n[go]\nsky=a\n", {3}, caseHeader, {}, {}},
        {"none longer than a cut line may be",
         "{go|stay}\n" + longHeader + "\n[go]\n",
         {3},
         caseHeader,
         {10 + longHeader.size() + 1},
         {"[go]"}},
        {"a last line without LF is never complete",
         "{go|stay}\nsky=a\n[go]",
         {3},
         caseHeader,
         {},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TMemorySource source(row.text);
        TPieceOptions options;
        options.Targets = row.targets;
        std::vector<std::uint64_t> cuts;
        std::vector<std::string> lines;
        for (const TPieceCut& cut : CutIntoPieces(source, options, 4, row.starts)) {
            cuts.push_back(cut.Offset);
            lines.push_back(cut.Line);
        }
        EXPECT_EQ(cuts, row.cuts);
        EXPECT_EQ(lines, row.lines);
    }
    // Without targets, a text of ParallelBytes or more gets the pieces asked for, up to the
    // reader's most.
    std::string many;
    for (int i = 0; i < 100; ++i) {
        many += "row " + std::to_string(1000 + i) + "\n"; // 9 bytes a line
    }
    const TMemorySource source(many);
    const auto offsets = [&source](const TPieceOptions& options, std::size_t most) {
        std::vector<std::uint64_t> cuts;
        for (const TPieceCut& cut : CutIntoPieces(source, options, most, TPieceStarts{})) {
            cuts.push_back(cut.Offset);
        }
        return cuts;
    };
    TPieceOptions options;
    options.ParallelBytes = many.size();
    options.Pieces = 3;
    EXPECT_EQ(offsets(options, 8), (std::vector<std::uint64_t>{306, 603}));
    options.Pieces = 5;
    EXPECT_EQ(offsets(options, 3), (std::vector<std::uint64_t>{306, 603}));
    options.ParallelBytes = many.size() + 1;
    EXPECT_EQ(offsets(options, 8), std::vector<std::uint64_t>{});
}

// Threads the system does not give: the pieces are then read on the threads it did give, or
// on the calling one alone, with the same outcome; the check counts their runs alike.
TEST(ReadPieces, FewerThreadsThanPiecesReadAndCountAlike) {
    const auto failing = [](std::size_t allowed) -> TThreadStarter {
        auto started = std::make_shared<std::size_t>(0);
        return [=](std::function<void()> body) {
            if ((*started)++ >= allowed) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return StartThread(std::move(body));
        };
    };
    std::mt19937 random(41);
    for (int round = 0; round < 60; ++round) {
        const std::string file = round == 0 ? ManyValues(300, false) : RandomFile(random, 30);
        const Outcome expected = Reference(file);
        const std::vector<std::uint64_t> targets = {file.size() / 4, file.size() / 2,
                                                    file.size() / 4 * 3};
        for (const std::size_t allowed : {0u, 1u}) {
            const std::string what =
                "round " + std::to_string(round) + ", " + std::to_string(allowed) + " threads";
            TPieceOptions options;
            options.ParallelBytes = std::size_t{1} << 40;
            options.Targets = targets;
            options.Start = failing(allowed);
            TCompactCollection compact;
            TProblem problem;
            const bool complete = ReadPieces(TMemorySource(file), compact, &problem, options);
            ExpectSame(expected, Testing::OutcomeOf(complete, problem, compact), what);
            if (!complete) {
                continue;
            }
            TDefinitions definitions;
            MaterializeDefinitions(compact, definitions);
            TKnowledgeBase withThreads;
            TKnowledgeBase without;
            TProblem problemWith;
            TProblem problemWithout;
            EXPECT_EQ(
                CheckAndCount(compact, definitions, withThreads, &problemWith),
                CheckAndCount(compact, definitions, without, &problemWithout, failing(allowed)))
                << what;
            EXPECT_EQ(problemWith.Reason, problemWithout.Reason) << what;
            EXPECT_EQ(Testing::CountsDump(withThreads), Testing::CountsDump(without)) << what;
        }
        if (HasFailure()) {
            FAIL() << "file:\n" << file;
        }
    }
}

class ReadPiecesFromFiles : public TestSupport::ScratchDir {};

TEST_F(ReadPiecesFromFiles, ALargeFileIsReadInPiecesOfItsOwn) {
    std::mt19937 random(3);
    std::string file = "{ go | stay }\nsky = clear\nsky = rain\nwind = calm\nwind = storm\n";
    for (int c = 0; c < 20000; ++c) {
        file += random() % 2 ? "[go]\nsky = clear\nwind = calm\n" : "[stay]\nwind = storm\n";
        file += random() % 3 ? "sky = rain\n" : "SKY = Clear\ncolour = red\n";
    }
    const std::string path = write("large.txt", file);
    TCompactCollection compact;
    TProblem problem;
    TPieceOptions options;
    options.ParallelBytes = 1; // cut by the cores, whatever their number
    ASSERT_TRUE(ReadPieces(TFileSource(path, file.size()), compact, &problem, options));
    TValueCollection collection;
    Materialize(compact, collection);
    ExpectSame(Reference(file), Outcome{true, problem, Dump(collection)}, "large file");
}

void ExpectCheckAndCountAlike(const std::string& file, const std::string& what) {
    ExpectCheckAndCountAlikeReadAt(file, {}, what);
    ExpectCheckAndCountAlikeReadAt(file, {file.size() / 3, 2 * file.size() / 3},
                                   what + ", in pieces");
}

TEST(CheckAndCount, RandomFilesCheckAndCountAsTheirRecordsDo) {
    std::mt19937 random(11);
    for (std::size_t round = 0; round < 300; ++round) {
        ExpectCheckAndCountAlike(RandomFile(random, 1 + round % 30),
                                 "round " + std::to_string(round));
    }
    // Usable collections too, which random files seldom are.
    const std::string usable = "{ go | stay | GO }\nsky = clear\nsky = rain\nwind = calm\n"
                               "wind = storm\n[Go]\nwind = calm\nsky = Clear\n[stay]\n"
                               "sky = rain\nwind = storm\nsky = clear\n[go]\nsky = rain\n"
                               "colour = red\nwind = STORM\n";
    ExpectCheckAndCountAlike(usable, "usable");
}

// Counting while reading: a usual case counts its values as they come, a case that turns out
// otherwise takes them back and counts with its row, and the pieces' counts add up as they
// merge. Each file is cut at every place; the counts and the problem must be those of the
// records.
TEST(CheckAndCount, CountsMadeWhileReadingAreThoseOfTheRows) {
    const std::string head = "{ go | stay | GO }\nsky = clear\nsky = rain\nwind = calm\n"
                             "wind = storm\n[go]\nsky = clear\nwind = calm\n";
    const std::vector<std::pair<std::string, std::string>> files = {
        {"usual cases, other spellings of a value and a result",
         head + "[stay]\nsky = Rain\nwind = storm\n[Go]\nsky = rain\nwind = calm\n"},
        {"a name repeated after the case counted its values",
         head + "[stay]\nsky = clear\nwind = calm\nsky = rain\n[go]\nsky = rain\nwind = "
                "storm\n"},
        {"another order, another spelling of a name, an extra name",
         head + "[stay]\nwind = calm\nsky = clear\n[go]\nSKY = rain\nwind = calm\n"
                "[stay]\nsky = rain\ncolour = red\nwind = storm\n"},
        {"a case without a value, after counted ones",
         head + "[stay]\nsky = rain\nwind = calm\n[go]\nsky = clear\n[stay]\nsky = rain\n"
                "wind = calm\n"},
        {"an undeclared value in a later case",
         head + "[stay]\nsky = rain\nwind = calm\n[stay]\nsky = fog\nwind = calm\n"},
        {"an undeclared result in a later case",
         head + "[stay]\nsky = rain\nwind = calm\n[maybe]\nsky = rain\nwind = calm\n"},
        {"a Ctrl+Z before a failing case",
         head + "[stay]\nsky = rain\nwind = calm\n\x1A[stay]\nsky = fog\n"},
    };
    for (const auto& [name, file] : files) {
        ExpectCheckAndCountAlikeReadAt(file, {}, name);
        for (std::uint64_t at = 1; at < file.size(); ++at) {
            ExpectCheckAndCountAlikeReadAt(file, {at}, name + ", cut at " + std::to_string(at));
        }
        if (HasFailure()) {
            return;
        }
    }
}

// The rows of the pieces of a parallel read are taken over or renumbered as they are
// appended; every row must read back as it was written, also after the rows widen.
TEST(CodeRows, AppendedRowsReadBackAsWritten) {
    constexpr std::uint32_t M = TCodeRows::Missing;
    struct Case {
        const char* name;
        std::uint32_t intoLargest; // codes held before appending
        std::uint32_t otherLargest;
        bool renumber;
    };
    const std::vector<Case> cases = {
        {"same width, codes kept", 10, 20, false},
        {"narrower rows appended to wider ones", 300, 20, false},
        {"wider rows appended to narrower ones", 20, 300, false},
        {"codes renumbered", 10, 20, true},
        {"codes renumbered into a wider form", 10, 70000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::uint32_t>> expected;
        auto row = [](std::uint32_t a, std::uint32_t b, std::uint32_t largest) {
            return std::vector<std::uint32_t>{a % (largest + 1), b % (largest + 1), M};
        };
        TCodeRows into(3);
        into.Hold(c.intoLargest);
        for (std::uint32_t r = 0; r < 50; ++r) {
            expected.push_back(row(r, 7 * r, c.intoLargest));
            into.Append(expected.back().data());
        }
        TCodeRows other(3);
        other.Hold(c.otherLargest);
        std::vector<std::vector<std::uint32_t>> remap(3);
        if (c.renumber) {
            for (std::uint32_t code = 0; code <= c.otherLargest; ++code) {
                remap[1].push_back(c.otherLargest - code);
            }
        }
        for (std::uint32_t r = 0; r < 70; ++r) {
            std::vector<std::uint32_t> written = row(3 * r + 1, r * r, c.otherLargest);
            other.Append(written.data());
            if (c.renumber) {
                written[1] = remap[1][written[1]];
            }
            expected.push_back(written);
        }
        into.Hold(std::max(c.intoLargest, c.otherLargest));
        into.AppendRows(std::move(other), remap);
        EXPECT_EQ(other.Count(), 0u);
        const std::vector<std::uint32_t> last = {1, 2, M};
        into.Append(last.data());
        expected.push_back(last);

        for (const bool widened : {false, true}) {
            if (widened) {
                into.Hold(100000);
            }
            ASSERT_EQ(into.Count(), expected.size());
            std::size_t inRuns = 0;
            for (std::size_t k = 0; k < into.RunCount(); ++k) {
                EXPECT_EQ(into.RunFirst(k), inRuns);
                inRuns += into.RunRows(k);
            }
            EXPECT_EQ(inRuns, expected.size());
            for (std::size_t r = 0; r < expected.size(); ++r) {
                for (std::size_t i = 0; i < 3; ++i) {
                    ASSERT_EQ(into.Get(r, i), expected[r][i])
                        << "row " << r << ", place " << i << (widened ? ", widened" : "");
                }
            }
        }
    }
}

// The line memo keys a short line by its bytes read as two words: a line that differs from a
// kept one in any single byte, at any length, must not be taken for it.
TEST(LineMemo, ALineIsFoundOnlyByItsExactBytes) {
    TLineMemo memo;
    std::vector<std::string> kept;
    for (std::size_t length = 1; length <= 40; ++length) {
        kept.push_back(std::string(length, 'a'));
        for (std::size_t at = 0; at < length; ++at) {
            std::string line(length, 'a');
            line[at] = 'b';
            kept.push_back(line);
        }
    }
    for (std::uint32_t i = 0; i < kept.size(); ++i) {
        TLineMeaning meaning;
        meaning.Kind = TLineMeaning::TKind::Assignment;
        meaning.Value = i;
        memo.Add(kept[i], meaning);
    }
    for (std::uint32_t i = 0; i < kept.size(); ++i) {
        const TLineMeaning* found = memo.Find(kept[i]);
        ASSERT_NE(found, nullptr) << kept[i];
        EXPECT_EQ(found->Value, i) << kept[i];
    }
    // Two bytes changed, another byte, or a length never kept.
    const std::vector<std::string> unknowns = {
        "", "c", "bb", "aaaaaaaaac", "bbaaaaaaaaaaaaaaaaa", std::string(41, 'a')};
    for (const std::string& unknown : unknowns) {
        EXPECT_EQ(memo.Find(unknown), nullptr) << unknown;
    }
}

// Shapes that need wider codes or the general form: they must read, check and count exactly
// as their records do, in one piece and in several.
struct Shape {
    const char* name;
    std::string file;
    unsigned width; // of the compact cases' codes
};

// With Respelled, a third of the cases write their value in capitals, a spelling of its own
// that takes a new code wherever it first appears; without, every code a later piece meets
// was handed out before it began.
std::string ManyValues(int values, bool respelled) {
    std::string file = "{ go | stay }\n";
    for (int v = 0; v < values; ++v) {
        file += "n = v" + std::to_string(v) + "\n";
    }
    for (int c = 0; c < 40; ++c) {
        file += (c % 3       ? "[go]\nn = v"
                 : respelled ? "[stay]\nn = V"
                             : "[stay]\nn = v") +
                std::to_string((c * 7919) % values) + "\n";
    }
    return file + "[go]\nn = v" + std::to_string(values - 1) + "\n";
}

std::string ManyResults(int results) {
    std::string file = "{ r0";
    for (int r = 1; r < results; ++r) {
        file += " | r" + std::to_string(r);
    }
    file += " }\nn = a\nn = b\n";
    for (int c = 0; c < 40; ++c) {
        file += "[r" + std::to_string((c * 7919) % results) + (c % 2 ? "]\nn = a\n" : "]\nn = b\n");
    }
    return file;
}

std::string ManySets(int sets) {
    std::string file = "{ go | stay }\n";
    for (int s = 0; s < sets; ++s) {
        file += "s" + std::to_string(s) + " = a\ns" + std::to_string(s) + " = b\n";
    }
    for (int c = 0; c < 5; ++c) {
        file += c % 2 ? "[go]\n" : "[stay]\n";
        for (int s = 0; s < sets; ++s) {
            file += "s" + std::to_string(s) + ((s + c) % 3 ? " = a\n" : " = B\n");
        }
    }
    return file;
}

std::string ManySpellings() {
    // 300 letter cases of one value: every spelling a case writes gets a code of its own.
    std::string file = "{ go | stay }\nn = abcdefghij\nn = other\n";
    for (int c = 0; c < 300; ++c) {
        std::string value = "abcdefghij";
        for (std::size_t b = 0; b < 10; ++b) {
            if (c & (1 << b)) {
                value[b] = static_cast<char>(value[b] - 'a' + 'A');
            }
        }
        file += (c % 2 ? "[go]\nn = " : "[stay]\nn = ") + value + "\n";
    }
    return file;
}

TEST(CompactCases, ShapesThatWidenOrFallBackReadCheckAndCountAlike) {
    const std::vector<Shape> shapes = {
        {"a few values", ManyValues(5), 1},
        {"300 values in one set", ManyValues(300), 2},
        {"300 values in one set, as declared", ManyValues(300, false), 2},
        {"70000 values in one set", ManyValues(70000), 4},
        {"70000 values in one set, as declared", ManyValues(70000, false), 4},
        {"300 results", ManyResults(300), 2},
        {"70000 results", ManyResults(70000), 4},
        {"3000 value sets", ManySets(3000), 1},
        {"300 spellings of one value", ManySpellings(), 2},
        {"results without cases", "{ a | b | c | d }\nn = x\nn = y\n[a]\nn = x\n[A]\nn = Y\n", 1},
        {"cases in other orders and with extra names",
         "{ a | b }\nn = x\nn = y\nm = p\nm = q\n[a]\nm = p\nn = x\n[b]\nn = y\nk = z\nm = q\n"
         "[a]\nN = x\nm = P\n[b]\nn = x\nm = q\nn = y\n",
         1},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The plain reader scans a value set's values for every definition: too slow for
        // 70,000 of them, where the one-piece reader stands in for it.
        const Outcome expected =
            shape.file.size() < 100000 ? Reference(shape.file) : InPieces(shape.file, {});
        ExpectSame(expected, InPieces(shape.file, {}), shape.name);
        ExpectSame(expected,
                   InPieces(shape.file, {shape.file.size() / 3, 2 * shape.file.size() / 3}),
                   shape.name);
        TCompactCollection compact;
        ReadCollection(shape.file, compact);
        EXPECT_EQ(compact.Rows->Width(), shape.width);
        ExpectCheckAndCountAlike(shape.file, shape.name);
    }
}

} // namespace
} // namespace BayesU
