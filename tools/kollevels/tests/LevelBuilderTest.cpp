/*
 * Tests BuildLevels, which turns a folder of level recipes into numbered level files and writes a
 * log line for each. The fixture keeps a temporary folder with a "recipes" subfolder. Each test
 * writes recipes there, builds into "out", then lists the written files or loads them with the
 * game's Field::FromLevel to check width, minigame state and the log. A failed build is checked
 * through the message it throws, which names the recipe file or the folder's fault. The last test
 * runs the built program itself to check its exit codes.
 */
#include "tools/kollevels/LevelBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "game/rules/Field.h"
#include "game/state/GameStateTuning.h"

namespace kol::impl {
namespace {

namespace fs = std::filesystem;

// A recipe whose board is as many cells wide as the number, so that each
// written file shows which recipe made it.
std::string RecipeOfWidth(int32_t width) {
    // Two rows: width empty cells over width one-layer tiles, e.g. width 3 gives "...\n111", a 3 x
    // 2 board with 3 tile layers.
    return "<Level><Tiles>" + std::string(static_cast<size_t>(width), '.') + "\n" +
           std::string(static_cast<size_t>(width), '1') + "</Tiles></Level>";
}

class LevelFolder : public ::testing::Test {
protected:
    void AddRecipe(const std::string& name, const std::string& text) const {
        ::kol::testing::WriteFileText(folder_.File("recipes/" + name), text);
    }
    std::string Build() const {
        std::ostringstream log;
        // The log collects one line per written level; a fault is thrown, not logged.
        BuildLevels(folder_.File("recipes"), folder_.File("out"), log);
        return log.str();
    }
    std::string BuildFailure() const {
        return ::kol::testing::ThrownMessage([&] { Build(); });
    }
    // Loads a written level the way the game does, so the checks see the game's board with its
    // margins, not the recipe.
    RefCounterPtr<Ombrion::Field> LoadBuilt(int32_t fileNumber) const {
        return Ombrion::Field::FromLevel(
            *XmlFactory::LoadFromFile(folder_.File("out/" + GetLevelFileName(fileNumber))), {});
    }
    // Lists every name in "out", so any stray or extra file written by the build makes the set
    // differ.
    std::set<std::string> ListBuilt() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_.File("out"))) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::string Recipes() const { return folder_.File("recipes"); }

    // "out" is left for the build to make; ListBuilt and LoadBuilt only work after a successful
    // Build.
    void SetUp() override { fs::create_directories(folder_.File("recipes")); }

    ::kol::testing::TemporaryFolder folder_;
};

// The tool's file name under "xml/levels/" must match the game's resource name, for one- to
// four-digit numbers alike.
TEST(LevelFileName, IsTheNameTheGameAsksForWithItsExtension) {
    for (const int32_t number : {1, 9, 41, 100, 1234}) {
        EXPECT_EQ("xml/levels/" + GetLevelFileName(number), Ombrion::GetLevelResourceName(number) + ".xml");
    }
}

TEST_F(LevelFolder, NumbersTheLevelsByTheirRecipesAndPutsTheMinigameLast) {
    // Written out of order, and with numbers of different widths.
    AddRecipe("10_last.xml", RecipeOfWidth(10));
    // The minigame has width 3, so it can be told apart from level 3 only by its number and state.
    AddRecipe("minigame.xml", RecipeOfWidth(3));
    for (int32_t number = 1; number <= 9; ++number) {
        // Leading zeros still parse to the same number: "01_level.xml" is level 1, and
        // "10_last.xml" is level 10.
        AddRecipe("0" + std::to_string(number) + "_level.xml", RecipeOfWidth(number));
    }
    // A file that is not named like a recipe is skipped here, since the expected set below holds
    // only eleven levels.
    AddRecipe("README.md", "not a recipe");
    const std::string log = Build();

    std::set<std::string> expected;
    for (int32_t number = 1; number <= 11; ++number) {
        expected.insert(GetLevelFileName(number));
    }
    EXPECT_EQ(ListBuilt(), expected);
    for (int32_t number = 1; number <= 10; ++number) {
        SCOPED_TRACE(number);
        const RefCounterPtr<Ombrion::Field> board = LoadBuilt(number);
        // The width is the recipe's plus one margin column on each side: level 4 is 4 + 2 = 6
        // slots wide.
        EXPECT_EQ(board->GetWidth(), number + 2);
        EXPECT_FALSE(board->IsMinigame());
    }
    // The minigame takes the number after the highest recipe: 10 levels, so it is level 11.
    const RefCounterPtr<Ombrion::Field> minigame = LoadBuilt(11);
    EXPECT_EQ(minigame->GetWidth(), 3 + 2);
    EXPECT_TRUE(minigame->IsMinigame());
    // 3 x 2 = 6 cells, and the row "111" gives 3 tile layers.
    EXPECT_NE(log.find("Level_011.xml from minigame.xml: 3 x 2, 6 cells, 3 tile layers, 0 chains, 0 building "
                       "stones, minigame\n"),
              std::string::npos)
        << log;
}

TEST_F(LevelFolder, RefusesABadFolderNamingTheRecipe) {
    const struct {
        const char* what;
        std::vector<std::string> names;
        std::string expected;
    } cases[] = {
        {"a gap", {"1_a.xml", "3_c.xml", "minigame.xml"}, "has no level 2 before 3_c.xml."},
        {"a number twice", {"1_a.xml", "01_b.xml", "minigame.xml"}, "level 1 is also made by "},
        {"no minigame", {"1_a.xml"}, "has no minigame.xml."},
        {"no adventure level", {"minigame.xml"}, "holds no adventure level."},
        {"a name without words",
         {"1_a.xml", "2.xml", "minigame.xml"},
         "2.xml: a recipe is named \"<number>_<words>.xml\" or \"minigame.xml\"."},
        {"a name with capitals", {"1_Start.xml", "minigame.xml"}, "1_Start.xml: a recipe is named"},
        {"level 0", {"0_a.xml", "minigame.xml"}, "0_a.xml: a recipe is named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty recipes folder so that files of earlier cases cannot
        // change its outcome.
        fs::remove_all(Recipes());
        fs::create_directories(Recipes());
        for (const std::string& name : c.names) {
            AddRecipe(name, RecipeOfWidth(2));
        }
        const std::string message = BuildFailure();
        // Only a part is matched, since the message also carries the folder's path.
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST_F(LevelFolder, RefusesABadRecipeNamingItsFile) {
    AddRecipe("1_a.xml", RecipeOfWidth(2));
    AddRecipe("2_b.xml", "<Level><Tiles>..\n.x</Tiles></Level>");
    AddRecipe("minigame.xml", RecipeOfWidth(2));
    // The whole recipe path leads the reader's message, which names the element, row and column of
    // the fault.
    EXPECT_EQ(BuildFailure(),
              folder_.File("recipes/2_b.xml") +
                  ": element \"Tiles\": row 2, column 2: \"x\" is none of \"#\", \".\", \"1\" to "
                  "\"9\".");
}

// Boards that play could never finish, refused before their file is written.
TEST_F(LevelFolder, RefusesABoardThatPlayCouldNeverFinish) {
    const struct {
        const char* what;
        const char* tiles;
        const char* marks;
        std::string expected;
    } cases[] = {
        {"the only generator over a hole", "##. #.# ..1", nullptr,
         ": element \"Marks\": no generator has a cell straight below it, so none can drop the level's "
         "stone."},
        {"a row cut off by holes", ".## ### ..1", nullptr,
         ": element \"Tiles\": row 3, column 1: no generator's fall reaches this cell; mark a generator "
         "above it "
         "with \"G\"."},
        {"a top cell beside the marked generators", "... .1.", "GG. ...",
         ": element \"Tiles\": row 1, column 3: no generator's fall reaches this cell; mark a generator "
         "above it "
         "with \"G\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "out" is cleared so that the check at the end of the loop sees only what this case
        // wrote.
        fs::remove_all(folder_.File("out"));
        // Rows are split by blanks here, as the row numbers in the messages show; Marks are added
        // only when a case draws them.
        AddRecipe("1_a.xml", std::string("<Level><Tiles>") + c.tiles + "</Tiles>" +
                                 (c.marks != nullptr ? std::string("<Marks>") + c.marks + "</Marks>" : "") +
                                 "</Level>");
        AddRecipe("minigame.xml", RecipeOfWidth(2));
        EXPECT_EQ(BuildFailure(), folder_.File("recipes/1_a.xml") + c.expected);
        EXPECT_FALSE(fs::exists(folder_.File("out/" + GetLevelFileName(1))));
    }
}

// The minigame drops no stone: only the reach of its generators counts.
TEST_F(LevelFolder, AMinigameBoardNeedsNoGeneratorOverACell) {
    AddRecipe("1_a.xml", RecipeOfWidth(2));
    // This is the same shape as the refused "generator over a hole" board, accepted here because
    // it is the minigame.
    AddRecipe("minigame.xml", "<Level><Tiles>##. #.# ...</Tiles></Level>");
    Build();
    EXPECT_TRUE(LoadBuilt(2)->IsMinigame());
}

TEST_F(LevelFolder, TheProgramReportsAFailureAndItsUsage) {
    AddRecipe("1_a.xml", RecipeOfWidth(2));
    // With only a recipes folder and no output folder the program returns 2; a build that fails,
    // here for lack of minigame.xml, returns 1.
    EXPECT_EQ(::kol::testing::RunProgram({KOLLEVELS_PROGRAM, Recipes()}), 2);
    EXPECT_EQ(::kol::testing::RunProgram({KOLLEVELS_PROGRAM, Recipes(), folder_.File("out")}), 1);
    AddRecipe("minigame.xml", RecipeOfWidth(2));
    std::string output;
    EXPECT_EQ(::kol::testing::RunProgram({KOLLEVELS_PROGRAM, Recipes(), folder_.File("out")}, &output), 0);
    EXPECT_EQ(ListBuilt(), (std::set<std::string>{"Level_001.xml", "Level_002.xml"}));
    EXPECT_NE(output.find("Level_002.xml from minigame.xml"), std::string::npos) << output;
}

}  // namespace
}  // namespace kol::impl
