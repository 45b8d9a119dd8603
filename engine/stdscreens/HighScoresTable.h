#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"

namespace kol {

// One result: a player's name and one value per column of its table.
struct HighScoresRecord {
    std::string playerName;
    std::vector<int64_t> values;
};

// The ranked results shared by every profile: up to a fixed number of
// records, best first, each column typed so that it sorts and prints the
// right way. The records come from the player-data document "HighScores" of
// the default player, which the engine only reads. That document is read as
// untrusted: a table never grows past its size, and reading stops at the
// first record that is missing a part or holds a score that is no number.
class HighScoresTable : public RefCounter {
public:
    // Column types, by their words in the settings.
    static constexpr int32_t kPoints = 0;   // "points": higher is better
    static constexpr int32_t kMinutes = 1;  // "minutes": lower is better, shown as m:ss
    static constexpr int32_t kSeconds = 2;  // "seconds": lower is better
    static constexpr int32_t kMoney = 3;    // "money": higher is better
    static constexpr int32_t kAmount = 4;   // "amount": higher is better

    static constexpr int32_t kDefaultTableSize = 10;
    static constexpr int32_t kLargestTableSize = 100;

    struct Settings {
        std::vector<int32_t> columnTypes{kPoints};
        int32_t tableSize = kDefaultTableSize;
    };

    // The type of the word, compared exactly; -1 for any other word.
    static int32_t ParseColumnType(const std::string& word);
    // "TableSize" (outside 1..100: 10) and "Type", the column words separated
    // by "," (unknown words dropped; none known: one "points" column), of
    // the settings node at the path; the defaults when there is no node.
    static Settings ReadSettings(const std::string& path);
    // A new table of the settings' shape with the stored records in it.
    static void Load(const Settings& settings, RefCounterPtr<HighScoresTable>& out);
    // 1 when a ranks above b, -1 when below, 0 when they tie: column by
    // column, a missing value ranking below any value.
    static int Compare(const std::vector<int32_t>& columnTypes, const HighScoresRecord& a,
                       const HighScoresRecord& b);
    // Inserts a copy of the record, its values cut or padded with zeros to the
    // columns, in front of the first record that it ranks above or ties
    // with, and drops what falls past the size. A tie with a record of the
    // same name adds nothing. False only when the table is full and the
    // record ranks below its last one.
    static bool AddRecord(const HighScoresRecord& record, HighScoresTable& table);
    // "minutes" as minutes ":" two-digit seconds (a negative time with a
    // leading "-": -75 gives "-1:15"), "money" with the money text, every
    // other type as grouped points.
    static std::string FormatValue(int32_t columnType, int64_t value);

    HighScoresTable(std::vector<int32_t> columnTypes, int32_t tableSize);

    const std::vector<int32_t>& GetColumnTypes() const { return columnTypes_; }
    int32_t GetTableSize() const { return tableSize_; }
    // Best first.
    const std::vector<HighScoresRecord>& GetRecords() const { return records_; }

private:
    void ReadStoredRecords();

    std::vector<int32_t> columnTypes_;
    int32_t tableSize_;
    std::vector<HighScoresRecord> records_;
};

}  // namespace kol
