#include "game/shell/SettingsScreenController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/ui/MessageDescription.h"
#include "game/shell/ShellLevelSettings.h"
#include "game/shell/tests/settings/PlayModeTestBed.h"

namespace Ombrion {
namespace {

constexpr const char* kSettings = "popup framework/Popups/Settings";

// The mode panel as the player sees it.
struct ModeView {
    bool timedBackground = false;
    bool zenBackground = false;

    friend bool operator==(const ModeView&, const ModeView&) = default;
};

std::ostream& operator<<(std::ostream& out, const ModeView& view) {
    return out << "{timed background " << view.timedBackground << ", zen background " << view.zenBackground
               << "}";
}

ModeView ViewOf(const kol::TModalScreen& popup) {
    return {testing::FindIn<kol::TImage>(popup, "ModeBackgroundTimed").IsEnabled(),
            testing::FindIn<kol::TImage>(popup, "ModeBackgroundZen").IsEnabled()};
}

class SettingsScreenControllerTest : public testing::PlayModeTestBed {
protected:
    // Runs the settings as the main menu (false) or a level's pause menu (true) runs them.
    kol::ModalResult Run(bool inLevel) {
        kol::ModalResult result;
        RunInLoop([&] {
            SettingsScreenController controller(manager, bed.GetStatePtr());
            result = controller.Run(inLevel);
        });
        return result;
    }
    // Steps in the settings popup, each in a frame of its own while the popup
    // stays open; the view of the mode panel is read after each.
    void AnswerSettings(std::vector<std::function<void(kol::TModalScreen&)>> steps) {
        Answer([this, steps](kol::TModalScreen& popup) {
            views.push_back(ViewOf(popup));
            PlayFrom(popup, steps, 0);
        });
    }

    // The view when the popup showed, then after each step but the last.
    std::vector<ModeView> views;

private:
    void PlayFrom(kol::TModalScreen& popup, const std::vector<std::function<void(kol::TModalScreen&)>>& steps,
                  size_t index) {
        steps[index](popup);
        if (index + 1 < steps.size()) {
            views.push_back(ViewOf(popup));
            EXPECT_EQ(popup.GetResult(), kol::ModalResult{}) << "a mode button closed the settings";
            screen->actions.emplace_back([this, &popup, steps, index] { PlayFrom(popup, steps, index + 1); });
        }
    }
};

std::function<void(kol::TModalScreen&)> Click(const std::string& button) {
    return [button](kol::TModalScreen& popup) { testing::ClickButton(popup, button); };
}

const ModeView kTimedView{true, false};
const ModeView kZenView{false, true};

// The mode buttons inside a level and in the main menu: a change inside a
// level asks first and is made only on Yes; the main menu never asks;
// clicking the mode in force asks nothing and changes nothing. OK keeps what
// was chosen.
TEST_F(SettingsScreenControllerTest, AModeChangeAsksToRestartOnlyInsideALevel) {
    struct Case {
        const char* what;
        bool inLevel;
        bool timedBefore;
        const char* button;
        // Empty when no question is asked; else the answer.
        std::vector<kol::ModalResult> restartAnswers;
        bool timedAfter;
    };
    const kol::ModalResult yes{kol::ModalResult::kYes, ""};
    const kol::ModalResult no{kol::ModalResult::kNo, ""};
    const Case cases[] = {
        {"zen in a level, declined", true, true, "ZenMode", {no}, true},
        {"zen in a level, agreed", true, true, "ZenMode", {yes}, false},
        {"timed in a level from zen, declined", true, false, "TimedMode", {no}, false},
        {"timed in a level from zen, agreed", true, false, "TimedMode", {yes}, true},
        {"timed in a level while timed", true, true, "TimedMode", {}, true},
        {"zen in a level while zen", true, false, "ZenMode", {}, false},
        {"zen in the main menu", false, true, "ZenMode", {}, false},
        {"timed in the main menu", false, false, "TimedMode", {}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Adventure().SetTimedMode(test.timedBefore);
        answerer.shown.clear();
        views.clear();
        AnswerSettings({Click(test.button), Click("OK")});
        for (const kol::ModalResult& answer : test.restartAnswers) {
            AnswerResult(answer);
        }

        const kol::ModalResult result = Run(test.inLevel);
        std::vector<std::string> expectedShown = {kSettings};
        if (!test.restartAnswers.empty()) {
            bool found = false;
            expectedShown.push_back("message: " +
                                    kol::GetProjectText("Popups/ConfirmRestart/ConfirmationText", &found));
            EXPECT_TRUE(found);
        }
        EXPECT_EQ(answerer.shown, expectedShown);
        EXPECT_EQ(result.kind, kol::ModalResult::kOk);
        EXPECT_EQ(Adventure().IsTimedMode(), test.timedAfter);
        const std::vector<ModeView> expectedViews = {test.timedBefore ? kTimedView : kZenView,
                                                     test.timedAfter ? kTimedView : kZenView};
        EXPECT_EQ(views, expectedViews);
    }
}

// The restart question names its texts, offers Yes and No and defaults to No.
TEST_F(SettingsScreenControllerTest, TheRestartQuestionDefaultsToNo) {
    Adventure().SetTimedMode(true);
    AnswerSettings({Click("ZenMode"), Click("OK")});
    kol::MessageDescription asked;
    Answer([&asked](kol::TModalScreen& popup) {
        asked = dynamic_cast<kol::MessageScreen&>(popup).GetMessage();
        popup.CloseWithResult({kol::ModalResult::kNo, ""});
    });
    Run(true);
    EXPECT_EQ(asked.header, kol::GetText("Common/Question"));
    EXPECT_EQ(asked.buttons, (std::vector<int32_t>{kol::kMessageButtonYes, kol::kMessageButtonNo}));
    EXPECT_EQ(asked.defaultButton, kol::kMessageButtonNo);
    EXPECT_TRUE(asked.sound.empty());
}

// How the popup was left decides what stays: with no answer (Cancel, Escape)
// the mode shown first comes back and the tutorial switch is dropped; closed
// by a button, the switch is applied; the host's close request changes
// nothing more. The result is handed on as it was.
TEST_F(SettingsScreenControllerTest, LeavingThePopupKeepsOrPutsBackTheChoices) {
    struct Case {
        const char* what;
        std::function<void(kol::TModalScreen&)> leave;
        kol::ModalResult result;
        bool timedAfter;
        bool tutorialDisabledAfter;
    };
    const Case cases[] = {
        {"OK", Click("OK"), {kol::ModalResult::kOk, ""}, false, true},
        {"Cancel", Click("Cancel"), {}, true, false},
        {"Escape",
         [](kol::TModalScreen& popup) { popup.OnKeyDown(nullptr, kol::kKeyEscape); },
         {},
         true,
         false},
        {"the host's close request",
         [](kol::TModalScreen& popup) {
             popup.CloseWithResult(kol::ModalResult::MakeCommand(kol::TModalScreen::kCloseNotification));
         },
         kol::ModalResult::MakeCommand(kol::TModalScreen::kCloseNotification), false, false},
        {"another button's command",
         [](kol::TModalScreen& popup) { popup.CloseWithResult(kol::ModalResult::MakeCommand("Credits")); },
         kol::ModalResult::MakeCommand("Credits"), false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Adventure().SetTimedMode(true);
        State().SetTutorialDisabled(false);
        views.clear();
        AnswerSettings({
            [](kol::TModalScreen& popup) {
                auto& box = testing::FindIn<kol::TCheckBox>(popup, "Tutorial");
                EXPECT_TRUE(box.IsChecked()) << "the tutorial is on";
                box.SetChecked(false);
            },
            Click("ZenMode"),
            test.leave,
        });
        EXPECT_EQ(Run(false), test.result);
        EXPECT_EQ(Adventure().IsTimedMode(), test.timedAfter);
        EXPECT_EQ(State().IsTutorialDisabled(), test.tutorialDisabledAfter);
    }
}

// The box shows the tutorial's state each time the popup opens.
TEST_F(SettingsScreenControllerTest, TheTutorialBoxShowsWhetherTheTutorialIsOn) {
    for (const bool disabled : {true, false}) {
        SCOPED_TRACE(disabled ? "off" : "on");
        State().SetTutorialDisabled(disabled);
        bool checked = disabled;
        Answer([&checked](kol::TModalScreen& popup) {
            checked = testing::FindIn<kol::TCheckBox>(popup, "Tutorial").IsChecked();
            testing::ClickButton(popup, "OK");
        });
        Run(false);
        EXPECT_EQ(checked, !disabled);
        EXPECT_EQ(State().IsTutorialDisabled(), disabled);
    }
}

// The level screens' settings run the controller inside a level.
TEST_F(SettingsScreenControllerTest, TheLevelsSettingsAskBeforeAModeChange) {
    Adventure().SetTimedMode(true);
    AnswerSettings({Click("ZenMode"), Click("OK")});
    AnswerResult({kol::ModalResult::kNo, ""});
    ShellLevelSettings shell(*manager);
    kol::ModalResult result;
    RunInLoop([&] { result = shell.RunSettingsInLevel(State()); });
    EXPECT_EQ(answerer.shown.size(), 2u);
    EXPECT_EQ(result.kind, kol::ModalResult::kOk);
    EXPECT_TRUE(Adventure().IsTimedMode());
}

// Once the game stops running the popup is not shown and answers nothing:
// the mode stays what it was, though the popup never saw it.
TEST_F(SettingsScreenControllerTest, APopupNeverShownPutsBackNoMode) {
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed" : "zen");
        Adventure().SetTimedMode(timed);
        kol::ModalResult result{kol::ModalResult::kOk, ""};
        RunInLoop([&] {
            bed.GetContext().SetRunning(false);
            SettingsScreenController controller(manager, bed.GetStatePtr());
            result = controller.Run(true);
            bed.GetContext().SetRunning(true);
        });
        EXPECT_TRUE(answerer.shown.empty());
        EXPECT_EQ(result, kol::ModalResult{});
        EXPECT_EQ(Adventure().IsTimedMode(), timed);
    }
}

// The framework document of the shipped data with every one of the texts replaced.
std::string ShippedFrameworkWith(const std::vector<std::pair<std::string, std::string>>& replacements) {
    std::ifstream file(std::filesystem::path(KOL_SHIPPED_DATA_ROOT) / "GameData/xml/framework.xml");
    std::stringstream text;
    text << file.rdbuf();
    std::string document = text.str();
    for (const auto& [from, to] : replacements) {
        const size_t at = document.find(from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the shipped framework document holds no " << from;
            continue;
        }
        document.replace(at, from.size(), to);
    }
    return document;
}

// Without a settings popup nothing is shown and the empty command answers; a
// popup without its mode panel cannot be run.
TEST_F(SettingsScreenControllerTest, AMissingPopupAnswersTheEmptyCommandAndAMissingModePanelThrows) {
    const auto write = [this](const std::string& document) {
        bed.GetEnvironment().GetData().WriteGameData("xml/framework.xml", document);
        kol::ResourceLoader::GetInstance()->ClearCache();
        manager->GetStandardScreens().ClearCache();
    };
    // The settings popup's element, opened before its size and closed before the language popup.
    write(ShippedFrameworkWith(
        {{"<Settings>\n            <Width>600", "<Elsewhere>\n            <Width>600"},
         {"</Settings>\n        <!-- The languages", "</Elsewhere>\n        <!-- The languages"}}));
    EXPECT_EQ(Run(false), kol::ModalResult::MakeCommand(""));
    EXPECT_TRUE(answerer.shown.empty());

    write(ShippedFrameworkWith({{"<ModePanel>", "<OtherPanel>"}, {"</ModePanel>", "</OtherPanel>"}}));
    bool thrown = false;
    RunInLoop([&] {
        SettingsScreenController controller(manager, bed.GetStatePtr());
        try {
            controller.Run(true);
        } catch (const kol::Exception& error) {
            thrown = error.GetMessage().find("ModePanel") != std::string::npos;
        }
    });
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(answerer.shown.empty());
}

}  // namespace
}  // namespace Ombrion
