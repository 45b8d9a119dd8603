#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/TScreen.h"
#include "game/state/GameState.h"

namespace Ombrion::testing {

// The game's popups as it ships them: the data the build lays out beside
// the game's executable copied into the test's data root, the edition and
// graphics set it names installed, and a context on the software Direct3D 8
// device. A test's own screens are the settings document "uitest", a plain
// file beside the shipped ones.
class ShippedPopupFixture : public ::testing::Test {
protected:
    ShippedPopupFixture();
    ~ShippedPopupFixture() override;

    // The elements go below the root of the document "uitest".
    void WriteTestScreens(const std::string& elements) const;
    // A screen of the document "uitest" ("uitest/Screens/<name>").
    kol::RefCounterPtr<kol::TScreen> MakeTestScreen(const std::string& name) const;
    // One frame cleared to the colour, with what render draws.
    kol::testing::Picture Draw(const std::function<void()>& render,
                               const kol::Color& clear = {19, 26, 69, 255}) const;

    const kol::RefCounterPtr<kol::GameContext>& GetContextPtr() const { return context_; }
    GameState& GetState() const { return *state_; }
    const kol::RefCounterPtr<GameState>& GetStatePtr() const { return state_; }

private:
    kol::testing::GameContextTestEnvironment environment_;
    kol::RefCounterPtr<kol::GameContext> context_;
    kol::RefCounterPtr<GameState> state_;
};

}  // namespace Ombrion::testing
