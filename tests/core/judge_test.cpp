// Judging the rows of a table: the rules (columns and cells matched by the same-text rule,
// cells left out, the exact top and its share), held against the long way of the reference on
// random tables, and the stream that shares the rows among threads.
#include "BayesU.h"
#include "reference_judge.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace BayesU {
namespace {

using TestSupport::ReferenceJudge;
using TestSupport::ReferenceJudgement;
using TestSupport::TextTable;

// A load that fails is reported with its reason but does not end the test; the caller gets
// whatever Collection holds then, so the test that goes on from generated texts asserts it first.
std::shared_ptr<const TLoadedCollection> Loaded(const std::string& text) {
    TLoadResult load = ReadCheckCount(std::string_view(text));
    EXPECT_EQ(load.Outcome, TLoadOutcome::Loaded) << load.Problem.Reason;
    return load.Collection;
}

// A collection loaded from counts written by hand, which need not come from any cases.
std::shared_ptr<const TLoadedCollection> HandLoaded(const TKnowledgeBase& kb) {
    // The definitions take their names from the counts in the same order, because a value is known
    // by its index: index 1 in a value set's Values must mean the same value as index 1 in the
    // entry's Values. No cases are filled in.
    auto loaded = std::make_shared<TLoadedCollection>();
    loaded->KnowledgeBase = kb;
    for (const TResult& result : kb.Results) {
        loaded->Definitions.Results.push_back(result.Name);
    }
    for (const TEntry& entry : kb.Entries) {
        TValueSet set{entry.Name, {}};
        for (const TValue& value : entry.Values) {
            set.Values.push_back(value.Name);
        }
        loaded->Definitions.ValueSets.push_back(set);
    }
    return loaded;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Three cases of each result: green and large tie, red and small fit neither, blue leans to
// "no" two to one.
const std::string Fruit = R"({ yes | no }
colour = red
colour = green
colour = blue
size = small
size = large
[no]
colour = blue
size = large
[no]
colour = blue
size = large
[no]
colour = green
size = large
[yes]
colour = green
size = large
[yes]
colour = blue
size = large
[yes]
colour = red
size = large
)";

// A small table for it: an id to carry, a tie, a row that fits no result, an unknown value, an
// empty cell, "?" and an actual result that is not declared.
TextTable FruitTable() {
    // The last argument is the index of the actual column, result. Row 2 is spelled "GREEN" and
    // "Large" and must still meet green and large. "purple" is no value, whereas the empty cell
    // and "?" mean that nothing is known.
    return TextTable({"id", "colour", "size", "result"},
                     {{"1", "blue", "large", "no"},
                      {"2", "GREEN", "Large", "yes"},
                      {"3", "red", "small", "no"},
                      {"4", "purple", "large", "yes"},
                      {"5", "blue", "", "yes"},
                      {"6", "red", "?", "maybe"}},
                     3);
}

// The same rows as the cases of a collection file, whose cells are missing where a case does
// not name the value set.
const std::string FruitCases = R"({ yes | no | maybe }
id = 1
colour = blue
size = large
[no]
id = 1
colour = blue
size = large
[yes]
id = 2
colour = GREEN
size = Large
[no]
id = 3
colour = red
size = small
[yes]
id = 4
colour = purple
size = large
[yes]
id = 5
colour = blue
[maybe]
id = 6
colour = red
)";

// A judged row as its texts: the carried columns, the prediction, the share, the status, the
// value sets left out and whether it is right.
using RowTexts = std::vector<std::string>;

// The carried columns come first, so the number of texts in a row depends on the table: one
// carried id makes six texts, none makes five. The last text is empty where there is nothing to
// compare: a tie, no prediction, a row not judged, or an actual result that is missing or
// undeclared.
std::vector<RowTexts> Texts(const TPredictions& predictions) {
    std::vector<RowTexts> rows;
    for (const TPredictionRow& row : predictions.Rows) {
        RowTexts texts = row.Carried;
        const TJudgement& j = row.Judgement;
        texts.push_back(PredictionText(*predictions.Judge, j));
        texts.push_back(PredictionShareText(j, "."));
        texts.push_back(StatusText(j));
        texts.push_back(LeftOutText(*predictions.Judge, j));
        texts.push_back(RightText(j));
        rows.push_back(texts);
    }
    return rows;
}

TPredictions Predict(const std::shared_ptr<const TLoadedCollection>& loaded, TRowSource& source,
                     TChosens chosens = {}, TJudgeOptions options = {},
                     const TJudgeControl& control = {}) {
    if (chosens.empty()) {
        chosens = DefaultChosens(loaded->KnowledgeBase);
    }
    return PredictTable(loaded, chosens, source, std::move(options), control);
}

TEST(Judge, PlayTennisJudgesItsOwnFourteenDays) {
    const std::string path = TestSupport::SourceDir() + "/examples/play-tennis.txt";
    const TLoadResult load = LoadCheckCount(path);
    ASSERT_EQ(load.Outcome, TLoadOutcome::Loaded);
    const std::string bytes = FileText(path);
    const TMemorySource file(bytes);
    TCollectionRows cases(file);
    TJudgeOptions options;
    options.Products = true;
    const TPredictions predictions = Predict(load.Collection, cases, {}, options);
    ASSERT_EQ(predictions.Outcome, TJudgeOutcome::Done) << predictions.Problem.Reason;

    // Day 1, sunny, hot, high and weak: yes 2/9 · 2/9 · 3/9 · 6/9 = 72/6561 = 0.01097, no
    // 3/5 · 2/5 · 4/5 · 2/5 = 0.0768, so no takes 0.0768 / 0.08777 = 87.5 % of the sum. Day 3
    // is overcast, which no never is: yes alone, 100 %. Day 4, rain, mild, high and weak: yes
    // 3/9 · 4/9 · 3/9 · 6/9 = 0.0329 against no 2/5 · 2/5 · 4/5 · 2/5 = 0.0512: no, 60.9 %,
    // wrong.
    const std::vector<RowTexts> expected{
        {"no", "87.5 %", "judged", "", "right"},   {"no", "95.5 %", "judged", "", "right"},
        {"yes", "100.0 %", "judged", "", "right"}, {"no", "60.9 %", "judged", "", "wrong"},
        {"yes", "88.5 %", "judged", "", "right"},  {"yes", "72.0 %", "judged", "", "wrong"},
        {"yes", "100.0 %", "judged", "", "right"}, {"no", "77.8 %", "judged", "", "right"},
        {"yes", "77.4 %", "judged", "", "right"},  {"yes", "83.7 %", "judged", "", "right"},
        {"no", "56.8 %", "judged", "", "wrong"},   {"yes", "100.0 %", "judged", "", "right"},
        {"yes", "100.0 %", "judged", "", "right"}, {"no", "82.3 %", "judged", "", "right"}};
    EXPECT_EQ(Texts(predictions), expected);
    EXPECT_EQ(predictions.Judge->ProductTexts(predictions.Rows[0].Judgement, "."),
              (std::vector<std::string>{"0.0109739368998628", "0.0768"}));
    EXPECT_EQ(predictions.Judge->ProductTexts(predictions.Rows[2].Judgement, "."),
              (std::vector<std::string>{"0.0219478737997257", "0"}));
    // The rows keep their case header's line, and the chosen value of every value set.
    EXPECT_EQ(predictions.Rows[0].Line, 15u);
    EXPECT_EQ(predictions.Rows[13].Line, 80u);
    EXPECT_EQ(predictions.Rows[3].Judgement.Values, (std::vector<std::uint32_t>{2, 1, 0, 0}));

    const TEvaluation& evaluation = predictions.Evaluation;
    EXPECT_EQ(EvaluationRowsText(evaluation),
              "14 rows: 14 judged against their actual result, 0 not judged, 0 without an actual "
              "result, 0 whose actual result is not declared");
    EXPECT_EQ(SelfCheckSummary(evaluation.Confusion, "."),
              "14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, 0 without a prediction");
    EXPECT_EQ(
        ConfusionRows(evaluation.Confusion, load.Collection->KnowledgeBase),
        (std::vector<std::vector<std::string>>{{"actual \\ predicted", "yes", "no", "tie", "none"},
                                               {"yes", "7", "2", "0", "0"},
                                               {"no", "1", "4", "0", "0"}}));
    EXPECT_EQ(
        RecallPrecisionRows(evaluation, load.Collection->KnowledgeBase, "."),
        (std::vector<std::vector<std::string>>{{"result", "recall", "precision"},
                                               {"yes", "77.8 % (7 of 9)", "87.5 % (7 of 8)"},
                                               {"no", "80.0 % (4 of 5)", "66.7 % (4 of 6)"}}));
}

// Worked from three cases per result: blue is in 1 of 3 yes and 2 of 3 no cases and large in all
// six, so no gets 2/3 of the sum, 66.7 %. Small is in none, so both products of row 3 are 0 and
// nothing is predicted. Row 5 is judged by blue alone and row 6 by red alone, which no case of no
// has, hence 100 %.
const std::vector<RowTexts> FruitExpected{
    {"1", "no", "66.7 %", "judged", "", "right"},
    {"2", "yes, no", "50.0 %", "tie", "", ""},
    {"3", "", "", "none", "", ""},
    {"4", "", "", "not judged: \"purple\" is no value of \"colour\"", "", ""},
    {"5", "no", "66.7 %", "judged", "size", "wrong"},
    {"6", "yes", "100.0 %", "judged", "size", ""}};

TEST(Judge, HandMadeTableSaysWhatEachRowComesTo) {
    const auto fruit = Loaded(Fruit);
    TextTable table = FruitTable();
    const TPredictions predictions = Predict(fruit, table);
    ASSERT_EQ(predictions.Outcome, TJudgeOutcome::Done);
    EXPECT_EQ(Texts(predictions), FruitExpected);
    EXPECT_EQ(predictions.Judge->Layout().Carried, (std::vector<std::size_t>{0}));
    EXPECT_EQ(predictions.Rows[5].ActualText, "maybe");
    // An actual result that the collection does not declare does not stop the judging: row 6 still
    // gets its prediction, keeps the cell's text, and stays out of the comparison.
    EXPECT_EQ(predictions.Rows[5].Judgement.Actual, TActualKind::Undeclared);
    EXPECT_EQ(predictions.Rows[4].Judgement.Values, (std::vector<std::uint32_t>{2, kLeftOut}));

    // The six rows split without overlap, 4 + 1 + 0 + 1. The four compared ones are row 1 right,
    // row 2 a tie, row 3 without a prediction and row 5 wrong, so ties and missing predictions
    // stay in the base of the 25.0 %.
    const TEvaluation& evaluation = predictions.Evaluation;
    EXPECT_EQ(EvaluationRowsText(evaluation),
              "6 rows: 4 judged against their actual result, 1 not judged, 0 without an actual "
              "result, 1 whose actual result is not declared (\"maybe\")");
    EXPECT_EQ(SelfCheckSummary(evaluation.Confusion, "."),
              "4 cases: 1 correct (25.0 %), 1 wrong, 1 tie, 1 without a prediction");
    EXPECT_EQ(
        ConfusionRows(evaluation.Confusion, fruit->KnowledgeBase),
        (std::vector<std::vector<std::string>>{{"actual \\ predicted", "yes", "no", "tie", "none"},
                                               {"yes", "0", "1", "1", "0"},
                                               {"no", "0", "1", "0", "1"}}));
    EXPECT_EQ(
        RecallPrecisionRows(evaluation, fruit->KnowledgeBase, "."),
        (std::vector<std::vector<std::string>>{{"result", "recall", "precision"},
                                               {"yes", "0.0 % (0 of 2)", "never predicted"},
                                               {"no", "50.0 % (1 of 2)", "50.0 % (1 of 2)"}}));
}

TEST(Judge, TheSameRowsAsACollectionFileComeToTheSame) {
    // The file defines one value for each of its value sets, yet its cases use others, such as
    // GREEN and purple. That is accepted: for rows the file's definitions serve to name the
    // columns, and the values are looked up in the collection that judges. Its result maybe stays
    // undeclared for the same reason. The fifth case leaves size out, which must equal an empty
    // cell.
    const TMemorySource bytes(FruitCases);
    TCollectionRows cases(bytes);
    const TPredictions predictions = Predict(Loaded(Fruit), cases);
    ASSERT_EQ(predictions.Outcome, TJudgeOutcome::Done) << predictions.Problem.Reason;
    EXPECT_EQ(Texts(predictions), FruitExpected);
    EXPECT_EQ(predictions.Judge->Layout().Columns,
              (std::vector<std::string>{"id", "colour", "size", "result"}));
    std::vector<std::size_t> lines;
    for (const TPredictionRow& row : predictions.Rows) {
        lines.push_back(row.Line);
    }
    // A row's line is that of its case header. Headers stand four lines apart, except after the
    // fifth case, which has two assignments instead of three: 21 + 3 = 24.
    EXPECT_EQ(lines, (std::vector<std::size_t>{5, 9, 13, 17, 21, 24}));
}

TEST(Judge, RatingsApplyAndARatedSetLeftOutIsNamed) {
    const auto fruit = Loaded(Fruit);
    // The colour rated 0: every row is "large" or "small" alone, which no result tells apart.
    // A colour that is no value still leaves its row not judged: a rating does not make a text
    // a value.
    TextTable table = FruitTable();
    const TPredictions unrated = Predict(fruit, table, {{0, 0}, {0, 1}});
    ASSERT_EQ(unrated.Outcome, TJudgeOutcome::Done);
    const std::vector<RowTexts> expected{{"1", "yes, no", "50.0 %", "tie", "", ""},
                                         {"2", "yes, no", "50.0 %", "tie", "", ""},
                                         {"3", "", "", "none", "", ""},
                                         FruitExpected[3],
                                         {"5", "yes, no", "50.0 %", "tie", "size", ""},
                                         {"6", "yes, no", "50.0 %", "tie", "size", ""}};
    EXPECT_EQ(Texts(unrated), expected);

    // Counted twice, a factor doubles every product alike: the shares stay.
    TextTable again = FruitTable();
    TJudgeOptions options;
    options.Products = true;
    const TPredictions doubled = Predict(fruit, again, {{0, 2}, {0, 1}}, options);
    EXPECT_EQ(Texts(doubled), FruitExpected);
    EXPECT_EQ(doubled.Judge->ProductTexts(doubled.Rows[0].Judgement, "."),
              (std::vector<std::string>{"0.666666666666667", "1.33333333333333"}));
}

TEST(Judge, ColumnsAreMatchedToValueSetsByTheSameTextRule) {
    const auto fruit = Loaded(Fruit);
    TextTable table({" SIZE ", "Colour", "weight"}, {{"LARGE", " Blue ", "heavy"}});
    const TPredictions predictions = Predict(fruit, table);
    ASSERT_EQ(predictions.Outcome, TJudgeOutcome::Done);
    const TTableLayout& layout = predictions.Judge->Layout();
    // Indexed by value set: colour is found in column 1 and size in column 0. Blanks around a
    // column name and its case do not count, and the same holds for the cells.
    EXPECT_EQ(layout.ColumnOfSet, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(layout.Carried, (std::vector<std::size_t>{2}));
    EXPECT_EQ(Texts(predictions),
              (std::vector<RowTexts>{{"heavy", "no", "66.7 %", "judged", "", ""}}));
}

// Two columns that are one value set leave the table unjudged at its head.
TEST(Judge, TwoColumnsOfOneValueSetAreRefusedAtTheHead) {
    TextTable table({"colour", "size", "COLOUR"}, {});
    const TPredictions predictions = Predict(Loaded(Fruit), table, {}, {});
    EXPECT_EQ(predictions.Outcome, TJudgeOutcome::Refused);
    EXPECT_EQ(predictions.Fault, TJudge::TFault::SetTwice);
    EXPECT_EQ(predictions.Problem.Line, 1u);
    EXPECT_EQ(predictions.Problem.Reason,
              "the columns \"colour\" and \"COLOUR\" are both the value set \"colour\"");
}

TEST(Judge, AnActualColumnNamedLikeAValueSetIsTheActualOnly) {
    TextTable table({"colour", "size"}, {{"blue", "yes"}}, 1);
    const TPredictions predictions = Predict(Loaded(Fruit), table, {}, {});
    ASSERT_EQ(predictions.Outcome, TJudgeOutcome::Done);
    EXPECT_EQ(predictions.Judge->Layout().ActualColumn, 1u);
    EXPECT_EQ(Texts(predictions),
              (std::vector<RowTexts>{{"no", "66.7 %", "judged", "size", "wrong"}}));
}

TEST(Judge, APlacerFindsTheValueOfATextThatIsNoneOfThem) {
    const auto ages = Loaded("{ young | old }\nage = < 30\nage = 30 or more\n"
                             "[young]\nage = < 30\n[old]\nage = 30 or more\n");
    TJudgeOptions options;
    options.Placers.resize(1);
    // Atomic because the placer may be called from the threads that judge.
    std::atomic<int> asked{0};
    options.Placers[0] = [&asked](std::string_view text) -> std::optional<std::uint32_t> {
        ++asked;
        // The text arrives without the blanks of its cell: " 7.5 " in the table matches "7.5"
        // here. A nullopt means that no value fits, and the row is then not judged.
        if (text == "12" || text == "7.5") {
            return 0;
        }
        if (text == "40") {
            return 1;
        }
        return std::nullopt;
    };
    TextTable table({"age"}, {{"12"}, {"40"}, {"12"}, {"< 30"}, {" 7.5 "}, {"old"}});
    const TPredictions predictions = Predict(ages, table, {}, options);
    const std::vector<RowTexts> expected{
        {"young", "100.0 %", "judged", "", ""},
        {"old", "100.0 %", "judged", "", ""},
        {"young", "100.0 %", "judged", "", ""},
        {"young", "100.0 %", "judged", "", ""},
        {"young", "100.0 %", "judged", "", ""},
        {"", "", "not judged: \"old\" is no value of \"age\"", "", ""}};
    EXPECT_EQ(Texts(predictions), expected);
    // A value's own text needs no placing, and each text is placed once.
    EXPECT_EQ(asked.load(), 4);
}

// A collection that names a value for missing cells: a missing cell is that value in a set
// that has it (rated like any other), left out in a set that has not; a missing actual cell is
// no result even where a result has that text, since the import leaves out a row without its
// result. A set without a column is left out as ever.
TEST(Judge, AMissingCellIsTheValueTheCollectionNamesForIt) {
    const auto weather = Loaded("// weather.csv, imported by tessaro-import\n"
                                "// missing cells: absent\n"
                                "{ go | stay | absent }\n"
                                "sky = clear\nsky = absent\nwind = calm\nwind = storm\n"
                                "fog = yes\nfog = no\n"
                                "[go]\nsky = clear\nwind = calm\nfog = no\n"
                                "[stay]\nsky = absent\nwind = storm\nfog = no\n"
                                "[absent]\nsky = clear\nwind = storm\nfog = yes\n");
    ASSERT_EQ(weather->MissingCells, std::optional<std::string>("absent"));
    TextTable table({"sky", "wind", "result"}, {{"?", "storm", "stay"}, {"clear", "", ""}}, 2);
    TJudgeOptions options;
    options.MissingValue = weather->MissingCells;
    const TPredictions predictions = Predict(weather, table, {}, options);
    ASSERT_EQ(predictions.Outcome, TJudgeOutcome::Done);
    // Row 1: sky absent, wind storm: stay. Row 2: wind left out (no "absent" wind), fog left
    // out (no column), no actual result.
    EXPECT_EQ(predictions.Rows[0].Judgement.Values, (std::vector<std::uint32_t>{1, 1, kLeftOut}));
    EXPECT_EQ(predictions.Rows[1].Judgement.Values,
              (std::vector<std::uint32_t>{0, kLeftOut, kLeftOut}));
    EXPECT_EQ(predictions.Rows[1].Judgement.LeftOut, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(predictions.Rows[1].Judgement.Actual, TActualKind::Missing);
    EXPECT_EQ(Texts(predictions),
              (std::vector<RowTexts>{{"stay", "100.0 %", "judged", "fog", "right"},
                                     {"go, absent", "50.0 %", "tie", "wind, fog", ""}}));
    // Without the option the same rows leave every missing cell out.
    TextTable again({"sky", "wind", "result"}, {{"?", "storm", "stay"}, {"clear", "", ""}}, 2);
    const TPredictions plain = Predict(weather, again, {}, {});
    ASSERT_EQ(plain.Rows.size(), 2u);
    EXPECT_EQ(plain.Rows[0].Judgement.Values, (std::vector<std::uint32_t>{kLeftOut, 1, kLeftOut}));
    EXPECT_EQ(plain.Rows[1].Judgement.Actual, TActualKind::Missing);
}

// Counts made by hand: results a and b, one value set per count given.
TKnowledgeBase HandCounts(std::uint32_t na, std::vector<std::uint32_t> a, std::uint32_t nb,
                          std::vector<std::uint32_t> b) {
    TKnowledgeBase kb;
    kb.Results = {{na, String("a")}, {nb, String("b")}};
    // Each value set has the single value v, seen a[s] times with a and b[s] times with b, so the
    // product of a is that of its factors a[s] / na. The loop runs over a, so b needs at least as
    // many counts.
    for (std::size_t s = 0; s < a.size(); ++s) {
        kb.Entries.push_back({String("s" + std::to_string(s)), {{String("v"), {{a[s]}, {b[s]}}}}});
    }
    return kb;
}

TJudgement JudgeOne(const TKnowledgeBase& kb, const TScoreOptions& score = {}) {
    std::vector<std::string> columns;
    std::vector<std::string> cells;
    for (const TEntry& entry : kb.Entries) {
        columns.push_back(entry.Name.str());
        cells.push_back("v");
    }
    TextTable table(columns, {cells});
    TJudgeOptions options;
    options.Score = score;
    const TPredictions predictions = Predict(HandLoaded(kb), table, {}, options);
    EXPECT_EQ(predictions.Rows.size(), 1u);
    return predictions.Rows.empty() ? TJudgement() : predictions.Rows[0].Judgement;
}

TEST(Judge, TiesAndCloseProductsAreDecidedExactly) {
    // 3/7 · 5/7 = 5/7 · 3/7.
    const TJudgement tie = JudgeOne(HandCounts(7, {3, 5}, 7, {5, 3}));
    EXPECT_EQ(tie.Verdict, TVerdict::Tie);
    EXPECT_EQ(tie.Top, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(tie.ShareTenths, 500u);
    EXPECT_TRUE(tie.Exact);

    // x²/N² is above (x - 1)(x + 1)/N² by 1/N², which long double cannot tell.
    const std::uint32_t x = 4294896508u;
    const TJudgement near = JudgeOne(HandCounts(x + 2, {x, x}, x + 2, {x - 1, x + 1}));
    // A winner with 50.0 % is no contradiction: the verdict follows the exact comparison, while
    // the share is rounded to tenths of a percent.
    EXPECT_EQ(near.Verdict, TVerdict::Top);
    EXPECT_EQ(near.Top, (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(near.ShareTenths, 500u);
    EXPECT_TRUE(near.Exact);

    // 15/16 of the sum is 93.75 %, exactly on the edge where the tenths round up.
    const TJudgement edge = JudgeOne(HandCounts(16, {1}, 16, {15}));
    EXPECT_EQ(edge.Top, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(edge.ShareTenths, 938u);
    EXPECT_TRUE(edge.Exact);

    // Far apart: the floating point decides.
    const TJudgement clear = JudgeOne(HandCounts(9, {2, 3}, 5, {3, 1}));
    EXPECT_EQ(clear.Top, (std::vector<std::uint32_t>{1}));
    EXPECT_FALSE(clear.Exact);
}

// Sixteen results of one or two cases tie at a product of 1, four more have 0: each holds
// 6.25 % of the sum, on the edge of a tenth, so the sum is added up exactly.
TEST(Judge, ATieOnTheEdgeOfATenthTakesTheExactSumOfEveryProduct) {
    TKnowledgeBase kb;
    TValue value{String("v"), {}};
    for (std::uint32_t r = 0; r < 20; ++r) {
        const std::uint32_t cases = r < 8 ? 1 : r < 16 ? 2 : 3;
        kb.Results.push_back({cases, String("r" + std::to_string(r))});
        value.Results.push_back({r < 16 ? cases : 0});
    }
    kb.Entries.push_back({String("s0"), {value}});
    const TJudgement judged = JudgeOne(kb);
    EXPECT_EQ(judged.Verdict, TVerdict::Tie);
    std::vector<std::uint32_t> tied(16);
    std::iota(tied.begin(), tied.end(), 0u);
    EXPECT_EQ(judged.Top, tied);
    EXPECT_EQ(judged.ShareTenths, 63u);
    EXPECT_TRUE(judged.Exact);
}

// The same decisions whether the products are screened in double (up to 31 rated value
// sets) or in long double (more): the other value sets have a count equal to the cases, a
// factor of 1.
TEST(Judge, CloseProductsAreDecidedExactlyWithManyValueSetsToo) {
    const std::uint32_t x = 4294896508u;
    for (const std::size_t sets : {std::size_t{2}, std::size_t{40}}) {
        SCOPED_TRACE(sets);
        std::vector<std::uint32_t> a(sets, x + 2);
        std::vector<std::uint32_t> b(sets, x + 2);
        a[0] = x;
        a[1] = x;
        b[0] = x - 1;
        b[1] = x + 1;
        const TJudgement near = JudgeOne(HandCounts(x + 2, a, x + 2, b));
        EXPECT_EQ(near.Top, (std::vector<std::uint32_t>{0}));
        EXPECT_TRUE(near.Exact);
        // Far apart: the screen decides, with the share as the exact fractions give it.
        b[1] = x / 2;
        const TJudgement clear = JudgeOne(HandCounts(x + 2, a, x + 2, b));
        EXPECT_EQ(clear.Top, (std::vector<std::uint32_t>{0}));
        EXPECT_EQ(clear.ShareTenths, 667u);
        EXPECT_FALSE(clear.Exact);
    }
}

// Smoothed factors reach far lower than plain ones: with alpha = 0.000001 and no case of the
// value among 2^32 - 1, a factor is about 2^-52. Twenty-one of them are below the least double,
// 320 below the least long double, which the screens must leave to exact fractions, whatever
// the prior adds.
TEST(Judge, SmoothedFactorsTooSmallForTheScreensAreDecidedExactly) {
    for (const bool prior : {false, true}) {
        for (const std::size_t sets : {std::size_t{14}, std::size_t{21}, std::size_t{320}}) {
            SCOPED_TRACE(std::to_string(sets) + (prior ? " with the prior" : ""));
            const std::vector<std::uint32_t> none(sets, 0);
            // b's cases are fewer: each of its factors larger by a part in 2^32, which outweighs
            // the prior's part in 2^32 for a from the second factor on.
            const TJudgement judged = JudgeOne(HandCounts(4294967295u, none, 4294967294u, none),
                                               {prior, TSmoothing{1, 6}});
            EXPECT_EQ(judged.Verdict, TVerdict::Top);
            EXPECT_EQ(judged.Top, (std::vector<std::uint32_t>{1}));
            EXPECT_EQ(judged.ShareTenths, 500u);
        }
    }
}

TEST(Judge, ManyRatedValueSetsAreDecidedExactly) {
    // 490 factors of 1/3 against 490 of 1/2 · 1/2 ... beyond long double's range as one
    // product, which only exact fractions compare.
    const std::vector<std::uint32_t> a(490, 1);
    std::vector<std::uint32_t> b(490, 2);
    // b's product is 3/4 · (1/2)^489 and lies about 86 orders of magnitude above a's (1/3)^490.
    // The share rounds to 100.0 % although a's product is not 0, and the exact way is expected
    // even with so wide a gap.
    b[0] = 3;
    const TJudgement judged = JudgeOne(HandCounts(3, a, 4, b));
    EXPECT_EQ(judged.Verdict, TVerdict::Top);
    EXPECT_EQ(judged.Top, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(judged.ShareTenths, 1000u);
    EXPECT_TRUE(judged.Exact);
}

// The tests' random numbers, drawn as unsigned.
struct Random : std::mt19937 {
    using std::mt19937::mt19937;
    using result_type = unsigned;
    // std::shuffle wants min(), max() and the call to agree with result_type. std::mt19937 may use
    // a wider type for its 32-bit numbers, so they are restated here for unsigned, and the cast
    // below drops no set bit.
    static constexpr unsigned min() { return 0; }
    static constexpr unsigned max() { return 0xFFFFFFFFu; }
    unsigned operator()() { return static_cast<unsigned>(std::mt19937::operator()()); }
};

// Random collections: results r0 ... (sometimes one declared twice, sometimes one without
// cases), value sets s0 ... of two to four values, random cases.
std::string RandomCollection(Random& random, unsigned& resultCount, unsigned& setCount) {
    resultCount = 2 + random() % 4;
    setCount = 1 + random() % 4;
    std::string text = "{ r0";
    for (unsigned r = 1; r < resultCount; ++r) {
        text += " | r" + std::to_string(r);
    }
    if (random() % 4 == 0) {
        // There are at least two results, so r1 is sure to exist for R1 to repeat. resultCount
        // stays as it was, since the repeat is no new result.
        text += " | R1"; // the same result again
    }
    text += " }\n";
    std::vector<unsigned> values;
    for (unsigned s = 0; s < setCount; ++s) {
        values.push_back(2 + random() % 3);
        for (unsigned v = 0; v < values[s]; ++v) {
            text += "s" + std::to_string(s) + " = v" + std::to_string(v) + "\n";
        }
    }
    const unsigned cases = 1 + random() % 20;
    // One time in three the last result is sure to get no case, so its factors would have the
    // denominator 0.
    const unsigned used = random() % 3 == 0 ? resultCount - 1 : resultCount;
    for (unsigned c = 0; c < cases; ++c) {
        text += "[r" + std::to_string(random() % used) + "]\n";
        for (unsigned s = 0; s < setCount; ++s) {
            text += "s" + std::to_string(s) + " = v" + std::to_string(random() % values[s]) + "\n";
        }
    }
    return text;
}

std::string RandomCase(Random& random, std::string text) {
    for (char& c : text) {
        if (random() % 2 == 0) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return text;
}

// A table for it: an id, some of the value sets in any order, an actual column; cells of
// values, of unknown texts, empty, "?" or padded with blanks.
TextTable RandomTable(Random& random, unsigned resultCount, unsigned setCount,
                      std::vector<std::string>& columns,
                      std::vector<std::vector<std::string>>& rows) {
    columns = {"id"};
    std::vector<unsigned> sets;
    for (unsigned s = 0; s < setCount; ++s) {
        // A value set is dropped one time in five, which makes it left out in all rows. The order
        // is then shuffled, so only the names can connect columns to value sets.
        if (random() % 5 != 0) {
            sets.push_back(s);
        }
    }
    std::shuffle(sets.begin(), sets.end(), random);
    for (const unsigned s : sets) {
        columns.push_back(RandomCase(random, "s" + std::to_string(s)));
    }
    columns.push_back("actual");
    const unsigned rowCount = random() % 40;
    rows.clear();
    for (unsigned k = 0; k < rowCount; ++k) {
        std::vector<std::string> row{std::to_string(k)};
        for (std::size_t s = 0; s < sets.size(); ++s) {
            const unsigned pick = random() % 20;
            if (pick == 0) {
                row.push_back("");
            } else if (pick == 1) {
                row.push_back("?");
            } else if (pick == 2) {
                row.push_back("unknown");
            } else {
                // v0 to v3, while a value set may have just two or three values: v3 can thus be
                // one more unknown text.
                const std::string value = "v" + std::to_string(random() % 4);
                row.push_back(pick == 3 ? " " + value + " " : RandomCase(random, value));
            }
        }
        // One row in twelve, on average, has no actual result and one an undeclared one: with at
        // most five results the last is r4, so r9 is never declared.
        const unsigned pick = random() % 12;
        row.push_back(pick == 0 ? ""
                      : pick == 1
                          ? "r9"
                          : RandomCase(random, "r" + std::to_string(random() % resultCount)));
        rows.push_back(row);
    }
    return TextTable(columns, rows, columns.size() - 1);
}

void ExpectSame(const TJudge& judge, const TJudgement& judged, const ReferenceJudgement& reference,
                const std::string& what) {
    EXPECT_EQ(judged.Verdict, reference.Verdict) << what;
    EXPECT_EQ(judged.Values, reference.Values) << what;
    EXPECT_EQ(judged.LeftOut, reference.LeftOut) << what;
    EXPECT_EQ(judged.Top, reference.Top) << what;
    EXPECT_EQ(judged.ShareTenths, reference.ShareTenths) << what;
    EXPECT_EQ(judge.ProductTexts(judged, "."), reference.Products) << what;
    EXPECT_EQ(judged.Actual, reference.Actual) << what;
    EXPECT_EQ(judged.ActualResult, reference.ActualResult) << what;
}

// A judged row seen as a calculation, as the window shows its why: the score of its choices has
// the row's products, its shares the row's top and share, and the fractions that order many
// rows by a share agree with those shares.
void ExpectTheRowsWhy(const TLoadedCollection& loaded, const TJudge& judge,
                      const TJudgement& judged, const TChosens& chosens,
                      const TScoreOptions& options, const std::string& what) {
    if (judged.Verdict == TVerdict::NotJudged) {
        EXPECT_TRUE(RowShares(judge, judged).Rows.empty()) << what;
        return;
    }
    const TChosens rowChosens = RowChosens(judge, judged, chosens);
    const std::optional<TScore> score =
        ScoreChoices(loaded.Definitions, loaded.KnowledgeBase, rowChosens, ".", options);
    ASSERT_TRUE(score) << what;
    const TScoreTable& table = score->Table;
    const std::vector<std::string> products = judge.ProductTexts(judged, ".");
    ASSERT_EQ(table.RowCount, products.size() + 1) << what;
    for (std::size_t r = 0; r < products.size(); ++r) {
        EXPECT_EQ(table.cell(table.ColumnCount - 1, r + 1).Text, products[r]) << what;
    }
    const TShares shares = RowShares(judge, judged);
    if (judged.Verdict != TVerdict::None) {
        EXPECT_EQ(shares.Rows[judged.Top.front()].Tenths, judged.ShareTenths) << what;
    }
    const std::vector<long double> fractions = RowShareFractions(judge, judged);
    ASSERT_EQ(fractions.size(), shares.Rows.size()) << what;
    for (std::size_t r = 0; r < fractions.size(); ++r) {
        if (shares.Rows[r].Kind == TShareKind::Share) {
            EXPECT_NEAR(static_cast<double>(fractions[r]) * 1000,
                        static_cast<double>(shares.Rows[r].Tenths), 0.5 + 1e-9)
                << what << "\nresult " << r;
        } else {
            EXPECT_EQ(fractions[r], -1.0L) << what << "\nresult " << r;
        }
    }
}

TEST(Judge, AgreesWithTheLongWayOnRandomTables) {
    Random random(20260118);
    std::size_t exact = 0;
    // Plain, then with each of the options of the score, on the same tables.
    const std::vector<TScoreOptions> scoreOptions{
        {}, {true, std::nullopt}, {false, TSmoothing{1, 0}}, {true, TSmoothing{25, 2}}};
    for (int trial = 0; trial < 300; ++trial) {
        unsigned resultCount = 0;
        unsigned setCount = 0;
        const std::string text = RandomCollection(random, resultCount, setCount);
        const auto loaded = Loaded(text);
        ASSERT_TRUE(loaded) << text;
        TChosens chosens = DefaultChosens(loaded->KnowledgeBase);
        for (TChosen& chosen : chosens) {
            chosen.Rating = static_cast<std::uint8_t>(random() % 3);
        }
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;
        RandomTable(random, resultCount, setCount, columns, rows);
        for (std::size_t o = 0; o < scoreOptions.size(); ++o) {
            const TScoreOptions& score = scoreOptions[o];
            TextTable table(columns, rows, columns.size() - 1);
            TJudgeOptions options;
            options.Products = true;
            // Every other trial makes the products' factors anew for every row.
            options.ProductFactorBytes = trial % 2 == 0 ? 0 : options.ProductFactorBytes;
            options.Score = score;
            const TPredictions predictions = Predict(loaded, table, chosens, options);
            ASSERT_EQ(predictions.Outcome, TJudgeOutcome::Done);
            ASSERT_EQ(predictions.Rows.size(), rows.size());

            const std::string trialText =
                "trial " + std::to_string(trial) + ", options " + std::to_string(o);
            // The reference gets the cells as the table's reader hands them.
            TextTable again(columns, rows, columns.size() - 1);
            TTableHead head;
            TProblem problem;
            ASSERT_TRUE(again.ReadHead(head, problem));
            std::vector<ReferenceJudgement> references;
            std::size_t line = 0;
            std::vector<TCell> cells;
            for (std::size_t k = 0; k < rows.size(); ++k) {
                ASSERT_TRUE(again.NextRow(line, cells, problem));
                references.push_back(
                    ReferenceJudge(*loaded, chosens, columns, cells, columns.size() - 1, score));
                const std::string what = trialText + ", row " + std::to_string(k) + "\n" + text;
                ExpectSame(*predictions.Judge, predictions.Rows[k].Judgement, references.back(),
                           what);
                exact += predictions.Rows[k].Judgement.Exact ? 1u : 0u;
                ExpectTheRowsWhy(*loaded, *predictions.Judge, predictions.Rows[k].Judgement,
                                 chosens, score, what);
            }
            const TestSupport::ReferenceEvaluation reference =
                TestSupport::ReferenceEvaluate(loaded->KnowledgeBase, references);
            const TEvaluation& evaluation = predictions.Evaluation;
            const TSelfCheck& confusion = evaluation.Confusion;
            EXPECT_EQ(evaluation.Rows, reference.Rows);
            EXPECT_EQ(evaluation.NotJudged, reference.NotJudged);
            EXPECT_EQ(evaluation.NoActual, reference.NoActual);
            EXPECT_EQ(evaluation.UndeclaredActual, reference.UndeclaredActual);
            EXPECT_EQ(confusion.Cases, reference.Cases);
            EXPECT_EQ(confusion.Correct, reference.Correct);
            EXPECT_EQ(confusion.Wrong, reference.Wrong);
            EXPECT_EQ(confusion.Ties, reference.Ties);
            EXPECT_EQ(confusion.NoPrediction, reference.None);
            ASSERT_EQ(confusion.Results, reference.Results);
            for (std::size_t a = 0; a < reference.Matrix.size(); ++a) {
                for (std::size_t c = 0; c < reference.Matrix[a].size(); ++c) {
                    EXPECT_EQ(confusion.At(a, c), reference.Matrix[a][c])
                        << trialText << ", cell " << a << ", " << c;
                }
            }
        }
    }
    // Small collections tie often: the exact way was taken, and agreed.
    EXPECT_GT(exact, 100u);
}

// Every field of every row, for comparing runs.
std::vector<std::string> Dump(const TPredictions& predictions) {
    std::vector<std::string> lines;
    for (const TPredictionRow& row : predictions.Rows) {
        std::string line = std::to_string(row.Row) + ":" + std::to_string(row.Line) + ":";
        for (const std::string& text : row.Carried) {
            line += text + "|";
        }
        const TJudgement& j = row.Judgement;
        line += StatusText(j) + "|" + PredictionText(*predictions.Judge, j) + "|" +
                std::to_string(j.ShareTenths) + "|" + LeftOutText(*predictions.Judge, j) + "|" +
                row.ActualText;
        for (const std::string& product : predictions.Judge->ProductTexts(j, ".")) {
            line += "|" + product;
        }
        lines.push_back(line);
    }
    return lines;
}

// A large random table, judged by one thread in one batch and by several in small batches.
TEST(Judge, ThreadsAndBatchesChangeNothing) {
    Random random(7);
    unsigned resultCount = 0;
    unsigned setCount = 0;
    const auto loaded = Loaded(RandomCollection(random, resultCount, setCount));
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> all;
    for (int k = 0; k < 100; ++k) {
        RandomTable(random, resultCount, setCount, columns, rows);
        if (columns.size() == setCount + 2) {
            all.insert(all.end(), rows.begin(), rows.end());
        }
    }
    ASSERT_GT(all.size(), 100u);
    TJudgeOptions options;
    options.Products = true;
    TJudgeControl one;
    one.Threads = 1;
    one.BatchRows = all.size();
    TextTable first(columns, all, columns.size() - 1);
    const TPredictions alone = Predict(loaded, first, {}, options, one);

    // The threads are started once for the table, not for each of its batches.
    TJudgeControl many;
    many.Threads = 3;
    many.BatchRows = 7;
    std::size_t started = 0;
    many.Start = [&started](std::function<void()> body) {
        ++started;
        return StartThread(std::move(body));
    };
    TextTable second(columns, all, columns.size() - 1);
    const TPredictions shared = Predict(loaded, second, {}, options, many);
    EXPECT_EQ(Dump(shared), Dump(alone));
    EXPECT_EQ(shared.Evaluation.Confusion.Cells, alone.Evaluation.Confusion.Cells);
    EXPECT_EQ(started, 2u);

    // A system that gives no thread: the calling thread judges every batch.
    TJudgeControl refused = many;
    refused.Start = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    TextTable third(columns, all, columns.size() - 1);
    EXPECT_EQ(Dump(Predict(loaded, third, {}, options, refused)), Dump(alone));
}

TEST(Judge, ATableRefusedAtARowKeepsTheRowsBefore) {
    TextTable table = FruitTable();
    table.RefuseAt = 4;
    TJudgeControl control;
    control.BatchRows = 3;
    const TPredictions predictions = Predict(Loaded(Fruit), table, {}, {}, control);
    EXPECT_EQ(predictions.Outcome, TJudgeOutcome::Refused);
    EXPECT_EQ(predictions.Problem.Line, 6u);
    EXPECT_EQ(predictions.Problem.Reason, "refused here");
    EXPECT_EQ(predictions.Rows.size(), 4u);
    EXPECT_EQ(predictions.Evaluation.Rows, 4u);
}

TEST(Judge, ReportsProgressAndStopsWhenCancelled) {
    std::vector<std::vector<std::string>> rows(100, {"blue", "large"});
    TextTable table({"colour", "size"}, rows);
    std::vector<std::size_t> progress;
    TJudgeControl control;
    control.BatchRows = 30;
    // Called with the running total after a batch: 100 rows in batches of 30 end with a short one
    // of 10.
    control.Progress = [&progress](std::size_t done) { progress.push_back(done); };
    const TPredictions predictions = Predict(Loaded(Fruit), table, {}, {}, control);
    EXPECT_EQ(predictions.Outcome, TJudgeOutcome::Done);
    EXPECT_EQ(progress, (std::vector<std::size_t>{30, 60, 90, 100}));

    std::atomic<bool> cancel{false};
    TextTable again({"colour", "size"}, rows);
    control.Cancel = &cancel;
    // The flag is set from within the report at 60 rows, so the run stops before the third batch.
    // The 60 rows judged by then are kept.
    control.Progress = [&cancel](std::size_t done) { cancel = done >= 60; };
    const TPredictions cancelled = Predict(Loaded(Fruit), again, {}, {}, control);
    EXPECT_EQ(cancelled.Outcome, TJudgeOutcome::Cancelled);
    EXPECT_EQ(cancelled.Rows.size(), 60u);
}

// One file that must be refused. RowsBefore is the number of cases that were complete by then; a
// case is complete when the next header or the end of the file closes it.
struct CollectionFault {
    const char* What;
    std::string Text;
    std::size_t Line;
    std::string Reason;
    std::size_t RowsBefore;
};

class CollectionRowFaults : public testing::TestWithParam<CollectionFault> {};

TEST_P(CollectionRowFaults, AreRefusedWithTheirLine) {
    const CollectionFault& fault = GetParam();
    const TMemorySource bytes(fault.Text);
    TCollectionRows cases(bytes);
    const TPredictions predictions = Predict(Loaded(Fruit), cases);
    EXPECT_EQ(predictions.Outcome, TJudgeOutcome::Refused);
    EXPECT_EQ(predictions.Problem.Line, fault.Line);
    EXPECT_EQ(predictions.Problem.Reason, fault.Reason);
    EXPECT_EQ(predictions.Rows.size(), fault.RowsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Judge, CollectionRowFaults,
    testing::Values(CollectionFault{"no results header", "colour = red\n", 1,
                                    "expected the results header \"{ a | b }\"", 0},
                    CollectionFault{"no case", "{ a | b }\ncolour = red\n", 2, "no case", 0},
                    CollectionFault{"a syntax error in an open case",
                                    "{ a | b }\ncolour = red\n[a]\ncolour = red\n[b]\ncolour = "
                                    "red\nsize\n",
                                    7, "expected \"name = value\" or a case header \"[result]\"",
                                    1},
                    CollectionFault{"a value set the file does not define",
                                    "{ a | b }\ncolour = red\n[a]\ncolour = red\nsize = small\n", 5,
                                    "the case names \"size\", which is not a value set of the file",
                                    0},
                    CollectionFault{"a last case without assignment",
                                    "{ a | b }\ncolour = red\n[a]\ncolour = red\n[b]\n", 5,
                                    "the last case has no assignment", 1}),
    [](const testing::TestParamInfo<CollectionFault>& param) {
        std::string name = param.param.What;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// A collection file of many cases, read in chunks of a mebibyte: every case comes once, in
// order, with its line.
TEST(Judge, ACollectionFileStreamsAcrossChunks) {
    std::string text = "{ yes | no }\ncolour = red\ncolour = blue\nsize = small\nsize = large\n";
    constexpr std::size_t kCases = 70000;
    for (std::size_t c = 0; c < kCases; ++c) {
        // Three cases take 33 + 31 + 31 = 95 bytes, so 70000 make about 2.2 million, above the
        // 2097152 asserted below. The text thus runs into a third chunk, and the end of a chunk
        // may cut a case in two.
        text += c % 3 == 0 ? "[yes]\ncolour = blue\nsize = large\n"
                           : "[no]\ncolour = red\nsize = large\n";
    }
    ASSERT_GT(text.size(), std::size_t{2} << 20);
    const TMemorySource bytes(text);
    TCollectionRows cases(bytes);
    const TPredictions predictions = Predict(Loaded(Fruit), cases);
    ASSERT_EQ(predictions.Outcome, TJudgeOutcome::Done) << predictions.Problem.Reason;
    ASSERT_EQ(predictions.Rows.size(), kCases);
    // 997 leaves the remainder 1 when divided by 3, so the samples take turns through both kinds
    // of case.
    for (std::size_t c = 0; c < kCases; c += 997) {
        EXPECT_EQ(predictions.Rows[c].Line, 6 + 3 * c);
        EXPECT_EQ(predictions.Rows[c].ActualText, c % 3 == 0 ? "yes" : "no");
        EXPECT_EQ(predictions.Rows[c].Judgement.Values,
                  (std::vector<std::uint32_t>{c % 3 == 0 ? 2u : 0u, 1}));
    }
    EXPECT_EQ(predictions.Evaluation.Confusion.Cases, kCases);
}

// A collection file judged as a table holds one line at a time: a line past the most a record
// of a table may hold is refused with its line, not gathered without end.
TEST(Judge, ACollectionFileLineOfMoreThanARecordIsRefused) {
    const std::string text = "{ yes | no }\ncolour = red\ncolour = blue\n[yes]\ncolour = " +
                             std::string(kMostRecordBytes + 1, 'r') + "\n";
    const TMemorySource bytes(text);
    TCollectionRows cases(bytes);
    const TPredictions predictions = Predict(Loaded(Fruit), cases);
    EXPECT_EQ(predictions.Outcome, TJudgeOutcome::Refused);
    EXPECT_EQ(predictions.Problem.Line, 5u);
    EXPECT_EQ(predictions.Problem.Reason,
              "a line is longer than 16 MiB, the most a record of a table may hold");
}

} // namespace
} // namespace BayesU

namespace BayesU {
namespace {

// The texts of a column as its cache keeps them: of every length up to 20 bytes, and each
// again with one byte changed at every place, which no short key may mistake for another.
TEST(CellCodes, TellTextsApartByEveryByte) {
    std::vector<std::string> texts;
    for (std::size_t n = 0; n <= 20; ++n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) {
            text += static_cast<char>('a' + i);
        }
        texts.push_back(text);
        // For a length of n this gives 1 + n texts, 231 in all, starting with the empty text. The
        // letters run from a to t, so 'Z' makes a text that occurs nowhere else.
        for (std::size_t i = 0; i < n; ++i) {
            std::string changed = text;
            changed[i] = 'Z';
            texts.push_back(changed);
        }
    }
    TCellCodes codes;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Looked up before it is added: a hit would mean that an earlier text was taken for this
        // one.
        EXPECT_EQ(codes.Find(texts[k]), nullptr) << texts[k];
        codes.Add(texts[k], static_cast<std::uint32_t>(k));
    }
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::uint32_t* code = codes.Find(texts[k]);
        ASSERT_NE(code, nullptr) << texts[k];
        EXPECT_EQ(*code, k) << texts[k];
    }
    // Two unknown texts close to known ones: one is "abcd" without its first letter, the other is
    // one byte longer than the longest of 20.
    EXPECT_EQ(codes.Find("bcd"), nullptr);
    EXPECT_EQ(codes.Find("abcdefghijklmnopqrstu"), nullptr);
}

TEST(CellCodes, ForgetEverythingPastTheirLimit) {
    TCellCodes codes;
    // The bound is inclusive, so one text more than kMostTexts is added. The last Add forgets the
    // texts before it and then keeps its own, which is why "0" is gone and the last text is found.
    for (std::size_t k = 0; k <= TCellCodes::kMostTexts; ++k) {
        codes.Add(std::to_string(k), static_cast<std::uint32_t>(k));
    }
    EXPECT_EQ(codes.Find("0"), nullptr);
    ASSERT_NE(codes.Find(std::to_string(TCellCodes::kMostTexts)), nullptr);
    EXPECT_EQ(*codes.Find(std::to_string(TCellCodes::kMostTexts)), TCellCodes::kMostTexts);
}

} // namespace
} // namespace BayesU
