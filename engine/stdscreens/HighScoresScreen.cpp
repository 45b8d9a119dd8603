/*
 * Shows the highscores table as rows of cloned text objects. The constructor reads the table's
 * shape and offsets, reads the default records, and clones each column's template into one text
 * per row. Each OnShow reloads the stored table, tops it up with the defaults from its bottom, and
 * writes every row. Language changes only re-read the default records. Every column of texts holds
 * exactly tableSize_ entries, which FillRows relies on.
 */
#include "engine/stdscreens/HighScoresScreen.h"

#include <algorithm>
#include <utility>

#include "engine/core/app/Locale.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "engine/ui/TControl.h"

namespace kol {
namespace {

// Reads a scaled float and raises the missing-child error when the key is absent, so a layout
// without the offset fails at construction.
float ReadRequiredOffset(const SettingsNode& node, const std::string& key) {
    bool missing = false;
    const float offset = ReadSettingFloatScaled(node, key, 0.0f, &missing);
    if (missing) {
        node.RaiseMissingChild(key);
    }
    return offset;
}

// A name is the player's own input: it is shown as it is, so that braces
// cannot turn into placeholders or colour tags, nor control characters into
// line breaks.
std::string MakePlainName(std::string name) {
    // Example: "A{b}" followed by a line feed and "C" becomes "Ab C": braces are dropped and any
    // byte below 0x20 becomes a space.
    std::erase_if(name, [](char c) { return c == '{' || c == '}'; });
    std::replace_if(
        name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return name;
}

std::vector<int64_t> ParseValues(const std::string& text) {
    std::vector<int64_t> values;
    // Empty pieces are skipped, so "100,,5" gives two values. Every non-empty piece adds one entry
    // in order.
    for (const std::string& piece : SplitString(text, ',')) {
        int64_t value = 0;
        if (!piece.empty()) {
            StringToInt64(piece, value);
            values.push_back(value);
        }
    }
    return values;
}

std::string ValuesTemplateName(size_t column) {
    // Column 0 uses the template "Values", column 1 uses "Values1", column 2 uses "Values2".
    return column == 0 ? std::string("Values") : AppendNumber("Values", static_cast<int>(column));
}

void ShowFixedText(TText& text, const std::string& shown) {
    text.SetFixedText(true);
    text.ShowText(shown);
}

}  // namespace

HighScoresScreen::HighScoresScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                                   ProgressInfo progress)
    : TScreen(context, ScreenDescription::Find(layoutPath, ScreenKind::Screen, nullptr),
              std::move(progress)) {
    // ReadSettings keeps tableSize_ within 1..100, and it keeps at least one column type, so every
    // column gets at least its template row.
    const HighScoresTable::Settings settings = HighScoresTable::ReadSettings(layoutPath);
    tableSize_ = settings.tableSize;
    columnCount_ = settings.columnTypes.size();
    defaultPlayerName_ = PlayerManager::GetInstance()->GetDefaultPlayer()->GetName();
    const SettingsNode& node = *GetDescription().node;
    offsetPositions_ = ReadRequiredOffset(node, "OffsetPositions");
    // Names and points default to the spacing of the positions.
    offsetNames_ = ReadSettingFloatScaled(node, "OffsetNames", offsetPositions_);
    offsetPoints_ = ReadSettingFloatScaled(node, "OffsetPoints", offsetPositions_);
    // ReadDefaultRecords needs tableSize_, and BuildRows needs the offsets and columnCount_, so
    // both run only after those fields are read.
    ReadDefaultRecords();
    BuildRows();
    // Subscribing comes after every field that OnLanguageChanged reads has been set.
    localeSubscription_ = EventSubscription(Locale::GetInstance()->GetListeners(), this);
}

HighScoresScreen::~HighScoresScreen() {
    localeSubscription_.Reset();
}

void HighScoresScreen::Reload(ProgressInfo progress) {
    // The replacement reads the same settings path again, so edited offsets and templates take
    // effect.
    ReplaceWith(MakeRef<HighScoresScreen>(GetContextPtr(), GetSettingsPath(), std::move(progress)));
}

// The names are texts "<path without its document>/DefaultNames/Name<i>" of
// the section named after the document.
void HighScoresScreen::ReadDefaultRecords() {
    // Cleared first so that re-reading after a language change replaces the records instead of
    // appending to them.
    defaultRecords_.clear();
    RefCounterPtr<SettingsNode> values;
    // Without "DefaultValues" there are no defaults, and TopUpTable adds nothing.
    if (!GetDescription().node->GetChild("DefaultValues", true, values)) {
        return;
    }
    const std::string path = GetSettingsPath();
    // Example: the path "Menus/HighScores" gives the section "Menus" and the prefix
    // "HighScores/DefaultNames/Name". A path without "/" is its own section, with the prefix
    // "/DefaultNames/Name".
    const size_t slash = path.find('/');
    const std::string section = path.substr(0, slash);
    const std::string namePrefix =
        (slash == std::string::npos ? std::string() : path.substr(slash + 1)) + "/DefaultNames/Name";
    for (int row = 1; row <= tableSize_; ++row) {
        bool missing = false;
        const std::string text = values->GetString(AppendNumber("Value", row), std::string(), &missing);
        // A missing "Value<row>" skips that row, so the list is packed. With only Value1 and
        // Value3 present, it holds two records.
        if (missing) {
            continue;
        }
        bool found = false;
        std::string name = GetSectionText(section, AppendNumber(namePrefix, row), &found);
        defaultRecords_.push_back({found ? std::move(name) : defaultPlayerName_, ParseValues(text)});
    }
}

// The template is row 1; row r is its clone moved down by r - 1 offsets.
HighScoresScreen::TextColumn HighScoresScreen::BuildColumn(const std::string& templateName, float offset) {
    RefCounterPtr<TText> first;
    if (!GetObjects().FindObject(templateName, first)) {
        RaiseTObjectNotFound<TText>(templateName);
    }
    // The template leaves the object list here and goes back in, together with its clones, through
    // BuildRows.
    GetObjects().Remove(*first);
    const FloatPoint origin = SumPlacementOffsets(first->GetGraphic()->GetPlacement().positions);
    TextColumn column{first};
    // Starting at row 1 makes tableSize_ - 1 clones, so the column holds tableSize_ texts. With an
    // offset of 30, the third text sits at origin.y + 60.
    for (int row = 1; row < tableSize_; ++row) {
        const RefCounterPtr<TObject> clone = first->Clone();
        clone->GetGraphic()->GetPlacement().positions[0] = {origin.x,
                                                            origin.y + static_cast<float>(row) * offset};
        column.emplace_back(static_cast<TText*>(clone.Get()));
    }
    return column;
}

void HighScoresScreen::BuildRows() {
    positionTexts_ = BuildColumn("Positions", offsetPositions_);
    nameTexts_ = BuildColumn("Names", offsetNames_);
    for (size_t column = 0; column < columnCount_; ++column) {
        valueTexts_.push_back(BuildColumn(ValuesTemplateName(column), offsetPoints_));
    }
    // All position texts come first, then all name texts, then each value column in turn. They are
    // inserted in one call.
    TObjectVector rows(positionTexts_.begin(), positionTexts_.end());
    rows.insert(rows.end(), nameTexts_.begin(), nameTexts_.end());
    for (const TextColumn& values : valueTexts_) {
        rows.insert(rows.end(), values.begin(), values.end());
    }
    GetObjects().InsertObjectsBefore(rows, nullptr);
}

void HighScoresScreen::OnShow(int parameter) {
    TScreen::OnShow(parameter);
    // Reloaded at every showing, so results stored since the last showing appear. table_ is
    // replaced each time.
    HighScoresTable::Load(HighScoresTable::ReadSettings(GetSettingsPath()), table_);
    TopUpTable();
    FillRows();
}

// Row i, when empty, is offered the default record counted from the end, so
// that the defaults fill the table from its bottom.
void HighScoresScreen::TopUpTable() {
    // Example with a size of 10, 7 stored records and 3 defaults: rows 7, 8 and 9 take the indexes
    // 2, 1 and 0. With no stored records, rows 0 to 6 ask for indexes 9 to 3, find none, and are
    // skipped. AddRecord then ranks whatever is added.
    const auto loaded = static_cast<int32_t>(table_->GetRecords().size());
    for (int32_t row = loaded; row < tableSize_; ++row) {
        const auto index = static_cast<size_t>(tableSize_ - 1 - row);
        if (index < defaultRecords_.size()) {
            HighScoresTable::AddRecord(defaultRecords_[index], *table_);
        }
    }
}

void HighScoresScreen::FillRows() {
    const std::vector<HighScoresRecord>& records = table_->GetRecords();
    const std::vector<int32_t>& types = table_->GetColumnTypes();
    // Rows past the last record still show their 1-based rank, with an empty name and empty
    // values.
    for (size_t row = 0; row < positionTexts_.size(); ++row) {
        const HighScoresRecord* record = row < records.size() ? &records[row] : nullptr;
        ShowFixedText(*positionTexts_[row], IntToString(static_cast<int>(row) + 1));
        ShowFixedText(*nameTexts_[row],
                      record != nullptr ? MakePlainName(record->playerName) : std::string());
        for (size_t column = 0; column < valueTexts_.size(); ++column) {
            // A value is written only when the record exists and the table has that column type.
            // Otherwise the cell is cleared so that no stale text remains.
            const bool hasValue =
                record != nullptr && column < types.size() && column < record->values.size();
            ShowFixedText(*valueTexts_[column][row],
                          hasValue ? HighScoresTable::FormatValue(types[column], record->values[column])
                                   : std::string());
        }
    }
}

void HighScoresScreen::OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode key) {
    // Any other key is ignored.
    if (key == kKeyEscape) {
        Close();
    }
}

void HighScoresScreen::OnButtonClick(TControl& button) {
    if (button.GetId() == "Close") {
        Close();
    }
}

void HighScoresScreen::OnLanguageChanged(Locale& /*locale*/, bool temporary) {
    // Temporary changes are ignored. The rows are not refilled here, only the defaults that the
    // next OnShow uses.
    if (!temporary) {
        ReadDefaultRecords();
    }
}

void RegisterHighScoresScreen(StandardScreenRegistry& registry) {
    // Lets the registry build this screen for the standard HighScores kind.
    registry.SetMaker(StandardScreenKind::HighScores, &MakeStandardScreen<HighScoresScreen>);
}

}  // namespace kol
