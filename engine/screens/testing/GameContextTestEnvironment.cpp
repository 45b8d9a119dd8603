#include "engine/screens/testing/GameContextTestEnvironment.h"

#include "engine/core/base/Exception.h"

namespace kol::testing {

RefCounterPtr<Window> TestGameContextDevices::CreateWindow(Monitor& /*monitor*/, const VideoMode& mode,
                                                           bool fullScreen, bool /*cooperative*/) {
    window_->SetVideoMode(mode, fullScreen);
    return window_;
}

RefCounterPtr<Renderer> TestGameContextDevices::CreateRenderer(const RefCounterPtr<Window>& /*window*/,
                                                               const std::set<int>& options) {
    rendererOptions_ = options;
    ThrowException(std::string("TestGameContextDevices is not built yet."));
}

GameContextTestEnvironment::GameContextTestEnvironment(bool /*scriptedDesktop*/) {}

GameContextTestEnvironment::~GameContextTestEnvironment() = default;

RefCounterPtr<GameContext> GameContextTestEnvironment::CreateContext(TestRenderer renderer) {
    TestGameContextDevices devices(renderer);
    return MakeRef<GameContext>(devices);
}

}  // namespace kol::testing
