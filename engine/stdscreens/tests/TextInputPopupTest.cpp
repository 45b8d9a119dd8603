/*
 * Tests TextInputPopup and the cheat input built on it, through a fixture that runs a screen
 * manager. The constructor writes an empty text project, the layouts and a project holding
 * kInputLayout, then starts the manager. Answers queued with Answer act on each popup as it is
 * shown, typing or pressing keys, while RunInLoop drives the code through the manager's loop.
 * Cases change the debug switch and the project, so the destructor resets the runtime environment
 * and WriteProject clears the resource cache.
 */
#include "engine/stdscreens/TextInputPopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/tests/PlayerScreensTestSupport.h"

namespace kol {
namespace {

using Names = std::vector<std::string>;

// An edit field of 100 (ten characters of the font) and the buttons "OK" and "Back".
constexpr const char* kInputLayout =
    "<Popups><TextInputPopup><Width>300</Width><Height>100</Height><Position>center,center</Position>"
    "<Center>0.5,0.5</Center>"
    "<TText><Caption><Source>Box</Source><Width>200</Width><Text>Type</Text></Caption></TText>"
    "<TEdit><Edit><Source>Box</Source><Width>100</Width><Height>10</Height></Edit></TEdit>"
    "<TButton><OK><Source>gfx/button</Source></OK><Back><Source>gfx/button</Source></Back></TButton>"
    "</TextInputPopup></Popups>";

class TextInputPopupTest : public testing::PlayerScreensFixture {
protected:
    TextInputPopupTest() {
        environment.GetData().WriteGameData("xml/text_project.xml", "<Texts/>");
        WriteLayouts("");
        WriteProject(kInputLayout);
        StartManager();
    }
    // Cases switch debug on, so both switches are reset at the end for the tests that follow.
    ~TextInputPopupTest() override { InitializeRuntimeEnvironment(false, false); }

    void WriteProject(const std::string& elements) const {
        environment.GetData().WriteGameData("xml/project.xml", "<project>" + elements + "</project>");
        // Clearing the cache makes the next popup read the project just written.
        ResourceLoader::GetInstance()->ClearCache();
    }
    std::string RunCheatInput() {
        // "not run" tells a loop that never reached the call apart from an empty answer.
        std::string command = "not run";
        RunInLoop([&] { command = RunCheatInputPopup(*manager); });
        return command;
    }
    static TextInputPopup& Input(Screen& screen) { return dynamic_cast<TextInputPopup&>(screen); }
    // A missing button fails the test under its name and returns an empty pointer.
    static RefCounterPtr<TButton> FindButton(const TextInputPopup& input, const std::string& name) {
        RefCounterPtr<TButton> button;
        EXPECT_TRUE(input.GetObjects().FindObject(name, button)) << name;
        return button;
    }
};

// Cheats are on with the "debug" switch, with "project/Cheats" "Enabled", or
// for the player named "zevodadadize" in any case; otherwise nothing is shown.
TEST_F(TextInputPopupTest, TheCheatInputOpensOnlyWhenCheatsAreOn) {
    struct Case {
        bool debug;
        const char* cheats;
        const char* player;
        bool on;
    };
    // The name match ignores case but must be exact: "zevodadadize2" does not turn cheats on. A
    // "false" value under Cheats is the same as having none.
    const Case cases[] = {
        {false, "", "Bob", false},
        {true, "", "Bob", true},
        {false, "<Cheats><Enabled>true</Enabled></Cheats>", "Bob", true},
        {false, "<Cheats><Enabled>false</Enabled></Cheats>", "Bob", false},
        {false, "", "ZevoDadaDize", true},
        {false, "", "ZEVODADADIZE", true},
        {false, "", "zevodadadize2", false},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.cheats) + " " + c.player + (c.debug ? " debug" : "");
        InitializeRuntimeEnvironment(c.debug, false);
        WriteProject(std::string(kInputLayout) + c.cheats);
        RefCounterPtr<Player> player;
        // Players outlive the loop's cases, so an existing player of the name is reused rather
        // than created again.
        if (!Players().FindPlayer(c.player, std::nullopt, player)) {
            player = Players().CreatePlayer(c.player);
        }
        Players().SetActivePlayer(player);
        answerer->shown.clear();
        // Only an enabled cheat input shows a popup; Escape closes it, so every case expects the
        // same empty command.
        if (c.on) {
            Answer([&](Screen&) { Press(kKeyEscape); });
        }
        EXPECT_EQ(AreCheatsEnabled(), c.on) << label;
        EXPECT_EQ(RunCheatInput(), "") << label;
        EXPECT_EQ(answerer->shown, c.on ? Names{"text input: Cheat"} : Names{}) << label;
    }
}

// The field is twice as wide as its layout says for every input, and the
// answer comes in lower case; only "OK" or Enter without Alt answer.
TEST_F(TextInputPopupTest, TheCheatInputDoublesTheFieldAndAnswersInLowerCase) {
    WriteProject(std::string(kInputLayout) + "<Cheats><Enabled>true</Enabled></Cheats>");
    struct Case {
        const char* name;
        std::function<void(TextInputPopup&)> answer;
        std::string command;
    };
    // Mixed case, digits and "!" show that only letters are lowered, so the expected command is
    // "giveme15stones!".
    const std::string typed = "GiveMe15Stones!";
    const Case cases[] = {
        {"enter", [&](TextInputPopup&) { Press(kKeyAnyEnter); }, "giveme15stones!"},
        {"ok", [&](TextInputPopup& input) { input.OnButtonClick(*FindButton(input, "OK")); },
         "giveme15stones!"},
        {"other button", [&](TextInputPopup& input) { input.OnButtonClick(*FindButton(input, "Back")); }, ""},
        {"escape", [&](TextInputPopup&) { Press(kKeyEscape); }, ""},
        {"alt enter",
         [&](TextInputPopup& input) {
             // Alt with Enter must not answer: the popup stays shown and is closed with an empty
             // result so the loop can end.
             Press(kKeyAnyEnter, true);
             EXPECT_TRUE(input.IsShown());
             input.CloseWithResult({});
         },
         ""},
    };
    for (const Case& c : cases) {
        // The layout's width of 100 is expected to be shown as 200 in each case.
        float width = 0.0f;
        Answer([&](Screen& screen) {
            TextInputPopup& input = Input(screen);
            width = input.GetEdit().GetWidth();
            Type(typed);
            EXPECT_EQ(input.GetText(), typed) << c.name;
            c.answer(input);
        });
        EXPECT_EQ(RunCheatInput(), c.command) << c.name;
        EXPECT_FLOAT_EQ(width, 200.0f) << c.name;
    }
    // The doubling is applied to the shown field only; the setting still reads 100.
    EXPECT_EQ(GetSettings("project/Popups/TextInputPopup/TEdit/Edit")->GetFloat("Width", 0.0f), 100.0f);
}

TEST_F(TextInputPopupTest, TheCaptionSurvivesAReloadAndAFinishedClosingTransitionEmptiesTheField) {
    const auto popup = MakeRef<TextInputPopup>(context, ProgressInfo());
    // The text holds "{br}" and is still expected back unchanged after Reload, as the caption's
    // fixed text.
    popup->SetCaption("Your {br}name");
    EXPECT_TRUE(popup->GetCaption().IsFixedText());
    Answer([&](Screen&) {
        Type("abc");
        EXPECT_TRUE(popup->GetEdit().HasFocus());
        Press(kKeyAnyEnter);
    });
    RunInLoop([&] { manager->ShowModal(popup, false, 0.0); });
    // Enter with text typed into the focused field closes with kOk and keeps the text.
    EXPECT_EQ(popup->GetResult().kind, ModalResult::kOk);
    EXPECT_EQ(popup->GetText(), "abc");
    for (const bool opening : {true, false}) {
        // An opening transition leaves the text; a closing one empties it.
        const auto transition = MakeRef<ScreenTransition>(RefCounterPtr<Screen>(popup), opening);
        popup->OnTransitionFinished(*transition);
        EXPECT_EQ(popup->GetText(), opening ? "abc" : "") << opening;
    }

    // Text left in the field is not carried over, while the caption is.
    popup->GetEdit().SetText("left over");
    const ScreenRefCounterPtr<TextInputPopup> held(popup);
    popup->Reload(ProgressInfo());
    ASSERT_NE(held.Get(), popup.Get());
    EXPECT_EQ(held->GetCaption().GetTextGraphic().GetText(), "Your {br}name");
    EXPECT_EQ(held->GetText(), "");
}

TEST_F(TextInputPopupTest, ALayoutWithoutCaptionOrEditCannotBeBuilt) {
    struct Case {
        const char* objects;
        const char* message;
    };
    // The message names the first of Caption and Edit that the layout lacks, with its type.
    const Case cases[] = {
        {"<TEdit><Edit><Source>Box</Source><Width>100</Width></Edit></TEdit>",
         "T-object was not found: check the object name and type. ObjectName = Caption (kol::TText)."},
        {"<TText><Caption><Source>Box</Source></Caption></TText>",
         "T-object was not found: check the object name and type. ObjectName = Edit (kol::TEdit)."},
    };
    for (const Case& c : cases) {
        WriteProject(std::string("<Popups><TextInputPopup>") + c.objects + "</TextInputPopup></Popups>");
        EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<TextInputPopup>(context, ProgressInfo()); }),
                  c.message);
    }
}

}  // namespace
}  // namespace kol
