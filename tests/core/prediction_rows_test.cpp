// The judged rows as the window keeps them: every row given back as it was added, whatever the
// values' width (value sets of a few, of hundreds and of tens of thousands of values), a value
// set left out against a cell that is no value, ties, the reasons of rows not judged, and lines
// that do not follow from the row's number.
#include "BayesU.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace BayesU {
namespace {

// A collection of three value sets, "small" of 3 values, "wide" of Values values and "plain" of
// 2, and results yes and no; judged on a table of an id, the three sets and the result.
struct Judged {
    std::shared_ptr<const TLoadedCollection> Collection;
    std::optional<TJudge> Judge;
};

Judged Make(std::size_t values, const TChosens& chosens) {
    std::string text = "{ yes | no }\nsmall = a\nsmall = b\nsmall = c\n";
    for (std::size_t v = 0; v < values; ++v) {
        text += "wide = w" + std::to_string(v) + "\n";
    }
    text += "plain = p\nplain = q\n[yes]\nsmall = a\nwide = w0\nplain = p\n";
    const TLoadResult load = ReadCheckCount(std::string_view(text));
    EXPECT_EQ(load.Outcome, TLoadOutcome::Loaded) << load.Problem.Reason;
    Judged judged{load.Collection, std::nullopt};
    TTableHead head;
    for (const char* name : {"id", "small", "wide", "plain", "result"}) {
        TColumn column;
        column.Name = name;
        head.Columns.push_back(column);
    }
    head.ActualColumn = 4;
    TJudge::TFault fault = TJudge::TFault::None;
    TProblem problem;
    judged.Judge = TJudge::Make(judged.Collection, chosens, head, {}, fault, problem);
    EXPECT_TRUE(judged.Judge) << problem.Reason;
    return judged;
}

TJudgement Judgement(TVerdict verdict, std::vector<std::uint32_t> values,
                     std::vector<std::uint32_t> leftOut, std::vector<std::uint32_t> top) {
    TJudgement judgement;
    judgement.Verdict = verdict;
    judgement.Values = std::move(values);
    judgement.LeftOut = std::move(leftOut);
    judgement.Top = std::move(top);
    return judgement;
}

void ExpectSameRow(const TPredictionRow& got, const TPredictionRow& want) {
    EXPECT_EQ(got.Row, want.Row);
    EXPECT_EQ(got.Line, want.Line);
    EXPECT_EQ(got.Carried, want.Carried);
    EXPECT_EQ(got.ActualText, want.ActualText);
    const TJudgement& a = got.Judgement;
    const TJudgement& b = want.Judgement;
    EXPECT_EQ(a.Verdict, b.Verdict);
    EXPECT_EQ(a.Values, b.Values);
    EXPECT_EQ(a.LeftOut, b.LeftOut);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.ShareTenths, b.ShareTenths);
    EXPECT_EQ(a.Reason, b.Reason);
    EXPECT_EQ(a.Actual, b.Actual);
    EXPECT_EQ(a.ActualResult, b.ActualResult);
    EXPECT_EQ(a.Right, b.Right);
    EXPECT_EQ(a.Exact, b.Exact);
}

TEST(PredictionRows, GiveBackEveryRowAsItWasAdded) {
    // "plain" rated 0: its value left out is in no LeftOut. Widths of 1, 2 and 4 bytes a value.
    const TChosens chosens{{0, 1}, {0, 2}, {0, 0}};
    for (const std::size_t values : {std::size_t{5}, std::size_t{300}, std::size_t{70000}}) {
        SCOPED_TRACE(values);
        const Judged judged = Make(values, chosens);
        ASSERT_TRUE(judged.Judge);
        const auto highest = static_cast<std::uint32_t>(values - 1);

        std::vector<TPredictionRow> wanted;
        auto add = [&](std::size_t line, std::string id, std::string actual, TJudgement j) {
            TPredictionRow row;
            row.Row = wanted.size() + 1;
            row.Line = line;
            row.Carried = {std::move(id)};
            row.ActualText = std::move(actual);
            row.Judgement = std::move(j);
            wanted.push_back(std::move(row));
        };
        TJudgement top = Judgement(TVerdict::Top, {2, highest, 1}, {}, {0});
        top.ShareTenths = 1000;
        top.Actual = TActualKind::Declared;
        top.ActualResult = 0;
        top.Right = true;
        add(2, "first", "yes", top);
        // Rated and left out, rated with a cell that is no value, unrated and left out.
        TJudgement tie = Judgement(TVerdict::Tie, {kLeftOut, kLeftOut, kLeftOut}, {0}, {0, 1});
        tie.ShareTenths = 500;
        tie.Exact = true;
        tie.Actual = TActualKind::Undeclared;
        add(9, "", "maybe", tie);
        add(4, "x", "", Judgement(TVerdict::None, {0, 0, 0}, {}, {}));
        TJudgement notJudged = Judgement(TVerdict::NotJudged, {1, kLeftOut, 0}, {}, {});
        notJudged.Reason = "\"zz\" is no value of \"wide\"";
        notJudged.Actual = TActualKind::Missing;
        add(std::size_t{1} << 40, "far", "?", notJudged);
        TJudgement wrong = Judgement(TVerdict::Top, {0, highest / 2, 1}, {}, {1});
        wrong.ShareTenths = 7;
        wrong.Actual = TActualKind::Declared;
        wrong.ActualResult = 0;
        add(3, "last", "Yes", wrong); // a line above its place: kept aside

        TPredictionRows rows(*judged.Judge);
        for (const TPredictionRow& row : wanted) {
            const std::vector<std::string_view> carried(row.Carried.begin(), row.Carried.end());
            rows.Add(row.Line, carried, row.ActualText, row.Judgement);
        }
        rows.ShrinkToFit();
        ASSERT_EQ(rows.size(), wanted.size());
        TJudgement reused;
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            SCOPED_TRACE(k);
            ExpectSameRow(rows[k], wanted[k]);
            EXPECT_EQ(rows.Line(k), wanted[k].Line);
            EXPECT_EQ(rows.Carried(k, 0), wanted[k].Carried[0]);
            EXPECT_EQ(rows.ActualText(k), wanted[k].ActualText);
            // One judgement read into row after row keeps nothing of the row before.
            rows.JudgementOf(k, reused);
            TPredictionRow again = wanted[k];
            again.Judgement = reused;
            ExpectSameRow(again, wanted[k]);
        }
        std::size_t k = 0;
        for (const TPredictionRow& row : rows) {
            EXPECT_EQ(row.Line, wanted[k++].Line);
        }
        EXPECT_EQ(k, wanted.size());
    }
}

// Rows are kept in blocks: rows on both sides of a block's end, and past several, come back as
// added, with values of one and of two bytes.
TEST(PredictionRows, RowsAcrossBlocksComeBackAsAdded) {
    const TChosens chosens{{0, 1}, {0, 1}, {0, 1}};
    for (const std::size_t values : {std::size_t{5}, std::size_t{300}}) {
        SCOPED_TRACE(values);
        const Judged judged = Make(values, chosens);
        ASSERT_TRUE(judged.Judge);
        const std::size_t count = (std::size_t{1} << 17) + 7;
        auto judgement = [&](std::size_t k) {
            TJudgement j = Judgement(TVerdict::Top,
                                     {static_cast<std::uint32_t>(k % 3),
                                      static_cast<std::uint32_t>(k % values),
                                      static_cast<std::uint32_t>((k / 7) % 2)},
                                     {}, {static_cast<std::uint32_t>(k % 2)});
            j.ShareTenths = static_cast<std::uint32_t>(k % 1001);
            return j;
        };
        TPredictionRows rows(*judged.Judge);
        for (std::size_t k = 0; k < count; ++k) {
            const std::string id = std::to_string(k);
            const std::string_view carried[] = {id};
            rows.Add(k + 2 + k % 2, carried, "", judgement(k));
        }
        ASSERT_EQ(rows.size(), count);
        TJudgement got;
        for (std::size_t k = 0; k < count; ++k) {
            rows.JudgementOf(k, got);
            const TJudgement want = judgement(k);
            ASSERT_EQ(got.Values, want.Values) << k;
            ASSERT_EQ(got.Top, want.Top) << k;
            ASSERT_EQ(got.ShareTenths, want.ShareTenths) << k;
            ASSERT_EQ(rows.Line(k), k + 2 + k % 2) << k;
            ASSERT_EQ(rows.Carried(k, 0), std::to_string(k)) << k;
        }
    }
}

} // namespace
} // namespace BayesU
