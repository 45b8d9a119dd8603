#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/Thread.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/GraphicCacheThreadRoutine.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TImage.h"

namespace Ombrion {

// An animation of whole images, one per frame, shown one after the other at a
// fixed rate. The screen's layout element of the template name gives
// "FrameRate{ff}" (frames per second, default 0; a negative rate or none
// that is a number is refused) and "Frames{ff}" (default 0);
// its child "FrameTemplate" is the image of every frame, whose source is the
// template's "Source{ff}", the suffix, "/" and the frame number.
//
// Every frame is queued at once for a loader thread that fills the graphic
// cache while the animation plays; a due frame is asked of the cache on the
// main thread, which hands out what the loader stored or loads it there. The
// animation stops and joins its loader before it goes, so that the loader's
// textures are released on the main thread while the cache and the renderer
// still stand.
class FrameAnimation : public kol::RefCounter {
public:
    // Throws the missing-child error when the layout lacks the template or
    // its "FrameTemplate".
    FrameAnimation(kol::TScreen& screen, const std::string& templateName, std::string suffix,
                   const kol::FloatPoint& position);
    ~FrameAnimation() override;
    FrameAnimation(const FrameAnimation&) = delete;
    FrameAnimation& operator=(const FrameAnimation&) = delete;

    // Moves the time on and shows the frame due then; frames passed over
    // within one step are never shown.
    void Update(float seconds);
    // The current frame, when one has been shown.
    void Draw();
    // True once the frame due lies past the last one; at once for no frames.
    bool IsFinished() const { return GetDueFrame() >= frameCount_; }

    int32_t GetFrameCount() const { return frameCount_; }
    float GetFrameRate() const { return frameRate_; }
    // -1 before the first frame.
    int32_t GetCurrentFrame() const { return currentFrame_; }
    const kol::RefCounterPtr<kol::TImage>& GetCurrentImage() const { return currentImage_; }
    std::string GetFrameSource(int32_t frame) const;

private:
    int32_t GetDueFrame() const;
    void StartLoader();

    kol::TScreen& screen_;
    kol::RefCounterPtr<kol::SettingsNode> frameTemplate_;
    std::string suffix_;
    kol::FloatPoint position_;
    kol::RefCounterPtr<kol::TImage> currentImage_;
    float elapsed_ = 0.0f;
    float frameRate_ = 0.0f;
    int32_t frameCount_ = 0;
    int32_t currentFrame_ = -1;
    kol::RefCounterPtr<kol::GraphicCacheThreadRoutine> loaderRoutine_;
    kol::RefCounterPtr<kol::Thread> loaderThread_;
};

}  // namespace Ombrion
