/*
 * Runs the player-profile popup over a ScrollWindow whose cursor is the marked player and whose
 * top is the first shown player. The constructor reads the settings, finds the controls, builds
 * the rows from the "Entry" templates and loads the profiles. Every action then changes the window
 * or the list and calls RefreshRows, which rewrites each row, the buttons' gray state and the
 * slider. RefreshRows sets controls under busy_, so the check box and slider events it causes are
 * ignored; CreatePlayer keeps busy_ set while its popup runs.
 */
#include "engine/stdscreens/SelectPlayerScreen.h"

#include <algorithm>
#include <utility>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/NavigationKeys.h"
#include "engine/stdscreens/NewPlayerScreen.h"
#include "engine/stdscreens/PlainText.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "engine/stdscreens/TObjectRowList.h"
#include "engine/ui/FiniteSetting.h"
#include "engine/ui/MessageDescription.h"
#include "engine/ui/TButtonTheme.h"

namespace kol {

SelectPlayerScreen::SelectPlayerScreen(ScreenManager& manager, const std::string& layoutPath,
                                       ProgressInfo progress)
    : TModalScreen(manager.GetContextPtr(), ScreenDescription::Find(layoutPath, ScreenKind::Popup, nullptr),
                   std::move(progress)),
      manager_(manager) {
    // The order matters: ReadColors takes its default from the text template that FindControls
    // finds, and LoadPlayers sizes the window by the row count that BuildEntryRows settles.
    ReadSettings();
    FindControls();
    ReadColors();
    BuildEntryRows();
    LoadPlayers();
    RefreshRows();
}

// A pitch of zero would stack the rows and a count without bound would make
// rows without end: both fall back to their defaults.
void SelectPlayerScreen::ReadSettings() {
    const SettingsNode& node = *GetDescription().node;
    maxProfiles_ = node.GetInt("MaximumProfileNumber", kDefaultMaxProfiles);
    entryCount_ = node.GetInt("EntriesCount{ff}", kDefaultEntryCount);
    // A count of zero gives one row rather than the default.
    if (entryCount_ == 0) {
        entryCount_ = 1;
    } else if (entryCount_ < 0 || entryCount_ > kMaxEntryCount) {
        entryCount_ = kDefaultEntryCount;
    }
    entryPitch_ = ReadFiniteSettingScaled(node, "OffsetEntries{ff}", kDefaultEntryPitch);
    if (entryPitch_ <= 0.0f) {
        entryPitch_ = kDefaultEntryPitch;
    }
}

void SelectPlayerScreen::FindControls() {
    const TObjectList& objects = GetObjects();
    objects.FindObjectRecursive("ScrollUp", scrollUpButton_);
    objects.FindObjectRecursive("ScrollDown", scrollDownButton_);
    objects.FindObjectRecursive("OK", okButton_);
    objects.FindObjectRecursive("Cancel", cancelButton_);
    objects.FindObjectRecursive("Delete", deleteButton_);
    objects.FindObjectRecursive("NewPlayer", newPlayerButton_);
    objects.FindObjectRecursive("Slider", slider_);
    // Both templates share the name "Entry"; each lookup asks for its own type.
    entryBoxTemplate_ = FindRequiredObject<TCheckBox>(objects, "Entry");
    entryTextTemplate_ = FindRequiredObject<TText>(objects, "Entry");
}

void SelectPlayerScreen::ReadColors() {
    const SettingsNode& node = *GetDescription().node;
    normalColor_ = node.GetColor("TextNormalColor", entryTextTemplate_->GetTextGraphic().GetColor());
    selectedColor_ = node.GetColor("TextSelectedColor", normalColor_);
    mouseOverColor_ = node.GetColor("TextMouseOverColor", normalColor_);
}

void SelectPlayerScreen::BuildEntryRows() {
    TObjectList& objects = GetObjects();
    // With a "NewPlayer" button the templates themselves become row 0, so they leave the object
    // list here and return with the clones below.
    if (newPlayerButton_) {
        entryBoxes_.push_back(entryBoxTemplate_);
        entryTexts_.push_back(entryTextTemplate_);
        objects.Remove(*entryBoxTemplate_);
        objects.Remove(*entryTextTemplate_);
    }
    const std::vector<RefCounterPtr<TCheckBox>> boxes =
        CloneRows(*entryBoxTemplate_, 1, entryCount_, entryPitch_);
    const std::vector<RefCounterPtr<TText>> texts =
        CloneRows(*entryTextTemplate_, 1, entryCount_, entryPitch_);
    entryBoxes_.insert(entryBoxes_.end(), boxes.begin(), boxes.end());
    entryTexts_.insert(entryTexts_.end(), texts.begin(), texts.end());
    if (newPlayerButton_) {
        // From here on, a non-null template means the separate "new profile" box, as RefreshRows
        // and OnCheckBoxChanged read it.
        entryBoxTemplate_.Reset();
        entryTextTemplate_.Reset();
    }
    // The count is the number of rows built, which includes the template row when it joined.
    entryCount_ = static_cast<int32_t>(entryBoxes_.size());
    TObjectVector rows(entryBoxes_.begin(), entryBoxes_.end());
    rows.insert(rows.end(), entryTexts_.begin(), entryTexts_.end());
    objects.InsertObjectsBefore(rows, nullptr);
}

void SelectPlayerScreen::LoadPlayers() {
    const PlayerManager& manager = *PlayerManager::GetInstance();
    players_ = manager.GetPlayers();
    // An active player missing from the list leaves the cursor on none (-1).
    const auto active = std::find(players_.begin(), players_.end(), manager.GetActivePlayer());
    window_ = ScrollWindow(static_cast<int>(players_.size()), entryCount_);
    window_.SetCursor(active == players_.end() ? -1 : static_cast<int32_t>(active - players_.begin()));
    window_.ScrollToCursor();
}

void SelectPlayerScreen::RefreshRows() {
    // busy_ is restored rather than cleared, since CreatePlayer calls this with busy_ already set.
    const bool wasBusy = busy_;
    busy_ = true;
    // Unchecks the "new profile" box after a click, so it can be checked again; busy_ keeps this
    // from starting another profile.
    if (entryBoxTemplate_ && entryBoxTemplate_->IsChecked()) {
        entryBoxTemplate_->SetChecked(false);
    }
    for (size_t row = 0; row < entryBoxes_.size(); ++row) {
        RefreshRow(row);
    }
    RefreshButtons();
    // While the player drags the slider, its thumb is not set back to the rounded cursor share.
    if (slider_ && !sliderMoving_) {
        slider_->SetValue(window_.GetSliderValue());
    }
    busy_ = wasBusy;
}

void SelectPlayerScreen::RefreshRow(size_t row) {
    TCheckBox& box = *entryBoxes_[row];
    TText& text = *entryTexts_[row];
    const int32_t index = window_.GetItemAt(static_cast<int32_t>(row));
    // Rows past the list are disabled and keep their old text: with 3 players, 8 rows and top 0,
    // these are rows 3 to 7.
    const bool listed = index >= 0 && index < static_cast<int32_t>(players_.size());
    box.SetEnabled(listed);
    text.SetEnabled(listed);
    if (!listed) {
        return;
    }
    text.ShowText(MakePlainText(players_[index]->GetName()));
    // The cursor's row alone is checked; a cursor on none leaves every listed row unchecked.
    box.SetChecked(index == window_.GetCursor());
}

void SelectPlayerScreen::RefreshButtons() {
    const auto count = static_cast<int32_t>(players_.size());
    const int32_t selected = window_.GetCursor();
    const auto gray = [](const RefCounterPtr<TButton>& button, bool grayed) {
        if (button) {
            SetButtonGrayed(*button, grayed);
        }
    };
    // With 5 players and the cursor on 4, down is grayed; a cursor on none grays up but not down,
    // and a move down then marks item 0.
    gray(scrollUpButton_, count == 0 || selected < 1);
    gray(scrollDownButton_, count == 0 || selected >= count - 1);
    gray(deleteButton_, selected < 0);
    gray(okButton_, selected < 0);
    gray(cancelButton_, !CanCancel());
}

void SelectPlayerScreen::MoveUp() {
    window_.MoveUp();
    RefreshRows();
}

void SelectPlayerScreen::MoveDown() {
    window_.MoveDown();
    RefreshRows();
}

void SelectPlayerScreen::MoveFromSlider(bool moving) {
    // busy_ drops the events caused by RefreshRows setting the slider; an empty list has no item
    // to move to.
    if (busy_ || players_.empty()) {
        return;
    }
    window_.MoveToSliderValue(slider_->GetValue());
    sliderMoving_ = moving;
    RefreshRows();
    sliderMoving_ = false;
}

void SelectPlayerScreen::CreatePlayer() {
    // With the default maximum of 10, the eleventh profile is refused with a message.
    if (static_cast<int32_t>(players_.size()) >= maxProfiles_) {
        manager_.ShowAttention(GetText("Messages/MaximumProfileNumber"));
        return;
    }
    // busy_ stays set through the popup's run, so row check boxes changed meanwhile are not taken
    // for choices.
    busy_ = true;
    RefreshRows();
    // Holds this popup across the modal run, so it stays alive until the method returns.
    const RefCounterPtr<SelectPlayerScreen> keepAlive(this);
    RefCounterPtr<NewPlayerScreen> popup;
    if (manager_.GetStandardScreens().CreateNewPlayerScreen(popup)) {
        // Cancel is allowed only when a profile exists, so an empty list must gain one.
        popup->SetCancelAllowed(!players_.empty());
        popup->UpdateButtons();
        manager_.ShowModal(popup, true, 0.0);
        // ShowModal returns after the popup's run; a made profile closes this popup with OK too,
        // without reloading the list.
        if (popup->GetResult().kind == ModalResult::kOk) {
            CloseWithResult({ModalResult::kOk, std::string()});
        }
    }
    busy_ = false;
}

void SelectPlayerScreen::ChoosePlayer() {
    const int32_t selected = window_.GetCursor();
    if (selected < 0) {
        return;
    }
    try {
        PlayerManager::GetInstance()->SetActivePlayer(players_[selected]);
    } catch (const Exception&) {
        manager_.ShowAttention(GetText("Errors/GameDataCorrupted"));
        return;
    }
    CloseWithResult({ModalResult::kOk, std::string()});
}

void SelectPlayerScreen::DeletePlayer() {
    const int32_t selected = window_.GetCursor();
    if (selected < 0) {
        return;
    }
    // Holds this popup across the question's modal run and any CreatePlayer that follows.
    const RefCounterPtr<SelectPlayerScreen> keepAlive(this);
    const RefCounterPtr<Player> player = players_[selected];
    MessageDescription question;
    // A layout without the "DeletePlayer" message deletes without asking.
    if (GetObjects().GetMessageDescription("DeletePlayer", question)) {
        ReplaceAll(question.message, "{PlayerName}", MakePlainText(player->GetName()));
        if (manager_.ShowMessage(question, 0.0) != ModalResult::kYes) {
            return;
        }
    }
    try {
        PlayerManager::GetInstance()->RemovePlayer(player);
    } catch (const Exception&) {
        return;
    }
    players_.erase(players_.begin() + selected);
    const auto count = static_cast<int32_t>(players_.size());
    window_.SetItemCount(count);
    // Deleting item 2 of 3 moves the cursor to 1; deleting the only player leaves it on none (-1).
    window_.SetCursor(std::min(selected, count - 1));
    window_.ScrollToCursor();
    RefreshRows();
    // An empty list opens the new-player popup straight away, with Cancel off.
    if (players_.empty()) {
        CreatePlayer();
    }
}

void SelectPlayerScreen::Cancel() {
    if (CanCancel()) {
        CloseWithResult({});
    }
}

void SelectPlayerScreen::Reload(ProgressInfo progress) {
    const auto rebuilt =
        MakeRef<SelectPlayerScreen>(manager_, GetDescription().GetPath(), std::move(progress));
    // OnShow runs first, so the rebuilt popup lists the profiles afresh before it takes this one's
    // place.
    rebuilt->OnShow(0);
    ReplaceWith(rebuilt);
}

void SelectPlayerScreen::Update() {
    TModalScreen::Update();
    for (size_t row = 0; row < entryBoxes_.size(); ++row) {
        const TCheckBox& box = *entryBoxes_[row];
        const bool pointedAt = box.GetCore().GetAnimation().GetState() == kButtonStateMouseOver;
        // A checked row wins over a pointed-at one, which wins over the normal colour.
        const Color& color = box.IsChecked() ? selectedColor_ : (pointedAt ? mouseOverColor_ : normalColor_);
        entryTexts_[row]->GetTextGraphic().SetColor(color, kColorModulate);
    }
}

void SelectPlayerScreen::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    // Confirm keys choose the marked player before any other key is looked at.
    if (IsConfirmKey(sender, key)) {
        ChoosePlayer();
        return;
    }
    switch (key) {
        case kKeyEscape:
            Cancel();
            break;
        case kKeyInsert:
            CreatePlayer();
            break;
        case kKeyDelete:
            DeletePlayer();
            break;
        case kKeyUp:
            MoveUp();
            break;
        case kKeyDown:
            MoveDown();
            break;
        default:
            break;
    }
}

void SelectPlayerScreen::OnClickOutside(const MouseButtonEvent& /*event*/) {
    Cancel();
}

void SelectPlayerScreen::OnButtonClick(TControl& button) {
    const TControl* clicked = &button;
    if (clicked == scrollUpButton_.Get()) {
        MoveUp();
    } else if (clicked == scrollDownButton_.Get()) {
        MoveDown();
    } else if (clicked == okButton_.Get()) {
        ChoosePlayer();
    } else if (clicked == cancelButton_.Get()) {
        Cancel();
    } else if (clicked == deleteButton_.Get()) {
        DeletePlayer();
    } else if (clicked == newPlayerButton_.Get()) {
        CreatePlayer();
    }
}

void SelectPlayerScreen::OnCheckBoxChanged(TControl& checkBox) {
    if (busy_) {
        return;
    }
    // Only the separate template box, which exists when there is no "NewPlayer" button, starts a
    // profile.
    if (&checkBox == entryBoxTemplate_.Get()) {
        CreatePlayer();
        return;
    }
    // Any change, an uncheck too, marks the row's item: clicking the checked row unchecks it, and
    // RefreshRows checks it again.
    const int32_t row = FindRow(checkBox);
    if (row >= 0) {
        window_.SetCursor(window_.GetItemAt(row));
        RefreshRows();
    }
}

void SelectPlayerScreen::OnSliderValueChanged(TControl& slider) {
    if (&slider == slider_.Get()) {
        MoveFromSlider(true);
    }
}

void SelectPlayerScreen::OnSliderReleased(TControl& slider) {
    if (&slider == slider_.Get()) {
        MoveFromSlider(false);
    }
}

int32_t SelectPlayerScreen::FindRow(const TControl& checkBox) const {
    for (size_t row = 0; row < entryBoxes_.size(); ++row) {
        if (entryBoxes_[row].Get() == &checkBox) {
            return static_cast<int32_t>(row);
        }
    }
    return -1;
}

bool SelectPlayerScreen::HasMorePlayersThanRows() const {
    return static_cast<int32_t>(players_.size()) > entryCount_;
}

int32_t SelectPlayerScreen::RowAt(const TouchInputEvent& touch) const {
    // With a first row at 100, a pitch of 40 and a touch at 185, the row is 2; a touch at 90 also
    // gives row 0, since the cast truncates toward zero.
    const float top = entryBoxes_.front()->GetGraphic()->GetBounds(true).top;
    return static_cast<int32_t>((MapToWorld(touch).y - top) / entryPitch_);
}

void SelectPlayerScreen::OnTouchBegin(TouchInputEventSource* sender, const TouchList& touches) {
    TModalScreen::OnTouchBegin(sender, touches);
    // A drag scrolls only when the list is longer than the rows.
    if (touches.empty() || !HasMorePlayersThanRows()) {
        return;
    }
    FloatRect list = entryBoxes_.front()->GetGraphic()->GetBounds(true);
    // The touch area runs from the first row's top down over entryCount_ pitches.
    list.bottom = list.top + entryPitch_ * static_cast<float>(entryCount_);
    if (IsPointInRect(MapToWorld(touches.front()), list)) {
        dragging_ = true;
        dragRow_ = RowAt(touches.front());
    }
}

void SelectPlayerScreen::OnTouchMove(TouchInputEventSource* sender, const TouchList& touches) {
    TModalScreen::OnTouchMove(sender, touches);
    if (!dragging_ || touches.empty() || !HasMorePlayersThanRows()) {
        return;
    }
    const int32_t row = RowAt(touches.front());
    if (row == dragRow_) {
        return;
    }
    const int32_t top = window_.GetTop();
    // Moving the finger up scrolls down: from row 3 to row 1 the top grows by 2, and SetTop then
    // clamps it.
    window_.SetTop(top + dragRow_ - row);
    // The drag row follows the finger only when the top moved, so at the list's end the finger
    // must come back past its old row before the list scrolls back.
    if (window_.GetTop() != top) {
        dragRow_ = row;
        RefreshRows();
    }
}

void SelectPlayerScreen::OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) {
    dragging_ = false;
    TModalScreen::OnTouchEnd(sender, touches);
}

void SelectPlayerScreen::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    // Another screen may have added or removed profiles, so the list and the mark are read again.
    LoadPlayers();
    RefreshRows();
}

void RegisterSelectPlayerScreen(StandardScreenRegistry& registry) {
    registry.SetMaker(StandardScreenKind::SelectPlayer, &MakeStandardScreen<SelectPlayerScreen>);
}

}  // namespace kol
