/*
 * Tests the screen manager's message boxes and attention notes. StartManager makes a context if
 * the test has none yet, ties a FrameClock to the renderer's frames, makes the manager, hands the
 * clock its loop runner and shows a ScriptedScreen as the main screen. ShowMessage and
 * ShowAttention run their own loop until answered, so actions scheduled on the main screen's later
 * updates run inside that loop; there they read the popup layer and press Enter. The destructor
 * releases the screens of a manager that was made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/tests/MessageScreenTestSupport.h"
#include "engine/stdscreens/tests/ScreenManagerTestSupport.h"

namespace kol {
namespace {

using testing::FrameClock;
using testing::ScriptedScreen;

class ScreenManagerMessageTest : public testing::MessageScreenFixture {
protected:
    ~ScreenManagerMessageTest() override {
        if (manager) {
            manager->ReleaseScreens();
        }
    }
    void StartManager() {
        // Tests that write their own texts or layout before starting may already have made the
        // context.
        if (!context) {
            MakeContext();
        }
        frameSubscription = EventSubscription(*context->GetRenderer(), &frameClock);
        manager = MakeRef<ScreenManager>(context);
        // The clock can only be given the loop runner once the manager exists.
        frameClock.runner = manager->GetLoopRunner();
        main = MakeRef<ScriptedScreen>(context);
        manager->ShowScreen(main, false, 0.0);
    }
    // One step of 0.05 s, as the context would request it outside any run.
    void Step() { context->Fire(&GameContextEventSink::OnStepRequested, *context, 0.05f); }

    FrameClock frameClock{clock};
    EventSubscription frameSubscription;
    RefCounterPtr<ScreenManager> manager;
    RefCounterPtr<ScriptedScreen> main;
};

// Without a message layout the answer is the one of the default button, at once.
TEST_F(ScreenManagerMessageTest, WithoutALayoutTheDefaultButtonAnswers) {
    environment.GetData().WriteFrameworkTexts("");
    WriteFramework("");
    StartManager();
    struct Case {
        int32_t defaultButton;
        int32_t answer;
    };
    // Each default-button value maps to the answer in the table; values the table maps to 0 give
    // 0.
    const Case cases[] = {{1, 1}, {2, 2}, {4, 3}, {8, 0}, {0, 0}, {3, 0}};
    for (const Case& c : cases) {
        const MessageDescription message("Header", "Text", {kMessageButtonOk}, c.defaultButton,
                                         std::string());
        const int frame = context->GetRenderer()->GetFrameNumber();
        EXPECT_EQ(manager->ShowMessage(message, 0.0), c.answer) << c.defaultButton;
        // The frame number does not change: the answer comes without a frame being drawn.
        EXPECT_EQ(context->GetRenderer()->GetFrameNumber(), frame);
    }
    const int frame = context->GetRenderer()->GetFrameNumber();
    manager->ShowAttention("Careful");
    EXPECT_EQ(context->GetRenderer()->GetFrameNumber(), frame);
    // An attention note without a layout draws nothing and leaves the popup layer empty.
    EXPECT_EQ(manager->GetPopupLayer()->GetScreenList().GetCount(), 0u);
}

// The box runs shaded over the main screen until a key answers it.
TEST_F(ScreenManagerMessageTest, AMessageBoxRunsModallyAndAnswersItsButtonsKind) {
    WriteMessageLayout("");
    StartManager();
    int32_t answer = -1;
    size_t layerSize = 0;
    // ShowMessage does not return inside update 1 until the box is answered; update 4 runs inside
    // the box's loop.
    main->script.At(1, [&] {
        answer = manager->ShowMessage(MakeMessage("Sure?", {kMessageButtonYes, kMessageButtonNo}), 0.0);
    });
    // Inside the box's loop: the box is open once the main screen has updated again.
    main->script.At(4, [&] {
        layerSize = manager->GetPopupLayer()->GetScreenList().GetCount();
        context->GetWindow()->GetKeyboardRelay().OnKeyDown(nullptr, kKeyAnyEnter);
    });
    // One step is enough, because the box's loop runs the further updates itself.
    Step();
    // Two entries in the popup layer while the box is open.
    EXPECT_EQ(layerSize, 2u);
    EXPECT_EQ(answer, ModalResult::kYes);
}

TEST_F(ScreenManagerMessageTest, AnAttentionShowsTheTextUnderTheCommonHeader) {
    environment.GetData().WriteFrameworkTexts(testing::EnglishText("Common/Attention", "Mind this"));
    ResourceLoader::GetInstance()->SetLanguageId("EN");
    WriteMessageLayout("");
    StartManager();
    MessageDescription shown;
    main->script.At(1, [&] { manager->ShowAttention("Disk full"); });
    main->script.At(4, [&] {
        ScreenList& popups = manager->GetPopupLayer()->GetScreenList();
        // The newest popup is the box's transition sequence; the screen of its newest node is the
        // MessageScreen.
        const auto* sequence = dynamic_cast<impl::TransitionSequence*>(popups.Find(popups.GetIds().back()));
        ASSERT_NE(sequence, nullptr);
        const auto& box =
            dynamic_cast<const MessageScreen&>(sequence->GetNewestNode()->GetTransition()->GetScreen());
        shown = box.GetMessage();
        context->GetWindow()->GetKeyboardRelay().OnKeyDown(nullptr, kKeyAnyEnter);
    });
    Step();
    // The header is the English framework text Common/Attention; the body is the text passed in;
    // Ok is the only button.
    EXPECT_EQ(shown.header, "Mind this");
    EXPECT_EQ(shown.message, "Disk full");
    EXPECT_EQ(shown.buttons, std::vector<int32_t>{kMessageButtonOk});
}

}  // namespace
}  // namespace kol
