#include "engine/core/base/CommandLineOption.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/platform/SystemMessageBox.h"

int main(int argc, char** argv) {
    kol::InstallSystemMessageBox();
    kol::CommandLineOptionList options;
    const kol::CommandLineOption debug(options, "debug");
    const kol::CommandLineOption lowPerformance(options, "lowperformance");
    kol::ParseCommandLine(argv, options, argc);

    kol::InitializeRuntimeEnvironment(debug.IsPresent(), lowPerformance.IsPresent());
    kol::ShutdownRuntimeEnvironmentGuarded();
    return 0;
}
