// The engine's menu, the new-player and select-player popups and the text
// input popup as the game ships them: each is made from the data the build
// lays out beside the game's executable, in every language, checked for its
// texts, its commands and where its objects lie, and drawn on the software
// device without a logged problem. To look at the pictures, name a folder:
//
//   KOL_SHIPPED_PICTURES=/tmp/shipped build/check/engine/stdscreens/kol_stdscreens_tests
//   --gtest_filter='ShippedMenuAndPlayers*'
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/ScreenMusic.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/MenuScreen.h"
#include "engine/stdscreens/NewPlayerScreen.h"
#include "engine/stdscreens/SelectPlayerScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/TextInputPopup.h"
#include "engine/stdscreens/tests/ShippedScreenFixture.h"
#include "engine/ui/MessageDescription.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TEdit.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TMusic.h"
#include "engine/ui/TText.h"

namespace kol {
namespace {

constexpr const char* kLanguages[] = {"EN", "DE"};

class ShippedMenuAndPlayersTest : public testing::ShippedScreenFixture {
protected:
    static PlayerManager& Players() { return *PlayerManager::GetInstance(); }
    static void MakeActivePlayer(const std::string& name) {
        Players().SetActivePlayer(Players().CreatePlayer(name));
    }

    // Every drawn object of the list lies inside the area.
    static void ExpectObjectsInside(const TObjectList& objects, const FloatRect& area) {
        for (const auto& object : objects.GetObjects()) {
            auto* drawn = dynamic_cast<TObject*>(object.Get());
            if (drawn != nullptr && drawn->GetGraphic() != nullptr) {
                EXPECT_TRUE(Contains(area, BoundsOf(*drawn)))
                    << drawn->GetId() << " " << Describe(BoundsOf(*drawn)) << " outside " << Describe(area);
            }
        }
    }
};

// The menu offers exactly what exists: settings, the player change,
// highscores, credits and exit; the first three close it with their names as
// commands, which the game's flow acts on.
TEST_F(ShippedMenuAndPlayersTest, TheMenuOffersItsButtonsOnItsPanelAndSendsTheirCommands) {
    MakeActivePlayer("Ann");
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        MenuScreen& menu = MakeStandardScreen<MenuScreen>(StandardScreenKind::Menu, language);
        const TObjectList& objects = menu.GetObjects();
        std::vector<std::string> buttons;
        for (const auto& object : objects.GetObjects()) {
            if (dynamic_cast<const TButton*>(object.Get()) != nullptr) {
                buttons.push_back(object->GetId());
            }
        }
        EXPECT_EQ(buttons,
                  (std::vector<std::string>{"Settings", "ChangePlayer", "HighScores", "Credits", "Exit"}));
        ExpectButtons(objects, buttons);

        const FloatRect window = menu.GetWorldProjection()->GetWorldView().GetWorldRect();
        ExpectObjectsInside(objects, window);
        const FloatRect panel = Find<TImage>(objects, "Panel")->GetBounds();
        const FloatRect logo = Find<TImage>(objects, "Logo")->GetBounds();
        const FloatRect welcome = Find<TText>(objects, "Welcome1")->GetBounds();
        EXPECT_GE(welcome.top, logo.bottom) << Describe(welcome);
        EXPECT_LE(welcome.bottom, panel.top) << Describe(welcome);
        float top = panel.top;
        for (const std::string& name : buttons) {
            const FloatRect button = Find<TButton>(objects, name)->GetBounds();
            EXPECT_TRUE(Contains(panel, button)) << name << " " << Describe(button);
            EXPECT_GE(button.top, top) << name;
            top = button.bottom;
        }

        menu.Update();
        EXPECT_TRUE(Covers(Draw(menu, std::string("menu_") + language)));
        for (const char* command : {"Settings", "HighScores", "Credits"}) {
            MenuScreen& fresh = MakeStandardScreen<MenuScreen>(StandardScreenKind::Menu, language);
            fresh.OnButtonClick(*Find<TButton>(fresh.GetObjects(), command));
            EXPECT_TRUE(ModalResult::IsCommand(fresh.GetResult(), command)) << command;
        }
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The welcome names the active player, laid out anew at each update, and
// the version line both versions, with no macro left over.
TEST_F(ShippedMenuAndPlayersTest, TheMenuWelcomesThePlayerAndShowsTheVersions) {
    MenuScreen::SetGameVersion(1, 0, 22);
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        MakeActivePlayer(std::string("Ann ") + language);
        MenuScreen& menu = MakeStandardScreen<MenuScreen>(StandardScreenKind::Menu, language);
        const RefCounterPtr<TText> welcome = Find<TText>(menu.GetObjects(), "Welcome1");
        ExpectTextFound(welcome.Get());
        EXPECT_NE(welcome->GetDisplayText().find("{PlayerName}"), std::string::npos);
        menu.Update();
        const float shortWidth = welcome->GetTextGraphic().GetLayout().GetWidth();
        MakeActivePlayer(std::string("Bartholomew ") + language);
        menu.Update();
        EXPECT_GT(welcome->GetTextGraphic().GetLayout().GetWidth(), shortWidth + 40.0f);
        const FloatRect window = menu.GetWorldProjection()->GetWorldView().GetWorldRect();
        EXPECT_TRUE(Contains(window, welcome->GetBounds())) << Describe(welcome->GetBounds());

        const std::string version = Find<TText>(menu.GetObjects(), "Version")->GetTextGraphic().GetText();
        EXPECT_NE(version.find("1.0.22"), std::string::npos) << version;
        EXPECT_NE(version.find("3.1.3"), std::string::npos) << version;
        EXPECT_EQ(version.find('{'), std::string::npos) << version;
        Draw(menu, std::string("menu_welcome_") + language);
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Shown, the menu pushes its music, an event of the generated sound
// document; its closing takes the music off again.
TEST_F(ShippedMenuAndPlayersTest, TheMenuPlaysItsMusicWhileItShows) {
    MenuScreen& menu = MakeStandardScreen<MenuScreen>(StandardScreenKind::Menu, "EN");
    const RefCounterPtr<TMusic> music = Find<TMusic>(menu.GetObjects(), "Music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->GetEvent(), "menu_music");
    RefCounterPtr<CadiSound> sound;
    EXPECT_TRUE(context->GetSoundEngine().CreateSound(music->GetEvent(), sound));
    const RefCounterPtr<Screen> shown(&menu);
    const auto opening = MakeRef<ScreenTransition>(shown, true);
    menu.OnTransitionStarted(*opening);
    menu.OnTransitionFinished(*opening);
    EXPECT_EQ(context->GetScreenMusic().GetStack(), std::vector<std::string>{"menu_music"});
    const auto closing = MakeRef<ScreenTransition>(shown, false);
    menu.OnTransitionStarted(*closing);
    EXPECT_EQ(context->GetScreenMusic().GetStack(), std::vector<std::string>{});
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// A name of sixteen wide letters fits the field, which takes no more than it
// shows; OK stays grayed while the field is empty and makes the typed name
// the active player.
TEST_F(ShippedMenuAndPlayersTest, TheNewPlayerPopupTakesATypedName) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        NewPlayerScreen& popup = MakeStandardScreen<NewPlayerScreen>(StandardScreenKind::NewPlayer, language);
        const TObjectList& objects = popup.GetObjects();
        for (const char* name : {"Title", "Prompt"}) {
            ExpectTextFound(Find<TText>(objects, name).Get());
        }
        ExpectButtons(objects, {"OK", "Cancel"});
        const RefCounterPtr<TButton> confirm = Find<TButton>(objects, "OK");
        TEdit& field = popup.GetNameField();

        EXPECT_TRUE(confirm->GetCore().IsGrayed());
        for (int typed = 0; typed < 40; ++typed) {
            field.OnChar(nullptr, u'W');
        }
        const size_t kept = field.GetText().size();
        EXPECT_GE(kept, 16u) << "a name of sixteen wide letters fits";
        EXPECT_LT(kept, 40u) << "the field holds no more than it shows";
        EXPECT_FALSE(confirm->GetCore().IsGrayed());
        const std::string name = std::string("Clara ") + language;
        field.SetText(name);
        popup.UpdateButtons();
        popup.Update();
        EXPECT_TRUE(Contains(Find<TImage>(objects, "Field")->GetBounds(), BoundsOf(field)))
            << Describe(BoundsOf(field));
        ExpectCentredPopup(popup, std::string("new_player_") + language);

        popup.OnButtonClick(*confirm);
        EXPECT_EQ(popup.GetResult().kind, ModalResult::kOk);
        EXPECT_EQ(Players().GetActivePlayer()->GetName(), name);
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Six rows in the list's well, the players' names in them; the scroll
// buttons beside the rows; the delete question names the player.
TEST_F(ShippedMenuAndPlayersTest, TheSelectPlayerPopupListsSixPlayersInItsWell) {
    const std::vector<std::string> names = {"Aurora", "Basil", "Clara", "Dorian", "Elsa", "Felix", "Greta"};
    for (const std::string& name : names) {
        MakeActivePlayer(name);
    }
    Players().SetActivePlayer(Players().GetPlayers().front());
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        SelectPlayerScreen& popup =
            MakeStandardScreen<SelectPlayerScreen>(StandardScreenKind::SelectPlayer, language);
        const TObjectList& objects = popup.GetObjects();
        ExpectTextFound(Find<TText>(objects, "Title").Get());
        ExpectButtons(objects, {"NewPlayer", "Delete", "OK", "Cancel"});
        popup.Show(0);
        popup.Update();

        const FloatRect well = Find<TImage>(objects, "List")->GetBounds();
        ASSERT_EQ(popup.GetEntryBoxes().size(), 6u);
        ASSERT_EQ(popup.GetEntryTexts().size(), 6u);
        for (size_t row = 0; row < 6; ++row) {
            const RefCounterPtr<TText>& text = popup.GetEntryTexts()[row];
            EXPECT_EQ(text->GetTextGraphic().GetText(), popup.GetPlayers()[row]->GetName()) << row;
            EXPECT_TRUE(Contains(well, text->GetBounds())) << row << " " << Describe(text->GetBounds());
            const FloatRect box = BoundsOf(*popup.GetEntryBoxes()[row]);
            EXPECT_TRUE(Contains(well, box)) << row << " " << Describe(box);
            EXPECT_EQ(popup.GetEntryBoxes()[row]->IsChecked(), row == 0) << row;
        }
        for (const char* name : {"ScrollUp", "ScrollDown"}) {
            const FloatRect scroll = Find<TButton>(objects, name)->GetBounds();
            EXPECT_TRUE(Contains(well, scroll)) << name << " " << Describe(scroll);
        }
        ExpectCentredPopup(popup, std::string("select_player_") + language);

        MessageDescription question;
        ASSERT_TRUE(objects.GetMessageDescription("DeletePlayer", question));
        ASSERT_FALSE(question.header.empty());
        EXPECT_NE(question.header.front(), '?') << question.header;
        EXPECT_NE(question.message.find("{PlayerName}"), std::string::npos) << question.message;
        EXPECT_EQ(question.buttons, (std::vector<int32_t>{kMessageButtonYes, kMessageButtonNo}));
        EXPECT_EQ(question.defaultButton, kMessageButtonNo);
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// A click on a player's name, or anywhere along its row up to the end of the
// name's field, lands on that row's tick box as a click on the box itself
// does, and on no other row's; the scroll buttons beside the rows keep theirs.
TEST_F(ShippedMenuAndPlayersTest, APlayersNameTakesTheClickOfItsTickBox) {
    for (const char* name : {"Aurora", "Basil", "Clara"}) {
        MakeActivePlayer(name);
    }
    SelectPlayerScreen& popup =
        MakeStandardScreen<SelectPlayerScreen>(StandardScreenKind::SelectPlayer, "EN");
    popup.SetActive(true);
    popup.Show(0);
    popup.Update();
    const WorldMapping mapping = popup.GetWorldProjection()->GetMapping(*context->GetWindow());
    // The row whose tick box takes a click at the world point, or -1.
    const auto rowTaking = [&](const FloatPoint& world) {
        const WindowPoint pixel = MapWorldToWindow(world, mapping);
        int32_t taking = -1;
        for (size_t row = 0; row < popup.GetEntryBoxes().size(); ++row) {
            if (popup.GetEntryBoxes()[row]->GetCore().HitTest(pixel.x, pixel.y)) {
                EXPECT_EQ(taking, -1) << "two rows take the click at " << world.x << "," << world.y;
                taking = static_cast<int32_t>(row);
            }
        }
        return taking;
    };
    for (int32_t row = 0; row < 3; ++row) {
        const FloatRect text = popup.GetEntryTexts()[static_cast<size_t>(row)]->GetBounds();
        const FloatRect box = BoundsOf(*popup.GetEntryBoxes()[static_cast<size_t>(row)]);
        const float middle = (text.top + text.bottom) / 2;
        for (const float x :
             {(box.left + box.right) / 2, text.left + 2, (text.left + text.right) / 2, text.right - 2}) {
            EXPECT_EQ(rowTaking({x, middle}), row) << "row " << row << " at x " << x;
        }
    }
    for (const char* name : {"ScrollUp", "ScrollDown"}) {
        const FloatRect scroll = Find<TButton>(popup.GetObjects(), name)->GetBounds();
        EXPECT_EQ(rowTaking({(scroll.left + scroll.right) / 2, (scroll.top + scroll.bottom) / 2}), -1)
            << name;
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The cheat input's doubled field still lies in the drawn field; OK answers
// with the typed text, Cancel with nothing.
TEST_F(ShippedMenuAndPlayersTest, TheTextInputPopupTakesACheatCode) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        ResourceLoader::GetInstance()->SetLanguageId(language);
        const struct Case {
            const char* button;
            int32_t kind;
        } cases[] = {{"OK", ModalResult::kOk}, {"Cancel", ModalResult::kNone}};
        for (const Case& c : cases) {
            const auto popup = MakeRef<TextInputPopup>(context, ProgressInfo());
            screen = popup;
            popup->SetCaption(GetText("Common/CheatInputCaption"));
            TEdit& edit = popup->GetEdit();
            edit.SetWidth(edit.GetWidth() * 2.0f);
            edit.SetText("reveal");
            const TObjectList& objects = popup->GetObjects();
            ExpectButtons(objects, {"OK", "Cancel"});
            popup->Show(0);
            popup->Update();
            EXPECT_TRUE(Contains(Find<TImage>(objects, "Field")->GetBounds(), BoundsOf(edit)))
                << Describe(BoundsOf(edit));
            ExpectCentredPopup(*popup, std::string("text_input_") + language);

            popup->OnButtonClick(*Find<TButton>(objects, c.button));
            EXPECT_EQ(popup->GetResult().kind, c.kind) << c.button;
        }
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kol
