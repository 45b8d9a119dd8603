#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/AnimateTraveling.h"
#include "engine/media/ParticleEffectCache.h"
#include "engine/media/ParticleEmitter.h"
#include "engine/media/ParticleEmitterEventSink.h"
#include "engine/render/RendererClock.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TSound.h"

namespace kol {

// The rectangle a particle emitter is scattered in.
enum class CoordinateSpace { None = 0, Parent = 1, Screen = 2, World = 3 };

// "world", "screen" or "true", "parent"; anything else is none.
CoordinateSpace ParseCoordinateSpace(const std::string& text);

// A particle emitter of an effects file on a screen. Keys, in the order read:
// "AlwaysActive" (advance by the renderer's own clock, also while the screen
// stands still), "SpeedMult" (1), "Optional" (with the low-performance switch:
// a disabled emitter, nothing loaded), "Source{ff}", "EmitterName{ff}" (empty:
// the file's last emitter), the placement keys, "RandomPos" (a coordinate
// space to scatter the emitter in at its start and every restart), "Scale{ff}",
// "StartDelay" (a range "a-b" drawn once per object), "RestartNotAliveDelay"
// (-1: never), "RestartPeriod" (a range of emission lengths), the back end's
// keys, "TravelPath" (numbers taken in pairs as steps of a path),
// "TravelMode" ("cycle", "twoway", "twowaycycle", else stop at the end),
// "TravelSpeed" and a "Sound" child played at every start and restart.
class TParticleEmitter : public TObject, public ParticleEmitterEventSink {
public:
    TParticleEmitter(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    // A new emitter of the source's file with the source's settings, delays
    // and travel; it waits its start delay in full and scatters anew.
    TParticleEmitter(const TParticleEmitter& source);
    TParticleEmitter& operator=(const TParticleEmitter&) = delete;
    ~TParticleEmitter() override;

    void Reload() override {}
    // Reads the settings again: a fresh emitter with a fresh start delay.
    RefCounterPtr<TObject> Clone() override;
    // Starts the effect over, back at the beginning of its travel.
    void Reset() override;
    void Update(float seconds) override;
    // Draws once the start delay has run out.
    void Draw() override;
    Graphic* GetGraphic() override { return emitter_.Get(); }

    ParticleEmitter& GetEmitter() const { return *emitter_; }
    CoordinateSpace GetRandomSpace() const { return randomSpace_; }
    float GetSpeedMultiplier() const { return speedMultiplier_; }
    void SetSpeedMultiplier(float multiplier) { speedMultiplier_ = multiplier; }
    bool HasTravel() const { return travel_.Get() != nullptr; }
    int GetTravelMode() const { return travelMode_; }
    const std::vector<FloatPoint>& GetTravelPath() const { return travelPath_; }
    TSound* GetSound() const { return sound_.Get(); }

    void OnParticleEmitterStarted(ParticleEmitter& emitter) override;
    void OnParticleEmitterRestarted(ParticleEmitter& emitter) override;

private:
    void CreateEmitter(SettingsNode& settings);
    void ReadEmitterSettings(SettingsNode& settings);
    void ReadTravel(const SettingsNode& settings);
    void Attach();
    void PlaceRandomly();
    // The travel from the start point again, at the beginning of its path.
    void RestartTravel(const FloatPoint& start);
    FloatRect GetRandomRect() const;

    impl::SharedParticleEffectCache cache_;
    RefCounterPtr<ParticleEmitter> emitter_;
    CoordinateSpace randomSpace_ = CoordinateSpace::None;
    bool randomPositionPending_ = true;
    float speedMultiplier_ = 1.0f;
    RefCounterPtr<AnimateTraveling> travel_;
    FloatPoint travelStart_;
    int travelMode_ = kTravelStop;
    float travelSpeed_ = 0.0f;
    std::vector<FloatPoint> travelPath_;
    RefCounterPtr<RendererClock> alwaysActiveClock_;
    RefCounterPtr<TSound> sound_;
    EventSubscription emitterSubscription_;
};

}  // namespace kol
