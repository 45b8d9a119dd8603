#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"

namespace kol::testing {

// A screen whose bounds the test chooses (1024x768 at first), so that anchors
// resolve against known edges.
class TestScreen : public Screen {
public:
    using Screen::Screen;

    FloatRect GetBounds() const override { return bounds; }

    FloatRect bounds{0.0f, 0.0f, 1024.0f, 768.0f};
};

// A game context without a display (the recording renderer) and one screen
// on it, for the T-object tests and benchmarks. The data folder is the
// environment's, with an empty "framework" document.
class TObjectTestBed {
public:
    TObjectTestBed();
    ~TObjectTestBed();
    TObjectTestBed(const TObjectTestBed&) = delete;
    TObjectTestBed& operator=(const TObjectTestBed&) = delete;

    const GameContextTestEnvironment& GetEnvironment() const { return environment_; }
    // Writes the settings document "project" (the elements go below its root)
    // and drops what the resource loader read before.
    void WriteProjectSettings(const std::string& elements) const;
    GameContext& GetContext() const { return *context_; }
    const RefCounterPtr<GameContext>& GetContextPtr() const { return context_; }
    TestScreen& GetScreen() const { return *screen_; }

private:
    GameContextTestEnvironment environment_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<TestScreen> screen_;
};

}  // namespace kol::testing
