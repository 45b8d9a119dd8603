#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Graphic.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// Fades the board's border pieces in ("FrameFadeDirection" above 0) or out
// over "FrameFadeDuration" seconds (default "Duration"): the alpha starts
// changing at "FrameFadeStartPercent" of that time, while the pieces brighten
// additively to the grey "FrameFadeMaxWhite" (0 to 1) until
// "FrameFadeWhiteEndPercent" of it. A time of 0 or below gives the final
// alpha in the first update.
class CellDrawerFrameFade : public CellDrawer {
public:
    // settings may be null: the defaults apply (no time, fading in).
    CellDrawerFrameFade(const kol::RefCounterPtr<kol::SettingsNode>& settings,
                        const kol::RefCounterPtr<FieldDrawContext>& context);

    // False once the fade's time is over.
    bool Update(float dt) override;

    // The additive grey of the pieces elapsed seconds into the fade, while it grows.
    static uint8_t WhiteAt(float elapsed, float whiteEnd, float maxWhite);

private:
    void SetAlpha(float alpha);
    float GetFinalAlpha() const { return direction_ > 0 ? 1.0f : 0.0f; }

    std::vector<kol::RefCounterPtr<kol::CapableGraphic>> images_;
    float fadeTime_ = 0.0f;
    float elapsed_ = 0.0f;
    float startPercent_ = 0.0f;
    float whiteEndPercent_ = 1.0f;
    float maxWhite_ = 0.0f;
    int direction_ = 1;
};

}  // namespace Ombrion
