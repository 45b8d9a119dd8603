#pragma once

#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/VideoMode.h"
#include "engine/stdscreens/TModalScreen.h"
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
// the list close without a choice (kind 0).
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
    void OnClickOutside(const MouseButtonEvent& event) override;
    void OnMouseUp(MouseInputEventSource* sender, const MouseButtonEvent& event) override;
    void OnTouchEnd(TouchInputEventSource* sender, const TouchList& touches) override;
    void OnButtonClick(TControl& button) override;
    void OnCheckBoxChanged(TControl& checkBox) override;
    void OnSliderValueChanged(TControl& slider) override;
    void OnSliderReleased(TControl& slider) override;
    // Anchors the row backgrounds to the panel's edges.
    void Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const override;

    const std::vector<VideoMode>& GetModes() const { return modes_; }
    int GetSelectedIndex() const { return selectedIndex_; }
    int GetCursorIndex() const { return cursorIndex_; }
    int GetTopIndex() const { return topIndex_; }
    bool IsSliderDragging() const { return sliderDragging_; }
    const std::vector<RefCounterPtr<Sprite>>& GetBackgrounds() const { return backgrounds_; }
    const std::vector<RefCounterPtr<TText>>& GetRowTexts() const { return rowTexts_; }
    const std::vector<RefCounterPtr<TCheckBox>>& GetRowBoxes() const { return rowBoxes_; }

protected:
    // Reads the modes afresh and rebuilds the rows around the mode in force.
    void OnShow(int parameter) override;

private:
    struct RowImages {
        RefCounterPtr<Texture> light;
        RefCounterPtr<Texture> dark;
        RefCounterPtr<Texture> bottom;
    };

    void FindObjects();
    void ReadSettings();
    void BuildRows();
    void DropRows();
    void BuildBackgrounds();
    void CloneTemplates(float pitch);
    void RefreshRows();
    void LayOutScrollList();
    void SyncSlider();
    void ShowMoved();
    void MoveUp();
    void MoveDown();
    void MoveTo(int row);
    void MoveFromSlider(float value, bool dragging);
    void TakeCursorRow();
    // Closes without a choice unless the point lies on a row or the scroll controls.
    void CloseUnlessOnList(const MouseInputEvent& event);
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
    // The rows a scrolled list shows at most, and the rows the current list shows.
    int maximumLines_ = 5;
    int visibleLines_ = 5;
    Color normalColor_;
    Color mouseOverColor_;
    Color selectedColor_;
    RowImages rowImages_;
    ObjectPlacement rowPlacement_;
    float pitch_ = 0.0f;
    std::vector<VideoMode> modes_;
    std::vector<RefCounterPtr<TText>> rowTexts_;
    std::vector<RefCounterPtr<TText>> rowRatios_;
    std::vector<RefCounterPtr<TCheckBox>> rowBoxes_;
    std::vector<RefCounterPtr<Sprite>> backgrounds_;
    int selectedIndex_ = -1;
    int cursorIndex_ = -1;
    int topIndex_ = 0;
    bool updating_ = false;
    bool sliderDragging_ = false;
    // Set while the drop-down moves the slider itself.
    bool movingSlider_ = false;
};

}  // namespace impl
}  // namespace kol
