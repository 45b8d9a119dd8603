/*
 * Builds a menu screen for tests on top of the player-popup fixture. StartMenu writes the
 * NewPlayer and SelectPlayer popups and a Menu layout, starts the manager, and asks the standard
 * screen factory for the Menu kind. ShowMenu, Button and Click all work on the `menu` field, so
 * StartMenu must run before any of them.
 */
#pragma once

#include <string>

#include "engine/stdscreens/MenuScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/PlayerScreensTestSupport.h"

namespace kol::testing {

// The menu's layout "framework/Screens/Menu" with the player popups beside
// it: the buttons "ChangePlayer", "Exit", "MoreGames", "Play", "NewsLetter",
// "RateGame", "FBConnect" and "FBDisconnect", the texts "Welcome1" and,
// with a version text, "Version".
class MenuScreenFixture : public PlayerScreensFixture {
protected:
    // An empty versionText leaves the Version text out of the layout entirely; any other value
    // becomes that text's content.
    void StartMenu(const std::string& versionText = "") {
        std::string buttons;
        for (const char* name : {"ChangePlayer", "Exit", "MoreGames", "Play", "NewsLetter", "RateGame",
                                 "FBConnect", "FBDisconnect"}) {
            // Each name becomes an element of its own, such as
            // `<Play><Source>gfx/button</Source></Play>`, inside the menu's TButton group.
            buttons += std::string("<") + name + "><Source>gfx/button</Source></" + name + ">";
        }
        const std::string version =
            versionText.empty() ? ""
                                : "<Version><Source>Box</Source><Text>" + versionText + "</Text></Version>";
        WriteLayouts(
            "<NewPlayer><TEdit><Edit><Source>Box</Source><Width>200</Width><Height>10</Height></Edit></TEdit>"
            "<TButton><OK><Source>gfx/button</Source></OK><Cancel><Source>gfx/button</Source></Cancel>"
            "</TButton></NewPlayer>"
            "<SelectPlayer><TCheckBox><Entry><Source>gfx/box</Source></Entry></TCheckBox>"
            "<TText><Entry><Source>Box</Source><Width>200</Width></Entry></TText>"
            "<TButton><OK><Source>gfx/button</Source></OK><Cancel><Source>gfx/button</Source></Cancel>"
            "</TButton></SelectPlayer>",
            "<Menu><TButton>" + buttons +
                "</TButton><TText><Welcome1><Source>Box</Source><Text>Hello {PlayerName}</Text></Welcome1>" +
                version + "</TText></Menu>");
        // The manager starts only after both layouts are written, and the menu is then made
        // through its factory.
        StartManager();
        ScreenRefCounterPtr<Screen> screen;
        EXPECT_TRUE(
            manager->GetStandardScreens().CreateScreen(StandardScreenKind::Menu, ProgressInfo(), screen));
        // A factory result of another type gives a null menu here; the EXPECT_TRUE below records
        // that but does not stop the test.
        menu = RefCounterPtr<MenuScreen>(dynamic_cast<MenuScreen*>(screen.Get()));
        EXPECT_TRUE(menu);
    }
    ModalResult ShowMenu() {
        // ShowModal runs inside RunInLoop, and the result is read only after the loop returns.
        RunInLoop([&] { manager->ShowModal(menu, false, 0.0); });
        return menu->GetResult();
    }
    RefCounterPtr<TButton> Button(const std::string& name) const {
        RefCounterPtr<TButton> button;
        // A name missing from the layout fails the expectation with that name and returns an empty
        // pointer.
        EXPECT_TRUE(menu->GetObjects().FindObject(name, button)) << name;
        return button;
    }
    // Dereferences Button's result, so the name must exist in the layout.
    void Click(const std::string& name) const { menu->OnButtonClick(*Button(name)); }

    // Null until StartMenu sets it.
    RefCounterPtr<MenuScreen> menu;
};

}  // namespace kol::testing
