#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/WorldProjection.h"
#include "engine/ui/Tooltip.h"

namespace kol {

class Screen;

// What a tooltip controller asks of the screen or panel that owns it.
class TooltipControllerListener {
public:
    virtual bool HasTooltipAt(const FloatPoint& world) = 0;
    virtual void GetTooltipText(const FloatPoint& world, std::string& text, std::string& header) = 0;

protected:
    ~TooltipControllerListener() = default;
};

// Shows the listener's tooltip once the mouse has rested over something that
// has one: it must stay within "Properties/HooverAccuracy{ff}" window pixels
// (1, scaled by the graphics set) of where it came to rest for
// "Properties/MinHooverTime{ff}" seconds (1) of the screen's time, while the
// screen is active. The texts are asked once per rest; moving on hides the
// tooltip.
class TooltipController : public RefCounter {
public:
    // The tooltip of the description at the settings path; the listener (not
    // held, null: none) outlives the controller.
    TooltipController(const std::string& settingsPath, Screen& screen, TooltipControllerListener* listener);

    // Once per frame, by the owner.
    void Update();
    Tooltip& GetTooltip() { return tooltip_; }

private:
    WindowPoint GetMousePosition() const;

    Screen* screen_;
    Tooltip tooltip_;
    TooltipControllerListener* listener_;
    WindowPoint lastMouse_;
    float hoverLeft_ = 0.0f;
    float minHoverTime_ = 1.0f;
    float hoverAccuracy_ = 1.0f;
};

}  // namespace kol
