#pragma once

#include <functional>
#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/TScreen.h"
#include "game/state/GameState.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion::testing {

// The game's popups and panels over the data the build lays out beside the
// game: that data copied into a test data root (its layouts, art, particle
// effects, sound events and texts in the language "EN", the edition and
// graphics set it names installed), a settings document "test" of the test's
// own screens, a context on the renderer of the kind, and a game state over
// the test tuning of game/state (level 1 of the adventure lasts 60 s, no more
// time taken; of the tournament 100 s).
class ShippedPanelBed {
public:
    ShippedPanelBed(const std::string& shippedDataRoot, kol::testing::TestRenderer renderer);
    ~ShippedPanelBed();
    ShippedPanelBed(const ShippedPanelBed&) = delete;
    ShippedPanelBed& operator=(const ShippedPanelBed&) = delete;

    // Writes the document "test" with the elements below "test/Screens"; a
    // screen places the time panel with <TPanel><Time
    // copy_contents="project/Panels/Time"/></TPanel>.
    void WriteScreens(const std::string& screens) const;
    // The screen described at "test/Screens/<name>", active and shown.
    kol::RefCounterPtr<kol::TScreen> MakeScreen(const std::string& name) const;
    // One frame cleared to the colour, with what render draws, read back from
    // the software Direct3D 8 device; an empty picture and a failure on the
    // recording renderer.
    kol::testing::Picture Draw(const std::function<void()>& render,
                               const kol::Color& clear = {19, 26, 69, 255}) const;

    const kol::testing::GameContextTestEnvironment& GetEnvironment() const { return environment_; }
    kol::GameContext& GetContext() const { return *context_; }
    const kol::RefCounterPtr<kol::GameContext>& GetContextPtr() const { return context_; }
    GameState& GetState() const { return *state_; }
    // A new game state over the tuning, set up as the first.
    void MakeState(const kol::RefCounterPtr<GameStateTuning>& tuning);
    const kol::RefCounterPtr<GameState>& GetStatePtr() const { return state_; }

private:
    kol::testing::GameContextTestEnvironment environment_;
    kol::RefCounterPtr<kol::GameContext> context_;
    kol::RefCounterPtr<GameState> state_;
};

}  // namespace Ombrion::testing
