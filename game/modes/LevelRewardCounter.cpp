/*
 * Counts a solved level's reward up on screen. The constructor checks the timing; Start credits
 * the whole reward at once and resets the phases; each Update moves through delay, time payout,
 * delay and one jump-and-trail per star, reporting in the frame what began or ended. shownBonus_
 * grows along the way and is snapped to exact totals at the end of the payout and after each star.
 * GetShownAccount keeps it from passing the credited reward.
 */
#include "game/modes/LevelRewardCounter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/base/Exception.h"
#include "game/state/BonusAccountState.h"

namespace Ombrion {
namespace {

constexpr float kMaxEmitterSpeed = 2.0f;

void RequireNotNegative(float seconds, const char* name) {
    // Written as a negated comparison so that NaN fails as well as negatives.
    if (!(seconds >= 0.0f)) {
        kol::ThrowException(std::string("The solved popup's \"") + name + "\" is a time of 0 or more, not " +
                            std::to_string(seconds) + ".");
    }
}

// The account plus a whole amount, held within the 64-bit range.
int64_t AddToAccount(int64_t account, int64_t amount) {
    // Saturates instead of overflowing: an account 5 below the maximum plus 10 gives the maximum.
    if (amount > 0 && account > std::numeric_limits<int64_t>::max() - amount) {
        return std::numeric_limits<int64_t>::max();
    }
    if (amount < 0 && account < std::numeric_limits<int64_t>::min() - amount) {
        return std::numeric_limits<int64_t>::min();
    }
    return account + amount;
}

}  // namespace

LevelRewardCounter::LevelRewardCounter(const RewardCountTiming& timing, const RewardPoints& points)
    : timing_(timing), points_(points) {
    // Rejects 0, negatives, NaN and infinity, since the payout step multiplies by this speed and
    // the emitter share divides by it.
    if (!(timing.timeSpeed > 0.0f) || std::isinf(timing.timeSpeed)) {
        kol::ThrowException("The solved popup's \"TimeSpeed\" is a per cent above 0, not " +
                            std::to_string(timing.timeSpeed) + ".");
    }
    RequireNotNegative(timing.timeDelay, "TimeDelay");
    RequireNotNegative(timing.starsDelay, "StarsDelay");
    RequireNotNegative(timing.trailTime, "TrailTime");
    RequireNotNegative(timing.starJumpTime, "StarJumpTime");
    // The time over which one star's overload points are spread: both halves of the jump and the
    // trail, e.g. 2 × 0.05 + 1 = 1.1 s.
    starStepTime_ = 2.0f * timing.starJumpTime + timing.trailTime;
}

int64_t LevelRewardCounter::Start(const SolvedLevel& level, int64_t accountAtStart) {
    const auto index = static_cast<float>(level.levelIndex);
    goalsReached_ = level.goalsReached;
    stars_ = static_cast<int32_t>(std::count(goalsReached_.begin(), goalsReached_.end(), true));
    starsDone_ = 0;
    currentStar_ = -1;
    accountAtStart_ = accountAtStart;
    timeLimit_ = level.timeLimit;
    payLimit_ = level.payLimit;
    // Untimed levels have no time left and no overtime. Timed ones count from the limits, e.g.
    // limit 60, pay limit 40, elapsed 25 give 35 and 15.
    timeLeft_ = level.timed ? std::max(level.timeLimit - level.elapsed, 0.0f) : 0.0f;
    overtime_ = level.timed ? std::max(level.payLimit - level.elapsed, 0.0f) : 0.0f;
    overtimeAtStart_ = overtime_;
    overloadPoints_ = points_.overloadA + points_.overloadB * index;
    overtimePoints_ = level.timed ? points_.overtimeA + points_.overtimeB * index : 0.0f;

    // Draining the whole time limit takes 100 / timeSpeed seconds, so share scales that by the
    // overtime's part of the pay limit. Speed 100 with 15 of 40 gives 0.375, so 1 / 0.375 = 2.67,
    // capped at 2. With 30 of 40 it gives 0.75 and a speed of 1.33. No overtime gives the cap.
    const float share = payLimit_ > 0.0f ? (100.0f / timing_.timeSpeed) * (overtime_ / payLimit_) : 0.0f;
    emitterSpeed_ = share > 0.0f ? std::min(1.0f / share, kMaxEmitterSpeed) : kMaxEmitterSpeed;

    shownBonus_ = 0.0;
    phase_ = Phase::TimeDelay;
    phaseTimer_ = timing_.timeDelay;
    payoutStarted_ = false;
    // Credits every star at once, truncated toward zero, before any of it is shown.
    creditedAccount_ = AddToAccount(accountAtStart, TruncateToInt64(GetRewardUpToStar(stars_)));
    return creditedAccount_;
}

RewardCountFrame LevelRewardCounter::Update(float dt) {
    RewardCountFrame frame;
    // Negative frame times count as none.
    const float seconds = dt > 0.0f ? dt : 0.0f;
    if (phase_ == Phase::TimeDelay) {
        if (phaseTimer_ > 0.0f) {
            phaseTimer_ -= seconds;
            return frame;
        }
        // A finished phase falls through to the next in the same call, so no frame is lost between
        // phases.
        phase_ = Phase::Payout;
    }
    if (phase_ == Phase::Payout) {
        if (timeLeft_ > 0.0f) {
            UpdatePayout(seconds, frame);
            return frame;
        }
        phase_ = Phase::StarsDelay;
        phaseTimer_ = timing_.starsDelay;
    }
    if (phase_ == Phase::StarsDelay) {
        if (phaseTimer_ > 0.0f) {
            phaseTimer_ -= seconds;
            return frame;
        }
        // The first star is launched here; its jump starts running on the next Update.
        LaunchNextStar(frame);
        return frame;
    }
    UpdateStar(seconds, frame);
    return frame;
}

void LevelRewardCounter::UpdatePayout(float dt, RewardCountFrame& frame) {
    // Reported once per count, and only when there is overtime to pay.
    if (!payoutStarted_ && overtime_ > 0.0f) {
        payoutStarted_ = true;
        frame.payoutStarted = true;
    }
    // The seconds of time drained this frame: a limit of 60 at speed 100 with dt 0.5 drains 30.
    // The same step drains the overtime, and only the overtime drained earns points.
    const float step = timeLimit_ / 100.0f * timing_.timeSpeed * dt;
    timeLeft_ = std::max(timeLeft_ - step, 0.0f);
    const float overtimeBefore = overtime_;
    overtime_ = std::max(overtime_ - step, 0.0f);
    shownBonus_ += static_cast<double>(overtimeBefore - overtime_) * overtimePoints_;
    if (timeLeft_ == 0.0f) {
        // The steps' sum in floats may fall short of the whole time bonus.
        overtime_ = 0.0f;
        // starsDone_ is still 0 here, so this is exactly the whole time bonus.
        shownBonus_ = GetRewardUpToStar(starsDone_);
    }
}

void LevelRewardCounter::UpdateStar(float dt, RewardCountFrame& frame) {
    switch (phase_) {
        case Phase::StarJumpUp:
        case Phase::StarJumpDown:
            UpdateJump(dt, frame);
            return;
        case Phase::StarTrail:
            UpdateTrail(dt, frame);
            return;
        default:
            return;
    }
}

void LevelRewardCounter::UpdateJump(float dt, RewardCountFrame& frame) {
    const float before = phaseTimer_;
    // The timer is clamped at 0, so passed never exceeds what was left. The rest of dt is dropped
    // instead of carried into the next phase.
    phaseTimer_ = std::max(before - dt, 0.0f);
    const float passed = before - phaseTimer_;
    AddStarShare(passed);
    if (timing_.starJumpTime > 0.0f) {
        const float direction = phase_ == Phase::StarJumpUp ? 1.0f : -1.0f;
        // Over one half the steps sum to ±(size − 100)/100, so up then down restores the scale.
        // For example, size 120, a jump of 0.05 and 0.025 s passed give +0.1.
        frame.starScaleStep =
            passed / timing_.starJumpTime * direction * (timing_.starJumpSize - 100.0f) / 100.0f;
    }
    if (phaseTimer_ > 0.0f) {
        return;
    }
    if (phase_ == Phase::StarJumpUp) {
        phase_ = Phase::StarJumpDown;
        phaseTimer_ = timing_.starJumpTime;
        return;
    }
    frame.starLanded = currentStar_;
    phase_ = Phase::StarTrail;
    phaseTimer_ = timing_.trailTime;
}

void LevelRewardCounter::UpdateTrail(float dt, RewardCountFrame& frame) {
    const float before = phaseTimer_;
    phaseTimer_ = std::max(before - dt, 0.0f);
    AddStarShare(before - phaseTimer_);
    if (phaseTimer_ > 0.0f) {
        return;
    }
    ++starsDone_;
    // Each star adds exactly its points, whatever the frames' shares summed to.
    shownBonus_ = GetRewardUpToStar(starsDone_);
    LaunchNextStar(frame);
}

void LevelRewardCounter::LaunchNextStar(RewardCountFrame& frame) {
    // The search starts after the current star, at 0 when none flies; goals {true, false, true}
    // launch star 0, then star 2, then finish.
    const auto next = std::find(goalsReached_.begin() + (currentStar_ + 1), goalsReached_.end(), true);
    if (next == goalsReached_.end()) {
        currentStar_ = -1;
        phase_ = Phase::Finished;
        shownBonus_ = GetRewardUpToStar(starsDone_);
        return;
    }
    currentStar_ = static_cast<int>(next - goalsReached_.begin());
    frame.starLaunched = currentStar_;
    phase_ = Phase::StarJumpUp;
    phaseTimer_ = timing_.starJumpTime;
}

void LevelRewardCounter::AddStarShare(float seconds) {
    if (starStepTime_ > 0.0f) {
        // Over one full jump and trail the shares sum to the star's points. With a step time of 0
        // nothing is added, and the snap at the trail's end still gives the points.
        shownBonus_ += static_cast<double>(seconds) / starStepTime_ * overloadPoints_;
    }
}

double LevelRewardCounter::GetRewardUpToStar(int32_t stars) const {
    // Summed in double from the starting overtime, so the total does not depend on how the frames
    // split the payout.
    return static_cast<double>(overtimePoints_) * overtimeAtStart_ +
           static_cast<double>(overloadPoints_) * stars;
}

int64_t LevelRewardCounter::GetShownAccount() const {
    const double reward = GetRewardUpToStar(stars_);
    // The clamp runs toward the reward's sign, since negative points make a negative reward. It
    // keeps the shown account from running past the credited one.
    const double shown = reward >= 0.0 ? std::min(shownBonus_, reward) : std::max(shownBonus_, reward);
    return AddToAccount(accountAtStart_, TruncateToInt64(shown));
}

}  // namespace Ombrion
