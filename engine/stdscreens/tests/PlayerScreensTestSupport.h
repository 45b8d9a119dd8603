#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/stdscreens/MenuScreen.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/NewPlayerScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/SelectPlayerScreen.h"
#include "engine/stdscreens/TextInputPopup.h"
#include "engine/stdscreens/tests/MessageScreenTestSupport.h"
#include "engine/stdscreens/tests/ScreenManagerTestSupport.h"
#include "engine/ui/testing/TestArt.h"

namespace kol::testing {

// A main screen that runs one queued action at each update; the updates go
// on while popups run over it.
class ActionScreen : public Screen {
public:
    using Screen::Screen;

    void Update() override {
        if (!actions.empty()) {
            const std::function<void()> action = std::move(actions.front());
            actions.pop_front();
            action();
        }
        Screen::Update();
    }

    std::deque<std::function<void()>> actions;
};

// Hears every popup that the screen manager shows and answers it at the main
// screen's next update with the next of the test's answers. Each showing is
// written down: a message box by its text, the other screens by their kind.
// A popup with no answer left fails the test and is closed unanswered.
class PopupAnswerer : public ScreenEventSink {
public:
    using Answer = std::function<void(Screen&)>;

    explicit PopupAnswerer(ActionScreen& main) : main_(main) {}

    void OnScreenShown(Screen* screen) override {
        const std::string description = Describe(*screen);
        if (description.empty()) {
            return;
        }
        shown.push_back(description);
        main_.actions.emplace_back([this, screen] { AnswerPopup(*screen); });
    }

    std::vector<std::string> shown;
    std::deque<Answer> answers;

private:
    static std::string Describe(Screen& screen) {
        if (auto* box = dynamic_cast<MessageScreen*>(&screen)) {
            return "message: " + box->GetMessage().message;
        }
        if (auto* newPlayer = dynamic_cast<NewPlayerScreen*>(&screen)) {
            return "new player: " + newPlayer->GetNameField().GetText();
        }
        if (dynamic_cast<SelectPlayerScreen*>(&screen) != nullptr) {
            return "select player";
        }
        if (dynamic_cast<MenuScreen*>(&screen) != nullptr) {
            return "menu";
        }
        if (auto* input = dynamic_cast<TextInputPopup*>(&screen)) {
            return "text input: " + input->GetCaption().GetTextGraphic().GetText();
        }
        return {};
    }
    void AnswerPopup(Screen& screen) {
        if (answers.empty()) {
            ADD_FAILURE() << "No answer left for " << Describe(screen);
            dynamic_cast<TModalScreen&>(screen).CloseWithResult({});
            return;
        }
        const Answer answer = std::move(answers.front());
        answers.pop_front();
        answer(screen);
    }

    ActionScreen& main_;
};

// The screen manager over a main screen, the message box, and the layouts of
// the player screens of a test in "framework": buttons of 100 x 30, check
// boxes of 20 x 20, a slider thumb of 20 x 20 and the font "Box" (characters
// 10 wide and lines 10 high), and the English texts the screens show.
class PlayerScreensFixture : public MessageScreenFixture {
protected:
    PlayerScreensFixture() {
        const LoaderDataFolder& data = environment.GetData();
        for (const char* look : {"gfx/box_true_s", "gfx/box_true_m", "gfx/box_false_s", "gfx/box_false_m",
                                 "gfx/thumb_s", "gfx/thumb_m", "gfx/thumb_p"}) {
            WriteDataPicture(data, look, MakeFilledPicture(20, 20, {200, 200, 200, 255}));
        }
        WriteDataPicture(data, "gfx/button_s", MakeFilledPicture(100, 30, {90, 140, 60, 255}));
        ResourceLoader::GetInstance()->SetLanguageId("EN");
        data.WriteFrameworkTexts(
            EnglishText("Messages/ExistingPlayer", "Name taken") +
            EnglishText("Messages/MaximumProfileNumber", "Too many") +
            EnglishText("Messages/GameExit", "Leave?") +
            EnglishText("Errors/GameDataCorrupted", "Data damaged") +
            EnglishText("Errors/NoSoundcard", "No sound") + EnglishText("Common/Attention", "Attention") +
            EnglishText("Common/Question", "Question") + EnglishText("Common/CheatInputCaption", "Cheat") +
            EnglishText("DefaultPlayerName", "Player") +
            EnglishText("DeleteQuestion", "Delete {PlayerName}? Sure, {PlayerName}?"));
    }
    ~PlayerScreensFixture() override {
        if (manager) {
            manager->ReleaseScreens();
        }
    }

    // The message box with the further elements below "Popups" and "Screens".
    // The window is 800 x 600 over a world of the same size.
    void WriteLayouts(const std::string& popups, const std::string& screens = "") {
        WriteFramework(std::string(kWindowed800x600) + "<Popups>" + MessageLayout("") + popups +
                       "</Popups><Screens>" + screens + "</Screens>");
    }
    void StartManager() {
        if (!context) {
            MakeContext();
        }
        frameSubscription = EventSubscription(*context->GetRenderer(), &frameClock);
        manager = MakeRef<ScreenManager>(context);
        frameClock.runner = manager->GetLoopRunner();
        main = MakeRef<ActionScreen>(context);
        answerer = std::make_unique<PopupAnswerer>(*main);
        answerSubscription = EventSubscription(manager->GetScreenEvents(), answerer.get());
        manager->ShowScreen(main, false, 0.0);
        keyboardSubscription = EventSubscription(keyboard, &context->GetWindow()->GetKeyboardRelay());
    }
    // Runs the action inside a frame of the main loop, so that it may show
    // popups modally; returns once they have closed.
    void RunInLoop(std::function<void()> action) {
        main->actions.push_back(std::move(action));
        context->Fire(&GameContextEventSink::OnStepRequested, *context, 0.05f);
    }
    void Answer(PopupAnswerer::Answer answer) const { answerer->answers.push_back(std::move(answer)); }

    void Type(const std::string& text) {
        for (const char character : text) {
            keyboard.TypeCharacter(static_cast<char16_t>(character), false);
        }
    }
    // The key alone, or while Alt is held.
    void Press(EngineKeyCode key, bool withAlt = false) {
        if (withAlt) {
            keyboard.PressKey(kKeyAlt, false);
        }
        keyboard.PressKey(key, false);
        keyboard.ReleaseAllKeys();
    }
    // A message box answer: Yes, No, OK or no answer.
    static PopupAnswerer::Answer CloseWith(int32_t kind) {
        return [kind](Screen& screen) { dynamic_cast<TModalScreen&>(screen).CloseWithResult({kind, {}}); };
    }

    static PlayerManager& Players() { return *PlayerManager::GetInstance(); }
    static std::vector<std::string> PlayerNames() {
        std::vector<std::string> names;
        for (const RefCounterPtr<Player>& player : Players().GetPlayers()) {
            names.push_back(player->GetName());
        }
        return names;
    }

    KeyboardInputEventSource keyboard;
    EventSubscription keyboardSubscription;
    FrameClock frameClock{clock};
    EventSubscription frameSubscription;
    RefCounterPtr<ScreenManager> manager;
    RefCounterPtr<ActionScreen> main;
    std::unique_ptr<PopupAnswerer> answerer;
    EventSubscription answerSubscription;
};

}  // namespace kol::testing
