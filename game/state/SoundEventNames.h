#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ombrion {

// The sound events of "xml/sfx" that the game's code plays by a name it holds
// or builds, beside the tools' and the city's. The game plays them by these
// names and the data checker asks the sound document for the same, so that
// the two cannot drift apart.

// The music of the game's start-up screens.
inline constexpr const char kMainMusic[] = "main";

// The match screen: a symbol picked, a joker coming onto the board, a chain
// taking a hit, the board's frame running in.
inline constexpr const char kSymbolSelectSound[] = "symbol_select";
inline constexpr const char kJokerAppearSound[] = "joker_appear";
inline constexpr const char kChainHitSound[] = "dead_chain";
inline constexpr const char kBoardFrameSound[] = "board_ani";

// Every group of a removal plays "dead_combo<size>_<level>": its size the
// group's cells, kept to 3 to 6, its level the removal's place in the
// cascade, 1 to 6.
inline constexpr int32_t kSmallestComboSoundSize = 3;
inline constexpr int32_t kLargestComboSoundSize = 6;
inline constexpr int32_t kHighestComboSoundLevel = 6;
std::string GetComboSoundName(int32_t size, int32_t level);
// Every size with every level, size by size.
std::vector<std::string> ListComboSoundNames();

// The level screens' music: a minigame's own track, and the tracks the other
// levels take turns with, "ingame01" to "ingame04".
inline constexpr const char kMinigameMusic[] = "ingame_minigame";
inline constexpr int kLevelMusicCount = 4;
std::string GetLevelMusicName(int number);
// The level tracks in order, then the minigame's.
std::vector<std::string> ListLevelMusicNames();

// A level screen's end: solved, lost, and the clock run out.
inline constexpr const char kLevelWonSound[] = "level_won";
inline constexpr const char kLevelLostSound[] = "level_lost";
inline constexpr const char kTimeUpSound[] = "time_up";

// The adventure's board: the building stone coming onto the board and
// reaching the bottom (each also the stone's animation), a level nearly
// solved, the minigame's last seconds, and the trails to the resource
// targets and to the bonus account.
inline constexpr const char kStoneAppearSound[] = "stone_appear";
inline constexpr const char kStoneReleasedSound[] = "stone_released";
inline constexpr const char kNearlyDoneSound[] = "nearlydone";
inline constexpr const char kMinigameCountdownSound[] = "countdown_minigame";
inline constexpr const char kResourceTrailSound[] = "upload_resources_fly";
inline constexpr const char kBonusTrailSound[] = "upload_boni_fly";

// The tournament's board: the same trails, and what they play as their
// target grows.
inline constexpr const char kResourceTrailIncreaseSound[] = "upload_resources_fly_increase";
inline constexpr const char kBonusTrailIncreaseSound[] = "upload_boni_fly_increase";

// The resource panel: a target reached.
inline constexpr const char kRestockSound[] = "restock";

// The level solved popup: the time left counted into the reward, a star flying in.
inline constexpr const char kTimeUnloadSound[] = "time_unload";
inline constexpr const char kStarFlySound[] = "star_fly";

}  // namespace Ombrion
