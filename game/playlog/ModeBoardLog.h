#pragma once

#include <memory>

#include "engine/core/base/RefCounter.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/screen/MatchScreen.h"
#include "game/playlog/BoardStateLog.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

// Follows the boards that a mode's screen plays one after another: each new
// board tells the log where it lies on the screen and, through a
// BoardStateLog with the cells told, where it stands.
class ModeBoardLog {
public:
    // Follows the board from now on when it is not the one followed.
    void Follow(MatchScreen& board);
    // Called once per frame, after the screen has been updated.
    void AfterUpdate() const;
    // The log of the board followed; Follow has been called.
    BoardStateLog& GetStateLog() const { return *stateLog_; }

private:
    // "The board's grid starts at (x, y) of the screen, in cells of w x h.":
    // the top-left corner of the grid's cell (0, 0) in the units of the
    // screen's layout, which the window shows scaled to its size.
    static void TellPlacement(const FieldDrawContext& placement);

    // The rules of the board the log follows, held as long as the log tells
    // of them; each board has rules of its own.
    kol::RefCounterPtr<MatchLogic> followed_;
    std::unique_ptr<BoardStateLog> stateLog_;
};

}  // namespace Ombrion
