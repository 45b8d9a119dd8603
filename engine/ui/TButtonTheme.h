#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/TControlMask.h"
#include "engine/render/Texture.h"

namespace kol {

class Screen;

// The visual states of buttons, check boxes and slider thumbs.
inline constexpr int kButtonStateNormal = 0;
inline constexpr int kButtonStateMouseOver = 1;
inline constexpr int kButtonStatePressed = 3;
inline constexpr int kButtonStateGrayed = 5;

namespace impl {

// One look of a control: a texture for each state (every piece a frame),
// the frame settings, the cross-fade flag and an optional hit mask.
class TButtonTheme : public RefCounter {
public:
    // The cross-fade between normal and mouse over takes this long.
    static constexpr float kFadeTime = 0.2f;

    // Reads the look from the control's element: "Source{ff}" + suffix names
    // the images (suffixes "_s" normal, "_m" mouse over, "_p" pressed, "_g"
    // or else "_d" grayed); the frame keys are read plain, then with the
    // suffix overriding them. A missing normal image gives an invisible look
    // that still takes input through its mask. Throws the node's missing-key
    // error for "Source{ff}" when neither the image name nor a mask is given.
    static RefCounterPtr<TButtonTheme> ReadTheme(const SettingsNode& settings, const std::string& suffix,
                                                 Screen& screen);

    TButtonTheme(const RefCounterPtr<Texture>& normal, float frameRate, bool loop)
        : frameRate_(frameRate), loop_(loop), normal_(normal) {}

    // The texture shown in the state, with the fallbacks: mouse over and
    // grayed fall back to normal, pressed to mouse over, then normal.
    const RefCounterPtr<Texture>& GetTexture(int state) const;
    // The largest width and height among the first frames of the four looks.
    IntSize GetSize() const;
    const RefCounterPtr<Texture>& GetNormalTexture() const { return normal_; }
    // Null without a mask of the theme's own.
    const RefCounterPtr<TControlMask>& GetMask() const { return mask_; }
    float GetFrameRate() const { return frameRate_; }
    bool IsLooping() const { return loop_; }
    bool IsFading() const { return fade_; }

private:
    RefCounterPtr<Texture> mouseOver_;
    RefCounterPtr<Texture> pressed_;
    RefCounterPtr<Texture> grayed_;
    RefCounterPtr<TControlMask> mask_;
    float frameRate_;
    bool loop_;
    bool fade_ = true;
    RefCounterPtr<Texture> normal_;
};

// The size of the texture's first frame; 0 x 0 without a texture.
IntSize GetFirstFrameSize(const Texture* texture);

// The hit mask of a control: "SourceMask{ff}" + suffix names it, else the
// image "Source{ff}" + suffix + "_mask"; a name "rect:w,h" is a rectangle.
// "MaskPosition{ff}" + suffix (scaled, anchors ignored) is its offset. Without
// a mask image: null when optional and the offset is (0, 0), else a rectangle
// of the given size at the offset. An image mask must be an L8 image (black
// pixels hit), as TControlImageMask demands.
RefCounterPtr<TControlMask> ReadControlMask(const SettingsNode& settings, const std::string& suffix,
                                            int width, int height, bool optional);

}  // namespace impl
}  // namespace kol
