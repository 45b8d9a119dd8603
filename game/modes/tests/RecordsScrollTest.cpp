// The scrolling of the records list: where keys, the slider and dragging
// lead, the slide, the ranks fetched and the entries kept.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "game/modes/RecordsScroll.h"

namespace Ombrion {
namespace {

using RankRange = RecordsScroll::RankRange;

// Builds entries for ranks first to last inclusive, each named P and its rank, which the cache
// test reads back through Find; first above last gives an empty vector.
std::vector<HighscoresEntry> Ranks(int32_t first, int32_t last) {
    std::vector<HighscoresEntry> entries;
    for (int32_t rank = first; rank <= last; ++rank) {
        entries.push_back({rank, "P" + std::to_string(rank), 1000 - rank, 0, 0});
    }
    return entries;
}

// A list of the total with its first rows fetched, at rest on offset 1.
RecordsScroll MakeList(int32_t total, int32_t visible = 10) {
    RecordsScroll scroll(visible, 0.5f);
    // Only the first count of a non-empty list asks for rows, so a total of 0 stores nothing.
    const std::optional<RankRange> first = scroll.SetTotal(total);
    if (first) {
        scroll.Store(Ranks(first->first, first->second));
    }
    return scroll;
}

// Offsets are the 1-based rank of the top row, so 25 entries in 10 rows scroll up to 25 - 10 + 1 =
// 16. A page moves 9 rows: 1 goes to 10, 10 to 19 held at 16, 16 back to 7, and 5 to -4 held at 1.
TEST(RecordsScrollTest, KeysOnTwentyFiveEntriesOfTenRows) {
    struct Case {
        const char* key;
        float start;
        float (*target)(const RecordsScroll&);
        float expected;
    };
    const Case cases[] = {
        {"End", 1.0f, [](const RecordsScroll& s) { return s.EndTarget(); }, 16.0f},
        {"Page Down", 1.0f, [](const RecordsScroll& s) { return s.PageDownTarget(); }, 10.0f},
        {"Page Down twice", 10.0f, [](const RecordsScroll& s) { return s.PageDownTarget(); }, 16.0f},
        {"Page Up", 16.0f, [](const RecordsScroll& s) { return s.PageUpTarget(); }, 7.0f},
        {"Page Up near the top", 5.0f, [](const RecordsScroll& s) { return s.PageUpTarget(); }, 1.0f},
        {"Home", 16.0f, [](const RecordsScroll&) { return 1.0f; }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        RecordsScroll scroll = MakeList(25);
        scroll.ScrollTo(c.start, true);
        scroll.ScrollTo(c.target(scroll), true);
        EXPECT_EQ(scroll.GetTarget(), c.expected);
        EXPECT_EQ(scroll.GetOffset(), c.expected);
    }
}

// From rest, a request eleven rows away lands at once, while one four rows away slides the whole
// distance in the 0.5 s slide time, so after 0.25 s the offset is 14.
TEST(RecordsScrollTest, FarJumpsAtRestHappenAtOnceAndShortOnesSlideForTheSlideTime) {
    RecordsScroll scroll = MakeList(100);
    scroll.ScrollTo(12.0f, false);
    EXPECT_EQ(scroll.GetOffset(), 12.0f) << "eleven rows away from a list at rest";
    EXPECT_FALSE(scroll.IsMoving());

    scroll.ScrollTo(16.0f, false);
    EXPECT_EQ(scroll.GetOffset(), 12.0f);
    EXPECT_TRUE(scroll.IsMoving());
    EXPECT_TRUE(scroll.Advance(0.25f)) << "half way: rank 14 on top";
    EXPECT_FLOAT_EQ(scroll.GetOffset(), 14.0f);
    EXPECT_FALSE(scroll.Advance(0.1f));
    EXPECT_TRUE(scroll.Advance(1.0f)) << "an overshoot snaps to the target";
    EXPECT_EQ(scroll.GetOffset(), 16.0f);
    EXPECT_FALSE(scroll.IsMoving());
    EXPECT_FALSE(scroll.Advance(1.0f));

    // A slide of less than one row still takes the slide time at one row a slide time.
    scroll.ScrollTo(15.5f, false);
    scroll.Advance(0.125f);
    EXPECT_FLOAT_EQ(scroll.GetOffset(), 15.75f);
}

TEST(RecordsScrollTest, ARequestFarAwayWhileSlidingSlidesToo) {
    RecordsScroll scroll = MakeList(100);
    scroll.ScrollTo(3.0f, false);
    ASSERT_TRUE(scroll.IsMoving());
    // A slide from 1 to 3 is under way, so this far request does not jump: the offset stays 1 and
    // the list keeps moving.
    scroll.ScrollTo(40.0f, false);
    EXPECT_EQ(scroll.GetOffset(), 1.0f);
    EXPECT_TRUE(scroll.IsMoving());
}

// Targets are held between 1 and total - visible + 1, with 1 as the floor when that bound is
// lower, so 5 or 0 entries in 10 rows cannot scroll at all.
TEST(RecordsScrollTest, TargetsAreHeldWithinTheList) {
    struct Case {
        int32_t total;
        float requested;
        float expected;
    };
    const Case cases[] = {
        {25, 30.0f, 16.0f}, {25, -4.0f, 1.0f}, {25, 0.5f, 1.0f}, {5, 3.0f, 1.0f}, {0, 7.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " entries, to " << c.requested);
        RecordsScroll scroll = MakeList(c.total);
        scroll.ScrollTo(c.requested, true);
        EXPECT_EQ(scroll.GetTarget(), c.expected);
    }
}

// A first count asks for ranks 1 to min(total, visible rows), so 4 entries ask for 1 to 4. A count
// of 0 asks nothing but leaves the next count free to ask.
TEST(RecordsScrollTest, TheFirstCountAsksForTheFirstRowsOnce) {
    RecordsScroll scroll(10, 0.5f);
    EXPECT_EQ(scroll.SetTotal(25), RankRange(1, 10));
    EXPECT_EQ(scroll.SetTotal(26), std::nullopt) << "a second count of the same selection";

    RecordsScroll small(10, 0.5f);
    EXPECT_EQ(small.SetTotal(4), RankRange(1, 4));

    RecordsScroll empty(10, 0.5f);
    EXPECT_EQ(empty.SetTotal(0), std::nullopt);
    EXPECT_EQ(empty.SetTotal(3), RankRange(1, 3)) << "the list was empty at the first count";

    scroll.Reset();
    EXPECT_EQ(scroll.GetTotal(), -1);
    EXPECT_EQ(scroll.GetCachedCount(), 0u);
    EXPECT_EQ(scroll.SetTotal(25), RankRange(1, 10)) << "a new selection starts again";
}

// The rows shown at an offset run from it to offset + visible, one more than the visible rows,
// capped at the total, and only the uncached ones are asked for. At 16 that is 16 to 25 with 14 to
// 24 cached, leaving 25.
TEST(RecordsScrollTest, ScrollingAsksForTheRanksNotCachedOfTheRowsShown) {
    RecordsScroll scroll = MakeList(25);
    EXPECT_EQ(scroll.ScrollTo(1.0f, true), RankRange(11, 11)) << "the row below the last visible one";
    EXPECT_EQ(scroll.ScrollTo(14.0f, true), RankRange(14, 24));
    scroll.Store(Ranks(14, 24));
    EXPECT_EQ(scroll.ScrollTo(16.0f, true), RankRange(25, 25)) << "not past the total";
    EXPECT_EQ(scroll.ScrollTo(40.0f, true), RankRange(25, 25));

    // A gap between cached ranks is asked for as one range.
    RecordsScroll gappy = MakeList(25);
    gappy.Store(Ranks(13, 13));
    // At offset 5 the rows are 5 to 15. With 1 to 10 and 13 cached, 11, 12, 14 and 15 are missing
    // and are asked for as 11 to 15.
    EXPECT_EQ(gappy.ScrollTo(5.0f, true), RankRange(11, 15));
}

TEST(RecordsScrollTest, NothingIsAskedBeforeTheTotalIsKnown) {
    RecordsScroll scroll(10, 0.5f);
    EXPECT_EQ(scroll.ScrollTo(1.0f, true), std::nullopt);
    EXPECT_EQ(scroll.SetTotal(25), RankRange(1, 10));
}

TEST(RecordsScrollTest, NothingIsAskedOfAnEmptyList) {
    RecordsScroll scroll = MakeList(0);
    EXPECT_EQ(scroll.ScrollTo(scroll.EndTarget(), true), std::nullopt);
    EXPECT_EQ(scroll.ScrollTo(scroll.PageDownTarget(), true), std::nullopt);
    EXPECT_FALSE(scroll.CanScrollUp());
    EXPECT_FALSE(scroll.CanScrollDown());
}

// With 4 visible rows the cache holds up to 2 * 4 + 2 = 10 entries. Storing 20 to 24 at offset 20
// would make 15, so only the rows shown there stay. While sliding from 20 to 23, the rows of both
// ends, 20 to 27, count as shown.
TEST(RecordsScrollTest, TheCacheKeepsTheRanksAroundTheShownRowsPastItsLimit) {
    RecordsScroll scroll = MakeList(100, 4);
    scroll.Store(Ranks(5, 10));
    EXPECT_EQ(scroll.GetCachedCount(), 10u) << "2 V + 2 entries are kept whatever their ranks";

    scroll.ScrollTo(20.0f, true);
    scroll.Store(Ranks(20, 24));
    EXPECT_EQ(scroll.GetCachedCount(), 5u) << "ranks 20 to 24 show at offset 20";
    EXPECT_EQ(scroll.Find(1), nullptr);
    ASSERT_NE(scroll.Find(24), nullptr);
    EXPECT_EQ(scroll.Find(24)->name, "P24");

    // While sliding from 20 to 23, the ranks of both ends stay.
    scroll.ScrollTo(23.0f, false);
    ASSERT_TRUE(scroll.IsMoving());
    scroll.Store(Ranks(25, 40));
    EXPECT_EQ(scroll.GetCachedCount(), 8u) << "ranks 20 to 27";
    EXPECT_NE(scroll.Find(20), nullptr);
    EXPECT_NE(scroll.Find(27), nullptr);
    EXPECT_EQ(scroll.Find(28), nullptr);
}

// Up needs an offset above 1 and down one below total - visible + 1. So 10 entries in 10 rows
// cannot scroll, while 11 entries allow one row down.
TEST(RecordsScrollTest, TheArrowsLeadSomewhereOnlyAwayFromTheEnds) {
    struct Case {
        int32_t total;
        float offset;
        bool up;
        bool down;
    };
    const Case cases[] = {
        {25, 1.0f, false, true},  {25, 2.0f, true, true},   {25, 15.0f, true, true},
        {25, 16.0f, true, false}, {10, 1.0f, false, false}, {11, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " entries at " << c.offset);
        RecordsScroll scroll = MakeList(c.total);
        scroll.ScrollTo(c.offset, true);
        EXPECT_EQ(scroll.CanScrollUp(), c.up);
        EXPECT_EQ(scroll.CanScrollDown(), c.down);
    }
}

// The slider value is (offset - 1) / (last offset - 1), so offset 4 of 25 entries gives 3 / 15 =
// 0.2. Going back, 0.5 of 15 rows is 7.5, rounded to 8 rows below offset 1.
TEST(RecordsScrollTest, TheSliderStandsForTheScrollableRanks) {
    RecordsScroll scroll = MakeList(25);
    EXPECT_EQ(scroll.GetSliderValue(), 0.0f);
    scroll.ScrollTo(16.0f, true);
    EXPECT_EQ(scroll.GetSliderValue(), 1.0f);
    scroll.ScrollTo(4.0f, true);
    EXPECT_FLOAT_EQ(scroll.GetSliderValue(), 0.2f);

    EXPECT_EQ(scroll.OffsetForSliderValue(0.0f), 1.0f);
    EXPECT_EQ(scroll.OffsetForSliderValue(1.0f), 16.0f);
    EXPECT_EQ(scroll.OffsetForSliderValue(0.5f), 9.0f) << "7.5 rounds to 8 rows down";

    RecordsScroll shortList = MakeList(3);
    EXPECT_EQ(shortList.GetSliderValue(), 0.0f);
    EXPECT_EQ(shortList.OffsetForSliderValue(1.0f), 2.0f);
}

}  // namespace
}  // namespace Ombrion
