/*
 * Tests the highscore table. MakeTable adds records one at a time through the static AddRecord,
 * which keeps them ranked and limited to the table size. Compare ranks two value lists column by
 * column by the column types, and FormatValue prints a value by its column type. ReadSettings
 * turns framework keys into column types and a size, with fallbacks. Load reads stored records
 * into a new table and stops at the first bad one. Rows prints each record as its name followed by
 * its values, so a table's order and contents can be compared as plain strings.
 */
#include "engine/stdscreens/HighScoresTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/stdscreens/tests/HighScoresTestSupport.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"

namespace kol {
namespace {

using Table = HighScoresTable;

// One line per record in table order, for example "Ann 500 70".
std::vector<std::string> Rows(const Table& table) {
    std::vector<std::string> rows;
    for (const HighScoresRecord& record : table.GetRecords()) {
        std::string row = record.playerName;
        for (const int64_t value : record.values) {
            row += " " + std::to_string(value);
        }
        rows.push_back(row);
    }
    return rows;
}

class HighScoresTableTest : public testing::StdScreensFixture {
protected:
    // The records are added one by one, so the rows come out in rank order rather than in the
    // order of the list.
    static RefCounterPtr<Table> MakeTable(std::vector<int32_t> types, int32_t size,
                                          const std::vector<HighScoresRecord>& records) {
        const auto table = MakeRef<Table>(std::move(types), size);
        for (const HighScoresRecord& record : records) {
            Table::AddRecord(record, *table);
        }
        return table;
    }
    // The keys go under Screens/HighScores, which is the path ReadSettings is given.
    Table::Settings Read(const std::string& keys) const {
        WriteFramework("<Screens><HighScores>" + keys + "</HighScores></Screens>");
        return Table::ReadSettings("framework/Screens/HighScores");
    }
    static RefCounterPtr<Table> LoadStored(const Table::Settings& settings) {
        RefCounterPtr<Table> table;
        // Load fills the out-parameter; test 833 shows it gives an empty table rather than none
        // when nothing can be read.
        Table::Load(settings, table);
        return table;
    }
};

// A new 300 ties with Cid and goes ahead of it, so Cid drops off the full table. Adding Dan 300
// again is accepted and pushes out the older Dan, which leaves the rows the same. Eve's 200 ranks
// below the last row, so it is refused and nothing changes.
TEST_F(HighScoresTableTest, AFullTableTakesANewTieAheadAndRefusesWhatRanksBelowIt) {
    const auto table = MakeTable({Table::kPoints}, 3, {{"Ann", {500}}, {"Bob", {400}}, {"Cid", {300}}});

    EXPECT_TRUE(Table::AddRecord({"Dan", {300}}, *table));
    EXPECT_EQ(Rows(*table), (std::vector<std::string>{"Ann 500", "Bob 400", "Dan 300"}));
    EXPECT_TRUE(Table::AddRecord({"Dan", {300}}, *table));
    EXPECT_EQ(Rows(*table), (std::vector<std::string>{"Ann 500", "Bob 400", "Dan 300"}));
    EXPECT_FALSE(Table::AddRecord({"Eve", {200}}, *table));
    EXPECT_EQ(Rows(*table), (std::vector<std::string>{"Ann 500", "Bob 400", "Dan 300"}));
}

// A result of 1 means a ranks above b. Points, money and amount rank higher values first, while
// minutes and seconds rank lower values first: 30 s beats 31 s. The first column that differs
// decides, so 100 beats 101 points whatever the minutes. An unknown type such as 7 is skipped.
// When the shared columns tie, the list that lacks a value ranks below.
TEST_F(HighScoresTableTest, ColumnsRankByTheirTypeOneAfterTheOther) {
    const std::vector<int32_t> pointsThenMinutes = {Table::kPoints, Table::kMinutes};
    const struct {
        std::vector<int32_t> types;
        std::vector<int64_t> a;
        std::vector<int64_t> b;
        int expected;
    } cases[] = {
        {pointsThenMinutes, {100, 120}, {100, 150}, 1},
        {pointsThenMinutes, {100, 120}, {101, 599}, -1},
        {pointsThenMinutes, {100, 120}, {100, 120}, 0},
        {{Table::kSeconds}, {30}, {31}, 1},
        {{Table::kMoney}, {30}, {31}, -1},
        {{Table::kAmount}, {-5}, {-6}, 1},
        {{7, Table::kPoints}, {1, 5}, {9, 4}, 1},
        {pointsThenMinutes, {100}, {100, 10}, -1},
        {pointsThenMinutes, {100, 10}, {100}, 1},
        {pointsThenMinutes, {100}, {100}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Table::Compare(c.types, {"a", c.a}, {"b", c.b}), c.expected)
            << ::testing::PrintToString(c.a) << " against " << ::testing::PrintToString(c.b);
    }
}

// Ann's missing minutes are padded with 0, and Bob's third value is cut. Bob ranks first on 9
// points.
TEST_F(HighScoresTableTest, AddedValuesArePaddedOrCutToTheColumns) {
    const auto table = MakeTable({Table::kPoints, Table::kMinutes}, 5, {{"Ann", {7}}, {"Bob", {9, 3, 4}}});
    EXPECT_EQ(Rows(*table), (std::vector<std::string>{"Bob 9 3", "Ann 7 0"}));
}

// The defaults are points and a size of 10. The types are split on commas without trimming, so "
// minutes" is not recognized, and matching is case-sensitive, so "Points" is dropped too. If no
// type is left, the column is points. A size outside 1 to 100 falls back to 10.
TEST_F(HighScoresTableTest, SettingsGiveTheColumnsAndASaneSize) {
    const struct {
        const char* keys;
        std::vector<int32_t> types;
        int32_t size;
    } cases[] = {
        {"", {Table::kPoints}, 10},
        {"<TableSize>3</TableSize><Type>minutes,money</Type>", {Table::kMinutes, Table::kMoney}, 3},
        {"<Type>points, minutes</Type>", {Table::kPoints}, 10},
        {"<Type>Points,bogus,seconds</Type>", {Table::kSeconds}, 10},
        {"<Type>bogus</Type>", {Table::kPoints}, 10},
        {"<TableSize>0</TableSize>", {Table::kPoints}, 10},
        {"<TableSize>-4</TableSize>", {Table::kPoints}, 10},
        {"<TableSize>100</TableSize>", {Table::kPoints}, 100},
        {"<TableSize>101</TableSize>", {Table::kPoints}, 10},
        {"<TableSize>2000000000</TableSize>", {Table::kPoints}, 10},
    };
    for (const auto& c : cases) {
        const Table::Settings settings = Read(c.keys);
        EXPECT_EQ(settings.columnTypes, c.types) << c.keys;
        EXPECT_EQ(settings.tableSize, c.size) << c.keys;
    }
    // A settings path that does not exist gives the same defaults.
    const Table::Settings missing = Table::ReadSettings("framework/Screens/Nowhere");
    EXPECT_EQ(missing.columnTypes, std::vector<int32_t>{Table::kPoints});
    EXPECT_EQ(missing.tableSize, 10);
}

// Minutes print as total minutes, colon, and two-digit seconds, with no hours: 3605 gives 60:05.
// The sign goes in front, and the int64 extremes print without overflow. Seconds and points print
// with spaces every three digits, money gets a "$", and the unknown type 9 prints like points.
TEST_F(HighScoresTableTest, ValuesPrintByTheirColumnType) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
    const struct {
        int32_t type;
        int64_t value;
        const char* text;
    } cases[] = {
        {Table::kMinutes, 75, "1:15"},
        {Table::kMinutes, 3605, "60:05"},
        {Table::kMinutes, 0, "0:00"},
        {Table::kMinutes, 59, "0:59"},
        {Table::kMinutes, -75, "-1:15"},
        {Table::kMinutes, kMost, "153722867280912930:07"},
        {Table::kMinutes, kLeast, "-153722867280912930:08"},
        {Table::kSeconds, 1234567, "1 234 567"},
        {Table::kSeconds, kLeast, "-9 223 372 036 854 775 808"},
        {Table::kPoints, -1005, "-1 005"},
        {Table::kAmount, 42, "42"},
        {Table::kMoney, 1500, "$1 500"},
        {9, 1500, "1 500"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Table::FormatValue(c.type, c.value), c.text) << c.type << " " << c.value;
    }
}

// Reading stops at the first bad record. A gap in the ranks, a missing score, a score that is not
// a number or a missing player each end the load and keep only the records before it, so a bad
// first record leaves the table empty. The records that are kept are ranked again, so out-of-order
// stored values come out sorted.
TEST_F(HighScoresTableTest, StoredRecordsAreReadUpToTheFirstBadOne) {
    const struct {
        const char* what;
        std::string elements;
        std::vector<std::string> expected;
    } cases[] = {
        {"ranks 1, 2 and 4",
         testing::StoredRecord(1, "Ann", {"500", "70"}) + testing::StoredRecord(2, "Bob", {"400", "80"}) +
             testing::StoredRecord(4, "Dan", {"200", "90"}),
         {"Ann 500 70", "Bob 400 80"}},
        {"a missing score",
         testing::StoredRecord(1, "Ann", {"500", "70"}) + testing::StoredRecord(2, "Bob", {"400"}) +
             testing::StoredRecord(3, "Cid", {"300", "10"}),
         {"Ann 500 70"}},
        {"a score that is no number",
         testing::StoredRecord(1, "Ann", {"500", "70"}) + testing::StoredRecord(2, "Bob", {"many", "80"}) +
             testing::StoredRecord(3, "Cid", {"300", "10"}),
         {"Ann 500 70"}},
        {"a missing player",
         "<Record1><Score1>5</Score1><Score2>5</Score2></Record1>" +
             testing::StoredRecord(2, "Bob", {"4", "4"}),
         {}},
        {"records out of order",
         testing::StoredRecord(1, "Ann", {"100", "70"}) + testing::StoredRecord(2, "Bob", {"400", "80"}),
         {"Bob 400 80", "Ann 100 70"}},
    };
    for (const auto& c : cases) {
        testing::WriteStoredHighScores(c.elements);
        // Both columns and a size of 10 are used, so each case fits in the table and only what
        // stops the load limits the rows.
        EXPECT_EQ(Rows(*LoadStored({{Table::kPoints, Table::kMinutes}, 10})), c.expected) << c.what;
    }
}

TEST_F(HighScoresTableTest, AStoredTableNeverGrowsPastItsSize) {
    std::string elements;
    for (int rank = 1; rank <= 50; ++rank) {
        // Rank n stores 1000 - n points, so P1 has 999 and the values already fall in rank order.
        elements += testing::StoredRecord(rank, "P" + std::to_string(rank), {std::to_string(1000 - rank)});
    }
    testing::WriteStoredHighScores(elements);
    const auto table = LoadStored({{Table::kPoints}, 3});
    EXPECT_EQ(Rows(*table), (std::vector<std::string>{"P1 999", "P2 998", "P3 997"}));
}

// With no stored document, and with a document cut off in the middle, Load still gives an empty
// table.
TEST_F(HighScoresTableTest, AMissingOrBrokenDocumentGivesAnEmptyTable) {
    EXPECT_TRUE(LoadStored({}).Get()->GetRecords().empty());
    testing::WriteStoredHighScores("<Record1><Player>Ann");
    EXPECT_TRUE(LoadStored({}).Get()->GetRecords().empty());
}

}  // namespace
}  // namespace kol
