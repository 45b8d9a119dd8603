#pragma once

#include "engine/core/base/Color.h"
#include "game/board/field/FieldHover.h"

namespace Ombrion {

// Shows where the carried Breakmany would strike: the symbols of the diamond
// around a target cell are tinted with "HoverColor" of the tool's settings,
// added to their colours; all other symbols are drawn plain. The diamond has
// the size the tool itself reads (ToolBreakmanyDrawer::ReadSize).
class ToolBreakmanyHover : public FieldHover {
public:
    // Throws when the size in the settings is out of range.
    explicit ToolBreakmanyHover(bool upgraded);

    // Tints the diamond around the cell when the tool could be dropped there
    // (IsToolTarget); otherwise every symbol is plain.
    void Show(FieldDrawContext& context, const CellPosition& cell) override;
    void Hide(FieldDrawContext& context) override;

    int GetSize() const { return size_; }
    const kol::Color& GetHoverColour() const { return hoverColour_; }

private:
    int size_ = 1;
    kol::Color hoverColour_;
};

}  // namespace Ombrion
