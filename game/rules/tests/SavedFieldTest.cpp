/*
 * Tests saving a Field to a GameState XML node and loading it back with Field::LoadFromXml. The
 * fixture clones a level field with five symbol codes, places a symbol and a joker, and marks
 * starting jokers. Tests save it, change one child or one entry of the semicolon-separated Cells
 * text, and then either compare the loaded field with the original through ExpectSameField or
 * check the exact message thrown for the refused key. Saving is also checked to refuse, writing
 * nothing, a field the loader would not take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "game/rules/Field.h"
#include "game/rules/IntList.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using kol::testing::ThrownMessage;
using testing::LoadLevelField;
using testing::LoadPlayingField;
using testing::Paint;

// Every save goes under a GameState root, the node name NodeError puts in its messages.
kol::RefCounterPtr<kol::XmlNode> Save(const Field& field) {
    kol::RefCounterPtr<kol::XmlNode> node = kol::XmlFactory::CreateDocument("GameState");
    field.SaveToXml(*node);
    return node;
}

// The exact text the loader and the saver throw for a refused key.
std::string NodeError(const std::string& key) {
    return "XML node error: GameState. Missing or invalid child: " + key;
}

// Compares each setting and each cell's saved string and position; the size ASSERTs return before
// the loops could read past a smaller grid, and the null check returns before got is dereferenced.
// Floats are compared exactly, with no tolerance.
void ExpectSameField(const Field& actual, const Field& expected) {
    EXPECT_EQ(actual.IsPopulated(), expected.IsPopulated());
    EXPECT_EQ(actual.IsMinigame(), expected.IsMinigame());
    EXPECT_EQ(actual.GetSymbols(), expected.GetSymbols());
    EXPECT_EQ(actual.GetStartingJokers(), expected.GetStartingJokers());
    EXPECT_EQ(actual.GetGenerateDelay(), expected.GetGenerateDelay());
    EXPECT_EQ(actual.GetSpeedUpThreshold(), expected.GetSpeedUpThreshold());
    EXPECT_EQ(actual.GetSpeedUpCoefficient(), expected.GetSpeedUpCoefficient());
    ASSERT_EQ(actual.GetWidth(), expected.GetWidth());
    ASSERT_EQ(actual.GetHeight(), expected.GetHeight());
    for (int32_t y = 0; y < expected.GetHeight(); ++y) {
        for (int32_t x = 0; x < expected.GetWidth(); ++x) {
            const Cell* want = expected.GetCell({x, y});
            const Cell* got = actual.GetCell({x, y});
            ASSERT_EQ(got == nullptr, want == nullptr) << CellPosition{x, y}.ToString();
            if (want != nullptr) {
                EXPECT_EQ(got->ToSaveString(), want->ToSaveString()) << CellPosition{x, y}.ToString();
                EXPECT_EQ(got->GetPosition(), want->GetPosition());
            }
        }
    }
}

class SavedFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved, the symbol list of this clone reads 100,101,102,103,301; (2, 2) gets a joker and
        // (4, 1) is a starting joker with no joker in it.
        field = Field::Clone(*LoadLevelField("level_cells.xml"), {100, 101, 102, 103}, 301);
        field->GetCell({1, 1})->symbol = 102;
        field->GetCell({2, 2})->symbol = Symbol::JokerM5;
        field->GetStartingJokers().insert({2, 2});
        field->GetStartingJokers().insert({4, 1});
        field->SetPopulated(true);
    }

    // The saved form of the field with one child's text replaced.
    kol::RefCounterPtr<kol::XmlNode> SavedWith(const std::string& key, const std::string& text) const {
        kol::RefCounterPtr<kol::XmlNode> node = Save(*field);
        node->SetString(key, text);
        return node;
    }

    // The saved form with one entry of "Cells" replaced.
    kol::RefCounterPtr<kol::XmlNode> SavedWithCell(size_t slot, const std::string& entry) const {
        kol::RefCounterPtr<kol::XmlNode> node = Save(*field);
        // Slots run row by row, slot = y * 6 + x on this 6 by 3 grid; at() throws
        // std::out_of_range for a slot past the 18 entries.
        std::vector<std::string> cells = kol::SplitString(node->GetString("Cells"), ';');
        cells.at(slot) = entry;
        std::string text;
        for (size_t i = 0; i < cells.size(); ++i) {
            // Rejoined without a trailing separator, the form Save writes.
            text += (i > 0 ? ";" : "") + cells[i];
        }
        node->SetString("Cells", text);
        return node;
    }

    kol::RefCounterPtr<Field> field;
};

TEST_F(SavedFieldTest, SavedFieldLoadsBackTheSame) {
    const kol::RefCounterPtr<kol::XmlNode> node = Save(*field);
    EXPECT_EQ(node->GetString("Populated"), "true");
    EXPECT_EQ(node->GetString("Width"), "6");
    EXPECT_EQ(node->GetString("Height"), "3");
    EXPECT_EQ(node->GetString("Minigame"), "true");
    EXPECT_EQ(node->GetString("Balls"), "100,101,102,103,301");
    // Each entry reads generator, tiles or a negative border mask, symbol code, chains, as the
    // refusal cases below treat them: slot 7 is (1, 1), a generator holding 102, and slot 14 is
    // (2, 2), the joker saved as 402 with 3 chains.
    EXPECT_EQ(node->GetString("Cells"),
              "0,-8,0,0;0,-4,0,0;0,-4,0,0;0,-4,0,0;0,-4,0,0;0,-2,0,0;"
              "0,-16,0,0;1,0,102,0;0,0,0,0;0,0,0,0;0,2,0,0;0,-1,0,0;"
              "0,-16,0,0;0,0,0,0;0,0,402,3;0,0,1,0;0,1,0,5;0,-1,0,0");
    // Pairs written as x, y joined by semicolons, ordered by x, then y.
    EXPECT_EQ(node->GetString("StartingJokers"), "2, 2;4, 1");
    ExpectSameField(*Field::LoadFromXml(*node), *field);
}

TEST_F(SavedFieldTest, GenerationSettingsKeepEveryBitOfTheirFloats) {
    kol::RefCounterPtr<kol::XmlNode> node = Save(*field);
    // Both texts must load as the exact float they name, and the later save and load must change
    // no bit, since ExpectSameField compares with EXPECT_EQ.
    node->SetString("BallGenerateDelay", "0.1");
    node->SetString("BallGenerateSpeedUpCoef", "2.7182817");
    const kol::RefCounterPtr<Field> loaded = Field::LoadFromXml(*node);
    EXPECT_EQ(loaded->GetGenerateDelay(), 0.1f);
    EXPECT_EQ(loaded->GetSpeedUpThreshold(), 0.33333334f);
    EXPECT_EQ(loaded->GetSpeedUpCoefficient(), 2.7182817f);
    ExpectSameField(*Field::LoadFromXml(*Save(*loaded)), *loaded);
}

TEST_F(SavedFieldTest, MissingGenerationSettingsTakeTheirDefaults) {
    const kol::RefCounterPtr<kol::XmlNode> node = kol::XmlFactory::CreateDocument("GameState");
    node->SetInt("Width", 2);
    node->SetInt("Height", 2);
    node->SetString("Balls", "100,101,102,103,300");
    // Four entries for the 2 by 2 grid, row by row; an empty entry means no cell, so slots 0 and
    // 2, (0, 0) and (0, 1), load as null.
    node->SetString("Cells", ";0,1,100,0;;0,0,101,0");
    const kol::RefCounterPtr<Field> loaded = Field::LoadFromXml(*node);
    EXPECT_FALSE(loaded->IsPopulated());
    EXPECT_FALSE(loaded->IsMinigame());
    EXPECT_EQ(loaded->GetGenerateDelay(), 1.0f);
    EXPECT_EQ(loaded->GetSpeedUpThreshold(), 0.33333334f);
    EXPECT_EQ(loaded->GetSpeedUpCoefficient(), 1.0f);
    EXPECT_EQ(loaded->GetCell({0, 0}), nullptr);
    EXPECT_EQ(loaded->GetCell({1, 0})->ToSaveString(), "0,1,100,0");
    // A loaded cell takes its position from its slot: slot 3 is (1, 1).
    EXPECT_EQ(loaded->GetCell({1, 1})->GetPosition(), (CellPosition{1, 1}));
    EXPECT_TRUE(loaded->GetStartingJokers().empty());
}

TEST_F(SavedFieldTest, StartingJokersThatDoNotParseAreSkipped) {
    const kol::RefCounterPtr<Field> board = LoadPlayingField("board_6x6.xml");
    kol::RefCounterPtr<kol::XmlNode> node = Save(*board);
    node->SetString("StartingJokers", "2, 3;5, 1");
    EXPECT_EQ(Field::LoadFromXml(*node)->GetStartingJokers(), (CellPositionSet{{2, 3}, {5, 1}}));
    // Only entries of exactly two numbers parse, with or without the space after the comma; x, the
    // empty entry, 4 and 1, 1, 1 are dropped.
    node->SetString("StartingJokers", "x;2,3;;4;1, 1, 1;5,1");
    EXPECT_EQ(Field::LoadFromXml(*node)->GetStartingJokers(), (CellPositionSet{{2, 3}, {5, 1}}));
}

// The match logic drops a waiting joker that is not on the board when the
// jokers fire; until then it loads and saves like any other.
TEST_F(SavedFieldTest, StartingJokersOutsideTheGridLoadAndSaveBack) {
    const kol::RefCounterPtr<Field> loaded =
        Field::LoadFromXml(*SavedWith("StartingJokers", "2, 2;6, 1;2, -1;-7, 3"));
    // Positions outside the 6 by 3 grid, negative ones included, are kept as given.
    EXPECT_EQ(loaded->GetStartingJokers(), (CellPositionSet{{2, 2}, {6, 1}, {2, -1}, {-7, 3}}));
    const kol::RefCounterPtr<kol::XmlNode> saved = Save(*loaded);
    // Written in order of x, then y, not in the order they were read.
    EXPECT_EQ(saved->GetString("StartingJokers"), "-7, 3;2, -1;2, 2;6, 1");
    ExpectSameField(*Field::LoadFromXml(*saved), *loaded);
}

// Slots of the saved 6 by 3 grid: 7 holds the generator (1, 1), 8 a plain
// real cell, 0 the border cell in the corner.
TEST_F(SavedFieldTest, BadSavedFieldIsRefusedByKey) {
    struct Case {
        const char* name;
        kol::RefCounterPtr<kol::XmlNode> node;
        std::string message;
    };
    // Refused by key: a width or height of 0, of 101 or not a number; a Balls list not of five
    // codes, or holding 99, 404, the building stone 1 or a joker; a cell with symbol 50 or 404,
    // chains of -1 or 101, 101 tiles, or a border cell holding a symbol, chains, a generator or a
    // mask past eight bits; a zero or negative delay, or a negative threshold or speed-up. An
    // entry of three numbers is refused by the Cell constructor with its own message.
    const Case cases[] = {
        {"width 0", SavedWith("Width", "0"), NodeError("WidthOrHeight")},
        {"width 101", SavedWith("Width", "101"), NodeError("WidthOrHeight")},
        {"width not a number", SavedWith("Width", "wide"), NodeError("WidthOrHeight")},
        {"height 0", SavedWith("Height", "0"), NodeError("WidthOrHeight")},
        {"height 101", SavedWith("Height", "101"), NodeError("WidthOrHeight")},
        {"four symbols", SavedWith("Balls", "100,101,102,103"), NodeError("Balls")},
        {"six symbols", SavedWith("Balls", "100,101,102,103,104,300"), NodeError("Balls")},
        {"code below the symbols", SavedWith("Balls", "100,101,102,103,99"), NodeError("Balls")},
        {"code above the symbols", SavedWith("Balls", "100,101,102,103,404"), NodeError("Balls")},
        {"building stone", SavedWith("Balls", "100,101,102,1,300"), NodeError("Balls")},
        {"joker 401", SavedWith("Balls", "100,401,102,103,300"), NodeError("Balls")},
        {"joker 402", SavedWith("Balls", "100,101,102,103,402"), NodeError("Balls")},
        {"one cell too few", SavedWith("Cells", "0,0,100,0;0,0,100,0"), NodeError("Cells")},
        {"unknown symbol code", SavedWithCell(8, "0,0,50,0"), NodeError("Cells")},
        {"symbol code too high", SavedWithCell(8, "0,0,404,0"), NodeError("Cells")},
        {"negative chain", SavedWithCell(8, "0,0,100,-1"), NodeError("Cells")},
        {"too many chains", SavedWithCell(8, "0,0,100,101"), NodeError("Cells")},
        {"too many tiles", SavedWithCell(8, "0,101,100,0"), NodeError("Cells")},
        {"border cell holding a symbol", SavedWithCell(0, "0,-8,100,0"), NodeError("Cells")},
        {"border cell with chains", SavedWithCell(0, "0,-8,0,1"), NodeError("Cells")},
        {"border generator", SavedWithCell(0, "1,-8,0,0"), NodeError("Cells")},
        {"border mask beyond eight bits", SavedWithCell(0, "0,-256,0,0"), NodeError("Cells")},
        {"no delay", SavedWith("BallGenerateDelay", "0"), NodeError("BallGenerateDelay")},
        {"negative delay", SavedWith("BallGenerateDelay", "-1.5"), NodeError("BallGenerateDelay")},
        {"negative threshold", SavedWith("BallGenerateSpeedUpTheshold", "-0.1"),
         NodeError("BallGenerateSpeedUpTheshold")},
        {"negative speed-up", SavedWith("BallGenerateSpeedUpCoef", "-3"),
         NodeError("BallGenerateSpeedUpCoef")},
        {"malformed cell", SavedWithCell(7, "1,0,102"), "Invalid argument. Function Cell::Cell:SaveString."},
    };
    for (const Case& c : cases) {
        // ThrownMessage gives the text of what the call throws, so each case must fail with
        // exactly its own message.
        EXPECT_EQ(ThrownMessage([&] { Field::LoadFromXml(*c.node); }), c.message) << c.name;
    }
}

// Generators that draw the empty code write nothing, so a list holding it
// plays; a trailing comma gives it as the fifth code.
TEST_F(SavedFieldTest, SymbolListWithTheEmptyCodeLoadsAndSavesBack) {
    const struct {
        const char* text;
        std::vector<SymbolCode> symbols;
    } cases[] = {
        {"100,101,102,103,", {100, 101, 102, 103, Symbol::Empty}},
        {"100,101,0,103,300", {100, 101, Symbol::Empty, 103, 300}},
    };
    for (const auto& c : cases) {
        // A trailing comma loads as the empty code in fifth place, and a 0 in the middle loads as
        // that code too; the list written back through JoinIntList must load the same.
        const kol::RefCounterPtr<Field> loaded = Field::LoadFromXml(*SavedWith("Balls", c.text));
        EXPECT_EQ(loaded->GetSymbols(), c.symbols) << c.text;
        const kol::RefCounterPtr<kol::XmlNode> saved = Save(*loaded);
        EXPECT_EQ(saved->GetString("Balls"), JoinIntList(c.symbols)) << c.text;
        ExpectSameField(*Field::LoadFromXml(*saved), *loaded);
    }
}

TEST_F(SavedFieldTest, SizesAreCheckedFirst) {
    // Balls and Cells are both wrong here too, yet the size error is the one thrown, so sizes are
    // checked before them.
    kol::RefCounterPtr<kol::XmlNode> node = SavedWith("Balls", "1");
    node->SetInt("Height", 1000000000);
    node->SetString("Cells", "");
    EXPECT_EQ(ThrownMessage([&] { Field::LoadFromXml(*node); }), NodeError("WidthOrHeight"));
}

TEST_F(SavedFieldTest, GridOfOneHoleSavesAndLoads) {
    const kol::RefCounterPtr<kol::XmlNode> node = kol::XmlFactory::CreateDocument("GameState");
    node->SetInt("Width", 1);
    node->SetInt("Height", 1);
    node->SetString("Balls", "100,101,102,103,300");
    // With no Cells child the single slot loads as no cell, and saving that loads back the same.
    const kol::RefCounterPtr<Field> loaded = Field::LoadFromXml(*node);
    EXPECT_EQ(loaded->GetCell({0, 0}), nullptr);
    ExpectSameField(*Field::LoadFromXml(*Save(*loaded)), *loaded);
}

// What is saved can be loaded: a field the loader would refuse is not
// written, and the node is left as it was.
TEST_F(SavedFieldTest, FieldThatCouldNotBeLoadedIsNotSaved) {
    struct Case {
        const char* name;
        std::function<void(Field&)> spoil;
        std::string key;
    };
    const Case cases[] = {
        {"three symbols",
         [](Field& f) {
             f.SetSymbols({100, 101, 102});
         },
         "Balls"},
        {"unknown symbol in a cell",
         [](Field& f) {
             f.GetCell({3, 2})->symbol = 77;
         },
         "Cells"},
    };
    for (const Case& c : cases) {
        // Each case spoils the fixture's field in place, so SetUp is called again to start every
        // case from a fresh clone.
        SetUp();
        c.spoil(*field);
        const kol::RefCounterPtr<kol::XmlNode> node = kol::XmlFactory::CreateDocument("GameState");
        // SaveToXml throws the message the loader would give for the same key.
        EXPECT_EQ(ThrownMessage([&] { field->SaveToXml(*node); }), NodeError(c.key)) << c.name;
        // The node keeps no child, so a refused save leaves nothing half written.
        EXPECT_EQ(node->GetFirstChildElement(), nullptr) << c.name;
    }
    // The level field as loaded, without the symbol list Clone gives it in SetUp, is refused on
    // Balls as well.
    EXPECT_EQ(ThrownMessage([&] { Save(*LoadLevelField("level_cells.xml")); }), NodeError("Balls"));
}

}  // namespace
}  // namespace Ombrion
