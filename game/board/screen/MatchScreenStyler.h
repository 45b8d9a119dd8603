#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/MatchScreenEventSink.h"

namespace Ombrion {

class FieldDrawContext;

// The mode screen's look of the board's build-up and take-down: the match
// screen asks it for the field animation and the frame of each field kind
// (kFieldAppear, kFieldSolvedDisappear, kFieldLostDisappear). Owned by the
// mode screen, which outlives its match screen.
class MatchScreenStyler {
public:
    virtual ~MatchScreenStyler() = default;

    // True while the mode screen's level runs.
    virtual bool IsLevelRunning() const = 0;
    // The drawer that builds up or dissolves the board; it fires
    // OnFieldAnimationDone with the kind when it ends. Null for none.
    virtual kol::RefCounterPtr<CellDrawer> StartFieldAnimation(
        const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) = 0;
    // The drawer of the board's frame for the kind; null for none.
    virtual kol::RefCounterPtr<CellDrawer> CreateFrameDrawer(
        const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) = 0;
};

// The settings section of a field animation: the kind's, with the
// minigame's own build-up; empty for an unknown kind.
inline std::string FieldAnimationName(int32_t kind, bool minigame) {
    switch (kind) {
        case kFieldAppear:
            return minigame ? "MinigameFieldAppears" : "FieldAppears";
        case kFieldSolvedDisappear:
            return "FieldSolvedDisappears";
        case kFieldLostDisappear:
            return "FieldLostDisappears";
        default:
            return "";
    }
}

// The section of the screen's properties with the name; null (the drawers'
// own defaults) for an empty name or a screen without the section.
kol::RefCounterPtr<kol::SettingsNode> FindFieldAnimationSection(kol::SettingsNode& properties,
                                                                const std::string& name);

// The board's frame for the kind, timed by the section: drawn in along the
// board's outline as the board appears, faded as it goes.
kol::RefCounterPtr<CellDrawer> MakeFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                               int32_t kind,
                                               const kol::RefCounterPtr<kol::SettingsNode>& section);

}  // namespace Ombrion
