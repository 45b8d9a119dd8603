/*
 * Helpers shared by stylers: one looks up a field animation's settings section, and the other
 * builds the frame drawer for a field kind.
 */
#include "game/board/screen/MatchScreenStyler.h"

#include "game/board/cells/CellDrawerFrameContour.h"
#include "game/board/cells/CellDrawerFrameFade.h"

namespace Ombrion {

kol::RefCounterPtr<kol::SettingsNode> FindFieldAnimationSection(kol::SettingsNode& properties,
                                                                const std::string& name) {
    kol::RefCounterPtr<kol::SettingsNode> section;
    // An empty name, which FieldAnimationName gives an unknown kind, is not looked up.
    if (name.empty() || !properties.GetChild(name, true, section)) {
        return nullptr;
    }
    return section;
}

kol::RefCounterPtr<CellDrawer> MakeFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                               int32_t kind,
                                               const kol::RefCounterPtr<kol::SettingsNode>& section) {
    // Only kFieldAppear draws along the contour; every other kind, unknown ones included, gets the
    // fade.
    if (kind == kFieldAppear) {
        return kol::MakeRef<CellDrawerFrameContour>(section, context);
    }
    return kol::MakeRef<CellDrawerFrameFade>(section, context);
}

}  // namespace Ombrion
