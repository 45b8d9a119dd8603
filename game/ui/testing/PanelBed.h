#pragma once

#include <functional>
#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/TScreen.h"
#include "game/state/GameState.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion::testing {

// The game's popups and panels on a context without a display: the data the
// test writes into the data root (in the language "EN"), a settings document
// "test" of the test's own screens, a context on the renderer of the kind,
// made once the data is there, and a game state over the test tuning of
// game/state (level 1 of the adventure lasts 60 s, no more time taken; of the
// tournament 100 s).
class PanelBed {
public:
    using DataWriter = std::function<void(const kol::testing::LoaderDataFolder&)>;

    PanelBed(const DataWriter& writeData, kol::testing::TestRenderer renderer);
    ~PanelBed();
    PanelBed(const PanelBed&) = delete;
    PanelBed& operator=(const PanelBed&) = delete;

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
