#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/EventJunction.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/render/RendererEventSink.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"

namespace kol::testing {

// Actions run once, at the update of the given number (counted from 1).
class UpdateScript {
public:
    void At(int update, std::function<void()> action) { actions_[update] = std::move(action); }
    void RunUpdate() {
        ++updates;
        const auto found = actions_.find(updates);
        if (found == actions_.end()) {
            return;
        }
        const std::function<void()> action = std::move(found->second);
        actions_.erase(found);
        action();
    }

    int updates = 0;

private:
    std::map<int, std::function<void()>> actions_;
};

// A main screen that counts its renders and runs its script as it updates.
class ScriptedScreen : public Screen {
public:
    using Screen::Screen;

    void Update() override {
        script.RunUpdate();
        Screen::Update();
    }
    void Render() override {
        Screen::Render();
        ++renders;
    }
    bool IsTransparent() const override { return !opaque; }
    void Reload(ProgressInfo /*progress*/) override { ++reloads; }

    UpdateScript script;
    int renders = 0;
    int reloads = 0;
    bool opaque = false;
};

// A modal screen of a layout that runs its script as it updates.
class ScriptedPopup : public TModalScreen {
public:
    using TModalScreen::TModalScreen;

    void Update() override {
        script.RunUpdate();
        TModalScreen::Update();
    }
    void Render() override {
        TModalScreen::Render();
        ++renders;
    }

    UpdateScript script;
    int renders = 0;
};

// Moves the fake clock on by a twentieth of a second at every present while
// a loop of the runner runs, so that every frame of a loop lasts 0.05 s; a
// step outside a loop moves the clocks by itself.
class FrameClock : public RendererEventSink {
public:
    explicit FrameClock(FakeClock& clock) : clock_(clock) {}
    void OnPresent(Renderer* /*renderer*/) override {
        if (runner != nullptr && runner->GetCurrentScreen() != nullptr) {
            clock_.time += kFrame;
        }
    }

    static constexpr double kFrame = 0.05;
    GameLoopRunner* runner = nullptr;

private:
    FakeClock& clock_;
};

// The popup layer from bottom to top: "shade" for a shade's sequence, else
// the name the test gave the screen of the sequence's newest transition.
std::vector<std::string> DescribePopupLayer(const ScreenManager& manager,
                                            const std::map<const Screen*, std::string>& names);

}  // namespace kol::testing
