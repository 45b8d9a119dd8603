// A game's main loop in a program of its own, for the tests that end it as
// the system ends a game: with a signal. It opens the engine's window on the
// X display of its environment, draws through OpenGL at 60 frames a second
// and runs its one screen until the running flag is cleared.
//
//   kol_screens_loop_program LOG
//
// Every log entry goes to the file LOG, one line each; the last one, "Main
// loop ended.", follows the release of everything the loop used. Descriptor 3
// gets the line "ready" once the first frame is on screen. The exit code is 0
// when the loop returned because the running flag was cleared.

#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Log.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/screens/GameLoopRunner.h"
#include "engine/screens/testing/BackgroundScreen.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "host/win/Desktop.h"

namespace {

// Writes each entry as one line and flushes it, so that the file shows how
// far the program came however it ends.
class FileLogBackend : public kol::LogBackend {
public:
    explicit FileLogBackend(const std::string& path) : file_(path, std::ios::trunc) {}

    void WriteEntry(const std::string& /*channel*/, int /*severity*/, std::string_view message) override {
        const std::lock_guard<std::mutex> lock(lock_);
        file_ << message << std::endl;
    }

private:
    std::mutex lock_;
    std::ofstream file_;
    kol::ScopedHook<kol::LogBackend> installation_{kol::GetLogBackendHook(), *this};
};

void SayReady() {
    constexpr std::string_view kReady = "ready\n";
    if (write(3, kReady.data(), kReady.size()) == static_cast<ssize_t>(kReady.size())) {
        close(3);
    }
}

int RunLoop() {
    kol::testing::GameContextTestEnvironment environment(false);
    environment.GetData().WriteFrameworkSettings(
        "<GameContext><Window><Fullscreen>false</Fullscreen></Window>"
        "<Renderer><UseGL>true</UseGL><LimitFrameRate>true</LimitFrameRate></Renderer></GameContext>");
    const kol::RefCounterPtr<kol::GameContext> context = kol::MakeRef<kol::GameContext>();
    kol::testing::KeepOpenGLDriversLoaded();
    const auto root = kol::MakeRef<kol::testing::BackgroundScreen>(context, kol::Color{0, 128, 0, 255});
    root->onUpdate = [&root] {
        if (root->renders == 1) {
            SayReady();
        }
    };
    const kol::RefCounterPtr<kol::GameLoopRunner> runner = kol::MakeRef<kol::GameLoopRunner>(root);
    kol::GetDebugLog(kol::LogSeverityInfo) << "Main loop started.";
    runner->RunScreen(nullptr, 0, 0.0);
    kol::GetDebugLog(kol::LogSeverityInfo) << "Main loop returned.";
    return context->IsRunning() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    FileLogBackend log(argv[1]);
    host::win::StartDriver(host::win::MakeSdlDriver());
    const int status = RunLoop();
    kol::ResetFrameworkSingletons();
    host::win::StopDriver();
    kol::GetDebugLog(kol::LogSeverityInfo) << "Main loop ended.";
    return status;
}
