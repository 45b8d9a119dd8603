/*
 * Checks that OmbrionCreditsScreen fills in its version texts from the game's version and shows or
 * hides its voice block by the current language. The fixture first writes settings, a box font and
 * texts through a PanelBed. It then writes three small layouts, and Make builds a screen from one
 * of them by name. The tests then call Update or Show on the screen and inspect the TText objects
 * they find by name, along with their glyph drawers and bounds.
 */
#include "game/shell/OmbrionCreditsScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/stdscreens/MenuScreen.h"
#include "engine/ui/TScrollPanel.h"
#include "engine/ui/TText.h"
#include "engine/ui/testing/TestArt.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion {
namespace {

// The credits layouts of the test in a world of 800 x 600: "Credits" with
// both version texts and the voice block in its scroll panel between the
// names and the thanks (stacked 10 apart), "OneVersion" with "Version" only
// and no voice text, "Plain" with neither. The voice text exists in "EN"
// only.
class OmbrionCreditsScreenTest : public ::testing::Test {
protected:
    // The layouts are written here, before any test body runs, because every Make call loads its
    // screen from them.
    OmbrionCreditsScreenTest() {
        bed.WriteScreens(
            Layout("Credits",
                   Text("Version", "v{GameMajor}.{GameMinor}") + Text("Version1", "build {GameBuild}"),
                   true) +
            Layout("OneVersion", Text("Version", "v{GameMajor}"), false) + Layout("Plain", "", false));
    }

    kol::RefCounterPtr<OmbrionCreditsScreen> Make(const std::string& name) const {
        // The name is looked up under "test/Screens/", where the constructor wrote the layouts.
        return kol::MakeRef<OmbrionCreditsScreen>(bed.GetContextPtr(), "test/Screens/" + name,
                                                  kol::ProgressInfo());
    }
    static kol::RefCounterPtr<kol::TText> Find(const OmbrionCreditsScreen& screen, const std::string& name) {
        kol::RefCounterPtr<kol::TText> text;
        // EXPECT rather than ASSERT, so a missing object is reported with its name and an empty
        // pointer is returned.
        EXPECT_TRUE(screen.GetObjects().FindObjectRecursive(name, text)) << name;
        return text;
    }
    static std::string Shown(const kol::RefCounterPtr<kol::TText>& text) {
        return text->GetTextGraphic().GetText();
    }
    static kol::FloatRect Bounds(const OmbrionCreditsScreen& screen, const std::string& name) {
        return Find(screen, name)->GetBounds();
    }

    // WriteData is static so it can be handed to the bed while the fixture is still being built.
    testing::PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};

private:
    static std::string Text(const std::string& name, const std::string& text) {
        // Every text uses the "Box" font and a width of 300, so its laid-out size depends only on
        // its characters.
        return "<" + name + "><Source>Box</Source><Width>300</Width><Text>" + text + "</Text></" + name + ">";
    }
    // The versions sit in a top-level TText group. The roll sits in an auto-arranged 400 x 300
    // scroll panel, in the order names, delimiter, cap, the optional Voice, then thanks. Voice has
    // no Text of its own, so its words can only come from the text files.
    static std::string Layout(const std::string& name, const std::string& versions, bool withVoice) {
        return "<" + name + "><TText>" + versions +
               "</TText><TScrollPanel><ScrollPanel><Width>400</Width><Height>300</Height>"
               "<Position>left+100,top+100</Position><AutoArrange>true</AutoArrange><TText>" +
               Text("Names", "Names") + Text("VoiceDelimiter", "~") + Text("VoiceCap", "Voices") +
               (withVoice ? "<Voice><Source>Box</Source><Width>300</Width></Voice>" : "") +
               Text("Thanks", "Thanks") + "</TText></ScrollPanel></TScrollPanel></" + name + ">";
    }
    // English is the standard language, and the game world is fixed at 800 x 600.
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        data.WriteFrameworkSettings(
            "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage></Locale>"
            "<GameContext><Window><Fullscreen>false</Fullscreen>"
            "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
            "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>");
        data.WriteFrameworkTexts("");
        data.WriteGameData("xml/text_project.xml", "<Texts/>");
        data.WriteGameData("xml/project.xml", "<project/>");
        // The id follows the nesting of the Credits layout down to Voice. Only an English entry is
        // written, so German has no voice text.
        data.WriteGameData("xml/text_test.xml",
                           "<Texts>" +
                               kol::testing::EnglishText(
                                   "Screens/Credits/TScrollPanel/ScrollPanel/TText/Voice", "Ann Example") +
                               "</Texts>");
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        // Clearing the cache makes the loader read this data rather than resources cached earlier.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

// The version texts follow the game's version; a text whose expansion has
// not changed keeps its laid-out glyphs.
TEST_F(OmbrionCreditsScreenTest, VersionTextsAreShownAgainOnlyWhenTheirTextChanged) {
    const auto screen = Make("Credits");
    // The order follows the layout, with Version first and Version1 second.
    ASSERT_EQ(screen->GetVersionTexts().size(), 2u);
    const auto version = Find(*screen, "Version");
    const auto build = Find(*screen, "Version1");
    EXPECT_EQ(screen->GetVersionTexts()[0].Get(), version.Get());
    EXPECT_EQ(screen->GetVersionTexts()[1].Get(), build.Get());

    // 1, 2, 3 expand "v{GameMajor}.{GameMinor}" to "v1.2" and "build {GameBuild}" to "build 3".
    kol::MenuScreen::SetGameVersion(1, 2, 3);
    screen->Update();
    EXPECT_EQ(Shown(version), "v1.2");
    EXPECT_EQ(Shown(build), "build 3");
    // Held, so that a new drawer cannot take the old one's address.
    const auto heldVersionDrawer = version->GetTextGraphic().GetDrawer();
    const auto heldBuildDrawer = build->GetTextGraphic().GetDrawer();
    const kol::BitmapFontDrawer* versionDrawer = heldVersionDrawer.Get();
    const kol::BitmapFontDrawer* buildDrawer = heldBuildDrawer.Get();
    // The version is unchanged here, so both expansions are the same and neither drawer should be
    // replaced.
    screen->Update();
    EXPECT_EQ(version->GetTextGraphic().GetDrawer().Get(), versionDrawer);
    EXPECT_EQ(build->GetTextGraphic().GetDrawer().Get(), buildDrawer);

    // Only the minor number changes, so "v1.4" gets a new drawer while "build 3" keeps its old
    // one.
    kol::MenuScreen::SetGameVersion(1, 4, 3);
    screen->Update();
    EXPECT_EQ(Shown(version), "v1.4");
    EXPECT_NE(version->GetTextGraphic().GetDrawer().Get(), versionDrawer);
    EXPECT_EQ(build->GetTextGraphic().GetDrawer().Get(), buildDrawer);
}

TEST_F(OmbrionCreditsScreenTest, OnlyTheVersionTextsTheLayoutHoldsAreKept) {
    // The version is set before Make, so the first Update already expands "v{GameMajor}" to "v7".
    kol::MenuScreen::SetGameVersion(7, 0, 0);
    const auto one = Make("OneVersion");
    ASSERT_EQ(one->GetVersionTexts().size(), 1u);
    one->Update();
    EXPECT_EQ(Shown(one->GetVersionTexts()[0]), "v7");
    const auto plain = Make("Plain");
    EXPECT_TRUE(plain->GetVersionTexts().empty());
    // An Update with no version texts at all must still run through.
    plain->Update();
}

// The voice block shows in a language with its text; elsewhere, and in a
// layout without "Voice", it hides and the thanks move up to the names.
TEST_F(OmbrionCreditsScreenTest, TheVoiceBlockShowsByLanguageAndTheRollClosesTheGap) {
    struct Case {
        const char* layout;
        const char* language;
        bool voiced;
    };
    // Credits in German stands for a layout whose voice text has no entry, and OneVersion stands
    // for a layout without any Voice element.
    const Case cases[] = {{"Credits", "EN", true}, {"Credits", "DE", false}, {"OneVersion", "EN", false}};
    for (const Case& c : cases) {
        const std::string label = std::string(c.layout) + " " + c.language;
        // The language is set before Make, because the screen resolves its texts when it loads.
        kol::ResourceLoader::GetInstance()->SetLanguageId(c.language);
        const auto screen = Make(c.layout);
        // Showing the screen runs the auto-arrange, so bounds read after this reflect the final
        // roll.
        screen->Show(0);
        EXPECT_EQ(Find(*screen, "VoiceDelimiter")->IsEnabled(), c.voiced) << label;
        EXPECT_EQ(Find(*screen, "VoiceCap")->IsEnabled(), c.voiced) << label;
        const float namesEnd = Bounds(*screen, "Names").bottom;
        const float thanksTop = Bounds(*screen, "Thanks").top;
        if (c.voiced) {
            EXPECT_TRUE(Find(*screen, "Voice")->IsEnabled()) << label;
            EXPECT_EQ(Shown(Find(*screen, "Voice")), "Ann Example") << label;
            EXPECT_GT(thanksTop, Bounds(*screen, "Voice").bottom) << label;
        } else {
            // With the voice block hidden, Thanks stacks directly below Names at the usual gap of
            // 10, within 0.5.
            EXPECT_NEAR(thanksTop - namesEnd, 10.0f, 0.5f) << label;
        }
        // Showing the screen alone must not close it, so its result stays empty.
        EXPECT_EQ(screen->GetResult(), kol::ModalResult{}) << label;
    }
    // The ResourceLoader is shared across tests, so English is restored for the tests that follow.
    kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
}

}  // namespace
}  // namespace Ombrion
