#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "game/rules/ContouredImage.h"
#include "game/rules/Field.h"
#include "game/rules/FieldContour.h"

namespace Ombrion {

// A field seen as an image whose set pixels are its real cells.
class ContouredField : public ContouredImage {
public:
    explicit ContouredField(const Field& field) : field_(field) {}

    // The outline of the real cells met first, scanning rows from the top
    // (the frame the board view draws); a contour without points when the
    // field has no real cell.
    static kol::RefCounterPtr<FieldContour> BuildContours(const Field& field);

    int32_t GetWidth() const override { return field_.GetWidth(); }
    int32_t GetHeight() const override { return field_.GetHeight(); }
    bool IsSet(int32_t x, int32_t y) const override;

private:
    const Field& field_;
};

}  // namespace Ombrion
