/*
 * Puts a "RemainingTiles" emitter on every cell that still has a tile, keyed by position in a map.
 * It subscribes to match logic events, so that OnTileHit can drop a cell's emitter once its tiles
 * are gone. The drawer ends when the map empties, whether through hits or through StopEffects
 * clearing it.
 */
#include "game/board/cells/CellDrawerRemainingTiles.h"

#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"

namespace Ombrion {

namespace {

constexpr const char* kEmitterName = "RemainingTiles";

bool HasTileLeft(const Cell* cell) {
    // A tile count of 1 or more counts as a tile left.
    return cell != nullptr && cell->IsReal() && cell->tile >= 1;
}

}  // namespace

CellDrawerRemainingTiles::CellDrawerRemainingTiles(const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context) {
    const MatchResourceScreen& screen = context->GetScreen();
    // A presence check only: it raises the not-found error before any per-cell copy is used.
    if (!CopyEmitter(screen, kEmitterName)) {
        kol::RaiseTObjectNotFound<kol::TParticleEmitter>(kEmitterName);
    }
    const Field& field = context->GetField();
    for (int32_t x = 0; x < field.GetWidth(); ++x) {
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            if (!HasTileLeft(field.GetCellAt({x, y}))) {
                continue;
            }
            const kol::RefCounterPtr<kol::TParticleEmitter> emitter = CopyEmitter(screen, kEmitterName);
            PlaceOnBoard(emitter->GetEmitter().GetPlacement(),
                         context->CellToScreen({static_cast<float>(x), static_cast<float>(y)}));
            emitter->GetEmitter().SetEmitting(true);
            emitters_[{x, y}] = emitter;
        }
    }
    // Kept as a member, so that OnTileHit is delivered while the drawer lives.
    logicSubscription_ =
        kol::EventSubscription(context->GetMatchLogic(), static_cast<MatchLogicEventSink*>(this));
}

bool CellDrawerRemainingTiles::Update(float dt) {
    for (const auto& [cell, emitter] : emitters_) {
        emitter->Update(dt);
    }
    // An empty map ends the drawer, which includes a board with no tiles from the start.
    return !emitters_.empty();
}

void CellDrawerRemainingTiles::Draw() {
    for (const auto& [cell, emitter] : emitters_) {
        emitter->Draw();
    }
}

void CellDrawerRemainingTiles::OnTileHit(MatchLogic& /*logic*/, const CellPosition& position) {
    // A cell that still has a tile keeps its emitter; erasing a position without one does nothing.
    if (!HasTileLeft(GetContext()->GetField().GetCellAt(position))) {
        emitters_.erase(position);
    }
}

}  // namespace Ombrion
