/*
 * Tints, for the carried Breakmany, the symbols of the diamond the tool would destroy. It reads
 * the size through ToolBreakmanyDrawer::ReadSize so that the hover and the strike agree. Show
 * rewrites the colour of every symbol on each call, and Hide reuses Show.
 */
#include "game/board/tools/ToolBreakmanyHover.h"

#include <cstdlib>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/render/PrimitiveState.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FindCellDrawerAt.h"
#include "game/board/tools/ToolBreakmanyDrawer.h"
#include "game/board/tools/ToolStrike.h"

namespace Ombrion {

namespace {

constexpr kol::Color kNoTint{0, 0, 0, 0};
constexpr kol::Color kPlain{255, 255, 255, 255};

}  // namespace

ToolBreakmanyHover::ToolBreakmanyHover(bool upgraded) {
    const kol::RefCounterPtr<kol::SettingsNode> settings =
        kol::GetSettings(ToolBreakmanyDrawer::kSettingsPath);
    size_ = ToolBreakmanyDrawer::ReadSize(*settings, upgraded);
    hoverColour_ = settings->GetColor("HoverColor", kNoTint);
}

void ToolBreakmanyHover::Show(FieldDrawContext& context, const CellPosition& cell) {
    const Field& field = context.GetField();
    const bool valid = IsToolTarget(field, cell);
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            kol::RefCounterPtr<CellDrawerSymbol> symbol;
            if (!FindCellDrawerAt(context.GetFieldDrawer(), {x, y}, symbol)) {
                continue;
            }
            const kol::RefCounterPtr<kol::CapableGraphic> image = symbol->GetSymbolImage();
            if (!image) {
                continue;
            }
            // This is the same distance test the drawer uses to hold cells. With size 2 around
            // (3,3), the cell (4,3) at distance 1 is tinted and (4,4) at distance 2 is plain.
            const bool tinted = valid && std::abs(x - cell.x) + std::abs(y - cell.y) < size_;
            if (tinted) {
                image->SetColor(hoverColour_, kol::kColorAdd);
            } else {
                // Every other symbol is reset, so a tint left from an earlier hover position is
                // cleared.
                image->SetColor(kPlain, kol::kColorModulate);
            }
        }
    }
}

void ToolBreakmanyHover::Hide(FieldDrawContext& context) {
    // Passing kNoCellPosition sends every symbol through Show's plain branch, as long as that
    // position is no tool target.
    Show(context, kNoCellPosition);
}

}  // namespace Ombrion
