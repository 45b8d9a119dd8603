/*
 * Counts down from the screen's "HelpTime" and, when the countdown runs out, puts one hint drawer
 * for a move the match logic finds into the hint layer. Destroyed symbols and the board's
 * appearance restart the countdown. It also listens to swap outcomes and fires OnMoveHint on the
 * screen's events: the swapped pair for a done swap, or the logic's next possible move for a
 * rejected or refused one. Both subscriptions are members, so listening ends with the controller.
 */
#include "game/board/screen/MatchScreenHelpController.h"

#include <algorithm>

#include "engine/core/resources/SettingsNode.h"
#include "game/board/cells/CellDrawerHelp.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/screen/MatchScreen.h"

namespace Ombrion {

MatchScreenHelpController::MatchScreenHelpController(MatchScreen& screen)
    : screen_(screen),
      helpTime_(screen.GetPropertiesNode()->GetFloat("HelpTime", 15.0f)),
      logicSubscription_(screen.GetMatchLogic(), static_cast<MatchLogicEventSink*>(this)),
      screenSubscription_(screen.GetMatchScreenEvents(), static_cast<MatchScreenEventSink*>(this)) {
    // A screen without the hint emitter fails here, at construction, rather than when the first
    // hint drawer is added.
    RequireEmitter(screen, CellDrawerHelp::kEmitterName);
}

bool MatchScreenHelpController::Update(float dt) {
    countdown_ -= dt;
    // The countdown restarts before ShowHint, so a skipped hint is tried again only after another
    // full HelpTime; with 15 s, a tick that ends at -0.2 restarts at 15, not 14.8.
    if (countdown_ <= 0.0f) {
        countdown_ = helpTime_;
        ShowHint();
    }
    // Never asks to be dropped.
    return true;
}

// A hint stays until a symbol is destroyed; another one on top of it would
// show the same move twice, and with no destroy for a long time the hints
// would pile up.
void MatchScreenHelpController::ShowHint() {
    CellPosition from;
    CellPosition to;
    // from and to are used only when FindPossibleMove answers true; a standing hint is checked
    // first, so no search runs while it is shown.
    if (IsHintShown() || !screen_.GetMatchLogic().FindPossibleMove(from, to)) {
        return;
    }
    screen_.GetFieldDrawer().Add(kol::MakeRef<CellDrawerHelp>(screen_.GetFieldDrawContextPtr(), from, to),
                                 CellDrawerHelp::kFieldLayer);
}

bool MatchScreenHelpController::IsHintShown() const {
    const FieldDrawer::Layer& layer = screen_.GetFieldDrawer().GetLayer(CellDrawerHelp::kFieldLayer);
    // Any drawer of the hint type in the layer counts, whatever cells it points at.
    return std::any_of(layer.begin(), layer.end(), [](const kol::RefCounterPtr<CellDrawer>& drawer) {
        return dynamic_cast<const CellDrawerHelp*>(drawer.Get()) != nullptr;
    });
}

void MatchScreenHelpController::OnSymbolDestroyed(MatchLogic& /*logic*/,
                                                  const DestroyedSymbol& /*destroyed*/) {
    countdown_ = helpTime_;
}

void MatchScreenHelpController::OnFieldAppeared(MatchResourceScreen& /*sender*/) {
    countdown_ = helpTime_;
}

void MatchScreenHelpController::OnSwapDone(MatchLogic& /*logic*/, const SwapResult& swap) {
    // Reports the pair the logic actually swapped.
    TellMove({swap.from, swap.to});
}

void MatchScreenHelpController::OnSwapRejected(MatchLogic& /*logic*/, const CellPositionPair& /*swap*/) {
    // Nothing is fired when the logic finds no possible move.
    TellNextPossibleMove();
}

void MatchScreenHelpController::OnSwapRefused(MatchLogic& /*logic*/, const CellPositionPair& /*swap*/) {
    TellNextPossibleMove();
}

void MatchScreenHelpController::TellMove(const CellPositionPair& move) {
    screen_.GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnMoveHint,
                                        static_cast<MatchResourceScreen&>(screen_), move);
}

void MatchScreenHelpController::TellNextPossibleMove() {
    CellPositionPair move;
    if (screen_.GetMatchLogic().FindPossibleMove(move.from, move.to)) {
        TellMove(move);
    }
}

}  // namespace Ombrion
