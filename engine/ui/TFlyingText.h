#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TText.h"

namespace kol {

// A text that drifts at a constant velocity and fades at a constant rate
// (points and messages popping up over the board). Besides the keys of a
// TText, which the inner text reads: "FlySpeed" ("x,y" design pixels per
// second; a missing second number is 0) and "FadeSpeed" (alpha per second).
// The flight uses position slot 1 and alpha component 1 of the text graphic,
// so that the XML's position and alpha stay its base.
class TFlyingText : public TObject {
public:
    static constexpr int kFlightSlot = 1;

    TFlyingText(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    // A copy of the inner text with the same speeds: game code positions the
    // copy of a template and hands it to a fading-effect list.
    TFlyingText(const TFlyingText& other);
    TFlyingText& operator=(const TFlyingText&) = delete;

    void SetParentLink(TParentObjectLink* parent) override;
    void Reload() override { text_->Reload(); }
    RefCounterPtr<TObject> Clone() override;
    // Back to the start of the flight: no offset, full alpha.
    void Reset() override;
    // Moves by the fly speed and fades by the fade speed, then updates the text.
    void Update(float seconds) override;
    void Draw() override { text_->Draw(); }
    Graphic* GetGraphic() override { return text_->GetGraphic(); }

    TText& GetText() const { return *text_; }
    FloatPoint GetFlySpeed() const { return flySpeed_; }
    float GetFadeSpeed() const { return fadeSpeed_; }

private:
    RefCounterPtr<TText> text_;
    FloatPoint flySpeed_;
    float fadeSpeed_;
};

}  // namespace kol
