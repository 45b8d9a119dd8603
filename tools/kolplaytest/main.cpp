/*
 * Command-line entry for the playtester. It parses the arguments, points the resource loader at
 * the data root and reads the tuning, the play clock and the joker levels. It then runs the level
 * survey and prints a Markdown page, with a header that describes the run followed by the survey's
 * table. Levels are numbered from 1 on the command line and become indices from 0 before the
 * survey. Exit code 2 marks bad usage or a bad data root or range, 1 a thrown exception and 0
 * success.
 */
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "game/state/GameStateTuning.h"
#include "tools/kolplaytest/LevelSurvey.h"
#include "tools/kolplaytest/PlayClock.h"

namespace {

// Printed whenever parsing fails, whatever the reason.
constexpr const char* kUsage =
    "Usage: kolplaytest <data root> <first level> <last level|last> <games per level> <seed> [think "
    "seconds]\n"
    "Plays the adventure levels first to last (numbers from 1; \"last\" is the data's last level) of the\n"
    "laid-out data root without a window, each the given number of times with a greedy and a random\n"
    "player, and prints per level and player the share of games solved within the time limit and the\n"
    "median time, as a Markdown page. The think time before each move defaults to 1 second.\n";

constexpr float kDefaultThinkTime = 1.0f;

struct Arguments {
    std::string dataRoot;
    int32_t firstLevel = 1;
    // Unset means "last". That is the data's level count, which is known only once Run has read
    // the tuning.
    std::optional<int32_t> lastLevel;
    int32_t games = 1;
    uint32_t seed = 1;
    float thinkTime = kDefaultThinkTime;
};

bool ParseArguments(const std::vector<std::string>& args, Arguments& out) {
    // Five arguments without a think time and six with one; any other count is usage.
    if (args.size() != 5 && args.size() != 6) {
        return false;
    }
    out.dataRoot = args[0];
    const auto first = kol::ParseStrictNumber<int32_t>(args[1]);
    const auto games = kol::ParseStrictNumber<int32_t>(args[3]);
    const auto seed = kol::ParseStrictNumber<uint32_t>(args[4]);
    // A missing or unparsable number fails, as do a first level or game count below 1. Any
    // unsigned seed, 0 included, is accepted.
    if (!first || !games || !seed || *first < 1 || *games < 1) {
        return false;
    }
    if (args[2] != "last") {
        const auto last = kol::ParseStrictNumber<int32_t>(args[2]);
        // A last level before the first is refused here. A last level beyond the data is caught
        // only in Run, once the level count is read.
        if (!last || *last < *first) {
            return false;
        }
        out.lastLevel = *last;
    }
    if (args.size() == 6) {
        const auto think = kol::ParseStrictNumber<float>(args[5]);
        // Each move must cost time, or a level could be played for ever.
        if (!think || !(*think > 0.0f) || *think > 3600.0f) {
            return false;
        }
        out.thinkTime = *think;
    }
    // These fields are set only after every check has passed, but dataRoot and lastLevel may
    // already hold values when parsing fails.
    out.firstLevel = *first;
    out.games = *games;
    out.seed = *seed;
    return true;
}

// Shows the range converted back from indices to numbers, so indices 0 to 2 print as "levels 1 to
// 3".
std::string DescribeRun(const Arguments& args, const Ombrion::SurveyOptions& options) {
    const Ombrion::PlayClock& clock = options.clock;
    return "# Adventure levels as the playtester plays them\n\n"
           "Written by `kolplaytest`: levels " +
           std::to_string(options.firstLevel + 1) + " to " + std::to_string(options.lastLevel + 1) + ", " +
           std::to_string(args.games) + " games per level and player, seed " + std::to_string(args.seed) +
           ". The clock counts " + kol::FloatToString(clock.thinkTime) + " s of thought before each move, " +
           kol::FloatToString(clock.swapTime) + " s per swap, " + kol::FloatToString(clock.removeTime) +
           " s per removal, " + kol::FloatToString(clock.moveTime) + " s per cell of a fall and " +
           kol::FloatToString(clock.createTime) +
           " s for new balls. A level counts as solved in time when the stone reaches the bottom before "
           "the time limit; the median time is over the solved games. \"Stuck\" counts games left on a "
           "board with no move.\n\n";
}

int Run(const Arguments& args) {
    // This is checked before the loader is touched, so a mistyped path gives a plain message and
    // exit code 2 rather than an exception.
    if (!std::filesystem::is_directory(args.dataRoot)) {
        std::cerr << "kolplaytest: no data folder at " << args.dataRoot << "\n";
        return 2;
    }
    kol::ResourceLoader::GetInstance()->SetDataDirectory(args.dataRoot);
    kol::GameEdition::GetInstance()->Install();
    kol::ProgressInfo progress;
    const kol::RefCounterPtr<Ombrion::GameStateTuning> tuning = Ombrion::ReadGameStateTuning(progress);
    // With "last", the range ends at the level count. For example, 40 levels and a first level of
    // 38 survey numbers 38 to 40, which are indices 37 to 39.
    const int32_t lastLevel = args.lastLevel.value_or(tuning->levelCount);
    if (lastLevel > tuning->levelCount) {
        std::cerr << "kolplaytest: level " << lastLevel << " is beyond the data's " << tuning->levelCount
                  << " levels\n";
        return 2;
    }
    Ombrion::SurveyOptions options;
    // The survey works in indices from 0, so both ends drop by one.
    options.firstLevel = args.firstLevel - 1;
    options.lastLevel = lastLevel - 1;
    options.gamesPerLevel = args.games;
    options.seed = args.seed;
    options.clock = Ombrion::ReadPlayClock(args.thinkTime);
    options.jokers = Ombrion::ReadJokerLevels();
    const std::vector<Ombrion::LevelSurveyRow> rows = Ombrion::SurveyLevels(tuning, options);
    std::cout << DescribeRun(args, options) << Ombrion::FormatSurveyTable(rows);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    // argv[0], the program's name, is skipped, so args[0] is the data root.
    if (!ParseArguments(std::vector<std::string>(argv + 1, argv + argc), args)) {
        std::cerr << kUsage;
        return 2;
    }
    // Engine exceptions are caught first for their message, and other standard exceptions second.
    // Both handlers fall through to exit code 1.
    try {
        return Run(args);
    } catch (const kol::Exception& failure) {
        std::cerr << "kolplaytest: " << failure.GetMessage() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "kolplaytest: " << failure.what() << "\n";
    }
    return 1;
}
