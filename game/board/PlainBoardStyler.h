#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "game/board/CellDrawer.h"
#include "game/board/MatchScreenStyler.h"

namespace Ombrion {

// The look of a board without a mode around it: the board is built up and
// taken down by the plain field animation with its defaults, it has no
// frame, and its level always runs.
class PlainBoardStyler : public MatchScreenStyler {
public:
    bool IsLevelRunning() const override { return true; }
    kol::RefCounterPtr<CellDrawer> StartFieldAnimation(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                       int32_t kind) override;
    kol::RefCounterPtr<CellDrawer> CreateFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                     int32_t kind) override;
};

}  // namespace Ombrion
