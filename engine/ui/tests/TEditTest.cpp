/*
 * Tests TEdit, a one-line text field, and ExpandCharacterList. The TEdit tests cover which typed
 * characters are taken (width, length limit, white and black lists), what keys do to text and
 * caret, capitalisation, the blinking caret and caret placement by mouse. The fixture activates
 * the screen and writes the "Box" font and a 2 x 10 caret picture. MakeEdit builds a field from
 * its settings, optionally focuses it, and subscribes EditJournal so tests can count text-change
 * events. Typing and key presses go through the window's keyboard relay, one UTF-16 unit per
 * OnChar call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/graphics/TextLayout.h"
#include "engine/ui/TEdit.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

// Counts text-change events. Tests reset the count just before the action they measure.
class EditJournal : public TControlListEventSink {
public:
    void OnEditTextChanged(TControl& /*edit*/) override { ++changes; }

    int changes = 0;
};

// Fields in the font "Box" (every character 10 wide) with the caret image
// "gfx/caret".
class TEditTest : public testing::UiObjectTest {
protected:
    void SetUp() override {
        bed.GetScreen().SetActive(true);
        WriteBoxFontAndTexts();
        testing::WriteDataPicture(Data(), "gfx/caret",
                                  testing::MakeFilledPicture(2, 10, {255, 255, 255, 255}));
    }

    // Each call replaces the stored subscription, so the journal follows the newest field only.
    RefCounterPtr<TEdit> MakeEdit(const std::string& keys, bool focused = true) {
        auto edit = Make<TEdit>("TEdit", "Name", "<Source>Box</Source>" + keys);
        if (focused) {
            edit->Focus();
        }
        subscription = edit->SubscribeControlEvents(journal);
        return edit;
    }
    static const char* WithCaret() { return "<Cursor><Source>gfx/caret</Source></Cursor>"; }
    // Each UTF-16 code unit is sent as its own character event, as a real keyboard relay would
    // deliver them.
    void Type(const std::string& text) const {
        for (char16_t character : Utf8ToWide(text)) {
            bed.GetContext().GetWindow()->GetKeyboardRelay().OnChar(nullptr, character);
        }
    }
    void Press(EngineKeyCode key) const {
        bed.GetContext().GetWindow()->GetKeyboardRelay().OnKeyDown(nullptr, key);
    }

    EditJournal journal;
    EventSubscription subscription;
};

// A ".." between two characters expands to the inclusive range, and a range whose ends are equal
// gives one character. A ".." without a character on both sides stays literal: "x..z.." gives xyz
// followed by "..".
TEST(ExpandCharacterListTest, RangesExpandPerCharacter) {
    const struct {
        const char* list;
        const char* expanded;
    } cases[] = {
        {"A..Z0..9_", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"},
        {"а..е", "абвгде"},
        {"x..z..", "xyz.."},
        {"..", ".."},
        {"a..", "a.."},
        {"..b", "..b"},
        {"€..€ő", "€ő"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(ExpandCharacterList(c.list)), c.expanded) << c.list;
    }
    // 26 letters, 10 digits and the underscore give 37 code units.
    EXPECT_EQ(ExpandCharacterList("A..Z0..9_").size(), 37u);
}

// Box characters are 10 wide. Width 35 takes "abc" (30), because a fourth would reach 40, while
// width 40 takes all four. A field without Width takes nothing. Per the table, characters cut for
// width still count as changes, but the escaped character between "a" and "b" is dropped without
// one.
TEST_F(TEditTest, CharactersAreTakenOnlyWhileTheyFitTheWidth) {
    const struct {
        const char* keys;
        const char* typed;
        const char* text;
        int changes;
    } cases[] = {
        {"", "abc", "", 3},
        {"<Width>35</Width>", "abcd", "abc", 4},
        {"<Width>40</Width>", "abcd", "abcd", 4},
        {"<Width>100</Width>",
         "a\xe2\x84\x96"
         "b",
         "ab", 2},
        {"<Width>100</Width>", "Привет", "Привет", 6},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TEdit> edit = MakeEdit(c.keys);
        journal.changes = 0;
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.text) << c.keys << c.typed;
        // The caret stays at the end, counted in UTF-16 units, so the six Cyrillic letters leave
        // it at 6.
        EXPECT_EQ(edit->GetCaretIndex(), static_cast<int>(Utf8ToWide(c.text).size())) << c.keys << c.typed;
        EXPECT_EQ(journal.changes, c.changes) << c.keys << c.typed;
    }
}

TEST_F(TEditTest, AnUnfocusedFieldTakesNoCharacters) {
    const RefCounterPtr<TEdit> edit = MakeEdit("<Width>100</Width>", false);
    Type("ab");
    EXPECT_EQ(edit->GetText(), "");
}

// kMaxTypedLength limits typing only. SetText stores all 300 characters.
TEST_F(TEditTest, TypingStopsAtTheLengthLimitHoweverWideTheField) {
    const RefCounterPtr<TEdit> edit = MakeEdit("<Width>100000</Width>");
    Type(std::string(300, 'w'));
    EXPECT_EQ(edit->GetText(), std::string(TEdit::kMaxTypedLength, 'w'));
    edit->SetText(std::string(300, 'v'));
    EXPECT_EQ(edit->GetText().size(), 300u);
}

// A white list, when present, decides alone: "x" is kept although black-listed. Without one, the
// black list removes "x" and every digit. "П" falls outside а..я and is dropped.
TEST_F(TEditTest, TheWhiteListBeatsTheBlackList) {
    const struct {
        const char* keys;
        const char* typed;
        const char* text;
    } cases[] = {
        {"<WhiteList>a..z</WhiteList><BlackList>x</BlackList>", "xA1y", "xy"},
        {"<BlackList>x0..9</BlackList>", "xA1y", "Ay"},
        {"<WhiteList>а..я</WhiteList>", "Првет", "рвет"},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TEdit> edit = MakeEdit(std::string("<Width>200</Width>") + c.keys);
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.text) << c.keys;
    }
}

// Without a caret image the caret can only be at the end (typing and
// SetText leave it there): Home, Page Up, Left and Right then do nothing.
TEST_F(TEditTest, KeysEditAndMoveTheCaret) {
    // Traced from the table. Key 22 removes the character before the caret (abcd with the caret at
    // 2 gives acd, caret 1), and key 67 removes the one after it. Keys 68 and 70 go to 0, and keys
    // 69 and 71 go to the end. Key 72 steps left and key 73 steps right, each stopping at the
    // ends. Key 40 changes nothing, and only deletions raise a change event.
    const struct {
        bool caret;
        int caretBefore;
        EngineKeyCode key;
        const char* text;
        int caretAfter;
        int changes;
    } cases[] = {
        {true, 2, 22, "acd", 1, 1},   {true, 0, 22, "abcd", 0, 0},  {true, 2, 67, "abd", 2, 1},
        {true, 4, 67, "abcd", 4, 0},  {true, 2, 68, "abcd", 0, 0},  {true, 2, 70, "abcd", 0, 0},
        {true, 1, 69, "abcd", 4, 0},  {true, 1, 71, "abcd", 4, 0},  {true, 2, 72, "abcd", 1, 0},
        {true, 0, 72, "abcd", 0, 0},  {true, 2, 73, "abcd", 3, 0},  {true, 4, 73, "abcd", 4, 0},
        {true, 2, 40, "abcd", 2, 0},  {false, 4, 68, "abcd", 4, 0}, {false, 4, 70, "abcd", 4, 0},
        {false, 4, 72, "abcd", 4, 0}, {false, 4, 22, "abc", 3, 1},  {false, 4, 71, "abcd", 4, 0},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TEdit> edit =
            MakeEdit(std::string("<Width>200</Width>") + (c.caret ? WithCaret() : ""));
        edit->SetText("abcd");
        // SetText leaves the caret at 4, and each 72 moves it one left until it reaches
        // caretBefore. Without a caret image, caretBefore is 4, so the loop does not run.
        while (edit->GetCaretIndex() > c.caretBefore) {
            Press(72);
        }
        journal.changes = 0;
        Press(c.key);
        EXPECT_EQ(edit->GetText(), c.text) << c.key << " from " << c.caretBefore;
        EXPECT_EQ(edit->GetCaretIndex(), c.caretAfter) << c.key << " from " << c.caretBefore;
        EXPECT_EQ(journal.changes, c.changes) << c.key << " from " << c.caretBefore;
    }
}

// The caret goes from 2 to 1, between "a" and "d". Both typed characters are inserted there, which
// leaves the caret at 3.
TEST_F(TEditTest, TypingInsertsAtTheCaret) {
    const RefCounterPtr<TEdit> edit = MakeEdit(std::string("<Width>200</Width>") + WithCaret());
    edit->SetText("ad");
    Press(72);
    Type("bc");
    EXPECT_EQ(edit->GetText(), "abcd");
    EXPECT_EQ(edit->GetCaretIndex(), 3);
}

// Capitalize true adds the 0x20 bit to the default 0x18, and false keeps the default.
TEST_F(TEditTest, CapitalsShowThroughTheLayoutFlags) {
    const struct {
        const char* keys;
        int flags;
    } cases[] = {
        {"", 0x18}, {"<Capitalize>true</Capitalize>", 0x38}, {"<Capitalize>false</Capitalize>", 0x18}};
    for (const auto& c : cases) {
        EXPECT_EQ(MakeEdit(c.keys)->GetTextGraphic().GetLayoutFlags(), c.flags) << c.keys;
    }
}

// Only a blank text (empty or spaces) gets its first typed letter upper-cased, wherever the caret
// is. With the caret moved to 0 in "  ", "a" becomes "A  ", while "xy" keeps a lower-case "a".
TEST_F(TEditTest, TheFirstLetterOfABlankTextIsUpperCased) {
    const struct {
        const char* start;
        int caretLefts;
        const char* typed;
        const char* text;
    } cases[] = {
        {"", 0, "ab", "Ab"},
        {"  ", 2, "a", "A  "},
        {"xy", 0, "a", "xya"},
        {"", 0, "ри", "Ри"},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TEdit> edit =
            MakeEdit(std::string("<Width>200</Width><CapitalizeFirstLetter>true</CapitalizeFirstLetter>") +
                     WithCaret());
        edit->SetText(c.start);
        for (int left = 0; left < c.caretLefts; ++left) {
            Press(72);
        }
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.text) << c.start << c.typed;
    }
}

// Trace: 1 - 0.4 = 0.6 shows, 0.52 shows, 0.44 hides, 0.04 hides, and -0.04 wraps to 1 and shows.
// Visibility therefore flips somewhere between 0.44 and 0.52.
TEST_F(TEditTest, TheCaretBlinksAfterTheCaretIndexWhileFocused) {
    const RefCounterPtr<TEdit> edit = MakeEdit(
        std::string("<Width>200</Width><Height>30</Height><Position>100,50</Position>") + WithCaret());
    edit->SetText("abc");
    Press(72);
    const Sprite& caret = *edit->GetCaret();
    // The key showed the caret at once: the timer is 1 and falls by 0.8 a second.
    const struct {
        float seconds;
        bool visible;
    } steps[] = {{0.5f, true}, {0.1f, true}, {0.1f, false}, {0.5f, false}, {0.1f, true}};
    float timer = 1.0f;
    for (const auto& step : steps) {
        edit->Update(step.seconds);
        timer -= step.seconds * 0.8f;
        if (timer < 0.0f) {
            timer = 1.0f;
        }
        EXPECT_NEAR(edit->GetBlinkTimer(), timer, 1e-5);
        EXPECT_EQ(caret.GetAlpha(0), step.visible ? 1.0f : 0.0f) << timer;
    }
    // The caret index is 2, so x is 100 + 2 x 10 = 120. The y of 65 matches 50 plus half the
    // height of 30.
    EXPECT_FLOAT_EQ(caret.GetPlacement().positions[0].x, 120.0f);
    EXPECT_FLOAT_EQ(caret.GetPlacement().positions[0].y, 65.0f);
}

// The first click only focuses and leaves the caret at the end (6). Window y 50 is world 64, which
// lies inside the field's 50 to 80.
TEST_F(TEditTest, AClickFocusesTheFieldThenPlacesTheCaret) {
    // The test window's pixels are 1.28 world units: window x 100 is world 128.
    const RefCounterPtr<TEdit> edit = MakeEdit(
        std::string("<Width>200</Width><Height>30</Height><Position>100,50</Position>") + WithCaret(), false);
    edit->SetText("abcdef");
    MouseButtonEvent click;
    click.event.x = 100;
    click.event.y = 50;
    bed.GetContext().GetWindow()->GetMouseRelay().OnMouseUp(nullptr, click);
    EXPECT_TRUE(edit->HasFocus());
    EXPECT_EQ(edit->GetCaretIndex(), 6);
    // 28 units into the text: the middle of the third character (25) lies left of it.
    bed.GetContext().GetWindow()->GetMouseRelay().OnMouseUp(nullptr, click);
    EXPECT_EQ(edit->GetCaretIndex(), 3);
    // Window x 10 is world 12.8, left of the field at 100, so the caret stays at 3.
    click.event.x = 10;
    bed.GetContext().GetWindow()->GetMouseRelay().OnMouseUp(nullptr, click);
    EXPECT_EQ(edit->GetCaretIndex(), 3);
}

// A font Source is required, and so is a caret Source once a Cursor element is present.
TEST_F(TEditTest, AMissingFontIsRefused) {
    EXPECT_THROW(Make<TEdit>("TEdit", "Name", "<Width>10</Width>"), Exception);
    EXPECT_THROW(Make<TEdit>("TEdit", "Name", "<Source>Box</Source><Cursor/>"), Exception);
}

}  // namespace
}  // namespace kol
