#pragma once

#include <string>

#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion::testing {

// The game's popups and panels over the data the build lays out beside the
// game: that data copied into a test data root (its layouts, art, particle
// effects, sound events and texts, the edition and graphics set it names
// installed).
class ShippedPanelBed : public PanelBed {
public:
    ShippedPanelBed(const std::string& shippedDataRoot, kol::testing::TestRenderer renderer);
};

}  // namespace Ombrion::testing
