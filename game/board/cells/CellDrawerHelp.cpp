/*
 * Shows the hint emitter on the edge shared by two cells and places it again in each update. The
 * hint ends once the emitter is disabled, which happens on any symbol destruction the match logic
 * reports.
 */
#include "game/board/cells/CellDrawerHelp.h"

#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"

namespace Ombrion {

// The subscription is built from the match logic and this drawer, which is how OnSymbolDestroyed
// reaches it.
CellDrawerHelp::CellDrawerHelp(const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& cellA,
                               const CellPosition& cellB)
    : CellDrawer(context),
      emitter_(CopyEmitter(context->GetScreen(), kEmitterName)),
      cellA_(cellA),
      cellB_(cellB),
      logicSubscription_(context->GetMatchLogic(), this) {
    if (!emitter_) {
        kol::RaiseTObjectNotFound<kol::TParticleEmitter>(kEmitterName);
    }
}

bool CellDrawerHelp::Update(float dt) {
    // Cells (2,3) and (3,3) give (3, 3.5): x is their common boundary and y the middle of their
    // row.
    const kol::FloatPoint edge{static_cast<float>(cellA_.x + cellB_.x + 1) * 0.5f,
                               static_cast<float>(cellA_.y + cellB_.y + 1) * 0.5f};
    PlaceOnBoard(emitter_->GetEmitter().GetPlacement(), GetContext()->CellToScreen(edge));
    emitter_->Update(dt);
    return emitter_->IsEnabled();
}

void CellDrawerHelp::Draw() {
    emitter_->Draw();
}

void CellDrawerHelp::OnSymbolDestroyed(MatchLogic& /*logic*/, const DestroyedSymbol& /*destroyed*/) {
    emitter_->SetEnabled(false);
}

}  // namespace Ombrion
