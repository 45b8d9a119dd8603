#pragma once

#include <string>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "game/ui/BackgroundScreenStyler.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion::testing {

// Replaces what the data folder holds by the data the build lays out beside
// the game (its layouts, art, particle effects, sound events and texts),
// empties the loader's cache and installs the edition and graphics set that
// data names. The folder keeps the language it was given.
void InstallShippedData(const kol::testing::LoaderDataFolder& data, const std::string& shippedDataRoot);

// The game's popups and panels over the data the build lays out beside the
// game, installed as above, with the game's screen stylers registered as the
// game's root registers them, since the shipped layouts name them.
class ShippedPanelBed : public PanelBed {
public:
    ShippedPanelBed(const std::string& shippedDataRoot, kol::testing::TestRenderer renderer);

private:
    GameScreenStylers stylers_;
};

}  // namespace Ombrion::testing
