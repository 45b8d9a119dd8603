#include "tools/kolboard/BoardCommandLine.h"

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

const char* const kBoardUsage =
    "Usage: kolboard [--seed <number>] <level file>\n"
    "       kolboard --help\n"
    "Opens a window with the board of one level on the match screen and lets you play it with the\n"
    "mouse: a click selects a ball, a click on its neighbour or a drag of one cell swaps. There are no\n"
    "modes, no time limit and no panels; close the window to end.\n"
    "\n"
    "The level file is a level recipe of data/levels (a \"Level\" element with \"Tiles\"; a file named\n"
    "minigame.xml is the minigame's board) or a level file as the game reads it (a \"Level\" element\n"
    "with \"Field\"). The board is played as a new player would start it: the adventure picks its\n"
    "symbols, both jokers may be earned. kolboard runs beside the game's executable and uses the game's\n"
    "data, settings and user folder; it does not run while the game does.\n"
    "\n"
    "  --seed <number>  fills the board from this seed (0 to 4294967295): the symbols picked for the\n"
    "                   level, the starting board and every symbol that drops in. The same seed and\n"
    "                   the same moves give the same board. Without it the clock chooses the seed.\n"
    "  --help           prints this text.\n"
    "\n"
    "The game's log (kol1-debug.log of the user folder) tells where the board stands:\n"
    "  \"Showing the board of <file> with the seed <number>.\"\n"
    "  \"The board has appeared.\"\n"
    "  \"The board rests after the swap of (x, y) and (x, y).\" (\"the rejected swap\" when the balls\n"
    "  went back, \"the refused swap\" when they could not move), once the rules hold no cell and\n"
    "  have nothing left to settle.\n"
    "\n"
    "Exit codes: 0 after the window closed, 1 for a level file that cannot be played or a game\n"
    "already running, 2 for arguments it cannot use or an error of the engine.\n";

std::optional<BoardArguments> ParseBoardArguments(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--help") {
        BoardArguments help;
        help.help = true;
        return help;
    }
    BoardArguments result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--seed") {
            if (result.seed || i + 1 == args.size()) {
                return std::nullopt;
            }
            result.seed = kol::ParseStrictNumber<uint32_t>(args[++i]);
            if (!result.seed) {
                return std::nullopt;
            }
            continue;
        }
        // An option this program does not know is no file name either.
        if (arg.empty() || arg[0] == '-' || !result.levelPath.empty()) {
            return std::nullopt;
        }
        result.levelPath = arg;
    }
    if (result.levelPath.empty()) {
        return std::nullopt;
    }
    return result;
}

}  // namespace Ombrion
