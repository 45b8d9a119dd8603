#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/screen/MatchScreenStyler.h"

namespace Ombrion {

// The look of a board without a mode around it; its level always runs.
// By default the board is built up and taken down by the plain field
// animation with its defaults and has no frame. With the screen's sections,
// the match screen's own properties give the build-up and take-down as a
// mode screen's do: "FieldAppears" ("MinigameFieldAppears" on a minigame
// board), "FieldSolvedDisappears" and "FieldLostDisappears"; the frame is
// drawn in along the board's contour when it appears and faded otherwise,
// and left as it is where the screen has no section for the kind.
class PlainBoardStyler : public MatchScreenStyler {
public:
    enum class Sections { None, FromScreen };

    explicit PlainBoardStyler(Sections sections = Sections::None) : sections_(sections) {}

    bool IsLevelRunning() const override { return true; }
    kol::RefCounterPtr<CellDrawer> StartFieldAnimation(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                       int32_t kind) override;
    kol::RefCounterPtr<CellDrawer> CreateFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                     int32_t kind) override;

private:
    Sections sections_;
};

}  // namespace Ombrion
