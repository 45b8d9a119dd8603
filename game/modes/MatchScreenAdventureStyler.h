#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/board/screen/MatchScreenStyler.h"
#include "game/state/GameState.h"

namespace Ombrion {

// What the adventure's styler asks of its screen.
class AdventureStylerScreen {
public:
    virtual ~AdventureStylerScreen() = default;
    // True while the level is played (the board has appeared, the level has not ended).
    virtual bool IsPlaying() const = 0;
    // The screen's properties, below which the field animations lie.
    virtual kol::RefCounterPtr<kol::SettingsNode> GetProperties() const = 0;
};

// The adventure's look of the board: it builds up and dissolves cell by cell
// with the timing of the screen's sections "FieldAppears" (the minigame's
// "MinigameFieldAppears"), "FieldSolvedDisappears" and "FieldLostDisappears";
// the frame runs in along the board's outline and fades out at the end.
class MatchScreenAdventureStyler : public MatchScreenStyler {
public:
    // The screen outlives the styler.
    MatchScreenAdventureStyler(const AdventureStylerScreen& screen,
                               const kol::RefCounterPtr<GameState>& state);

    bool IsLevelRunning() const override;
    kol::RefCounterPtr<CellDrawer> StartFieldAnimation(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                       int32_t kind) override;
    kol::RefCounterPtr<CellDrawer> CreateFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                     int32_t kind) override;

    // The name of the field animation's section: empty for an unknown kind.
    std::string GetAnimationName(int32_t kind) const;
    // Lets go of the game state before the screen does.
    void ReleaseState() { state_.Reset(); }

private:
    kol::RefCounterPtr<kol::SettingsNode> FindSection(int32_t kind) const;

    const AdventureStylerScreen& screen_;
    kol::RefCounterPtr<GameState> state_;
};

}  // namespace Ombrion
