#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ombrion {

// The ids of the level screens' how-to-play popups. The game state keeps the
// ids a player has seen; a popup's text is the project text "Tutorial/" and
// the id. The game shows them by these names and the data checker asks the
// texts for the same, so that the two cannot drift apart.

// The adventure's board: the first move, the bonus symbol, too little money
// for a tool, the building stone, the resource targets and the minigame.
inline constexpr const char kFirstMoveTutorial[] = "howtoplay_match";
// Marked together with the first move, with no popup of its own: the cell
// tutorials wait for it.
inline constexpr const char kFirstMoveDoneTutorial[] = "howtoplay_match2";
inline constexpr const char kEnergyTutorial[] = "howtoplay_energy";
inline constexpr const char kNoEnergyTutorial[] = "howtoplay_noenergy";
inline constexpr const char kBuildingStoneTutorial[] = "howtoplay_buildingstone";
inline constexpr const char kResourceTargetsTutorial[] = "howtoplay_match3";
inline constexpr const char kMinigameTutorial[] = "howtoplay_minigame";

// The tile layers and chain links that have a popup of their own, and the
// jokers (the four- and the five-joker), each with its own.
inline constexpr int32_t kMaxExplainedTileLayers = 3;
inline constexpr int32_t kMaxExplainedChains = 2;
inline constexpr int32_t kExplainedJokers = 2;

// "howtoplay_tile<layers>", "howtoplay_chain<chains>", "howtoplay_joker<joker>" (from 1).
std::string GetTileTutorialId(int32_t layers);
std::string GetChainTutorialId(int32_t chains);
std::string GetJokerTutorialId(int32_t joker);

// The tournament's three, shown one after the other; the third in its form
// for the form factor (GetFormFactorTutorialId).
inline constexpr const char kTournamentFirstTutorial[] = "howtoplay_tournament1";
inline constexpr const char kTournamentSecondTutorial[] = "howtoplay_tournament2";
inline constexpr const char kTournamentThirdTutorial[] = "howtoplay_tournament3";

// The tools' popups: a tool's hint at its first use, "howtoplay_tool<name>_normal"
// (the tool's name in its text ids, GetToolTextName), and the one of a tool
// that is not available yet.
inline constexpr const char kLaterToolsTutorial[] = "howtoplay_laterboni";
std::string GetToolTutorialId(const std::string& toolTextName);

// The city's map: the first visit, a building unlocked and a building upgraded.
inline constexpr const char kMapTutorial[] = "howtoplay_map";
inline constexpr const char kMapUnlockTutorial[] = "howtoplay_map_unlock";
inline constexpr const char kMapUpgradeTutorial[] = "howtoplay_map_upgrade";

// The id in its form for the form factor: "_PC" on the desktop, "_GameCenter" elsewhere.
std::string GetFormFactorTutorialId(const std::string& id, bool desktop);

// The project text of the popup.
std::string GetTutorialTextId(const std::string& id);

// Every popup the adventure's boards show, the explained tiles, chains and
// jokers each, in that order after the others.
std::vector<std::string> ListBoardTutorialIds();
// The tournament's popups, the third in its form for the form factor.
std::vector<std::string> ListTournamentTutorialIds(bool desktop);
// Every tool's hint in either mode of play, each once, then the later tools' popup.
std::vector<std::string> ListToolTutorialIds();
// The city map's popups.
std::vector<std::string> ListMapTutorialIds();
// Every how-to-play popup the game shows, each of which plays the sound event
// of its id as it opens: the boards', the tournament's, the tools' and the map's.
std::vector<std::string> ListAllTutorialIds(bool desktop);

// The pieces of the story the city shows, by their id below
// "project/StoryData/" (StoryPopup): the first visit, the first building
// built, the super building unlocked and completed.
inline constexpr const char kIntroStory[] = "Intro";
inline constexpr const char kIntroConstructStory[] = "Intro_construct";
inline constexpr const char kLastBuildingStory[] = "LastBuilding";
inline constexpr const char kOutroStory[] = "Outro";
std::vector<std::string> ListStoryIds();

}  // namespace Ombrion
