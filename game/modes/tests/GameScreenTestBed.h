#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererEventSink.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenList.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TransitionNode.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/ScreenShade.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/stdscreens/TextInputPopup.h"
#include "engine/ui/TButton.h"
#include "engine/ui/testing/TestArt.h"
#include "game/modes/GameScreen.h"
#include "game/modes/GameScreenShell.h"
#include "game/modes/testing/PopupScript.h"
#include "game/state/GameState.h"
#include "game/ui/testing/ModalLoopSupport.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion::testing {

// A game screen of a test that counts its restarts and runs the test's queued actions.
class TestGameScreen : public QueuedActionsScreen<GameScreen> {
public:
    using GameScreen::HandleCheatCommand;
    using QueuedActionsScreen::QueuedActionsScreen;

    ToolAccountPanelController& GetToolAccountPanel() override {
        throw std::logic_error("The test game screen has no tool account panel.");
    }
    void RestartLevel() override { ++restarts; }
    void RenderOverlay() override { journal.push_back("overlay"); }

    int restarts = 0;
    // What the screen and the test's listeners drew, in order.
    std::vector<std::string> journal;
};

// The shell's settings: each run answers the next queued result, after the
// test's change to the game state, and is written down.
class TestShell : public GameScreenShell {
public:
    struct Run {
        kol::ModalResult result;
        std::function<void(GameState&)> change;
    };

    kol::ModalResult RunSettingsInLevel(GameState& state) override {
        ++runs;
        if (answers.empty()) {
            ADD_FAILURE() << "The settings ran without an answer.";
            return {};
        }
        const Run run = std::move(answers.front());
        answers.pop_front();
        if (run.change) {
            run.change(state);
        }
        return run.result;
    }

    std::deque<Run> answers;
    int runs = 0;
};

// A game screen "test/Screens/Game" with a "Menu" button as the main screen
// of a screen manager on a context without a display, over the test game
// state: the pause menu and exit popups, the message box, the cheat input
// and the tutorial popup of a test, in a window of 800 x 600.
class GameScreenTestBed : public ::testing::Test {
protected:
    GameScreenTestBed() {
        bed.WriteScreens(
            "<Game><TButton><Menu><Source>gfx/button</Source><Position>left+10,top+10</Position></Menu>"
            "</TButton></Game>");
        frameSubscription_ = kol::EventSubscription(*Context().GetRenderer(), &frameClock);
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
        screen = kol::MakeRef<TestGameScreen>("test/Screens/Game", manager, shell, bed.GetStatePtr(), 0,
                                              kol::ProgressInfo());
        answerer.actions = &screen->actions;
        answerer.manager = manager.Get();
        answerSubscription_ = kol::EventSubscription(manager->GetScreenEvents(), &answerer);
        // The game root runs the screen's loop; here the test's steps run it.
        manager->ShowScreen(screen, false, 0.0);
        screen->Show(0);
        keyboardSubscription_ = kol::EventSubscription(keyboard, &Context().GetWindow()->GetKeyboardRelay());
        RunInLoop([] {});
    }
    ~GameScreenTestBed() override {
        kol::InitializeRuntimeEnvironment(false, false);
        answerSubscription_.Reset();
        keyboardSubscription_.Reset();
        manager->ReleaseScreens();
        screen.Reset();
        manager.Reset();
    }

    // Runs the action inside a frame of the main loop, so that it may show
    // popups modally; returns once they have closed.
    void RunInLoop(std::function<void()> action) {
        screen->actions.push_back(std::move(action));
        Context().Fire(&kol::GameContextEventSink::OnStepRequested, Context(), 0.05f);
    }
    void Answer(PopupAnswerer::Answer answer) { answerer.answers.push_back(std::move(answer)); }
    // An answer that closes the popup with the command.
    void AnswerCommand(const std::string& command) {
        Answer([command](kol::TModalScreen& popup) {
            popup.CloseWithResult(kol::ModalResult::MakeCommand(command));
        });
    }
    void AnswerResult(const kol::ModalResult& result) {
        Answer([result](kol::TModalScreen& popup) { popup.CloseWithResult(result); });
    }
    // Clicks the screen's "Menu" button inside a frame of the main loop.
    void OpenPauseMenu() {
        RunInLoop([this] {
            kol::RefCounterPtr<kol::TButton> menu;
            ASSERT_TRUE(screen->GetObjects().FindObject("Menu", menu));
            screen->OnButtonClick(*menu);
        });
    }

    kol::GameContext& Context() const { return bed.GetContext(); }
    GameState& State() const { return bed.GetState(); }

    // Declared first: the clock serves everything below it.
    kol::testing::FakeClock clock;
    PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    FrameClock frameClock{clock};
    TestShell shell;
    PopupAnswerer answerer;
    kol::KeyboardInputEventSource keyboard;
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<TestGameScreen> screen;

    // The test's popups, with further elements below the root of "project".
    void WriteProject(const std::string& elements) const {
        bed.GetEnvironment().GetData().WriteGameData("xml/project.xml", ProjectDocument(elements));
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

private:
    static std::string ProjectDocument(const std::string& elements) {
        return "<project><Popups>"
               "<PauseMenu><Width>300</Width><Height>300</Height><Position>center,center</Position></"
               "PauseMenu>"
               "<GameExit><Width>300</Width><Height>200</Height><Position>center,center</Position></GameExit>"
               "<Tutorial><Width>200</Width><Height>100</Height>"
               "<TText><Message><Source>Box</Source><Width>180</Width></Message></TText></Tutorial>"
               "<TextInputPopup><Width>300</Width><Height>100</Height>"
               "<TText><Caption><Source>Box</Source><Width>200</Width></Caption></TText>"
               "<TEdit><Edit><Source>Box</Source><Width>100</Width><Height>10</Height></Edit></TEdit>"
               "</TextInputPopup></Popups>" +
               elements + "</project>";
    }
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::EnglishText;
        data.WriteFrameworkSettings(MessageBoxFrameworkSettings());
        data.WriteFrameworkTexts(EnglishText("Common/Question", "Question") +
                                 EnglishText("Common/CheatInputCaption", "Cheat"));
        data.WriteGameData(
            "xml/text_project.xml",
            "<Texts>" + EnglishText("Popups/ConfirmRestart/ConfirmationText", "Start again?") + "</Texts>");
        data.WriteGameData("xml/project.xml", ProjectDocument(""));
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        kol::testing::WriteBoxFont(data, "FPS14", kol::testing::PrintableAsciiCharacters(), 10, 10);
        kol::testing::WriteDataPicture(data, "gfx/button_s",
                                       kol::testing::MakeFilledPicture(100, 30, {90, 140, 60, 255}));
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    kol::EventSubscription frameSubscription_;
    kol::EventSubscription answerSubscription_;
    kol::EventSubscription keyboardSubscription_;
};

}  // namespace Ombrion::testing
