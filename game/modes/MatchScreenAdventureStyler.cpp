#include "game/modes/MatchScreenAdventureStyler.h"

#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/cells/CellDrawerFrameContour.h"
#include "game/board/cells/CellDrawerFrameFade.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

MatchScreenAdventureStyler::MatchScreenAdventureStyler(const AdventureStylerScreen& screen,
                                                       const kol::RefCounterPtr<GameState>& state)
    : screen_(screen), state_(state) {}

bool MatchScreenAdventureStyler::IsLevelRunning() const {
    return screen_.IsPlaying();
}

std::string MatchScreenAdventureStyler::GetAnimationName(int32_t kind) const {
    return FieldAnimationName(kind, state_ && state_->GetAdventure().IsMinigameActive());
}

// The section is looked up when the animation starts; a missing one leaves the
// drawers to their own defaults.
kol::RefCounterPtr<kol::SettingsNode> MatchScreenAdventureStyler::FindSection(int32_t kind) const {
    const std::string name = GetAnimationName(kind);
    if (name.empty()) {
        return nullptr;
    }
    kol::RefCounterPtr<kol::SettingsNode> section;
    if (!screen_.GetProperties()->GetChild(name, true, section)) {
        return nullptr;
    }
    return section;
}

kol::RefCounterPtr<CellDrawer> MatchScreenAdventureStyler::StartFieldAnimation(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    return kol::MakeRef<CellDrawerConstructField>(CellPositionSet{}, CellPositionSet{}, context, kind,
                                                  FindSection(kind), false);
}

kol::RefCounterPtr<CellDrawer> MatchScreenAdventureStyler::CreateFrameDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    const kol::RefCounterPtr<kol::SettingsNode> section = FindSection(kind);
    if (kind == kFieldAppear) {
        return kol::MakeRef<CellDrawerFrameContour>(section, context);
    }
    return kol::MakeRef<CellDrawerFrameFade>(section, context);
}

}  // namespace Ombrion
