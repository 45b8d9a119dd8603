#pragma once

#include <functional>
#include <memory>

#include "engine/core/base/EventSubscription.h"
#include "engine/screens/ScreenEventSink.h"
#include "game/board/screen/MatchScreen.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/TournamentScreen.h"
#include "game/playlog/ModeBoardLog.h"
#include "game/playlog/ToolUseLog.h"
#include "game/state/GameState.h"

namespace Ombrion {

// Follows the boards that a mode's screen plays, from outside the screen,
// through its events: each new board tells the log where it lies and where it
// stands (ModeBoardLog), and on the adventure's screen the tools tell how
// they are used (ToolUseLog). A board made as the screen shows is followed
// before its first update, one made during an update right after it: its
// build-up takes frames, so its appearance is heard.
class ModeScreenLog : public kol::ScreenEventSink {
public:
    // The screen and the progress outlive the log.
    ModeScreenLog(AdventureScreen& screen, const GameState& state);
    explicit ModeScreenLog(TournamentScreen& screen);
    ~ModeScreenLog() override;

    void OnScreenShow(kol::Screen* screen, int parameter) override;
    void OnScreenUpdate(kol::Screen* screen, float seconds) override;

private:
    ModeScreenLog(kol::Screen& screen, std::function<MatchScreen&()> board);

    // The board the screen plays now.
    std::function<MatchScreen&()> board_;
    ModeBoardLog boardLog_;
    // The adventure's tools; none on the tournament's screen.
    std::unique_ptr<ToolUseLog> toolLog_;
    kol::EventSubscription subscription_;
};

}  // namespace Ombrion
