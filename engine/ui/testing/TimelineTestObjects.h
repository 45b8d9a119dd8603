#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/StoredCapabilities.h"
#include "engine/ui/TimelineObject.h"

namespace kol::testing {

// A capable graphic that keeps what it is given, with bounds of a fixed size
// at its placement.
class ValueGraphic : public StoredCapabilities<CapableGraphic> {
public:
    explicit ValueGraphic(const FloatPoint& size = {}) : StoredCapabilities(FloatPoint{}), size_(size) {}

    void SetBlending(int /*operation*/, int /*sourceFactor*/, int /*destinationFactor*/) override {}
    void GetBlending(int* operation, int* sourceFactor, int* destinationFactor) const override {
        WriteBlending({}, operation, sourceFactor, destinationFactor);
    }
    void SetInterpolation(bool /*on*/) override {}
    bool GetInterpolation() const override { return true; }
    void Draw() override {}
    FloatRect GetBounds(bool withTranslations) const override {
        const FloatPoint topLeft = GetPlacement().GetTopLeft(size_.x, size_.y, withTranslations);
        return {topLeft.x, topLeft.y, topLeft.x + size_.x, topLeft.y + size_.y};
    }

private:
    FloatPoint size_;
};

// A timeline sprite of a number of frames over a value graphic, keeping the
// frame, rate and pivot it is given.
class FramedSprite : public TimelineSprite {
public:
    explicit FramedSprite(int frameCount) : frameCount_(frameCount) {}

    int GetFrameCount() const override { return frameCount_; }
    void SetFrame(float frame, float rate) override {
        this->frame = frame;
        this->rate = rate;
    }
    float GetFrame() const override { return frame; }
    void SetPivot(const FloatPoint& pivot) override { this->pivot = pivot; }
    FloatPoint GetPivot() const override { return pivot; }
    CapableGraphic& GetGraphic() const override { return *graphic; }

    RefCounterPtr<ValueGraphic> graphic = MakeRef<ValueGraphic>();
    float frame = -1.0f;
    float rate = -1.0f;
    FloatPoint pivot{-1.0f, -1.0f};

private:
    int frameCount_;
};

// A timeline effect that writes the records it plays into a list ("sound
// name", "particle name").
class RecordingEffect : public TimelineEffect {
public:
    void PlayEffects(const std::vector<EffectRecord>& records) override {
        for (const EffectRecord& record : records) {
            played.push_back((record.type == EffectRecord::kParticle ? "particle " : "sound ") + record.name);
        }
    }

    std::vector<std::string> played;
};

}  // namespace kol::testing
