#include "record_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Records {
namespace {

using BayesU::String;
using BayesU::TValueAssign;

std::vector<std::string> Texts(const TCaseAssigns& assigns) {
    std::vector<std::string> texts;
    for (const auto& assign : assigns) {
        texts.push_back(assign.Name.str() + "=" + assign.Value.str());
    }
    return texts;
}

TCaseAssigns InArena(CaseArena* arena, int count) {
    TCaseAssigns assigns{CaseAllocator<TValueAssign>(arena)};
    for (int i = 0; i < count; ++i) {
        assigns.push_back({String("n" + std::to_string(i)), String("v")});
    }
    return assigns;
}

// The cases of a collection outlive the reader and each other: any one of them, copied or
// moved out, stays whole after the collection is gone. Under AddressSanitizer this also shows
// that the arena is freed with its last case and not before.
TEST(CaseStorage, CasesOutliveTheirCollection) {
    TCaseAssigns moved;
    TCaseAssigns copied;
    {
        TValueCollection collection;
        ASSERT_TRUE(
            ReadCollection("{a|b}\nx = 1\nx = 2\n[a]\nx = 1\ny = 3\n[b]\nx = 2\n", collection));
        ASSERT_NE(collection.ValueLists[0].Assigns.get_allocator().arena(), nullptr);
        copied = collection.ValueLists[0].Assigns;
        moved = std::move(collection.ValueLists[1].Assigns);
    }
    EXPECT_EQ(Texts(copied), (std::vector<std::string>{"x=1", "y=3"}));
    EXPECT_EQ(Texts(moved), (std::vector<std::string>{"x=2"}));
    moved.push_back({String("z"), String("4")}); // grows within the arena it kept
    EXPECT_EQ(Texts(moved), (std::vector<std::string>{"x=2", "z=4"}));
}

TEST(CaseStorage, CopiesLiveOnTheHeapAndMovesKeepTheArena) {
    auto* arena = new CaseArena;
    const CaseAllocator<TValueAssign> holder(arena);
    TCaseAssigns original = InArena(arena, 3);

    const TCaseAssigns copy = original;
    EXPECT_EQ(copy.get_allocator().arena(), nullptr);
    EXPECT_EQ(Texts(copy), Texts(original));

    TCaseAssigns assigned{{String("old"), String("x")}};
    assigned = original; // keeps its own (heap) allocator
    EXPECT_EQ(assigned.get_allocator().arena(), nullptr);
    EXPECT_EQ(Texts(assigned), Texts(original));

    TCaseAssigns target;
    target = std::move(original);
    EXPECT_EQ(target.get_allocator().arena(), arena);
    EXPECT_EQ(target.size(), 3u);

    TCaseAssigns other;
    other.swap(target);
    EXPECT_EQ(other.get_allocator().arena(), arena);
    EXPECT_EQ(target.get_allocator().arena(), nullptr);
}

// More than a block's worth of cases, and a case larger than any block.
TEST(CaseStorage, ManyCasesAndOneHugeCase) {
    auto* arena = new CaseArena;
    const CaseAllocator<TValueAssign> holder(arena);
    std::vector<TCaseAssigns> cases;
    for (int c = 0; c < 20000; ++c) {
        cases.push_back(InArena(arena, 10));
    }
    TCaseAssigns huge{CaseAllocator<TValueAssign>(arena)};
    huge.reserve(2'000'000); // 32 MB, over any block's size
    const String name("big");
    for (int i = 0; i < 2'000'000; ++i) {
        huge.push_back({name, String()});
    }
    huge.back().Value = String("last");
    EXPECT_EQ(huge.size(), 2'000'000u);
    EXPECT_EQ(huge.back().Value.view(), "last");
    EXPECT_EQ(huge.front().Name.view(), "big");
    for (const auto& assigns : cases) {
        ASSERT_EQ(assigns.size(), 10u);
        ASSERT_EQ(assigns[9].Name.view(), "n9");
    }
}

} // namespace
} // namespace Records
