/*
 * Adapts a field to the image interface that the outline tracer reads, and builds the field's
 * contour from the first outline the tracer returns.
 */
#include "game/rules/ContouredField.h"

#include "game/rules/CellTest.h"
#include "game/rules/OutlineTracer.h"

namespace Ombrion {

kol::RefCounterPtr<FieldContour> ContouredField::BuildContours(const Field& field) {
    // The image refers to the field and the tracer refers to the image. Both are locals, so they
    // are used only within this call.
    const ContouredField image(field);
    const OutlineTracer tracer(image);
    if (tracer.GetOutlines().empty()) {
        return kol::RefCounterPtr<FieldContour>(new FieldContour({}));
    }
    return kol::RefCounterPtr<FieldContour>(new FieldContour(tracer.GetOutlines().front()));
}

bool ContouredField::IsSet(int32_t x, int32_t y) const {
    // An empty slot and a border cell both count as unset pixels.
    return field_.FindCellIf({x, y}, CellTestTile()) != nullptr;
}

}  // namespace Ombrion
