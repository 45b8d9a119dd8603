#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenList.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TransitionNode.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/ScreenShade.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/stdscreens/TextInputPopup.h"
#include "game/ui/testing/ModalLoopSupport.h"

// What the tests of screens that run popups modally share beside the modal
// loop's support: a listener that answers each popup as the test scripted.
namespace Ombrion::testing {

// Hears every popup the screen manager shows, writes it down ("popup " and
// its layout path, "message: " and its text, "cheat input") and answers it
// at the game screen's next update with the next of the test's answers. A
// popup with no answer left fails the test and closes unanswered.
class PopupAnswerer : public kol::ScreenEventSink {
public:
    using Answer = std::function<void(kol::TModalScreen&)>;

    void OnScreenShown(kol::Screen* screen) override {
        auto* popup = dynamic_cast<kol::TModalScreen*>(screen);
        if (popup == nullptr || actions == nullptr) {
            return;
        }
        shown.push_back(Describe(*popup));
        shades.push_back(CountShades());
        actions->emplace_back([this, popup] { AnswerPopup(*popup); });
    }

    static std::string Describe(kol::TModalScreen& popup) {
        if (auto* box = dynamic_cast<kol::MessageScreen*>(&popup)) {
            return "message: " + box->GetMessage().message;
        }
        if (dynamic_cast<kol::TextInputPopup*>(&popup) != nullptr) {
            return "cheat input";
        }
        return "popup " + popup.GetSettingsPath();
    }

    // The queue of the screen's actions at its next updates.
    std::deque<std::function<void()>>* actions = nullptr;
    kol::ScreenManager* manager = nullptr;
    std::vector<std::string> shown;
    // The pause shades in the popup layer when each popup showed.
    std::vector<int> shades;
    std::deque<Answer> answers;

private:
    int CountShades() const {
        if (manager == nullptr || manager->GetPopupLayer() == nullptr) {
            return 0;
        }
        int count = 0;
        const kol::ScreenList& layer = manager->GetPopupLayer()->GetScreenList();
        for (const int32_t id : layer.GetIds()) {
            const auto* sequence = dynamic_cast<const kol::impl::TransitionSequence*>(layer.Find(id));
            if (sequence != nullptr && sequence->GetNewestNode() &&
                dynamic_cast<const kol::impl::ScreenShade*>(
                    &sequence->GetNewestNode()->GetTransition()->GetScreen()) != nullptr) {
                ++count;
            }
        }
        return count;
    }
    void AnswerPopup(kol::TModalScreen& popup) {
        if (answers.empty()) {
            ADD_FAILURE() << "No answer left for " << Describe(popup);
            popup.CloseWithResult({});
            return;
        }
        const Answer answer = std::move(answers.front());
        answers.pop_front();
        answer(popup);
    }
};

}  // namespace Ombrion::testing
