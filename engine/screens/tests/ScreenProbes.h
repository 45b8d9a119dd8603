/*
 * Test doubles for the screen tests: a transition that only carries its direction, a loop exit
 * condition that counts asks, and a journal that several writers fill in one order.
 * JournalingScreenSink writes the events a screen fires to its listeners, while ProbeScreen writes
 * its own virtual hooks. A hook therefore shows as "name:on show 3" and the matching event as
 * "name:show 3", and tests compare both in sequence. Each ProbeScreen names itself in the journal
 * on construction, and lines for an unnamed screen use "?". ProbeScreen also counts updates,
 * prepares and renders, and lets a test run code inside Update.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/screens/ModalLoop.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenTransition.h"

namespace kol::testing {

// A transition of the screen that only tells whether it opens.
class TestTransition : public ScreenTransition {
public:
    TestTransition(const RefCounterPtr<Screen>& screen, bool opening) : ScreenTransition(screen, opening) {}
};

// Holds once it has been asked the number of frames times: a loop run over it
// runs that many frames.
class CountingCondition : public ModalLoopExitCondition {
public:
    explicit CountingCondition(int frames) : frames_(frames) {}
    // Post-increment: with frames 5, the asks numbered 0 to 4 answer false, the sixth answers
    // true, and every later ask stays true.
    bool ShouldExit() override { return asked_++ >= frames_; }

private:
    int frames_;
    int asked_ = 0;
};

// Lines of "name:event" written by the screens and listeners of one test, in order.
class Journal {
public:
    // Naming the same pointer again replaces the name. Names are kept by address, so a new screen
    // at a freed address must be named anew, which the ProbeScreen constructor does.
    void Name(const Screen* screen, const std::string& name) { names_[screen] = name; }
    std::string NameOf(const Screen* screen) const {
        const auto found = names_.find(screen);
        return found != names_.end() ? found->second : "?";
    }
    // The screen's name is looked up when the line is written, not when it is read.
    void Write(const Screen* screen, const std::string& event) {
        lines.push_back(NameOf(screen) + ":" + event);
    }
    // The lines written since the last call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    // Public so tests can drain it with Take and other writers, such as a focused control, can
    // push lines between the screen's own.
    std::vector<std::string> lines;

private:
    std::map<const Screen*, std::string> names_;
};

// Writes every screen event it hears into the journal.
class JournalingScreenSink : public ScreenEventSink {
public:
    explicit JournalingScreenSink(Journal& journal) : journal_(journal) {}

    void OnScreenShow(Screen* screen, int parameter) override {
        journal_.Write(screen, "show " + std::to_string(parameter));
    }
    void OnScreenClose(Screen* screen) override { journal_.Write(screen, "close"); }
    void OnScreenShown(Screen* screen) override { journal_.Write(screen, "shown"); }
    void OnScreenHidden(Screen* screen) override { journal_.Write(screen, "hidden"); }
    void OnScreenActivated(Screen* screen) override { journal_.Write(screen, "activated"); }
    void OnScreenDeactivated(Screen* screen) override { journal_.Write(screen, "deactivated"); }
    void OnTransitionStarted(Screen* screen, ScreenTransition& transition) override {
        journal_.Write(screen, transition.IsOpening() ? "open started" : "close started");
    }
    void OnTransitionFinished(Screen* screen, ScreenTransition& transition) override {
        journal_.Write(screen, transition.IsOpening() ? "open finished" : "close finished");
    }
    void OnScreenUpdate(Screen* screen, float seconds) override {
        journal_.Write(screen, "update " + std::to_string(seconds));
    }
    void OnScreenReplaced(Screen* screen, Screen* replacement) override {
        // Uses this journal's name for the replacement, so the line ends in "?" if the replacement
        // was never named here.
        journal_.Write(screen, "replaced by " + journal_.NameOf(replacement));
    }
    void OnScreenNotified(Screen* child, int value) override {
        journal_.Write(child, "notified " + std::to_string(value));
    }

private:
    Journal& journal_;
};

// A screen that writes its frame work and hooks into the journal and runs the
// test's action at each update, before the base update.
class ProbeScreen : public Screen {
public:
    ProbeScreen(const RefCounterPtr<GameContext>& context, const std::string& name, Journal& journal)
        : Screen(context), journal_(journal) {
        journal_.Name(this, name);
    }
    ~ProbeScreen() override {
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }

    // Writes before calling the base, so every call leaves "set active" or "set inactive" even
    // when the activity does not change.
    void SetActive(bool active) override {
        journal_.Write(this, active ? "set active" : "set inactive");
        Screen::SetActive(active);
    }
    bool IsTransparent() const override { return !opaque; }
    void Reload(ProgressInfo progress) override {
        journal_.Write(
            this, "reload " + std::to_string(progress.GetFrom()) + " " + std::to_string(progress.GetTo()));
    }
    // The test's action runs after the count and before the base update, whose update event the
    // sink writes, so anything the action writes comes ahead of that update line.
    void Update() override {
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
        Screen::Update();
    }
    // Only counts and writes; the base PrepareRender is not called.
    void PrepareRender() override {
        ++prepares;
        journal_.Write(this, "prepare");
    }
    // The base renders first, so the count and the render line come after whatever it fires.
    void Render() override {
        Screen::Render();
        ++renders;
        journal_.Write(this, "render");
    }
    void Notify(int value) override { journal_.Write(this, "notify " + std::to_string(value)); }
    void OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode key) override {
        journal_.Write(this, "key " + std::to_string(key));
    }

    bool opaque = false;
    int updates = 0;
    int prepares = 0;
    int renders = 0;
    // Empty by default; Update calls it only when set.
    std::function<void()> onUpdate;
    // Set to true when the screen is destroyed.
    bool* destroyed = nullptr;

protected:
    void OnShow(int parameter) override { journal_.Write(this, "on show " + std::to_string(parameter)); }
    void OnClose() override { journal_.Write(this, "on close"); }
    void OnShown() override { journal_.Write(this, "on shown"); }
    void OnHidden() override { journal_.Write(this, "on hidden"); }
    void OnActivated() override { journal_.Write(this, "on activated"); }
    void OnDeactivated() override { journal_.Write(this, "on deactivated"); }
    void BeforeTransitionStart(ScreenTransition& /*transition*/) override {
        journal_.Write(this, "before start");
    }
    void BeforeTransitionFinish(ScreenTransition& /*transition*/) override {
        journal_.Write(this, "before finish");
    }

private:
    Journal& journal_;
};

}  // namespace kol::testing
