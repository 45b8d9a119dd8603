/*
 * Fades the border sprites of every board cell that has a border drawer. The constructor gathers
 * the sprites and sets the starting alpha. Each Update first raises their additive grey until the
 * white end, then moves their alpha linearly toward the final value, and sets that value once the
 * time is over. The static WhiteAt gives the grey for a moment of the fade.
 */
#include "game/board/cells/CellDrawerFrameFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Color.h"
#include "game/board/cells/CellDrawerBorder.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FindCellDrawerAt.h"

namespace Ombrion {

namespace {

constexpr int kAdditiveColorMode = 1;

}  // namespace

CellDrawerFrameFade::CellDrawerFrameFade(const kol::RefCounterPtr<kol::SettingsNode>& settings,
                                         const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context) {
    // With null settings the fields keep their defaults: no time, fading in, no white.
    if (settings) {
        direction_ = settings->GetInt("FrameFadeDirection", 1);
        fadeTime_ = settings->GetFloat("FrameFadeDuration", settings->GetFloat("Duration", 0.0f));
        startPercent_ = settings->GetFloat("FrameFadeStartPercent", 0.0f);
        whiteEndPercent_ = settings->GetFloat("FrameFadeWhiteEndPercent", 1.0f);
        maxWhite_ = settings->GetFloat("FrameFadeMaxWhite", 0.0f);
    }
    const Field& field = context->GetField();
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            kol::RefCounterPtr<CellDrawerBorder> border;
            if (FindCellDrawerAt(context->GetFieldDrawer(), {x, y}, border)) {
                images_.emplace_back(&border->GetSprite());
            }
        }
    }
    // Starts at the opposite end of the fade, so a fade-in begins invisible and any other
    // direction begins opaque.
    SetAlpha(direction_ > 0 ? 0.0f : 1.0f);
}

uint8_t CellDrawerFrameFade::WhiteAt(float elapsed, float whiteEnd, float maxWhite) {
    if (whiteEnd <= 0.0f) {
        return 0;
    }
    // Grows linearly up to maxWhite at whiteEnd and holds there: maxWhite 0.5, whiteEnd 2 and
    // elapsed 1 give round(63.75) = 64; elapsed 3 is taken as 2 and gives 128.
    const float grey = std::round(maxWhite * 255.0f * std::min(elapsed, whiteEnd) / whiteEnd);
    return static_cast<uint8_t>(std::clamp(grey, 0.0f, 255.0f));
}

bool CellDrawerFrameFade::Update(float dt) {
    elapsed_ += dt;
    const float whiteEnd = fadeTime_ * whiteEndPercent_;
    // Past the white end the grey is no longer set, so the last grey set stays on the pieces.
    if (elapsed_ <= whiteEnd) {
        const uint8_t grey = WhiteAt(elapsed_, whiteEnd, maxWhite_);
        for (const kol::RefCounterPtr<kol::CapableGraphic>& image : images_) {
            image->SetColor({grey, grey, grey, 255}, kAdditiveColorMode);
        }
    }
    if (fadeTime_ <= 0.0f || elapsed_ > fadeTime_) {
        SetAlpha(GetFinalAlpha());
        return false;
    }
    // Only the part of the step after the start counts, so that the change
    // takes the whole time from the start to the end.
    const float changeTime = (1.0f - startPercent_) * fadeTime_;
    // Example: time 2 and start 0.25 give a change time of 1.5; a step of 0.1 ending at 0.55
    // counts only 0.05, adding 0.05 / 1.5 ≈ 0.033 to each alpha.
    const float changing = std::min(dt, elapsed_ - fadeTime_ * startPercent_);
    if (changing <= 0.0f || changeTime <= 0.0f) {
        return true;
    }
    for (const kol::RefCounterPtr<kol::CapableGraphic>& image : images_) {
        const float alpha = image->GetAlpha(0) + changing * static_cast<float>(direction_) / changeTime;
        image->SetAlpha(std::clamp(alpha, 0.0f, 1.0f), 0);
    }
    return true;
}

void CellDrawerFrameFade::SetAlpha(float alpha) {
    for (const kol::RefCounterPtr<kol::CapableGraphic>& image : images_) {
        image->SetAlpha(alpha, 0);
    }
}

}  // namespace Ombrion
