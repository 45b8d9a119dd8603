/*
 * A black screen clears the display to opaque black and closes as soon as it is shown. The
 * progress indicator shows such a screen through the manager, runs the manager's game loop until
 * its transitions are over, and keeps the window's wait indicator on until the progress reaches 1
 * or the indicator is destroyed.
 */
#include "engine/stdscreens/BlackScreen.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/GameLoopRunner.h"
#include "engine/stdscreens/ScreenManager.h"

namespace kol {

void BlackScreen::Update() {
    Screen::Update();
    SetCursorMode(GetContext().GetCursorManager(), CursorRequest::Standard, std::string(), true);
}

void BlackScreen::Render() {
    Screen::Render();
    GetContext().GetRenderer()->ClearColor(Color{0, 0, 0, 255});
}

void BlackScreen::OnShown() {
    Close();
}

BlackScreenProgressIndicator::BlackScreenProgressIndicator(ScreenManager& manager)
    : context_(manager.GetContextPtr()), window_(context_->GetWindow()) {
    SetWaiting(true);
    RequestPump();
    manager.ShowScreen(MakeRef<BlackScreen>(context_), false, 0.0);
    if (GameLoopRunner* runner = manager.GetLoopRunner()) {
        ScreenManager::WaitTransitionsExitCondition transitionsOver(manager);
        // Control returns to the caller only once the manager's transitions have ended, so the
        // caller's work starts after the black screen's showing has run.
        runner->RunUntil(transitionsOver);
    }
}

BlackScreenProgressIndicator::~BlackScreenProgressIndicator() {
    SetWaiting(false);
    // A destructor must not throw, so a failed pump is only logged.
    try {
        RequestPump();
    } catch (const Exception& error) {
        GetDebugLog(LogSeverityError) << "Pumping the window's messages failed: " << error.GetMessage();
    }
}

void BlackScreenProgressIndicator::SetProgress(float value) {
    // Only a value of 1 or more ends the waiting; smaller values never turn it back on.
    if (value >= 1.0f) {
        SetWaiting(false);
    }
}

void BlackScreenProgressIndicator::RequestPump() const {
    context_->Fire(&GameContextEventSink::OnPumpRequested, *context_);
}

void BlackScreenProgressIndicator::SetWaiting(bool waiting) {
    // Without a window nothing changes, and waiting_ stays false.
    if (waiting_ != waiting && window_) {
        waiting_ = waiting;
        window_->SetWaitIndicator(waiting);
    }
}

ProgressInfo MakeBlackScreenProgress(ScreenManager& manager, const std::string& name) {
    return ProgressInfo(name, MakeRef<BlackScreenProgressIndicator>(manager));
}

}  // namespace kol
