/*
 * Moves copies of particle emitters from a start point to a target along a bent path and tells
 * listeners when each one arrives. StartBound picks a trail's random control point and speeds,
 * starts its sound, copies the named emitter and attaches to the target binding; Start first wraps
 * a fixed point in a binding. Update moves each trail with two pulls per frame, one toward its
 * control point and one toward the target's current world position, then fires the arrival event.
 * After that it lets the arrived trail's emitter run out before dropping the trail. Each trail
 * that attaches to its target detaches once, either in Arrive or in Clear.
 */
#include "game/ui/TrailEffects.h"

#include <cmath>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Random.h"
#include "engine/render/PerformanceProfiler.h"
#include "engine/screens/GameContext.h"
#include "engine/ui/FiniteSetting.h"
#include "engine/ui/TObjectList.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBindingFixed.h"
#include "game/ui/StandaloneEmitter.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

namespace {

// The placement offset through which a trail moves its follower.
constexpr int kFollowerOffset = 1;

// The generator's draw divided by its maximum; DrawPath uses it as a random share.
float RandomFraction() {
    return static_cast<float>(kol::Random()) / static_cast<float>(kol::RandomGenerator::kMax);
}

// A step toward the goal; a step that reaches or passes it lands on it exactly.
kol::FloatPoint MoveToward(const kol::FloatPoint& from, const kol::FloatPoint& goal, float step) {
    const float dx = goal.x - from.x;
    const float dy = goal.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Returning the goal itself, not a computed point, is what lets Fly test arrival with exact
    // equality.
    if (distance <= step) {
        return goal;
    }
    return {from.x + dx / distance * step, from.y + dy / distance * step};
}

}  // namespace

TrailEffects::TrailEffects(kol::TScreen& screen, const kol::SettingsNode& settings) : screen_(&screen) {
    magnetMin_ = kol::ReadFiniteSettingScaled(settings, "TrailMagnetMin", magnetMin_);
    magnetMax_ = kol::ReadFiniteSettingScaled(settings, "TrailMagnetMax", magnetMax_);
    // The comparisons are negated so that a NaN setting fails too.
    if (!(magnetMin_ > 0.0f) || !(magnetMax_ >= magnetMin_)) {
        kol::ThrowException("TrailMagnetMin must be above 0 and TrailMagnetMax at least TrailMagnetMin (" +
                            settings.GetPath() + ").");
    }
}

TrailEffects::~TrailEffects() = default;

bool TrailEffects::Start(const kol::FloatPoint& start, const kol::FloatPoint& target, TrailSpec request) {
    // A fixed point is wrapped in a binding so that both kinds of trail share StartBound.
    const auto binding = kol::MakeRef<DefaultUIBinding>(kol::MakeRef<PositionBindingFixed>(target, *screen_));
    return StartBound(std::move(request), binding, start);
}

bool TrailEffects::StartBound(TrailSpec request, const kol::RefCounterPtr<UIBinding>& target,
                              const kol::FloatPoint& start) {
    // The negated comparison also turns away a NaN time factor.
    if (!target || !(request.secondFactor > 0.0f)) {
        kol::ThrowInvalidArgument("TrailEffects::StartBound");
    }
    Trail trail;
    trail.start = start;
    trail.position = start;
    trail.target = target;
    trail.timeFactor = request.secondFactor;
    trail.arrivalSound = request.secondSound;

    // The path is drawn before the emitter is looked up, so the random draws happen even when no
    // trail is made.
    DrawPath(trail, GetTargetInWorld(*target), request);

    trail.startSound = PlayStartSound(request.sound);
    trail.emitter = CopyEmitter(request.name, request.zoom);
    if (!trail.emitter) {
        return false;
    }
    trail.emitter->GetEmitter().GetPlacement().positions[0] = start;
    trail.follower = request.follower;
    if (trail.follower) {
        // The follower starts with no offset; Fly then moves it by the trail's distance from its
        // start.
        trail.follower->GetPlacement().positions[kFollowerOffset] = {};
    }
    // The token goes back to Detach in Arrive, or in Clear for a trail that never arrived.
    trail.attachToken = target->Attach();
    trails_.push_back(std::move(trail));
    return true;
}

// Four draws of the engine's generator, in this order: where the path bends,
// to which side, the pull toward the target, the pull toward the bend.
void TrailEffects::DrawPath(Trail& trail, const kol::FloatPoint& goal, const TrailSpec& request) const {
    const kol::FloatPoint& start = trail.start;
    const float share =
        request.startRangeMin + (request.startRangeMax - request.startRangeMin) * RandomFraction();
    const kol::FloatPoint bend{(1.0f - share) * start.x + share * goal.x,
                               (1.0f - share) * start.y + share * goal.y};
    // Square to the way, as far from the bend as the target is from the start.
    const float side = kol::Random() % 2 == 1 ? -1.0f : 1.0f;
    // Example: start (0, 0), goal (100, 0) and share 0.5 give the bend (50, 0). Side 1 gives the
    // control (50, 100) and side -1 gives (50, -100), each 100 from the bend, as the goal is 100
    // from the start.
    trail.control = {bend.x + side * (start.y - goal.y), bend.y + side * (goal.x - start.x)};
    trail.targetSpeed = magnetMin_ + (magnetMax_ - magnetMin_) * RandomFraction();
    // The side pull lies between half the minimum and half this trail's target pull; with 200 and
    // 1000 and a target pull of 600, it falls between 100 and 300.
    trail.sideSpeed = magnetMin_ / 2.0f + (trail.targetSpeed / 2.0f - magnetMin_ / 2.0f) * RandomFraction();
}

kol::RefCounterPtr<kol::CadiSound> TrailEffects::PlayStartSound(const std::string& event) const {
    kol::GameContext& context = screen_->GetContext();
    // A slow machine saves the sounds of its trails.
    if (context.GetRenderer()->GetProfiler().HasCheck(std::string())) {
        return nullptr;
    }
    return kol::RefCounterPtr<kol::CadiSound>(context.GetSoundEngine().Play(event));
}

kol::RefCounterPtr<kol::TParticleEmitter> TrailEffects::CopyEmitter(const std::string& name,
                                                                    float zoom) const {
    kol::RefCounterPtr<kol::TParticleEmitter> pattern;
    // A missing pattern leaves the trail without an emitter, and StartBound then returns false.
    if (!screen_->GetObjects().FindObjectRecursive(name, pattern)) {
        return nullptr;
    }
    const kol::RefCounterPtr<kol::TParticleEmitter> copy = CopyStandaloneEmitter(*pattern);
    copy->SetEnabled(true);
    copy->GetEmitter().SetScale(zoom);
    return copy;
}

kol::FloatPoint TrailEffects::GetTargetInWorld(const UIBinding& target) const {
    return MapWindowPointToScreen(*screen_, target.GetPosition());
}

void TrailEffects::Update(float seconds) {
    // Trails started by a listener during the walk fly from the next frame on.
    const size_t count = trails_.size();
    // Arrived trails whose particles have run out are only marked here and are removed after the
    // walk, so the indices stay valid while listeners run.
    std::vector<bool> gone(count, false);
    for (size_t index = 0; index < count; ++index) {
        Trail& trail = trails_[index];
        const float step = seconds * trail.timeFactor;
        if (trail.arrived) {
            gone[index] = !FadeOut(trail, step);
            continue;
        }
        // Fly works out its own step from the seconds and the time factor.
        const bool arrived = Fly(trail, seconds);
        StopStartSoundWhenDone(trail);
        if (arrived) {
            // Arrive may grow the list and move its elements, so the emitter below is reached
            // through the index again, not through trail.
            Arrive(index);
        }
        trails_[index].emitter->Update(step);
    }
    // Erasing from the back keeps the lower marked indices pointing at the right trails.
    for (size_t index = count; index-- > 0;) {
        if (gone[index]) {
            trails_.erase(trails_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

void TrailEffects::Clear() {
    for (Trail& trail : trails_) {
        // Arrived trails were already detached in Arrive, so only trails still flying hold their
        // target.
        if (!trail.arrived) {
            trail.target->Detach(trail.attachToken);
        }
    }
    trails_.clear();
}

bool TrailEffects::Fly(Trail& trail, float seconds) const {
    const kol::FloatPoint goal = GetTargetInWorld(*trail.target);
    const float step = seconds * trail.timeFactor;
    // The side pull is at most half the target pull, so each frame still ends closer to the goal.
    // Example: with a target pull of 400, time factor 1 and a 0.5 second frame, the trail moves
    // 200 toward the goal and lands on it if the goal was 150 away.
    trail.position = MoveToward(trail.position, trail.control, trail.sideSpeed * step);
    // The goal is read again each frame, so the trail follows a moving target.
    trail.position = MoveToward(trail.position, goal, trail.targetSpeed * step);
    trail.emitter->GetEmitter().GetPlacement().positions[0] = trail.position;
    if (trail.follower) {
        trail.follower->GetPlacement().positions[kFollowerOffset] = {trail.position.x - trail.start.x,
                                                                     trail.position.y - trail.start.y};
    }
    trail.arrived = trail.position.x == goal.x && trail.position.y == goal.y;
    return trail.arrived;
}

void TrailEffects::StopStartSoundWhenDone(Trail& trail) const {
    // The start sound keeps playing while the trail flies on an active screen. Arrival or an
    // inactive screen stops it once, since the pointer is then reset.
    if (!trail.startSound || (!trail.arrived && screen_->IsActive())) {
        return;
    }
    trail.startSound->SetFadingOut(false);
    trail.startSound->Stop();
    trail.startSound.Reset();
}

void TrailEffects::Arrive(size_t index) {
    // The follower is dropped before listeners run, so Draw no longer shows it from here on.
    trails_[index].follower.Reset();
    Fire(&TrailEffectEventSink::OnTrailArrived, *this);
    // A listener may have started trails: the list may have moved.
    Trail& trail = trails_[index];
    trail.target->Detach(trail.attachToken);
    screen_->GetContext().GetSoundEngine().Play(trail.arrivalSound);
}

bool TrailEffects::FadeOut(Trail& trail, float seconds) {
    kol::ParticleEmitter& emitter = trail.emitter->GetEmitter();
    // Emission is turned off each frame so that the particles already out can finish; the trail is
    // kept until the emitter stops playing.
    emitter.SetEmitting(false);
    if (!emitter.IsPlaying()) {
        return false;
    }
    trail.emitter->Update(seconds);
    return true;
}

void TrailEffects::Draw() {
    for (const Trail& trail : trails_) {
        if (trail.follower) {
            trail.follower->Draw();
        }
        // An arrived trail still draws its emitter while its last particles fade.
        trail.emitter->Draw();
    }
}

TrailEffects::TrailState TrailEffects::GetTrailState(size_t index) const {
    // at throws std::out_of_range for an index past the end.
    const Trail& trail = trails_.at(index);
    return {trail.start, trail.position, trail.control, trail.targetSpeed, trail.sideSpeed, trail.arrived};
}

}  // namespace Ombrion
