/*
 * Slides MainPart out of its holder on the small form factor and keeps track of why it should be
 * out. Two things hold it out: a pin, set by BonusOut and cleared by BonusIn, by a release off the
 * click area, by leaving play or by a caller's Unpin; and a count raised by BeginHold and lowered
 * by EndHold. FollowPinAndHold turns the pin and the count into a direction. Update steps
 * progress_ toward that direction each frame and applies the progress as MainPart's x translation.
 * The caption animation starts on the first frame the panel moves back in from fully out.
 */
#include "game/modes/ToolsPanelDropout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/render/Renderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TSpriteBase.h"
#include "engine/ui/TimelineSpriteTObject.h"
#include "game/ui/PopupTransitionFactory.h"

namespace Ombrion {

namespace {

// Has the same value as the controller's Playing state.
constexpr int32_t kPlaying = 1;
// Also compared with each release's hit name in OnPointerReleased.
constexpr const char* kClickArea = "ClickArea";
constexpr const char* kBonusOut = "BonusOut";
constexpr const char* kCaptionAnimation = "background_out";
// The translation that slides MainPart; the layout owns its positions.
constexpr int kSlideTranslation = 0;
// The capability component the caption's animation fades.
constexpr int kCaptionAlphaComponent = 1;

}  // namespace

// The header's timeline "header_in" is not played: it would start when the
// progress rose past (1 / speed - slide time) * speed, which is always 0,
// and the progress never lies below 0.
ToolsPanelDropout::ToolsPanelDropout(const kol::RefCounterPtr<kol::TPanel>& tools)
    : mainPart_(kol::FindRequiredObjectRecursive<kol::TPanel>(tools->GetChildList(), "MainPart")),
      bonusOut_(kol::FindRequiredObjectRecursive<kol::TButton>(tools->GetChildList(), kBonusOut)),
      bonusIn_(kol::FindRequiredObjectRecursive<kol::TButton>(tools->GetChildList(), "BonusIn")),
      captionText_(kol::FindRequiredObjectRecursive<kol::TText>(tools->GetChildList(), "CaptionText")),
      clickArea_(kol::FindOptionalObjectRecursive<kol::TPanel>(tools->GetChildList(), kClickArea)),
      animations_(kPopupAnimationsName),
      bonusOutSubscription_(bonusOut_->SubscribeControlEvents(*this)),
      bonusInSubscription_(bonusIn_->SubscribeControlEvents(*this)),
      mouseSubscription_(tools->GetScreen().GetMouseRelay(), static_cast<kol::MouseInputEventSink*>(this)),
      touchSubscription_(tools->GetScreen().GetTouchRelay(), static_cast<kol::TouchInputEventSink*>(this)) {
    // The speed is read first, so a bad DropoutTime throws before anything on screen changes.
    ReadSpeed(*tools);
    ClipToBackground();
    // The caption starts invisible, and only its animation brings it in.
    captionText_->GetTextGraphic().SetAlpha(0.0f, kCaptionAlphaComponent);
    SetDirection(In);
}

ToolsPanelDropout::~ToolsPanelDropout() = default;

void ToolsPanelDropout::ReadSpeed(const kol::TPanel& tools) {
    // A missing DropoutTime means one second. For example, 0.25 gives a speed of 4, so a full
    // slide takes a quarter second.
    const float slideTime = tools.GetSettings()->GetFloat("Properties/DropoutTime", 1.0f);
    // The negated comparison also rejects NaN, and isfinite rejects infinity.
    if (!(slideTime > 0.0f) || !std::isfinite(slideTime)) {
        kol::ThrowException("The tools panel's DropoutTime must be a positive number of seconds: " +
                            tools.GetSettingsPath() + ".");
    }
    speed_ = 1.0f / slideTime;
}

// MainPart shows only right of its background's left edge, so that it slides
// out from behind that edge.
void ToolsPanelDropout::ClipToBackground() const {
    const auto background =
        kol::FindRequiredObjectRecursive<kol::TSpriteBase>(mainPart_->GetChildList(), "Background");
    kol::FloatRect area = mainPart_->GetScreen().GetBounds();
    // The viewport is the whole screen with its left edge moved to the background's left edge.
    area.left = background->GetBounds().left;
    mainPart_->SetViewport(area);
}

void ToolsPanelDropout::Update(int32_t playState) {
    const kol::Screen& screen = mainPart_->GetScreen();
    // Leaving play or an inactive screen unpins every frame, but a hold still keeps the panel out.
    if (playState != kPlaying || !screen.IsActive()) {
        Unpin();
    }
    const float frameTime = screen.GetContext().GetRenderer()->GetDefaultClock()->delta;
    const float before = progress_;
    // The direction's value, scaled by speed and frame time, moves the progress, and the clamp
    // keeps it between 0 and 1.
    progress_ = std::clamp(progress_ + static_cast<float>(direction_) * speed_ * frameTime, 0.0f, 1.0f);
    PlaceMainPart();
    // Only the frame that leaves 1 while moving in starts the caption, so the animation does not
    // restart while sliding.
    if (direction_ == In && before >= 1.0f && progress_ < 1.0f) {
        StartCaptionAnimation();
    }
    AdvanceCaptionAnimation(frameTime);
}

void ToolsPanelDropout::Unpin() {
    pinned_ = false;
    FollowPinAndHold();
}

void ToolsPanelDropout::BeginHold() {
    ++holdCount_;
    FollowPinAndHold();
}

// An end without a beginning leaves the count at 0.
void ToolsPanelDropout::EndHold() {
    // Clamped so an extra EndHold cannot make the count negative.
    holdCount_ = std::max(holdCount_ - 1, 0);
    FollowPinAndHold();
}

void ToolsPanelDropout::FollowPinAndHold() {
    // The pin or any open hold keeps the panel out.
    SetDirection(pinned_ || holdCount_ > 0 ? Out : In);
}

void ToolsPanelDropout::SetDirection(Direction direction) {
    direction_ = direction;
    // Each button is enabled only while its click would change the direction.
    bonusOut_->SetEnabled(direction == In);
    bonusIn_->SetEnabled(direction == Out);
}

void ToolsPanelDropout::PlaceMainPart() const {
    // Progress 0 puts MainPart one width to the left, hidden behind the clip. With a width of 200,
    // progress 0.5 gives -100, and progress 1 gives 0.
    mainPart_->GetPanelGraphic().GetPlacement().translations[kSlideTranslation].x =
        (progress_ - 1.0f) * mainPart_->GetWidth();
}

void ToolsPanelDropout::StartCaptionAnimation() {
    const auto caption = kol::MakeRef<kol::TimelineSpriteTObject>(captionText_);
    // Loading into captionAnimation_ replaces any caption animation still running.
    kol::LoadTimelineAnimation(kCaptionAnimation, caption, animations_, nullptr, captionAnimation_);
}

void ToolsPanelDropout::AdvanceCaptionAnimation(float seconds) {
    if (!captionAnimation_) {
        return;
    }
    // Scaled by the animation's own speed factor, and dropped once finished so later frames skip
    // it.
    captionAnimation_->Update(seconds * captionAnimation_->GetSpeedFactor());
    if (captionAnimation_->IsFinished()) {
        captionAnimation_.Reset();
    }
}

bool ToolsPanelDropout::IsInsideClickArea(const kol::WindowPoint& point) const {
    // Without the optional click area no point is inside it, so the controller counts every
    // release as off it.
    if (!clickArea_) {
        return false;
    }
    // Only the point is filled in, which is all the containment test is given here.
    kol::MouseInputEvent event;
    event.x = point.x;
    event.y = point.y;
    return clickArea_->ContainsMouse(event);
}

void ToolsPanelDropout::OnButtonClick(kol::TControl& button) {
    // Button clicks while the panel is not at rest are ignored.
    if (!IsAtRest()) {
        return;
    }
    if (&button == bonusOut_.Get()) {
        pinned_ = true;
        FollowPinAndHold();
    } else if (&button == bonusIn_.Get()) {
        Unpin();
    }
}

void ToolsPanelDropout::OnMouseUp(kol::MouseInputEventSource* /*sender*/,
                                  const kol::MouseButtonEvent& event) {
    OnPointerReleased(event.event);
}

void ToolsPanelDropout::OnTouchEnd(kol::TouchInputEventSource* /*sender*/, const kol::TouchList& touches) {
    // Every ending touch is checked, not only the first.
    for (const kol::TouchInputEvent& touch : touches) {
        OnPointerReleased(touch);
    }
}

void ToolsPanelDropout::OnPointerReleased(const kol::MouseInputEvent& event) {
    // Releases on the click area or on BonusOut keep the pin, so the release that clicks BonusOut
    // does not undo it; any other release unpins.
    if (event.hitName != kClickArea && event.hitName != kBonusOut) {
        Unpin();
    }
}

}  // namespace Ombrion
