#include "tools/kollevels/LevelPlayCheck.h"

#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/XmlFactory.h"
#include "game/rules/Field.h"

namespace kol::impl {

void CheckLevelPlayable(const std::string& levelText, const std::string& fileName) {
    MemoryInputStream stream(levelText.data(), static_cast<uint32_t>(levelText.size()), fileName);
    const RefCounterPtr<Ombrion::Field> board =
        Ombrion::Field::FromLevel(*XmlFactory::LoadFromStream(stream), {});
    // The game's grid has a margin column on the left and a margin row on
    // top, so a cell's x and y are its column and row in the drawing.
    const std::vector<Ombrion::CellPosition> outOfReach = board->FindCellsOutOfReach();
    if (!outOfReach.empty()) {
        ThrowException(fileName + ": element \"Tiles\": row " + std::to_string(outOfReach.front().y) +
                       ", column " + std::to_string(outOfReach.front().x) +
                       ": no generator's fall reaches this cell; mark a generator above it with \"G\".");
    }
    if (!board->IsMinigame() && !board->CanDropStone()) {
        ThrowException(fileName +
                       ": element \"Marks\": no generator has a cell straight below it, so none can drop the "
                       "level's stone.");
    }
}

}  // namespace kol::impl
