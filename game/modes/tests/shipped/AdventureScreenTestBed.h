#pragma once

#include <gtest/gtest.h>

#include "engine/platform/MouseInputEvent.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldProjection.h"
#include "engine/ui/TImage.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/tests/shipped/LevelScreenTestBed.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/ToolRecord.h"

namespace Ombrion::testing {

// The shipped adventure screen of a test over the test game state (6 × 6
// boards, level 1 lasts 60 s).
class AdventureScreenTestBed : public LevelScreenTestBed<AdventureScreen> {
protected:
    AdventureScreenTestBed() : AdventureScreenTestBed(kol::testing::TestRenderer::Recording, nullptr) {}
    AdventureScreenTestBed(kol::testing::TestRenderer renderer, const Preparation& prepare)
        : LevelScreenTestBed(renderer, prepare) {}

    bool StepUntilPlaying() {
        return StepUntil([this] { return screen->GetRunState() == AdventureScreen::RunState::Playing; });
    }

    // The window point of a world point of the screen, as it maps now.
    static kol::WindowPoint MapToWindow(const kol::Screen& on, const kol::FloatPoint& world) {
        return kol::MapWorldToWindow(world,
                                     on.GetWorldProjection()->GetMapping(*on.GetContext().GetWindow()));
    }
    // The window point at the centre of the tool's ready image.
    kol::WindowPoint SlotCentre(int32_t kind) const {
        kol::RefCounterPtr<kol::TImage> active;
        screen->GetObjects().FindObjectRecursive(GetToolName(kind) + "A", active);
        const kol::FloatRect bounds = active->GetBounds();
        return MapToWindow(*screen, {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
    }
    // A press or release of the left button at the window point.
    static kol::MouseButtonEvent AtPoint(const kol::WindowPoint& point) {
        kol::MouseButtonEvent event;
        event.event.x = point.x;
        event.event.y = point.y;
        return event;
    }

    GameStateAdventure& Adventure() const { return bed.GetState().GetAdventure(); }
};

}  // namespace Ombrion::testing
