/*
 * Shows a tutorial text in a popup message screen, with an optional arrow graphic that points from
 * the popup toward a spot on the screen. ShowTutorial chooses the text and the arrow, and sets the
 * popup's centre so that the arrow's tip lands on the placement point. PlaceAt or PlaceAtBinding
 * then sets that point. Each Update follows the binding and shifts the popup back inside the
 * window, sliding a side arrow the other way. Activation attaches the binding and plays a voice
 * named by the tutorial id; deactivation detaches it, writes the "don't show" box to the game
 * state and stops the voice.
 */
#include "game/ui/TutorialPopup.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/ui/MessageDescription.h"
#include "engine/ui/TCheckBox.h"
#include "game/state/TutorialIds.h"
#include "game/ui/SettingRect.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {
namespace {

// A click outside closes with no answer; hits inside belong to the popup.
constexpr int kTutorialMessageOptions =
    kol::MessageScreen::kClaimHitsInside | kol::MessageScreen::kCloseOnClickOutside;

// The placement slots the popup fills besides its caller's: the shift that
// keeps it inside the window, and the arrow's slide back onto the target.
constexpr size_t kKeepInsideSlot = 1;
// The same number as kKeepInsideSlot, but it indexes a different array: the arrow graphic's
// positions, not the popup's translations.
constexpr size_t kArrowSlideSlot = 1;

// How far the span from low to high moves to lie between the limits; a span
// longer than the limits keeps its low end at the lower limit.
float ShiftInto(float low, float high, float lowLimit, float highLimit) {
    // Example: the span 10 to 110 fitted into 0 to 100 gives a shift of -10. The span 0 to 150
    // fitted into 20 to 100 first gives -50, which would put the low end at -50, so the answer is
    // 20.
    const float shift = high > highLimit ? highLimit - high : 0.0f;
    return low + shift < lowLimit ? lowLimit - low : shift;
}

char GetArrowLetter(int step) {
    // GetArrowName joins one letter per axis: direction (1, -1) gives "ArrowPM" and (0, 1) gives
    // "Arrow0P".
    if (step < 0) {
        return 'M';
    }
    return step > 0 ? 'P' : '0';
}

}  // namespace

TutorialPopup::TutorialPopup(const kol::RefCounterPtr<kol::GameContext>& context,
                             const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress)
    : MessageScreen(context, nullptr,
                    kol::ScreenDescription::Find(kLayoutPath, kol::ScreenKind::Popup, nullptr),
                    std::move(progress)),
      gameState_(state) {
    // The copy constructor takes these values from its pattern instead of reading them again.
    ReadProperties();
}

TutorialPopup::TutorialPopup(const TutorialPopup& pattern, kol::ProgressInfo progress)
    : MessageScreen(pattern.GetContextPtr(), nullptr, pattern.GetDescription(), std::move(progress)),
      gameState_(pattern.gameState_),
      blankFrame_(pattern.blankFrame_),
      blankFrameDiagonal_(pattern.blankFrameDiagonal_),
      yCenterShift_(pattern.yCenterShift_) {}

TutorialPopup::~TutorialPopup() = default;

void TutorialPopup::ReadProperties() {
    const kol::RefCounterPtr<kol::SettingsNode> properties = GetPropertiesNode();
    blankFrame_ = ReadSettingRect(*properties, "BlankFrame{ff}");
    blankFrameDiagonal_ = ReadSettingRect(*properties, "BlankFrameDiagonal{ff}");
    yCenterShift_ = kol::ReadSettingFloatScaled(*properties, "YCenterShift{ff}", 0.0f);
}

std::string TutorialPopup::GetArrowName(const ArrowDirection& direction) {
    return std::string("Arrow") + GetArrowLetter(direction.x) + GetArrowLetter(direction.y);
}

void TutorialPopup::ShowTutorial(const std::string& sound, const ArrowDirection& direction,
                                 const std::string& tutorialId) {
    // Throws before anything changes, so a bad direction leaves the popup as it was.
    if (std::abs(direction.x) > 1 || std::abs(direction.y) > 1) {
        kol::ThrowException("A tutorial arrow's direction is -1, 0 or 1 on each axis, not " +
                            std::to_string(direction.x) + ", " + std::to_string(direction.y) + ".");
    }
    SetMessage(kol::MessageDescription(std::string(), kol::GetProjectText(GetTutorialTextId(tutorialId)), {},
                                       0, sound),
               kTutorialMessageOptions);
    kol::RefCounterPtr<kol::TObject> arrow;
    // Direction (0, 0) asks for no arrow, and an arrow object without a graphic also counts as
    // none.
    const bool hasArrow = direction != ArrowDirection{} &&
                          GetObjects().FindObjectRecursive(GetArrowName(direction), arrow) &&
                          arrow->GetGraphic() != nullptr;
    // Without an arrow the sizes are zero, and the centring rests on the insets alone.
    const kol::FloatRect arrowBounds = hasArrow ? arrow->GetGraphic()->GetBounds(false) : kol::FloatRect{};
    // Stored before CentreOnArrowTip, which reads it.
    direction_ = direction;
    CentreOnArrowTip(arrowBounds.right - arrowBounds.left, arrowBounds.bottom - arrowBounds.top);
    tutorialId_ = tutorialId;
    arrow_ = hasArrow ? arrow : kol::RefCounterPtr<kol::TObject>();
    if (!hasArrow) {
        return;
    }
    const kol::FloatRect bounds = GetBounds();
    arrow->SetEnabled(true);
    // The arrow sits at the popup's edge on its side, or at the middle on an axis of 0: direction
    // (1, 0) on a 400 by 200 popup gives (400, 100).
    arrow->GetGraphic()->GetPlacement().positions[0] = {
        static_cast<float>(direction.x + 1) * (bounds.right - bounds.left) * 0.5f,
        static_cast<float>(direction.y + 1) * (bounds.bottom - bounds.top) * 0.5f};
}

bool TutorialPopup::IsDiagonal() const {
    return direction_.x != 0 && direction_.y != 0;
}

// Along each axis with an arrow, the popup's edge on the arrow's side lies
// the blank inset minus the arrow's length beyond the target, so that the
// visible frame ends the arrow's length before it; along an axis without
// one the popup is centred, moved down by the centre shift vertically.
void TutorialPopup::CentreOnArrowTip(float arrowWidth, float arrowHeight) {
    const kol::FloatRect bounds = GetBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.bottom - bounds.top;
    const kol::FloatRect& frame = IsDiagonal() ? blankFrameDiagonal_ : blankFrame_;
    const float insetX = direction_.x == -1 ? frame.left : frame.right;
    const float insetY = direction_.y == -1 ? frame.top : frame.bottom;
    const auto dx = static_cast<float>(direction_.x);
    const auto dy = static_cast<float>(direction_.y);
    kol::FloatPoint& centre = GetPlacement().center;
    // The centre is a share of the popup's size. Example: direction x 1, width 400, right inset 60
    // and arrow width 20 give 1 - 40/400 = 0.9, which puts the right edge 40 beyond the placement
    // point. Direction x 0 always gives 0.5.
    centre.x = (dx + 1.0f) / 2.0f - dx * (insetX - arrowWidth) / width;
    // With no vertical arrow, a centre shift of 20 on a height of 200 gives 0.4.
    centre.y = direction_.y == 0 ? 0.5f - yCenterShift_ / height
                                 : (dy + 1.0f) / 2.0f - dy * (insetY - arrowHeight) / height;
}

void TutorialPopup::PlaceAtBinding(const kol::RefCounterPtr<UIBinding>& binding,
                                   const kol::FloatPoint& offset) {
    kol::ObjectPlacement& placement = GetPlacement();
    // Without anchors the popup sits at the binding's point plus the offset.
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    placement.translations[0] = offset;
    // The binding is attached only when the popup is activated; see OnActivated.
    binding_ = binding;
    FollowBinding();
    KeepInsideWindow();
}

void TutorialPopup::PlaceAt(const kol::FloatPoint& translation, const kol::FloatPoint& position,
                            int horizontalAnchor, int verticalAnchor) {
    kol::ObjectPlacement& placement = GetPlacement();
    placement.translations[0] = translation;
    // binding_ is left as it is, so a popup that is already bound has this position overwritten by
    // FollowBinding in Update.
    placement.positions[0] = position;
    placement.horizontalAnchor = horizontalAnchor;
    placement.verticalAnchor = verticalAnchor;
    KeepInsideWindow();
}

void TutorialPopup::FollowBinding() {
    if (binding_) {
        GetPlacement().positions[0] = MapWindowPointToScreen(*this, binding_->GetPosition());
    }
}

// The whole popup, its frame's bolts and rim reaching into the blank insets.
void TutorialPopup::KeepInsideWindow() {
    kol::ObjectPlacement& placement = GetPlacement();
    // The slot is cleared before the bounds are read, so the previous frame's shift does not enter
    // this frame's and the shift does not build up.
    placement.translations[kKeepInsideSlot] = {};
    const kol::FloatRect bounds = GetBounds();
    const kol::FloatRect window = GetWindowBounds();
    const kol::FloatPoint shift{ShiftInto(bounds.left, bounds.right, window.left, window.right),
                                ShiftInto(bounds.top, bounds.bottom, window.top, window.bottom)};
    placement.translations[kKeepInsideSlot] = shift;
    SlideArrow(shift);
}

// An arrow on a side slides back by the popup's shift along that side, no
// further than the visible frame's side reaches; an arrow at a corner stays.
void TutorialPopup::SlideArrow(const kol::FloatPoint& shift) {
    if (!arrow_) {
        return;
    }
    // The slide is reset on each call, so it reflects only the current shift.
    kol::FloatPoint& slide = arrow_->GetGraphic()->GetPlacement().positions[kArrowSlideSlot];
    slide = {};
    if (IsDiagonal()) {
        // A corner arrow keeps its place and moves with the popup.
        return;
    }
    const kol::FloatRect bounds = GetBounds();
    const kol::FloatRect arrow = arrow_->GetGraphic()->GetBounds(false);
    const auto reach = [](float side, float insetLow, float insetHigh, float arrowLength) {
        // Half of what the side leaves after both insets and the arrow, never below 0. Example:
        // height 300, insets 40 and 40 and an arrow of 60 give 80, so a popup shift of -100 slides
        // the arrow by only 80.
        return std::max(0.0f, (side - insetLow - insetHigh - arrowLength) / 2.0f);
    };
    if (direction_.x != 0) {
        const float most =
            reach(bounds.bottom - bounds.top, blankFrame_.top, blankFrame_.bottom, arrow.bottom - arrow.top);
        slide.y = std::clamp(-shift.y, -most, most);
    } else {
        const float most =
            reach(bounds.right - bounds.left, blankFrame_.left, blankFrame_.right, arrow.right - arrow.left);
        slide.x = std::clamp(-shift.x, -most, most);
    }
}

void TutorialPopup::Update() {
    FollowBinding();
    KeepInsideWindow();
    MessageScreen::Update();
}

void TutorialPopup::CloseWithResult(const kol::ModalResult& result) {
    // A second close, for instance a click inside after a click outside, is ignored while the
    // popup is out of its loop or hidden.
    if (!IsInLoop() || !IsShown()) {
        return;
    }
    MessageScreen::CloseWithResult(result);
}

void TutorialPopup::OnClickInside(const kol::MouseButtonEvent& /*event*/) {
    // A click inside counts as an OK answer with no text.
    CloseWithResult({kol::ModalResult::kOk, std::string()});
}

void TutorialPopup::Reload(kol::ProgressInfo /*progress*/) {
    // The rebuilt popup uses this one as its pattern, so it keeps the layout and the properties
    // read, and shows the same sound, direction and tutorial.
    const kol::RefCounterPtr<TutorialPopup> rebuilt =
        ShowTutorialPopup(GetMessage().sound, direction_, *this, tutorialId_);
    const kol::ObjectPlacement& placement = GetPlacement();
    rebuilt->PlaceAt(placement.translations[0], placement.positions[0], placement.horizontalAnchor,
                     placement.verticalAnchor);
    // Set after PlaceAt and without Attach; the rebuilt popup attaches it when it is activated.
    rebuilt->binding_ = binding_;
    ReplaceWith(rebuilt);
}

void TutorialPopup::OnActivated() {
    MessageScreen::OnActivated();
    if (binding_) {
        // The token is kept for Detach in OnDeactivated.
        bindingToken_ = binding_->Attach();
    }
    // Stops any voice left from an earlier activation before the new one starts.
    StopVoice();
    voiceSound_ = kol::RefCounterPtr<kol::CadiSound>(GetContext().GetSoundEngine().Play(tutorialId_));
}

void TutorialPopup::OnDeactivated() {
    MessageScreen::OnDeactivated();
    if (binding_) {
        binding_->Detach(bindingToken_);
        bindingToken_ = 0;
        binding_.Reset();
    }
    kol::RefCounterPtr<kol::TCheckBox> dontShow;
    // The box is read only when the layout has it and a game state was given; its state is written
    // each time the popup is deactivated.
    if (gameState_ && GetObjects().FindObjectRecursive(kDontShowName, dontShow)) {
        gameState_->SetTutorialDisabled(dontShow->IsChecked());
    }
    StopVoice();
}

void TutorialPopup::StopVoice() {
    if (voiceSound_) {
        voiceSound_->Stop();
        voiceSound_.Reset();
    }
}

kol::RefCounterPtr<TutorialPopup> ShowTutorialPopup(const std::string& sound, const ArrowDirection& direction,
                                                    const TutorialPopup& pattern,
                                                    const std::string& tutorialId) {
    const auto popup = kol::MakeRef<TutorialPopup>(pattern, kol::ProgressInfo());
    // The caller still has to place the popup; ShowTutorial has already chosen its arrow, which
    // the window shift reads.
    popup->ShowTutorial(sound, direction, tutorialId);
    return popup;
}

}  // namespace Ombrion
