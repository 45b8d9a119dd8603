#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/render/PerformanceCheck.h"

namespace kol {

// What the profiler measured over the current window of 30 frames.
struct PerformanceStatistics {
    double worstDraw = 0.0;  // phases of the slowest frame
    double worstUpdate = 0.0;
    double worstPresent = 0.0;
    double lastTotal = 0.0;  // total and update time of the last frame of the previous window
    double lastUpdate = 0.0;
    int drawCalls = 0;  // device draws of the current frame
    int mostDrawCalls = 0;
    float shortestFrameTime = 0.0f;  // smoothed frame times
    float longestFrameTime = 0.0f;
    int slowFrames = 0;
};

// Watches how long each frame's phases take (draw, update, present; the main
// loop writes the time stamps). It keeps a trouble level, 0 to 14, that jumps
// to 14 after 7 windows of 30 frames with at least 3 slow frames each and falls
// back to 0 after 8 calm windows, and it runs named performance checks whose
// verdicts screens ask for before showing costly things.
class PerformanceProfiler : public WindowEventSink {
public:
    static constexpr int kFramesPerWindow = 30;
    static constexpr int kMaxTroubleLevel = 14;
    // Seconds of measured frame time during which checks get no frames after a resize.
    static constexpr float kResizeCheckDelay = 3.0f;

    explicit PerformanceProfiler(const RefCounterPtr<Window>& window);
    PerformanceProfiler(const PerformanceProfiler&) = delete;
    PerformanceProfiler& operator=(const PerformanceProfiler&) = delete;

    // The main loop's time stamps, in seconds of the engine's clock. StartFrame
    // also sets the frame's draw calls to 0.
    void StartFrame(double time);
    void SetDrawEnd(double time) { drawEnd_ = time; }
    void SetUpdateEnd(double time) { updateEnd_ = time; }
    // Stores the present end and ends the frame; true when a frame was in
    // progress, which the loop then records.
    bool FinishFrame(double time);
    void RecordFrame();

    void CountDrawCall() { ++statistics_.drawCalls; }
    // Keeps the smallest and largest smoothed frame time of the window.
    void NoteFrameTime(float frameTime);

    // A new check named as none active and none decided; null means the default
    // check: the empty name and a period of 3 s.
    void AddCheck(const RefCounterPtr<PerformanceCheck>& check = nullptr);
    // Removes the first active check with the empty name.
    void RemoveCheck();
    // True when the named check's last verdict was -1; always false over a host
    // program's window, whose frames the engine does not pace.
    bool HasCheck(const std::string& name) const;
    // Restarts the active checks, forgets which checks decided, and holds the
    // checks back for delay more seconds of frames. Failed checks stay failed.
    void ResetChecks(float delay);

    int GetTroubleLevel() const { return troubleLevel_; }
    const PerformanceStatistics& GetStatistics() const { return statistics_; }

    void OnWindowResized(Window* window, uint8_t changes) override;

private:
    void FeedChecks(double draw, double update, double present);
    void TakeVerdict(const std::string& name, int verdict);
    void CloseWindow(double total, double update);

    RefCounterPtr<Window> window_;
    bool enabled_;
    bool frameInProgress_ = false;
    int frameCounter_ = 0;
    double frameStart_ = 0.0;
    double drawEnd_ = 0.0;
    double updateEnd_ = 0.0;
    double presentEnd_ = 0.0;
    PerformanceStatistics statistics_;
    int troubleLevel_ = 0;
    std::set<std::string> decidedChecks_;
    std::set<std::string> failedChecks_;
    std::vector<RefCounterPtr<PerformanceCheck>> activeChecks_;
    float checkDelay_ = 0.0f;
    EventSubscription windowSubscription_;
};

}  // namespace kol
