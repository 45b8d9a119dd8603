/*
 * Keeps the name of the last swap or named event pending, and writes the rest line once, on the
 * first update after which the rules hold no cell and need no settling, then clears the name. The
 * swap handlers only record what to name, while the field's appearance is told at once. The cells
 * follow either line only when the log was made with Cells::Told.
 */
#include "game/playlog/BoardStateLog.h"

#include "engine/core/base/Log.h"
#include "game/playlog/BoardText.h"

namespace Ombrion {

BoardStateLog::BoardStateLog(MatchLogic& logic, kol::EventSourceT<MatchScreenEventSink>& screenEvents,
                             Cells cells)
    : logic_(logic),
      cells_(cells),
      logicSubscription_(logic, static_cast<MatchLogicEventSink*>(this)),
      screenSubscription_(screenEvents, static_cast<MatchScreenEventSink*>(this)) {}

void BoardStateLog::AfterUpdate() {
    // An empty name means no rest is awaited; held cells or a pending settle mean the board still
    // moves, so the line waits for a later frame.
    if (lastSwap_.empty() || logic_.GetHeldCellCount() > 0 || logic_.NeedsSettle()) {
        return;
    }
    kol::GetDebugLog(kol::LogSeverityInfo) << "The board rests after " << lastSwap_ << ".";
    lastSwap_.clear();
    TellCells();
}

void BoardStateLog::OnSwapDone(MatchLogic& /*logic*/, const SwapResult& swap) {
    AwaitRest("the swap", swap.from, swap.to);
}

void BoardStateLog::OnSwapRejected(MatchLogic& /*logic*/, const CellPositionPair& swap) {
    AwaitRest("the rejected swap", swap.from, swap.to);
}

void BoardStateLog::OnSwapRefused(MatchLogic& /*logic*/, const CellPositionPair& swap) {
    AwaitRest("the refused swap", swap.from, swap.to);
}

void BoardStateLog::OnFieldAppeared(MatchResourceScreen& /*sender*/) {
    kol::GetDebugLog(kol::LogSeverityInfo) << "The board has appeared.";
    TellCells();
}

void BoardStateLog::AwaitRestAfter(const std::string& event) {
    lastSwap_ = event;
}

void BoardStateLog::AwaitRest(const std::string& kind, const CellPosition& from, const CellPosition& to) {
    // A swap made before the last one rested replaces its name, so only the later swap is named.
    lastSwap_ = kind + " of (" + from.ToString() + ") and (" + to.ToString() + ")";
}

void BoardStateLog::TellCells() const {
    if (cells_ == Cells::Told) {
        kol::GetDebugLog(kol::LogSeverityInfo) << "The board holds: " << DescribeBoard(logic_.GetField());
    }
}

}  // namespace Ombrion
