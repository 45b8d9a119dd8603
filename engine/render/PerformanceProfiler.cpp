/*
 * Turns the main loop's time stamps into the phase times of each frame, feeds them to the active
 * checks and to per-window statistics, and closes a window every 30 recorded frames. The phases
 * are differences of consecutive stamps, so StartFrame, SetDrawEnd, SetUpdateEnd and FinishFrame
 * must come in that order before RecordFrame. Verdicts move check names into the decided and
 * failed sets, which AddCheck and HasCheck consult. A resize restarts the checks and delays them.
 */
#include "engine/render/PerformanceProfiler.h"

#include <algorithm>

#include "engine/platform/AlienWindow.h"

namespace kol {

// The subscription routes window events, and with them OnWindowResized, to this profiler. enabled_
// is fixed here, and only HasCheck reads it.
PerformanceProfiler::PerformanceProfiler(const RefCounterPtr<Window>& window)
    : window_(window),
      enabled_(dynamic_cast<AlienWindow*>(window.Get()) == nullptr),
      windowSubscription_(*window_, this) {}

void PerformanceProfiler::StartFrame(double time) {
    frameInProgress_ = true;
    frameStart_ = time;
    statistics_.drawCalls = 0;
}

// A second FinishFrame without a StartFrame in between returns false.
bool PerformanceProfiler::FinishFrame(double time) {
    presentEnd_ = time;
    const bool wasInProgress = frameInProgress_;
    frameInProgress_ = false;
    return wasInProgress;
}

void PerformanceProfiler::RecordFrame() {
    // For example, stamps 0.000, 0.010, 0.014 and 0.020 give draw 0.010, update 0.004, present
    // 0.006 and total 0.020.
    const double draw = drawEnd_ - frameStart_;
    const double update = updateEnd_ - drawEnd_;
    const double present = presentEnd_ - updateEnd_;
    const double total = presentEnd_ - frameStart_;
    FeedChecks(draw, update, present);
    PerformanceStatistics& s = statistics_;
    // The slowest frame is compared by the sum of its stored phases, which equals its total, and
    // its three phases are replaced together.
    if (total > s.worstDraw + s.worstUpdate + s.worstPresent) {
        s.worstDraw = draw;
        s.worstUpdate = update;
        s.worstPresent = present;
    }
    // drawCalls holds this frame's count until the next StartFrame sets it to 0.
    s.mostDrawCalls = std::max(s.mostDrawCalls, s.drawCalls);
    s.slowFrames += IsSlowFrame(draw, update, present) ? 1 : 0;
    // Only recorded frames count. The 30th passes its total and update time, which become
    // lastTotal and lastUpdate.
    if (++frameCounter_ == kFramesPerWindow) {
        CloseWindow(total, update);
    }
}

// The level moves one step per window but jumps past the middle: seven
// troubled windows in a row reach the top, eight calm ones the bottom.
void PerformanceProfiler::CloseWindow(double total, double update) {
    PerformanceStatistics& s = statistics_;
    s.lastTotal = total;
    s.lastUpdate = update;
    if (s.slowFrames >= 3) {
        troubleLevel_ = troubleLevel_ + 1 >= 7 ? kMaxTroubleLevel : troubleLevel_ + 1;
    } else {
        // Below 7, a calm window drops the level straight to 0: a level of 3 becomes 0, not 2.
        troubleLevel_ = troubleLevel_ - 1 < 7 ? 0 : troubleLevel_ - 1;
    }
    troubleLevel_ = std::clamp(troubleLevel_, 0, kMaxTroubleLevel);
    // lastTotal, lastUpdate and drawCalls carry over into the next window; everything else starts
    // again.
    s.worstDraw = s.worstUpdate = s.worstPresent = 0.0;
    s.mostDrawCalls = 0;
    s.slowFrames = 0;
    s.shortestFrameTime = s.longestFrameTime = 0.0f;
    frameCounter_ = 0;
}

void PerformanceProfiler::NoteFrameTime(float frameTime) {
    PerformanceStatistics& s = statistics_;
    // Zero stands for no value yet in this window, so the first frame time sets both ends. A frame
    // time of 0 is stored, but the next call then treats it as unset.
    if (s.shortestFrameTime == 0.0f) {
        s.shortestFrameTime = s.longestFrameTime = frameTime;
    } else {
        s.shortestFrameTime = std::min(s.shortestFrameTime, frameTime);
        s.longestFrameTime = std::max(s.longestFrameTime, frameTime);
    }
}

void PerformanceProfiler::FeedChecks(double draw, double update, double present) {
    // Frames of an inactive window, or frames while rendering is suspended, are neither counted
    // nor used to run down the delay.
    if (!window_->IsActive() || window_->IsRenderingSuspended()) {
        return;
    }
    // The delay runs down by measured frame time, and the frame that takes it to zero is already
    // fed. For example, a delay of 3 with 0.02 s frames holds the checks back for about 150
    // frames.
    if (checkDelay_ > 0.0f) {
        checkDelay_ -= static_cast<float>(draw + update + present);
        if (checkDelay_ > 0.0f) {
            return;
        }
    }
    // A check that decides leaves the list; the others keep their order.
    std::vector<RefCounterPtr<PerformanceCheck>> stillActive;
    for (const RefCounterPtr<PerformanceCheck>& check : activeChecks_) {
        check->AddFrame(draw, update, present);
        const int verdict = check->GetVerdict();
        if (verdict == 0) {
            stillActive.push_back(check);
        } else {
            // The name stays in decidedChecks_, so AddCheck refuses that name until ResetChecks.
            TakeVerdict(check->GetName(), verdict);
        }
    }
    activeChecks_.swap(stillActive);
}

void PerformanceProfiler::TakeVerdict(const std::string& name, int verdict) {
    // A later +1 for the same name clears an earlier failure.
    decidedChecks_.insert(name);
    if (verdict < 0) {
        failedChecks_.insert(name);
    } else {
        failedChecks_.erase(name);
    }
}

void PerformanceProfiler::AddCheck(const RefCounterPtr<PerformanceCheck>& check) {
    const RefCounterPtr<PerformanceCheck> added = check ? check : MakeRef<PerformanceCheck>("", 3.0);
    const std::string& name = added->GetName();
    const bool active = std::any_of(activeChecks_.begin(), activeChecks_.end(),
                                    [&](const auto& existing) { return existing->GetName() == name; });
    // A default check that has decided can therefore be added again only after ResetChecks.
    if (active || decidedChecks_.contains(name)) {
        return;
    }
    activeChecks_.push_back(added);
}

void PerformanceProfiler::RemoveCheck() {
    const auto found = std::find_if(activeChecks_.begin(), activeChecks_.end(),
                                    [](const auto& check) { return check->GetName().empty(); });
    if (found != activeChecks_.end()) {
        activeChecks_.erase(found);
    }
}

bool PerformanceProfiler::HasCheck(const std::string& name) const {
    return enabled_ && failedChecks_.contains(name);
}

void PerformanceProfiler::ResetChecks(float delay) {
    // The delay adds to whatever delay is left: two resizes 1 s of frames apart leave about 5 s.
    for (const RefCounterPtr<PerformanceCheck>& check : activeChecks_) {
        check->Reset();
    }
    decidedChecks_.clear();
    checkDelay_ += delay;
}

void PerformanceProfiler::OnWindowResized(Window* /*window*/, uint8_t /*changes*/) {
    // Every resize restarts the checks with a 3 s delay, whatever the changes are.
    ResetChecks(kResizeCheckDelay);
}

}  // namespace kol
