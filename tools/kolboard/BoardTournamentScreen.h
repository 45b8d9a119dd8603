#pragma once

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/modes/GameScreenShell.h"
#include "game/modes/TournamentScreen.h"
#include "game/state/GameState.h"
#include "tools/kolboard/ModeBoardLog.h"

namespace Ombrion {

// The tournament screen as kolboard shows it: each board it plays tells the
// log where it lies on the screen and where it stands (ModeBoardLog).
class BoardTournamentScreen : public TournamentScreen {
public:
    // What the tournament screen takes and throws.
    BoardTournamentScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager, GameScreenShell& shell,
                          const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress);

    // A board made during the update (the next level, a new run) is followed
    // from then on; its build-up takes frames, so its appearance is heard.
    void Update() override;

protected:
    // A board made as the screen shows again is followed before its first update.
    void OnShow(int parameter) override;

private:
    ModeBoardLog boardLog_;
};

}  // namespace Ombrion
