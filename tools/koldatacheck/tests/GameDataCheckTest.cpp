/*
 * Tests CheckGameData end to end, on playable data and on data with faults planted in it.
 * WriteCheckedData lays out playable game data beside empty engine settings in a fresh folder.
 * Each case then replaces children of project/Game or project/Screens, removes or writes level
 * files, packages them or renames their folder. It compares the Summarise lines, in order and in
 * number, with the expected ones, then looks for a piece of the first failure's detail.
 * PlantedFaults and MatchScreenFaults build the fault tables, and the ShippedGameData tests check
 * the shipped root or a copy of it with its edition installed.
 */
#include "tools/koldatacheck/GameDataCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/io/DataPackageReader.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "game/state/GameStateTuning.h"
#include "game/state/testing/TestGameState.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

using Ombrion::testing::MakeLevelDocument;

// The checked game data beside empty engine settings, which the engine's
// loader of T-objects reads; see WriteCheckedGameData.
void WriteCheckedData(const testing::LoaderDataFolder& data, const std::string& inFront = std::string(),
                      const std::string& screens = testing::kCheckedScreens) {
    data.WriteFrameworkSettings("");
    testing::WriteCheckedGameData(data, inFront, screens);
}

// The path is taken below GameData. std::filesystem::remove returns false when nothing was there,
// so naming an absent file fails; the fatal assertion ends only this helper, not the calling test.
void RemoveGameData(const testing::DataFolder& data, const std::string& relativePath) {
    ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(data.Root()) / "GameData" / relativePath))
        << relativePath;
}

TEST(GameDataCheck, PassesPlayableData) {
    testing::LoaderDataFolder data;
    WriteCheckedData(data);
    const GameDataFailures failures = CheckGameData();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// One fault planted in playable data: the checker refuses it with exactly its
// rule, naming the file or key.
struct PlantedFault {
    // Label printed with failed expectations.
    const char* what;
    // Children of "project/Game" that take the place of the playable ones.
    std::string inFront;
    // A plain file removed, then files written (path below "GameData", content).
    std::string removed;
    // Written after the removal, so a case can remove Level_002.xml and then write level_002.xml;
    // in the other order, a file system that ignores case would delete the new file.
    std::vector<std::pair<std::string, std::string>> written;
    // The one rule and place expected; any other failure fails the case.
    GameDataRule rule;
    std::string where;
    // A part of the failure's detail, where the rule alone does not say what is wrong.
    std::string detailPart;
};

// Level places as failures name them, without the .xml extension.
const std::string kLevel1 = "xml/levels/Level_001";
const std::string kLevel2 = "xml/levels/Level_002";
const std::string kLevel3 = "xml/levels/Level_003";
// A 6 by 6 adventure board of highest tile level 1. The tile image cases below show the third
// argument to be the board's highest tile level, and show that the fourth, when true, gives the
// minigame state.
const std::string kAdventureBoard = MakeLevelDocument(6, 6, 1);

// Each entry lists what, inFront, removed, written, rule, where and detailPart, in that order.
// With LevelCount 3 the checker asks for files 1 to 4 while the playable data stops at Level_003,
// so Level_004 is named. For LevelCount 0, Level_001 is rewritten with the minigame state and
// BuildingCost is set to 0,0, so the count's rule is the only failure expected.
std::vector<PlantedFault> PlantedFaults() {
    // In the drawn boards "#" marks holes, going by the cases' names. In the cut-off case, the
    // hole row 3 leaves rows 4 and 5 out of reach of the "T" row: their 6 + 6 cells give "row 4,
    // column 1, and 11 more". The first cell is named and the other 11 are counted, with rows and
    // columns counted from 1.
    return {
        {"no adventure level",
         "<LevelCount>0</LevelCount><BuildingCost>0,0</BuildingCost>",
         "",
         {{"xml/levels/Level_001.xml", MakeLevelDocument(6, 6, 0, true)}},
         GameDataRule::LevelCountBelowOne,
         "project/Game/LevelCount",
         "is 0"},
        {"a negative level count",
         "<LevelCount>-1</LevelCount>",
         "",
         {},
         GameDataRule::LevelCountBelowOne,
         "project/Game/LevelCount",
         "is -1"},
        {"one level more than files",
         "<LevelCount>3</LevelCount>",
         "",
         {},
         GameDataRule::LevelFileMissing,
         "xml/levels/Level_004",
         "files 1 to 4"},
        {"a level file between others missing",
         "",
         "xml/levels/Level_002.xml",
         {},
         GameDataRule::LevelFileMissing,
         kLevel2,
         ""},
        {"a file name in lower case",
         "",
         "xml/levels/Level_002.xml",
         {{"xml/levels/level_002.xml", kAdventureBoard}},
         GameDataRule::LevelFileNameCase,
         kLevel2,
         "GameData/xml/levels/level_002.xml"},
        {"the last file an adventure board",
         "",
         "",
         {{"xml/levels/Level_003.xml", kAdventureBoard}},
         GameDataRule::LastBoardNotMinigame,
         kLevel3,
         ""},
        {"an adventure file with the minigame state",
         "",
         "",
         {{"xml/levels/Level_002.xml", MakeLevelDocument(6, 6, 1, true)}},
         GameDataRule::AdventureBoardIsMinigame,
         kLevel2,
         ""},
        {"minigame danger rows without cells",
         "",
         "",
         {{"xml/levels/Level_003.xml",
           testing::DrawLevel({"gggggg", "######", "######", "gggggg", "......", "......"}, true)}},
         GameDataRule::MinigameDangerRowsUnreached,
         kLevel3,
         ""},
        {"minigame danger rows in different columns",
         "",
         "",
         {{"xml/levels/Level_003.xml",
           testing::DrawLevel({"gggggg", "g#g#g#", "#g#g#g", "......", "......", "......"}, true)}},
         GameDataRule::MinigameDangerRowsUnreached,
         kLevel3,
         ""},
        {"an adventure board without a tile layer",
         "",
         "",
         {{"xml/levels/Level_001.xml", MakeLevelDocument(6, 6, 0)}},
         GameDataRule::AdventureBoardWithoutTiles,
         kLevel1,
         ""},
        {"an adventure board whose generators stand above holes",
         "",
         "",
         {{"xml/levels/Level_002.xml", testing::DrawLevel({"#T#T#T#", ".#.#.#.", "ttttttt"})}},
         GameDataRule::AdventureBoardWithoutStoneWay,
         kLevel2,
         ""},
        {"a row that holes cut off from the generators",
         "",
         "",
         {{"xml/levels/Level_001.xml",
           testing::DrawLevel({"TTTTTT", "......", "######", "tt....", "......"})}},
         GameDataRule::BoardCellOutOfReach,
         kLevel1,
         "row 4, column 1, and 11 more"},
        {"a minigame cell beside its generators' reach",
         "",
         "",
         {{"xml/levels/Level_003.xml", testing::DrawLevel({"ggggg.", "......", "......", "......"}, true)}},
         GameDataRule::BoardCellOutOfReach,
         kLevel3,
         "row 1, column 6"},
        {"an adventure board of one generating row",
         "",
         "",
         {{"xml/levels/Level_001.xml", testing::DrawLevel({"TTTTTTT"})}},
         GameDataRule::AdventureBoardWithoutStoneWay,
         kLevel1,
         ""},
        {"a board too small for any line",
         "",
         "",
         {{"xml/levels/Level_002.xml", testing::DrawLevel({"TT", "tt"})}},
         GameDataRule::BoardWithoutStartingMove,
         kLevel2,
         "100 seeded fills"},
        {"a minigame board of one column",
         "",
         "",
         {{"xml/levels/Level_003.xml", testing::DrawLevel({"g", ".", ".", ".", ".", "."}, true)}},
         GameDataRule::BoardWithoutStartingMove,
         kLevel3,
         ""},
        {"a Gold benefit beside one crystal",
         "<BuildingBenefit>Gold</BuildingBenefit>",
         "",
         {},
         GameDataRule::TooFewBonusCrystals,
         "project/Game/BonusCrystals",
         "needs 3"},
        {"two Gold benefits beside four crystals",
         "<BuildingsCount>2</BuildingsCount><BuildingCost>0,0,1</BuildingCost><UpgradingCost>0,0</"
         "UpgradingCost>"
         "<BuildingBenefit>Gold,Gold</BuildingBenefit><DefaultStates>1,0,0</DefaultStates><BonusCrystals>"
         "<Crystal1/><Crystal2/><Crystal3/><Crystal4/></BonusCrystals>",
         "",
         {},
         GameDataRule::TooFewBonusCrystals,
         "project/Game/BonusCrystals",
         "holds 4"},
        {"no super building",
         "<SuperBuildingsCount>0</SuperBuildingsCount><BuildingCost>1</BuildingCost><DefaultStates>1</"
         "DefaultStates>",
         "",
         {},
         GameDataRule::NoSuperBuilding,
         "project/Game/SuperBuildingsCount",
         "is 0"},
        {"every building locked",
         "<DefaultStates>0,0</DefaultStates>",
         "",
         {},
         GameDataRule::NoBuildingUnlocked,
         "project/Game/DefaultStates",
         "\"0,0\""},
        {"costs one stone beyond the levels",
         "<UpgradingCost>1</UpgradingCost>",
         "",
         {},
         GameDataRule::CostsExceedLevelCount,
         "project/Game/BuildingCost, UpgradingCost",
         "3 stones for 2 levels"},
        {"joker thresholds of the rules' defaults",
         "<JokerCombo/>",
         "",
         {},
         GameDataRule::JokerForEveryLine,
         "project/Game/JokerCombo/Joker1",
         "is 3"},
        {"the bomb joker's threshold at the rainbow joker's",
         "<JokerCombo><Joker1>5</Joker1><Joker2>5</Joker2></JokerCombo>",
         "",
         {},
         GameDataRule::BombJokerNeverEarned,
         "project/Game/JokerCombo/Joker2",
         "is 5, \"Joker1\" 5"},
        {"too few resource symbols for a draw",
         "<ResourceSymbolCount>3</ResourceSymbolCount>",
         "",
         {},
         GameDataRule::GameRefusesTuning,
         "project/Game",
         "\"ResourceSymbolCount\""},
        {"colour groups that leave too few symbols",
         "<BallColorGroups><G>bonus_1,symbol_1</G></BallColorGroups>",
         "",
         {},
         GameDataRule::GameRefusesTuning,
         "project/Game",
         "\"BallColorGroups\""},
        {"a tool missing",
         "<Tools><Breaktile/></Tools>",
         "",
         {},
         GameDataRule::GameRefusesTuning,
         "project/Game",
         "Time"},
    };
}

// Each fault starts from a fresh folder of playable data, so faults never add up.
TEST(GameDataCheck, RefusesEachPlantedFaultWithItsRule) {
    for (const PlantedFault& fault : PlantedFaults()) {
        testing::LoaderDataFolder data;
        WriteCheckedData(data, fault.inFront);
        if (!fault.removed.empty()) {
            RemoveGameData(data, fault.removed);
        }
        for (const auto& [path, content] : fault.written) {
            data.WriteGameData(path, content);
        }
        const GameDataFailures failures = CheckGameData();
        // Exactly one summary line is expected; a second failure of any rule fails the case.
        EXPECT_EQ(Summarise(failures), std::vector<std::string>{Summary(fault.rule, fault.where)})
            << fault.what;
        // Cases with an empty detailPart pass this check on any single failure, since find matches
        // the empty string at position 0.
        if (failures.size() == 1) {
            EXPECT_NE(failures.front().detail.find(fault.detailPart), std::string::npos)
                << fault.what << ": " << failures.front().detail;
        }
    }
}

// Every board and key at fault is named, not only the first.
TEST(GameDataCheck, NamesEveryFaultFound) {
    testing::LoaderDataFolder data;
    WriteCheckedData(data,
                     "<SuperBuildingsCount>0</SuperBuildingsCount><BuildingCost>3</BuildingCost>"
                     "<DefaultStates>0</DefaultStates>");
    data.WriteGameData("xml/levels/Level_001.xml", MakeLevelDocument(6, 6, 0));
    data.WriteGameData("xml/levels/Level_002.xml", testing::DrawLevel({"TTTTTTT"}, true));
    data.WriteGameData("xml/levels/Level_003.xml", kAdventureBoard);
    // Lines come board by board in file order, with each board's rules together, then the
    // project/Game keys. Level_002, a single generating row with the minigame state, draws three
    // failures. The Game children give no super building, no building unlocked, and a BuildingCost
    // of 3 that exceeds the level count.
    EXPECT_EQ(Summarise(CheckGameData()),
              (std::vector<std::string>{
                  Summary(GameDataRule::AdventureBoardWithoutTiles, kLevel1),
                  Summary(GameDataRule::AdventureBoardIsMinigame, kLevel2),
                  Summary(GameDataRule::AdventureBoardWithoutStoneWay, kLevel2),
                  // Read as a minigame board, it gets no starting fill in a grid of one row.
                  Summary(GameDataRule::BoardWithoutStartingMove, kLevel2),
                  Summary(GameDataRule::LastBoardNotMinigame, kLevel3),
                  Summary(GameDataRule::NoSuperBuilding, "project/Game/SuperBuildingsCount"),
                  Summary(GameDataRule::NoBuildingUnlocked, "project/Game/DefaultStates"),
                  Summary(GameDataRule::CostsExceedLevelCount, "project/Game/BuildingCost, UpgradingCost"),
              }));
}

// Packaged level files are read as the game reads them, and a record whose
// name differs in case is named with its package; a plain file overrides it.
TEST(GameDataCheck, ChecksTheLevelFilesOfThePackage) {
    testing::LoaderDataFolder data;
    WriteCheckedData(data);
    // The plain level files are removed, so only the package's records can be found.
    for (const char* file : {"Level_001.xml", "Level_002.xml", "Level_003.xml"}) {
        RemoveGameData(data, std::string("xml/levels/") + file);
    }
    // LEVEL_002 differs from the name asked for only in letter case, and Level_003 is an adventure
    // board where the last board must be a minigame board.
    data.WritePackage("xml.pak", {{"levels/Level_001.xml", kAdventureBoard},
                                  {"levels/LEVEL_002.xml", kAdventureBoard},
                                  {"levels/Level_003.xml", MakeLevelDocument(6, 6, 1)}});
    const GameDataFailures failures = CheckGameData();
    EXPECT_EQ(Summarise(failures),
              (std::vector<std::string>{Summary(GameDataRule::LevelFileNameCase, kLevel2),
                                        Summary(GameDataRule::LastBoardNotMinigame, kLevel3)}));
    ASSERT_FALSE(failures.empty());
    // The full description names the package and the record as stored, not a path below GameData.
    EXPECT_EQ(DescribeFailure(failures.front()),
              "xml/levels/Level_002: the stored name differs in letter case from the name the game asks for "
              "(stored as xml.pak: levels/LEVEL_002.xml)");

    data.WriteGameData("xml/levels/Level_003.xml", MakeLevelDocument(6, 6, 0, true));
    // Clears the loader's cache so the second check reads the new plain Level_003.xml; only the
    // case failure of the packaged Level_002 remains.
    ResourceLoader::GetInstance()->ClearCache();
    EXPECT_EQ(Summarise(CheckGameData()),
              std::vector<std::string>{Summary(GameDataRule::LevelFileNameCase, kLevel2)});
}

// The engine finds a folder whose name differs in case; each file in it is named.
TEST(GameDataCheck, NamesEveryFileOfAFolderNamedInAnotherCase) {
    testing::LoaderDataFolder data;
    WriteCheckedData(data);
    const std::filesystem::path xml = std::filesystem::path(data.Root()) / "GameData/xml";
    // Only the folder's letter case changes; the engine still finds the files, and the checker
    // names each one.
    std::filesystem::rename(xml / "levels", xml / "Levels");
    const GameDataFailures failures = CheckGameData();
    EXPECT_EQ(Summarise(failures),
              (std::vector<std::string>{Summary(GameDataRule::LevelFileNameCase, kLevel1),
                                        Summary(GameDataRule::LevelFileNameCase, kLevel2),
                                        Summary(GameDataRule::LevelFileNameCase, kLevel3)}));
    ASSERT_FALSE(failures.empty());
    // The stored path is given below GameData, with the folder's case as it is on disk.
    EXPECT_EQ(failures.front().detail, "stored as GameData/xml/Levels/Level_001.xml");
}

// A level document with one entry of the "Balls" element, which puts chains
// or a building stone on a cell.
std::string WithBallsEntry(std::string level, const std::string& entry) {
    // Inserted before the last "</Level>", after all of the level's existing content.
    level.insert(level.rfind("</Level>"), "<Balls>" + entry + "</Balls>");
    return level;
}

// Place named for what every board needs from the match screen.
const std::string kMatchScreen = "project/Screens/Match";
// The hint's emitter with the rest of what every board needs.
const std::string kHelp = "<TParticleEmitter><Help/></TParticleEmitter>" + testing::kMatchScreenParts;
const std::string kSlingImages = "<ToolSlingshotPegs/><ToolSlingshotRopes/>";
// The in and out animations of both chain levels, which a board with chains needs whatever its own
// chain level.
const std::string kChainAnimations =
    "<TSpriteAni><Chain1In/><Chain2In/><Chain1Out/><Chain2Out/></TSpriteAni>";

// A match screen layout that lacks an object, or holds it where the screen's
// lookup by type and id does not find it: the checker names each board that
// needs it, or the layout for what every board needs, with the object.
struct MatchScreenFault {
    // Label printed with failed expectations.
    const char* what;
    // The children of "project/Screens".
    std::string screens;
    // Level files written over the checked ones (path below "GameData", content).
    std::vector<std::pair<std::string, std::string>> written;
    // Every summary line expected, in the checker's order.
    std::vector<std::string> expected;
    // A part of the first failure's detail.
    std::string detailPart;
};

// The cases show a tile image refused when it is of another type, optional, loaded on demand by
// itself or through its panel, or a copy, which takes the id of the element it copies.
std::vector<MatchScreenFault> MatchScreenFaults() {
    const std::string tile0 = "<TImage><Tile0/></TImage>";
    const std::string level1Refused = Summary(GameDataRule::BoardTileImageMissing, kLevel1);
    const std::string level2Refused = Summary(GameDataRule::BoardTileImageMissing, kLevel2);
    // Level_001 and Level_002 of the playable data have highest tile level 1, and Level_003 none
    // above 0. So with only Tile0 present the first two are refused and Level_003 passes, while
    // without Tile0 all three are refused. When Level_002 is rewritten to level 3 and Tile2 is
    // left out, only Level_002 is refused, since Level_001 still finds its Tile1.
    return {
        {"no image of the adventure boards' tile level",
         "<Match>" + tile0 + kHelp + "</Match>",
         {},
         {level1Refused, level2Refused},
         "no TImage \"Tile1\" in project/Screens/Match; the board's highest tile level is 1"},
        {"no image of tile level 0, which every board shows",
         "<Match><TImage><Tile1/></TImage>" + kHelp + "</Match>",
         {},
         {level1Refused, level2Refused, Summary(GameDataRule::BoardTileImageMissing, kLevel3)},
         "\"Tile0\""},
        {"a level below the highest missing",
         "<Match><TImage><Tile0/><Tile1/><Tile3/></TImage>" + kHelp + "</Match>",
         {{"xml/levels/Level_002.xml", MakeLevelDocument(6, 6, 3)}},
         {level2Refused},
         "no TImage \"Tile2\" in project/Screens/Match; the board's highest tile level is 3"},
        {"a tile image of another type",
         "<Match>" + tile0 + "<TSpriteAni><Tile1/></TSpriteAni>" + kHelp + "</Match>",
         {},
         {level1Refused, level2Refused},
         "no TImage \"Tile1\""},
        {"a tile image that loads on demand",
         "<Match><TImage><Tile0/><Tile1><LoadOnDemand>true</LoadOnDemand></Tile1></TImage>" + kHelp +
             "</Match>",
         {},
         {level1Refused, level2Refused},
         "TImage \"Tile1\" loads on demand"},
        {"an optional tile image",
         "<Match><TImage><Tile0/><Tile1><Optional>true</Optional></Tile1></TImage>" + kHelp + "</Match>",
         {},
         {level1Refused, level2Refused},
         "TImage \"Tile1\" is optional"},
        {"a tile image in a panel that loads on demand",
         "<Match>" + tile0 + kHelp +
             "<TPanel><Side><LoadOnDemand>true</LoadOnDemand><TObjects><TImage><Tile1/></TImage></TObjects>"
             "</Side></TPanel></Match>",
         {},
         {level1Refused, level2Refused},
         "loads on demand"},
        {"a copy, which takes the id of the element it copies",
         "<Match><TImage><Tile0/><Tile1 copy_contents=\"project/Screens/Match/TImage/Tile0\"/></TImage>" +
             kHelp + "</Match>",
         {},
         {level1Refused, level2Refused},
         "\"Tile1\""},
        {"no hint emitter",
         "<Match><TImage><Tile0/><Tile1/></TImage><TImage><Help/></TImage>" + testing::kMatchScreenParts +
             "</Match>",
         {},
         {Summary(GameDataRule::MatchScreenObjectMissing, kMatchScreen)},
         "no TParticleEmitter \"Help\" in project/Screens/Match"},
        {"a board with chains and no breaking animation of the second level",
         "<Match><TImage><Tile0/><Tile1/></TImage><TSpriteAni><Chain1In/><Chain2In/><Chain1Out/></"
         "TSpriteAni>" +
             kHelp + "</Match>",
         {{"xml/levels/Level_002.xml",
           WithBallsEntry(MakeLevelDocument(6, 6, 1), "<Entry x=\"3\" y=\"4\" lock=\"1\"/>")}},
         {Summary(GameDataRule::MatchScreenObjectMissing, kLevel2)},
         "no TSpriteAni \"Chain2Out\" in project/Screens/Match; the board has chains"},
        {"a board starting with a building stone and no stone animation",
         "<Match><TImage><Tile0/><Tile1/></TImage>" + kChainAnimations + kHelp + "</Match>",
         {{"xml/levels/Level_001.xml",
           WithBallsEntry(MakeLevelDocument(6, 6, 1),
                          "<Entry x=\"2\" y=\"5\"><Ball graph_type=\"3000\"/></Entry>")}},
         {Summary(GameDataRule::MatchScreenObjectMissing, kLevel1)},
         "no TSpriteAni \"Block\""},
        {"no tile marker",
         "<Match><TImage><Tile0/><Tile1/>" + kSlingImages +
             "</TImage><TParticleEmitter><Help/><RemainingTiles/>" + testing::MatchScreenToolEffects() +
             "</TParticleEmitter></Match>",
         {},
         {Summary(GameDataRule::MatchScreenObjectMissing, kMatchScreen)},
         "no TImage \"TileMarker\" in project/Screens/Match; a tool carried over the board marks"},
        {"no upgraded bolt's long link",
         "<Match><TImage><Tile0/><Tile1/><TileMarker/>" + kSlingImages +
             "</TImage><TParticleEmitter><Help/><RemainingTiles/>" +
             std::regex_replace(testing::MatchScreenToolEffects(), std::regex("<ToolBoltLink2Up/>"), "") +
             "</TParticleEmitter></Match>",
         {},
         {Summary(GameDataRule::MatchScreenObjectMissing, kMatchScreen)},
         "no TParticleEmitter \"ToolBoltLink2Up\" in project/Screens/Match; the Bolt's effect"},
        {"no wave's foam",
         "<Match><TImage><Tile0/><Tile1/><TileMarker/>" + kSlingImages +
             "</TImage><TParticleEmitter><Help/><RemainingTiles/>" +
             std::regex_replace(testing::MatchScreenToolEffects(), std::regex("<ToolWave2/>"), "") +
             "</TParticleEmitter></Match>",
         {},
         {Summary(GameDataRule::MatchScreenObjectMissing, kMatchScreen)},
         "no TParticleEmitter \"ToolWave2\" in project/Screens/Match; the Wave's effect"},
        {"no small meteor",
         "<Match><TImage><Tile0/><Tile1/><TileMarker/>" + kSlingImages +
             "</TImage><TParticleEmitter><Help/><RemainingTiles/>" +
             std::regex_replace(testing::MatchScreenToolEffects(), std::regex("<ToolSmallMeteor/>"), "") +
             "</TParticleEmitter></Match>",
         {},
         {Summary(GameDataRule::MatchScreenObjectMissing, kMatchScreen)},
         "no TParticleEmitter \"ToolSmallMeteor\" in project/Screens/Match; the Meteor's effect"},
        {"the crown's trail optional, left out in low performance mode",
         "<Match><TImage><Tile0/><Tile1/><TileMarker/>" + kSlingImages +
             "</TImage><TParticleEmitter><Help/><RemainingTiles/>" +
             std::regex_replace(testing::MatchScreenToolEffects(), std::regex("<ToolCrownTrail/>"),
                                "<ToolCrownTrail><Optional>true</Optional></ToolCrownTrail>") +
             "</TParticleEmitter></Match>",
         {},
         {Summary(GameDataRule::MatchScreenObjectMissing, kMatchScreen)},
         "TParticleEmitter \"ToolCrownTrail\" is optional"},
        {"no slingshot band",
         "<Match><TImage><Tile0/><Tile1/><TileMarker/><ToolSlingshotPegs/></TImage><TParticleEmitter><Help/>"
         "<RemainingTiles/>" +
             testing::MatchScreenToolEffects() + "</TParticleEmitter></Match>",
         {},
         {Summary(GameDataRule::MatchScreenObjectMissing, kMatchScreen)},
         "no TImage \"ToolSlingshotRopes\" in project/Screens/Match; the Slingshot's sling"},
        {"no match screen: the hint, the marker, the glitter, the sling's two images and 20 tool effects "
         "missing",
         "",
         {},
         [&] {
             // Without a match screen, the 25 layout lines come first: the hint, the marker, the
             // glitter, the two sling images and 20 tool effects. Then Level_001 and Level_002 are
             // each refused twice, for Tile0 and Tile1, and Level_003 once, for Tile0.
             std::vector<std::string> expected(25,
                                               Summary(GameDataRule::MatchScreenObjectMissing, kMatchScreen));
             for (const std::string& level : {level1Refused, level1Refused, level2Refused, level2Refused,
                                              Summary(GameDataRule::BoardTileImageMissing, kLevel3)}) {
                 expected.push_back(level);
             }
             return expected;
         }(),
         "\"Help\""},
        {"a layout whose object copies the layout",
         "<Match><TImage><Tile0 copy_contents=\"project/Screens/Match\"/></TImage></Match>",
         {},
         {Summary(GameDataRule::MatchScreenUnreadable, kMatchScreen)},
         "project/Screens/Match"},
    };
}

TEST(GameDataCheck, RefusesBoardsWhoseMatchScreenLacksAnObject) {
    // Each fault replaces project/Screens and may rewrite level files. The whole summary list is
    // compared, so a self-copying layout must give only the unreadable-layout line and no board
    // failures.
    for (const MatchScreenFault& fault : MatchScreenFaults()) {
        testing::LoaderDataFolder data;
        WriteCheckedData(data, "", fault.screens);
        for (const auto& [path, content] : fault.written) {
            data.WriteGameData(path, content);
        }
        const GameDataFailures failures = CheckGameData();
        EXPECT_EQ(Summarise(failures), fault.expected) << fault.what;
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(fault.detailPart), std::string::npos)
                << fault.what << ": " << failures.front().detail;
        }
    }
}

// The screen finds an object in a panel, and one that is always made beside
// an optional one of the same id. A board with chains needs the animations of
// every chain level, whatever its own.
TEST(GameDataCheck, FindsTheMatchScreenObjectsWhereTheScreenFindsThem) {
    // Tile level 1, with one cell chained at lock 2.
    const std::string chainedBoard =
        WithBallsEntry(MakeLevelDocument(6, 6, 1), "<Entry x=\"3\" y=\"4\" lock=\"2\"/>");
    // The top-level Tile1 is optional, but a plain Tile1 and the hint sit in a panel that does not
    // load on demand, so the screen finds them. The string stays open so each case can add
    // children before "</Match>".
    const std::string inPanel =
        "<Match><TImage><Tile0/><Tile1><Optional>true</Optional></Tile1></TImage>"
        "<TPanel><Side><TObjects><TImage><Tile1/></TImage>" +
        kHelp + "</TObjects></Side></TPanel>";
    struct Case {
        std::string screens;
        std::vector<std::string> expected;
    };
    // Without chain animations, Level_002 is refused four times, once for each of the four
    // animations kChainAnimations supplies; with them, nothing is refused.
    const std::vector<Case> cases = {
        {inPanel + "</Match>",
         std::vector<std::string>(4, Summary(GameDataRule::MatchScreenObjectMissing, kLevel2))},
        {inPanel + kChainAnimations + "</Match>", {}},
    };
    for (const Case& c : cases) {
        testing::LoaderDataFolder data;
        WriteCheckedData(data, "", c.screens);
        data.WriteGameData("xml/levels/Level_002.xml", chainedBoard);
        EXPECT_EQ(Summarise(CheckGameData()), c.expected) << c.screens;
    }
}

TEST(ShippedGameData, PassesTheLevelRules) {
    // Points the loader at the shipped root and installs the edition before checking; the
    // singletons are reset afterwards so later tests start from fresh ones.
    ResourceLoader::GetInstance()->SetDataDirectory(KOL_SHIPPED_DATA_ROOT);
    GameEdition::GetInstance()->Install();
    const GameDataFailures failures = CheckGameData();
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
    ResetFrameworkSingletons();
}

// Returns the record's text from the package at packageFile, or records a non-fatal failure and
// returns an empty string; the buffer is cut to the bytes actually read.
std::string ReadPackageRecord(const std::string& packageFile, const std::string& record) {
    RefCounterPtr<InputStream> stream;
    if (!MakeRef<DataPackageReader>(packageFile)->OpenRecord(record, stream)) {
        ADD_FAILURE() << packageFile << " has no " << record;
        return {};
    }
    std::string text(stream->GetSize(), '\0');
    text.resize(stream->Read(text.data(), static_cast<uint32_t>(text.size())));
    return text;
}

// A copy of the shipped data whose match screen has lost the image of tile
// level 1, below levels it keeps: every adventure board lies under a tile
// layer, so each is refused, naming its file and the image.
TEST(ShippedGameData, RefusesEveryBoardOfATileLevelWithoutItsImage) {
    testing::LoaderDataFolder data;
    std::filesystem::copy(
        KOL_SHIPPED_DATA_ROOT, data.Root(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::string project = ReadPackageRecord(data.Root() + "/xml.pak", "project.xml");
    // The first "<Tile1>" element in project.xml is cut out whole, closing tag included.
    const size_t start = project.find("<Tile1>");
    const size_t end = project.find("</Tile1>");
    ASSERT_TRUE(start != std::string::npos && end != std::string::npos);
    project.erase(start, end + std::string("</Tile1>").size() - start);
    // Tile2 must survive, so the lost level lies below one that is still drawn.
    ASSERT_NE(project.find("<Tile2>"), std::string::npos);
    // A plain file stands in for the packaged one.
    data.WriteGameData("xml/project.xml", project);
    // Installs the edition before the check, as the shipped-data test above does.
    GameEdition::GetInstance()->Install();

    const GameDataFailures failures = CheckGameData();
    // LevelCount is read from the copy's settings after the check, and only boards 1 to LevelCount
    // are expected, each of them an adventure board under a tile layer; the minigame board after
    // them is not expected.
    const int32_t levelCount = GetSettings("project/Game")->GetInt("LevelCount", 0);
    ASSERT_GE(levelCount, 1);
    std::vector<std::string> expected;
    for (int32_t level = 1; level <= levelCount; ++level) {
        expected.push_back(
            Summary(GameDataRule::BoardTileImageMissing, Ombrion::GetLevelResourceName(level)));
    }
    EXPECT_EQ(Summarise(failures), expected);
    for (const GameDataFailure& failure : failures) {
        // Each detail must begin with the missing image and the layout, whatever follows.
        EXPECT_TRUE(failure.detail.starts_with("no TImage \"Tile1\" in project/Screens/Match"))
            << failure.detail;
    }
}

}  // namespace
}  // namespace kol::impl
