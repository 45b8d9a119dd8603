#pragma once

#include <memory>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/board/FieldDrawContext.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/GameScreenShell.h"
#include "game/rules/MatchLogic.h"
#include "game/state/GameState.h"
#include "tools/kolboard/BoardStateLog.h"
#include "tools/kolboard/ToolUseLog.h"

namespace Ombrion {

// The adventure screen as kolboard shows it: each board it plays tells the
// log where it lies on the screen and where it stands, its cells told
// (BoardStateLog), and how the tools are used (ToolUseLog).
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
    void FollowBoard();
    // "The board's grid starts at (x, y) of the screen, in cells of w x h.":
    // the top-left corner of the grid's cell (0, 0) in the units of the
    // screen's layout, which the window shows scaled to its size.
    static void TellPlacement(const FieldDrawContext& placement);

    // The rules of the board the log follows, held as long as the log tells
    // of them; each board has rules of its own.
    kol::RefCounterPtr<MatchLogic> followed_;
    std::unique_ptr<BoardStateLog> stateLog_;
    ToolUseLog toolLog_;
};

}  // namespace Ombrion
