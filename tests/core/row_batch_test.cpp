// A batch of rows outlives the bytes its rows were cut from: cells inside a kept chunk are
// views into the batch's copy of it, every other cell a copy of its own.
#include "table_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BayesU::TCell;
using BayesU::TRowBatch;

std::vector<std::string> Texts(const TRowBatch& batch, std::size_t row) {
    std::vector<std::string> texts;
    for (const TCell& cell : batch.Cells(row)) {
        texts.emplace_back(cell.Text);
    }
    return texts;
}

TEST(RowBatch, KeepsItsTextsWhenTheSourceBytesChange) {
    std::string source = "alpha,beta,gamma\nnext";
    std::string elsewhere = "other";
    const std::string_view bytes = source;
    TRowBatch batch;
    batch.Keep(bytes.substr(0, 17)); // the chunk: "alpha,beta,gamma\n"
    // Inside the chunk, at its very end, empty at its end, running past its end (as a record
    // gathered across chunks may), and outside it.
    batch.Add(2, std::vector<TCell>{{bytes.substr(0, 5)},
                                    {bytes.substr(11, 6)},
                                    {bytes.substr(17, 0), true},
                                    {bytes.substr(11, 10)},
                                    {elsewhere}});
    batch.Add(3, std::vector<TCell>{
                     {bytes.substr(6, 4)}, {}, {bytes.substr(0, 17)}, {bytes.substr(17)}, {}});
    source.assign(source.size(), '#');
    elsewhere.assign(elsewhere.size(), '#');
    EXPECT_EQ(Texts(batch, 0),
              (std::vector<std::string>{"alpha", "gamma\n", "", "gamma\nnext", "other"}));
    EXPECT_EQ(Texts(batch, 1),
              (std::vector<std::string>{"beta", "", "alpha,beta,gamma\n", "next", ""}));
    EXPECT_TRUE(batch.Cells(0)[2].Missing);
    EXPECT_FALSE(batch.Cells(1)[0].Missing);
    EXPECT_EQ(batch.Line(1), 3u);
}

// After Clear the chunk is no longer kept: a cell that points where it lay is copied.
TEST(RowBatch, ClearForgetsTheKeptChunk) {
    std::string chunk = "one,two\n";
    TRowBatch batch;
    batch.Keep(chunk);
    batch.Add(2, std::vector<TCell>{{std::string_view(chunk).substr(0, 3)}});
    batch.Clear();
    chunk = "six,ten\n";
    batch.Add(2, std::vector<TCell>{{std::string_view(chunk).substr(4, 3)}});
    chunk.assign(chunk.size(), '#');
    EXPECT_EQ(Texts(batch, 0), std::vector<std::string>{"ten"});
}

// A batch's lines may be placed later (rows read from a chunk of a table, whose lines count
// from its start), and an empty cell copied before any text never points nowhere: the rows'
// writers copy its bytes with memcpy, which must not be handed a null pointer.
TEST(RowBatch, PlacesItsLinesAndGivesEmptyCellsAPlace) {
    TRowBatch batch;
    batch.Add(4, std::vector<TCell>{{std::string_view()}, {std::string_view(), true}});
    EXPECT_NE(batch.Cells(0)[0].Text.data(), nullptr);
    EXPECT_TRUE(batch.Cells(0)[0].Text.empty());
    EXPECT_TRUE(batch.Cells(0)[1].Missing);
    batch.SetLineOffset(10);
    EXPECT_EQ(batch.Line(0), 14u);
    batch.Clear();
    batch.Add(4, std::vector<TCell>{{"a"}, {"b"}});
    EXPECT_EQ(batch.Line(0), 4u);
}

} // namespace
