#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventJunctionEventSink.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/ui/ScreenAnimation.h"
#include "engine/ui/ScreenAnimationList.h"
#include "engine/ui/TObjectList.h"

namespace kol {

class ScreenAnimationPlayer;

class ScreenAnimationPlayerEventSink {
public:
    virtual ~ScreenAnimationPlayerEventSink() = default;

    // Also when a playing animation starts again from its first frame.
    virtual void OnAnimationStarted(ScreenAnimationPlayer& /*player*/, ScreenAnimation& /*animation*/) {}
    virtual void OnAnimationOver(ScreenAnimationPlayer& /*player*/, ScreenAnimation& /*animation*/) {}
};

// Plays a screen's animations: starts them by their conditions (the screen's
// opening transition starts, the screen is shown, another animation ends, or
// code asks), waits out their delays, advances them with the screen's clock
// (or, for those marked always active, with the engine's tick) and ends
// them. Every time step is multiplied by the entry's speed multiplier and
// the player's speed. The screen makes its player and outlives it.
class ScreenAnimationPlayer : public impl::EventJunctionEventSink, public ScreenEventSink {
public:
    // Loads the screen's animations (throwing what the list throws) and
    // builds the timelines of those marked for early binding.
    explicit ScreenAnimationPlayer(const RefCounterPtr<TObjectList>& objects);
    ~ScreenAnimationPlayer() override;
    ScreenAnimationPlayer(const ScreenAnimationPlayer&) = delete;
    ScreenAnimationPlayer& operator=(const ScreenAnimationPlayer&) = delete;

    // Schedules every animation of the condition; codes kStartByCode and
    // kStartOnAnimationOver also need the parameter to match.
    void StartByCondition(int condition, const std::string& parameter);
    // Starts the animation now or after its delay; nothing for another
    // platform's variant or for an animation played once already.
    void Schedule(ScreenAnimation& animation);
    // Plays its timeline from the start and tells the listeners.
    void StartAnimation(ScreenAnimation& animation);
    // Ends the playing animations of the base name and removes them and
    // their variants from the list; delayed ones still start.
    void StopByName(const std::string& baseName);

    float GetSpeed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    ScreenAnimationList& GetList() { return list_; }
    EventSourceT<ScreenAnimationPlayerEventSink>& GetEvents() { return events_; }
    bool IsPlaying(const ScreenAnimation& animation) const;

    void OnScreenShown(Screen* screen) override;
    void OnTransitionStarted(Screen* screen, ScreenTransition& transition) override;
    void OnScreenUpdate(Screen* screen, float seconds) override;
    void OnUpdate(ScreenManager* sender, float seconds) override;

private:
    struct DelayedStart {
        float remaining;
        RefCounterPtr<ScreenAnimation> animation;
    };

    // Advances the animations of the clock (always active or not).
    void Update(float seconds, bool alwaysActive);
    std::vector<RefCounterPtr<ScreenAnimation>> AdvancePlaying(float seconds, bool alwaysActive);
    void AdvanceDelayed(float seconds, bool alwaysActive);

    EventSourceT<ScreenAnimationPlayerEventSink> events_;
    ScreenAnimationList list_;
    std::vector<RefCounterPtr<ScreenAnimation>> playing_;
    std::vector<RefCounterPtr<ScreenAnimation>> playedOnce_;
    float speed_ = 1.0f;
    std::vector<DelayedStart> delayed_;
    EventSubscription junctionSubscription_;
    EventSubscription screenSubscription_;
};

}  // namespace kol
