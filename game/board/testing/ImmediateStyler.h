#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "game/board/CellDrawerConstructField.h"
#include "game/board/MatchScreenStyler.h"

namespace Ombrion::testing {

// A mode screen's styler whose level runs and whose field animations are the
// least ones: the board is built up in its first frame and taken down at
// once, with no frame.
class ImmediateStyler : public MatchScreenStyler {
public:
    bool IsLevelRunning() const override { return true; }
    kol::RefCounterPtr<CellDrawer> StartFieldAnimation(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                       int32_t kind) override {
        return kol::MakeRef<CellDrawerConstructField>(context, kind, nullptr);
    }
    kol::RefCounterPtr<CellDrawer> CreateFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& /*context*/,
                                                     int32_t /*kind*/) override {
        return nullptr;
    }
};

}  // namespace Ombrion::testing
