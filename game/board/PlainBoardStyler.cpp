/*
 * Supplies a plain board's field animations and frames. Both builders look up the screen's
 * settings section for the animation's kind through FindSection. The build-up or take-down drawer
 * is always made. A frame is made only when that section exists: a contour for the appear kind and
 * a fade for any other.
 */
#include "game/board/PlainBoardStyler.h"

#include <string>

#include "engine/core/resources/SettingsNode.h"
#include "game/board/CellDrawerConstructField.h"
#include "game/board/CellDrawerFrameContour.h"
#include "game/board/CellDrawerFrameFade.h"
#include "game/board/FieldDrawContext.h"
#include "game/board/MatchResourceScreen.h"
#include "game/board/MatchScreenEventSink.h"

namespace Ombrion {

namespace {

// The screen's section for the kind; null (the drawers' defaults) when the
// screen has none.
kol::RefCounterPtr<kol::SettingsNode> FindSection(const FieldDrawContext& context, int32_t kind) {
    // An empty name, or a screen without that child, gives null rather than an empty section.
    const std::string name = FieldAnimationName(kind, context.GetField().IsMinigame());
    kol::RefCounterPtr<kol::SettingsNode> section;
    if (name.empty() || !context.GetScreen().GetPropertiesNode()->GetChild(name, true, section)) {
        return nullptr;
    }
    return section;
}

}  // namespace

kol::RefCounterPtr<CellDrawer> PlainBoardStyler::StartFieldAnimation(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    // Without sections the drawer gets null settings, so its defaults apply.
    if (sections_ == Sections::None) {
        return kol::MakeRef<CellDrawerConstructField>(context, kind, nullptr);
    }
    return kol::MakeRef<CellDrawerConstructField>(CellPositionSet{}, CellPositionSet{}, context, kind,
                                                  FindSection(*context, kind), true);
}

kol::RefCounterPtr<CellDrawer> PlainBoardStyler::CreateFrameDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    // Without sections, or without this kind's section, the board gets no frame.
    if (sections_ == Sections::None) {
        return nullptr;
    }
    const kol::RefCounterPtr<kol::SettingsNode> section = FindSection(*context, kind);
    if (!section) {
        return nullptr;
    }
    if (kind == kFieldAppear) {
        return kol::MakeRef<CellDrawerFrameContour>(section, context);
    }
    return kol::MakeRef<CellDrawerFrameFade>(section, context);
}

}  // namespace Ombrion
