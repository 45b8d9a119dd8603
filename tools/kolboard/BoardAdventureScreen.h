#pragma once

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/GameScreenShell.h"
#include "game/state/GameState.h"
#include "tools/kolboard/ModeBoardLog.h"
#include "tools/kolboard/ToolUseLog.h"

namespace Ombrion {

// The adventure screen as kolboard shows it: each board it plays tells the
// log where it lies on the screen and where it stands (ModeBoardLog), and how
// the tools are used (ToolUseLog).
class BoardAdventureScreen : public AdventureScreen {
public:
    // What the adventure screen takes and throws.
    BoardAdventureScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager, GameScreenShell& shell,
                         const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress);
    ~BoardAdventureScreen() override;

    // A board made during the update (a level started again) is followed
    // from then on; its build-up takes frames, so its appearance is heard.
    void Update() override;

private:
    ModeBoardLog boardLog_;
    ToolUseLog toolLog_;
};

}  // namespace Ombrion
