#include <malloc.h>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/CommandLineOption.h"
#include "engine/core/base/Exception.h"
#include "engine/platform/Desktop.h"
#include "engine/run/GameEngine.h"
#include "game/shell/EngineServices.h"
#include "game/shell/GameVersion.h"
#include "game/shell/OmbrionGame.h"

int main(int argc, char** argv) {
    // Large blocks (decoded pictures, textures, sound buffers) come from the heap
    // and stay there when freed, so that the next picture of a like size reuses
    // pages already in memory instead of each picture mapping and touching
    // fresh ones, which costs the start several times the decoding itself.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    kol::CommandLineOptionList options;
    const kol::CommandLineOption debug(options, "debug");
    const kol::CommandLineOption lowPerformance(options, "lowperformance");
    kol::ParseCommandLine(argv, options, argc);

    // The desktop, which the engine services start, runs on the display driver.
    try {
        kol::StartDisplayDriver();
    } catch (const kol::Exception& error) {
        error.Show();
        return 2;
    }
    Ombrion::StartEngineServices(debug.IsPresent(), lowPerformance.IsPresent());
    // The debug switch has the log tell the run's play, for whoever drives the game from outside.
    Ombrion::OmbrionGameFactory factory(debug.IsPresent() ? Ombrion::PlayLogging::On
                                                          : Ombrion::PlayLogging::Off);
    const int result = kol::GameEngine::RunGame(factory, Ombrion::kGameVersion);
    kol::ShutdownRuntimeEnvironmentGuarded();
    kol::StopDisplayDriver();
    return result;
}
