/*
 * Keeps a ranked list of records, capped at the table size, and reads it from the default player's
 * stored "HighScores" data. ReadSettings turns a settings node into a shape. Load makes a table of
 * that shape and feeds the stored records through AddRecord, in rank order, until one fails to
 * read. Compare orders two records column by column, by type. AddRecord keeps records_ sorted best
 * first and never longer than tableSize_. FormatValue prints a value according to its column type.
 */
#include "engine/stdscreens/HighScoresTable.h"

#include <array>
#include <utility>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/core/resources/TextFormatting.h"

namespace kol {
namespace {

constexpr const char* kDocumentName = "HighScores";

// A word's index is its column type, matching kPoints through kAmount.
constexpr std::array<const char*, 5> kColumnWords = {"points", "minutes", "seconds", "money", "amount"};

bool LowerIsBetter(int32_t columnType) {
    return columnType == HighScoresTable::kMinutes || columnType == HighScoresTable::kSeconds;
}

bool IsKnownColumnType(int32_t columnType) {
    return columnType >= 0 && columnType < static_cast<int32_t>(kColumnWords.size());
}

int32_t ReadTableSize(const SettingsNode& node) {
    // Zero, negative or oversized sizes fall back to the default: 150 gives 10.
    const int size = node.GetInt("TableSize", HighScoresTable::kDefaultTableSize);
    if (size <= 0 || size > HighScoresTable::kLargestTableSize) {
        return HighScoresTable::kDefaultTableSize;
    }
    return size;
}

std::vector<int32_t> ReadColumnTypes(const SettingsNode& node) {
    std::vector<int32_t> types;
    // Example: "points,minutes" gives {0, 1}, and "points,foo" gives {0}. Repeated words add
    // repeated columns.
    for (const std::string& word : SplitString(node.GetString("Type"), ',')) {
        const int32_t type = HighScoresTable::ParseColumnType(word);
        if (type >= 0) {
            types.push_back(type);
        }
    }
    return types;
}

// The stored document of the default player; null when there is none or it
// cannot be read.
RefCounterPtr<XmlNode> LoadStoredDocument() {
    RefCounterPtr<XmlNode> root;
    try {
        // Any engine exception while loading counts as no stored table, so the table starts empty.
        LoadPlayerData(kDocumentName, *PlayerManager::GetInstance()->GetDefaultPlayer(), root);
    } catch (const Exception&) {
        // Discards anything the failed load left behind.
        root.Reset();
    }
    return root;
}

// False when the element is missing or its text is no 64-bit number.
bool ReadStoredValue(const XmlNode& record, const std::string& key, int64_t& out) {
    bool missing = false;
    const std::string text = record.GetString(key, std::string(), &missing);
    return !missing && StringToInt64(text, out);
}

// The record of the rank with one value per column; false when a part is
// missing or a score is no number.
bool ReadStoredRecord(const XmlNode& root, int rank, size_t columnCount, HighScoresRecord& out) {
    RefCounterPtr<XmlNode> element;
    // The elements are "Record1", "Record2" ..., each with "Player" and "Score1", "Score2" ... for
    // its columns.
    if (!root.FindChild(AppendNumber("Record", rank), element)) {
        return false;
    }
    bool missing = false;
    out.playerName = element->GetString("Player", std::string(), &missing);
    if (missing) {
        return false;
    }
    // The values are sized before reading. On failure, the partly filled record is dropped by the
    // caller.
    out.values.assign(columnCount, 0);
    for (size_t column = 0; column < columnCount; ++column) {
        if (!ReadStoredValue(*element, AppendNumber("Score", static_cast<int>(column) + 1),
                             out.values[column])) {
            return false;
        }
    }
    return true;
}

// Minutes and two-digit seconds of the magnitude, taken in unsigned
// arithmetic, where the most negative value has one too.
std::string FormatMinutes(int64_t value) {
    auto magnitude = static_cast<uint64_t>(value);
    std::string text;
    if (value < 0) {
        text = "-";
        // Negating in unsigned arithmetic yields the absolute value even for the most negative
        // int64, which signed negation would overflow. -75 becomes 75, printed as "-1:15".
        magnitude = 0 - magnitude;
    }
    const uint64_t seconds = magnitude % 60;
    // Example: 125 gives "2:05". 600 gives "10:00".
    text += std::to_string(magnitude / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
    return text;
}

}  // namespace

int32_t HighScoresTable::ParseColumnType(const std::string& word) {
    for (size_t type = 0; type < kColumnWords.size(); ++type) {
        if (word == kColumnWords[type]) {
            return static_cast<int32_t>(type);
        }
    }
    return -1;
}

HighScoresTable::Settings HighScoresTable::ReadSettings(const std::string& path) {
    Settings settings;
    RefCounterPtr<SettingsNode> node;
    // Without a node the defaults stay: one "points" column and 10 rows.
    try {
        node = ResourceLoader::GetInstance()->GetSettingsStore()->GetNodeRequired(path);
    } catch (const Exception&) {
        return settings;
    }
    settings.tableSize = ReadTableSize(*node);
    std::vector<int32_t> types = ReadColumnTypes(*node);
    // Keeps the default "points" column when no word is known.
    if (!types.empty()) {
        settings.columnTypes = std::move(types);
    }
    return settings;
}

void HighScoresTable::Load(const Settings& settings, RefCounterPtr<HighScoresTable>& out) {
    // Any table already in out is replaced, not merged.
    out = MakeRef<HighScoresTable>(settings.columnTypes, settings.tableSize);
    out->ReadStoredRecords();
}

HighScoresTable::HighScoresTable(std::vector<int32_t> columnTypes, int32_t tableSize)
    : columnTypes_(std::move(columnTypes)), tableSize_(tableSize) {}

void HighScoresTable::ReadStoredRecords() {
    const RefCounterPtr<XmlNode> root = LoadStoredDocument();
    if (!root) {
        return;
    }
    // At most tableSize_ ranks are read. Since each one goes through AddRecord, the stored order
    // need not be sorted.
    for (int rank = 1; rank <= tableSize_; ++rank) {
        HighScoresRecord record;
        if (!ReadStoredRecord(*root, rank, columnTypes_.size(), record)) {
            // Records read before the first bad one are kept.
            return;
        }
        AddRecord(record, *this);
    }
}

int HighScoresTable::Compare(const std::vector<int32_t>& columnTypes, const HighScoresRecord& a,
                             const HighScoresRecord& b) {
    for (size_t column = 0; column < columnTypes.size(); ++column) {
        const bool aHas = column < a.values.size();
        const bool bHas = column < b.values.size();
        if (!aHas) {
            // Two records that both run out of values tie. If only a runs out, it ranks below b.
            return bHas ? -1 : 0;
        }
        if (!bHas) {
            return 1;
        }
        const int32_t type = columnTypes[column];
        const int64_t aValue = a.values[column];
        const int64_t bValue = b.values[column];
        // Unknown column types and equal values defer to the next column.
        if (!IsKnownColumnType(type) || aValue == bValue) {
            continue;
        }
        const bool aIsLarger = aValue > bValue;
        // Example: minutes a = 90, b = 120 gives aIsLarger false and LowerIsBetter true, so 1: the
        // shorter time ranks above. Points a = 500, b = 300 gives 1 as well.
        return aIsLarger != LowerIsBetter(type) ? 1 : -1;
    }
    return 0;
}

bool HighScoresTable::AddRecord(const HighScoresRecord& record, HighScoresTable& table) {
    std::vector<HighScoresRecord>& records = table.records_;
    const std::vector<int32_t>& types = table.columnTypes_;
    const auto size = static_cast<size_t>(table.tableSize_);
    // A record that only ties the last one gets past this check. It is inserted in front of the
    // old last record, which the resize then drops.
    if (records.size() >= size && !records.empty() && Compare(types, record, records.back()) == -1) {
        return false;
    }
    HighScoresRecord copy = record;
    // Example with two columns: {5, 7, 9} becomes {5, 7}, and {5} becomes {5, 0}.
    copy.values.resize(types.size(), 0);
    auto place = records.begin();
    for (; place != records.end(); ++place) {
        const int order = Compare(types, copy, *place);
        if (order == 0 && place->playerName == copy.playerName) {
            // Reported as accepted even though nothing is added.
            return true;
        }
        if (order >= 0) {
            break;
        }
    }
    records.insert(place, std::move(copy));
    // The record is inserted before the dropped tail, so this removes the old last record, not the
    // new one.
    if (records.size() > size) {
        records.resize(size);
    }
    return true;
}

std::string HighScoresTable::FormatValue(int32_t columnType, int64_t value) {
    if (columnType == kMinutes) {
        return FormatMinutes(value);
    }
    if (columnType == kMoney) {
        return FormatMoney(value);
    }
    return FormatPoints(value);
}

}  // namespace kol
