#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Text.h"
#include "engine/screens/CursorEffectLayer.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/FadingEffects.h"
#include "engine/ui/TCursor.h"
#include "engine/ui/TObjectList.h"

namespace kol::impl {

// The topmost layer of the screen manager and the context's cursor manager:
// it draws the cursor that screens and controls ask for, one of the drawn
// cursors of "framework/TCursor" or else the system cursor, with the effects
// of its clicks, and, for debugging, the frame rate at the top of the window.
// Without "framework/TCursor" the system cursor is always shown. Active from
// construction on.
class CursorScreen : public Screen, public CursorManagerImpl, public CursorEffectLayer {
public:
    // Registers as the context's cursor manager; shows the frame rate when
    // the program runs with the "debug" switch.
    explicit CursorScreen(const RefCounterPtr<GameContext>& context);
    ~CursorScreen() override;

    void SetCursorVisible(bool visible) override;
    bool IsCursorVisible() const override { return visible_; }
    bool IsCustomCursorShown() const override { return visible_ && current_; }
    // Only the names of drawn cursors of the set are known.
    bool SetCursor(const std::string& name, bool systemCursor) override;
    void AddCursorEffect(const RefCounterPtr<FadingEffect>& effect) override;

    // Shows the frame rate from now on in the font "FPS14"; a font that
    // cannot be made leaves it out.
    void ShowFrameRate();

    // Replaces itself with a new cursor layer over the same context.
    void Reload(ProgressInfo progress) override;
    // Applies the last request, animates the cursor, renews the frame-rate
    // text and, with the debug log on, logs the rate every ten seconds.
    void Update() override;
    // The frame rate, then the click effects and the drawn cursor while the
    // mouse is in the window. No frame stamp of its own.
    void Render() override;

    // Null while the system cursor is used.
    TCursor* GetCurrentCursor() const { return current_.Get(); }
    // Null unless the frame rate is shown.
    Text* GetFrameRateText() const { return frameRate_.Get(); }

private:
    void ApplyCursorState();
    // The cursor whose settings path ends with the name; null when none.
    RefCounterPtr<TCursor> FindCursor(const std::string& name) const;
    std::string MakeRateText() const;
    void UpdateFrameRate(float seconds);
    bool IsMouseInside() const;

    RefCounterPtr<TObjectList> cursors_;
    bool dirty_ = true;
    bool systemCursor_ = true;
    bool visible_ = true;
    std::string requested_;
    RefCounterPtr<TCursor> current_;
    RefCounterPtr<Text> frameRate_;
    float logCountdown_ = 0.0f;
    FadingEffectList effects_;
};

}  // namespace kol::impl
