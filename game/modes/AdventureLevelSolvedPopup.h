#pragma once

#include <array>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSpriteBase.h"
#include "engine/ui/TText.h"
#include "game/modes/LevelRewardCounter.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The popup "project/Popups/AdventureLevelSolved" that ends a solved main
// level of the adventure: one star per resource whose target was reached and
// the bonus money for the stars and the left-over time. The reward is
// credited when the popup is prepared; the popup then counts it up on
// "BonusMoney" while the time bar empties and each star in turn jumps and
// sends its burst to the money; a counted star stays shown.
//
// Properties: "TimeSpeed", "TimeDelay", "StarsDelay", "TrailTime",
// "StarJumpTime", "StarJumpSize" (the pace, LevelRewardCounter),
// "Height_TM{ff}" and "Height_ZM{ff}" (1100, the height in timed and in zen
// play), "HeaderTextId", and the child "ResourceIconSample" (its
// "Source{ff}" followed by the resource number, its "IconOffset{ff}" the
// distance of the icons). "project/Game" holds "PointsForOvertime/A", "/B",
// "PointsForOverload/A" and "/B".
class AdventureLevelSolvedPopup : public kol::TModalScreen {
public:
    static constexpr const char* kLayoutPath = "project/Popups/AdventureLevelSolved";
    static constexpr int kStarCount = 3;

    // Throws the engine's not-found error for a missing "Star1".."Star3",
    // "Bonusstar1".."Bonusstar3", "BonusMoney", "TimeProgress" or
    // "ExtraTimeProgress", and kol::Exception for a pace that would never end.
    AdventureLevelSolvedPopup(const kol::RefCounterPtr<kol::GameContext>& context,
                              kol::ProgressInfo progress);
    ~AdventureLevelSolvedPopup() override;

    // When a main level is solved: credits the reward to the adventure's
    // account and sets the popup up to count it. Nothing while a minigame is
    // active (false then). Throws the settings' missing-child error without
    // "ResourceIconSample".
    bool Prepare(const kol::RefCounterPtr<GameState>& state);
    // One step of the count at the clock's step, then the T-objects.
    void Update() override;

    const LevelRewardCounter& GetCounter() const { return counter_; }
    // Null before the first Prepare.
    kol::TPackedImage* GetResourceIcon(int index) const { return icons_[static_cast<size_t>(index)].Get(); }

private:
    void ApplySize(bool timed);
    void ShowHeader(const GameState& state);
    void MakeResourceIcons(const GameState& state);
    void ShowStars(const SolvedLevel& level);
    void PlaceForZenPlay(bool timed) const;
    void ShowTimeBar(bool timed) const;

    void StartPayout();
    void LaunchStar(int index);
    void ScaleStar(int index, float step) const;
    void SettleStar(int index) const;
    void ShowTimeLeft() const;
    void ShowMoney() const;

    kol::RefCounterPtr<GameState> state_;
    LevelRewardCounter counter_;
    std::array<kol::RefCounterPtr<kol::TSpriteBase>, kStarCount> stars_;
    // The stars' scales in the layout.
    std::array<kol::FloatPoint, kStarCount> starScales_{};
    std::array<kol::RefCounterPtr<kol::TParticleEmitter>, kStarCount> bonusStars_;
    std::array<kol::RefCounterPtr<kol::TPackedImage>, kStarCount> icons_;
    kol::RefCounterPtr<kol::TParticleEmitter> timeEmitter_;
    kol::RefCounterPtr<kol::TText> bonusMoney_;
    kol::RefCounterPtr<kol::TSpriteBase> timeProgress_;
    kol::RefCounterPtr<kol::TSpriteBase> extraTimeProgress_;
    kol::RefCounterPtr<kol::TText> header_;
    kol::RefCounterPtr<kol::TObject> background_;
    kol::RefCounterPtr<kol::TObject> backgroundZen_;
    bool timed_ = false;
    int timedHeight_ = 0;
    int zenHeight_ = 0;
};

}  // namespace Ombrion
