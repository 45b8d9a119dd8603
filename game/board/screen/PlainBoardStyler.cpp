/*
 * Builds the plain field animation and frame drawers for a board with no mode screen, and Sections
 * chooses whether the match screen's own properties time them. With None, the animation gets no
 * section and there is no frame. With FromScreen, both read the section named after the kind,
 * found in the screen properties reached through the draw context.
 */
#include "game/board/screen/PlainBoardStyler.h"

#include <string>

#include "engine/core/resources/SettingsNode.h"
#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/field/MatchScreenEventSink.h"

namespace Ombrion {

namespace {

kol::RefCounterPtr<kol::SettingsNode> FindSection(const FieldDrawContext& context, int32_t kind) {
    // The field's minigame flag chooses between the two appear section names.
    return FindFieldAnimationSection(*context.GetScreen().GetPropertiesNode(),
                                     FieldAnimationName(kind, context.GetField().IsMinigame()));
}

}  // namespace

kol::RefCounterPtr<CellDrawer> PlainBoardStyler::StartFieldAnimation(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    if (sections_ == Sections::None) {
        // A null section leaves the drawer at its defaults.
        return kol::MakeRef<CellDrawerConstructField>(context, kind, nullptr);
    }
    // A null FindSection result gives the same defaults here, so the animation always runs.
    return kol::MakeRef<CellDrawerConstructField>(CellPositionSet{}, CellPositionSet{}, context, kind,
                                                  FindSection(*context, kind), true);
}

kol::RefCounterPtr<CellDrawer> PlainBoardStyler::CreateFrameDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    if (sections_ == Sections::None) {
        return nullptr;
    }
    const kol::RefCounterPtr<kol::SettingsNode> section = FindSection(*context, kind);
    // Unlike the animation, a missing section means no frame at all.
    return section ? MakeFrameDrawer(context, kind, section) : nullptr;
}

}  // namespace Ombrion
