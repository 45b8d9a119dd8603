#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/base/testing/FakeClock.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererEventSink.h"

namespace Ombrion::testing {

// A screen of a test: at each update it first runs the next of the test's
// queued actions. The updates go on while popups run over it.
template <typename ScreenOfTest>
class QueuedActionsScreen : public ScreenOfTest {
public:
    using ScreenOfTest::ScreenOfTest;

    void Update() override {
        if (!actions.empty()) {
            const std::function<void()> action = std::move(actions.front());
            actions.pop_front();
            action();
        }
        ScreenOfTest::Update();
    }

    std::deque<std::function<void()>> actions;
};

// Moves the fake clock on by a twentieth of a second at every present, so
// that the popups' transitions run and finish.
class FrameClock : public kol::RendererEventSink {
public:
    explicit FrameClock(kol::testing::FakeClock& clock) : clock_(clock) {}
    void OnPresent(kol::Renderer* /*renderer*/) override { clock_.time += 0.05; }

private:
    kol::testing::FakeClock& clock_;
};

// The framework settings of a screen whose popups a test answers: a window of
// 800 x 600 and the engine's message box with the buttons "Yes" and "No", its
// texts in the box font "Box" and its buttons of "gfx/button".
inline std::string MessageBoxFrameworkSettings() {
    return "<GameContext><Window><Fullscreen>false</Fullscreen>"
           "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
           "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>"
           "<Popups><Message><Width>600</Width><Position>center,center</Position><Center>0.5,0.5</Center>"
           "<TText><Header><Source>Box</Source><Width>500</Width></Header>"
           "<Message><Source>Box</Source><Width>400</Width></Message></TText>"
           "<TButton><Yes><Source>gfx/button</Source></Yes><No><Source>gfx/button</Source></No></TButton>"
           "</Message></Popups>";
}

}  // namespace Ombrion::testing
