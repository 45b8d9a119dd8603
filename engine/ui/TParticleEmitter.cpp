/*
 * Wraps a particle emitter from an effects file as a screen object. Construction loads the file,
 * or a disabled one for optional emitters in low-performance mode, and creates the emitter. It
 * then reads the placement, delays, scale and travel, adds an optional sound, and attaches the
 * object as the emitter's anchor provider and event sink. Each Update scales the time and, when
 * RandomPos is set, scatters the emitter once on the first update. It then advances the emitter
 * and, while the emitter runs, steps the travel, stopping emission when the travel ends. The
 * emitter's start and restart events play the sound and re-place or rewind the travel.
 */
#include "engine/ui/TParticleEmitter.h"

#include "engine/core/base/Random.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/media/DisabledParticleEffectsFile.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/LowPerformanceSwitch.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/RangeSetting.h"

namespace kol {

namespace {

float RandomFraction() {
    // Random() divided by the generator's kMax, so the result lies in [0, 1] when Random() returns
    // at most kMax.
    return static_cast<float>(Random()) / static_cast<float>(RandomGenerator::kMax);
}

int ParseTravelMode(const std::string& text) {
    // Matching is exact; empty or unknown text gives kTravelStop.
    if (text == "cycle") {
        return kTravelCycle;
    }
    if (text == "twoway") {
        return kTravelTwoWay;
    }
    if (text == "twowaycycle") {
        return kTravelTwoWayCycle;
    }
    return kTravelStop;
}

// Comma-separated numbers in pairs; a part that is no number counts as 0 and
// an odd last part is dropped.
std::vector<FloatPoint> ParseTravelPath(const std::string& text) {
    const std::vector<std::string> parts = SplitString(text, ',');
    std::vector<FloatPoint> points;
    // Fewer than two parts cannot form a point.
    if (parts.size() < 2) {
        return points;
    }
    const auto number = [](const std::string& part) {
        float value = 0.0f;
        return StringToFloat(part, value) ? value : 0.0f;
    };
    // The loop condition stops before an unpaired last part: "1,2,3" gives only (1,2), and "a,5"
    // gives (0,5).
    for (size_t index = 0; index + 1 < parts.size(); index += 2) {
        points.push_back({number(parts[index]), number(parts[index + 1])});
    }
    return points;
}

}  // namespace

CoordinateSpace ParseCoordinateSpace(const std::string& text) {
    if (text == "world") {
        return CoordinateSpace::World;
    }
    // "true" is accepted as Screen too; all matching is exact.
    if (text == "screen" || text == "true") {
        return CoordinateSpace::Screen;
    }
    if (text == "parent") {
        return CoordinateSpace::Parent;
    }
    return CoordinateSpace::None;
}

// Order matters: the emitter must exist before ReadEmitterSettings and ReadTravel use it, and
// Attach comes last.
TParticleEmitter::TParticleEmitter(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                   TParentObjectLink* parent)
    : TObject(screen, settings, parent), cache_(screen.GetContext().GetRenderer()) {
    if (settings->GetBool("AlwaysActive", false)) {
        // With this clock set, Update uses the clock's delta instead of the seconds it is passed.
        alwaysActiveClock_ = screen.GetContext().GetRenderer()->GetDefaultClock();
    }
    speedMultiplier_ = settings->GetFloat("SpeedMult", 1.0f);
    CreateEmitter(*settings);
    ReadEmitterSettings(*settings);
    ReadTravel(*settings);
    RefCounterPtr<SettingsNode> soundNode;
    if (settings->GetChild("Sound", true, soundNode)) {
        sound_ = MakeRef<TSound>(screen, soundNode);
    }
    Attach();
}

// The cache is fresh; randomPositionPending_ keeps its default of true, so the copy scatters on
// its first update.
TParticleEmitter::TParticleEmitter(const TParticleEmitter& source)
    : TObject(source),
      ParticleEmitterEventSink(),
      cache_(source.GetScreen().GetContext().GetRenderer()),
      randomSpace_(source.randomSpace_),
      speedMultiplier_(source.speedMultiplier_),
      travelStart_(source.travelStart_),
      travelMode_(source.travelMode_),
      travelSpeed_(source.travelSpeed_),
      travelPath_(source.travelPath_),
      alwaysActiveClock_(source.alwaysActiveClock_) {
    // The source's effects file builds a new emitter from the source emitter into emitter_.
    source.emitter_->GetFile().CreateEmitter(*source.emitter_, emitter_);
    if (source.travel_) {
        travel_ = MakeRef<AnimateTraveling>(*source.travel_);
    }
    if (source.sound_) {
        sound_ = MakeRef<TSound>(*source.sound_);
    }
    Attach();
}

TParticleEmitter::~TParticleEmitter() {
    if (emitter_->GetPlacement().anchorProvider == this) {
        emitter_->GetPlacement().anchorProvider = nullptr;
    }
    // After this the emitter no longer reports start and restart events here.
    emitterSubscription_.Reset();
}

void TParticleEmitter::CreateEmitter(SettingsNode& settings) {
    const RefCounterPtr<Renderer>& renderer = GetScreen().GetContext().GetRenderer();
    RefCounterPtr<ParticleEffectsFile> file;
    // Only objects marked Optional are disabled in low-performance mode; all others load their
    // file.
    if (IsLowPerformanceModeOn() && settings.GetBool("Optional", false)) {
        file = MakeRef<DisabledParticleEffectsFile>(renderer);
    } else {
        cache_->GetEffectsFile(ResourceLocator(settings.GetStringRequired("Source{ff}")), file);
    }
    std::string name = settings.GetString("EmitterName{ff}");
    if (name.empty()) {
        // With no name given the last emitter is used; with three emitters that is index 2.
        name = file->GetEmitterName(file->GetEmitterCount() - 1);
    }
    file->CreateEmitterByName(name, emitter_);
}

void TParticleEmitter::ReadEmitterSettings(SettingsNode& settings) {
    ReadPlacementSettings(emitter_->GetPlacement(), settings);
    randomSpace_ = ParseCoordinateSpace(settings.GetString("RandomPos"));
    bool scaleMissing = true;
    // scaleMissing tells an absent key apart from an explicit 1, so the emitter keeps its own
    // scale unless the key is given.
    const float scale = settings.GetFloat("Scale{ff}", 1.0f, &scaleMissing);
    if (!scaleMissing) {
        emitter_->SetScale(scale);
    }
    const FloatRange delay = ParseRange(settings.GetString("StartDelay"), 0.0f);
    // The delay is drawn once: StartDelay "1-3" with a fraction of 0.5 gives 2 seconds.
    emitter_->SetStartDelay(delay.minimum + (delay.maximum - delay.minimum) * RandomFraction());
    emitter_->SetRestartDelay(settings.GetFloat("RestartNotAliveDelay", -1.0f));
    const FloatRange period = ParseRange(settings.GetString("RestartPeriod"), 0.0f);
    // The two ends of RestartPeriod go to SetDuration as a range.
    emitter_->SetDuration(period.minimum, period.maximum);
    emitter_->ReadSettings(settings);
}

void TParticleEmitter::ReadTravel(const SettingsNode& settings) {
    travelPath_ = ParseTravelPath(settings.GetString("TravelPath"));
    travelMode_ = ParseTravelMode(settings.GetString("TravelMode"));
    travelSpeed_ = settings.GetFloat("TravelSpeed", 0.0f);
    // Travel is built only when the path has a point; it starts from the sum of the placement's
    // position offsets.
    if (!travelPath_.empty()) {
        RestartTravel(SumPlacementOffsets(emitter_->GetPlacement().positions));
    }
}

void TParticleEmitter::Attach() {
    emitter_->GetPlacement().anchorProvider = this;
    emitter_->GetPlacement().integerPositions = false;
    // This routes the emitter's start and restart events to the handlers below.
    emitterSubscription_ = EventSubscription(*emitter_, this);
}

RefCounterPtr<TObject> TParticleEmitter::Clone() {
    return MakeRef<TParticleEmitter>(GetScreen(), GetSettings(), GetParentLink());
}

void TParticleEmitter::Reset() {
    emitter_->Restart();
    if (travel_) {
        RestartTravel(travelStart_);
        // The first position is moved back as well, since the new travel alone does not move the
        // emitter.
        emitter_->GetPlacement().positions[0] = travelStart_;
    }
}

void TParticleEmitter::Update(float seconds) {
    if (alwaysActiveClock_) {
        // The clock's delta replaces the frame time before SpeedMult scales it: a delta of 0.02
        // with SpeedMult 2 advances the emitter by 0.04.
        seconds = alwaysActiveClock_->delta;
    }
    seconds *= speedMultiplier_;
    // This scatter happens once, on the first update; later scatters come from the restart
    // handler.
    if (randomSpace_ != CoordinateSpace::None && randomPositionPending_) {
        randomPositionPending_ = false;
        PlaceRandomly();
    }
    // When the emitter's Update returns false, the travel does not step this frame.
    if (!emitter_->Update(seconds)) {
        return;
    }
    // When the travel reports that it has ended, emission is switched off.
    if (travel_ && !travel_->Step(emitter_->GetPlacement(), seconds)) {
        emitter_->SetEmitting(false);
    }
}

void TParticleEmitter::Draw() {
    if (emitter_->IsStarted()) {
        emitter_->RenderParticles();
    }
}

void TParticleEmitter::OnParticleEmitterStarted(ParticleEmitter& /*emitter*/) {
    if (sound_) {
        sound_->Play(false);
    }
}

void TParticleEmitter::OnParticleEmitterRestarted(ParticleEmitter& /*emitter*/) {
    if (sound_) {
        sound_->Play(false);
    }
    if (randomSpace_ != CoordinateSpace::None) {
        // After a scatter the travel restarts from the new position; without RandomPos it rewinds
        // to the stored start.
        PlaceRandomly();
        if (travel_) {
            RestartTravel(SumPlacementOffsets(emitter_->GetPlacement().positions));
        }
    } else if (travel_) {
        emitter_->GetPlacement().positions[0] = travelStart_;
        RestartTravel(travelStart_);
    }
}

void TParticleEmitter::RestartTravel(const FloatPoint& start) {
    travelStart_ = start;
    // A new animation is made each time, so any progress along the path is discarded.
    travel_ = MakeRef<AnimateTraveling>(start, travelMode_, travelSpeed_, travelPath_);
}

FloatRect TParticleEmitter::GetRandomRect() const {
    switch (randomSpace_) {
        case CoordinateSpace::Parent:
            // Without a parent link, Parent uses the screen's bounds.
            return GetParentLink() != nullptr ? GetParentLink()->GetBounds() : GetScreen().GetBounds();
        case CoordinateSpace::Screen:
            return GetScreen().GetWindowBounds();
        case CoordinateSpace::World:
            return GetScreen().GetWorldProjection()->GetMapping(*GetScreen().GetContext().GetWindow()).world;
        case CoordinateSpace::None:
            break;
    }
    // None gives a default-constructed rectangle.
    return {};
}

void TParticleEmitter::PlaceRandomly() {
    const FloatRect rect = GetRandomRect();
    ObjectPlacement& placement = emitter_->GetPlacement();
    // Anchors are set to none before the random point is written into the first position.
    placement.horizontalAnchor = kAnchorNone;
    placement.verticalAnchor = kAnchorNone;
    // y draws the first fraction and x the second: in a (0,0)–(800,600) rectangle, fractions 0.5
    // and then 0.25 place the emitter at (200, 300).
    const float y = rect.top + (rect.bottom - rect.top) * RandomFraction();
    const float x = rect.left + (rect.right - rect.left) * RandomFraction();
    placement.positions[0] = {x, y};
}

}  // namespace kol
