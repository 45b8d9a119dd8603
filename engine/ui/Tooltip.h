#pragma once

#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TSpriteBase.h"
#include "engine/ui/TText.h"

namespace kol {

class Screen;
class Tooltip;

// The one tooltip of the process that is shown at a time.
class TooltipSentry : public FrameworkSingleton {
public:
    static TooltipSentry* GetInstance() { return GetFrameworkSingleton<TooltipSentry>(); }

    // Null while no tooltip is shown.
    Tooltip* GetCurrent() const { return current_; }
    void SetCurrent(Tooltip* tooltip) { current_ = tooltip; }

private:
    Tooltip* current_ = nullptr;
};

// A small panel with a header and a text, shown near the mouse (or at a point
// the code chooses) after a delay, fading in, sized to its texts and kept
// inside the screen. Its description is a panel element whose children are
// the texts "Header" (optional) and "Text" and the sprite objects "Body" (the
// background, cut to the text area), "Right" and "Bottom" (the edge strips)
// and "Corner"; its keys "BindingPos" (the point of the tooltip, as fractions
// of its size, that is put on the target; 0,0), "Properties/ShowDelay" and
// "Properties/FadeInTime" (seconds, 0). A description that is missing or
// lacks a required child gives a tooltip that never shows. It updates with
// its screen and hides when the screen is deactivated; its owner draws it.
class Tooltip : public ScreenEventSink {
public:
    // The description at the settings path.
    Tooltip(Screen& screen, const std::string& settingsPath);
    ~Tooltip() override;
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // Shows the texts, after the delay and fading in, unless they are shown
    // already or another tooltip is shown. Without a header the header line
    // (where there is one) shows the text; both empty hide the tooltip.
    void Show(const std::string& text, const std::string& header);
    void Hide();
    // A new point starts the delay and the fade again.
    void SetBindingPos(const FloatPoint& point);
    // In the screen's projection, once the delay has passed.
    void Draw();

    void OnScreenDeactivated(Screen* screen) override;
    void OnScreenUpdate(Screen* screen, float seconds) override;

    // The world point the tooltip is bound to; (0, 0) follows the mouse.
    void SetTargetPosition(const FloatPoint& target) { targetPosition_ = target; }
    // Lets the tooltip leave the screen.
    void SetNoClamp(bool noClamp) { noClamp_ = noClamp; }
    // Null when the description was missing or incomplete.
    TPanel* GetPanel() const { return panel_.Get(); }
    float GetDelayLeft() const { return delayLeft_; }

private:
    void LoadDescription(const std::string& settingsPath);
    void PlaceTexts(const std::string& text, const std::string& header);
    void AdvanceDelayAndFade(float seconds);
    void LayOut();
    bool HasText() const;
    // The size of the text area, in whole pixels.
    FloatPoint MeasureTextArea() const;
    FloatPoint GetTarget() const;
    FloatRect ClampToScreen(FloatRect rect) const;
    void FitParts(float width, float height);

    Screen* screen_;
    RefCounterPtr<TPanel> panel_;
    RefCounterPtr<TText> text_;
    RefCounterPtr<TText> header_;
    RefCounterPtr<TSpriteBase> body_;
    RefCounterPtr<TSpriteBase> right_;
    RefCounterPtr<TSpriteBase> bottom_;
    RefCounterPtr<TSpriteBase> corner_;
    FloatPoint targetPosition_;
    FloatPoint bindingPos_;
    std::string currentHeader_;
    std::string currentText_;
    float fadeInTime_ = 0.0f;
    float showDelay_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool noClamp_ = false;
    EventSubscription screenSubscription_;
};

}  // namespace kol
