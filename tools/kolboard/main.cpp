#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Exception.h"
#include "engine/platform/Desktop.h"
#include "engine/run/GameEngine.h"
#include "game/shell/EngineServices.h"
#include "game/shell/ShellGame.h"
#include "tools/kolboard/BoardCommandLine.h"
#include "tools/kolboard/BoardGame.h"
#include "tools/kolboard/BoardLevel.h"
#include "tools/kolboard/PlayingBoard.h"

namespace {

constexpr int kUnplayable = 1;

void ReportError(const std::string& message) {
    std::cerr << "kolboard: " << message << "\n";
}

// Runs the engine over the board with the game's data and services, which
// main has started.
int RunBoard(const Ombrion::BoardArguments& args, const kol::RefCounterPtr<Ombrion::Field>& level) {
    const uint32_t seed = args.seed.value_or(static_cast<uint32_t>(std::time(nullptr)));
    std::unique_ptr<Ombrion::PlayingBoard> board;
    try {
        board = std::make_unique<Ombrion::PlayingBoard>(level, seed);
    } catch (const kol::Exception& error) {
        ReportError(error.GetMessage());
        return kUnplayable;
    }
    Ombrion::BoardGameFactory factory(*board, args.levelPath);
    const int result = kol::GameEngine::RunGame(factory, Ombrion::kGameVersion);
    if (result == 0 && !factory.HasMadeGame()) {
        ReportError(
            "the game or another kolboard is running: they share the game's user folder, so this one "
            "brought that window to the front and ended.");
        return kUnplayable;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const auto args = Ombrion::ParseBoardArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!args) {
        std::cerr << Ombrion::kBoardUsage;
        return 2;
    }
    if (args->help) {
        std::cout << Ombrion::kBoardUsage;
        return 0;
    }
    // The level is read before anything starts, so that a bad one opens no window.
    kol::RefCounterPtr<Ombrion::Field> level;
    try {
        level = Ombrion::ReadBoardLevel(args->levelPath);
    } catch (const kol::Exception& error) {
        ReportError(error.GetMessage());
        return kUnplayable;
    }
    try {
        kol::StartDisplayDriver();
    } catch (const kol::Exception& error) {
        error.Show();
        return 2;
    }
    Ombrion::StartEngineServices(false, false);
    const int result = RunBoard(*args, level);
    kol::ShutdownRuntimeEnvironmentGuarded();
    kol::StopDisplayDriver();
    return result;
}
