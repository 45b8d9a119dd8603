#include "game/ui/TutorialPopup.h"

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

char GetArrowLetter(int step) {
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
    if (std::abs(direction.x) > 1 || std::abs(direction.y) > 1) {
        kol::ThrowException("A tutorial arrow's direction is -1, 0 or 1 on each axis, not " +
                            std::to_string(direction.x) + ", " + std::to_string(direction.y) + ".");
    }
    SetMessage(kol::MessageDescription(std::string(), kol::GetProjectText(GetTutorialTextId(tutorialId)), {},
                                       0, sound),
               kTutorialMessageOptions);
    kol::RefCounterPtr<kol::TObject> arrow;
    const bool hasArrow = direction != ArrowDirection{} &&
                          GetObjects().FindObjectRecursive(GetArrowName(direction), arrow) &&
                          arrow->GetGraphic() != nullptr;
    const kol::FloatRect arrowBounds = hasArrow ? arrow->GetGraphic()->GetBounds(false) : kol::FloatRect{};
    direction_ = direction;
    CentreOnArrowTip(arrowBounds.right - arrowBounds.left, arrowBounds.bottom - arrowBounds.top);
    tutorialId_ = tutorialId;
    if (!hasArrow) {
        return;
    }
    const kol::FloatRect bounds = GetBounds();
    arrow->SetEnabled(true);
    arrow->GetGraphic()->GetPlacement().positions[0] = {
        static_cast<float>(direction.x + 1) * (bounds.right - bounds.left) * 0.5f,
        static_cast<float>(direction.y + 1) * (bounds.bottom - bounds.top) * 0.5f};
}

// Along each axis with an arrow, the popup's edge on the arrow's side lies
// the blank inset minus the arrow's length beyond the target, so that the
// visible frame ends the arrow's length before it; along an axis without
// one the popup is centred, moved down by the centre shift vertically.
void TutorialPopup::CentreOnArrowTip(float arrowWidth, float arrowHeight) {
    const kol::FloatRect bounds = GetBounds();
    const float width = bounds.right - bounds.left;
    const float height = bounds.bottom - bounds.top;
    const bool diagonal = direction_.x != 0 && direction_.y != 0;
    const kol::FloatRect& frame = diagonal ? blankFrameDiagonal_ : blankFrame_;
    const float insetX = direction_.x == -1 ? frame.left : frame.right;
    const float insetY = direction_.y == -1 ? frame.top : frame.bottom;
    const auto dx = static_cast<float>(direction_.x);
    const auto dy = static_cast<float>(direction_.y);
    kol::FloatPoint& centre = GetPlacement().center;
    centre.x = (dx + 1.0f) / 2.0f - dx * (insetX - arrowWidth) / width;
    centre.y = direction_.y == 0 ? 0.5f - yCenterShift_ / height
                                 : (dy + 1.0f) / 2.0f - dy * (insetY - arrowHeight) / height;
}

void TutorialPopup::PlaceAtBinding(const kol::RefCounterPtr<UIBinding>& binding,
                                   const kol::FloatPoint& offset) {
    kol::ObjectPlacement& placement = GetPlacement();
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    placement.translations[0] = offset;
    binding_ = binding;
    FollowBinding();
}

void TutorialPopup::PlaceAt(const kol::FloatPoint& translation, const kol::FloatPoint& position,
                            int horizontalAnchor, int verticalAnchor) {
    kol::ObjectPlacement& placement = GetPlacement();
    placement.translations[0] = translation;
    placement.positions[0] = position;
    placement.horizontalAnchor = horizontalAnchor;
    placement.verticalAnchor = verticalAnchor;
}

void TutorialPopup::FollowBinding() {
    if (binding_) {
        GetPlacement().positions[0] = MapWindowPointToScreen(*this, binding_->GetPosition());
    }
}

void TutorialPopup::Update() {
    FollowBinding();
    MessageScreen::Update();
}

void TutorialPopup::CloseWithResult(const kol::ModalResult& result) {
    if (!IsInLoop() || !IsShown()) {
        return;
    }
    MessageScreen::CloseWithResult(result);
}

void TutorialPopup::OnClickInside(const kol::MouseButtonEvent& /*event*/) {
    CloseWithResult({kol::ModalResult::kOk, std::string()});
}

void TutorialPopup::Reload(kol::ProgressInfo /*progress*/) {
    const kol::RefCounterPtr<TutorialPopup> rebuilt =
        ShowTutorialPopup(GetMessage().sound, direction_, *this, tutorialId_);
    const kol::ObjectPlacement& placement = GetPlacement();
    rebuilt->PlaceAt(placement.translations[0], placement.positions[0], placement.horizontalAnchor,
                     placement.verticalAnchor);
    rebuilt->binding_ = binding_;
    ReplaceWith(rebuilt);
}

void TutorialPopup::OnActivated() {
    MessageScreen::OnActivated();
    if (binding_) {
        bindingToken_ = binding_->Attach();
    }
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
    popup->ShowTutorial(sound, direction, tutorialId);
    return popup;
}

}  // namespace Ombrion
