#pragma once

#include <array>
#include <cstdint>

namespace Ombrion {

// The pace of the solved popup's count-up, in seconds unless told.
struct RewardCountTiming {
    // Per cent of the time limit paid out per second; above 0.
    float timeSpeed = 100.0f;
    // Before the time bar starts to empty.
    float timeDelay = 1.0f;
    // Between the end of the time payout and the first star.
    float starsDelay = 1.0f;
    // How long a star's burst runs before the next star.
    float trailTime = 1.0f;
    // Each half of a star's jump.
    float starJumpTime = 0.05f;
    // The star's size at the top of its jump, in per cent (100 = unchanged).
    float starJumpSize = 100.0f;
};

// The bonus points of "project/Game", each A + B × level index.
struct RewardPoints {
    float overtimeA = 0.0f;
    float overtimeB = 0.0f;
    float overloadA = 0.0f;
    float overloadB = 0.0f;
};

// What the count-up needs of the level just solved.
struct SolvedLevel {
    int32_t levelIndex = 0;
    bool timed = true;
    float timeLimit = 0.0f;
    float payLimit = 0.0f;
    float elapsed = 0.0f;
    // Per resource: its target was reached.
    std::array<bool, 3> goalsReached{};
};

// What one frame of the count-up began or ended, for the popup to show.
struct RewardCountFrame {
    // The left-over time starts to pay out: its sound and emitter start.
    bool payoutStarted = false;
    // The star that took off this frame, or -1.
    int starLaunched = -1;
    // The star that landed back at its size this frame, or -1.
    int starLanded = -1;
    // The change of the flying star's horizontal scale this frame.
    float starScaleStep = 0.0f;
};

// The reward of a solved level: one star per resource whose target was
// reached, worth the overload points each, and the time left over below the
// pay limit, worth the overtime points per second. The whole reward is
// credited at once when the count starts; the count then shows it growing
// frame by frame: a delay, the time payout, a delay, the stars one after the
// other. The count ends on exactly the credited amount.
class LevelRewardCounter {
public:
    // Throws kol::Exception for a time speed of 0 or below, or a negative time.
    explicit LevelRewardCounter(const RewardCountTiming& timing, const RewardPoints& points = {});

    // Starts the count of a level; answers the account with the reward
    // credited: accountAtStart + the reward truncated toward zero.
    int64_t Start(const SolvedLevel& level, int64_t accountAtStart);
    RewardCountFrame Update(float dt);

    bool IsFinished() const { return phase_ == Phase::Finished; }
    int32_t GetStars() const { return stars_; }
    int64_t GetAccountAtStart() const { return accountAtStart_; }
    int64_t GetCreditedAccount() const { return creditedAccount_; }
    // The account as the count shows it now.
    int64_t GetShownAccount() const;
    float GetOvertimePoints() const { return overtimePoints_; }
    float GetOverloadPoints() const { return overloadPoints_; }
    float GetTimeLimit() const { return timeLimit_; }
    float GetPayLimit() const { return payLimit_; }
    float GetTimeLeft() const { return timeLeft_; }
    float GetOvertime() const { return overtime_; }
    // The speed multiplier of the time emitter: faster the less time is paid out, at most 2.
    float GetEmitterSpeed() const { return emitterSpeed_; }
    // The star in flight, or -1.
    int GetCurrentStar() const { return currentStar_; }

private:
    enum class Phase { TimeDelay, Payout, StarsDelay, StarJumpUp, StarJumpDown, StarTrail, Finished };

    void UpdatePayout(float dt, RewardCountFrame& frame);
    void UpdateStar(float dt, RewardCountFrame& frame);
    void UpdateJump(float dt, RewardCountFrame& frame);
    void UpdateTrail(float dt, RewardCountFrame& frame);
    // Takes the next star off, or ends the count when none is left.
    void LaunchNextStar(RewardCountFrame& frame);
    // Adds the share of one star's points that the seconds are of its step.
    void AddStarShare(float seconds);
    // The whole time bonus and the points of the given number of stars.
    double GetRewardUpToStar(int32_t stars) const;

    RewardCountTiming timing_;
    RewardPoints points_;
    float starStepTime_ = 0.0f;

    Phase phase_ = Phase::Finished;
    std::array<bool, 3> goalsReached_{};
    int32_t stars_ = 0;
    int32_t starsDone_ = 0;
    int currentStar_ = -1;
    int64_t accountAtStart_ = 0;
    int64_t creditedAccount_ = 0;
    float overtimePoints_ = 0.0f;
    float overloadPoints_ = 0.0f;
    float timeLimit_ = 0.0f;
    float payLimit_ = 0.0f;
    float timeLeft_ = 0.0f;
    float overtime_ = 0.0f;
    float overtimeAtStart_ = 0.0f;
    float emitterSpeed_ = 2.0f;
    bool payoutStarted_ = false;
    float phaseTimer_ = 0.0f;
    // The part of the reward counted on screen.
    double shownBonus_ = 0.0;
};

}  // namespace Ombrion
