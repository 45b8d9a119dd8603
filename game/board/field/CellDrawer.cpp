/*
 * Base of the board drawers: it ties each drawer to its context and to the cell holds the drawer
 * takes.
 */
#include "game/board/field/CellDrawer.h"

#include "game/board/field/FieldDrawContext.h"

namespace Ombrion {

namespace {

kol::RefCounterPtr<MatchLogic> LogicOf(const kol::RefCounterPtr<FieldDrawContext>& context) {
    // A null context gives an empty logic pointer, so drawers without a context can still be
    // built.
    return context ? context->GetMatchLogicPtr() : kol::RefCounterPtr<MatchLogic>();
}

}  // namespace

CellDrawer::CellDrawer(const kol::RefCounterPtr<FieldDrawContext>& context)
    : context_(context), heldCells_(LogicOf(context)) {}

void CellDrawer::Stop() {
    StopEffects();
    ReleaseHeldCells();
}

}  // namespace Ombrion
