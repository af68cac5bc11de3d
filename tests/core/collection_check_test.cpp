/*
 * Checks which collections CheckCollection accepts and the exact reason it gives for those it
 * refuses. Rows pair a collection with its expected reason, and an empty reason means acceptance.
 * Since a single reason is reported, the rows also fix the order of the checks: the number of
 * results, then the value sets, then the cases one by one. The collections are read from text,
 * built by hand from separate texts or built from a string pool, so that the different ways of
 * matching names must agree.
 */
#include "pipeline.h"
#include "record_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BayesU {
namespace {

using Records::CheckCollection;
using Records::TCaseAssigns;
using Records::TValueCollection;
using Records::TValueList;
using Records::TValueLists;

// Takes its parts by value, so rows can pass the same sets again and again; the moves empty only
// the copies.
TValueCollection Made(TValueSets sets, TStringArray results, TValueLists cases) {
    TValueCollection collection;
    collection.ValueSets = std::move(sets);
    collection.Results = std::move(results);
    collection.ValueLists = std::move(cases);
    return collection;
}

struct CheckRow {
    std::string name;
    std::string file;
    std::string reason; // empty when the collection passes
};

// Ends with a line end, so a row can go on with a case or with one more declaration, as the row
// that declares an empty sky value does.
constexpr const char* kDeclarations = "{ go | stay }\nsky = clear\nsky = rain\n"
                                      "wind = calm\nwind = storm\n";

// Collections as the reader builds them, so that texts share one pool. The programs' check, in
// one pass over the compact cases, refuses them with the same reasons.
TEST(CheckCollection, ReadCollections) {
    const std::string head = kDeclarations;
    // Reasons count cases from 1. Within a case the result is judged first, then the value sets in
    // declared order, so the case that writes wind = gale before sky = fog is refused for sky. For
    // the repeated assignment the reader has already settled on the later value, rain, so the
    // check does not meet fog.
    const std::vector<CheckRow> rows = {
        {"the example",
         head + "[go]\nsky = clear\nwind = calm\n[stay]\nsky = rain\n"
                "wind = calm\n[stay]\nsky = clear\nwind = storm\n",
         ""},
        {"one result", "{go|}\nsky = a\nsky = b\n[go]\nsky = a\n", "fewer than two results"},
        {"no result", "{ | }\nsky = a\nsky = b\n[go]\nsky = a\n", "fewer than two results"},
        {"a result twice", "{go|go}\nsky = a\nsky = b\n[go]\nsky = a\n", ""},
        {"a value set of one value",
         "{go|stay}\nsky = a\nsky = b\nwind = calm\n[go]\nsky = a\n"
         "wind = calm\n",
         "value set \"wind\" has fewer than two values"},
        {"a case without a value set",
         head + "[go]\nsky = clear\nwind = calm\n[go]\n"
                "sky = clear\n",
         "case 2 has no value for \"wind\""},
        {"an extra assignment", head + "[go]\nsky = clear\ncolour = red\nwind = calm\n", ""},
        {"letter case of result and values", head + "[GO]\nWIND = Calm\nSky = CLEAR\n", ""},
        {"an empty result", head + "[ ]\nsky = clear\nwind = calm\n",
         "case 1 has the undeclared result \"\""},
        {"an undeclared result",
         head + "[go]\nsky = clear\nwind = calm\n[maybe]\n"
                "wind = gale\n",
         "case 2 has the undeclared result \"maybe\""},
        {"an undeclared value",
         head + "[go]\nsky = clear\nwind = calm\n[stay]\nwind = gale\n"
                "sky = fog\n",
         "case 2 gives \"sky\" the undeclared value \"fog\""},
        {"an empty value that was declared", head + "sky =\n[go]\nsky =\nwind = calm\n", ""},
        {"an empty value that was not", head + "[go]\nsky =\nwind = calm\n",
         "case 1 gives \"sky\" the undeclared value \"\""},
        {"the value of a repeated assignment",
         head + "[go]\nsky = fog\nwind = calm\n"
                "SKY = rain\n",
         ""},
        {"blanks inside a value matter", head + "[go]\nsky = cle ar\nwind = calm\n",
         "case 1 gives \"sky\" the undeclared value \"cle ar\""},
        // 79 letters and an "ä" across the 80th byte: the cut falls before the "ä".
        {"a long value is cut in the message",
         head + "[go]\nsky = " + std::string(79, 'x') + "\xC3\xA4" + std::string(500, 'y') +
             "\nwind = calm\n",
         "case 1 gives \"sky\" the undeclared value \"" + std::string(79, 'x') + "\"..."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TValueCollection collection;
        ASSERT_TRUE(Records::ReadCollection(row.file, collection));
        // Starts with stale content: the check must overwrite it, also when the collection passes
        // and the reason becomes empty.
        TProblem problem{5, "stale"};
        EXPECT_EQ(CheckCollection(collection, &problem), row.reason.empty());
        EXPECT_EQ(problem.Reason, row.reason);
        // Reasons name a case or a value set, not a line, so Line goes back from 5 to 0.
        EXPECT_EQ(problem.Line, 0u);
        EXPECT_EQ(CheckCollection(collection), row.reason.empty());

        // Starts again from the text. As the text is known to be readable by now, a refusal has to
        // come from the check, hence NotSemanticallyCorrect as the only failing outcome expected.
        const TLoadResult load = ReadCheckCount(row.file);
        EXPECT_EQ(load.Outcome,
                  row.reason.empty() ? TLoadOutcome::Loaded : TLoadOutcome::NotSemanticallyCorrect);
        EXPECT_EQ(load.Problem.Reason, row.reason);
        EXPECT_EQ(load.Problem.Line, 0u);
    }
}

// Collections built by hand: texts from no common pool, and shapes the reader never makes.
TEST(CheckCollection, HandBuiltCollections) {
    // Declarations and case differ in letter case and order: WIND = storm must find wind with
    // STORM, and GO must find go.
    const TValueSets sets = {{"Sky", {"Clear", "rain"}}, {"wind", {"calm", "STORM"}}};
    const TValueList good = {{{"WIND", "storm"}, {"sky", "CLEAR"}}, "GO"};
    struct Row {
        std::string name;
        TValueCollection collection;
        std::string reason;
    };
    // Several rows break more than one rule to show which is reported: a lone result comes before
    // a nameless value set and a lack of cases, a one-value set before an undeclared result. The
    // missing sky comes before wind's undeclared gale because Sky is declared first, and the
    // reason uses the declared spelling. No reader has merged repeats here, so of two wind
    // assignments the first, gale, is judged. With two value sets of one name a value must be in
    // both: calm is, gale is not.
    const std::vector<Row> rows = {
        {"texts of different origins", Made(sets, {"go", "stay"}, {good}), ""},
        {"no value set", Made({}, {"go", "stay"}, {good}), "no value set"},
        {"no case", Made(sets, {"go", "stay"}, {}), "no case"},
        {"sizes come first", Made({{"", {}}}, {"go"}, {}), "fewer than two results"},
        {"a value set without a name", Made({sets[0], {"", {"a", "b"}}}, {"go", "stay"}, {good}),
         "value set 2 has no name"},
        {"value sets before cases",
         Made({sets[0], {"wind", {"calm"}}}, {"go", "stay"}, {{{}, "maybe"}}),
         "value set \"wind\" has fewer than two values"},
        {"the result before the values", Made(sets, {"go", "stay"}, {good, {{}, "maybe"}}),
         "case 2 has the undeclared result \"maybe\""},
        {"value sets in order", Made(sets, {"go", "stay"}, {{{{"wind", "gale"}}, "go"}}),
         "case 1 has no value for \"Sky\""},
        {"the first assignment of a name counts",
         Made(sets, {"go", "stay"},
              {{{{"sky", "rain"}, {"wind", "gale"}, {"Wind", "calm"}}, "go"}}),
         "case 1 gives \"wind\" the undeclared value \"gale\""},
        {"two value sets of one name",
         Made({sets[0], sets[1], {"WIND", {"calm", "gale"}}}, {"go", "stay"},
              {{{{"sky", "rain"}, {"wind", "calm"}}, "go"},
               {{{"sky", "rain"}, {"wind", "gale"}}, "go"}}),
         "case 2 gives \"wind\" the undeclared value \"gale\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TProblem problem;
        EXPECT_EQ(CheckCollection(row.collection, &problem), row.reason.empty());
        EXPECT_EQ(problem.Reason, row.reason);
    }
}

// Texts of one pool share identities, so cases that name the value sets in their order take
// the short way; it must decide as the long way does.
TEST(CheckCollection, CasesInTheOrderOfTheValueSets) {
    StringPool pool;
    auto t = [&pool](const char* text) { return pool.intern(text); };
    const TValueSets sets = {{t("sky"), {t("clear"), t("rain")}},
                             {t("wind"), {t("calm"), t("storm")}}};
    // A third value set of the name "wind" looks at the first "wind" assignment.
    const TValueSets twice = {sets[0], sets[1], {t("WIND"), {t("calm"), t("gale")}}};
    const TStringArray results = {t("go"), t("stay")};
    struct Row {
        std::string name;
        TValueSets sets;
        TCaseAssigns assigns;
        std::string reason;
    };
    // Matching by place alone would go wrong with two value sets of one name: WIND = gale at the
    // third place would fit, yet the set must look at the first assignment of that name, wind =
    // storm, and storm is neither calm nor gale. In the last row that first value is calm, which
    // both sets hold, so hail does no harm.
    const std::vector<Row> rows = {
        {"in order", sets, {{t("sky"), t("rain")}, {t("wind"), t("calm")}}, ""},
        {"in order, a later repeat changes nothing",
         sets,
         {{t("sky"), t("rain")}, {t("wind"), t("calm")}, {t("sky"), t("hail")}},
         ""},
        {"in order, an undeclared value",
         sets,
         {{t("sky"), t("rain")}, {t("wind"), t("gale")}},
         "case 1 gives \"wind\" the undeclared value \"gale\""},
        {"in order but too short",
         sets,
         {{t("sky"), t("rain")}},
         "case 1 has no value for \"wind\""},
        {"two value sets of one name, both named in order",
         twice,
         {{t("sky"), t("rain")}, {t("wind"), t("storm")}, {t("WIND"), t("gale")}},
         "case 1 gives \"WIND\" the undeclared value \"storm\""},
        {"two value sets of one name, the first value fits both",
         twice,
         {{t("sky"), t("rain")}, {t("wind"), t("calm")}, {t("WIND"), t("hail")}},
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A single case with a declared result, so the verdict rests on the assignments alone.
        const TValueCollection collection = Made(row.sets, results, {{row.assigns, t("go")}});
        TProblem problem;
        EXPECT_EQ(CheckCollection(collection, &problem), row.reason.empty());
        EXPECT_EQ(problem.Reason, row.reason);
    }
}

// Large sets and long cases take the indexed paths rather than the short scans.
TEST(CheckCollection, ManyValuesAndNamesAcrossPools) {
    TValueCollection collection;
    StringPool pool;
    collection.Results = {pool.intern("yes"), pool.intern("no")};
    TValueList valueList;
    // Not from the pool and in capitals, so it can match the pooled yes only by comparing texts.
    valueList.Result = "YES";
    for (int k = 0; k < 40; ++k) {
        TValueSet set{pool.intern("set" + std::to_string(k)), {}};
        for (int v = 0; v < 30; ++v) {
            set.Values.push_back(pool.intern("v" + std::to_string(v)));
        }
        collection.ValueSets.push_back(set);
    }
    // Assigned in reverse order, by texts made outside the pool, some in capitals.
    for (int k = 39; k >= 0; --k) {
        // Set k gets value 29 - k % 30, which stays within the declared v0 to v29: set39 gets V20,
        // set30 and set0 get V29.
        valueList.Assigns.push_back(
            {String("SET" + std::to_string(k)), String("V" + std::to_string(29 - k % 30))});
    }
    // Two equal cases, of which only the second is changed below, so the reasons have to name case
    // 2.
    collection.ValueLists = {valueList, valueList};
    EXPECT_TRUE(CheckCollection(collection));

    // The assignments run from set39 downwards, so index 5 is set34, and v30 is one past the last
    // declared value. The reason spells the name as declared, not as the case's SET34.
    collection.ValueLists[1].Assigns[5].Value = String("v30");
    TProblem problem;
    EXPECT_FALSE(CheckCollection(collection, &problem));
    EXPECT_EQ(problem.Reason, "case 2 gives \"set34\" the undeclared value \"v30\"");

    // Removes set34's assignment altogether. The same problem object is passed again, so the
    // earlier reason has to be replaced.
    collection.ValueLists[1].Assigns.erase(collection.ValueLists[1].Assigns.begin() + 5);
    EXPECT_FALSE(CheckCollection(collection, &problem));
    EXPECT_EQ(problem.Reason, "case 2 has no value for \"set34\"");
}

} // namespace
} // namespace BayesU
