/*
 * Fills the play clock and the joker levels from the settings that the resource loader currently
 * serves, so both readers need the data directory set and the edition installed first. Each key
 * that is absent falls back to the value the struct already holds.
 */
#include "tools/kolplaytest/PlayClock.h"

#include "engine/core/resources/ResourceLoader.h"

namespace Ombrion {

PlayClock ReadPlayClock(float thinkTime) {
    const kol::RefCounterPtr<kol::SettingsNode> match = kol::GetSettings("project/Screens/Match/Properties");
    PlayClock clock;
    clock.thinkTime = thinkTime;
    clock.swapTime = match->GetFloat("BallSwapTime", PlayClock::kDefaultAnimationTime);
    clock.removeTime = match->GetFloat("BallRemoveTime", PlayClock::kDefaultAnimationTime);
    clock.moveTime = match->GetFloat("BallMoveTime", PlayClock::kDefaultAnimationTime);
    clock.createTime = match->GetFloat("BallCreateTime", PlayClock::kDefaultAnimationTime);
    // The trail times fall back to 0 rather than to the animation default, so data without these
    // keys adds no trail time.
    clock.jokerM4TrailTime = match->GetFloat("M4Joker/TrailTime", 0.0f);
    clock.jokerM5TrailTime = match->GetFloat("M5Joker/TrailTime", 0.0f);
    return clock;
}

JokerLevels ReadJokerLevels() {
    const kol::RefCounterPtr<kol::SettingsNode> adventure =
        kol::GetSettings("project/Screens/Adventure/Properties");
    JokerLevels levels;
    // The struct's own values of 1 are the fallbacks, so a missing key allows that joker from the
    // first level on.
    levels.m4 = adventure->GetInt("MinJoker1Level", levels.m4);
    levels.m5 = adventure->GetInt("MinJoker2Level", levels.m5);
    return levels;
}

}  // namespace Ombrion
