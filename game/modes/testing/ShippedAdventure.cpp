#include "game/modes/testing/ShippedAdventure.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Random.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"
#include "game/state/ToolRecord.h"

namespace Ombrion::testing {

namespace {

// The how-to-play popups of the level screens, besides those of the tools.
constexpr const char* kTutorials[] = {"howtoplay_match",    "howtoplay_match2",       "howtoplay_tile1",
                                      "howtoplay_tile2",    "howtoplay_tile3",        "howtoplay_chain1",
                                      "howtoplay_chain2",   "howtoplay_energy",       "howtoplay_joker1",
                                      "howtoplay_joker2",   "howtoplay_match3",       "howtoplay_minigame",
                                      "howtoplay_noenergy", "howtoplay_buildingstone"};

void MarkEveryTutorialShown(GameState& state) {
    for (const char* tutorial : kTutorials) {
        state.MarkTutorialShown(tutorial);
    }
    state.MarkTutorialShown("howtoplay_laterboni");
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        for (const bool timed : {true, false}) {
            state.MarkTutorialShown("howtoplay_tool" + GetToolTextName(kind, timed) + "_normal");
        }
    }
}

}  // namespace

void StartShippedFirstLevel(ShippedPanelBed& bed) {
    kol::SeedRandom(1);
    kol::ProgressInfo progress;
    bed.MakeState(ReadGameStateTuning(progress));
    MarkEveryTutorialShown(bed.GetState());
    bed.GetState().GetAdventure().StartLevel(0);
}

}  // namespace Ombrion::testing
