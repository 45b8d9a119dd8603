#include "engine/stdscreens/ResolutionDropdown.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/render/PrimitiveState.h"
#include "engine/stdscreens/FlagScope.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/VideoModeTexts.h"
#include "engine/ui/PlacementSettings.h"

namespace kol::impl {
namespace {

constexpr int kDefaultVisibleLines = 5;

template <typename T>
RefCounterPtr<T> FindRequired(const TObjectList& objects, const std::string& name) {
    RefCounterPtr<T> found;
    if (!objects.FindObject(name, found)) {
        kol::RaiseTObjectNotFound<T>(name);
    }
    return found;
}

RefCounterPtr<Texture> LoadRowImage(GameContext& context, const std::string& source) {
    const CachedTexture texture =
        context.GetGraphicCache()->FindOrCreateTexture(0, ResourceLocator(source), 1);
    if (!texture) {
        ThrowException("Cannot create the texture of the image: " + source + ".");
    }
    return texture.texture;
}

// Puts the graphic's place into its first position slot alone.
void PlaceAt(ObjectPlacement& placement, const FloatPoint& position) {
    placement.positions = {};
    placement.positions[0] = position;
}

template <typename T>
RefCounterPtr<T> CloneAt(T& pattern, const FloatPoint& position) {
    const RefCounterPtr<TObject> clone = pattern.Clone();
    auto* typed = dynamic_cast<T*>(clone.Get());
    PlaceAt(typed->GetGraphic()->GetPlacement(), position);
    return RefCounterPtr<T>(typed);
}

FloatPoint SumPositions(TObject& object) {
    return SumPlacementOffsets(object.GetGraphic()->GetPlacement().positions);
}

bool Contains(const FloatRect& rect, const FloatPoint& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void SetTextColor(TText* text, const Color& color) {
    if (text != nullptr && text->GetTextGraphic().GetColor() != color) {
        text->GetTextGraphic().SetColor(color, kColorModulate);
    }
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
    textTemplate_ = FindRequired<TText>(list, "Dropdown");
    list.FindObject("RatioDropdown", ratioTemplate_);
    boxTemplate_ = FindRequired<TCheckBox>(list, "Dropdown");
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
        maximumLines_ = lines > 0 ? lines : kDefaultVisibleLines;
    }
    normalColor_ = properties->GetColor("TextNormalColor", textTemplate_->GetTextGraphic().GetColor());
    mouseOverColor_ = properties->GetColor("TextMouseOverColor", normalColor_);
    selectedColor_ = properties->GetColor("TextSelectedColor", normalColor_);
    const RefCounterPtr<SettingsNode> rows = panel_->GetSettings()->GetChildRequired("Dropdown");
    const std::string source = rows->GetStringRequired("Source{ff}");
    if (source.empty()) {
        ThrowException("The row images of the resolution list have no source: " + rows->GetPath() + ".");
    }
    GameContext& context = GetContext();
    rowImages_ = {LoadRowImage(context, source + "_light"), LoadRowImage(context, source + "_dark"),
                  LoadRowImage(context, source + "_bottom")};
    ReadPlacementSettings(rowPlacement_, *rows);
    rowPlacement_.anchorProvider = this;
}

void ResolutionDropdown::Reload(ProgressInfo progress) {
    ReplaceWith(MakeRef<ResolutionDropdown>(manager_, GetDescription().GetPath(), std::move(progress)));
}

VideoMode ResolutionDropdown::GetChosenMode() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= GetCount()) {
        return {};
    }
    return modes_[selectedIndex_];
}

void ResolutionDropdown::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    WindowModeController& controller = GetContext().GetWindowModeController();
    modes_ = controller.GetAvailableVideoModes();
    sliderDragging_ = false;
    BuildRows();
    const VideoMode current = controller.GetVideoMode();
    selectedIndex_ = static_cast<int>(std::ranges::find(modes_, current) - modes_.begin());
    cursorIndex_ = selectedIndex_;
    const int half = visibleLines_ / 2;
    const int centred = selectedIndex_ - half;
    if (centred < 0) {
        topIndex_ = 0;
    } else if (GetCount() - 1 < selectedIndex_ + half) {
        topIndex_ = std::max(GetCount() - visibleLines_, 0);
    } else {
        topIndex_ = centred;
    }
    ShowMoved();
}

void ResolutionDropdown::BuildRows() {
    DropRows();
    BuildBackgrounds();
    pitch_ = backgrounds_.empty() ? 0.0f : static_cast<float>(backgrounds_.front()->GetHeight());
    CloneTemplates(pitch_);
    if (scrollDown_) {
        scrollDown_->GetGraphic()->GetPlacement().translations[0].y =
            static_cast<float>(visibleLines_ - 1) * pitch_;
    }
}

void ResolutionDropdown::DropRows() {
    TObjectList& list = panel_->GetChildList();
    for (const auto& text : rowTexts_) {
        list.Remove(*text);
    }
    for (const auto& ratio : rowRatios_) {
        if (ratio) {
            list.Remove(*ratio);
        }
    }
    for (const auto& box : rowBoxes_) {
        list.Remove(*box);
    }
    rowTexts_.clear();
    rowRatios_.clear();
    rowBoxes_.clear();
    backgrounds_.clear();
}

// Light and dark rows alternate so that the row above the bottom one is dark.
void ResolutionDropdown::BuildBackgrounds() {
    const int count = useScroll_ ? std::min(GetCount(), maximumLines_) : GetCount();
    visibleLines_ = count;
    const FloatPoint origin = SumPlacementOffsets(rowPlacement_.positions);
    const bool darkFirst = GetCount() % 2 == 0;
    float top = 0.0f;
    for (int row = 0; row < count; ++row) {
        const bool dark = (row % 2 == 0) == darkFirst;
        const RefCounterPtr<Texture>& image =
            row == count - 1 ? rowImages_.bottom : (dark ? rowImages_.dark : rowImages_.light);
        const auto sprite = MakeRef<Sprite>(GetContext().GetRenderer(), image);
        sprite->GetPlacement() = rowPlacement_;
        if (row > 0) {
            PlaceAt(sprite->GetPlacement(), {origin.x, origin.y + top});
        }
        top += static_cast<float>(sprite->GetHeight());
        backgrounds_.push_back(sprite);
    }
}

void ResolutionDropdown::CloneTemplates(float pitch) {
    const FloatPoint text = SumPositions(*textTemplate_);
    const FloatPoint box = SumPositions(*boxTemplate_);
    const FloatPoint ratio = ratioTemplate_ ? SumPositions(*ratioTemplate_) : FloatPoint{};
    TObjectVector added;
    for (int row = 0; row < GetCount(); ++row) {
        const float offset = static_cast<float>(row) * pitch;
        rowTexts_.push_back(CloneAt(*textTemplate_, {text.x, text.y + offset}));
        rowRatios_.push_back(ratioTemplate_ ? CloneAt(*ratioTemplate_, {ratio.x, ratio.y + offset})
                                            : nullptr);
        rowBoxes_.push_back(CloneAt(*boxTemplate_, {box.x, box.y + offset}));
    }
    TObjectList& list = panel_->GetChildList();
    list.Remove(*textTemplate_);
    list.Remove(*boxTemplate_);
    if (ratioTemplate_) {
        list.Remove(*ratioTemplate_);
    }
    added.insert(added.end(), rowBoxes_.begin(), rowBoxes_.end());
    added.insert(added.end(), rowTexts_.begin(), rowTexts_.end());
    for (const auto& clone : rowRatios_) {
        if (clone) {
            added.push_back(clone);
        }
    }
    list.InsertObjectsBefore(added, nullptr);
}

void ResolutionDropdown::RefreshRows() {
    const FlagScope updating(updating_);
    for (int row = 0; row < GetCount(); ++row) {
        const VideoModeTexts texts = FormatVideoModeTexts(modes_[row]);
        if (rowRatios_[row]) {
            rowTexts_[row]->ShowText(texts.resolution);
            rowRatios_[row]->ShowText(texts.ratio);
        } else {
            rowTexts_[row]->ShowText(JoinVideoModeTexts(texts));
        }
        rowBoxes_[row]->SetChecked(row == selectedIndex_);
    }
}

void ResolutionDropdown::LayOutScrollList() {
    const float shift = -pitch_ * static_cast<float>(topIndex_);
    for (int row = 0; row < GetCount(); ++row) {
        const bool shown = row >= topIndex_ && row < topIndex_ + visibleLines_;
        std::vector<TObject*> parts = {rowTexts_[row].Get(), rowRatios_[row].Get(), rowBoxes_[row].Get()};
        for (TObject* part : parts) {
            if (part == nullptr) {
                continue;
            }
            part->SetEnabled(shown);
            if (shown) {
                part->GetGraphic()->GetPlacement().translations[0].y = shift;
            }
        }
    }
    SyncSlider();
    const auto setGrayed = [](TButton& button, bool grayed) {
        button.GetCore().SetGrayed(grayed);
        button.GetCore().UpdateStateAtCursor();
    };
    setGrayed(*scrollUp_, cursorIndex_ == 0);
    setGrayed(*scrollDown_, cursorIndex_ == GetCount() - 1);
}

// A list of one mode has nowhere to slide: the slider rests at its start.
void ResolutionDropdown::SyncSlider() {
    if (sliderDragging_) {
        return;
    }
    const float value =
        GetCount() < 2 ? 0.0f : static_cast<float>(cursorIndex_) / static_cast<float>(GetCount() - 1);
    const FlagScope moving(movingSlider_);
    slider_->SetValue(std::clamp(value, 0.0f, 1.0f));
}

void ResolutionDropdown::ShowMoved() {
    RefreshRows();
    if (useScroll_) {
        LayOutScrollList();
    }
}

void ResolutionDropdown::MoveUp() {
    if (cursorIndex_ > 0) {
        --cursorIndex_;
        topIndex_ = std::min(topIndex_, cursorIndex_);
    }
    ShowMoved();
}

void ResolutionDropdown::MoveDown() {
    if (cursorIndex_ < GetCount() - 1) {
        ++cursorIndex_;
        if (cursorIndex_ - topIndex_ > visibleLines_ - 1) {
            topIndex_ = cursorIndex_ - visibleLines_ + 1;
        }
    }
    ShowMoved();
}

// The window follows through the slider's change event.
void ResolutionDropdown::MoveTo(int row) {
    cursorIndex_ = row;
    ShowMoved();
}

void ResolutionDropdown::MoveFromSlider(float value, bool dragging) {
    sliderDragging_ = dragging;
    cursorIndex_ = static_cast<int>(std::floor(value * static_cast<float>(GetCount() - 1) + 0.5f));
    if (cursorIndex_ < topIndex_) {
        topIndex_ = cursorIndex_;
    } else if (cursorIndex_ - topIndex_ >= visibleLines_) {
        topIndex_ = cursorIndex_ - visibleLines_ + 1;
    }
    ShowMoved();
}

void ResolutionDropdown::TakeCursorRow() {
    if (cursorIndex_ < 0 || cursorIndex_ >= GetCount()) {
        CloseWithResult({});
        return;
    }
    selectedIndex_ = cursorIndex_;
    CloseWithResult({ModalResult::kOk, std::string()});
}

void ResolutionDropdown::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    switch (key) {
        case kKeyEscape:
            CloseWithResult({});
            return;
        case kKeyHome:
            MoveTo(0);
            return;
        case kKeyEnd:
            MoveTo(GetCount() - 1);
            return;
        case kKeyUp:
            MoveUp();
            return;
        case kKeyDown:
            MoveDown();
            return;
        case kKeyAnyEnter:
            if (sender == nullptr || !sender->IsKeyDown(kKeyAlt)) {
                TakeCursorRow();
            }
            return;
        default:
            return;
    }
}

void ResolutionDropdown::OnClickOutside(const MouseButtonEvent& /*event*/) {}

void ResolutionDropdown::OnButtonClick(TControl& button) {
    if (button.GetId() == "ScrollUp") {
        MoveUp();
    } else if (button.GetId() == "ScrollDown") {
        MoveDown();
    }
}

void ResolutionDropdown::OnCheckBoxChanged(TControl& checkBox) {
    if (updating_) {
        return;
    }
    const auto found = std::ranges::find(
        rowBoxes_, &checkBox, [](const RefCounterPtr<TCheckBox>& box) -> TControl* { return box.Get(); });
    if (found == rowBoxes_.end()) {
        return;
    }
    cursorIndex_ = static_cast<int>(found - rowBoxes_.begin());
    selectedIndex_ = cursorIndex_;
    CloseWithResult({ModalResult::kOk, std::string()});
}

// A change the drop-down makes itself is no drag.
void ResolutionDropdown::OnSliderValueChanged(TControl& slider) {
    if (&slider == slider_.Get()) {
        MoveFromSlider(slider_->GetValue(), !movingSlider_);
    }
}

void ResolutionDropdown::OnSliderReleased(TControl& slider) {
    if (&slider == slider_.Get()) {
        MoveFromSlider(slider_->GetValue(), false);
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
    if (sliderDragging_) {
        return;
    }
    const FloatPoint point = MapToWorld(event);
    for (const auto& box : rowBoxes_) {
        if (Contains(box->GetGraphic()->GetBounds(true), point)) {
            return;
        }
    }
    if (scrollUp_ && scrollDown_) {
        const FloatRect up = scrollUp_->GetGraphic()->GetBounds(true);
        const FloatRect down = scrollDown_->GetGraphic()->GetBounds(true);
        if (Contains({up.left, up.top, up.left + (down.right - down.left), down.bottom}, point)) {
            return;
        }
    }
    CloseWithResult({});
}

void ResolutionDropdown::Update() {
    TModalScreen::Update();
    for (int row = 0; row < GetCount(); ++row) {
        const bool hovered = rowBoxes_[row]->GetCore().GetAnimation().GetState() == kButtonStateMouseOver;
        if (hovered && row != cursorIndex_) {
            cursorIndex_ = row;
            ShowMoved();
        }
    }
    ColorRowTexts();
}

void ResolutionDropdown::ColorRowTexts() {
    for (int row = 0; row < GetCount(); ++row) {
        const Color& color = rowBoxes_[row]->IsChecked() ? selectedColor_
                             : row == cursorIndex_       ? mouseOverColor_
                                                         : normalColor_;
        SetTextColor(rowTexts_[row].Get(), color);
        SetTextColor(rowRatios_[row].Get(), color);
    }
}

void ResolutionDropdown::Render() {
    {
        const ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
        for (const auto& background : backgrounds_) {
            background->Draw();
        }
    }
    TModalScreen::Render();
}

void ResolutionDropdown::Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const {
    if (horizontalAnchor == kAnchorNone && verticalAnchor == kAnchorNone) {
        return;
    }
    const FloatRect bounds = panel_->GetPanelBounds(true);
    offset.x += GetRectEdge(bounds, horizontalAnchor);
    offset.y += GetRectEdge(bounds, verticalAnchor);
}

}  // namespace kol::impl
