/*
 * Puts a test bed on the first adventure level of the shipped tuning, with every how-to-play popup
 * already marked as shown.
 */
#include "game/modes/testing/ShippedAdventure.h"

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Random.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"
#include "game/state/ToolRecord.h"
#include "game/state/TutorialIds.h"

namespace Ombrion::testing {

namespace {

// The how-to-play popups of the boards and of the tools.
void MarkEveryTutorialShown(GameState& state) {
    for (const std::string& tutorial : ListBoardTutorialIds()) {
        state.MarkTutorialShown(tutorial);
    }
    state.MarkTutorialShown(kFirstMoveDoneTutorial);
    state.MarkTutorialShown(kLaterToolsTutorial);
    // Each tool has a timed and an untimed text name, each with its own tutorial id, so both are
    // marked for every tool kind.
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        for (const bool timed : {true, false}) {
            state.MarkTutorialShown(GetToolTutorialId(GetToolTextName(kind, timed)));
        }
    }
}

}  // namespace

void StartShippedFirstLevel(ShippedPanelBed& bed) {
    // Seeded before the tuning is read and the level starts, so any random draws those make follow
    // the same sequence on every run.
    kol::SeedRandom(1);
    kol::ProgressInfo progress;
    bed.MakeState(ReadGameStateTuning(progress));
    // Marked before StartLevel, so no tutorial is still pending when the level begins.
    MarkEveryTutorialShown(bed.GetState());
    bed.GetState().GetAdventure().StartLevel(0);
}

}  // namespace Ombrion::testing
