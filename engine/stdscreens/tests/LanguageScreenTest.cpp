/*
 * Tests the language popup and screen made by the standard screen factory. ThreeLanguages gives
 * Locale three languages with EN as the stored one. The fixture writes a box font, a button
 * picture, the texts that name each language in itself, and one layout used for both the popup and
 * the screen. Paging previews a language through the resource loader, while Locale keeps the
 * committed language until OK, Flag or Enter commits the preview; every other way out restores the
 * committed language in both places.
 */
#include "engine/stdscreens/LanguageScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/app/PersistLocale.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

// The languages EN, DE and FR, chosen per player, EN stored.
class ThreeLanguages : public PersistLocale {
public:
    // Sets EN as the standard language and makes the choice per player.
    void ReadLanguageConfiguration(std::vector<std::string>& available, std::string& standard,
                                   bool& perPlayer) override {
        available = {"EN", "DE", "FR"};
        standard = "EN";
        perPlayer = true;
    }
    // Returning true with EN stands for a stored player language of EN.
    bool RestorePlayerLanguage(std::string& language) override {
        language = "EN";
        return true;
    }
    // Leaves the flags untouched for every language.
    void ReadLanguageTextFlags(const std::string& /*languageId*/, LanguageTextFlags& /*flags*/) override {}
};

// The language popup and screen: a text "Name" that shows the language's
// own name, and the buttons Back, Forward, OK, Flag and Other.
class LanguageScreenTest : public testing::StdScreensFixture {
protected:
    // The box font gives each printable ASCII character a 10 by 10 cell. Buttons sit at x = 10,
    // 80, 150, 220 and 290 on y = 250; they are 60 wide, so none overlap. Locale is initialized
    // after the context is made and before the manager is built.
    LanguageScreenTest() {
        const testing::LoaderDataFolder& data = environment.GetData();
        testing::WriteBoxFont(data, "Box", testing::PrintableAsciiCharacters(), 10, 10);
        testing::WriteDataPicture(data, "gfx/button_s",
                                  testing::MakeFilledPicture(60, 20, {60, 150, 70, 255}));
        data.WriteFrameworkTexts(
            "<Popups><Language><Name><EN>English</EN><DE>Deutsch</DE><FR>Francais</FR>"
            "</Name></Language></Popups>");
        const std::string layout =
            "<Width>400</Width><Height>300</Height>"
            "<TText><Name><Source>Box</Source><Width>200</Width><TextId>Popups/Language/Name</TextId></Name>"
            "</TText><TButton>" +
            Button("Back", 10) + Button("Forward", 80) + Button("OK", 150) + Button("Flag", 220) +
            Button("Other", 290) + "</TButton>";
        WriteFramework("<Popups><Language>" + layout + "</Language></Popups><Screens><Language>" + layout +
                       "</Language></Screens>");
        MakeContext();
        ThreeLanguages languages;
        Locale::GetInstance()->Initialize(languages);
        manager = MakeRef<ScreenManager>(context);
    }
    // Releases the screens the manager holds before the fixture's own teardown.
    ~LanguageScreenTest() override { manager->ReleaseScreens(); }

    // For example, Button("OK", 150) gives
    // <OK><Source>gfx/button</Source><Position>150,250</Position></OK>.
    static std::string Button(const char* name, int x) {
        return std::string("<") + name + "><Source>gfx/button</Source><Position>" + std::to_string(x) +
               ",250</Position></" + name + ">";
    }
    // The factory caches the popup, so every call in a test shows the same object.
    RefCounterPtr<LanguageScreen> ShowPopup() {
        RefCounterPtr<LanguageScreen> popup;
        EXPECT_TRUE(manager->GetStandardScreens().CreateLanguagePopup(popup));
        popup->Show(0);
        return popup;
    }
    static void Click(LanguageScreen& screen, const std::string& name) {
        RefCounterPtr<TButton> button;
        ASSERT_TRUE(screen.GetObjects().FindObject(name, button)) << name;
        screen.OnButtonClick(*button);
    }
    // Returns an empty string when the Name text is missing.
    static std::string ShownName(const LanguageScreen& screen) {
        RefCounterPtr<TText> name;
        EXPECT_TRUE(screen.GetObjects().FindObject("Name", name));
        return name ? name->GetTextGraphic().GetText() : std::string();
    }
    // Reports the language the popup is currently previewing.
    static std::string LoaderLanguage() { return ResourceLoader::GetInstance()->GetLanguageId(); }

    RefCounterPtr<ScreenManager> manager;
};

// Paging wraps around both ways. Back from EN goes to FR, Forward then Right go FR, EN, DE, and
// two Lefts go DE, EN, FR. Escape brings back EN with an empty result.
TEST_F(LanguageScreenTest, PagingPreviewsTheLanguagesAndEscapePutsTheCommittedOneBack) {
    const RefCounterPtr<LanguageScreen> popup = ShowPopup();
    EXPECT_EQ(ShownName(*popup), "English");
    Click(*popup, "Back");
    EXPECT_EQ(LoaderLanguage(), "FR");
    EXPECT_EQ(ShownName(*popup), "Francais");
    Click(*popup, "Forward");
    popup->OnKeyDown(nullptr, kKeyRight);
    EXPECT_EQ(LoaderLanguage(), "DE");
    EXPECT_EQ(ShownName(*popup), "Deutsch");
    popup->OnKeyDown(nullptr, kKeyLeft);
    EXPECT_EQ(LoaderLanguage(), "EN");
    popup->OnKeyDown(nullptr, kKeyLeft);

    popup->OnKeyDown(nullptr, kKeyEscape);
    EXPECT_EQ(popup->GetResult(), ModalResult{});
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(LoaderLanguage(), "EN");
    EXPECT_EQ(Locale::GetInstance()->GetCurrentLanguage(), "EN");
    // Shown again, the popup shows the committed language.
    popup->Show(0);
    EXPECT_EQ(ShownName(*popup), "English");
}

// Each way starts from a committed EN and pages Back to FR before keeping it.
TEST_F(LanguageScreenTest, KeepingCommitsTheShownLanguageAndReleasesUnusedFonts) {
    for (const char* way : {"OK", "Flag", "Enter"}) {
        Locale::GetInstance()->SetLanguage("EN", false);
        const RefCounterPtr<LanguageScreen> popup = ShowPopup();
        Click(*popup, "Back");
        // Counts are taken after the preview, so only the commit's own changes are compared: fewer
        // fonts, and the wait indicator switched on and then off.
        const size_t fonts = context->GetFontManager()->GetFontCount();
        const size_t waits = environment.GetWindow()->waitIndicatorSwitches.size();
        if (std::string(way) == "Enter") {
            popup->OnKeyDown(nullptr, kKeyAnyEnter);
        } else {
            Click(*popup, way);
        }
        EXPECT_EQ(popup->GetResult().kind, ModalResult::kOk) << way;
        EXPECT_EQ(Locale::GetInstance()->GetCurrentLanguage(), "FR") << way;
        EXPECT_EQ(LoaderLanguage(), "FR") << way;
        EXPECT_LT(context->GetFontManager()->GetFontCount(), fonts) << way;
        EXPECT_EQ(std::vector<bool>(environment.GetWindow()->waitIndicatorSwitches.begin() + waits,
                                    environment.GetWindow()->waitIndicatorSwitches.end()),
                  (std::vector<bool>{true, false}))
            << way;
    }
}

// Every other way out is a cancel that restores the committed language.
TEST_F(LanguageScreenTest, OtherWaysOutCancel) {
    // The "command" case closes through the Flag button's command path rather than a click, and
    // still cancels with an empty result. The host request closes with the close notification as a
    // command.
    const struct {
        const char* label;
        std::function<void(LanguageScreen&)> leave;
        ModalResult result;
    } cases[] = {
        {"other button", [](LanguageScreen& screen) { Click(screen, "Other"); }, {}},
        {"command",
         [](LanguageScreen& screen) {
             RefCounterPtr<TButton> button;
             screen.GetObjects().FindObject("Flag", button);
             screen.CloseWithCommand(*button);
         },
         {}},
        {"host request",
         [](LanguageScreen& screen) { screen.OnHostNotification(nullptr, TModalScreen::kCloseNotification); },
         ModalResult::MakeCommand(TModalScreen::kCloseNotification)},
    };
    // Forward previews DE before each way out, so the check that both languages are EN shows the
    // preview was undone.
    for (const auto& c : cases) {
        const RefCounterPtr<LanguageScreen> popup = ShowPopup();
        Click(*popup, "Forward");
        c.leave(*popup);
        EXPECT_EQ(popup->GetResult(), c.result) << c.label;
        EXPECT_FALSE(popup->IsShown()) << c.label;
        EXPECT_EQ(LoaderLanguage(), "EN") << c.label;
        EXPECT_EQ(Locale::GetInstance()->GetCurrentLanguage(), "EN") << c.label;
    }
}

// With Alt held, Enter does not commit, and a click outside does not close. The preview stays DE
// while Locale keeps EN.
TEST_F(LanguageScreenTest, EnterWithAltAndClicksOutsideDoNothing) {
    const RefCounterPtr<LanguageScreen> popup = ShowPopup();
    Click(*popup, "Forward");
    KeyboardInputEventSource keyboard;
    keyboard.PressKey(kKeyAlt, false);
    popup->OnKeyDown(&keyboard, kKeyAnyEnter);
    popup->OnClickOutside({});
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(LoaderLanguage(), "DE");
    EXPECT_EQ(Locale::GetInstance()->GetCurrentLanguage(), "EN");
}

// The screen and the popup are two kinds of their own, each cached once made.
TEST_F(LanguageScreenTest, TheFactoryBuildsTheScreenAndThePopupApart) {
    // A second popup request returns the cached object. The screen request builds a separate
    // object of kind Screen under the Screens path.
    StandardScreenFactory& factory = manager->GetStandardScreens();
    RefCounterPtr<LanguageScreen> popup;
    ASSERT_TRUE(factory.CreateLanguagePopup(popup));
    RefCounterPtr<LanguageScreen> again;
    ASSERT_TRUE(factory.CreateLanguagePopup(again));
    EXPECT_EQ(again.Get(), popup.Get());
    EXPECT_EQ(popup->GetDescription().kind, ScreenKind::Popup);
    EXPECT_EQ(popup->GetDescription().GetPath(), "framework/Popups/Language");

    ScreenRefCounterPtr<Screen> screen;
    ASSERT_TRUE(factory.CreateScreen(StandardScreenKind::Language, ProgressInfo(), screen));
    const auto* language = dynamic_cast<LanguageScreen*>(screen.Get());
    ASSERT_NE(language, nullptr);
    EXPECT_NE(language, popup.Get());
    EXPECT_EQ(language->GetDescription().kind, ScreenKind::Screen);
    EXPECT_EQ(language->GetDescription().GetPath(), "framework/Screens/Language");
}

}  // namespace
}  // namespace kol
