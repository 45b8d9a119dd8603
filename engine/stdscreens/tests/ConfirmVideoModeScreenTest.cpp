/*
 * Tests ConfirmVideoModeScreen, the count-down question about keeping a display mode. The fixture
 * builds a question from a popup layout and a text path. RunQuestion shows it modally from the
 * main screen's next update, records its "Message" text on every frame it is shown, and lets a
 * test act on each frame. The tests cover the seconds shown, the empty answer at timeout, a
 * restart when it is shown again, a change of language, a Yes just before the end and a message
 * without the time.
 */
#include "engine/stdscreens/ConfirmVideoModeScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Locale.h"
#include "engine/stdscreens/tests/SettingsScreenTestSupport.h"

namespace kol {
namespace {

using impl::ConfirmVideoModeScreen;

class ConfirmVideoModeScreenTest : public testing::SettingsScreenFixture {
protected:
    RefCounterPtr<ConfirmVideoModeScreen> MakeQuestion(const std::string& confirmPath) {
        // The layout is always the message popup; only the path of the texts varies.
        return MakeRef<ConfirmVideoModeScreen>("framework/Popups/Message", confirmPath, context,
                                               ProgressInfo());
    }
    static std::string ShownText(const ConfirmVideoModeScreen& question,
                                 const std::string& name = "Message") {
        RefCounterPtr<TText> text;
        // A missing object fails the test but still returns an empty string, so the run goes on.
        EXPECT_TRUE(question.GetObjects().FindObject(name, text));
        return text ? text->GetTextGraphic().GetText() : std::string();
    }
    // Runs the question modally over the main screen and notes the text of every frame.
    std::vector<std::string> RunQuestion(const RefCounterPtr<ConfirmVideoModeScreen>& question,
                                         const std::function<void()>& eachFrame = {}) {
        std::vector<std::string> texts;
        // The action captures locals by reference, so it is cleared below before they go out of
        // scope.
        watch.action = [&] {
            if (question->IsShown()) {
                texts.push_back(ShownText(*question));
                if (eachFrame) {
                    eachFrame();
                }
            }
        };
        // The show starts from inside the main screen's next update, not from the test body.
        main->script.At(main->script.updates + 1, [&] { manager->ShowModal(question, true, 0.0); });
        Step();
        watch.action = nullptr;
        return texts;
    }
};

TEST_F(ConfirmVideoModeScreenTest, TheCountDownShowsTheSecondsLeftAndAnswersNoAtZero) {
    Start();
    const RefCounterPtr<ConfirmVideoModeScreen> question = MakeQuestion("framework/Popups/ConfirmVideoMode");
    const std::vector<std::string> texts = RunQuestion(question);
    ASSERT_FALSE(texts.empty());
    // Counts down from 10, and the last frame shown before the time runs out reads 1.
    EXPECT_EQ(texts.front(), "Keep? 10");
    EXPECT_EQ(texts.back(), "Keep? 1");
    EXPECT_EQ(question->GetResult(), ModalResult{});
    // It closed in the frame in which the time ran out, not a frame later.
    EXPECT_LE(question->GetRemainingTime(), 0.0f);
    EXPECT_GT(question->GetRemainingTime(), -0.05f);
    const auto seconds = std::count(texts.begin(), texts.end(), "Keep? 5");
    // Twenty frames show 5, so one second spans 20 frames, a step of 0.05 seconds.
    EXPECT_EQ(seconds, 20);

    // Shown again, it counts from the start.
    const std::vector<std::string> again = RunQuestion(question);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), "Keep? 10");
}

// The question is made once for the settings popup; after a change of
// language its header and its count-down speak the new language.
TEST_F(ConfirmVideoModeScreenTest, ItsTextsFollowAChangeOfLanguage) {
    environment.GetData().WriteFrameworkTexts(
        "<Popups><ConfirmVideoMode><Header><EN>Display</EN><DE>Anzeige</DE></Header>"
        "<Message><EN>Keep? {time}</EN><DE>Behalten? {time}</DE></Message></ConfirmVideoMode></Popups>");
    Start();
    const RefCounterPtr<ConfirmVideoModeScreen> question = MakeQuestion("framework/Popups/ConfirmVideoMode");
    EXPECT_EQ(question->GetMessage().header, "Display");
    Locale::GetInstance()->SetLanguage("DE", true);
    // After the first call the header still reads "Display"; only the call with false below
    // switches it.
    EXPECT_EQ(question->GetMessage().header, "Display");
    Locale::GetInstance()->SetLanguage("DE", false);

    EXPECT_EQ(question->GetMessage().header, "Anzeige");
    EXPECT_EQ(ShownText(*question, "Header"), "Anzeige");
    const std::vector<std::string> texts = RunQuestion(question);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Behalten? 10");
    EXPECT_EQ(ShownText(*question, "Header"), "Anzeige");
}

TEST_F(ConfirmVideoModeScreenTest, YesInTheLastSecondKeepsTheMode) {
    Start();
    const RefCounterPtr<ConfirmVideoModeScreen> question = MakeQuestion("framework/Popups/ConfirmVideoMode");
    RefCounterPtr<TButton> yes;
    ASSERT_TRUE(question->GetObjects().FindObject("Yes", yes));
    float answeredAt = 0.0f;
    RunQuestion(question, [&] {
        // The answeredAt check makes the click happen once, on the first frame inside the last
        // second.
        if (question->GetRemainingTime() < 1.0f && answeredAt == 0.0f) {
            answeredAt = question->GetRemainingTime();
            question->OnButtonClick(*yes);
        }
    });
    EXPECT_GT(answeredAt, 0.0f);
    EXPECT_EQ(question->GetResult().kind, ModalResult::kYes);

    RefCounterPtr<TButton> no;
    ASSERT_TRUE(question->GetObjects().FindObject("No", no));
    // No on the first frame gives the same empty answer as a timeout.
    RunQuestion(question, [&] { question->OnButtonClick(*no); });
    EXPECT_EQ(question->GetResult(), ModalResult{});
}

TEST_F(ConfirmVideoModeScreenTest, AMessageWithoutTheTimeIsShownUnchanged) {
    environment.GetData().WriteFrameworkTexts(
        testing::EnglishText("Popups/Plain/Message", "Keep this mode?"));
    Start();
    const RefCounterPtr<ConfirmVideoModeScreen> question = MakeQuestion("framework/Popups/Plain");
    const std::vector<std::string> texts = RunQuestion(question);
    // Ten seconds at 20 frames a second make about 200 frames, well over 100.
    ASSERT_GT(texts.size(), 100u);
    // Every recorded frame shows the plain text, so nothing was substituted.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Keep this mode?"), static_cast<long>(texts.size()));
}

}  // namespace
}  // namespace kol
