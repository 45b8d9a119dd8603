/*
 * Picks and draws the border piece of one border cell. The screen lists the candidate pieces for
 * the cell's neighbour mask. They are shuffled, and the first that has no use limit, or whose
 * limited set has no placed piece within the limit's distance, is chosen. A limited piece is then
 * recorded in the shared list. The sprite is placed at the cell's centre on every update and is
 * drawn without interpolation.
 */
#include "game/board/cells/CellDrawerBorder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/base/Random.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

namespace {

void Shuffle(std::vector<BorderImage>& pieces) {
    // Fisher–Yates shuffle: for each index from the size down to 2, the last of the first index
    // pieces is swapped with a random one among them.
    for (size_t index = pieces.size(); index > 1; --index) {
        const size_t other = static_cast<size_t>(kol::Random()) % index;
        std::swap(pieces[index - 1], pieces[other]);
    }
}

float Distance(const CellPosition& a, const CellPosition& b) {
    const auto dx = static_cast<float>(a.x - b.x);
    const auto dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

bool IsNearPieceOfRule(const PlacedBorderPieces& placed, const BorderUseLimit& rule,
                       const CellPosition& cell) {
    return std::any_of(placed.begin(), placed.end(), [&](const PlacedBorderPiece& piece) {
        // Distance is Euclidean in cells: with limit 2, a set piece at (3,3) is near the cell
        // (4,4), which lies 1.41 away.
        return rule.imageIndexes.contains(piece.imageIndex) && Distance(piece.cell, cell) <= rule.limit;
    });
}

}  // namespace

CellDrawerBorder::CellDrawerBorder(const CellPosition& cell,
                                   const kol::RefCounterPtr<FieldDrawContext>& context, int32_t mask,
                                   const std::shared_ptr<PlacedBorderPieces>& placed)
    : CellDrawer(context), cell_(cell) {
    const MatchResourceScreen& screen = context->GetScreen();
    std::vector<BorderImage> candidates;
    screen.GetBorderImage(mask, candidates);
    Shuffle(candidates);
    // The shuffled front is the fallback kept when every limited candidate is refused.
    BorderImage chosen = candidates.front();
    for (const BorderImage& candidate : candidates) {
        const BorderUseLimit* rule = screen.FindBorderUseLimit(candidate.imageIndex);
        // A piece without a use limit is taken but not recorded, so it never blocks later pieces.
        if (rule == nullptr) {
            chosen = candidate;
            break;
        }
        if (!IsNearPieceOfRule(*placed, *rule, cell)) {
            chosen = candidate;
            // Only pieces under a limit go into the shared list that later border drawers check.
            placed->push_back({candidate.imageIndex, cell});
            break;
        }
    }
    sprite_ = chosen.sprite;
    imageIndex_ = chosen.imageIndex;
    sprite_->SetInterpolation(false);
    // Placed at the origin here; Update moves it to the cell's centre every frame.
    PlaceOnBoard(sprite_->GetPlacement(), {});
}

bool CellDrawerBorder::Update(float /*dt*/) {
    PlaceOnBoard(sprite_->GetPlacement(), GetContext()->CellToScreen({cell_.x + 0.5f, cell_.y + 0.5f}));
    return true;
}

void CellDrawerBorder::Draw() {
    sprite_->Draw();
}

}  // namespace Ombrion
