/*
 * Tests the adventure's save element: the order and omission of its children, a full round trip,
 * defaults for missing or unreadable values, and that a damaged Field throws without changing the
 * loaded adventure. A fixture builds an adventure with every saved value set and saves it into a
 * fresh "Adventure" document. Tests then edit that XML, load it into a restarted adventure and
 * compare the re-saved text. The last test goes through the game state's own document, keeping or
 * dropping its Adventure child.
 */
#include "game/state/GameStateAdventure.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "game/state/tests/AdventureTest.h"

// The adventure written into a save and read back from it.
namespace Ombrion {
namespace {

// Copies the children of one element into another, leaving out the element at
// the path (from the document's root) and what it holds.
void CopyExcept(const kol::XmlNode& from, kol::XmlNode& to, const std::string& leftOutPath) {
    for (kol::RefCounterPtr<kol::XmlNode> child = from.GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        // Paths are compared from the document root, so "Adventure/Minigame/Field" drops only the
        // minigame's board and keeps the main one.
        if (child->GetPath() == leftOutPath) {
            continue;
        }
        const kol::RefCounterPtr<kol::XmlNode> copy = to.AddChild(child->GetName());
        // An element with child elements is rebuilt recursively; a leaf gets only its text, so
        // attributes are not carried over.
        if (child->GetFirstChildElement()) {
            CopyExcept(*child, *copy, leftOutPath);
        } else {
            copy->SetString("", child->GetText());
        }
    }
}

class AdventureSaveTest : public testing::AdventureTest {
protected:
    // An adventure in the middle of a minigame, with every saved value set.
    void MakeEveryValueSet() {
        GameStateAdventure& adventure = Start();
        adventure.RaiseFreeplayAvailableLevel(2);
        adventure.SetFreeplayShownLevel(1);
        adventure.SetSelectedTool(ToolKind::Crown);
        adventure.SetTimedMode(false);
        adventure.SetStonesCount(7);
        adventure.StartLevel(2);
        // The main record is edited after StartLevel(2) and before the minigame starts, so the
        // save holds a level-2 main record alongside a level-1 minigame record.
        LevelRecord& main = adventure.GetMainRecord();
        main.levelSolved = true;
        main.levelTime = 12.5f;
        main.bonusTime = 3.25f;
        main.moreTimeCounter = 2;
        main.resAmount = {1.5f, 20.0f, 0.1f};
        // stoneDelivered is set here, but the round trip expects it back as false.
        main.stoneDelivered = true;
        // One cell takes the board's second symbol, so the saved Field carries a change that the
        // round trip must restore.
        main.board->GetCell({2, 3})->symbol = main.board->GetSymbols()[1];
        StartActiveMinigame(1);
        adventure.GetMinigameRecord().levelTime = 4.0f;
        adventure.GetMinigameRecord().resAmount = {6.0f, 0.0f, 0.0f};
        // Tool levels are set on the game state, yet they are saved under the adventure's Tools
        // element.
        state->SetToolLevel(ToolKind::Breaktile, 1);
        state->SetToolLevel(ToolKind::Octopus, 2);
        state->SetToolLevel(ToolKind::Meteor, 1);
    }

    kol::RefCounterPtr<kol::XmlNode> Save() {
        // Each call saves into a new document, so repeated saves never pile up children.
        const kol::RefCounterPtr<kol::XmlNode> element = kol::XmlFactory::CreateDocument("Adventure");
        Adventure().SaveToXml(*element);
        return element;
    }
};

TEST_F(AdventureSaveTest, WritesItsElementsInOrder) {
    MakeEveryValueSet();
    const kol::RefCounterPtr<kol::XmlNode> element = Save();
    EXPECT_EQ(
        testing::ChildNames(*element),
        (std::vector<std::string>{"FreeplayAvailableLevel", "FreeplayShownLevel", "SelectedTool", "TimedMode",
                                  "StonesCount", "Level", "LevelSolved", "LevelTime", "BonusTime",
                                  "MoreTimeCounter", "ResAmount", "Field", "Tools", "Minigame"}));
    // Booleans are written as words, the selected tool as its number, and floats in short form,
    // such as 12.5 and "1.5,20,0.1".
    EXPECT_EQ(element->GetString("TimedMode"), "false");
    EXPECT_EQ(element->GetString("SelectedTool"), "6");
    EXPECT_EQ(element->GetString("LevelTime"), "12.5");
    EXPECT_EQ(element->GetString("ResAmount"), "1.5,20,0.1");
    EXPECT_EQ(element->GetString("Tools/Tool1"), "1");
    EXPECT_EQ(element->GetString("Tools/Tool2"), "2");
    EXPECT_EQ(element->GetString("Tools/Tool3"), "2");
    EXPECT_EQ(element->GetString("Tools/Tool9"), "1");
    kol::RefCounterPtr<kol::XmlNode> minigame;
    ASSERT_TRUE(element->FindChild("Minigame", minigame));
    // The minigame element holds only its level record, with no freeplay, tool or stones entries.
    EXPECT_EQ(testing::ChildNames(*minigame),
              (std::vector<std::string>{"Level", "LevelTime", "BonusTime", "MoreTimeCounter", "ResAmount",
                                        "Field"}));
    EXPECT_EQ(minigame->GetString("Level"), "1");
}

TEST_F(AdventureSaveTest, LeavesOutWhatTheDefaultsGive) {
    Start();
    const kol::RefCounterPtr<kol::XmlNode> element = Save();
    // After Start, TimedMode, LevelSolved and Minigame are left out because a load gives them
    // anyway (timed, unsolved, no minigame), while ResAmount is written even when all zero.
    EXPECT_EQ(testing::ChildNames(*element),
              (std::vector<std::string>{"FreeplayAvailableLevel", "FreeplayShownLevel", "SelectedTool",
                                        "StonesCount", "Level", "LevelTime", "BonusTime", "MoreTimeCounter",
                                        "ResAmount", "Field", "Tools"}));
    EXPECT_EQ(element->GetString("ResAmount"), "0,0,0");
}

TEST_F(AdventureSaveTest, RoundTripRestoresEveryValueAndSavesTheSameText) {
    MakeEveryValueSet();
    const kol::RefCounterPtr<kol::XmlNode> first = Save();
    const std::string firstText = testing::PrintDocument(*first);

    Start();
    recorder.events.clear();
    // SetRunState(true) makes the adventure running, so the checks below show that a load stops it
    // and records no events.
    Adventure().SetRunState(true);
    Adventure().LoadFromXml(*first);
    GameStateAdventure& adventure = Adventure();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(adventure.IsRunning());
    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), 2);
    EXPECT_EQ(adventure.GetFreeplayShownLevel(), 1);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Crown);
    EXPECT_FALSE(adventure.IsTimedMode());
    EXPECT_EQ(adventure.GetStonesCount(), 7);
    const LevelRecord& main = adventure.GetMainRecord();
    EXPECT_EQ(main.level, 2);
    EXPECT_TRUE(main.levelSolved);
    EXPECT_FALSE(main.stoneDelivered);
    EXPECT_EQ(main.levelTime, 12.5f);
    EXPECT_EQ(main.bonusTime, 3.25f);
    EXPECT_EQ(main.moreTimeCounter, 2);
    EXPECT_EQ(main.resAmount, (std::array<float, 3>{1.5f, 20.0f, 0.1f}));
    EXPECT_EQ(main.board->GetCell({2, 3})->symbol, main.board->GetSymbols()[1]);
    EXPECT_TRUE(adventure.IsMinigameActive());
    EXPECT_EQ(adventure.GetMinigameRecord().level, 1);
    // With a minigame active, elapsed time and resource amounts come from the minigame record (4.0
    // and 6.0), not from the main record's 12.5 and 1.5.
    EXPECT_EQ(adventure.GetElapsedTime(), 4.0f);
    EXPECT_EQ(adventure.GetResourceAmount(0, false), 6.0f);
    EXPECT_TRUE(adventure.GetMinigameRecord().board->IsMinigame());
    EXPECT_EQ(state->GetToolRecord(ToolKind::Breaktile).level, 1);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Time).level, 2);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Octopus).level, 2);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Bolt).level, 0);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Meteor).level, 1);

    // Saving the loaded adventure reproduces the first text exactly.
    EXPECT_EQ(testing::PrintDocument(*Save()), firstText);
}

TEST_F(AdventureSaveTest, SparseElementTakesTheDefaults) {
    Start();
    const kol::RefCounterPtr<kol::XmlNode> saved = Save();
    kol::RefCounterPtr<kol::XmlNode> field;
    ASSERT_TRUE(saved->FindChild("Field", field));
    const kol::RefCounterPtr<kol::XmlNode> sparse = kol::XmlFactory::CreateDocument("Adventure");
    sparse->SetString("ResAmount", "4.5");
    // A valid Field is copied in because a load without it throws, as the damaged-field test
    // shows.
    field->CopyContentTo(*sparse->AddChild("Field"));

    // Every value is set before the load, so the checks prove that missing elements reset to
    // defaults instead of keeping old values.
    MakeEveryValueSet();
    Adventure().LoadFromXml(*sparse);
    const GameStateAdventure& adventure = Adventure();
    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), -1);
    EXPECT_EQ(adventure.GetFreeplayShownLevel(), -1);
    EXPECT_EQ(adventure.GetSelectedTool(), 0);
    EXPECT_TRUE(adventure.IsTimedMode());
    EXPECT_EQ(adventure.GetStonesCount(), 0);
    EXPECT_FALSE(adventure.IsMinigameActive());
    const LevelRecord& main = adventure.GetMainRecord();
    EXPECT_EQ(main.level, 0);
    EXPECT_FALSE(main.levelSolved);
    EXPECT_EQ(main.levelTime, 0.0f);
    EXPECT_EQ(main.bonusTime, 0.0f);
    EXPECT_EQ(main.moreTimeCounter, 1);
    // A single ResAmount entry fills the first slot, and the others become 0.
    EXPECT_EQ(main.resAmount, (std::array<float, 3>{4.5f, 0.0f, 0.0f}));
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(state->GetToolRecord(kind).level, 0) << kind;
    }
}

TEST_F(AdventureSaveTest, ReadsUnclearValuesAsTheirDefaults) {
    struct Case {
        std::string key;
        std::string text;
        std::string expected;
    };
    // Unreadable or out-of-range text loads as a default or a bounded value: SelectedTool 12
    // becomes 8 and -3 becomes 0, and a non-finite or overflowing LevelTime becomes 0. In
    // "1,x,,3,5", the bad entries become 0 and those beyond three are dropped, giving "1,0,0".
    const Case cases[] = {
        {"SelectedTool", "12", "8"},     {"SelectedTool", "-3", "0"},   {"SelectedTool", "pick", "0"},
        {"TimedMode", "no", "false"},    {"MoreTimeCounter", "x", "1"}, {"LevelTime", "nan", "0"},
        {"LevelTime", "inf", "0"},       {"LevelTime", "1e60", "0"},    {"ResAmount", "1,x,,3,5", "1,0,0"},
        {"ResAmount", "nan,2", "0,2,0"}, {"ResAmount", "", "0,0,0"},    {"Tools/Tool5", "two", "0"},
    };
    for (const Case& c : cases) {
        Start();
        const kol::RefCounterPtr<kol::XmlNode> element = Save();
        // Only one key is changed in an otherwise valid save, so each case exercises just that
        // value.
        element->SetString(c.key, c.text);
        Adventure().LoadFromXml(*element);
        const kol::RefCounterPtr<kol::XmlNode> again = Save();
        EXPECT_EQ(again->GetString(c.key), c.expected) << c.key << " " << c.text;
        // Loading the re-saved element and saving again must give the same text, so the corrected
        // value is stable.
        Adventure().LoadFromXml(*again);
        EXPECT_EQ(testing::PrintDocument(*Save()), testing::PrintDocument(*again)) << c.key << " " << c.text;
    }
}

TEST_F(AdventureSaveTest, MissingOrDamagedFieldThrowsAndChangesNothing) {
    struct Case {
        std::string leftOut;
        std::string key;
        std::string value;
        std::string message;
    };
    // The first two cases drop a Field element; the others keep it but write a zero width or bad
    // Balls codes. Each message names the failing element's path and child.
    const Case cases[] = {
        {"Adventure/Field", "", "", "XML node error: Adventure. Missing or invalid child: Field"},
        {"Adventure/Minigame/Field", "", "",
         "XML node error: Adventure/Minigame. Missing or invalid child: Field"},
        {"", "Field/Width", "0", "XML node error: Adventure/Field. Missing or invalid child: WidthOrHeight"},
        {"", "Minigame/Field/Balls", "400,101,102,300",
         "XML node error: Adventure/Minigame/Field. Missing or invalid child: Balls"},
    };
    for (const Case& c : cases) {
        MakeEveryValueSet();
        const kol::RefCounterPtr<kol::XmlNode> damaged = kol::XmlFactory::CreateDocument("Adventure");
        CopyExcept(*Save(), *damaged, c.leftOut);
        if (!c.key.empty()) {
            damaged->SetString(c.key, c.value);
        }
        // The damaged document comes from a full save, and the restart and the changes below
        // create a different state, so any partial load would show in the comparisons.
        Start();
        GameStateAdventure& adventure = Adventure();
        adventure.StartLevel(1);
        state->SetToolLevel(ToolKind::Bolt, 2);
        const std::string before = testing::PrintDocument(*Save());
        const kol::RefCounterPtr<Field> board = adventure.GetMainRecord().board;
        EXPECT_EQ(kol::testing::ThrownMessage([&] { adventure.LoadFromXml(*damaged); }), c.message);
        // After the throw, the main board is the same object, no minigame is active and the save
        // text is unchanged, so the failed load altered nothing.
        EXPECT_EQ(adventure.GetMainRecord().board, board) << c.message;
        EXPECT_FALSE(adventure.IsMinigameActive()) << c.message;
        EXPECT_EQ(testing::PrintDocument(*Save()), before) << c.message;
    }
}

TEST_F(AdventureSaveTest, GameStateTakesTheAdventureOverAndResetsWithoutIt) {
    MakeEveryValueSet();
    // The game state's document nests the adventure at GameState/Adventure, which the second half
    // removes.
    const kol::RefCounterPtr<kol::XmlNode> document = state->SaveToDocument();
    Start();
    state->LoadFromDocument(*document);
    EXPECT_TRUE(Adventure().IsMinigameActive());
    EXPECT_EQ(Adventure().GetStonesCount(), 7);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Time).level, 2);

    const kol::RefCounterPtr<kol::XmlNode> withoutAdventure = kol::XmlFactory::CreateDocument("GameState");
    CopyExcept(*document, *withoutAdventure, "GameState/Adventure");
    recorder.events.clear();
    // Loading without the adventure resets it: no minigame, no stones, tool levels at 0, and the
    // first recorded event reports level 0.
    state->LoadFromDocument(*withoutAdventure);
    EXPECT_FALSE(Adventure().IsMinigameActive());
    EXPECT_EQ(Adventure().GetStonesCount(), 0);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Time).level, 0);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front(), "level changed 0");
}

}  // namespace
}  // namespace Ombrion
