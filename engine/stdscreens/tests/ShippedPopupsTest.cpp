// The engine's message box, settings and language popups, the language
// screen and the cursor layer as the game ships them: each is made from the
// data the build lays out beside the game's executable, in every language,
// and drawn on the software device without a logged problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/core/app/PersistLocaleImpl.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/stdscreens/ConfirmVideoModeScreen.h"
#include "engine/stdscreens/CursorScreen.h"
#include "engine/stdscreens/LanguageScreen.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/ShippedScreenFixture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TCursor.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TText.h"

namespace kol {
namespace {

// Each popup test is repeated for every language listed here.
constexpr const char* kLanguages[] = {"EN", "DE"};

class ShippedPopupsTest : public testing::ShippedScreenFixture {
protected:
    // The languages of the shipped settings, each player with their own.
    ShippedPopupsTest() {
        // The base fixture is constructed first, so the locale is read from the fresh data copy
        // before any test body runs.
        PersistLocaleImpl languages("framework/Locale");
        Locale::GetInstance()->Initialize(languages);
    }
};

// Only the text and the buttons vary between the messages these tests build; every other argument
// is the same for all of them.
MessageDescription MakeMessage(const std::string& text, std::vector<int32_t> buttons) {
    return MessageDescription("Ombrion", text, std::move(buttons), kMessageButtonCancel, std::string());
}

TEST_F(ShippedPopupsTest, TheMessageBoxGrowsWithItsTextAndCentresItsButtonRow) {
    const struct Case {
        const char* name;
        std::vector<int32_t> buttons;
        std::vector<std::string> shown;
    } cases[] = {
        {"ok", {kMessageButtonOk}, {"OK"}},
        {"yes_no", {kMessageButtonYes, kMessageButtonNo}, {"Yes", "No"}},
        {"ok_cancel", {kMessageButtonOk, kMessageButtonCancel}, {"OK", "Cancel"}},
    };
    const std::string shortText = "Quit the game?";
    const std::string longText =
        "The city's lights have gone out. Only the glowing stones can bring them back, one row at a time, "
        "before the night is over and the morning comes.";
    for (const char* language : kLanguages) {
        // The pattern is built once per language, and each Create below makes a new message screen
        // from it.
        MessageScreen& pattern = MakeStandardScreen<MessageScreen>(StandardScreenKind::Message, language);
        // The pattern holds all four buttons, while Create keeps only the case's buttons, in the
        // case's order.
        ExpectButtons(pattern.GetObjects(), {"OK", "Yes", "No", "Cancel"});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            const RefCounterPtr<MessageScreen> small = pattern.Create(MakeMessage(shortText, c.buttons));
            const RefCounterPtr<MessageScreen> tall = pattern.Create(MakeMessage(longText, c.buttons));
            std::vector<std::string> shown;
            for (const RefCounterPtr<TButton>& button : tall->GetRowButtons()) {
                shown.push_back(button->GetId());
            }
            EXPECT_EQ(shown, c.shown);
            const FloatRect smallBounds = small->GetBounds();
            const FloatRect tallBounds = tall->GetBounds();
            // The long text must make the box more than 20 units taller than the short one, not
            // merely as tall.
            EXPECT_GT(tallBounds.bottom - tallBounds.top, smallBounds.bottom - smallBounds.top + 20.0f);
            // The row lies inside the box, below the text.
            const FloatRect text =
                Find<TText>(tall->GetObjects(), "Message")->GetTextGraphic().GetBounds(true);
            // Each row button must start at or below the text's bottom and lie inside the box on
            // the left, right and bottom.
            for (const RefCounterPtr<TButton>& button : tall->GetRowButtons()) {
                const FloatRect row = button->GetBounds();
                EXPECT_GE(row.top, text.bottom);
                EXPECT_GE(row.left, tallBounds.left);
                EXPECT_LE(row.right, tallBounds.right);
                EXPECT_LE(row.bottom, tallBounds.bottom);
            }
            tall->Update();
            // Only the tall message is checked for centring and drawn.
            ExpectCentredPopup(*tall, std::string("message_") + c.name + "_" + language);
        }
    }
    // This covers every language and every case.
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The texts the engine's code asks for by id, outside any layout: the
// attention box, the display mode question, the menu's exit question and the
// player popups' notices.
TEST_F(ShippedPopupsTest, TheTextsTheCodeAsksForAreThereInEveryLanguage) {
    const struct Case {
        const char* id;
        const char* english;
        const char* german;
    } cases[] = {
        {"Common/Attention", "Attention", "Achtung"},
        {"Errors/FullScreenSwitch", "full screen", "Vollbild"},
        {"Popups/ConfirmVideoMode/Header", "Display mode", "Anzeigemodus"},
        {"Common/Question", "Question", "Frage"},
        {"Messages/GameExit", "leave", "verlassen"},
        {"Messages/ExistingPlayer", "exists", "gibt es schon"},
        {"Messages/MaximumProfileNumber", "no room", "kein Platz"},
        {"Errors/GameDataCorrupted", "damaged", "beschädigt"},
        {"Errors/NoSoundcard", "sound", "Ton"},
        {"Common/CheatInputCaption", "Cheat", "Cheat"},
        {"DefaultPlayerName", "Player", "Spieler"},
    };
    for (const Case& c : cases) {
        // The language is switched on the resource loader before each lookup, and its expected
        // fragment is paired with it.
        for (const auto& [language, expected] : {std::pair{"EN", c.english}, std::pair{"DE", c.german}}) {
            ResourceLoader::GetInstance()->SetLanguageId(language);
            bool found = false;
            const std::string text = GetText(c.id, &found);
            EXPECT_TRUE(found) << c.id << " " << language;
            // The text only has to contain the fragment, so "Errors/FullScreenSwitch" passes with
            // any sentence that holds "full screen".
            EXPECT_NE(text.find(expected), std::string::npos) << c.id << " " << language << ": " << text;
        }
    }
}

TEST_F(ShippedPopupsTest, TheDisplayModeQuestionCountsDownInItsText) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        ResourceLoader::GetInstance()->SetLanguageId(language);
        // The question is made directly from the message layout and its own layout path, not
        // through the standard screen factory.
        const auto question = MakeRef<impl::ConfirmVideoModeScreen>(
            "framework/Popups/Message", "framework/Popups/ConfirmVideoMode", context, ProgressInfo());
        question->Update();
        const std::string text = Find<TText>(question->GetObjects(), "Message")->GetTextGraphic().GetText();
        // A placeholder left in braces fails the first check, and the second looks for the count
        // 15 in the text.
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_NE(text.find("15"), std::string::npos) << text;
        std::vector<std::string> shown;
        for (const RefCounterPtr<TButton>& button : question->GetRowButtons()) {
            shown.push_back(button->GetId());
        }
        // Only Yes and No are in the row, in that order.
        EXPECT_EQ(shown, (std::vector<std::string>{"Yes", "No"}));
        ExpectCentredPopup(*question, std::string("confirm_video_mode_") + language);
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ShippedPopupsTest, TheSettingsOfferFullScreenTheVolumesAndTheLanguage) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        SettingsScreen& settings = MakeStandardScreen<SettingsScreen>(StandardScreenKind::Settings, language);
        const TObjectList& objects = settings.GetObjects();
        EXPECT_TRUE(Find<TCheckBox>(objects, "Fullscreen"));
        for (const char* volume : {"MusicVolume", "SoundVolume"}) {
            EXPECT_TRUE(Find<TSlider>(objects, volume));
        }
        // Resolution is only looked for, while these three also have their captions checked.
        ExpectButtons(objects, {"Language", "OK", "Cancel"});
        EXPECT_TRUE(Find<TButton>(objects, "Resolution"));
        EXPECT_TRUE(Find<TButton>(objects, "Language")->IsEnabled());
        for (const char* label :
             {"Title", "FullscreenLabel", "DisplayModeLabel", "MusicLabel", "SoundLabel", "LanguageLabel"}) {
            ExpectTextFound(Find<TText>(objects, label).Get());
        }
        // After the refresh and one update, the label holds the mode in force; only an "x" in it
        // is checked.
        settings.RefreshControls();
        settings.Update();
        const std::string mode = Find<TText>(objects, "ResolutionLabel")->GetTextGraphic().GetText();
        EXPECT_NE(mode.find("x"), std::string::npos) << mode;
        ExpectCentredPopup(settings, std::string("settings_") + language);
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The list shows at most six rows, one row background each, the mode in
// force checked and the others not.
TEST_F(ShippedPopupsTest, TheDisplayModeListShowsSixModesAtATimeWithTheModeInForceChecked) {
    SettingsScreen& settings = MakeStandardScreen<SettingsScreen>(StandardScreenKind::Settings, "EN");
    // The dropdown is asserted to exist before it is shown and updated.
    impl::ResolutionDropdown* list = settings.GetDropdown();
    ASSERT_NE(list, nullptr);
    list->Show(0);
    list->Update();
    const int count = static_cast<int>(list->GetModes().size());
    // More than one mode is needed so that both checked and unchecked rows occur.
    ASSERT_GT(count, 1);
    // Backgrounds are capped at six, so 9 modes give 6 and 4 modes give 4.
    EXPECT_EQ(static_cast<int>(list->GetBackgrounds().size()), std::min(count, 6));
    ASSERT_GE(list->GetSelectedIndex(), 0);
    // Every mode is checked, including rows past the sixth: a row is checked exactly when it is
    // the selected index, and its text holds an "x".
    for (int row = 0; row < count; ++row) {
        EXPECT_EQ(list->GetRowBox(row).IsChecked(), row == list->GetSelectedIndex()) << row;
        EXPECT_NE(list->GetRowText(row).GetTextGraphic().GetText().find("x"), std::string::npos) << row;
    }
    ExpectCentredPopup(*list, "resolution_list");
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ShippedPopupsTest, TheLanguageChoicePagesToTheOtherLanguagesName) {
    const struct Case {
        StandardScreenKind kind;
        const char* name;
    } cases[] = {{StandardScreenKind::LanguagePopup, "language_popup"},
                 {StandardScreenKind::Language, "language_screen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the popup and the full-screen choice start in English.
        LanguageScreen& choice = MakeStandardScreen<LanguageScreen>(c.kind, "EN");
        ExpectButtons(choice.GetObjects(), {"Back", "Forward", "OK", "Cancel"});
        ExpectTextFound(Find<TText>(choice.GetObjects(), "Title").Get());
        EXPECT_EQ(Find<TText>(choice.GetObjects(), "Name")->GetDisplayText(), "English");
        choice.Update();
        // The popup must be centred, while the full-screen variant must leave no pixel in the
        // clear colour.
        if (c.kind == StandardScreenKind::LanguagePopup) {
            ExpectCentredPopup(choice, std::string(c.name) + "_EN");
        } else {
            EXPECT_TRUE(Covers(Draw(choice, std::string(c.name) + "_EN")));
        }

        // Forward pages from English to German, and the title is then shown in German too.
        choice.OnButtonClick(*Find<TButton>(choice.GetObjects(), "Forward"));
        choice.Update();
        EXPECT_EQ(Find<TText>(choice.GetObjects(), "Name")->GetDisplayText(), "Deutsch");
        EXPECT_EQ(Find<TText>(choice.GetObjects(), "Title")->GetDisplayText(), "Sprache");
        // The German picture is only drawn, not checked.
        Draw(choice, std::string(c.name) + "_DE");
        choice.OnButtonClick(*Find<TButton>(choice.GetObjects(), "Cancel"));
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ShippedPopupsTest, TheCursorLayerShowsTheDrawnArrowInsteadOfTheSystemCursor) {
    const auto layer = MakeRef<impl::CursorScreen>(context);
    // The mode is switched on before the update that picks the current cursor.
    context->SetCursorMode(CursorMode::On);
    layer->Update();
    ASSERT_NE(layer->GetCurrentCursor(), nullptr);
    EXPECT_EQ(layer->GetCurrentCursor()->GetId(), "CursorStd");
    EXPECT_TRUE(layer->IsCustomCursorShown());
    EXPECT_FALSE(context->GetWindow()->IsSystemCursorShown());
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Every sound the layouts name is an event of the generated sound document.
void CollectSoundNames(const XmlNode& element, std::set<std::string>& out) {
    // The walk is depth-first over child elements only. It also descends into matched elements,
    // and the set drops names that repeat.
    for (RefCounterPtr<XmlNode> child = element.GetFirstChildElement(); child != nullptr;
         child = child->GetNextSiblingElement()) {
        const std::string& name = child->GetName();
        if (name == "SoundMouseover" || name == "SoundPressed" || name == "Event") {
            out.insert(child->GetText());
        }
        CollectSoundNames(*child, out);
    }
}

TEST_F(ShippedPopupsTest, TheSoundsOfTheLayoutsAreEventsOfTheSoundDocument) {
    // The layouts are read from the shipped data root itself, not from the test's copy.
    const RefCounterPtr<XmlNode> layouts =
        XmlFactory::LoadFromFile(std::string(KOL_SHIPPED_DATA_ROOT) + "/GameData/xml/framework.xml");
    std::set<std::string> names;
    CollectSoundNames(*layouts, names);
    // The set must match exactly, so a sound added to or removed from the layouts needs this list
    // changed.
    EXPECT_EQ(names,
              (std::set<std::string>{"click", "hover", "menu_music", "notice", "popup_close", "popup_open"}));
    for (const std::string& name : names) {
        RefCounterPtr<CadiSound> sound;
        // Each name must be creatable by the context's sound engine.
        EXPECT_TRUE(context->GetSoundEngine().CreateSound(name, sound)) << name;
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kol
