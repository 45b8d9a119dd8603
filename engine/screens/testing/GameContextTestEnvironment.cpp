/*
 * Prepares a process for game-context tests: environment variables, temporary data and storage
 * folders, the resource loader's texts and language, and, unless asked not to, a scripted desktop
 * driver with one monitor. CreateContext builds each context over a fresh TestGameContextDevices,
 * which supplies one TestWindow and a renderer of the chosen kind and records what the context
 * asked of them. The destructor drops the last window, resets the framework singletons and stops
 * only a driver it started.
 */
#include "engine/screens/testing/GameContextTestEnvironment.h"

#include <memory>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/RendererFactory.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "host/win/Desktop.h"

namespace kol::testing {

namespace {

constexpr host::win::DisplayMode kDesktopMode{1280, 1024, 32, 60};
constexpr const char* kGameTitle = "Ombrion Test";

}  // namespace

RefCounterPtr<Window> TestGameContextDevices::CreateWindow(Monitor& /*monitor*/, const VideoMode& mode,
                                                           bool fullScreen, bool /*cooperative*/,
                                                           host::win::WindowGraphics graphics) {
    // Kept so tests can check which graphics the context requested.
    windowGraphics_ = graphics;
    window_->SetVideoMode(mode, fullScreen);
    return window_;
}

RefCounterPtr<Renderer> TestGameContextDevices::CreateRenderer(const RefCounterPtr<Window>& window,
                                                               const std::set<int>& options) {
    rendererOptions_ = options;
    // Only this kind reads an option; the recording renderer gets the window alone.
    if (rendererKind_ == TestRenderer::SoftwareDirect3D8) {
        return impl::CreateDXRenderer(window, options.contains(kRendererOptionThreadSafe));
    }
    return MakeRef<RecordingRenderer>(window);
}

GameContextTestEnvironment::GameContextTestEnvironment(bool scriptedDesktop) {
    environment_.Set("HOME", applicationData_.Path().c_str());
    environment_.Set("XDG_DATA_HOME", applicationData_.File("data").c_str());
    environment_.Set("ALSOFT_DRIVERS", "null");
    ApplicationDataStorage::GetInstance()->SetLocation(applicationData_.File("storage"));
    data_.WriteGameData("xml/sfx.xml", "<sfx/>");
    data_.WriteFrameworkTexts(EnglishText("GameTitle", kGameTitle));
    ResourceLoader::GetInstance()->SetLanguageId("EN");
    // Tests that start their own driver stop here, leaving desktop_ null for the destructor's
    // check.
    if (!scriptedDesktop) {
        return;
    }
    auto desktop = std::make_unique<host::win::FakeDriver>();
    // The raw pointer is taken before ownership moves into StartDriver.
    desktop_ = desktop.get();
    const std::vector<host::win::DisplayMode> modes{{800, 600, 32, 60}, {1024, 768, 32, 60}, kDesktopMode};
    desktop_->AddMonitor({"Primary", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, modes, kDesktopMode});
    host::win::StartDriver(std::move(desktop));
}

GameContextTestEnvironment::~GameContextTestEnvironment() {
    // The window is released before the singletons are reset.
    window_.Reset();
    ResetFrameworkSingletons();
    if (desktop_ != nullptr) {
        host::win::StopDriver();
    }
}

RefCounterPtr<GameContext> GameContextTestEnvironment::CreateContext(TestRenderer renderer) {
    // The devices live only for this call, so their records are copied out after the context is
    // built.
    TestGameContextDevices devices(renderer);
    window_ = devices.GetWindow();
    RefCounterPtr<GameContext> context = MakeRef<GameContext>(devices);
    rendererOptions_ = devices.GetRendererOptions();
    windowGraphics_ = devices.GetWindowGraphics();
    return context;
}

}  // namespace kol::testing
