#pragma once

#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion {

// Tells the log where a board stands, so that whoever drives the program
// can wait for it: "The board has appeared." once its build-up has ended,
// and after each swap, once the rules hold no cell and have nothing left to
// settle, "The board rests after the swap of (x, y) and (x, y)." ("the
// rejected swap" when the balls went back, "the refused swap" when they
// could not move), or after the event a caller names. With the cells told, each of these lines is followed by
// "The board holds: " and the board's cells (DescribeBoard).
class BoardStateLog : public MatchLogicEventSink, public MatchScreenEventSink {
public:
    enum class Cells { Untold, Told };

    BoardStateLog(MatchLogic& logic, kol::EventSourceT<MatchScreenEventSink>& screenEvents,
                  Cells cells = Cells::Untold);

    // Called once per frame, after the board has been updated.
    void AfterUpdate();
    // The next line of rest names the event: "The board rests after <event>.".
    void AwaitRestAfter(const std::string& event);

    void OnSwapDone(MatchLogic& logic, const SwapResult& swap) override;
    void OnSwapRejected(MatchLogic& logic, const CellPositionPair& swap) override;
    void OnSwapRefused(MatchLogic& logic, const CellPositionPair& swap) override;
    void OnFieldAppeared(MatchResourceScreen& sender) override;

private:
    void AwaitRest(const std::string& kind, const CellPosition& from, const CellPosition& to);
    void TellCells() const;

    MatchLogic& logic_;
    Cells cells_;
    // What the next line of rest names; empty while no swap awaits it.
    std::string lastSwap_;
    kol::EventSubscription logicSubscription_;
    kol::EventSubscription screenSubscription_;
};

}  // namespace Ombrion
