#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Graphic.h"
#include "engine/media/CadiSound.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/ui/TrailEffectEventSink.h"
#include "game/ui/TrailSpec.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

// Particle trails that fly from a point of a screen to a target on it (a
// panel's icon, the time bar), on a path bent toward a random control point
// beside the way and pulled toward the target, and tell their listeners when
// one arrives. Each trail runs a copy of a particle emitter of the screen's
// object tree; the trail effects advance and draw the copies themselves, so
// that the trails fly over everything the screen draws, and never hand them
// to the screen's object list.
//
// Settings (the node given, a mode screen's "Properties"), in world units per
// second scaled by the graphics set: "TrailMagnetMin" (200), above 0, and
// "TrailMagnetMax" (1000), at least the minimum: the bounds of the pull
// toward the target. A trail's side pull toward its control point is at most
// half its target pull, so every trail arrives.
class TrailEffects : public kol::EventSourceT<TrailEffectEventSink> {
public:
    // What a trail is doing now.
    struct TrailState {
        kol::FloatPoint start;
        kol::FloatPoint position;
        kol::FloatPoint control;
        float targetSpeed = 0.0f;
        float sideSpeed = 0.0f;
        bool arrived = false;
    };

    // The screen outlives the trail effects. Throws kol::Exception for
    // magnet speeds that could keep a trail from arriving.
    TrailEffects(kol::TScreen& screen, const kol::SettingsNode& settings);
    ~TrailEffects() override;
    TrailEffects(const TrailEffects&) = delete;
    TrailEffects& operator=(const TrailEffects&) = delete;

    // A trail between two points of the screen's world. False when the
    // screen has no particle emitter of the request's name: no trail is made.
    bool Start(const kol::FloatPoint& start, const kol::FloatPoint& target, TrailSpec request);
    // A trail from a point of the screen's world to a target that may move;
    // the trail keeps what the target's Attach answered and hands it to
    // Detach at the arrival. The start sound plays (unless the machine is
    // slow) even when no trail is made. Throws for a null target or a time
    // factor that is not above 0.
    bool StartBound(TrailSpec request, const kol::RefCounterPtr<UIBinding>& target,
                    const kol::FloatPoint& start);

    // One frame of every trail, in the order they started.
    void Update(float seconds);
    // Drops every trail at once; their targets hold nothing back any more.
    void Clear();
    // Each trail's follower, then its emitter, in the order they started.
    void Draw();

    float GetMagnetMin() const { return magnetMin_; }
    float GetMagnetMax() const { return magnetMax_; }
    // Trails flying or, arrived, still showing their last particles.
    size_t GetTrailCount() const { return trails_.size(); }
    TrailState GetTrailState(size_t index) const;
    const kol::RefCounterPtr<kol::TParticleEmitter>& GetTrailEmitter(size_t index) const {
        return trails_.at(index).emitter;
    }

private:
    struct Trail {
        kol::FloatPoint start;
        kol::RefCounterPtr<UIBinding> target;
        kol::FloatPoint position;
        kol::RefCounterPtr<kol::TParticleEmitter> emitter;
        kol::RefCounterPtr<kol::CapableGraphic> follower;
        kol::FloatPoint control;
        float targetSpeed = 0.0f;
        float sideSpeed = 0.0f;
        float timeFactor = 1.0f;
        kol::RefCounterPtr<kol::CadiSound> startSound;
        std::string arrivalSound;
        int attachToken = 0;
        bool arrived = false;
    };

    void DrawPath(Trail& trail, const kol::FloatPoint& goal, const TrailSpec& request) const;
    kol::RefCounterPtr<kol::CadiSound> PlayStartSound(const std::string& event) const;
    kol::RefCounterPtr<kol::TParticleEmitter> CopyEmitter(const std::string& name, float zoom) const;
    kol::FloatPoint GetTargetInWorld(const UIBinding& target) const;
    // Moves the trail along its path; true when it arrived in this step.
    bool Fly(Trail& trail, float seconds) const;
    void StopStartSoundWhenDone(Trail& trail) const;
    void Arrive(size_t index);
    // An arrived trail's emitter runs out; false once its particles are gone.
    static bool FadeOut(Trail& trail, float seconds);

    kol::TScreen* screen_;
    float magnetMin_ = 200.0f;
    float magnetMax_ = 1000.0f;
    std::vector<Trail> trails_;
};

}  // namespace Ombrion
