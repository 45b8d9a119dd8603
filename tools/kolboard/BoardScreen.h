#pragma once

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/CompositeScreen.h"
#include "engine/screens/GameContext.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/screen/PlainBoardStyler.h"
#include "game/playlog/BoardStateLog.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

// The board of one level alone in the window, in a mode screen's place: the
// match screen is its only child, and its upper layers (the effects and the
// hint) are drawn over it, where a mode draws them over its panels.
class BoardScreen : public kol::CompositeScreen {
public:
    // Throws what the match screen throws.
    BoardScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                const kol::RefCounterPtr<MatchLogic>& logic, kol::ProgressInfo progress);

    void Update() override;
    void Render() override;

    MatchScreen& GetMatchScreen() const { return *match_; }

private:
    // Declared before the match screen, which asks it as long as it lives.
    PlainBoardStyler styler_{PlainBoardStyler::Sections::FromScreen};
    kol::RefCounterPtr<MatchScreen> match_;
    BoardStateLog stateLog_;
};

}  // namespace Ombrion
