/*
 * Draws a black quad over a covered screen, and releases a shade's transition nodes on a popup's
 * events. The shade reads its settings and sets its fade transitions once, in its constructor. It
 * subscribes to the covered screen, so that screen's transition starts reach OnTransitionStarted;
 * from the first colour fade on, Render draws nothing. The trigger subscribes to its popup and
 * moves the subscription to any replacement, so later events still reach it.
 */
#include "engine/stdscreens/ScreenShade.h"

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/ScreenTransitionColorFade.h"
#include "engine/screens/ScreenTransitionType.h"

namespace kol::impl {
namespace {

constexpr Color kOpaqueBlack{0, 0, 0, 255};

ScreenTransitionDescription Fade(float duration) {
    ScreenTransitionDescription description;
    description.type = kScreenTransitionFade;
    description.typeName = "Fade";
    description.duration = duration;
    return description;
}

}  // namespace

ScreenShade::ScreenShade(const RefCounterPtr<Screen>& covered, const RefCounterPtr<GameContext>& context)
    : Screen(context), covered_(covered), fill_(context->GetRenderer()) {
    ReadSettings();
    coveredSubscription_ = EventSubscription(covered->GetEventSource(), this);
}

void ScreenShade::ReadSettings() {
    float showDuration = 0.5f;
    float removeDuration = 0.5f;
    // An exception keeps the defaults of any value not yet read; a value read before it stays.
    try {
        RefCounterPtr<SettingsNode> settings;
        if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode("framework/PauseShade", settings)) {
            // Opacity is one minus the transparency: "Transparency" 0.3 gives 0.7, and a missing
            // key gives back the current 0.5.
            opacity_ = 1.0f - settings->GetFloat("Transparency", 1.0f - opacity_);
            showDuration = settings->GetFloat("ShowDuration", showDuration);
            removeDuration = settings->GetFloat("RemoveDuration", removeDuration);
        }
    } catch (const Exception&) {
        // The defaults stay.
    }
    SetTransitionDescription(kOpenTransition, Fade(showDuration));
    SetTransitionDescription(kCloseTransition, Fade(removeDuration));
}

void ScreenShade::Render() {
    if (handedOver_) {
        return;
    }
    Renderer& renderer = *GetContext().GetRenderer();
    // Setting 1 returns the alpha of the shade's own fade, which is restored at the end.
    const float fadeAlpha = renderer.SetAlpha(1.0f);
    // At 0.5 opacity, halfway through the fade-in (alpha 0.5), the quad is drawn at 0.25.
    effectiveOpacity_ = opacity_ * fadeAlpha;
    if (effectiveOpacity_ != 0.0f) {
        renderer.SetAlpha(effectiveOpacity_);
        fill_.Draw(kOpaqueBlack);
    }
    renderer.SetAlpha(fadeAlpha);
}

void ScreenShade::OnTransitionStarted(Screen* /*screen*/, ScreenTransition& transition) {
    auto* colorFade = dynamic_cast<ScreenTransitionColorFade*>(&transition);
    if (colorFade == nullptr) {
        return;
    }
    // A closing fade to opaque black starts at one minus the shade's last drawn opacity: 0.25
    // drawn gives a covered fraction of 0.75.
    if (colorFade->GetColor() == kOpaqueBlack && !colorFade->IsOpening()) {
        colorFade->SetCoveredFraction(1.0f - effectiveOpacity_);
    }
    handedOver_ = true;
}

ModalScreenTransitionTrigger::ModalScreenTransitionTrigger(const RefCounterPtr<Screen>& popup,
                                                           bool forOpening)
    : popup_(popup), forOpening_(forOpening) {
    popupSubscription_ = EventSubscription(popup->GetEventSource(), this);
}

// Only an opening trigger lets go on activation; a closing one waits for the close.
void ModalScreenTransitionTrigger::OnScreenActivated(Screen* /*screen*/) {
    if (forOpening_) {
        released_ = true;
    }
}

void ModalScreenTransitionTrigger::OnScreenClose(Screen* /*screen*/) {
    released_ = true;
}

void ModalScreenTransitionTrigger::OnScreenReplaced(Screen* /*screen*/, Screen* replacement) {
    if (replacement != nullptr) {
        // A null replacement keeps the old subscription.
        popupSubscription_ = EventSubscription(replacement->GetEventSource(), this);
    }
}

}  // namespace kol::impl
