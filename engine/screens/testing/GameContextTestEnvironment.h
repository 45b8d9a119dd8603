#pragma once

#include <optional>
#include <set>

#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/GameContextDevices.h"
#include "host/win/FakeDriver.h"

namespace kol::testing {

// The renderer of a context made without a display.
enum class TestRenderer {
    // kol::testing::RecordingRenderer: every draw recorded, no pixels.
    Recording,
    // The Direct3D 8 back end over the software device: real pixels.
    SoftwareDirect3D8,
};

// A display-less window and a renderer of the kind for a context: the window
// takes the mode and full-screen state the window-mode controller asks for.
class TestGameContextDevices : public GameContextDevices {
public:
    explicit TestGameContextDevices(TestRenderer renderer) : rendererKind_(renderer) {}

    RefCounterPtr<Window> CreateWindow(Monitor& monitor, const VideoMode& mode, bool fullScreen,
                                       bool cooperative, host::win::WindowGraphics graphics) override;
    RefCounterPtr<Renderer> CreateRenderer(const RefCounterPtr<Window>& window,
                                           const std::set<int>& options) override;

    const RefCounterPtr<TestWindow>& GetWindow() const { return window_; }
    // The options the context asked the renderer for.
    const std::set<int>& GetRendererOptions() const { return rendererOptions_; }
    // The graphics the context asked the window for, none before it asked.
    std::optional<host::win::WindowGraphics> GetWindowGraphics() const { return windowGraphics_; }

private:
    TestRenderer rendererKind_;
    RefCounterPtr<TestWindow> window_ = MakeRef<TestWindow>();
    std::set<int> rendererOptions_;
    std::optional<host::win::WindowGraphics> windowGraphics_;
};

// What a game context needs besides a display, for the tests and benchmarks of
// the screens:
// - a scripted desktop of one 1280x1024 monitor that offers 800x600, 1024x768
//   and 1280x1024 (left out when the test starts a driver of its own, such as
//   SDL on a private Xvfb);
// - the resource loader over a temporary data folder in the language "EN",
//   with an empty "xml/sfx", the text "GameTitle" "Ombrion Test", and whatever
//   settings and texts the test writes there;
// - the application data (players, the renderer's verdicts) in a temporary
//   folder; sound on OpenAL Soft's null output.
//
//   GameContextTestEnvironment environment;
//   environment.GetData().WriteFrameworkSettings("<GameContext>...</GameContext>");
//   RefCounterPtr<GameContext> context = environment.CreateContext();
//   environment.GetWindow()->... is the context's window.
//
// Every context is released before the environment goes; the environment then
// resets the framework singletons and stops its desktop.
class GameContextTestEnvironment {
public:
    explicit GameContextTestEnvironment(bool scriptedDesktop = true);
    ~GameContextTestEnvironment();
    GameContextTestEnvironment(const GameContextTestEnvironment&) = delete;
    GameContextTestEnvironment& operator=(const GameContextTestEnvironment&) = delete;

    const LoaderDataFolder& GetData() const { return data_; }
    // Null without the scripted desktop.
    host::win::FakeDriver* GetDesktop() const { return desktop_; }

    // Builds a context through the engine's construction steps over a
    // TestWindow and a renderer of the kind.
    RefCounterPtr<GameContext> CreateContext(TestRenderer renderer = TestRenderer::Recording);
    // The window of the last context made.
    const RefCounterPtr<TestWindow>& GetWindow() const { return window_; }
    // The options the last context asked its renderer for.
    const std::set<int>& GetRendererOptions() const { return rendererOptions_; }
    // The graphics the last context asked its window for.
    std::optional<host::win::WindowGraphics> GetWindowGraphics() const { return windowGraphics_; }

private:
    ScopedEnvironment environment_;
    TemporaryFolder applicationData_;
    LoaderDataFolder data_;
    host::win::FakeDriver* desktop_ = nullptr;
    RefCounterPtr<TestWindow> window_;
    std::set<int> rendererOptions_;
    std::optional<host::win::WindowGraphics> windowGraphics_;
};

}  // namespace kol::testing
