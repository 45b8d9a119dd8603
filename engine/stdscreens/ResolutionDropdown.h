#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/VideoMode.h"
#include "engine/stdscreens/DropdownBackgrounds.h"
#include "engine/stdscreens/ScrollWindow.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/stdscreens/TObjectRowList.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TText.h"

namespace kol {

class ScreenManager;

namespace impl {

// The list of display modes the settings popup opens from its "Resolution"
// button: one row per mode the window-mode controller offers, in its order,
// with the mode's resolution and aspect ratio, the mode in force checked.
// The cursor row follows the mouse and the keys (Up, Down, Home, End); a row
// clicked, or Enter, takes the row (kind 1); Escape and a release outside
// the list close without a choice (kind 0). It composes the rows (a row
// list of clones), their backgrounds and the scroll window over them.
//
// Layout: the panel "Resolution" holds the row templates, the text
// "Dropdown", the optional text "RatioDropdown" and the check box
// "Dropdown", and the settings child "Dropdown" whose "Source{ff}" names the
// row backgrounds (<source>_light, _dark and _bottom) and whose placement
// places them. "Properties/UseScroll" shows "Properties/VisibleLinesCount"
// rows (5) at a time, scrolled by the panel's "ScrollUp", "ScrollDown" and
// "Slider". "Properties/TextNormalColor", "TextMouseOverColor" and
// "TextSelectedColor" colour the row texts.
class ResolutionDropdown : public TModalScreen, public PositionCensor {
public:
    // Throws for a missing panel, template, scroll control or row source.
    ResolutionDropdown(ScreenManager& manager, const std::string& layoutPath, ProgressInfo progress);

    // The mode of the taken row; all zero when no row was taken.
    VideoMode GetChosenMode() const;

    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void Reload(ProgressInfo progress) override;
    // The cursor follows the mouse, and the row texts take their colours.
    void Update() override;
    // The row backgrounds, then the popup.
    void Render() override;
    void OnClickOutside(const MouseButtonEvent& /*event*/) override {}
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnButtonClick(TControl& button) override;
    // A row the player clicks is taken.
    void OnCheckBoxChanging(TControl& checkBox, bool& allow) override;
    void OnSliderValueChanged(TControl& slider) override;
    void OnSliderReleased(TControl& slider) override;
    // Anchors the row backgrounds to the panel's edges.
    void Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const override;

    const std::vector<VideoMode>& GetModes() const { return modes_; }
    int GetSelectedIndex() const { return selectedIndex_; }
    int GetCursorIndex() const { return window_.GetCursor(); }
    int GetTopIndex() const { return window_.GetTop(); }
    bool IsSliderDragging() const { return slider_ && slider_->IsDragging(); }
    const std::vector<RefCounterPtr<Sprite>>& GetBackgrounds() const { return backgrounds_->GetSprites(); }
    int GetRowCount() const { return rows_.GetRowCount(); }
    TText& GetRowText(int row) const { return *rows_.Get<TText>(row, kTextColumn); }
    TCheckBox& GetRowBox(int row) const { return *rows_.Get<TCheckBox>(row, kBoxColumn); }

protected:
    // Reads the modes afresh and rebuilds the rows around the mode in force.
    void OnShow(int parameter) override;

private:
    // The row list's columns, in the order the clones join the panel.
    static constexpr size_t kBoxColumn = 0;
    static constexpr size_t kTextColumn = 1;
    static constexpr size_t kRatioColumn = 2;

    void FindObjects();
    void ReadSettings();
    void BuildRows();
    void ShowRowTexts();
    void ShowMoved();
    void LayOutScrollList();
    void TakeCursorRow();
    // Closes without a choice unless the point lies on a row or the scroll controls.
    void CloseUnlessOnList(const MouseInputEvent& event);
    bool IsOnScrollControls(const FloatPoint& point) const;
    void FollowPointedRow();
    void ColorRowTexts();
    int GetCount() const { return static_cast<int>(modes_.size()); }

    ScreenManager& manager_;
    RefCounterPtr<TPanel> panel_;
    RefCounterPtr<TText> textTemplate_;
    RefCounterPtr<TText> ratioTemplate_;
    RefCounterPtr<TCheckBox> boxTemplate_;
    RefCounterPtr<TButton> scrollUp_;
    RefCounterPtr<TButton> scrollDown_;
    RefCounterPtr<TSlider> slider_;
    bool useScroll_ = false;
    // The rows a scrolled list shows at most.
    int maximumLines_ = 5;
    Color normalColor_;
    Color mouseOverColor_;
    Color selectedColor_;
    std::unique_ptr<DropdownBackgrounds> backgrounds_;
    std::vector<VideoMode> modes_;
    TObjectRowList rows_;
    ScrollWindow window_;
    int selectedIndex_ = -1;
};

}  // namespace impl
}  // namespace kol
