/*
 * Turns kolboard's arguments into BoardArguments and holds the usage text. ParseBoardArguments
 * walks the list once, with an index that ReadArgument shares, so an option with a value moves the
 * index past it; AreOptionsConsistent then checks the whole set. Any unknown option, missing or
 * bad value, repeated option, second level file or wrong combination gives nullopt without saying
 * which.
 */
#include "tools/kolboard/BoardCommandLine.h"

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

// The text's ranges follow the checks below: --time refuses 0, --stones stops at 2147483647, and
// --seed and --tools take any uint32_t.
const char* const kBoardUsage =
    "Usage: kolboard [--seed <number>] <level file>\n"
    "       kolboard --adventure [--zen | --time <seconds>] [--tools <balance>] [--seed <number>]\n"
    "                <level file>\n"
    "       kolboard --tournament [--time <seconds>] [--seed <number>] <level file>\n"
    "       kolboard --construction [--stones <count>] [--blueprints]\n"
    "       kolboard --help\n"
    "Opens a window with the board of one level on the match screen and lets you play it with the\n"
    "mouse: a click selects a ball, a click on its neighbour or a drag of one cell swaps. There are no\n"
    "modes, no time limit and no panels; close the window to end.\n"
    "\n"
    "With --adventure the level is played as the adventure's first level on the adventure screen,\n"
    "among its panels, by a new player over the game's own tuning: timed unless --zen is given, with\n"
    "the tutorials, the level-solved popup once the stone has reached the bottom row, and the\n"
    "level-lost popup when the time is up, whose answers but \"Menu\" start the level again. The\n"
    "program ends when the screen closes. What is played is never saved: the player's progress in the\n"
    "user folder stays as it was.\n"
    "\n"
    "With --tournament the level's board is every level of the tournament, played one after\n"
    "another on the tournament screen against its clock: a level is solved once no tile is left,\n"
    "and the next level's board grows out of it; when the time is up the end popup shows the run's\n"
    "score, whose \"Menu\" ends the program, \"Records\" shows the records screen and ends the\n"
    "program when it closes, and \"Again\" starts a new run. Unlike the adventure, the tournament is\n"
    "the player's own: the active player's saved progress is loaded over the game's tuning with the\n"
    "level file's boards, and saved each time the screen closes. The best scores and the run are the\n"
    "player's: a saved run goes on with its saved board, and a board of the level file may be left\n"
    "in the player's saved run, where the game will find it.\n"
    "\n"
    "With --construction no level is played: the construction screen shows the city over the active\n"
    "player's saved progress, whose building stones build and upgrade the buildings. Each build and\n"
    "upgrade is saved in the player's progress, and so is the progress when the screen closes; any\n"
    "of its ways out (\"Play\", \"GetBlueprint\", \"Menu\") ends the program.\n"
    "\n"
    "The level file is a level recipe of data/levels (a \"Level\" element with \"Tiles\"; a file named\n"
    "minigame.xml is the minigame's board) or a level file as the game reads it (a \"Level\" element\n"
    "with \"Field\"). The board is played as a new player would start it: the adventure picks its\n"
    "symbols, both jokers may be earned. kolboard runs beside the game's executable and uses the game's\n"
    "data, settings and user folder; it does not run while the game does.\n"
    "\n"
    "  --seed <number>   fills the board from this seed (0 to 4294967295): the symbols picked for the\n"
    "                    level, the starting board and every symbol that drops in. The same seed and\n"
    "                    the same moves give the same board. Without it the clock chooses the seed.\n"
    "                    With --adventure or --tournament the seed picks the symbols (of a new\n"
    "                    run in the tournament) and starts the engine's generator, which the board\n"
    "                    shares with the screen's effects: the symbols that drop in may differ\n"
    "                    from run to run.\n"
    "  --adventure       plays the level on the adventure screen, as described above; not for a\n"
    "                    minigame board.\n"
    "  --tournament      plays the level as every level of the tournament, as described above; not\n"
    "                    for a minigame board.\n"
    "  --zen             with --adventure: zen play, without a time limit.\n"
    "  --time <seconds>  with --adventure: the level's time limit (1 to 4294967295) in place of the\n"
    "                    tuning's; each step of more time adds the tuning's seconds to it. With\n"
    "                    --tournament: every level's time limit, in place of the tuning's, which\n"
    "                    grows with the level.\n"
    "  --tools <balance> with --adventure: every tool at level 1 and the balance (0 to 4294967295)\n"
    "                    in the bonus account, to try the tools from the start.\n"
    "  --stones <count>  with --construction: the player's stone count becomes count (0 to\n"
    "                    2147483647), and is saved with the player's progress at the next save.\n"
    "  --blueprints      with --construction: every unlocked building's blueprint is won, as the\n"
    "                    minigame would win it, and saved with the player's progress at the next\n"
    "                    save.\n"
    "  --help            prints this text.\n"
    "\n"
    "The game's log (kol1-debug.log of the user folder) tells where the board stands:\n"
    "  \"Showing the board of <file> with the seed <number>.\"\n"
    "  \"The board has appeared.\"\n"
    "  \"The board rests after the swap of (x, y) and (x, y).\" (\"the rejected swap\" when the balls\n"
    "  went back, \"the refused swap\" when they could not move), once the rules hold no cell and\n"
    "  have nothing left to settle.\n"
    "With --adventure it tells more:\n"
    "  \"Showing level 1 of the adventure from <file> with the seed <number>, timed play.\" (\"zen\n"
    "  play\")\n"
    "  \"Level 1 starts with a time limit of <seconds> s.\" (\"without a time limit\" in zen play), when\n"
    "  a board of the level has appeared, the first one and each one after the lost popup.\n"
    "  \"The board's grid starts at (x, y) of the screen, in cells of w x h.\" for each new board: the\n"
    "  top-left corner of the grid's cell (0, 0) in the units of the screen's layout, which the window\n"
    "  shows scaled to its size.\n"
    "  \"The board holds: <row> / <row> / ...\" after the board has appeared and after each line of\n"
    "  rest: the grid's rows from the top, margins included, each cell x = 0, 1, ... from the left\n"
    "  as \"#\" (no cell to play on) or its symbol's code (0 when empty), followed by \"t<n>\" for n\n"
    "  tile layers and \"c<n>\" for n chains.\n"
    "  \"Level 1 is solved.\", \"The time of level 1 is up.\"\n"
    "  \"The popup <layout> is shown.\" once it has opened, \"The popup <layout> closes.\"\n"
    "  \"The adventure screen closed with the code <code>.\" (0 solved, 1 to the menu, others for\n"
    "  the pause menu's entries).\n"
    "  \"The tool <name> is ready.\" and \"The tool <name> waits.\" as a tool's slot changes, \"The bonus\n"
    "  account holds <n>.\" as the account changes, \"The tool <name> is let go at (x, y) of the\n"
    "  window.\" followed by \"The board rests after the tool <name>.\" and the board's cells.\n"
    "With --tournament it tells:\n"
    "  \"Showing the tournament from <file> with the seed <number>.\"\n"
    "  \"Tournament level <n> starts with a time limit of <seconds> s.\" when a board of the level\n"
    "  has appeared; each board's placement and cells, and the popups, as with --adventure.\n"
    "  \"Tournament level <n> is solved.\", \"The time of tournament level <n> is up.\"\n"
    "  \"The end popup shows the score <score>.\" once the end popup has opened, the score as shown.\n"
    "  \"The tournament screen closed with the code <code>.\" (11 a level won, 1 to the menu, 2 to\n"
    "  the records, others for the pause menu's entries).\n"
    "  \"The records screen lists: <rank>. <name> <score> / ...\" once the records screen's\n"
    "  visible rows are filled (\"lists no scores\" when there are none).\n"
    "With --construction it tells:\n"
    "  \"Showing the construction with <count> building stones and the tools at the levels <level>\n"
    "  <level> ...\", the nine tools' levels in the order of the tools panel.\n"
    "  \"The construction's buildings: <state> <state> ...\" when it is shown and after each build or\n"
    "  upgrade, the state codes of the buildings by index (0 locked, 1 unlocked, 2 blueprint won,\n"
    "  3 built, 4 complete).\n"
    "  \"The construction screen closed with <name>.\"\n"
    "\n"
    "Exit codes: 0 after the window closed or the mode's screens ended, 1 for a level file that cannot\n"
    "be played or a game already running, 2 for arguments it cannot use or an error of the engine.\n";

namespace {

// Reads the number after an option into the slot; false when it is missing,
// was given before or is no whole number the slot's type holds.
bool ReadOptionNumber(const std::vector<std::string>& args, size_t& i, std::optional<uint32_t>& slot) {
    // A slot already set means the option came twice; i + 1 equal to the size means the option is
    // last, with no value after it.
    if (slot || i + 1 == args.size()) {
        return false;
    }
    // The pre-increment moves i onto the value, so the caller's loop skips it; a value the parse
    // refuses leaves the slot empty and the result false.
    slot = kol::ParseStrictNumber<uint32_t>(args[++i]);
    return slot.has_value();
}

// A flag given a second time is refused.
bool ReadFlag(bool& flag) {
    if (flag) {
        return false;
    }
    flag = true;
    return true;
}

bool ReadArgument(const std::vector<std::string>& args, size_t& i, BoardArguments& result) {
    const std::string& arg = args[i];
    if (arg == "--seed") {
        return ReadOptionNumber(args, i, result.seed);
    }
    if (arg == "--time") {
        // The && stops before the dereference when no value was read; a parsed 0 is still refused.
        return ReadOptionNumber(args, i, result.timeLimit) && *result.timeLimit > 0;
    }
    if (arg == "--tools") {
        return ReadOptionNumber(args, i, result.toolBalance);
    }
    if (arg == "--adventure") {
        return ReadFlag(result.adventure);
    }
    if (arg == "--tournament") {
        return ReadFlag(result.tournament);
    }
    if (arg == "--zen") {
        return ReadFlag(result.zen);
    }
    if (arg == "--construction") {
        return ReadFlag(result.construction);
    }
    if (arg == "--blueprints") {
        return ReadFlag(result.blueprints);
    }
    if (arg == "--stones") {
        // 2147483647 is the largest int32_t, the top of the range the usage gives.
        return ReadOptionNumber(args, i, result.stones) && *result.stones <= 2147483647u;
    }
    // An option this program does not know is no file name either.
    if (arg.empty() || arg[0] == '-' || !result.levelPath.empty()) {
        return false;
    }
    // The first argument that does not start with '-' becomes the level path wherever it stands,
    // as in "a.xml --seed 5".
    result.levelPath = arg;
    return true;
}

// One mode at a time; zen play and the tools belong to the adventure, a time
// limit to either mode, and zen play has no time limit to set.
bool AreOptionsConsistent(const BoardArguments& result) {
    // Construction plays no level: the level file, the other modes, seed, zen, time and tools are
    // refused, while --stones and --blueprints may be given.
    if (result.construction) {
        return result.levelPath.empty() && !result.adventure && !result.tournament && !result.seed &&
               !result.zen && !result.timeLimit && !result.toolBalance;
    }
    // Outside construction the stone count and blueprints are refused and a level file is
    // required, so an empty argument list fails here.
    if (result.stones || result.blueprints || result.levelPath.empty()) {
        return false;
    }
    if (result.adventure && result.tournament) {
        return false;
    }
    // --zen and --tools need --adventure; the next check gives --time either mode.
    if (!result.adventure && (result.zen || result.toolBalance)) {
        return false;
    }
    if (!result.adventure && !result.tournament && result.timeLimit) {
        return false;
    }
    // "--adventure --zen --time 60" passes every check above and fails here.
    return !(result.zen && result.timeLimit);
}

}  // namespace

std::optional<BoardArguments> ParseBoardArguments(const std::vector<std::string>& args) {
    // --help alone sets only the help flag; "--help" among other arguments reaches ReadArgument,
    // which refuses it as an unknown option.
    if (args.size() == 1 && args[0] == "--help") {
        BoardArguments help;
        help.help = true;
        return help;
    }
    BoardArguments result;
    for (size_t i = 0; i < args.size(); ++i) {
        // i is passed by reference: an option with a value returns with i on that value, and ++i
        // then moves past it.
        if (!ReadArgument(args, i, result)) {
            return std::nullopt;
        }
    }
    if (!AreOptionsConsistent(result)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace Ombrion
