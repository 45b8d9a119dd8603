#include "game/board/screen/PlainBoardStyler.h"

#include <string>

#include "engine/core/resources/SettingsNode.h"
#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/cells/CellDrawerFrameContour.h"
#include "game/board/cells/CellDrawerFrameFade.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/field/MatchScreenEventSink.h"

namespace Ombrion {

namespace {

// The screen's section for the kind; null (the drawers' defaults) when the
// screen has none.
kol::RefCounterPtr<kol::SettingsNode> FindSection(const FieldDrawContext& context, int32_t kind) {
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
    if (sections_ == Sections::None) {
        return kol::MakeRef<CellDrawerConstructField>(context, kind, nullptr);
    }
    return kol::MakeRef<CellDrawerConstructField>(CellPositionSet{}, CellPositionSet{}, context, kind,
                                                  FindSection(*context, kind), true);
}

kol::RefCounterPtr<CellDrawer> PlainBoardStyler::CreateFrameDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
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
