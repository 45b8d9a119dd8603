/*
 * Picks the removal animation for a destroyed ball and passes it, with the hold time read from
 * "BallRemoveTime", to CellDrawerRemoveBall.
 */
#include "game/board/cells/CellDrawerDestroyBall.h"

#include "engine/render/Renderer.h"
#include "game/board/field/BallTime.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

namespace {

bool IsSlowMachine(const FieldDrawContext& context) {
    return context.GetScreen().GetContext().GetRenderer()->GetProfiler().HasCheck(std::string());
}

}  // namespace

CellDrawerDestroyBall::CellDrawerDestroyBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                                             const kol::RefCounterPtr<FieldDrawContext>& context,
                                             int matchSize)
    : CellDrawerRemoveBall(ball, context,
                           ChooseAnimation(ball->GetSymbol(), matchSize, IsSlowMachine(*context)),
                           ReadBallTime(*context, "BallRemoveTime")) {}

std::string CellDrawerDestroyBall::ChooseAnimation(SymbolCode symbol, int matchSize, bool slowMachine) {
    // Jokers are checked first, so their own animations play even on a slow machine.
    if (symbol == Symbol::JokerM4) {
        return "joker_destroy_M4";
    }
    if (symbol == Symbol::JokerM5) {
        return "joker_destroy_M5";
    }
    // Examples: match 3 or a slow machine gives "symbol_destroy", match 4 "symbol_destroy_4",
    // match 5 "symbol_destroy_5", and match 6 or more "symbol_destroy_6".
    if (slowMachine || matchSize < 4) {
        return "symbol_destroy";
    }
    if (matchSize >= 6) {
        return "symbol_destroy_6";
    }
    return matchSize == 5 ? "symbol_destroy_5" : "symbol_destroy_4";
}

}  // namespace Ombrion
