/*
 * Runs the loading screen. Its SetProgress requests one main-loop step whenever a report passes
 * the throttle, and its Update throws impl::QuitException once the context stops running, so a
 * quit during loading unwinds the work that reports progress. The indicator creates the screen,
 * shows it as the main screen, reports 0, runs the loop until the screen transitions end, and then
 * forwards each value. With no loading layout the indicator holds no screen and its reports do
 * nothing.
 */
#include "engine/stdscreens/LoadingScreen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/base/Clock.h"
#include "engine/core/base/Exception.h"
#include "engine/graphics/Sprite.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/GameLoopRunner.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/StandardScreenRegistry.h"

namespace kol {
namespace {

// The least number of seconds between two drawn reports in the middle of the range.
constexpr double kRefreshInterval = 0.1;
// The time in seconds passed to each requested main-loop step.
constexpr float kStepSeconds = 0.1f;
// A report this close to either end always draws, as the progress records
// finish a step within the same distance of 1.
constexpr float kEndTolerance = 0.00001f;

}  // namespace

LoadingScreen::LoadingScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                             ProgressInfo progress)
    : TScreen(context, ScreenDescription::Find(layoutPath, ScreenKind::Screen, nullptr), std::move(progress)),
      direction_(ParseFillDirection(GetDescription().node->GetString("ProgressDirection"))) {
    FindBars();
    // A fully transparent background becomes opaque black.
    if (GetBackgroundColor() == Color{0, 0, 0, 0}) {
        SetBackgroundColor(Color{0, 0, 0, 255});
    }
}

void LoadingScreen::FindBars() {
    TObjectList& objects = GetObjects();
    objects.FindObject("ProgressBarEmpty", emptyBar_);
    objects.FindObject("ProgressBarFull", fullBar_);
    // The reordering needs both bars; if either one is missing, the list is left as the layout
    // gives it.
    if (!emptyBar_ || !fullBar_) {
        return;
    }
    const TObjectVector& list = objects.GetObjects();
    const auto at = [&list](const TObjectBase* object) {
        return std::find_if(list.begin(), list.end(),
                            [object](const auto& item) { return item.Get() == object; });
    };
    // When the full bar comes before the empty bar in the object list, the empty bar is moved to
    // sit just before the full one.
    if (at(fullBar_.Get()) < at(emptyBar_.Get())) {
        // This holds the empty bar as a TObjectBase so that it can be removed and then handed back
        // in the insert list.
        const RefCounterPtr<TObjectBase> empty(emptyBar_.Get());
        objects.Remove(*empty);
        objects.InsertObjectsBefore({empty}, fullBar_.Get());
    }
}

void LoadingScreen::SetProgress(float value) {
    // Out-of-range values are clamped; for example, 1.3 becomes 1.0, which counts as an end and
    // always draws.
    progress_ = std::clamp(value, 0.0f, 1.0f);
    const double now = kol::GetClock().GetTime();
    const bool atEnd = progress_ <= kEndTolerance || progress_ >= 1.0f - kEndTolerance;
    // Example: with lastRefresh_ at 5.00 and now at 5.04, a report of 0.5 is dropped, while 0.0 or
    // 1.0 would still draw.
    if (!atEnd && now - lastRefresh_ < kRefreshInterval) {
        return;
    }
    // A report made while the quit already unwinds the loading (from a
    // destructor) must not raise it a second time.
    if (!GetContext().IsRunning() && std::uncaught_exceptions() > 0) {
        return;
    }
    // The timestamp only advances when a step is actually requested, so dropped reports do not
    // push back the next frame.
    lastRefresh_ = now;
    GetContext().Fire(&GameContextEventSink::OnStepRequested, GetContext(), kStepSeconds);
}

void LoadingScreen::Reload(ProgressInfo progress) {
    ReplaceWith(MakeRef<LoadingScreen>(GetContextPtr(), GetDescription().GetPath(), std::move(progress)));
}

void LoadingScreen::Update() {
    if (!GetContext().IsRunning()) {
        // Because Update runs inside the step that SetProgress requests, this throw leaves the
        // loading work from within its own progress report.
        throw impl::QuitException("");
    }
    if (fullBar_) {
        // Shows the part of the full bar from 0 up to the progress, in the fill direction read
        // from the layout.
        Sprite::SetVisiblePart(*fullBar_->GetSprite(), direction_, 0.0f, progress_);
    }
    SetCursorMode(GetContext().GetCursorManager(), CursorRequest::Standard, std::string(), true);
    TScreen::Update();
}

LoadingScreenProgressIndicator::LoadingScreenProgressIndicator(ScreenManager& manager) : manager_(manager) {
    // CreateLoadingScreen fails when there is no loading layout. screen_ then stays empty and
    // GetScreen returns null.
    if (!manager.GetStandardScreens().CreateLoadingScreen(screen_)) {
        return;
    }
    manager.ShowScreen(screen_.Hold(), false, 0.0);
    GetScreen()->SetProgress(0.0f);
    // Without a loop runner the work starts at once. With one, the loop runs until the transitions
    // are over before the constructor returns.
    if (GameLoopRunner* runner = manager.GetLoopRunner()) {
        ScreenManager::WaitTransitionsExitCondition transitionsOver(manager);
        runner->RunUntil(transitionsOver);
    }
}

void LoadingScreenProgressIndicator::SetProgress(float value) {
    if (LoadingScreen* screen = GetScreen()) {
        screen->SetProgress(value);
    }
}

LoadingScreen* LoadingScreenProgressIndicator::GetScreen() const {
    // Null when screen_ is empty or holds a screen of another type.
    return dynamic_cast<LoadingScreen*>(screen_.Get());
}

ProgressInfo MakeLoadingScreenProgress(ScreenManager& manager, const std::string& name) {
    // Each call makes a new indicator, which creates and shows its own loading screen.
    return ProgressInfo(name, MakeRef<LoadingScreenProgressIndicator>(manager));
}

void RegisterLoadingScreen(StandardScreenRegistry& registry) {
    registry.SetMaker(StandardScreenKind::Loading, &MakeStandardScreen<LoadingScreen>);
}

}  // namespace kol
