#include "bayes_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BayesU {
namespace {

struct SameTextRow {
    const char* A;
    const char* B;
    bool Same;
};

// Every comparison in the program goes through this rule, so its table is the one to trust.
TEST(SameText, FollowsTheSimpleLowerCaseMapping) {
    const std::vector<SameTextRow> rows = {
        {"Sunny", "SUNNY", true},   {"sunny", "SUNNY", true},
        {"sun ny", "sunny", false}, {"sunny ", "sunny", false},
        {"ÄRGER", "ärger", true},   {"Größe", "GRÖSSE", false}, // no full case folding: ß stays ß
        {"Größe", "GRÖẞE", true},                               // capital sharp s maps to ß
        {"ΣΟΦΊΑ", "σοφία", true},   {"", "", true},
        {"", "a", false},
    };
    StringPool pool;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.A) + " / " + row.B);
        EXPECT_EQ(SameText(String(row.A), String(row.B)), row.Same);
        EXPECT_EQ(SameText(pool.intern(row.A), pool.intern(row.B)), row.Same);
        // Within one pool the identity alone decides.
        EXPECT_EQ(pool.intern(row.A).loweredIdentity() == pool.intern(row.B).loweredIdentity(),
                  row.Same);
        // And texts of different origins still compare by content.
        EXPECT_EQ(SameText(String(row.A), pool.intern(row.B)), row.Same);
    }
}

TEST(SameText, SeesBytesAfterANul) {
    const std::string a("x\0a", 3);
    const std::string b("X\0A", 3);
    const std::string c("x\0c", 3);
    EXPECT_TRUE(SameText(String(a), String(b)));
    EXPECT_FALSE(SameText(String(a), String(c)));
}

TEST(String, KeepsItsTextAndItsLowerCasedForm) {
    const String text("Wind ÄRGER");
    EXPECT_EQ(text.view(), "Wind ÄRGER");
    EXPECT_EQ(text.lowered(), "wind ärger");
    EXPECT_EQ(text.lowerString().view(), "wind ärger");
    EXPECT_EQ(String().view(), "");
    EXPECT_TRUE(String("").empty());
}

TEST(StringPool, StoresEachDistinctTextOnce) {
    StringPool pool;
    const String first = pool.intern("Sky");
    const String again = pool.intern(std::string("Sky"));
    const String other = pool.intern("SKY");
    EXPECT_EQ(first.data(), again.data());
    EXPECT_NE(first.data(), other.data());
    EXPECT_EQ(other.view(), "SKY"); // the text as written, not its lower-cased form
    EXPECT_EQ(first.loweredIdentity(), other.loweredIdentity());
    EXPECT_NE(first.loweredIdentity(), pool.intern("sky ").loweredIdentity());
}

TEST(String, CopiesShareAndOutliveTheirPool) {
    String kept;
    {
        StringPool pool;
        kept = pool.intern("Clear");
        String copy = kept;
        EXPECT_EQ(copy.data(), kept.data());
    }
    EXPECT_EQ(kept.view(), "Clear");
    EXPECT_EQ(kept.lowered(), "clear");
}

} // namespace
} // namespace BayesU
