#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/CommandLineOption.h"
#include "game/shell/EngineServices.h"

int main(int argc, char** argv) {
    kol::CommandLineOptionList options;
    const kol::CommandLineOption debug(options, "debug");
    const kol::CommandLineOption lowPerformance(options, "lowperformance");
    kol::ParseCommandLine(argv, options, argc);

    Ombrion::StartEngineServices(debug.IsPresent(), lowPerformance.IsPresent());
    kol::ShutdownRuntimeEnvironmentGuarded();
    return 0;
}
