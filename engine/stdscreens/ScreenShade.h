#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/TransitionTrigger.h"
#include "engine/screens/WindowFill.h"

namespace kol::impl {

// Dims the main screen under a popup: a black quad over the window at the
// opacity of "framework/PauseShade" ("Transparency", default 0.5: opacity
// 1 - 0.5), fading in over "ShowDuration" and out over "RemoveDuration"
// (0.5 s each). When the covered screen starts a colour fade, the shade
// stops drawing; a fade to black starts where the shade's darkness is.
class ScreenShade : public Screen, public ScreenEventSink {
public:
    ScreenShade(const RefCounterPtr<Screen>& covered, const RefCounterPtr<GameContext>& context);

    // The quad at the opacity times the alpha of the shade's own fade.
    void Render() override;
    // The shade's own transitions, and those of the covered screen that it hears.
    using Screen::OnTransitionStarted;
    void OnTransitionStarted(Screen* screen, ScreenTransition& transition) override;

    float GetOpacity() const { return opacity_; }
    // The opacity of the last drawn frame.
    float GetEffectiveOpacity() const { return effectiveOpacity_; }
    bool IsHandedOver() const { return handedOver_; }

private:
    void ReadSettings();

    float opacity_ = 0.5f;
    ScreenRefCounterPtr<Screen> covered_;
    WindowFill fill_;
    float effectiveOpacity_ = 0.0f;
    bool handedOver_ = false;
    EventSubscription coveredSubscription_;
};

// Holds a node of a shade's sequence back until its popup has opened (the
// popup is activated) or, for the closing node, until the popup has closed.
// An opening trigger also lets go when the popup closes before it ever
// opened, so that its shade can still leave. The popup's caller may let go
// of both when its modal run ends.
class ModalScreenTransitionTrigger : public TransitionTrigger, public ScreenEventSink {
public:
    ModalScreenTransitionTrigger(const RefCounterPtr<Screen>& popup, bool forOpening);

    bool IsReleased() const override { return released_; }
    void ForceRelease() { released_ = true; }

    void OnScreenActivated(Screen* screen) override;
    void OnScreenClose(Screen* screen) override;
    // Follows the popup to its replacement.
    void OnScreenReplaced(Screen* screen, Screen* replacement) override;

private:
    ScreenRefCounterPtr<Screen> popup_;
    bool forOpening_;
    bool released_ = false;
    EventSubscription popupSubscription_;
};

}  // namespace kol::impl
