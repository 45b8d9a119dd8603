/*
 * Implements the drop-down list of video modes. The constructor finds the panel and the row
 * templates, and also the scroll buttons and slider when "UseScroll" is set, then reads the
 * colours and loads the three row background images. Each showing reads the available modes,
 * builds one row per mode and puts the scroll window's cursor on the mode in force. Every cursor
 * move, whether by key, button, slider or pointer, ends in ShowMoved, which refreshes texts, check
 * marks and, with scrolling, the visible window. Taking a row sets selectedIndex_, which
 * GetChosenMode reads, and closes with OK.
 */
#include "engine/stdscreens/ResolutionDropdown.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/render/PrimitiveState.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/VideoModeTexts.h"
#include "engine/ui/PlacementSettings.h"

namespace kol::impl {
namespace {

// Used when "VisibleLinesCount" is missing or not positive.
constexpr int kDefaultVisibleLines = 5;

template <typename T>
RefCounterPtr<T> FindRequired(const TObjectList& objects, const std::string& name) {
    RefCounterPtr<T> found;
    if (!objects.FindObject(name, found)) {
        kol::RaiseTObjectNotFound<T>(name);
    }
    return found;
}

// Throws instead of returning null, so a missing row image stops construction.
RefCounterPtr<Texture> LoadRowImage(GameContext& context, const std::string& source) {
    const CachedTexture texture =
        context.GetGraphicCache()->FindOrCreateTexture(0, ResourceLocator(source), 1);
    if (!texture) {
        ThrowException("Cannot create the texture of the image: " + source + ".");
    }
    return texture.texture;
}

// Null is accepted for a row without a ratio text; an unchanged colour is not set again on each
// update.
void SetTextColor(TText* text, const Color& color) {
    if (text != nullptr && text->GetTextGraphic().GetColor() != color) {
        text->GetTextGraphic().SetColor(color, kColorModulate);
    }
}

void SetGrayed(TButton& button, bool grayed) {
    button.GetCore().SetGrayed(grayed);
    button.GetCore().UpdateStateAtCursor();
}

}  // namespace

ResolutionDropdown::ResolutionDropdown(ScreenManager& manager, const std::string& layoutPath,
                                       ProgressInfo progress)
    : TModalScreen(manager.GetContextPtr(), ScreenDescription::Find(layoutPath, ScreenKind::Popup, nullptr),
                   std::move(progress)),
      manager_(manager) {
    FindObjects();
    ReadSettings();
}

void ResolutionDropdown::FindObjects() {
    panel_ = FindRequired<TPanel>(GetObjects(), "Resolution");
    const TObjectList& list = panel_->GetChildList();
    // The same name "Dropdown" is looked up once as a text and once as a check box, and both must
    // exist.
    textTemplate_ = FindRequired<TText>(list, "Dropdown");
    // Optional; when present, each row shows resolution and ratio in separate texts.
    list.FindObject("RatioDropdown", ratioTemplate_);
    boxTemplate_ = FindRequired<TCheckBox>(list, "Dropdown");
    // Without "UseScroll" the scroll controls stay null, which IsOnScrollControls and BuildRows
    // check before use.
    useScroll_ = GetPropertiesNode()->GetBool("UseScroll", false);
    if (useScroll_) {
        scrollUp_ = FindRequired<TButton>(list, "ScrollUp");
        scrollDown_ = FindRequired<TButton>(list, "ScrollDown");
        slider_ = FindRequired<TSlider>(list, "Slider");
    }
}

void ResolutionDropdown::ReadSettings() {
    const RefCounterPtr<SettingsNode> properties = GetPropertiesNode();
    if (useScroll_) {
        const int lines = properties->GetInt("VisibleLinesCount", kDefaultVisibleLines);
        // Example: a value of 0 or -3 falls back to 5 lines.
        maximumLines_ = lines > 0 ? lines : kDefaultVisibleLines;
    }
    normalColor_ = properties->GetColor("TextNormalColor", textTemplate_->GetTextGraphic().GetColor());
    // The mouse-over and selected colours default to the normal one, which itself defaults to the
    // template text's colour.
    mouseOverColor_ = properties->GetColor("TextMouseOverColor", normalColor_);
    selectedColor_ = properties->GetColor("TextSelectedColor", normalColor_);
    const RefCounterPtr<SettingsNode> rows = panel_->GetSettings()->GetChildRequired("Dropdown");
    const std::string source = rows->GetStringRequired("Source{ff}");
    // The key is required, and an empty value is turned down too, since all three image names are
    // built from it with suffixes.
    if (source.empty()) {
        ThrowException("The row images of the resolution list have no source: " + rows->GetPath() + ".");
    }
    GameContext& context = GetContext();
    ObjectPlacement placement;
    ReadPlacementSettings(placement, *rows);
    // The backgrounds are anchored through Censor, relative to the panel's bounds.
    placement.anchorProvider = this;
    backgrounds_ = std::make_unique<DropdownBackgrounds>(
        DropdownBackgrounds::Images{LoadRowImage(context, source + "_light"),
                                    LoadRowImage(context, source + "_dark"),
                                    LoadRowImage(context, source + "_bottom")},
        placement);
}

void ResolutionDropdown::Reload(ProgressInfo progress) {
    ReplaceWith(MakeRef<ResolutionDropdown>(manager_, GetDescription().GetPath(), std::move(progress)));
}

VideoMode ResolutionDropdown::GetChosenMode() const {
    // Before the first showing, or while the mode in force is not offered, a default-constructed
    // mode is returned.
    if (selectedIndex_ < 0 || selectedIndex_ >= GetCount()) {
        return {};
    }
    return modes_[selectedIndex_];
}

// The mode in force is checked and under the cursor, in the middle of the
// window as far as the list reaches; a mode that is not offered stands past
// the list's end.
void ResolutionDropdown::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    WindowModeController& controller = GetContext().GetWindowModeController();
    modes_ = controller.GetAvailableVideoModes();
    BuildRows();
    // Example: with four modes and the current one absent, selectedIndex_ is 4, no box is checked,
    // and GetChosenMode gives an empty mode until a row is taken.
    selectedIndex_ = static_cast<int>(std::ranges::find(modes_, controller.GetVideoMode()) - modes_.begin());
    window_.SetCursor(selectedIndex_);
    window_.CentreOnCursor();
    ShowMoved();
}

void ResolutionDropdown::BuildRows() {
    // Example: 12 modes with 5 visible lines build a five-line background for 12 rows; without
    // scrolling every mode gets a line.
    const int lines = useScroll_ ? std::min(GetCount(), maximumLines_) : GetCount();
    backgrounds_->Build(GetContext().GetRenderer(), lines, GetCount());
    const float pitch = backgrounds_->GetPitch();
    rows_.Build(panel_->GetChildList(), {boxTemplate_.Get(), textTemplate_.Get(), ratioTemplate_.Get()},
                GetCount(), pitch);
    // The window is rebuilt for the new count, so in OnShow it comes before SetCursor.
    window_ = ScrollWindow(GetCount(), lines);
    if (scrollDown_) {
        // "ScrollDown" sits at the last visible line, lines - 1 pitches below the first.
        scrollDown_->GetGraphic()->GetPlacement().translations[0].y = static_cast<float>(lines - 1) * pitch;
    }
}

void ResolutionDropdown::ShowRowTexts() {
    for (int row = 0; row < GetCount(); ++row) {
        const VideoModeTexts texts = FormatVideoModeTexts(modes_[row]);
        // With a ratio column the two texts are split, otherwise one text shows them joined.
        if (TText* ratio = rows_.Get<TText>(row, kRatioColumn)) {
            GetRowText(row).ShowText(texts.resolution);
            ratio->ShowText(texts.ratio);
        } else {
            GetRowText(row).ShowText(JoinVideoModeTexts(texts));
        }
        // Check marks follow selectedIndex_, not the cursor.
        GetRowBox(row).SetChecked(row == selectedIndex_);
    }
}

void ResolutionDropdown::ShowMoved() {
    ShowRowTexts();
    if (useScroll_) {
        LayOutScrollList();
    }
}

// The slider follows the cursor unless the player drags it.
void ResolutionDropdown::LayOutScrollList() {
    rows_.ShowWindow(window_);
    if (!slider_->IsDragging()) {
        slider_->SetValue(window_.GetSliderValue());
    }
    SetGrayed(*scrollUp_, window_.GetCursor() == 0);
    // Each arrow is grayed at its end of the list; with a single mode both are.
    SetGrayed(*scrollDown_, window_.GetCursor() == GetCount() - 1);
}

void ResolutionDropdown::TakeCursorRow() {
    const int cursor = window_.GetCursor();
    // An empty list or a cursor off it closes with no answer instead of reading out of range.
    if (cursor < 0 || cursor >= GetCount()) {
        CloseWithResult({});
        return;
    }
    selectedIndex_ = cursor;
    CloseWithResult({ModalResult::kOk, std::string()});
}

void ResolutionDropdown::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    switch (key) {
        case kKeyEscape:
            CloseWithResult({});
            return;
        case kKeyHome:
        case kKeyEnd:
            // Home and End jump, so the window is scrolled to the cursor explicitly.
            window_.SetCursor(key == kKeyHome ? 0 : GetCount() - 1);
            window_.ScrollToCursor();
            ShowMoved();
            return;
        case kKeyUp:
            window_.MoveUp();
            ShowMoved();
            return;
        case kKeyDown:
            window_.MoveDown();
            ShowMoved();
            return;
        case kKeyAnyEnter:
            // Alt+Enter is left to the window, as in IsConfirmKey.
            if (sender == nullptr || !sender->IsKeyDown(kKeyAlt)) {
                TakeCursorRow();
            }
            return;
        default:
            return;
    }
}

void ResolutionDropdown::OnButtonClick(TControl& button) {
    if (&button == scrollUp_.Get()) {
        window_.MoveUp();
        ShowMoved();
    } else if (&button == scrollDown_.Get()) {
        window_.MoveDown();
        ShowMoved();
    }
}

// The click takes the row; the check marks keep showing the mode in force.
void ResolutionDropdown::OnCheckBoxChanging(TControl& checkBox, bool& allow) {
    for (int row = 0; row < GetCount(); ++row) {
        if (&GetRowBox(row) == &checkBox) {
            // Vetoing the change keeps the check mark that ShowRowTexts set, and the popup closes
            // anyway.
            allow = false;
            window_.SetCursor(row);
            TakeCursorRow();
            return;
        }
    }
}

// A value the drop-down gives the slider itself is no move of the player's;
// a click on the track moves the cursor when the slider reports its release.
void ResolutionDropdown::OnSliderValueChanged(TControl& slider) {
    if (&slider == slider_.Get() && slider_->IsDragging()) {
        window_.MoveToSliderValue(slider_->GetValue());
        ShowMoved();
    }
}

void ResolutionDropdown::OnSliderReleased(TControl& slider) {
    if (&slider == slider_.Get()) {
        window_.MoveToSliderValue(slider_->GetValue());
        ShowMoved();
    }
}

void ResolutionDropdown::OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) {
    TModalScreen::OnMouseUp(sender, event);
    CloseUnlessOnList(event.event);
}

void ResolutionDropdown::OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) {
    TModalScreen::OnTouchEnd(sender, touches);
    for (const TouchInputEvent& touch : touches) {
        CloseUnlessOnList(touch);
    }
}

void ResolutionDropdown::CloseUnlessOnList(const MouseInputEvent& event) {
    // A release that ends a slider drag, even off the list, must not close the popup.
    if (IsSliderDragging()) {
        return;
    }
    const FloatPoint point = MapToWorld(event);
    for (int row = 0; row < GetCount(); ++row) {
        // Rows are hit-tested by their check boxes' bounds in world coordinates.
        if (IsPointInRect(point, GetRowBox(row).GetGraphic()->GetBounds(true))) {
            return;
        }
    }
    if (!IsOnScrollControls(point)) {
        CloseWithResult({});
    }
}

// The strip from "ScrollUp" down to the bottom of "ScrollDown", as wide as "ScrollDown".
bool ResolutionDropdown::IsOnScrollControls(const FloatPoint& point) const {
    if (!scrollUp_ || !scrollDown_) {
        return false;
    }
    const FloatRect up = scrollUp_->GetGraphic()->GetBounds(true);
    const FloatRect down = scrollDown_->GetGraphic()->GetBounds(true);
    // Example: "ScrollUp" at left 100, top 20 and a 16-wide "ScrollDown" with bottom 200 give the
    // strip 100 to 116 by 20 to 200.
    return IsPointInRect(point, {up.left, up.top, up.left + (down.right - down.left), down.bottom});
}

void ResolutionDropdown::Update() {
    TModalScreen::Update();
    FollowPointedRow();
    ColorRowTexts();
}

void ResolutionDropdown::FollowPointedRow() {
    for (int row = 0; row < GetCount(); ++row) {
        // A row under the pointer takes the cursor, so hovering and keys share one highlight.
        const bool pointed = GetRowBox(row).GetCore().GetAnimation().GetState() == kButtonStateMouseOver;
        if (pointed && row != window_.GetCursor()) {
            window_.SetCursor(row);
            ShowMoved();
        }
    }
}

void ResolutionDropdown::ColorRowTexts() {
    for (int row = 0; row < GetCount(); ++row) {
        // Checked wins over cursor, which wins over normal, so the row of the mode in force keeps
        // the selected colour even under the cursor.
        const Color& color = GetRowBox(row).IsChecked()   ? selectedColor_
                             : row == window_.GetCursor() ? mouseOverColor_
                                                          : normalColor_;
        SetTextColor(&GetRowText(row), color);
        SetTextColor(rows_.Get<TText>(row, kRatioColumn), color);
    }
}

void ResolutionDropdown::Render() {
    {
        const ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
        backgrounds_->Draw();
    }
    TModalScreen::Render();
}

void ResolutionDropdown::Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const {
    // Unanchored placements keep their offset; otherwise the panel edges the codes choose are
    // added.
    if (horizontalAnchor == kAnchorNone && verticalAnchor == kAnchorNone) {
        return;
    }
    const FloatRect bounds = panel_->GetPanelBounds(true);
    offset.x += GetRectEdge(bounds, horizontalAnchor);
    offset.y += GetRectEdge(bounds, verticalAnchor);
}

}  // namespace kol::impl
