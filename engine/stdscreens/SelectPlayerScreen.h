#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/Player.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/ScrollWindow.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TText.h"

namespace kol {

class ScreenManager;

// The popup for choosing, creating and deleting player profiles. The
// profiles are listed in a fixed number of rows that scroll over the list;
// each row is a check box with a text, and the checked row marks a player.
// "OK" (Enter) makes the marked player active and closes with OK; "NewPlayer"
// (Insert) opens the new-player popup and closes with OK once a profile was
// made; "Delete" (Delete) removes the marked profile, after the question
// "DeletePlayer" when the layout has one; "Cancel" (Escape, a click outside)
// closes with no answer while there are profiles. "ScrollUp" and "ScrollDown"
// (Up, Down) and the slider "Slider" move the mark; a touch drag over the
// rows scrolls them.
//
// Layout: a "TPopup" with the row templates "Entry" (a check box and a text,
// both required); the buttons and the slider above, each optional and found
// inside panels too; keys "MaximumProfileNumber" (10), "EntriesCount{ff}"
// (8), "OffsetEntries{ff}" (the rows' pitch, 40 design pixels),
// "TextNormalColor" (the "Entry" text's colour), "TextSelectedColor" and
// "TextMouseOverColor" (both the normal colour). Without "NewPlayer" the
// "Entry" check box stays where it is and starts a new profile when checked;
// with it, the templates become the first row.
class SelectPlayerScreen : public TModalScreen {
public:
    static constexpr int32_t kDefaultMaxProfiles = 10;
    static constexpr int32_t kDefaultEntryCount = 8;
    // More rows than any screen holds: a count above it is taken for a slip.
    static constexpr int32_t kMaxEntryCount = 100;
    static constexpr float kDefaultEntryPitch = 40.0f;

    // Throws when either "Entry" template is missing.
    SelectPlayerScreen(ScreenManager& manager, const std::string& layoutPath, ProgressInfo progress);

    const std::vector<RefCounterPtr<Player>>& GetPlayers() const { return players_; }
    // -1 when no player is marked.
    int32_t GetSelectedIndex() const { return window_.GetCursor(); }
    int32_t GetTopIndex() const { return window_.GetTop(); }
    int32_t GetMaxProfiles() const { return maxProfiles_; }
    float GetEntryPitch() const { return entryPitch_; }
    const std::vector<RefCounterPtr<TCheckBox>>& GetEntryBoxes() const { return entryBoxes_; }
    const std::vector<RefCounterPtr<TText>>& GetEntryTexts() const { return entryTexts_; }

    // Opens the new-player popup, unless the profiles reached their maximum.
    void CreatePlayer();
    // Makes the marked player active and closes with OK; a failure is shown
    // and the popup stays open.
    void ChoosePlayer();
    void DeletePlayer();
    void MoveUp();
    void MoveDown();

    // A new popup of the same layout, shown at once in this one's place.
    void Reload(ProgressInfo progress) override;
    // The row texts take their colours.
    void Update() override;
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void OnClickOutside(const MouseButtonEvent& event) override;
    void OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnTouchMove(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnButtonClick(TControl& button) override;
    void OnCheckBoxChanged(TControl& checkBox) override;
    void OnSliderValueChanged(TControl& slider) override;
    void OnSliderReleased(TControl& slider) override;

protected:
    // Lists the profiles afresh, marking the active one.
    void OnShow(int parameter) override;

private:
    void ReadSettings();
    void FindControls();
    void ReadColors();
    void BuildEntryRows();
    void LoadPlayers();
    void RefreshRows();
    void RefreshRow(size_t row);
    void RefreshButtons();
    void MoveFromSlider(bool moving);
    bool CanCancel() const { return !players_.empty(); }
    void Cancel();
    // The row whose check box it is, or -1.
    int32_t FindRow(const TControl& checkBox) const;
    // The row under a window point, counted from the first row's top.
    int32_t RowAt(const TouchInputEvent& touch) const;
    bool HasMorePlayersThanRows() const;

    ScreenManager& manager_;
    std::vector<RefCounterPtr<Player>> players_;
    int32_t maxProfiles_ = kDefaultMaxProfiles;
    // The rows over the players; the cursor marks the chosen one.
    ScrollWindow window_;
    int32_t entryCount_ = kDefaultEntryCount;
    float entryPitch_ = kDefaultEntryPitch;
    bool busy_ = false;
    bool sliderMoving_ = false;
    bool dragging_ = false;
    int32_t dragRow_ = 0;
    RefCounterPtr<TButton> scrollUpButton_;
    RefCounterPtr<TButton> scrollDownButton_;
    RefCounterPtr<TButton> okButton_;
    RefCounterPtr<TButton> cancelButton_;
    RefCounterPtr<TButton> deleteButton_;
    RefCounterPtr<TButton> newPlayerButton_;
    RefCounterPtr<TSlider> slider_;
    // Held only while the templates are objects of the popup itself.
    RefCounterPtr<TCheckBox> entryBoxTemplate_;
    RefCounterPtr<TText> entryTextTemplate_;
    std::vector<RefCounterPtr<TCheckBox>> entryBoxes_;
    std::vector<RefCounterPtr<TText>> entryTexts_;
    Color normalColor_;
    Color selectedColor_;
    Color mouseOverColor_;
};

}  // namespace kol
