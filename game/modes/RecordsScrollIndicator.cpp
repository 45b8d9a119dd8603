/*
 * Draws the knob of a scrollbar over the records list. The constructor takes the "ScrollTop" and
 * "ScrollBottom" images out of the screen's list so that only Draw shows them, then reads the
 * knob's settings. Size cuts the knob to the share of rows in view and works out the track length,
 * Place moves the knob along that track, and Fade ramps the alpha of both images. Without a top
 * image every method does nothing.
 */
#include "game/modes/RecordsScrollIndicator.h"

#include <algorithm>

#include "engine/graphics/ObjectPlacement.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/stdscreens/ScreenObjects.h"

namespace Ombrion {

RecordsScrollIndicator::RecordsScrollIndicator(kol::TObjectList& objects)
    : top_(kol::FindOptionalObject<kol::TImage>(objects, "ScrollTop")),
      bottom_(kol::FindOptionalObject<kol::TImage>(objects, "ScrollBottom")) {
    if (top_) {
        // Removed so that the screen's own pass does not draw it; Draw draws it instead.
        objects.Remove(*top_);
    }
    if (bottom_) {
        objects.Remove(*bottom_);
        if (top_) {
            // Size later sets the first y position of the linked bottom image to the knob height.
            bottom_->SetParentLink(top_.Get());
        } else {
            bottom_ = nullptr;
        }
    }
    ReadSettings();
}

void RecordsScrollIndicator::ReadSettings() {
    if (!top_) {
        return;
    }
    // Place measures from this origin.
    topOrigin_ = kol::SumPlacementOffsets(top_->GetGraphic()->GetPlacement().positions);
    kol::RefCounterPtr<kol::SettingsNode> properties;
    if (top_->GetSettings()->GetChild("Properties", true, properties)) {
        minKnobHeight_ = properties->GetFloat("MinHeight", minKnobHeight_);
        scrollHeight_ = properties->GetFloat("ScrollHight{ff}", scrollHeight_);
        const float fadeTime = properties->GetFloat("FadeTime", 0.5f);
        // A fade time of 0.5 s gives a rate of 2 per second; a fade time of 0 or less gives 1000
        // per second, which is near instant.
        fadeRate_ = fadeTime > 0.0f ? 1.0f / fadeTime : 1000.0f;
    }
    // The indicator starts fully transparent.
    SetAlpha(0.0f);
}

void RecordsScrollIndicator::Size(int32_t visibleRows, int32_t totalRows) {
    if (!top_) {
        return;
    }
    kol::SpriteBase& knob = *top_->GetSprite();
    // The full source rectangle is restored first, so a second call to Size does not cut a knob
    // that is already cut.
    knob.SetSourceRect({0, 0, knob.GetWidth(), knob.GetHeight()});
    const kol::FloatRect bounds = top_->GetGraphic()->GetBounds(false);
    const float height = bounds.bottom - bounds.top;
    float knobHeight = height;
    // The knob stays at full height unless there are more than visibleRows + 1 rows. With height
    // 100, a minimum of 6, 10 rows and 44 total: 6 + 94 * 11 / 44 = 29.5, so 0.295 of the sprite
    // shows.
    if (visibleRows + 1 < totalRows && height > 0.0f) {
        knobHeight = minKnobHeight_ + (height - minKnobHeight_) * static_cast<float>(visibleRows + 1) /
                                          static_cast<float>(totalRows);
        kol::Sprite::SetVisiblePart(knob, kol::kFillTopBottom, 0.0f, knobHeight / height);
    }
    // The track is the scroll height less the knob, and less the bottom image when there is one.
    trackLength_ = scrollHeight_ - knobHeight;
    if (bottom_) {
        bottom_->GetGraphic()->GetPlacement().positions[0].y = knobHeight;
        const kol::FloatRect bottom = bottom_->GetGraphic()->GetBounds(false);
        trackLength_ -= bottom.bottom - bottom.top;
    }
}

void RecordsScrollIndicator::Place(float share) {
    if (top_) {
        top_->GetGraphic()->GetPlacement().positions[0].y = topOrigin_.y + trackLength_ * share;
    }
}

void RecordsScrollIndicator::Fade(float seconds, bool dragging) {
    if (top_) {
        // At a rate of 2 per second, 0.1 s moves the alpha by 0.2 toward 1 while dragging and
        // toward 0 otherwise.
        SetAlpha(std::clamp(alpha_ + seconds * fadeRate_ * (dragging ? 1.0f : -1.0f), 0.0f, 1.0f));
    }
}

void RecordsScrollIndicator::SetAlpha(float alpha) {
    alpha_ = alpha;
    // This dereferences top_ without a check; ReadSettings and Fade check it before calling.
    top_->GetSprite()->SetAlpha(alpha_, 0);
    if (bottom_) {
        bottom_->GetSprite()->SetAlpha(alpha_, 0);
    }
}

void RecordsScrollIndicator::Draw() const {
    if (!top_) {
        return;
    }
    top_->Draw();
    if (bottom_) {
        bottom_->Draw();
    }
}

}  // namespace Ombrion
