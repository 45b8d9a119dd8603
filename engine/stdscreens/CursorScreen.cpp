/*
 * Serves as its context's cursor manager from construction until destruction. It loads the drawn
 * cursors from "framework/TCursor" and falls back to the system cursor when loading fails or the
 * list is empty. Setters only record a request and mark the state dirty; the next Update applies
 * it to the window, then advances the current cursor, the frame-rate counter and the fading
 * effects by the clock's delta. Render draws the counter and, while the mouse is inside, the drawn
 * cursor.
 */
#include "engine/stdscreens/CursorScreen.h"

#include <cstdio>
#include <utility>

#include "engine/core/app/DebugLog.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/PathUtils.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/ui/FontSetting.h"

namespace kol::impl {
namespace {

// Seconds between two frame-rate lines in the debug log.
constexpr float kFrameRateLogPeriod = 10.0f;
// Centred on its line, words wrapped.
constexpr int kFrameRateLayout = 4;

// A rate in fixed notation with one decimal.
std::string FormatRate(double rate) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", rate);
    return text;
}

}  // namespace

CursorScreen::CursorScreen(const RefCounterPtr<GameContext>& context) : Screen(context) {
    try {
        ProgressInfo progress;
        cursors_ = TObjectList::CreateSingleFromPath("framework/TCursor", *this, progress);
    } catch (const Exception&) {
        // The system cursor serves.
    }
    const TObjectBase* first = cursors_ ? cursors_->GetFirstObject() : nullptr;
    // With no drawn cursor the system cursor is used; otherwise the list's first cursor stays
    // requested until a caller picks another.
    systemCursor_ = first == nullptr;
    if (first != nullptr) {
        requested_ = first->GetId();
    }
    context->SetCursorManager(this);
    if (IsDebugSwitchOn()) {
        ShowFrameRate();
    }
    SetActive(true);
}

CursorScreen::~CursorScreen() {
    GetContext().ClearCursorManager(this);
}

void CursorScreen::SetCursorVisible(bool visible) {
    visible_ = visible;
    dirty_ = true;
}

bool CursorScreen::SetCursor(const std::string& name, bool systemCursor) {
    // An unknown name is refused and leaves the current request as it was.
    if (!FindCursor(name)) {
        return false;
    }
    requested_ = name;
    systemCursor_ = systemCursor;
    dirty_ = true;
    return true;
}

RefCounterPtr<TCursor> CursorScreen::FindCursor(const std::string& name) const {
    RefCounterPtr<TCursor> cursor;
    if (cursors_) {
        cursors_->FindObject(name, cursor);
    }
    return cursor;
}

void CursorScreen::AddCursorEffect(const RefCounterPtr<FadingEffect>& effect) {
    effects_.push_back(effect);
}

void CursorScreen::ShowFrameRate() {
    if (frameRate_) {
        return;
    }
    try {
        const RefCounterPtr<BitmapFont> font = CreateFontFromSetting(GetContext().GetFontManager(), "FPS14");
        frameRate_ = MakeRef<Text>(200.0f, 100.0f, font, std::string(), true, kFrameRateLayout, 0.0f, 0.0f);
        frameRate_->GetPlacement().center = {0.5f, 0.0f};
        frameRate_->SetAlpha(0.5f, 0);
    } catch (const Exception&) {
        // A failure to make the font or the text leaves the screen without a counter, and a later
        // call tries again.
        frameRate_.Reset();
    }
}

void CursorScreen::Reload(ProgressInfo /*progress*/) {
    ReplaceWith(MakeRef<CursorScreen>(GetContextPtr()));
}

void CursorScreen::Update() {
    if (dirty_) {
        ApplyCursorState();
    }
    const float seconds = GetClock().delta;
    if (current_) {
        current_->Update(seconds);
    }
    UpdateFrameRate(seconds);
    UpdateFadingEffects(effects_, seconds);
}

// A hidden cursor shows nothing; a slow machine in automatic mode, the mode
// "off" and a name without a drawn cursor use the system cursor.
void CursorScreen::ApplyCursorState() {
    dirty_ = false;
    GameContext& context = GetContext();
    const bool automatic = context.GetCursorMode() == CursorMode::Auto;
    const bool slow = automatic && context.GetRenderer()->GetProfiler().HasCheck(std::string());
    bool showSystemCursor = true;
    if (!visible_ || (!systemCursor_ && !slow && context.GetCursorMode() != CursorMode::Off)) {
        // A current cursor is kept while its settings path still ends in the requested name;
        // otherwise the requested cursor is looked up again.
        if (!current_ || !PathEndsWith(current_->GetSettingsPath(), requested_)) {
            current_ = requested_.empty() ? nullptr : FindCursor(requested_);
        }
        // A hidden cursor shows neither kind; a visible one falls back to the system cursor when
        // no drawn cursor of that name is found.
        showSystemCursor = !current_ && visible_;
    } else {
        current_.Reset();
    }
    Window& window = *context.GetWindow();
    // The window is told only of a change of visibility.
    if (window.IsSystemCursorShown() != showSystemCursor) {
        window.ShowSystemCursor(showSystemCursor);
    }
    if (showSystemCursor) {
        window.SetCursor(systemCursor_ ? std::string() : requested_);
    }
}

void CursorScreen::UpdateFrameRate(float seconds) {
    if (frameRate_) {
        std::string rate = MakeRateText();
        // The text is replaced only when the rates, rounded to one decimal, change.
        if (rate != frameRate_->GetText()) {
            frameRate_->SetFontAndText(frameRate_->GetDrawer()->GetFont(), std::move(rate));
        }
    }
    const DebugLog* log = FindFrameworkSingleton<DebugLog>();
    // Without an enabled debug log the count-down does not run.
    if (log == nullptr || !log->IsEnabled()) {
        return;
    }
    logCountdown_ -= seconds;
    if (logCountdown_ <= 0.0f) {
        logCountdown_ = kFrameRateLogPeriod;
        GetDebugLog(LogSeverityInfo) << "FrameRate: " << MakeRateText();
    }
}

// The whole frame and its update part, of the frame the profiler sampled last.
std::string CursorScreen::MakeRateText() const {
    const PerformanceStatistics& statistics = GetContext().GetRenderer()->GetProfiler().GetStatistics();
    // A frame of 0.016 s with an update part of 0.004 s gives "62.5 250.0"; an update rate of 1000
    // or more is left out, and a zero frame time gives an empty text.
    const double frameRate = statistics.lastTotal > 0.0 ? 1.0 / statistics.lastTotal : 0.0;
    const double updateRate = statistics.lastUpdate > 0.0 ? 1.0 / statistics.lastUpdate : 0.0;
    if (frameRate <= 0.0) {
        return std::string();
    }
    std::string text = FormatRate(frameRate);
    if (updateRate < 1000.0) {
        text += " " + FormatRate(updateRate);
    }
    return text;
}

bool CursorScreen::IsMouseInside() const {
    return GetContext().GetWindow()->GetInput().GetMouse().IsInside();
}

void CursorScreen::Render() {
    const ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
    if (frameRate_) {
        const FloatRect window = GetWindowBounds();
        // The counter is placed at the window's top centre every frame, so it follows changes of
        // the window's bounds.
        frameRate_->GetPlacement().positions[0] = {(window.left + window.right) / 2.0f, window.top};
        frameRate_->Draw();
    }
    if (!current_ || !visible_ || systemCursor_ || !IsMouseInside()) {
        return;
    }
    // Effects are drawn only with a drawn cursor and before it, so the cursor lies on top of them.
    DrawFadingEffects(effects_);
    if (IsMouseInside()) {
        current_->Draw();
    }
}

}  // namespace kol::impl
