/*
 * Adapts the adventure screen to the board's styler. Running state comes from the screen.
 * Animation names follow the kind and whether the game state's adventure runs a minigame. Each
 * field or frame drawer looks its section up under the screen's properties when it is created, so
 * it follows the current mode.
 */
#include "game/modes/MatchScreenAdventureStyler.h"

#include "game/board/cells/CellDrawerConstructField.h"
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
    // After ReleaseState the state is null, and the names fall back to those outside the minigame.
    return FieldAnimationName(kind, state_ && state_->GetAdventure().IsMinigameActive());
}

// Looked up when the animation starts: the minigame's board has a build-up of its own.
kol::RefCounterPtr<kol::SettingsNode> MatchScreenAdventureStyler::FindSection(int32_t kind) const {
    return FindFieldAnimationSection(*screen_.GetProperties(), GetAnimationName(kind));
}

kol::RefCounterPtr<CellDrawer> MatchScreenAdventureStyler::StartFieldAnimation(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    // The construct drawer gets empty position sets and its section looked up now for this kind.
    return kol::MakeRef<CellDrawerConstructField>(CellPositionSet{}, CellPositionSet{}, context, kind,
                                                  FindSection(kind), false);
}

kol::RefCounterPtr<CellDrawer> MatchScreenAdventureStyler::CreateFrameDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    return MakeFrameDrawer(context, kind, FindSection(kind));
}

}  // namespace Ombrion
