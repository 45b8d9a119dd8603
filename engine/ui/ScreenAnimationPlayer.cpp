/*
 * Owns the screen's animation list and turns screen events into starts: shown and
 * opening-transition events go through StartByCondition, and Schedule filters by platform and
 * play-once before starting at once or queueing a delay. Each tick calls Update, from the screen's
 * clock for ordinary animations and from the engine's tick for always-active ones. Update advances
 * the playing timelines, reports those that finished, chains their "animation over" starts, then
 * counts down the delays. playing_, playedOnce_ and delayed_ hold references, so removing an
 * animation from the list does not destroy one still in use here.
 */
#include "engine/ui/ScreenAnimationPlayer.h"

#include <algorithm>

#include "engine/core/base/EventJunction.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenTransition.h"

namespace kol {

namespace {

bool Contains(const std::vector<RefCounterPtr<ScreenAnimation>>& animations,
              const ScreenAnimation& animation) {
    // Compares by address, so identity counts, not name.
    return std::find(animations.begin(), animations.end(), &animation) != animations.end();
}

}  // namespace

ScreenAnimationPlayer::ScreenAnimationPlayer(const RefCounterPtr<TObjectList>& objects) : list_(objects) {
    for (const RefCounterPtr<ScreenAnimation>& animation : list_.GetAnimations()) {
        if (animation->HasFlag(ScreenAnimation::kEarlyBinding) && animation->IsForCurrentPlatform()) {
            animation->GetTimelineAnimation();
        }
    }
    // The subscriptions come last, after the early-bound timelines are built.
    junctionSubscription_ = EventSubscription(*impl::EventJunction::GetInstance(), this);
    screenSubscription_ = EventSubscription(list_.GetScreen().GetEventSource(), this);
}

ScreenAnimationPlayer::~ScreenAnimationPlayer() {
    // Unsubscribing first means no callback runs while the containers are cleared.
    screenSubscription_.Reset();
    junctionSubscription_.Reset();
    delayed_.clear();
    playedOnce_.clear();
    playing_.clear();
}

void ScreenAnimationPlayer::StartByCondition(int condition, const std::string& parameter) {
    // Shown and opening-transition starts ignore the parameter; their callers pass an empty
    // string.
    const bool parameterMatters =
        condition == ScreenAnimation::kStartByCode || condition == ScreenAnimation::kStartOnAnimationOver;
    // A listener of a start may change the list.
    const std::vector<RefCounterPtr<ScreenAnimation>> animations = list_.GetAnimations();
    for (const RefCounterPtr<ScreenAnimation>& animation : animations) {
        if (animation->GetStartCondition() == condition &&
            (!parameterMatters || animation->GetStartConditionParam() == parameter)) {
            Schedule(*animation);
        }
    }
}

void ScreenAnimationPlayer::Schedule(ScreenAnimation& animation) {
    if (!animation.IsForCurrentPlatform()) {
        return;
    }
    if (animation.HasFlag(ScreenAnimation::kPlayOnce)) {
        if (Contains(playedOnce_, animation)) {
            return;
        }
        // It is marked when scheduled, not when started, so a delayed one-shot cannot be queued
        // twice.
        playedOnce_.emplace_back(&animation);
    }
    if (animation.GetStartDelay() > 0.0f) {
        // Each call queues its own entry, so scheduling twice during a delay gives two starts.
        delayed_.push_back({animation.GetStartDelay(), RefCounterPtr<ScreenAnimation>(&animation)});
    } else {
        StartAnimation(animation);
    }
}

void ScreenAnimationPlayer::StartAnimation(ScreenAnimation& animation) {
    const RefCounterPtr<ScreenAnimation> held(&animation);
    animation.GetTimelineAnimation().Play();
    // A restart keeps a single entry in playing_.
    if (!Contains(playing_, animation)) {
        playing_.push_back(held);
    }
    events_.Fire(&ScreenAnimationPlayerEventSink::OnAnimationStarted, *this, animation);
}

void ScreenAnimationPlayer::StopByName(const std::string& baseName) {
    std::erase_if(playing_, [&baseName](const RefCounterPtr<ScreenAnimation>& animation) {
        return animation->GetBaseName() == baseName;
    });
    // FindByName yields one variant per call, and each pass removes that exact name, so the loop
    // ends once no variant of the base name is left.
    while (ScreenAnimation* found = list_.FindByName(baseName)) {
        const RefCounterPtr<ScreenAnimation> held(found);
        list_.RemoveByName(found->GetName());
        std::erase(playedOnce_, held);
    }
}

bool ScreenAnimationPlayer::IsPlaying(const ScreenAnimation& animation) const {
    return Contains(playing_, animation);
}

void ScreenAnimationPlayer::OnScreenShown(Screen* /*screen*/) {
    StartByCondition(ScreenAnimation::kStartOnScreenShown, std::string());
}

void ScreenAnimationPlayer::OnTransitionStarted(Screen* /*screen*/, ScreenTransition& transition) {
    if (transition.IsOpening()) {
        StartByCondition(ScreenAnimation::kStartOnOpenTransition, std::string());
    }
}

void ScreenAnimationPlayer::OnScreenUpdate(Screen* /*screen*/, float seconds) {
    Update(seconds, false);
}

void ScreenAnimationPlayer::OnUpdate(ScreenManager* /*sender*/, float seconds) {
    Update(seconds, true);
}

void ScreenAnimationPlayer::Update(float seconds, bool alwaysActive) {
    // For example, a multiplier of 2, a speed of 0.5 and 0.016 seconds give a step of 0.016.
    const float step = list_.GetSpeedMultiplier() * speed_ * seconds;
    for (const RefCounterPtr<ScreenAnimation>& finished : AdvancePlaying(step, alwaysActive)) {
        events_.Fire(&ScreenAnimationPlayerEventSink::OnAnimationOver, *this, *finished);
        // Starts the animations whose parameter equals the finished one's base name.
        StartByCondition(ScreenAnimation::kStartOnAnimationOver, finished->GetBaseName());
    }
    AdvanceDelayed(step, alwaysActive);
}

std::vector<RefCounterPtr<ScreenAnimation>> ScreenAnimationPlayer::AdvancePlaying(float seconds,
                                                                                  bool alwaysActive) {
    std::vector<RefCounterPtr<ScreenAnimation>> finished;
    // The effects an advance plays may reach code that stops animations.
    const std::vector<RefCounterPtr<ScreenAnimation>> playing = playing_;
    for (const RefCounterPtr<ScreenAnimation>& animation : playing) {
        // Rechecked because an earlier animation's effects may have stopped this one.
        if (animation->HasFlag(ScreenAnimation::kAlwaysActive) != alwaysActive || !IsPlaying(*animation)) {
            continue;
        }
        TimelineAnimation& timeline = animation->GetTimelineAnimation();
        timeline.Update(seconds * timeline.GetSpeedFactor());
        if (timeline.IsFinished()) {
            std::erase(playing_, animation);
            finished.push_back(animation);
        }
    }
    return finished;
}

void ScreenAnimationPlayer::AdvanceDelayed(float seconds, bool alwaysActive) {
    size_t i = 0;
    // An index loop, because entries are erased here and start listeners may append new ones.
    while (i < delayed_.size()) {
        if (delayed_[i].animation->HasFlag(ScreenAnimation::kAlwaysActive) != alwaysActive) {
            ++i;
            continue;
        }
        delayed_[i].remaining -= seconds;
        if (delayed_[i].remaining > 0.0f) {
            ++i;
            continue;
        }
        // Taken out first: the start's listeners may schedule further delays.
        const DelayedStart due = delayed_[i];
        delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        StartAnimation(*due.animation);
        TimelineAnimation& timeline = due.animation->GetTimelineAnimation();
        // Catches up the overshoot: a remaining delay of 0.1 and a step of 0.25 leave -0.15, so
        // the timeline advances 0.15 times its factor.
        timeline.Update(-due.remaining * timeline.GetSpeedFactor());
    }
}

}  // namespace kol
