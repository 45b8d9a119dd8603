#pragma once

#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/platform/WorldProjection.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TControlEventSinks.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TText.h"
#include "engine/ui/TimelineAnimation.h"

namespace Ombrion {

// The holder that slides the tools panel's "MainPart" out from the left edge
// of its "Background" and back in, for screens too small to show the tools
// beside the board all the time. It is out while pinned open (the button
// "BonusOut") or while something holds it out (a tool tutorial), and slides
// back in once unpinned ("BonusIn", a pointer released anywhere but on the
// click area, a tool taken from the panel) or when the level is not played.
//
// Objects of the "Tools" panel: the panel "MainPart" with its sprite
// "Background", the buttons "BonusOut" and "BonusIn", the text "CaptionText"
// and optionally the panel "ClickArea". Keys of the Tools panel:
// "Properties/DropoutTime" (seconds of a whole slide, 1 by default). The
// caption's timeline "background_out" comes from the animations entry
// "development/Screens/PopupTransition".
class ToolsPanelDropout : public kol::RefCounter,
                          public kol::TControlListEventSink,
                          public kol::MouseInputEventSink,
                          public kol::TouchInputEventSink {
public:
    enum Direction : int32_t {
        In = -1,
        Out = 1,
    };

    // Keeps the drop-out out while it lives, as a modal tutorial needs.
    class ScopedHold {
    public:
        explicit ScopedHold(ToolsPanelDropout& dropout) : dropout_(dropout) { dropout_.BeginHold(); }
        ~ScopedHold() { dropout_.EndHold(); }
        ScopedHold(const ScopedHold&) = delete;
        ScopedHold& operator=(const ScopedHold&) = delete;

    private:
        ToolsPanelDropout& dropout_;
    };

    // Throws the engine's object-not-found error when a required object
    // above is missing, what the animation library throws without its entry,
    // and kol::Exception for a "DropoutTime" that is not a positive number.
    explicit ToolsPanelDropout(const kol::RefCounterPtr<kol::TPanel>& tools);
    ~ToolsPanelDropout() override;
    ToolsPanelDropout(const ToolsPanelDropout&) = delete;
    ToolsPanelDropout& operator=(const ToolsPanelDropout&) = delete;

    // One frame with the mode screen's play state (1 while the level is
    // played), timed by the renderer's clock: it also slides while a modal
    // popup stops the screen's own clock.
    void Update(int32_t playState);

    // The direction follows the hold count from now on.
    void Unpin();
    void BeginHold();
    void EndHold();

    // 0 slid in, 1 fully out.
    float GetProgress() const { return progress_; }
    Direction GetDirection() const { return direction_; }
    bool IsPinned() const { return pinned_; }
    int32_t GetHoldCount() const { return holdCount_; }
    // The window point lies on the click area, mapped into the world as the
    // screen's hit tests map it; false without a click area.
    bool IsInsideClickArea(const kol::WindowPoint& point) const;

    // "BonusOut" pins the drop-out open, "BonusIn" unpins it; neither while it moves.
    void OnButtonClick(kol::TControl& button) override;
    void OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;

private:
    void ReadSpeed(const kol::TPanel& tools);
    void ClipToBackground() const;
    // Out while pinned or held, else in; the buttons show the way back.
    void FollowPinAndHold();
    void SetDirection(Direction direction);
    void PlaceMainPart() const;
    void StartCaptionAnimation();
    void AdvanceCaptionAnimation(float seconds);
    // A release that does not belong to the click area or the pin button unpins.
    void OnPointerReleased(const kol::MouseInputEvent& event);
    bool IsAtRest() const { return progress_ == 0.0f || progress_ == 1.0f; }

    float speed_ = 1.0f;
    kol::RefCounterPtr<kol::TPanel> mainPart_;
    kol::RefCounterPtr<kol::TButton> bonusOut_;
    kol::RefCounterPtr<kol::TButton> bonusIn_;
    kol::RefCounterPtr<kol::TText> captionText_;
    kol::RefCounterPtr<kol::TPanel> clickArea_;
    kol::AnimationLibrary animations_;
    // The caption's animation while it runs; a new one takes the place of an old one.
    kol::RefCounterPtr<kol::TimelineAnimation> captionAnimation_;
    bool pinned_ = false;
    int32_t holdCount_ = 0;
    float progress_ = 0.0f;
    Direction direction_ = In;
    // Declared last, so that they go first.
    kol::EventSubscription bonusOutSubscription_;
    kol::EventSubscription bonusInSubscription_;
    kol::EventSubscription mouseSubscription_;
    kol::EventSubscription touchSubscription_;
};

}  // namespace Ombrion
