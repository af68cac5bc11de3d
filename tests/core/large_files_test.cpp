// Generated files of several MiB, large enough to be read in pieces side by side, in shapes
// whose codes take more than one byte: each is read from disk as the programs read it, in
// pieces cut at chosen places and in one piece, and must give what the literal reader gives;
// its check and counts must be those of the literal reader's records.

#include "BayesU.h"
#include "grown_input.h"
#include "pieces_checks.h"
#include "scratch_dir.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace BayesU {
namespace {

using Testing::ExpectCheckAndCountAsRecords;
using Testing::ExpectSame;
using Testing::Outcome;
using Testing::OutcomeOf;

// Comfortably above the size from which a file is read in pieces.
constexpr std::size_t kFileBytes = std::size_t{9} << 19;

// The spelling number Which of Text: its letters in capitals where Which has a bit set.
std::string Spelling(std::string text, std::size_t which) {
    for (std::size_t b = 0; b < text.size(); ++b) {
        if ((which >> b) & 1u) {
            text[b] = static_cast<char>(text[b] - 'a' + 'A');
        }
    }
    return text;
}

// A file of the header, the definitions and cases from Case (which gets the case's number)
// until the file holds kFileBytes; Late, when given, replaces the case 95 % of the way in.
std::string LargeFile(const std::string& definitions,
                      const std::function<std::string(std::size_t)>& nextCase,
                      const std::string& late = {}) {
    std::string file = definitions;
    const std::size_t lateAt = kFileBytes / 20 * 19;
    bool lateWritten = false;
    for (std::size_t c = 0; file.size() < kFileBytes; ++c) {
        if (!late.empty() && !lateWritten && file.size() >= lateAt) {
            file += late;
            lateWritten = true;
            continue;
        }
        file += nextCase(c);
    }
    return file;
}

std::string Numbered(const std::string& name, int count, const std::string& prefix) {
    std::string lines;
    for (int v = 0; v < count; ++v) {
        lines += name + " = " + prefix + std::to_string(v) + "\n";
    }
    return lines;
}

std::string ResultsHeader(int count) {
    std::string header = "{ r0";
    for (int r = 1; r < count; ++r) {
        header += " | r" + std::to_string(r);
    }
    return header + " }\n";
}

struct Shape {
    const char* name;
    std::string file;
};

std::vector<Shape> Shapes() {
    std::mt19937 random(16);
    auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::string sets300 =
        "{ go | stay | maybe }\n" + Numbered("n", 300, "v") + "m = a\nm = b\n";
    auto case300 = [&](std::size_t) {
        static const char* const results[] = {"go", "stay", "maybe"};
        return "[" + std::string(results[below(3)]) + "]\nn = v" + std::to_string(below(300)) +
               (below(2) ? "\nm = a\n" : "\nm = b\n");
    };
    const std::string results300 = ResultsHeader(300) + "n = x\nn = y\nn = z\nm = a\nm = b\n";
    auto caseOf300 = [&](std::size_t) {
        static const char* const values[] = {"x", "y", "z"};
        return "[r" + std::to_string(below(300)) + "]\nn = " + values[below(3)] +
               (below(2) ? "\nm = a\n" : "\nm = b\n");
    };
    const std::string results70k = ResultsHeader(70000) + "n = x\nn = y\n";
    auto caseOf70k = [&](std::size_t) {
        return "[r" + std::to_string(below(70000)) + (below(2) ? "]\nn = x\n" : "]\nn = y\n");
    };
    const std::string value = "abcdefghijklmnopq";
    return {
        {"300 values in a set", LargeFile(sets300, case300)},
        {"300 results", LargeFile(results300, caseOf300)},
        // Every case spells the value anew: each spelling is a code of its own, 131,072 in all.
        {"70,000 spellings of a value",
         LargeFile("{ go | stay }\nn = " + value + "\nn = other\n",
                   [&](std::size_t c) {
                       return (c % 2 ? "[go]\nn = " : "[stay]\nn = ") + Spelling(value, c) + "\n";
                   })},
        {"70,000 spellings of a result", LargeFile("{ " + value + " | other }\nn = a\nn = b\n",
                                                   [&](std::size_t c) {
                                                       return "[" + Spelling(value, c) +
                                                              (c % 3 ? "]\nn = a\n" : "]\nn = b\n");
                                                   })},
        {"an undeclared value late in the file",
         LargeFile(sets300, case300, "[go]\nn = v300\nm = a\n")},
        {"a case without a value late in the file",
         LargeFile(sets300, case300, "[go]\nn = v299\n")},
        {"a syntax failure late in the file",
         LargeFile(results300, caseOf300, "[r299]\nn = x\n[r298] and more\n")},
        // The check's message names the case's own result, read through rows of 4 bytes.
        {"70,000 results and an undeclared one late in the file",
         LargeFile(results70k, caseOf70k, "[r999999]\nn = x\n")},
    };
}

class LargeFiles : public TestSupport::ScratchDir {};

TEST_F(LargeFiles, ReadInPiecesAndWholeAsTheLiteralReaderReadsThem) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        ASSERT_GE(shape.file.size(), TPieceOptions().ParallelBytes);
        const std::string path = write("large.txt", shape.file);
        Outcome expected;
        {
            Records::TValueCollection literal;
            expected.complete = Literal::ReadCollection(shape.file, literal, &expected.problem);
            expected.dump = Records::Dump(literal);
        }

        // As the programs read it: cut by the cores.
        TCompactCollection loaded;
        TProblem problem;
        const bool complete = LoadCollection(path, loaded, &problem);
        ExpectSame(expected, OutcomeOf(complete, problem, loaded), "loaded");

        // In one piece, then in pieces cut at chosen places. The records of the one-piece read,
        // once they equal the literal reader's, are what the check and the count go by (they
        // share their texts, which makes counting them quick).
        const TFileSource source(path, shape.file.size());
        Records::TValueCollection records;
        for (const std::vector<std::uint64_t>& targets :
             {std::vector<std::uint64_t>{},
              {shape.file.size() / 2},
              {shape.file.size() / 5, shape.file.size() / 3, shape.file.size() / 2,
               shape.file.size() / 4 * 3}}) {
            const std::string what = std::to_string(targets.size() + 1) + " piece(s)";
            TPieceOptions options;
            options.ParallelBytes = std::size_t{1} << 40;
            options.Targets = targets;
            TCompactCollection compact;
            const bool read = ReadPieces(source, compact, &problem, options);
            const Outcome outcome = OutcomeOf(read, problem, compact);
            ExpectSame(expected, outcome, what);
            if (targets.empty()) {
                ASSERT_EQ(outcome.dump, expected.dump);
                Records::Materialize(compact, records);
            }
            if (read) {
                ExpectCheckAndCountAsRecords(compact, records, what);
            }
        }
        if (HasFailure()) {
            return;
        }
    }
}

// The fuzzer's seeds that grow into large collections: each as the fuzzer reads it, in
// pieces at cuts the bytes choose and as a whole.
TEST(GrownSeeds, ReadInPiecesAsWhole) {
    const std::filesystem::path corpus =
        std::filesystem::path(TestSupport::SourceDir()) / "fuzz/corpus";
    int grownSeeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string seed{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const std::optional<std::string> grown = Testing::Grown(seed);
        if (!grown) {
            continue;
        }
        ++grownSeeds;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string& file = *grown;
        TCompactCollection whole;
        TProblem problem;
        const bool complete = Testing::ReadAt(file, {}, whole, &problem);
        const Outcome expected = OutcomeOf(complete, problem, whole);
        EXPECT_TRUE(complete) << problem.Reason;
        // Read as a whole, a text of 4 MiB or more is cut by the cores.
        TCompactCollection asWhole;
        const bool read = ReadCollection(file, asWhole, &problem);
        ExpectSame(expected, OutcomeOf(read, problem, asWhole), "as a whole");
        TCompactCollection inPieces;
        const bool readInPieces = Testing::ReadAt(
            file, {file.size() / 3, file.size() / 2, file.size() / 3 * 2}, inPieces, &problem);
        ExpectSame(expected, OutcomeOf(readInPieces, problem, inPieces), "in pieces");
        if (readInPieces) {
            Records::TValueCollection records;
            Records::Materialize(whole, records);
            ExpectCheckAndCountAsRecords(inPieces, records, "in pieces");
        }
    }
    EXPECT_GE(grownSeeds, 4);
}

} // namespace
} // namespace BayesU
