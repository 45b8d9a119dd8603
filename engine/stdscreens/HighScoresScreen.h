#pragma once

#include <string>
#include <vector>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/HighScoresTable.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TText.h"

namespace kol {

// Shows the shared highscores table as rows of rank, player name and one
// value per column. The layout's texts "Positions", "Names" and "Values"
// (then "Values1", "Values2" ... for further columns) are the first row;
// the other rows are clones of them, "OffsetPositions" (required),
// "OffsetNames" and "OffsetPoints" apart. "TableSize" and "Type" give the
// table's shape; "DefaultValues" with "Value1", "Value2" ... (values
// separated by ",") and the texts "<path>/DefaultNames/Name1" ... fill the
// rows that the stored table leaves empty. "Close" or Escape closes it.
class HighScoresScreen : public TScreen, public LocaleEventSink {
public:
    // Throws for a missing offset or row template.
    HighScoresScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                     ProgressInfo progress);
    ~HighScoresScreen() override;

    void Reload(ProgressInfo progress) override;
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void OnButtonClick(TControl& button) override;
    // The default names of the new language show at the next showing.
    void OnLanguageChanged(Locale& locale, bool temporary) override;

    // The table of the last showing; null before the first.
    const RefCounterPtr<HighScoresTable>& GetTable() const { return table_; }
    const std::vector<HighScoresRecord>& GetDefaultRecords() const { return defaultRecords_; }

protected:
    // Loads the stored table, tops it up with the defaults and fills the rows.
    void OnShow(int parameter) override;

private:
    using TextColumn = std::vector<RefCounterPtr<TText>>;

    void ReadDefaultRecords();
    TextColumn BuildColumn(const std::string& templateName, float offset);
    void BuildRows();
    void TopUpTable();
    void FillRows();

    int32_t tableSize_;
    size_t columnCount_;
    std::string defaultPlayerName_;
    float offsetPositions_;
    float offsetNames_;
    float offsetPoints_;
    TextColumn positionTexts_;
    TextColumn nameTexts_;
    std::vector<TextColumn> valueTexts_;
    std::vector<HighScoresRecord> defaultRecords_;
    RefCounterPtr<HighScoresTable> table_;
    EventSubscription localeSubscription_;
};

}  // namespace kol
