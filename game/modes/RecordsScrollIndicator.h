#pragma once

#include <cstdint>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectList.h"

namespace Ombrion {

// The scroll indicator of the records list: the optional images "ScrollTop"
// and "ScrollBottom" of the screen, taken out of its list to be drawn over
// the rows. The top image is the knob, cut to the share of the rows in view
// but no shorter than its "MinHeight"; the bottom image hangs below it. The
// knob runs down a track of "ScrollHight" less its own length as the list
// scrolls, and fades in while the list is dragged and out after, each in
// "FadeTime" seconds (the settings of the knob's "Properties"). Without
// "ScrollTop" there is no indicator, and "ScrollBottom" alone is dropped.
class RecordsScrollIndicator {
public:
    explicit RecordsScrollIndicator(kol::TObjectList& objects);

    // Cuts the knob for the rows in view among all the list's rows.
    void Size(int32_t visibleRows, int32_t totalRows);
    // Moves the knob to the share of its track, 0 at the top and 1 at the bottom.
    void Place(float share);
    // Fades in while the list is dragged, out otherwise.
    void Fade(float seconds, bool dragging);
    void Draw() const;

    float GetAlpha() const { return alpha_; }

private:
    void ReadSettings();
    void SetAlpha(float alpha);

    kol::RefCounterPtr<kol::TImage> top_;
    kol::RefCounterPtr<kol::TImage> bottom_;
    float minKnobHeight_ = 6.0f;
    float scrollHeight_ = 380.0f;
    float fadeRate_ = 2.0f;
    float trackLength_ = 0.0f;
    float alpha_ = 0.0f;
    kol::FloatPoint topOrigin_;
};

}  // namespace Ombrion
