#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/EngineKeyCode.h"
#include "game/shell/SelectTimedModeScreen.h"
#include "game/shell/tests/settings/PlayModeTestBed.h"

namespace Ombrion {
namespace {

const std::string kQuestion = std::string("popup ") + SelectTimedModeScreen::kLayoutPath;

// What the player does in the popup: Escape, a click outside, a button.
enum class Input { Escape, ClickOutside, Timed, Zen };

void Apply(kol::TModalScreen& popup, Input input) {
    switch (input) {
        case Input::Escape:
            popup.OnKeyDown(nullptr, kol::kKeyEscape);
            return;
        case Input::ClickOutside:
            popup.OnClickOutside(kol::MouseButtonEvent{});
            return;
        case Input::Timed:
            testing::ClickButton(popup, SelectTimedModeScreen::kTimedCommand);
            return;
        case Input::Zen:
            testing::ClickButton(popup, SelectTimedModeScreen::kZenCommand);
            return;
    }
}

class ChooseTimedModeTest : public testing::PlayModeTestBed {
protected:
    // Plays the inputs one after another into the popup, each in a frame of
    // its own, as long as the popup stays open.
    void AnswerWith(std::vector<Input> inputs) {
        Answer([this, inputs](kol::TModalScreen& popup) { PlayFrom(popup, inputs, 0); });
    }

    struct Reply {
        bool timed = false;
        bool cancelled = false;
    };
    // The question asked as the game root asks it; the outputs start opposite
    // to what the answer is likely to be, so that each is seen written.
    Reply Ask(bool forced) {
        Reply answer{.timed = false, .cancelled = true};
        RunInLoop([&] { ChooseTimedMode(*manager, State(), &answer.timed, &answer.cancelled, forced); });
        return answer;
    }

private:
    void PlayFrom(kol::TModalScreen& popup, const std::vector<Input>& inputs, size_t index) {
        Apply(popup, inputs[index]);
        if (index + 1 < inputs.size()) {
            screen->actions.emplace_back(
                [this, &popup, inputs, index] { PlayFrom(popup, inputs, index + 1); });
        }
    }
};

// The first entry into the adventure: only a button answers; Escape and a
// click outside leave the question open. The answer is stored with the mark
// that it was given, and the next entry asks nothing and answers it.
TEST_F(ChooseTimedModeTest, TheOnceOnlyQuestionWaitsForAButtonAndStoresTheAnswer) {
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        bool timed;
    };
    const Case cases[] = {
        {"Timed", {Input::Timed}, true},
        {"Zen", {Input::Zen}, false},
        {"Escape, then Zen", {Input::Escape, Input::Zen}, false},
        {"a click outside, then Zen", {Input::ClickOutside, Input::Zen}, false},
        {"Escape and a click outside, then Timed", {Input::Escape, Input::ClickOutside, Input::Timed}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        State().SetProperty("TimedModeChecked", "");
        Adventure().SetTimedMode(!test.timed);
        answerer.shown.clear();
        AnswerWith(test.inputs);

        const Reply first = Ask(false);
        EXPECT_EQ(answerer.shown, std::vector<std::string>{kQuestion});
        EXPECT_EQ(first.timed, test.timed);
        EXPECT_FALSE(first.cancelled);
        EXPECT_EQ(Adventure().IsTimedMode(), test.timed);
        EXPECT_EQ(State().GetProperty("TimedModeChecked"), "true");

        const Reply again = Ask(false);
        EXPECT_EQ(answerer.shown.size(), 1u) << "asked a second time";
        EXPECT_EQ(again.timed, test.timed);
        EXPECT_FALSE(again.cancelled);
    }
}

// Before a freeplay level: asked every time, also once the first question
// was answered; Escape and a click outside cancel it; nothing is stored.
TEST_F(ChooseTimedModeTest, TheForcedQuestionIsAskedEveryTimeMayBeCancelledAndStoresNothing) {
    struct Case {
        const char* what;
        Input input;
        bool timed;
        bool cancelled;
    };
    const Case cases[] = {
        {"Timed", Input::Timed, true, false},
        {"Zen", Input::Zen, false, false},
        {"Escape", Input::Escape, true, true},
        {"a click outside", Input::ClickOutside, true, true},
    };
    for (const bool checkedBefore : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (checkedBefore ? ", chosen before" : ", never chosen"));
            State().SetProperty("TimedModeChecked", checkedBefore ? "true" : "");
            Adventure().SetTimedMode(!test.timed);
            answerer.shown.clear();
            AnswerWith({test.input});

            const Reply answer = Ask(true);
            EXPECT_EQ(answerer.shown, std::vector<std::string>{kQuestion});
            EXPECT_EQ(answer.timed, test.timed);
            EXPECT_EQ(answer.cancelled, test.cancelled);
            EXPECT_EQ(Adventure().IsTimedMode(), !test.timed) << "the mode was stored";
            EXPECT_EQ(State().GetProperty("TimedModeChecked"), checkedBefore ? "true" : "");
        }
    }
}

// The outputs are optional: a caller that only needs the question asked
// passes none, and the answer is stored all the same.
TEST_F(ChooseTimedModeTest, WithoutOutputsTheAnswerIsStillStored) {
    Adventure().SetTimedMode(true);
    AnswerWith({Input::Zen});
    RunInLoop([&] { ChooseTimedMode(*manager, State(), nullptr, nullptr, false); });
    EXPECT_FALSE(Adventure().IsTimedMode());
    EXPECT_EQ(State().GetProperty("TimedModeChecked"), "true");
}

// The popup's own answers, without a screen manager: a button closes it with
// its name; Escape and a click outside close it with no answer only when it
// may be cancelled, and other keys never close it.
TEST_F(ChooseTimedModeTest, ThePopupClosesOnItsInputsOnlyAsItsCancellableFlagAllows) {
    struct Case {
        const char* what;
        bool cancellable;
        std::function<void(SelectTimedModeScreen&)> input;
        bool closes;
        kol::ModalResult result;
    };
    const auto escape = [](SelectTimedModeScreen& popup) { popup.OnKeyDown(nullptr, kol::kKeyEscape); };
    const auto enter = [](SelectTimedModeScreen& popup) { popup.OnKeyDown(nullptr, kol::kKeyAnyEnter); };
    const auto outside = [](SelectTimedModeScreen& popup) { popup.OnClickOutside(kol::MouseButtonEvent{}); };
    const auto zen = [](SelectTimedModeScreen& popup) { testing::ClickButton(popup, "Zen"); };
    const Case cases[] = {
        {"Escape, cancellable", true, escape, true, {}},
        {"Escape, not cancellable", false, escape, false, {}},
        {"Enter, cancellable", true, enter, false, {}},
        {"a click outside, cancellable", true, outside, true, {}},
        {"a click outside, not cancellable", false, outside, false, {}},
        {"Zen, not cancellable", false, zen, true, kol::ModalResult::MakeCommand("Zen")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto popup = kol::MakeRef<SelectTimedModeScreen>(
            bed.GetContextPtr(),
            kol::ScreenDescription::Find(SelectTimedModeScreen::kLayoutPath, kol::ScreenKind::Popup, nullptr),
            test.cancellable);
        EXPECT_EQ(popup->IsCancellable(), test.cancellable);
        popup->Show(0);
        test.input(*popup);
        EXPECT_EQ(popup->IsShown(), !test.closes);
        EXPECT_EQ(popup->GetResult(), test.result);
    }
}

}  // namespace
}  // namespace Ombrion
