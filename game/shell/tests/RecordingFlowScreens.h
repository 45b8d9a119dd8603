#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Mail.h"
#include "engine/stdscreens/ModalResult.h"
#include "game/shell/FlowScreens.h"

namespace Ombrion::testing {

// A mail service that hands nothing to a mail program: it keeps the message
// and tells the listeners that it was sent, or throws like a missing one.
class RecordingMail final : public kol::Mail {
public:
    bool IsAvailable() const override { return available; }
    void Send(kol::Window* /*window*/) override {
        sentMessages.push_back(GetMessage());
        Fire(&kol::MailEventSink::OnMailFinished, *this, true);
    }

    bool available = true;
    std::vector<kol::MailMessage> sentMessages;
};

// The game root's screens as a list of what was asked, in order, with the
// answers the test queued. A screen whose queue is empty answers as if left
// without a choice (the main menu then quits the game), so a loop always
// ends. After each call the test's hook runs with the call's name.
class RecordingFlowScreens final : public FlowScreens {
public:
    // More calls than any test makes: the run stops instead of looping on.
    static constexpr size_t kMaxCalls = 200;

    bool IsRunning() const override { return running; }
    void StopRunning() override { running = false; }

    void ShowIntro() override { Record("intro"); }
    kol::ModalResult ShowMainMenu() override { return Answer("menu", menu); }
    kol::ModalResult ShowConstruction() override { return Answer("construction", construction); }
    void PrepareAdventure(bool refreshToolImages) override {
        Record(refreshToolImages ? "adventure prepared with tools" : "adventure prepared");
    }
    void SetAdventureFreeplay(bool freeplay) override {
        adventureFreeplay = freeplay;
        Record(freeplay ? "freeplay on" : "freeplay off");
    }
    int32_t ShowAdventure() override { return Answer("adventure", adventure, kOtherExit); }
    int32_t ShowTournament() override { return Answer("tournament", tournament, kOtherExit); }
    void OpenFreeplayChooser() override { Record("chooser opened"); }
    FreeplayChoice ShowFreeplayChooser() override { return Answer("chooser", chooser); }
    void CloseFreeplayChooser() override { Record("chooser closed"); }
    kol::ModalResult ShowSettings() override { return Answer("settings", settings); }
    TimedModeChoice ChooseTimedMode(bool forced) override {
        return Answer(forced ? "mode question" : "mode question once", modes);
    }
    void ShowCredits() override { Record("credits"); }
    kol::ModalResult ShowInstructions() override { return Answer("instructions", instructions); }
    void ShowRecords() override { Record("records"); }
    kol::ModalResult ShowRateGame() override { return Answer("rate game", rateGame); }
    std::string RunCheatInput() override { return Answer("cheat input", cheats); }
    void ShowFrameRate() override { Record("frame rate"); }
    bool ChoosePlayer() override { return Answer("player choice", players); }
    void ShowAttention(const std::string& textId) override { Record("attention " + textId); }
    void OpenInfoPage(const std::string& name) override { Record("info page " + name); }
    void OpenExternalPage(const std::string& name) override { Record("external page " + name); }
    void OpenReviewPage() override { Record("review page"); }
    TellAFriendTexts ReadTellAFriendTexts() override { return tellAFriend; }
    kol::Mail& GetMail() override { return mail; }
    kol::Window* GetWindow() override { return nullptr; }
    void ReleaseScreens() override { Record("screens released"); }

    // The level screens' exit code of a way out the runners do not know.
    static constexpr int32_t kOtherExit = 10;

    bool running = true;
    bool adventureFreeplay = false;
    std::vector<std::string> calls;
    std::function<void(const std::string& call)> onCall;

    std::deque<kol::ModalResult> menu;
    std::deque<kol::ModalResult> construction;
    std::deque<int32_t> adventure;
    std::deque<int32_t> tournament;
    std::deque<FreeplayChoice> chooser;
    std::deque<kol::ModalResult> settings;
    std::deque<TimedModeChoice> modes;
    std::deque<kol::ModalResult> instructions;
    std::deque<kol::ModalResult> rateGame;
    std::deque<std::string> cheats;
    // The player choice declines unless told otherwise.
    std::deque<bool> players;
    TellAFriendTexts tellAFriend;
    RecordingMail mail;

private:
    void Record(const std::string& call) {
        calls.push_back(call);
        if (calls.size() >= kMaxCalls) {
            running = false;
        }
        if (onCall) {
            onCall(call);
        }
    }

    template <typename T>
    T Answer(const std::string& call, std::deque<T>& queue, T none = T()) {
        T answer = none;
        if (!queue.empty()) {
            answer = queue.front();
            queue.pop_front();
        }
        Record(call);
        return answer;
    }
};

}  // namespace Ombrion::testing
