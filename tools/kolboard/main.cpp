/*
 * Runs kolboard: the command line is parsed and, outside the construction, the level file is read
 * and checked before the display driver and the engine services start, so a refused command or a
 * bad level ends without opening a window. The seed, given or taken from the clock, then goes to
 * one of four runners: a plain board, the adventure, the tournament or the construction. Each
 * runner builds what its game needs before the engine runs, and answers kUnplayable after
 * reporting any kol::Exception on stderr.
 */
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Exception.h"
#include "engine/platform/Desktop.h"
#include "engine/run/GameEngine.h"
#include "game/shell/EngineServices.h"
#include "game/shell/GameVersion.h"
#include "game/state/GameStateTuning.h"
#include "tools/kolboard/AdventureGame.h"
#include "tools/kolboard/AdventureProgress.h"
#include "tools/kolboard/BoardCommandLine.h"
#include "tools/kolboard/BoardGame.h"
#include "tools/kolboard/BoardLevel.h"
#include "tools/kolboard/ConstructionGame.h"
#include "tools/kolboard/PlayingBoard.h"
#include "tools/kolboard/ProgramGameFactory.h"
#include "tools/kolboard/TournamentGame.h"
#include "tools/kolboard/TournamentProgress.h"

namespace {

// Answered when a level or game cannot be played; main answers 2 instead for a refused command
// line or a display driver that fails to start.
constexpr int kUnplayable = 1;

void ReportError(const std::string& message) {
    std::cerr << "kolboard: " << message << "\n";
}

// Runs the engine over the maker's game; a run that made none handed over
// to a copy already running.
int RunEngine(Ombrion::ProgramGameFactory::Maker maker) {
    Ombrion::ProgramGameFactory factory(std::move(maker));
    const int result = kol::GameEngine::RunGame(factory, Ombrion::kGameVersion);
    // RunGame answering 0 without ever calling the maker means the engine handed over to a copy
    // already running; without this check that case would pass as a finished game.
    if (result == 0 && !factory.HasMadeGame()) {
        ReportError(
            "the game or another kolboard is running: they share the game's user folder, so this one "
            "brought that window to the front and ended.");
        return kUnplayable;
    }
    return result;
}

// Runs the engine over the board with the game's data and services, which
// main has started.
int RunBoard(const Ombrion::BoardArguments& args, const kol::RefCounterPtr<Ombrion::Field>& level,
             uint32_t seed) {
    // Built before the engine starts, so an unplayable level is reported on stderr without a game;
    // the maker hands the game *board, and the board stays alive until RunEngine returns.
    std::unique_ptr<Ombrion::PlayingBoard> board;
    try {
        board = std::make_unique<Ombrion::PlayingBoard>(level, seed);
    } catch (const kol::Exception& error) {
        ReportError(error.GetMessage());
        return kUnplayable;
    }
    // The maker captures by reference, which holds because the factory keeping it is a local of
    // RunEngine and is gone before this function returns.
    return RunEngine([&](const kol::RefCounterPtr<kol::ScreenManager>& manager) {
        return std::make_unique<Ombrion::BoardGame>(manager, *board, args.levelPath);
    });
}

// Runs the engine over the level as the adventure's first.
int RunAdventure(const Ombrion::BoardArguments& args, const kol::RefCounterPtr<Ombrion::Field>& level,
                 uint32_t seed) {
    kol::RefCounterPtr<Ombrion::GameState> progress;
    try {
        // The braces fill the play settings in order: zen, the time limit in seconds and the
        // tools' balance.
        progress = Ombrion::MakeAdventureProgress(level, {args.zen, args.timeLimit, args.toolBalance}, seed);
    } catch (const kol::Exception& error) {
        ReportError(error.GetMessage());
        return kUnplayable;
    }
    const Ombrion::AdventureLevelNames names{args.levelPath, seed};
    return RunEngine([&](const kol::RefCounterPtr<kol::ScreenManager>& manager) {
        return std::make_unique<Ombrion::AdventureGame>(manager, progress, names);
    });
}

// Runs the engine over the level as every level of the tournament.
int RunTournament(const Ombrion::BoardArguments& args, const kol::RefCounterPtr<Ombrion::Field>& level,
                  uint32_t seed) {
    kol::RefCounterPtr<Ombrion::GameState> progress;
    try {
        progress = Ombrion::MakeTournamentProgress(level, args.timeLimit);
    } catch (const kol::Exception& error) {
        ReportError(error.GetMessage());
        return kUnplayable;
    }
    return RunEngine([&](const kol::RefCounterPtr<kol::ScreenManager>& manager) {
        return std::make_unique<Ombrion::TournamentGame>(manager, progress, args.levelPath, seed);
    });
}

// Runs the engine over the construction of the player's progress.
int RunConstruction(const Ombrion::BoardArguments& args) {
    kol::RefCounterPtr<Ombrion::GameState> progress;
    try {
        kol::ProgressInfo reading;
        progress = kol::MakeRef<Ombrion::GameState>(Ombrion::ReadGameStateTuning(reading));
    } catch (const kol::Exception& error) {
        ReportError(error.GetMessage());
        return kUnplayable;
    }
    // The parser refuses stone counts above 2147483647, the largest int32_t, so this cast keeps
    // every count that reaches here.
    std::optional<int32_t> stones;
    if (args.stones) {
        stones = static_cast<int32_t>(*args.stones);
    }
    return RunEngine([&](const kol::RefCounterPtr<kol::ScreenManager>& manager) {
        return std::make_unique<Ombrion::ConstructionGame>(manager, progress, stones, args.blueprints);
    });
}

// Runs the engine over the level in the mode the arguments ask for.
int RunMode(const Ombrion::BoardArguments& args, const kol::RefCounterPtr<Ombrion::Field>& level,
            uint32_t seed) {
    if (args.adventure) {
        return RunAdventure(args, level, seed);
    }
    if (args.tournament) {
        return RunTournament(args, level, seed);
    }
    return RunBoard(args, level, seed);
}

// The level of the arguments, read before anything starts so that a bad one
// opens no window; null after its error has been reported.
kol::RefCounterPtr<Ombrion::Field> ReadLevel(const Ombrion::BoardArguments& args) {
    kol::RefCounterPtr<Ombrion::Field> level;
    try {
        level = Ombrion::ReadBoardLevel(args.levelPath);
    } catch (const kol::Exception& error) {
        ReportError(error.GetMessage());
        return {};
    }
    // Only the adventure and the tournament refuse a minigame board; a plain board plays any
    // level. A minigame file run with --tournament reports "level.xml: the minigame's board is no
    // tournament level; play it without --tournament."
    const std::string mode = args.adventure ? "adventure" : (args.tournament ? "tournament" : "");
    if (!mode.empty() && level->IsMinigame()) {
        ReportError(args.levelPath + ": the minigame's board is no " + mode + " level; play it without --" +
                    mode + ".");
        return {};
    }
    return level;
}

}  // namespace

int main(int argc, char** argv) {
    // argv + 1 skips the program's own name.
    const auto args = Ombrion::ParseBoardArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!args) {
        std::cerr << Ombrion::kBoardUsage;
        return 2;
    }
    if (args->help) {
        std::cout << Ombrion::kBoardUsage;
        return 0;
    }
    kol::RefCounterPtr<Ombrion::Field> level;
    // The construction reads no level, so level stays null; only RunMode takes it, and the
    // construction never reaches RunMode.
    if (!args->construction) {
        level = ReadLevel(*args);
        if (!level) {
            return kUnplayable;
        }
    }
    try {
        kol::StartDisplayDriver();
    } catch (const kol::Exception& error) {
        error.Show();
        return 2;
    }
    Ombrion::StartEngineServices(false, false);
    // Without --seed the clock, cut to 32 bits, gives the seed, so runs started in the same second
    // share it.
    const uint32_t seed = args->seed.value_or(static_cast<uint32_t>(std::time(nullptr)));
    const int result = args->construction ? RunConstruction(*args) : RunMode(*args, level, seed);
    // Shutdown mirrors the start, the runtime before the display driver, whatever code the runner
    // answered.
    kol::ShutdownRuntimeEnvironmentGuarded();
    kol::StopDisplayDriver();
    return result;
}
