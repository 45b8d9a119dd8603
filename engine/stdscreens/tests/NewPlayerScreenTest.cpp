/*
 * Tests the popup that creates a player profile from a typed name. A confirmed name is trimmed of
 * outer spaces, created and made active, and any failure leaves the popup open. Each test queues
 * answers on the fixture's answerer, shows the popup modally inside a loop frame through ShowPopup
 * or RunInLoop, and checks the result, the players and the list of shown popups. The answers are
 * used in the order the popups appear, so a message box raised inside a key press takes the next
 * queued answer while the first answer is still running.
 */
#include "engine/stdscreens/NewPlayerScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/FrameworkUserSettings.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/PlayerScreensTestSupport.h"

namespace kol {
namespace {

using Names = std::vector<std::string>;

// A name field of 200 (20 characters of the font), "OK" and "Cancel".
constexpr const char* kLayout =
    "<NewPlayer><Width>400</Width><Height>200</Height><Position>center,center</Position>"
    "<Center>0.5,0.5</Center>"
    "<TEdit><Edit><Source>Box</Source><Width>200</Width><Height>10</Height>"
    "<Position>left+20,top+20</Position></Edit></TEdit>"
    "<TButton><OK><Source>gfx/button</Source><Position>left+20,top+100</Position></OK>"
    "<Cancel><Source>gfx/button</Source><Position>left+200,top+100</Position></Cancel></TButton>"
    "</NewPlayer>";

class NewPlayerScreenTest : public testing::PlayerScreensFixture {
protected:
    NewPlayerScreenTest() {
        // The layout has to be written before StartManager makes the context, and the factory
        // reads it when it builds the popup.
        WriteLayouts(kLayout);
        StartManager();
        EXPECT_TRUE(manager->GetStandardScreens().CreateNewPlayerScreen(popup));
    }

    // Shows the popup with the initial name; answers runs once it is open.
    ModalResult ShowPopup(const std::string& initialName, bool cancelAllowed) {
        popup->SetInitialName(initialName);
        popup->SetCancelAllowed(cancelAllowed);
        // Without this call the gray state of the buttons would still reflect the previous name
        // and cancel setting when the popup opens.
        popup->UpdateButtons();
        // RunInLoop returns only after the modal popup and any message boxes it raised have
        // closed.
        RunInLoop([&] { manager->ShowModal(popup, true, 0.0); });
        return popup->GetResult();
    }
    bool IsGrayed(const char* name) const {
        RefCounterPtr<TButton> button;
        // A missing button is reported with its name, and the null check then keeps the call from
        // dereferencing it.
        EXPECT_TRUE(popup->GetObjects().FindObject(name, button)) << name;
        return button && button->GetCore().IsGrayed();
    }

    RefCounterPtr<NewPlayerScreen> popup;
};

TEST_F(NewPlayerScreenTest, ATypedNameIsCreatedWithoutOuterSpacesAndBecomesActive) {
    bool focused = false;
    Answer([&](Screen&) {
        focused = popup->GetNameField().HasFocus();
        // "  Bob " is typed with outer spaces, and the profile must end up named "Bob".
        Type("  Bob ");
        Press(kKeyAnyEnter);
    });
    const ModalResult result = ShowPopup("", true);

    EXPECT_TRUE(focused);
    EXPECT_EQ(result.kind, ModalResult::kOk);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(PlayerNames(), Names{"Bob"});
    EXPECT_EQ(Players().GetActivePlayer()->GetName(), "Bob");
    // The field is empty when the popup is shown, because the initial name was "".
    EXPECT_EQ(answerer->shown, Names{"new player: "});
}

// The data set a window; a second player starts from it and not from a mode
// nobody chose, so that creating it switches nothing.
TEST_F(NewPlayerScreenTest, ASecondPlayerStartsInTheWindowModeOfTheData) {
    // With "Ann" already active, the new player is a second player, which is the case where a
    // window mode could be inherited or defaulted.
    Players().SetActivePlayer(Players().CreatePlayer("Ann"));
    ASSERT_FALSE(context->GetWindow()->IsFullScreen());
    Answer([&](Screen&) {
        Type("Bob");
        Press(kKeyAnyEnter);
    });
    ASSERT_EQ(ShowPopup("", true).kind, ModalResult::kOk);

    ASSERT_EQ(Players().GetActivePlayer()->GetName(), "Bob");
    EXPECT_FALSE(context->GetWindow()->IsFullScreen());
    EXPECT_FALSE(FrameworkUserSettings(Players().GetActivePlayer()).GetFullscreen(true));
}

TEST_F(NewPlayerScreenTest, ATakenNameInAnyCaseIsShownAndThePopupStaysOpenWithTheName) {
    Players().CreatePlayer("Bob");
    // The message box runs inside the key press.
    Answer([&](Screen&) {
        // The name " bOB" matches the existing "Bob" regardless of case, so Enter raises the
        // message box. The box is closed by the next queued answer before Press returns.
        Press(kKeyAnyEnter);
        EXPECT_TRUE(popup->IsShown());
        EXPECT_EQ(popup->GetNameField().GetText(), " bOB");
        // The popup is still open after the box closes, and Escape now cancels it, so the result
        // is kNone.
        Press(kKeyEscape);
    });
    Answer(CloseWith(ModalResult::kOk));
    const ModalResult result = ShowPopup(" bOB", true);

    EXPECT_EQ(result.kind, ModalResult::kNone);
    // There are two spaces after the colon: one is the separator and the other is the leading
    // space of the name.
    EXPECT_EQ(answerer->shown, (Names{"new player:  bOB", "message: Name taken"}));
    EXPECT_EQ(PlayerNames(), Names{"Bob"});
}

// The initial name fills the field at each showing and is forgotten on closing.
TEST_F(NewPlayerScreenTest, TheInitialNameFillsTheFieldOnlyForOneShowing) {
    Answer([&](Screen&) { Press(kKeyEscape); });
    ShowPopup("Anna", true);
    EXPECT_EQ(popup->GetInitialName(), "");
    Answer([&](Screen&) { Press(kKeyEscape); });
    // This showing calls ShowModal without SetInitialName, so the field starts empty.
    RunInLoop([&] { manager->ShowModal(popup, true, 0.0); });
    EXPECT_EQ(answerer->shown, (Names{"new player: Anna", "new player: "}));
}

// Keys: either Enter key confirms once, through the code that follows both,
// unless Alt is held; Escape cancels only when cancelling is allowed.
TEST_F(NewPlayerScreenTest, EnterConfirmsWithoutAltAndEscapeCancelsOnlyWhenAllowed) {
    struct Case {
        const char* name;
        EngineKeyCode key;
        bool alt;
        bool cancelAllowed;
        bool closes;
    };
    const Case cases[] = {
        {"enter", kKeyEnter, false, false, true},
        {"keypad enter", kKeyPadEnter, false, true, true},
        {"alt enter", kKeyEnter, true, true, false},
        {"escape allowed", kKeyEscape, false, true, true},
        {"escape refused", kKeyEscape, false, false, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Each case gets its own name (Player1 to Player5), so a player created by an earlier case
        // never makes a later name taken.
        const std::string name = "Player" + std::to_string(++number);
        bool closed = true;
        Answer([&](Screen&) {
            Press(c.key, c.alt);
            closed = !popup->IsShown();
            if (!closed) {
                // The popup stayed open, so it is closed here with an empty result, letting
                // ShowPopup return.
                popup->CloseWithResult({});
            }
        });
        ShowPopup(name, c.cancelAllowed);
        EXPECT_EQ(closed, c.closes) << c.name;
        RefCounterPtr<Player> found;
        // For example, "alt enter" leaves the popup open and "escape allowed" closes it without
        // confirming, so only the two Enter cases that close it create their player.
        const bool confirmed = c.key != kKeyEscape && c.closes;
        EXPECT_EQ(Players().FindPlayer(name, std::nullopt, found), confirmed) << c.name;
    }
}

// "OK" is grayed while the name is empty, only spaces or longer than a field
// takes; "Cancel" while cancelling is not allowed. Enter then does nothing.
TEST_F(NewPlayerScreenTest, TheButtonsAreGrayedWhileTheirStepIsNotPossible) {
    struct Case {
        std::string name;
        bool cancelAllowed;
        bool okGrayed;
        bool cancelGrayed;
    };
    // A name of exactly kMaxTypedLength characters is accepted, one more grays OK. " a " has a
    // letter, so its spaces do not gray OK.
    const Case cases[] = {
        {"", true, true, false},
        {"   ", false, true, true},
        {std::string(TEdit::kMaxTypedLength + 1, 'x'), true, true, false},
        {std::string(TEdit::kMaxTypedLength, 'x'), false, false, true},
        {" a ", true, false, false},
    };
    for (const Case& c : cases) {
        popup->GetNameField().SetText(c.name);
        popup->SetCancelAllowed(c.cancelAllowed);
        popup->UpdateButtons();
        EXPECT_EQ(IsGrayed("OK"), c.okGrayed) << c.name;
        EXPECT_EQ(IsGrayed("Cancel"), c.cancelGrayed) << c.name;
    }
    Answer([&](Screen&) {
        Press(kKeyAnyEnter);
        EXPECT_TRUE(popup->IsShown());
        popup->CloseWithResult({});
    });
    // With only spaces and cancelling refused, both buttons are grayed, so Enter leaves the popup
    // open and the answer closes it directly.
    ShowPopup("   ", false);
    EXPECT_TRUE(Players().GetPlayers().empty());
}

TEST_F(NewPlayerScreenTest, TypingRegraysTheConfirmButtonAfterEveryCharacter) {
    std::vector<bool> grayed;
    Answer([&](Screen&) {
        grayed.push_back(IsGrayed("OK"));
        for (const char* typed : {" ", "a"}) {
            Type(typed);
            grayed.push_back(IsGrayed("OK"));
        }
        Press(kKeyEscape);
    });
    ShowPopup("", true);
    // The three values are for the empty field, then " " (spaces only), then " a".
    EXPECT_EQ(grayed, (std::vector<bool>{true, true, false}));
}

// Blocks the player list file, as soon as a player was created, with a
// folder in its place: the activation that follows cannot be saved.
class ListBlocker : public PlayerManagerEventSink {
public:
    explicit ListBlocker(std::filesystem::path list) : list_(std::move(list)) {}
    // Fires right after creation, so the creation succeeds but saving the activation that follows
    // fails.
    void OnPlayerCreated(PlayerManager& /*manager*/, const RefCounterPtr<Player>& /*player*/) override {
        Block();
    }
    void Block() const {
        // A directory with a child in place of the file makes writing the list file fail.
        std::filesystem::remove_all(list_);
        std::filesystem::create_directories(list_ / "blocker");
    }

private:
    std::filesystem::path list_;
};

// While the list file cannot be written, the creation or the activation
// fails: the error is shown, the popup stays open with no new profile, and
// the same name works once saving works again.
TEST_F(NewPlayerScreenTest, AProfileThatCannotBeSavedKeepsThePopupOpenForARetry) {
    const std::filesystem::path list = Players().GetUserDataFolder() + "/PlayerManager.xml";
    ListBlocker blocker(list);
    struct Case {
        const char* name;
        bool blockedOnCreation;
    };
    // "Bob" is blocked only after its creation, while "Cat" is blocked before anything is written.
    const Case cases[] = {{"Bob", false}, {"Cat", true}};
    Names created;
    for (const Case& c : cases) {
        std::string shownError;
        EventSubscription blocking;
        if (c.blockedOnCreation) {
            blocker.Block();
        } else {
            // The sink is subscribed only for the case that blocks on creation. The blocked-before
            // case has already blocked the file above.
            blocking = EventSubscription(Players(), static_cast<PlayerManagerEventSink*>(&blocker));
        }
        Answer([&](Screen&) {
            // The first Enter fails, and the message box it raises takes the second answer, which
            // records the error and closes the box with OK.
            Press(kKeyAnyEnter);
            EXPECT_TRUE(popup->IsShown()) << c.name;
            // Even when the player was created before saving failed, the failed attempt leaves no
            // new profile behind.
            EXPECT_EQ(PlayerNames(), created) << c.name;
            // Unsubscribing and removing the blocker folder let the second Enter save, and it
            // closes the popup with OK.
            blocking.Reset();
            std::filesystem::remove_all(list);
            Press(kKeyAnyEnter);
        });
        Answer([&](Screen& box) {
            shownError = dynamic_cast<MessageScreen&>(box).GetMessage().message;
            dynamic_cast<TModalScreen&>(box).CloseWithResult({ModalResult::kOk, {}});
        });
        const ModalResult result = ShowPopup(c.name, true);

        created.emplace_back(c.name);
        EXPECT_FALSE(shownError.empty()) << c.name;
        EXPECT_EQ(result.kind, ModalResult::kOk) << c.name;
        EXPECT_EQ(PlayerNames(), created) << c.name;
        EXPECT_EQ(Players().GetActivePlayer()->GetName(), c.name);
    }
}

// The factory's cached screen follows the replacement.
TEST_F(NewPlayerScreenTest, AReloadKeepsTheTypedTextTheFocusAndTheCancellingRule) {
    for (const bool focused : {false, true}) {
        ASSERT_TRUE(manager->GetStandardScreens().CreateNewPlayerScreen(popup));
        popup->GetNameField().SetText("Zed");
        if (focused) {
            popup->GetNameField().Focus();
        }
        popup->SetCancelAllowed(false);
        // The reload replaces the screen, and the factory's cached instance must follow it.
        popup->Reload(ProgressInfo());

        RefCounterPtr<NewPlayerScreen> rebuilt;
        ASSERT_TRUE(manager->GetStandardScreens().CreateNewPlayerScreen(rebuilt));
        ASSERT_NE(rebuilt, popup);
        // IsGrayed reads popup, so it has to point at the rebuilt screen, which the next iteration
        // also starts from.
        popup = rebuilt;
        EXPECT_EQ(rebuilt->GetNameField().GetText(), "Zed");
        EXPECT_EQ(rebuilt->GetNameField().HasFocus(), focused);
        EXPECT_FALSE(rebuilt->IsCancelAllowed());
        // Cancel is grayed because cancelling was refused before the reload, and OK is enabled
        // because "Zed" is a valid name.
        EXPECT_TRUE(IsGrayed("Cancel"));
        EXPECT_FALSE(IsGrayed("OK"));
    }
}

TEST_F(NewPlayerScreenTest, ALayoutWithoutTheNameFieldOrTheConfirmButtonCannotBeBuilt) {
    struct Case {
        const char* layout;
        const char* message;
    };
    const Case cases[] = {
        {"<NewPlayer><TButton><OK><Source>gfx/button</Source></OK></TButton></NewPlayer>",
         "T-object was not found: check the object name and type. ObjectName = Edit (kol::TEdit)."},
        {"<NewPlayer><TEdit><Edit><Source>Box</Source><Width>100</Width></Edit></TEdit></NewPlayer>",
         "T-object was not found: check the object name and type. ObjectName = OK (kol::TButton)."},
    };
    for (const Case& c : cases) {
        WriteLayouts(c.layout);
        EXPECT_EQ(testing::ThrownMessage([&] {
                      // The constructor throws when an object the popup needs is missing from the
                      // layout.
                      MakeRef<NewPlayerScreen>(*manager, "framework/Popups/NewPlayer", ProgressInfo());
                  }),
                  c.message);
    }
}

}  // namespace
}  // namespace kol
