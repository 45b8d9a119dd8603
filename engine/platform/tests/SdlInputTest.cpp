/*
 * Opens the game window on the private X server that SdlXServerTest provides and drives it with
 * xdotool. Keys typed and a right click reach recorders on the window's keyboard and mouse relays
 * as engine key codes and mouse events. The steps run in a fixed order: wait for the first paint,
 * focus the window by its exact title, wait until it is active, and only then send input. Each
 * wait pumps messages through PumpUntil.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/testing/FixedGameTitle.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/platform/tests/InputRecorders.h"
#include "engine/platform/tests/WindowEventRecorder.h"
#include "host/win/Desktop.h"
#include "host/win/Window.h"

namespace kol {
namespace {

using testing::RunProgram;
using Events = std::vector<std::string>;

// xdotool finds the window by this title, anchored at both ends so no other window matches.
constexpr const char* kTitle = "Ombrion input under X";

// Keys typed and buttons clicked with xdotool into the game's window on a private Xvfb
// reach the listeners of the window's relays as engine key codes and mouse events.
class SdlInputTest : public testing::SdlXServerTest {
protected:
    // Tells whether the event string appears anywhere in the list; order is not checked.
    static bool Contains(const Events& events, const std::string& event) {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    // Keeps the game title fixed for the whole test.
    testing::FixedGameTitle title_{"Ombrion Input Test"};
};

TEST_F(SdlInputTest, TypedKeysAndClicksArriveAsEngineKeyCodesAndMouseEvents) {
    // The window takes input from its first show: the pointer waits outside it.
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "0", "0"}), 0);
    const RefCounterPtr<Window> window =
        Desktop::GetInstance()->CreateNewWindow(nullptr, VideoMode{800, 600, 32}, false, false, kTitle);
    testing::WindowEventRecorder windowEvents(*window);
    testing::KeyRecorder keyRecorder;
    testing::MouseRecorder mouseRecorder;
    window->GetKeyboardRelay().AddSink(&keyRecorder);
    window->GetMouseRelay().AddSink(&mouseRecorder);
    // The window is focused only after it has painted, so xdotool has a shown window to find.
    ASSERT_TRUE(PumpUntil([&] { return windowEvents.Received("Paint"); }));
    ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", std::string("^") + kTitle + "$",
                          "windowfocus", "--sync", "%1"}),
              0);
    ASSERT_TRUE(PumpUntil([&] { return window->IsActive(); }));

    ASSERT_EQ(RunProgram({"xdotool", "key", "a", "KP_Enter", "F9", "Return"}), 0);
    Events keys;
    // Take empties the recorder, so events are collected across pumps until the last expected
    // release, "up 48", arrives.
    ASSERT_TRUE(PumpUntil([&] {
        for (std::string& event : keyRecorder.Take()) {
            keys.push_back(std::move(event));
        }
        return Contains(keys, "up 48");
    }));
    // Character events are checked only for being present, then removed, because their place among
    // the key events is not asserted.
    EXPECT_TRUE(Contains(keys, "char 97"));
    std::erase_if(keys, [](const std::string& event) { return event.starts_with("char"); });
    EXPECT_EQ(keys, (Events{"down 37", "up 37", "down 89", "down 93", "up 89", "up 93", "down 48", "down 93",
                            "up 48", "up 93"}));

    // The click goes to client point 100,50, and xdotool moves the pointer in screen coordinates,
    // so the point is converted first.
    host::win::Point point{100, 50};
    ASSERT_TRUE(host::win::ClientToScreen(window->GetHandle(), point));
    ASSERT_EQ(
        RunProgram({"xdotool", "mousemove", std::to_string(point.x), std::to_string(point.y), "click", "3"}),
        0);
    Events mouse;
    ASSERT_TRUE(PumpUntil([&] {
        for (std::string& event : mouseRecorder.Take()) {
            mouse.push_back(std::move(event));
        }
        return Contains(mouse, "up 2 100,50");
    }));
    // Moves may appear between the enter and the press, so only the first event and the last two
    // are checked. Button 3 under X is reported as engine button 2.
    ASSERT_GE(mouse.size(), 3u);
    EXPECT_EQ(mouse.front(), "enter 100,50");
    EXPECT_EQ((Events{mouse.end() - 2, mouse.end()}), (Events{"down 2 100,50", "up 2 100,50"}));

    // Both recorders are declared after the window and destroyed before it, so they are detached
    // from its relays first.
    window->GetKeyboardRelay().RemoveSink(&keyRecorder);
    window->GetMouseRelay().RemoveSink(&mouseRecorder);
}

}  // namespace
}  // namespace kol
