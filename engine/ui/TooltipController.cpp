/*
 * Watches the mouse each frame and shows the listener's tooltip once the pointer has stayed near
 * one point, over something that has a tooltip, for long enough. The constructor reads the time
 * and distance limits and records the starting mouse point. Update compares the mouse with the
 * last rest point and counts the screen's clock down, then either shows the tooltip or hides it
 * and moves the rest point.
 */
#include "engine/ui/TooltipController.h"

#include <cmath>

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/Screen.h"

namespace kol {

TooltipController::TooltipController(const std::string& settingsPath, Screen& screen,
                                     TooltipControllerListener* listener)
    : screen_(&screen), tooltip_(screen, settingsPath), listener_(listener) {
    const RefCounterPtr<SettingsNode> node = GetSettings(settingsPath);
    minHoverTime_ = node->GetFloat("Properties/MinHooverTime{ff}", 1.0f);
    hoverAccuracy_ = ReadSettingFloatScaled(*node, "Properties/HooverAccuracy{ff}", 1.0f);
    // The countdown starts full, so the first rest needs the whole hover time.
    hoverLeft_ = minHoverTime_;
    lastMouse_ = GetMousePosition();
}

WindowPoint TooltipController::GetMousePosition() const {
    const MouseInputEventSource::Point mouse =
        screen_->GetContext().GetWindow()->GetInput().GetMouse().GetPosition();
    return {mouse.x, mouse.y};
}

void TooltipController::Update() {
    if (listener_ == nullptr) {
        return;
    }
    const WindowPoint mouse = GetMousePosition();
    const FloatPoint world = MapWindowToWorld(
        mouse, screen_->GetWorldProjection()->GetMapping(*screen_->GetContext().GetWindow()));
    const float distance =
        std::hypot(static_cast<float>(mouse.x - lastMouse_.x), static_cast<float>(mouse.y - lastMouse_.y));
    // Distance is measured from where the mouse came to rest, not from the previous frame, so slow
    // drift adds up: with an accuracy of 1, two moves of 0.6 pixels reach 1.2 and reset the rest.
    if (distance <= hoverAccuracy_ && screen_->IsActive() && listener_->HasTooltipAt(world)) {
        // Once hoverLeft_ has reached zero it is no longer counted down, so Show runs once per
        // rest; at 60 Hz, 1 second fires on the 60th frame.
        if (hoverLeft_ > 0.0f) {
            hoverLeft_ -= screen_->GetClock().delta;
            if (hoverLeft_ <= 0.0f) {
                std::string text;
                std::string header;
                listener_->GetTooltipText(world, text, header);
                tooltip_.Show(text, header);
            }
        }
        return;
    }
    // A move, an inactive screen or a spot without a tooltip restarts the countdown, hides the
    // tooltip and makes the current point the new rest point.
    hoverLeft_ = minHoverTime_;
    tooltip_.Hide();
    lastMouse_ = mouse;
}

}  // namespace kol
