#include "BayesU.h"
#include "record_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BayesU {
namespace {

constexpr std::uint32_t None = TCaseCodes::None;

// Per case: its result's number, then its value's number for every value set.
using Numbers = std::vector<std::vector<std::uint32_t>>;

Numbers NumbersOf(const TCaseCodes& codes) {
    Numbers numbers;
    for (std::size_t c = 0; c < codes.CaseCount(); ++c) {
        std::vector<std::uint32_t> row{codes.ResultOf(c)};
        for (std::size_t s = 0; s < codes.ValueSetCount(); ++s) {
            row.push_back(codes.ValueOf(c, s));
        }
        numbers.push_back(row);
    }
    return numbers;
}

struct CodesRow {
    const char* name;
    std::string file;
    Numbers expected;
};

// The programs' numbers, read through the compact rows, and the records' numbers agree.
void ExpectCodes(const CodesRow& row) {
    SCOPED_TRACE(row.name);
    TCompactCollection compact;
    ReadCollection(row.file, compact);
    EXPECT_EQ(NumbersOf(EncodeCases(compact)), row.expected);
    Records::TValueCollection records;
    Records::ReadCollection(row.file, records);
    EXPECT_EQ(NumbersOf(Records::EncodeCases(records)), row.expected);
}

const std::string kSkyWind = "{go|stay}\nsky = clear\nsky = rain\nwind = calm\nwind = storm\n"
                             "[go]\nsky = clear\nwind = calm\n[stay]\nsky = rain\nwind = calm\n"
                             "[stay]\nsky = clear\nwind = storm\n";

TEST(EncodeCases, NumbersResultsAndValuesByTheSameTextRule) {
    // A case that writes its texts in other letter cases and its assignments out of order.
    ExpectCodes({"letter case and order",
                 kSkyWind + "[GO]\nWIND = Storm\nSky = RAIN\n",
                 {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}}});
}

TEST(EncodeCases, UndeclaredTextsAndDuplicateResults) {
    // A second "go": cases keep the first.
    ExpectCodes({"undeclared texts, a repeated result",
                 "{go|stay|Go}\nsky = clear\nsky = rain\nwind = calm\nwind = storm\n"
                 "[maybe]\nsky = fog\ncolour = red\n[go]\nwind = calm\n",
                 {{None, None, None}, {0, None, 0}}});
}

} // namespace
} // namespace BayesU
