#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/platform/WorldProjection.h"

namespace kol {

class AnimationLibrary;
class Screen;
class TimelineAnimation;
class TimelineMovableObject;

// The tracks of a timeline: one animatable property each, applied in this
// order at every frame.
inline constexpr int kSpeedTrack = 0;
inline constexpr int kPositionTrack = 1;
inline constexpr int kPivotTrack = 2;
inline constexpr int kRotationTrack = 3;
inline constexpr int kScaleTrack = 4;
inline constexpr int kAlphaTrack = 5;
inline constexpr int kSpriteFrameTrack = 6;
inline constexpr int kEffectTrack = 7;
inline constexpr int kTrackCount = 8;

// One effect of an effect key frame: a sound event ("~" in front of the name
// stops that event's sounds) or the id of a particle-emitter T-object.
struct EffectRecord {
    static constexpr int kSound = 0;
    static constexpr int kParticle = 1;

    int type = kSound;
    std::string name;

    friend bool operator==(const EffectRecord&, const EffectRecord&) = default;
};

// What a timeline animation moves or triggers. The type name matches an
// object with its "ObjectAnimation" in the data; the supported tracks decide
// which key frames the object takes.
class TimelineObject : public RefCounter {
public:
    virtual std::string GetTypeName() const = 0;
    // Appends the track numbers of the key frames the object takes.
    virtual void GetSupportedTracks(std::vector<int>& tracks) const = 0;
    // The part an editing view picks and drags; null for most objects.
    virtual TimelineMovableObject* GetMovableObject() { return nullptr; }
    // Called after every application of a frame.
    virtual void OnFrameApplied() {}
};

// How long one frame of its animation lasts.
class TimelineSpeed : public TimelineObject {
public:
    explicit TimelineSpeed(float frameTime) : frameTime_(frameTime) {}

    std::string GetTypeName() const override { return "TimelineSpeed"; }
    void GetSupportedTracks(std::vector<int>& tracks) const override { tracks.push_back(kSpeedTrack); }

    // Seconds per frame.
    float GetFrameTime() const { return frameTime_; }
    void SetFrameTime(float frameTime) { frameTime_ = frameTime; }

private:
    float frameTime_;
};

// Plays the records of effect key frames; the base plays nothing.
class TimelineEffect : public TimelineObject {
public:
    std::string GetTypeName() const override { return "TimelineEffect"; }
    void GetSupportedTracks(std::vector<int>& tracks) const override { tracks.push_back(kEffectTrack); }

    virtual void PlayEffects(const std::vector<EffectRecord>& /*records*/) {}
    // Appends the names of the particle effects it can play.
    virtual void ListParticleEffects(std::vector<std::string>& /*names*/) const {}
};

// Something drawn by a capable graphic that the position, rotation, scale and
// alpha tracks move; a sprite of several frames also takes the pivot and
// sprite-frame tracks.
class TimelineSprite : public TimelineObject {
public:
    std::string GetTypeName() const override { return "TimelineSprite"; }
    // Position, pivot, rotation, scale and alpha; the sprite frame with two frames or more.
    void GetSupportedTracks(std::vector<int>& tracks) const override;

    virtual int GetFrameCount() const { return 1; }
    // The frame position and its rate in frames per timeline frame.
    virtual void SetFrame(float /*frame*/, float /*rate*/) {}
    virtual float GetFrame() const { return 0.0f; }
    virtual void SetPivot(const FloatPoint& /*pivot*/) {}
    virtual FloatPoint GetPivot() const { return {}; }
    virtual CapableGraphic& GetGraphic() const = 0;

    // The library's animation of the name bound to this sprite and the effect
    // (none: no effect). A sprite of one frame gets a clone of a template the
    // library keeps for the name. False, and out cleared, when the library has
    // no animation of the name.
    bool CreateAnimation(AnimationLibrary& library, const std::string& name,
                         const RefCounterPtr<TimelineEffect>& effect, RefCounterPtr<TimelineAnimation>& out);
};

class TimelineMovableObjectEventSink {
public:
    virtual ~TimelineMovableObjectEventSink() = default;

    virtual void OnMovableObjectChanged(TimelineMovableObject& /*object*/) {}
};

// The part of a timeline object that an editing view picks and drags in the
// window; it announces every change it makes.
class TimelineMovableObject {
public:
    virtual ~TimelineMovableObject() = default;

    virtual void SetPickable(bool pickable) = 0;
    // True, with the whole-pixel distance from the window point to the
    // object's centre and the position it is moved by, when it can be picked.
    virtual bool Pick(const WindowPoint& point, int& distance, FloatPoint& position) = 0;
    // Moves the object from the start position by the distance between the
    // two window points.
    virtual void Drag(const FloatPoint& startPosition, const WindowPoint& startPoint,
                      const WindowPoint& currentPoint) = 0;
    void NotifyChanged() { events_.Fire(&TimelineMovableObjectEventSink::OnMovableObjectChanged, *this); }
    EventSourceT<TimelineMovableObjectEventSink>& GetEvents() { return events_; }

protected:
    TimelineMovableObject() = default;
    TimelineMovableObject(const TimelineMovableObject&) = delete;
    TimelineMovableObject& operator=(const TimelineMovableObject&) = delete;

private:
    EventSourceT<TimelineMovableObjectEventSink> events_;
};

// A timeline sprite over any capable graphic: its position, rotation, scale
// and alpha are animated (one frame, no pivot). The context is the screen
// whose world projection maps between the window and the world for picking;
// none, and the object cannot be picked. The screen outlives the object.
class TimelineSpriteCapableGraphic : public TimelineSprite, public TimelineMovableObject {
public:
    TimelineSpriteCapableGraphic(const RefCounterPtr<CapableGraphic>& graphic, Screen* context);

    void GetSupportedTracks(std::vector<int>& tracks) const override;
    TimelineMovableObject* GetMovableObject() override { return this; }
    CapableGraphic& GetGraphic() const override { return *graphic_; }

    void SetPickable(bool pickable) override { pickable_ = pickable; }
    bool Pick(const WindowPoint& point, int& distance, FloatPoint& position) override;
    void Drag(const FloatPoint& startPosition, const WindowPoint& startPoint,
              const WindowPoint& currentPoint) override;

private:
    WorldMapping GetMapping() const;

    RefCounterPtr<CapableGraphic> graphic_;
    Screen* context_;
    bool pickable_ = false;
};

}  // namespace kol
