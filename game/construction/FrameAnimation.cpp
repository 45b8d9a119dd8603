#include "game/construction/FrameAnimation.h"

#include <cmath>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLocator.h"
#include "game/construction/PlacedImage.h"

namespace Ombrion {

FrameAnimation::FrameAnimation(kol::TScreen& screen, const std::string& templateName, std::string suffix,
                               const kol::FloatPoint& position)
    : screen_(screen), suffix_(std::move(suffix)), position_(position) {
    kol::SettingsNode& description = *screen.GetDescription().node;
    const kol::RefCounterPtr<kol::SettingsNode> animation = description.GetChildRequired(templateName);
    frameRate_ = animation->GetFloat("FrameRate{ff}", 0.0f);
    if (!std::isfinite(frameRate_) || frameRate_ < 0.0f) {
        kol::ThrowException("The frame rate of " + animation->GetPath() +
                            " is not a number of frames per second.");
    }
    frameCount_ = animation->GetInt("Frames{ff}", 0);
    frameTemplate_ = description.GetChildRequired(templateName + "/FrameTemplate");
    StartLoader();
}

FrameAnimation::~FrameAnimation() {
    // The loader uses the graphic cache and a rendering context of its own;
    // once it has ended, the routine and its textures go here, on the main thread.
    loaderThread_->StopAndJoin();
}

void FrameAnimation::StartLoader() {
    loaderRoutine_ = kol::MakeRef<kol::GraphicCacheThreadRoutine>(screen_.GetContext().GetGraphicCache(), "");
    for (int32_t frame = 0; frame < frameCount_; ++frame) {
        loaderRoutine_->Enqueue(kol::ResourceLocator(GetFrameSource(frame)));
    }
    loaderThread_ = kol::MakeRef<kol::Thread>(loaderRoutine_);
}

std::string FrameAnimation::GetFrameSource(int32_t frame) const {
    return frameTemplate_->GetString("Source{ff}") + suffix_ + "/" + std::to_string(frame);
}

int32_t FrameAnimation::GetDueFrame() const {
    // In double, so that a long run at a high rate loses no whole frame; past
    // the last frame the count stands for every later one.
    const double due = std::floor(static_cast<double>(elapsed_) * static_cast<double>(frameRate_));
    if (due >= frameCount_) {
        return frameCount_;
    }
    return due < 0.0 ? -1 : static_cast<int32_t>(due);
}

void FrameAnimation::Update(float seconds) {
    elapsed_ += seconds;
    const int32_t frame = GetDueFrame();
    if (frame == currentFrame_ || frame < 0 || frame >= frameCount_) {
        return;
    }
    currentImage_ = MakePlacedImage(screen_, frameTemplate_, GetFrameSource(frame), position_);
    currentFrame_ = frame;
}

void FrameAnimation::Draw() {
    if (currentImage_) {
        currentImage_->Draw();
    }
}

}  // namespace Ombrion
