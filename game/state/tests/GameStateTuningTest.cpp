/*
 * Exercises ReadGameStateTuning and CheckGameStateTuning. ProjectDocument builds a complete
 * "project" settings text whose Game children can be swapped or dropped. GameStateTuningTest
 * writes that text and numbered level files into a test data folder, and Read parses them into a
 * GameStateTuning. Cases check every value read, defaults for optional keys, form-factor variants,
 * crystal naming, rounding of level ranges, level-file naming and the messages for missing or
 * rule-breaking settings. The resource loader caches parsed files, so each case that rewrites the
 * project within one test clears the cache before reading.
 */
#include "game/state/GameStateTuning.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

using kol::testing::ThrownMessage;

// The settings document "project" with a complete tuning whose "Game"
// children can be replaced or removed one by one.
class ProjectDocument {
public:
    ProjectDocument() {
        std::string tools;
        // Tool kind k costs 10 × (k + 1) and waits k + 0.5 s before reuse, and only the Slingshot
        // gets RunByClick; ReadsEverySettingOfTheGame reads these patterns back.
        for (int32_t kind = 0; kind < kToolCount; ++kind) {
            tools += "<" + GetToolName(kind) + "><Cost>" + std::to_string(10 * (kind + 1)) + "</Cost>" +
                     (kind == ToolKind::Slingshot ? "<RunByClick>true</RunByClick>" : "") + "<ReuseTime>" +
                     std::to_string(kind) + ".5</ReuseTime></" + GetToolName(kind) + ">";
        }
        // The default Game children in document order. BuildingCost and DefaultStates hold four
        // entries, one more than BuildingsCount; UpgradingCost and BuildingBenefit hold three,
        // matching the counts the refusal messages name.
        game_ = {
            {"LevelCount", "3"},
            {"InitialCredits", "<Adventure>150</Adventure><Tournament>250</Tournament>"},
            {"BonusCrystals",
             "<Crystal1><SymbolValue>10</SymbolValue></Crystal1><Crystal2><SymbolValue>25</SymbolValue></"
             "Crystal2>"
             "<Crystal3><SymbolValue>60</SymbolValue></Crystal3>"},
            {"Tools", tools},
            {"ResourceSymbolCount", "6"},
            {"BallColorGroups", "<Warm>symbol_1,symbol_2</Warm><Empty></Empty><Gold>bonus_3,symbol_6</Gold>"},
            {"LevelTime",
             "<Range><Level>1-10</Level><A>60</A><B>5</B></Range><Range><Level>11</Level><A>90</A></Range>"},
            {"MoreLevelTime", "15"},
            {"LevelResAmount", "<Range><Level>1-20</Level><A>10</A><B>2</B></Range>"},
            {"MinigameResAmountFormula", "<A>20</A><B>5</B>"},
            {"MinigameSpeedFormula",
             "<A>1.5</A><B>-0.1</B><SpeedUpThreshold>0.3</SpeedUpThreshold><SpeedUpCoef>2</SpeedUpCoef>"
             "<MoreTimeMult>0.5</MoreTimeMult>"},
            {"MinigameTimeOut", "25"},
            {"BuildingsCount", "3"},
            {"SuperBuildingsCount", "1"},
            {"BuildingCost", "5,6,7,20"},
            {"UpgradingCost", "8,9,10"},
            {"BuildingBenefit", "Gold,Tool2,Tool5"},
            {"DefaultStates", "1,0,0,0"},
        };
    }

    // Replaces the child of that name, or appends it.
    ProjectDocument& Set(const std::string& name, const std::string& content) {
        for (auto& [childName, childContent] : game_) {
            if (childName == name) {
                childContent = content;
                return *this;
            }
        }
        game_.emplace_back(name, content);
        return *this;
    }
    ProjectDocument& Remove(const std::string& name) {
        // Drops every child of that name; a name not present leaves the list unchanged.
        std::erase_if(game_, [&name](const auto& child) { return child.first == name; });
        return *this;
    }
    ProjectDocument& SetFreeplay(std::string content) {
        freeplay_ = std::move(content);
        return *this;
    }

    std::string Text() const {
        std::string game;
        for (const auto& [name, content] : game_) {
            // Children are emitted in list order, so Set on an existing name keeps its place while
            // a new name goes last.
            game += "<" + name + ">" + content + "</" + name + ">";
        }
        // The TournamentGame section is fixed: a limit of 100 s plus 10 s per level, 0.5 s and 3
        // points per unit, and 50 overflow points.
        return "<project><Game>" + game + "</Game><FreeplayGame>" + freeplay_ +
               "</FreeplayGame><TournamentGame><LevelTimeFormula><A>100</A><B>10</B></LevelTimeFormula>"
               "<MatchTimeBonus>0.5</MatchTimeBonus><MatchScore>3</MatchScore>"
               "<TimeOverflowScore>50</TimeOverflowScore></TournamentGame></project>";
    }

private:
    std::vector<std::pair<std::string, std::string>> game_;
    // The default freeplay bonus account; SetFreeplay("") removes it so its defaults apply.
    std::string freeplay_ = "<BonusAccount><A>50</A><B>25</B></BonusAccount>";
};

// Empty elements of the first count tools.
std::string ToolElements(int32_t count) {
    std::string tools;
    for (int32_t kind = 0; kind < count; ++kind) {
        tools += "<" + GetToolName(kind) + "/>";
    }
    return tools;
}

class GameStateTuningTest : public ::testing::Test {
protected:
    // Level files 1 to count: file n is a board n + 5 cells wide, the last a minigame board.
    void WriteLevels(int count, const std::string& folder = "xml/levels") const {
        for (int n = 1; n <= count; ++n) {
            char name[32];
            // %03d pads to three digits, as in Level_001.xml; the loader reports the same file
            // under its name without extension.
            std::snprintf(name, sizeof(name), "/Level_%03d.xml", n);
            data.WriteGameData(folder + name, testing::MakeLevelDocument(n + 5, 6, n % 3, n == count));
        }
    }
    void WriteProject(const ProjectDocument& project) const {
        data.WriteGameData("xml/project.xml", project.Text());
    }
    // A fresh ProgressInfo on each call; the result reflects the files now in the data folder
    // unless the loader's cache still holds an earlier parse.
    kol::RefCounterPtr<GameStateTuning> Read() const {
        kol::ProgressInfo progress;
        return ReadGameStateTuning(progress);
    }
    std::string ReadError() const {
        // Gives the thrown message, or "(nothing thrown)" when Read succeeds, which the accepted
        // cases expect.
        return ThrownMessage([this] { Read(); });
    }

    kol::testing::LoaderDataFolder data;
};

TEST_F(GameStateTuningTest, ReadsEverySettingOfTheGame) {
    WriteProject(ProjectDocument());
    WriteLevels(4);

    const kol::RefCounterPtr<GameStateTuning> tuning = Read();

    EXPECT_EQ(tuning->levelCount, 3);
    // The adventure credit comes first and the tournament credit second.
    EXPECT_EQ(tuning->initialCredits, (std::array<int32_t, 2>{150, 250}));
    EXPECT_EQ(tuning->crystalValues, (std::vector<int32_t>{10, 25, 60}));
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        const ToolRecord& tool = tuning->tools[static_cast<size_t>(kind)];
        EXPECT_EQ(tool.cost, 10 * (kind + 1)) << kind;
        EXPECT_EQ(tool.runByClick, kind == ToolKind::Slingshot) << kind;
        EXPECT_FLOAT_EQ(tool.reuseTime, static_cast<float>(kind) + 0.5f) << kind;
        EXPECT_EQ(tool.level, 0) << kind;
    }
    EXPECT_EQ(tuning->resourceSymbolCount, 6);
    // The empty group is dropped, and the map orders the others by name.
    EXPECT_EQ(tuning->colourGroups.GetGroups(),
              (std::map<std::string, std::vector<std::string>>{{"Gold", {"bonus_3", "symbol_6"}},
                                                               {"Warm", {"symbol_1", "symbol_2"}}}));

    const AdventureTuning& adventure = tuning->adventure;
    ASSERT_EQ(adventure.levelTime.size(), 2u);
    EXPECT_EQ(adventure.levelTime[0].from, 1);
    EXPECT_EQ(adventure.levelTime[0].to, 10);
    EXPECT_FLOAT_EQ(adventure.levelTime[0].a, 60.0f);
    EXPECT_FLOAT_EQ(adventure.levelTime[0].b, 5.0f);
    // A single level, 11, gives from and to both 11, and its missing B reads as 0.
    EXPECT_EQ(adventure.levelTime[1].from, 11);
    EXPECT_EQ(adventure.levelTime[1].to, 11);
    EXPECT_FLOAT_EQ(adventure.levelTime[1].a, 90.0f);
    EXPECT_FLOAT_EQ(adventure.levelTime[1].b, 0.0f);
    EXPECT_FLOAT_EQ(adventure.moreLevelTime, 15.0f);
    ASSERT_EQ(adventure.levelResAmount.size(), 1u);
    EXPECT_EQ(adventure.levelResAmount[0].to, 20);
    EXPECT_FLOAT_EQ(adventure.levelResAmount[0].a, 10.0f);
    EXPECT_FLOAT_EQ(adventure.levelResAmount[0].b, 2.0f);
    EXPECT_FLOAT_EQ(adventure.minigameResAmountA, 20.0f);
    EXPECT_FLOAT_EQ(adventure.minigameResAmountB, 5.0f);
    EXPECT_FLOAT_EQ(adventure.minigameSpeedA, 1.5f);
    EXPECT_FLOAT_EQ(adventure.minigameSpeedB, -0.1f);
    EXPECT_FLOAT_EQ(adventure.minigameSpeedUpThreshold, 0.3f);
    EXPECT_FLOAT_EQ(adventure.minigameSpeedUpCoef, 2.0f);
    EXPECT_FLOAT_EQ(adventure.minigameMoreTimeMult, 0.5f);
    EXPECT_FLOAT_EQ(adventure.minigameTimeOut, 25.0f);
    EXPECT_FLOAT_EQ(adventure.freeplayBonusAccountA, 50.0f);
    EXPECT_FLOAT_EQ(adventure.freeplayBonusAccountB, 25.0f);

    EXPECT_FLOAT_EQ(tuning->tournament.levelTimeA, 100.0f);
    EXPECT_FLOAT_EQ(tuning->tournament.levelTimeB, 10.0f);
    EXPECT_FLOAT_EQ(tuning->tournament.matchTimeBonus, 0.5f);
    EXPECT_FLOAT_EQ(tuning->tournament.matchScore, 3.0f);
    EXPECT_EQ(tuning->tournament.timeOverflowScore, 50);

    const BuildingsTuning& buildings = tuning->buildings;
    EXPECT_EQ(buildings.buildingsCount, 3);
    EXPECT_EQ(buildings.superBuildingsCount, 1);
    EXPECT_EQ(buildings.buildingCost, (std::vector<int32_t>{5, 6, 7, 20}));
    EXPECT_EQ(buildings.upgradingCost, (std::vector<int32_t>{8, 9, 10}));
    ASSERT_EQ(buildings.benefits.size(), 3u);
    EXPECT_EQ(buildings.benefits[0].kind, BuildingBenefit::Gold);
    EXPECT_EQ(buildings.benefits[1].kind, BuildingBenefit::Tool);
    // The benefit keeps its own text beside the parsed tool kind; Tool0 and Tool9 are refused
    // later, so the number runs from 1 to 8.
    EXPECT_EQ(buildings.benefits[1].toolKind, ToolKind::Time);
    EXPECT_EQ(buildings.benefits[2].toolKind, ToolKind::Slingshot);
    EXPECT_EQ(buildings.benefits[2].text, "Tool5");
    EXPECT_EQ(buildings.defaultStates, "1,0,0,0");

    // Level files 1 to 4 in order; the last is the minigame board.
    ASSERT_EQ(tuning->levelBoards.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Width is the file's n + 5 cells plus 2, so board i, read from file i + 1, is i + 8 wide.
        EXPECT_EQ(tuning->levelBoards[i]->GetWidth(), static_cast<int32_t>(i) + 6 + 2) << i;
        EXPECT_EQ(tuning->levelBoards[i]->IsMinigame(), i == 3) << i;
    }
}

TEST_F(GameStateTuningTest, OptionalSettingsTakeTheirDefaults) {
    ProjectDocument project;
    for (const char* name :
         {"LevelTime", "MoreLevelTime", "LevelResAmount", "MinigameResAmountFormula", "MinigameSpeedFormula",
          "MinigameTimeOut", "BallColorGroups", "BuildingsCount", "SuperBuildingsCount"}) {
        project.Remove(name);
    }
    // Lists that are present but empty read as empty; removing them instead is refused, as
    // MissingRequiredElementsGiveTheSettingsErrors shows.
    project.Set("BuildingCost", "")
        .Set("UpgradingCost", "")
        .Set("BuildingBenefit", "")
        .Set("DefaultStates", "");
    // Empty tool elements keep the required Tools child and each tool present, while every tool
    // value takes its default.
    project.Set("Tools", ToolElements(kToolCount));
    project.SetFreeplay("");
    WriteProject(project);
    WriteLevels(4);

    const kol::RefCounterPtr<GameStateTuning> tuning = Read();

    for (const ToolRecord& tool : tuning->tools) {
        EXPECT_EQ(tool.cost, 0);
        EXPECT_FALSE(tool.runByClick);
        EXPECT_FLOAT_EQ(tool.reuseTime, 0.0f);
    }
    EXPECT_TRUE(tuning->colourGroups.GetGroups().empty());
    const AdventureTuning& adventure = tuning->adventure;
    EXPECT_TRUE(adventure.levelTime.empty());
    EXPECT_TRUE(adventure.levelResAmount.empty());
    EXPECT_FLOAT_EQ(adventure.moreLevelTime, 0.0f);
    EXPECT_FLOAT_EQ(adventure.minigameResAmountA, 0.0f);
    EXPECT_FLOAT_EQ(adventure.minigameResAmountB, 0.0f);
    // Speed A, the speed-up factor and the more-time multiplier default to 1, the time-out to 20
    // and the freeplay B to 100; the other values default to 0.
    EXPECT_FLOAT_EQ(adventure.minigameSpeedA, 1.0f);
    EXPECT_FLOAT_EQ(adventure.minigameSpeedB, 0.0f);
    EXPECT_FLOAT_EQ(adventure.minigameSpeedUpThreshold, 0.0f);
    EXPECT_FLOAT_EQ(adventure.minigameSpeedUpCoef, 1.0f);
    EXPECT_FLOAT_EQ(adventure.minigameMoreTimeMult, 1.0f);
    EXPECT_FLOAT_EQ(adventure.minigameTimeOut, 20.0f);
    EXPECT_FLOAT_EQ(adventure.freeplayBonusAccountA, 0.0f);
    EXPECT_FLOAT_EQ(adventure.freeplayBonusAccountB, 100.0f);
    EXPECT_EQ(tuning->buildings.buildingsCount, 0);
    EXPECT_TRUE(tuning->buildings.buildingCost.empty());
    EXPECT_TRUE(tuning->buildings.benefits.empty());
}

TEST_F(GameStateTuningTest, FormFactorVariantsOfTheToolsAndFormulasWin) {
    ProjectDocument project;
    std::string tools;
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        tools += "<" + GetToolName(kind) + "><Cost>7</Cost></" + GetToolName(kind) + ">";
    }
    // Each _PC child wins over its plain sibling whatever the order: here it follows the plain
    // child in Game, but precedes it in FreeplayGame.
    project.Set("Tools_PC", tools)
        .Set("LevelTime_PC", "<Range><Level>1-3</Level><A>40</A></Range>")
        .Set("MoreLevelTime_PC", "9")
        .Set("MinigameSpeedFormula_PC", "<A>3</A>")
        .Set("MinigameTimeOut_PC", "12")
        .SetFreeplay("<BonusAccount_PC><A>5</A></BonusAccount_PC><BonusAccount><A>50</A></BonusAccount>");
    WriteProject(project);
    WriteLevels(4);

    const kol::RefCounterPtr<GameStateTuning> tuning = Read();

    EXPECT_EQ(tuning->tools[ToolKind::Meteor].cost, 7);
    ASSERT_EQ(tuning->adventure.levelTime.size(), 1u);
    EXPECT_FLOAT_EQ(tuning->adventure.levelTime[0].a, 40.0f);
    EXPECT_FLOAT_EQ(tuning->adventure.moreLevelTime, 9.0f);
    EXPECT_FLOAT_EQ(tuning->adventure.minigameSpeedA, 3.0f);
    EXPECT_FLOAT_EQ(tuning->adventure.minigameTimeOut, 12.0f);
    EXPECT_FLOAT_EQ(tuning->adventure.freeplayBonusAccountA, 5.0f);
}

TEST_F(GameStateTuningTest, OnlyChildrenNamedCrystalAreCrystals) {
    ProjectDocument project;
    project.Set("BonusCrystals",
                "<Crystal><SymbolValue>1</SymbolValue></Crystal>"
                "<crystal2><SymbolValue>2</SymbolValue></crystal2>"
                "<CrystalBlue><SymbolValue>3</SymbolValue></CrystalBlue>"
                "<BigCrystal><SymbolValue>4</SymbolValue></BigCrystal>"
                "<Crysta><SymbolValue>5</SymbolValue></Crysta>"
                "<Crystal7><SymbolValue>x</SymbolValue></Crystal7>"
                "<CRYSTAL8><SymbolValue>8</SymbolValue></CRYSTAL8>"
                "<Crystal9/>");
    WriteProject(project);
    WriteLevels(4);

    // Only children whose name starts with "Crystal", case as written, count: Crystal and
    // CrystalBlue give 1 and 3, and Crystal7 (text "x") and Crystal9 (no SymbolValue) give 0.
    EXPECT_EQ(Read()->crystalValues, (std::vector<int32_t>{1, 3, 0, 0}));
}

TEST_F(GameStateTuningTest, RangesReadTheirLevelsAsRoundedNumbers) {
    // Each side of the dash is rounded half up and clamped to 32 bits. A missing or unreadable
    // side reads 1, and a single number fills both sides. Examples: 2.5 gives 3, 3.49 gives 3,
    // -2.5 gives -2, "x-4" gives 1 to 4, "4-" gives 4 to 1, and 1e12 gives 2147483647.
    const struct {
        std::string level;
        int32_t from;
        int32_t to;
    } cases[] = {
        {"<Level>1-10</Level>", 1, 10},
        {"<Level>7</Level>", 7, 7},
        {"<Level></Level>", 1, 1},
        {"", 1, 1},
        {"<Level>2.5-3.49</Level>", 3, 3},
        {"<Level>x-4</Level>", 1, 4},
        {"<Level>4-</Level>", 4, 1},
        {"<Level>1.5</Level>", 2, 2},
        {"<Level>-2.5</Level>", -2, -2},
        {"<Level>0.5-2.5</Level>", 1, 3},
        {"<Level>1e12</Level>", 2147483647, 2147483647},
    };
    WriteLevels(4);
    for (const auto& c : cases) {
        // The range child is named R, so range children are read whatever their name.
        WriteProject(ProjectDocument().Set("LevelResAmount", "<R>" + c.level + "<A>3</A><B>0.5</B></R>"));
        // Clears the loader's cache so the rewritten project is parsed again rather than taken
        // from the previous read.
        kol::ResourceLoader::GetInstance()->ClearCache();
        const kol::RefCounterPtr<GameStateTuning> tuning = Read();
        ASSERT_EQ(tuning->adventure.levelResAmount.size(), 1u) << c.level;
        const LevelFormulaRange& range = tuning->adventure.levelResAmount[0];
        EXPECT_EQ(range.from, c.from) << c.level;
        EXPECT_EQ(range.to, c.to) << c.level;
        EXPECT_FLOAT_EQ(range.a, 3.0f) << c.level;
        EXPECT_FLOAT_EQ(range.b, 0.5f) << c.level;
    }
}

TEST_F(GameStateTuningTest, NoAdventureLevelsStillLoadTheMinigameBoard) {
    WriteProject(ProjectDocument().Set("LevelCount", "0"));
    // LevelCount 0 still needs one file, Level_001, read as the minigame board at index 0.
    WriteLevels(1);

    const kol::RefCounterPtr<GameStateTuning> tuning = Read();

    EXPECT_EQ(tuning->levelCount, 0);
    ASSERT_EQ(tuning->levelBoards.size(), 1u);
    EXPECT_TRUE(tuning->levelBoards[0]->IsMinigame());
}

TEST_F(GameStateTuningTest, MissingRequiredElementsGiveTheSettingsErrors) {
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"InitialCredits", "XML node error: project/Game. Missing or invalid child: InitialCredits"},
        {"BonusCrystals", "XML node error: project/Game. Missing or invalid child: BonusCrystals"},
        {"Tools", "XML node error: project/Game. Missing or invalid child: Tools{ff}"},
        {"BuildingCost", "XML node error: project/Game. Missing or invalid child: BuildingCost"},
        {"UpgradingCost", "XML node error: project/Game. Missing or invalid child: UpgradingCost"},
        {"BuildingBenefit", "XML node error: project/Game. Missing or invalid child: BuildingBenefit"},
        {"DefaultStates", "XML node error: project/Game. Missing or invalid child: DefaultStates"},
    };
    WriteLevels(4);
    for (const auto& c : cases) {
        // Each case drops one required child from an otherwise complete project; the message gives
        // the path of the parent node and the child's name.
        WriteProject(ProjectDocument().Remove(c.name));
        kol::ResourceLoader::GetInstance()->ClearCache();
        EXPECT_EQ(ReadError(), c.message) << c.name;
    }

    // Tools holding only the kinds before Meteor is refused under the Tools path, naming the first
    // tool that is absent.
    WriteProject(ProjectDocument().Set("Tools", ToolElements(ToolKind::Meteor)));
    kol::ResourceLoader::GetInstance()->ClearCache();
    EXPECT_EQ(ReadError(), "XML node error: project/Game/Tools. Missing or invalid child: Meteor");

    // A project with no Game section fails on the first required key with a message of its own.
    data.WriteGameData("xml/project.xml", "<project><Popups/></project>");
    kol::ResourceLoader::GetInstance()->ClearCache();
    EXPECT_EQ(ReadError(), "No child 'InitialCredits' because settings node is empty.");
}

TEST_F(GameStateTuningTest, AMissingLevelFileIsTheLoadersError) {
    WriteProject(ProjectDocument());
    WriteLevels(3);

    // Three files cannot serve LevelCount 3, which also needs the minigame's fourth file, and the
    // loader's message names the file it lacked.
    EXPECT_EQ(ReadError(), "Resource is not found or invalid \"xml/levels/Level_004\".");
}

TEST_F(GameStateTuningTest, LevelFilesAreNamedByFolderAndThreeDigitNumber) {
    EXPECT_EQ(GetLevelResourceName(1), "xml/levels/Level_001");
    EXPECT_EQ(GetLevelResourceName(42), "xml/levels/Level_042");
    // Numbers above 999 are not cut, only left unpadded.
    EXPECT_EQ(GetLevelResourceName(1234), "xml/levels/Level_1234");
    {
        const kol::testing::ScopedFormFactor mobile("M1");
        // M1 keeps the common folder; only M2 reads from levels_M2. The scoped form factor is
        // restored when the block ends.
        EXPECT_EQ(GetLevelResourceName(7), "xml/levels/Level_007");
    }
    const kol::testing::ScopedFormFactor tablet("M2");
    EXPECT_EQ(GetLevelFolder(), "xml/levels_M2");
    EXPECT_EQ(GetLevelResourceName(11), "xml/levels_M2/Level_011");
}

TEST_F(GameStateTuningTest, TheFormFactorM2ReadsItsOwnLevels) {
    WriteProject(ProjectDocument().Set("LevelCount", "1"));
    data.WriteGameData("xml/levels/Level_001.xml", testing::MakeLevelDocument(5, 5));
    data.WriteGameData("xml/levels/Level_002.xml", testing::MakeLevelDocument(5, 5, 0, true));
    data.WriteGameData("xml/levels_M2/Level_001.xml", testing::MakeLevelDocument(8, 5));
    data.WriteGameData("xml/levels_M2/Level_002.xml", testing::MakeLevelDocument(9, 5, 0, true));
    // The first settings store takes the form factor from the edition; the test's comes after it.
    kol::ResourceLoader::GetInstance()->GetSettingsStore();
    const kol::testing::ScopedFormFactor tablet("M2");

    const kol::RefCounterPtr<GameStateTuning> tuning = Read();

    ASSERT_EQ(tuning->levelBoards.size(), 2u);
    // Widths 8 and 9 plus 2 show both boards came from levels_M2, not the common folder.
    EXPECT_EQ(tuning->levelBoards[0]->GetWidth(), 8 + 2);
    EXPECT_EQ(tuning->levelBoards[1]->GetWidth(), 9 + 2);
}

struct RefusalCase {
    // A label for failure output; settings are applied with Set to a default ProjectDocument.
    const char* what;
    std::vector<std::pair<std::string, std::string>> settings;
    // The key the message names, and a part of the message.
    std::string key;
    std::string detail;
};

// count identical Crystal children, each worth 1, used to exceed the crystal bound.
std::string ManyCrystals(int count) {
    std::string crystals;
    for (int i = 0; i < count; ++i) {
        crystals += "<Crystal><SymbolValue>1</SymbolValue></Crystal>";
    }
    return crystals;
}

// Each case breaks one rule. A symbol count must be 1 to 200, there may be at most 100 crystals,
// and counts and costs may not be negative. List lengths must match the buildings, benefits must
// be known with tool numbers 1 to 8, and default states must be 0 to 4. Minigame A must be
// positive and its factors non-negative, and colour groups must leave enough symbols for each draw
// the game can reach.
const RefusalCase kRefusalCases[] = {
    {"no coloured symbols", {{"ResourceSymbolCount", "0"}}, "ResourceSymbolCount", "is 0, not 1 to 200"},
    {"codes reaching the bonus symbols",
     {{"ResourceSymbolCount", "201"}},
     "ResourceSymbolCount",
     "is 201, not 1 to 200"},
    {"too few symbols for four",
     {{"ResourceSymbolCount", "3"}, {"BallColorGroups", ""}},
     "ResourceSymbolCount",
     "gives too few symbols for a level's draw beside \"bonus_1\""},
    {"no crystal",
     {{"BonusCrystals", "<crystal><SymbolValue>5</SymbolValue></crystal>"}},
     "BonusCrystals",
     "holds no element named"},
    {"more crystals than bonus symbols",
     {{"BonusCrystals", ManyCrystals(101)}},
     "BonusCrystals",
     "holds 101 crystals"},
    {"negative level count", {{"LevelCount", "-1"}}, "LevelCount", "below 0"},
    {"negative building count", {{"BuildingsCount", "-1"}}, "BuildingsCount", "below 0"},
    {"a building cost short", {{"BuildingCost", "5,6,7"}}, "BuildingCost", "gives 3 entries for 4 buildings"},
    {"a building cost too many",
     {{"BuildingCost", "5,6,7,8,9"}},
     "BuildingCost",
     "gives 5 entries for 4 buildings"},
    {"a building cost below 0", {{"BuildingCost", "5,-6,7,20"}}, "BuildingCost", "below 0"},
    {"a building cost that is no number", {{"BuildingCost", "5,six,7,20"}}, "BuildingCost", "no number"},
    {"an upgrading cost short",
     {{"UpgradingCost", "8,9"}},
     "UpgradingCost",
     "gives 2 entries for 3 buildings"},
    {"an upgrading cost below 0", {{"UpgradingCost", "8,9,-1"}}, "UpgradingCost", "below 0"},
    {"a benefit short", {{"BuildingBenefit", "Gold,Tool2"}}, "BuildingBenefit", "gives 2 entries for 3"},
    {"an unknown benefit", {{"BuildingBenefit", "Gold,Silver,Tool5"}}, "BuildingBenefit", "\"Silver\""},
    {"a tool benefit beyond 8", {{"BuildingBenefit", "Gold,Tool9,Tool5"}}, "BuildingBenefit", "\"Tool9\""},
    {"a tool benefit 0", {{"BuildingBenefit", "Gold,Tool0,Tool5"}}, "BuildingBenefit", "\"Tool0\""},
    {"a tool benefit without number",
     {{"BuildingBenefit", "Gold,Tool,Tool5"}},
     "BuildingBenefit",
     "\"Tool\""},
    {"default states short",
     {{"DefaultStates", "1,0,0"}},
     "DefaultStates",
     "gives 3 entries for 4 buildings"},
    {"a default state above 4", {{"DefaultStates", "1,0,5,0"}}, "DefaultStates", "\"5\""},
    {"a default state below 0", {{"DefaultStates", "1,-1,0,0"}}, "DefaultStates", "\"-1\""},
    {"a default state that is no number", {{"DefaultStates", "1,0,x,0"}}, "DefaultStates", "\"x\""},
    {"a minigame delay of 0", {{"MinigameSpeedFormula", "<A>0</A>"}}, "MinigameSpeedFormula/A", "above 0"},
    {"a negative minigame delay",
     {{"MinigameSpeedFormula", "<A>-1</A><B>2</B>"}},
     "MinigameSpeedFormula/A",
     "above 0"},
    {"more time shortening the delay",
     {{"MinigameSpeedFormula", "<MoreTimeMult>-0.5</MoreTimeMult>"}},
     "MinigameSpeedFormula/MoreTimeMult",
     "below 0"},
    {"a negative speed-up threshold",
     {{"MinigameSpeedFormula", "<SpeedUpThreshold>-1</SpeedUpThreshold>"}},
     "MinigameSpeedFormula/SpeedUpThreshold",
     "below 0"},
    {"a negative speed-up factor",
     {{"MinigameSpeedFormula", "<SpeedUpCoef>-2</SpeedUpCoef>"}},
     "MinigameSpeedFormula/SpeedUpCoef",
     "below 0"},
    {"the first bonus leaves three symbols",
     {{"ResourceSymbolCount", "5"}, {"BallColorGroups", "<G>bonus_1,symbol_1,symbol_2</G>"}},
     "BallColorGroups",
     "leave too few symbols for a level's draw beside \"bonus_1\""},
    // One "Gold" building: the adventure reaches the second crystal.
    {"a reachable second bonus leaves three symbols",
     {{"ResourceSymbolCount", "5"}, {"BallColorGroups", "<G>bonus_2,symbol_1,symbol_2</G>"}},
     "BallColorGroups",
     "leave too few symbols for a level's draw beside \"bonus_2\""},
    {"the minigame's goal leaves two symbols",
     {{"ResourceSymbolCount", "5"},
      {"BallColorGroups",
       "<G>symbol_minigame_1,symbol_1</G><H>symbol_minigame_1,symbol_2</H><K>symbol_minigame_1,symbol_3</"
       "K>"}},
     "BallColorGroups",
     "the minigame's draw beside \"bonus_1\" and \"symbol_minigame_1\""},
    {"the tournament's last crystal leaves three symbols",
     {{"ResourceSymbolCount", "5"}, {"BallColorGroups", "<G>bonus_3,symbol_1,symbol_2</G>"}},
     "BallColorGroups",
     "the tournament's draw beside \"bonus_3\""},
};

TEST_F(GameStateTuningTest, TuningThatWouldFailInPlayIsRefusedNamingItsKey) {
    WriteLevels(4);
    for (const RefusalCase& c : kRefusalCases) {
        ProjectDocument project;
        for (const auto& [name, content] : c.settings) {
            project.Set(name, content);
        }
        WriteProject(project);
        kol::ResourceLoader::GetInstance()->ClearCache();
        const std::string message = ReadError();
        // Every refusal message starts with its key in quotes; the detail may appear anywhere in
        // the message.
        EXPECT_TRUE(message.starts_with("Invalid game tuning \"" + c.key + "\": "))
            << c.what << ": " << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << c.what << ": " << message;
    }
}

TEST_F(GameStateTuningTest, GroupsOfBonusSymbolsTheGameCannotReachAreAccepted) {
    // Groups that would leave too few symbols are accepted where the game never draws beside them:
    // without a Gold building the second crystal is not reached, and two crystals give no third. A
    // single group of the minigame goal with two symbols also passes, unlike the three groups
    // refused above.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> settings;
    } cases[] = {
        {"the second crystal without a Gold building",
         {{"BuildingBenefit", "Tool1,Tool2,Tool5"},
          {"ResourceSymbolCount", "5"},
          {"BallColorGroups", "<G>bonus_2,symbol_1,symbol_2</G>"}}},
        {"a crystal beyond the last",
         {{"BuildingBenefit", "Gold,Gold,Gold"},
          {"BonusCrystals", "<Crystal1/><Crystal2/>"},
          {"ResourceSymbolCount", "5"},
          {"BallColorGroups", "<G>bonus_3,symbol_1,symbol_2</G>"}}},
        {"the minigame draws only three",
         {{"ResourceSymbolCount", "5"}, {"BallColorGroups", "<G>symbol_minigame_1,symbol_1,symbol_2</G>"}}},
    };
    WriteLevels(4);
    for (const auto& c : cases) {
        ProjectDocument project;
        for (const auto& [name, content] : c.settings) {
            project.Set(name, content);
        }
        WriteProject(project);
        kol::ResourceLoader::GetInstance()->ClearCache();
        // Read must succeed, so ReadError gives the marker for no exception.
        EXPECT_EQ(ReadError(), "(nothing thrown)") << c.what;
    }
}

TEST(GameStateTuningCheck, AcceptsTheTestTuningAndRefusesBoardsThatDoNotMatchTheLevels) {
    const kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning(3);
    EXPECT_EQ(ThrownMessage([&] { CheckGameStateTuning(*tuning); }), "(nothing thrown)");

    // Dropping the last board leaves one fewer board than the level count needs, which is refused
    // under LevelCount.
    tuning->levelBoards.pop_back();
    EXPECT_TRUE(ThrownMessage([&] {
                    CheckGameStateTuning(*tuning);
                }).starts_with("Invalid game tuning \"LevelCount\""));
}

TEST(GameStateTuningCheck, RefusesAMinigamePaceTheBoardWouldRefuse) {
    // Values the settings readers cannot give, but a tuning made in code can.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float AdventureTuning::*field;
        float value;
        std::string key;
    } cases[] = {
        {&AdventureTuning::minigameSpeedA, notANumber, "MinigameSpeedFormula/A"},
        {&AdventureTuning::minigameMoreTimeMult, notANumber, "MinigameSpeedFormula/MoreTimeMult"},
        {&AdventureTuning::minigameSpeedUpThreshold, notANumber, "MinigameSpeedFormula/SpeedUpThreshold"},
        {&AdventureTuning::minigameSpeedUpCoef, notANumber, "MinigameSpeedFormula/SpeedUpCoef"},
    };
    for (const auto& c : cases) {
        const kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning(3);
        // Sets one float member through the pointer to member on a tuning that otherwise passes. A
        // NaN must be refused as well as values out of range, even though every comparison with
        // NaN is false.
        tuning->adventure.*c.field = c.value;
        EXPECT_TRUE(ThrownMessage([&] {
                        CheckGameStateTuning(*tuning);
                    }).starts_with("Invalid game tuning \"" + c.key + "\""))
            << c.key;
    }
}

}  // namespace
}  // namespace Ombrion
