/*
 * Checks how a text object turns its settings keys into layout flags, box sizes, colours, a
 * background and a shown string taken from language tables. It also checks when the string is
 * looked up again: on a language change, on Reload, or never once fixed or copied. Every object is
 * built through the shared UI fixture with the font Box, so each width below is a count of
 * characters times ten and each height a count of lines times ten. A second group fits a one-line
 * text into a width by cutting it and appending dots.
 */
#include "engine/ui/TText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/Locale.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/TextLayout.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

// A text in a language table: <Id><EN>english</EN><DE>german</DE></Id> for
// every component of the id.
std::string TwoLanguageText(const std::string& id, const std::string& english, const std::string& german) {
    std::string text = testing::EnglishText(id, english);
    const std::string english_end = "</EN>";
    // find returns the start of the closing tag, so its length is added to insert the German
    // element after the English one rather than inside it.
    text.insert(text.find(english_end) + english_end.size(), "<DE>" + german + "</DE>");
    return text;
}

// Texts in the font "Box": every character 10 wide, lines 10 high.
class TTextTest : public testing::UiObjectTest {
protected:
    TTextTest() { WriteBoxFontAndTexts(); }

    RefCounterPtr<TText> MakeText(const std::string& keys, const std::string& id = "Title") const {
        // Every text gets Box as its source; the extra keys follow inside the element named by the
        // id, which defaults to Title.
        return Make<TText>("TText", id, "<Source>Box</Source>" + keys);
    }

    static void ChangeLanguage(const std::string& language) {
        // With false, texts already shown follow the new language; the call with true in the
        // language test leaves a shown text unchanged.
        Locale::GetInstance()->SetLanguage(language, false);
    }
};

TEST_F(TTextTest, TheKeysGiveTheLayoutFlags) {
    const struct {
        const char* keys;
        int flags;
    } cases[] = {
        // Vertically centred and left aligned by default.
        {"", 0x08},
        {"<HAlignment>right</HAlignment>", 0x01 | 0x08},
        {"<HAlignment>center</HAlignment>", 0x04 | 0x08},
        {"<HAlignment>Center</HAlignment>", 0x08},
        {"<VAlignment>bottom</VAlignment>", 0x02},
        {"<VAlignment>top</VAlignment>", 0x00},
        {"<VAlignment>middle</VAlignment>", 0x08},
        {"<WordWrap>false</WordWrap>", 0x10 | 0x08},
        {"<Capitalize>true</Capitalize>", 0x20 | 0x08},
        {"<EvenLines>true</EvenLines>", 0x40 | 0x08},
        // Even lines only with word wrap.
        {"<WordWrap>false</WordWrap><EvenLines>true</EvenLines>", 0x10 | 0x08},
        {"<HAlignment>right</HAlignment><VAlignment>bottom</VAlignment><Capitalize>true</Capitalize>",
         0x01 | 0x02 | 0x20},
    };
    // Flags combine by bitwise or: right alignment adds 0x01 to the default 0x08, bottom replaces
    // 0x08 with 0x02, and top drops it. The value must be lower case, since Center leaves the
    // default, and EvenLines adds 0x40 only while word wrap stays on.
    for (const auto& c : cases) {
        EXPECT_EQ(MakeText(c.keys)->GetTextGraphic().GetLayoutFlags(), c.flags) << c.keys;
    }
}

TEST_F(TTextTest, SizesAndOffsetsAreDesignPixels) {
    const struct {
        const char* keys;
        float scale;
        float width;
        float height;
        float letterSpacing;
        float lineSpacing;
    } cases[] = {
        // Without a width the box is as wide as the world, unscaled.
        {"", 2.0f, 1024.0f, 0.0f, 0.0f, 0.0f},
        {"<Width>200</Width><Height>30</Height>", 1.0f, 200.0f, 30.0f, 0.0f, 0.0f},
        {"<Width>200</Width><Height>30</Height>", 2.0f, 400.0f, 60.0f, 0.0f, 0.0f},
        {"<HOffset>3</HOffset><VOffset>4</VOffset>", 1.0f, 1024.0f, 0.0f, 3.0f, 4.0f},
        {"<HOffset>3</HOffset><VOffset>4</VOffset>", 2.0f, 1024.0f, 0.0f, 6.0f, 8.0f},
    };
    for (const auto& c : cases) {
        GraphicsSet set;
        set.scale = c.scale;
        // The set is made current before the object is built. Width 200 at scale 2 gives 400, and
        // the offsets 3 and 4 give spacings 6 and 8. With no Width the box stays 1024 wide at any
        // scale, and its height is 0.
        testing::SetCurrentGraphicsSet(set);
        const RefCounterPtr<TText> text = MakeText(c.keys);
        const Text& graphic = text->GetTextGraphic();
        EXPECT_FLOAT_EQ(graphic.GetBoxWidth(), c.width) << c.keys << " scale " << c.scale;
        EXPECT_FLOAT_EQ(graphic.GetBoxHeight(), c.height) << c.keys << " scale " << c.scale;
        EXPECT_FLOAT_EQ(graphic.GetDrawer()->GetLetterSpacing(), c.letterSpacing) << c.keys;
        EXPECT_FLOAT_EQ(graphic.GetDrawer()->GetLineSpacing(), c.lineSpacing) << c.keys;
    }
}

TEST_F(TTextTest, TextIdsNameTheObjectTheDocumentOrTheFramework) {
    // Both tables define Common/Ok with different strings, so the shown text tells which table an
    // id reached.
    Data().WriteGameData("xml/text_project.xml",
                         "<Texts>" + testing::EnglishText("Screens/Test/TText/Title", "Menu") +
                             testing::EnglishText("Common/Ok", "Fine") + "</Texts>");
    Data().WriteGameData("xml/text_framework.xml",
                         "<Texts>" + testing::EnglishText("Common/Ok", "Okay") + "</Texts>");
    const struct {
        const char* keys;
        const char* id;
        const char* shown;
    } cases[] = {
        {"", "project/Screens/Test/TText/Title", "Menu"},
        {"<TextId>Common/Ok</TextId>", "project/Common/Ok", "Fine"},
        {"<TextId>framework/Common/Ok</TextId>", "framework/Common/Ok", "Okay"},
        {"<TextId>Common/Missing</TextId>", "project/Common/Missing", "?Common/Missing?"},
        // A literal text wins; an empty one too.
        {"<TextId>Common/Ok</TextId><Text>Literal {br}</Text>", "project/Common/Ok", "Literal {br}"},
        {"<Text></Text>", "project/Screens/Test/TText/Title", ""},
    };
    // An id without a table name gets project/ in front, and the default id is the object's own
    // settings path. A missing id shows its path without project/ between question marks. A
    // literal Text, even an empty one, overrides any TextId and is returned with {br} as written.
    for (const auto& c : cases) {
        const RefCounterPtr<TText> text = MakeText(c.keys);
        EXPECT_EQ(text->GetTextId(), c.id) << c.keys;
        EXPECT_EQ(text->GetTextGraphic().GetText(), c.shown) << c.keys;
        EXPECT_EQ(text->GetDisplayText(), c.shown) << c.keys;
    }
}

TEST_F(TTextTest, AMissingSourceThrowsTheMissingChildError) {
    WriteScreen("<TText><Title><Text>a</Text></Title></TText>");
    const RefCounterPtr<SettingsNode> settings = GetSettings("project/Screens/Test/TText/Title");
    const std::string expected = testing::ThrownMessage([&] { settings->RaiseMissingChild("Source{ff}"); });
    // The expected message comes from the settings node itself, so building without Source must
    // raise exactly that missing-child error.
    EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<TText>(bed.GetScreen(), settings, nullptr); }), expected);
}

TEST_F(TTextTest, ColourAlphaAndBackground) {
    const RefCounterPtr<TText> plain = Make<TText>("TText", "Plain", "<Source>Box,FF000080</Source>");
    // The colour follows the font name after a comma as eight hex digits of red, green, blue and
    // alpha: FF000080 gives 255, 0, 0, 128.
    EXPECT_EQ(plain->GetTextGraphic().GetColor(), (Color{255, 0, 0, 128}));
    EXPECT_EQ(plain->GetBackground(), nullptr);

    // A background colour with zero alpha creates no background object.
    const RefCounterPtr<TText> zero = MakeText("<BackgroundColor>00000000</BackgroundColor>");
    EXPECT_EQ(zero->GetBackground(), nullptr);

    const RefCounterPtr<TText> coloured = MakeText(
        "<Color>10203040</Color><Alpha>0.5</Alpha><BackgroundColor>FF000080</BackgroundColor>"
        "<Width>100</Width><Text>one{br}two</Text><Position>30,40</Position>");
    EXPECT_EQ(coloured->GetTextGraphic().GetColor(), (Color{0x10, 0x20, 0x30, 0x40}));
    EXPECT_FLOAT_EQ(coloured->GetTextGraphic().GetAlpha(0), 0.5f);
    ASSERT_NE(coloured->GetBackground(), nullptr);
    // Before any update the background sits at the origin: as wide as Width and as high as the two
    // lines made by {br}, so 100 by 20.
    EXPECT_EQ(coloured->GetBackground()->GetBounds(true), (FloatRect{0.0f, 0.0f, 100.0f, 20.0f}));

    coloured->Update(0.0f);
    EXPECT_EQ(coloured->GetBackground()->GetBounds(true), (FloatRect{30.0f, 40.0f, 130.0f, 60.0f}));
    // Update moves the background to the position 30,40. A translation in the graphic's placement
    // is added as well, so 5 more to the right gives 35,40 to 135,60.
    coloured->GetTextGraphic().GetPlacement().translations[1] = {5.0f, 0.0f};
    coloured->Update(0.0f);
    EXPECT_EQ(coloured->GetBackground()->GetBounds(true), (FloatRect{35.0f, 40.0f, 135.0f, 60.0f}));

    Renderer().draws.clear();
    coloured->Draw();
    Renderer().EndFrame();
    ASSERT_GE(Renderer().draws.size(), 2u);
    // The first recorded draw carries the background colour, so the background is drawn before the
    // text.
    EXPECT_EQ(Renderer().draws.front().state.color, (Color{255, 0, 0, 128}));
}

class TTextFittingTest : public TTextTest {
protected:
    // The shown text of a one-line box of the width.
    std::string Fitted(const std::string& text, int width) const {
        // With word wrap off the text stays on one line, so SetTextFitted can only shorten it.
        const RefCounterPtr<TText> object =
            MakeText("<WordWrap>false</WordWrap><Width>" + std::to_string(width) + "</Width>");
        object->SetTextFitted(text);
        return object->GetTextGraphic().GetText();
    }
};

TEST_F(TTextFittingTest, AFittingTextStaysWhole) {
    // A text exactly as wide as the box still fits, as five characters in 50 do. Widths count
    // characters, not UTF-8 bytes, so six Cyrillic letters need 60.
    EXPECT_EQ(Fitted("Hello", 100), "Hello");
    EXPECT_EQ(Fitted("Hello", 50), "Hello");
    EXPECT_EQ(Fitted("Привет", 60), "Привет");
    EXPECT_EQ(Fitted("", 0), "");
}

TEST_F(TTextFittingTest, ATooLongTextKeepsTheLongestBeginningThatFitsWithDots) {
    const struct {
        const char* text;
        int width;
        const char* shown;
    } cases[] = {
        {"Hello world", 60, "Hel..."}, {"Hello world", 100, "Hello w..."}, {"Hello world", 45, "H..."},
        {"Привет мир", 60, "При..."},  {"Привет мир", 90, "Привет..."},    {"€€€€€", 45, "€..."},
        {"€€€€€", 49, "€..."},
    };
    // The result is the longest beginning whose width plus the three dots stays within the box. In
    // 45, H... is 40 wide while He... would be 50. Multi-byte characters are never split.
    for (const auto& c : cases) {
        EXPECT_EQ(Fitted(c.text, c.width), c.shown) << c.text << " in " << c.width;
    }
}

TEST_F(TTextFittingTest, ABoxTooNarrowForAnyCharacterShowsTheFirstCharacterAndDots) {
    // Below the width of one character plus dots, the first character is kept anyway, even when
    // a... (40 wide) is longer than the text ab it replaces.
    EXPECT_EQ(Fitted("Hello", 5), "H...");
    EXPECT_EQ(Fitted("Привет", 5), "П...");
    EXPECT_EQ(Fitted("€uro", 5), "€...");
    EXPECT_EQ(Fitted("ab", 5), "a...");
}

class TTextLanguageTest : public TTextTest {
protected:
    // Replaces the project table with English and German entries for the default title id and for
    // a story id.
    TTextLanguageTest() {
        Data().WriteGameData("xml/text_project.xml",
                             "<Texts>" + TwoLanguageText("Screens/Test/TText/Title", "Menu", "Menue") +
                                 TwoLanguageText("Story/Start", "Once", "Einst") + "</Texts>");
    }
};

TEST_F(TTextLanguageTest, ALanguageChangeReadsTheTextAgainUnlessItIsFixed) {
    const RefCounterPtr<TText> text = MakeText("");
    const RefCounterPtr<TText> fixed = MakeText("", "Fixed");
    fixed->SetTextFitted("Mine");
    fixed->SetFixedText(true);
    const RefCounterPtr<TText> literal = MakeText("<Text>Literal</Text>", "Literal");
    ASSERT_EQ(text->GetTextGraphic().GetText(), "Menu");

    // Only the call in ChangeLanguage turns the plain text into Menue; the fixed and the literal
    // texts keep their strings.
    Locale::GetInstance()->SetLanguage("DE", true);
    EXPECT_EQ(text->GetTextGraphic().GetText(), "Menu");

    ChangeLanguage("DE");
    EXPECT_EQ(text->GetTextGraphic().GetText(), "Menue");
    EXPECT_EQ(fixed->GetTextGraphic().GetText(), "Mine");
    EXPECT_EQ(literal->GetTextGraphic().GetText(), "Literal");
}

TEST_F(TTextLanguageTest, ASetTextIdFollowsTheLanguageAndACloneShowsItsSettingsText) {
    const RefCounterPtr<TText> text = MakeText("");
    // An id set at run time is looked up again on each language change. A clone is built from the
    // settings, so it shows the title's German text rather than the story id.
    text->SetText("project/Story/Start");
    EXPECT_EQ(text->GetTextGraphic().GetText(), "Once");
    ChangeLanguage("DE");
    EXPECT_EQ(text->GetTextGraphic().GetText(), "Einst");

    const RefCounterPtr<TObject> clone = text->Clone();
    EXPECT_EQ(dynamic_cast<TText&>(*clone).GetTextGraphic().GetText(), "Menue");
}

TEST_F(TTextLanguageTest, ACloneCarriesAFixedTextOnly) {
    const RefCounterPtr<TText> fixed = MakeText("");
    fixed->SetTextFitted("Mine");
    // A clone of an unfixed text falls back to its settings text, Menu. Once the source is fixed,
    // the clone shows the fitted string but is not itself fixed, and its placement anchors to the
    // clone.
    const RefCounterPtr<TObject> unfixedClone = fixed->Clone();
    EXPECT_EQ(dynamic_cast<TText&>(*unfixedClone).GetTextGraphic().GetText(), "Menu");

    fixed->SetFixedText(true);
    const RefCounterPtr<TObject> clone = fixed->Clone();
    const auto& cloned = dynamic_cast<TText&>(*clone);
    EXPECT_EQ(cloned.GetTextGraphic().GetText(), "Mine");
    EXPECT_FALSE(cloned.IsFixedText());
    EXPECT_EQ(cloned.GetTextGraphic().GetPlacement().anchorProvider, &cloned);
}

TEST_F(TTextLanguageTest, ACopyKeepsItsTextIdButNoLongerFollowsTheLanguage) {
    const RefCounterPtr<TText> text = MakeText("<Position>7,8</Position>");
    text->SetText("project/Story/Start");
    // The copy constructor copies the shown text, the bounds and the id, and points the anchor at
    // the copy. The copy ignores the language change, but Reload looks the kept id up again in
    // German.
    const RefCounterPtr<TText> copy = MakeRef<TText>(*text);
    EXPECT_EQ(copy->GetTextGraphic().GetText(), "Once");
    EXPECT_EQ(copy->GetTextGraphic().GetPlacement().anchorProvider, copy.Get());
    EXPECT_EQ(copy->GetBounds(), text->GetBounds());

    ChangeLanguage("DE");
    EXPECT_EQ(text->GetTextGraphic().GetText(), "Einst");
    EXPECT_EQ(copy->GetTextGraphic().GetText(), "Once");
    copy->Reload();
    EXPECT_EQ(copy->GetTextGraphic().GetText(), "Einst");
}

TEST_F(TTextTest, SetTextLaysOutOnlyAChangedText) {
    Data().WriteGameData("xml/text_project.xml", "<Texts>" + testing::EnglishText("Story/Start", "Once") +
                                                     testing::EnglishText("Story/Again", "Once") +
                                                     "</Texts>");
    const RefCounterPtr<TText> text = MakeText("<Text>Once</Text>");
    const TextLayout* layout = &text->GetTextGraphic().GetLayout();
    text->SetText("project/Story/Start");
    // The literal Once and both story ids resolve to Once, so the layout object stays at the same
    // address. A missing id changes the string to ?Story/Missing?.
    EXPECT_EQ(&text->GetTextGraphic().GetLayout(), layout);
    text->SetText("project/Story/Again");
    EXPECT_EQ(&text->GetTextGraphic().GetLayout(), layout);
    text->SetText("project/Story/Missing");
    EXPECT_EQ(text->GetTextGraphic().GetText(), "?Story/Missing?");
}

// The player's name is read when the text is laid out: a name changed
// behind the text's back shows only once the text is laid out again.
TEST_F(TTextTest, UpdatingAndDrawingAnUnchangedTextDoesNotLayItOutAgain) {
    const auto writeName = [this](const std::string& name) {
        Data().WriteFrameworkTexts(testing::EnglishText("DefaultPlayerName", name));
        // The cache is cleared so that the next layout reads the rewritten name from the data.
        ResourceLoader::GetInstance()->ClearCache();
    };
    writeName("Ann");
    const RefCounterPtr<TText> text = MakeText("<Text>{PlayerName}</Text><Width>200</Width>");
    text->Update(0.0f);
    text->Draw();
    EXPECT_FLOAT_EQ(text->GetTextGraphic().GetLayout().GetWidth(), 30.0f);

    writeName("Annabel");
    for (int frame = 0; frame < 3; ++frame) {
        text->Update(1.0f / 60.0f);
        text->Draw();
    }
    Renderer().EndFrame();
    EXPECT_FLOAT_EQ(text->GetTextGraphic().GetLayout().GetWidth(), 30.0f);
    text->GetTextGraphic().UpdateLayout();
    // Three frames of Update and Draw keep the width of Ann, 3 characters or 30. Only an explicit
    // UpdateLayout picks up Annabel, 7 characters or 70.
    EXPECT_FLOAT_EQ(text->GetTextGraphic().GetLayout().GetWidth(), 70.0f);
}

TEST_F(TTextTest, TheRegistryMakesTextsFromTheirElements) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TText><Title><Source>Box</Source><Text>Hi</Text><Position>right-30,5</Position></Title></TText>");
    const RefCounterPtr<TText> title = Find<TText>(*list, "Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetTextGraphic().GetText(), "Hi");
    // right-30 is read against the 1024-wide world, putting the left edge at 994; a text made by
    // the registry takes no input.
    EXPECT_FLOAT_EQ(title->GetBounds().left, 1024.0f - 30.0f);
    EXPECT_FLOAT_EQ(title->GetBounds().top, 5.0f);
    EXPECT_FALSE(title->IsInputEnabled());
}

}  // namespace
}  // namespace kol
