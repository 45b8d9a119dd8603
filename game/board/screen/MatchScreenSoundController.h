#pragma once

#include <string>

#include "engine/core/base/EventSubscription.h"
#include "game/board/screen/MatchScreenController.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion {

class MatchScreen;

// Plays the board's sounds: "joker_appear" when a joker comes onto the board,
// "dead_chain" when a chain takes a hit, and for every group of a removal
// "dead_combo<size>_<level>", its size the group's cells (3 to 6; always 3
// while the renderer's profiler holds its default check, on a slow machine)
// and its level the removal's place in the cascade (1 to 6).
class MatchScreenSoundController : public MatchScreenController, public MatchLogicEventSink {
public:
    explicit MatchScreenSoundController(MatchScreen& screen);

    bool Update(float dt) override;

    void OnSymbolAppeared(MatchLogic& logic, const CellPosition& position) override;
    void OnChainHit(MatchLogic& logic, const CellPosition& position) override;
    void OnMatchesRemoved(MatchLogic& logic, const MatchRemoval& removal) override;

private:
    void Play(const std::string& event) const;
    bool IsMachineSlow() const;

    MatchScreen& screen_;
    kol::EventSubscription logicSubscription_;
};

}  // namespace Ombrion
