/*
 * Narrows a monitor's modes by candidate filtering, rule acceptance and thinning, then picks the
 * match for the preferred mode and the desktop's aspect. When nothing remains, a size derived from
 * the rules is used instead. The controller owns the game window, listens to it through
 * windowSubscription_, and applies the mode again when the rules, the preference, the full-screen
 * state or the display change. windowedArea_ keeps the area from the last windowed moment, so a
 * window leaving full screen is fitted to the desktop it came from.
 */
#include "engine/platform/WindowModeController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/platform/Desktop.h"

namespace kol {

namespace {

// The mode every game can fall back to.
constexpr VideoMode kFallbackMode{800, 600, 32};

// A mode whose width divided by its height in whole numbers is not below this
// is too wide to serve. The division is meant in whole numbers, so the test
// drops exactly the modes at least twice as wide as high: 1920x1080 (quotient
// 1) stays.
constexpr double kWidestQuotient = 1.7582417582417582;

// Thinned out of long lists; 1366x768 is always removed.
struct ThinnedSize {
    int32_t width;
    int32_t height;
    bool always;
};
constexpr ThinnedSize kThinnedSizes[] = {
    {1366, 768, true},  {1152, 864, false}, {1280, 768, false},
    {1280, 720, false}, {1280, 960, false}, {1400, 1050, false},
};
// Optional sizes go only while a list holds more modes than this.
constexpr size_t kThinnedListSize = 7;

// Aspects that differ by less than this count as equally good.
constexpr float kAspectTolerance = 0.12f;

// Colour depth is ignored, so modes that differ only in bits count as the same size.
bool HasSize(const VideoMode& mode, int32_t width, int32_t height) {
    return mode.width == width && mode.height == height;
}

bool IsTooNarrowOrSmallOrWide(const VideoMode& mode) {
    return mode.height >= mode.width || mode.width < 640 || mode.height < 480 ||
           static_cast<double>(mode.width / mode.height) >= kWidestQuotient;
}

bool IsInRange(int32_t value, int32_t minimum, int32_t maximum) {
    return minimum <= value && value <= maximum;
}

// Both range bounds are inclusive; a fixed mode outside the ranges is still accepted, matched by
// size alone.
bool IsAccepted(const VideoMode& mode, const ResolutionRules& rules) {
    if (IsInRange(mode.width, rules.minimumWidth, rules.maximumWidth) &&
        IsInRange(mode.height, rules.minimumHeight, rules.maximumHeight)) {
        return true;
    }
    return std::ranges::any_of(
        rules.fixedModes, [&](const VideoMode& fixed) { return HasSize(mode, fixed.width, fixed.height); });
}

// Walks the list in order; an optional size is removed only while the list is
// still longer than the limit when the walk reaches it.
void ThinOut(std::vector<VideoMode>& modes) {
    // Example: eight modes holding 1152x864 and then 1280x720. At 1152x864 the size is 8 > 7, so
    // it goes; at 1280x720 it is 7, so it stays. erase returns the next position, so no mode is
    // skipped.
    for (auto mode = modes.begin(); mode != modes.end();) {
        const auto* thinned = std::ranges::find_if(
            kThinnedSizes, [&](const ThinnedSize& size) { return HasSize(*mode, size.width, size.height); });
        const bool remove =
            thinned != std::end(kThinnedSizes) && (thinned->always || modes.size() > kThinnedListSize);
        mode = remove ? modes.erase(mode) : mode + 1;
    }
}

float AspectDistance(const VideoMode& mode, float targetAspect) {
    return std::fabs(static_cast<float>(mode.width) / static_cast<float>(mode.height) - targetAspect);
}

// Multiplied in 64 bits so that width times height cannot overflow.
int64_t Area(const VideoMode& mode) {
    return int64_t{mode.width} * mode.height;
}

}  // namespace

// An exact size match wins first, then an aspect closer by at least kAspectTolerance, then the
// larger area; an equal area keeps best. With a target of 1.778, 1600x900 and 1920x1080 both have
// distance 0, so 1920x1080 wins; 1280x1024 (distance 0.528) loses.
bool PickBestMode(const VideoMode& best, const VideoMode& candidate, const VideoMode& wanted,
                  float targetAspect) {
    const bool bestIsWanted = HasSize(best, wanted.width, wanted.height);
    const bool candidateIsWanted = HasSize(candidate, wanted.width, wanted.height);
    if (bestIsWanted != candidateIsWanted) {
        return candidateIsWanted;
    }
    const float bestDistance = AspectDistance(best, targetAspect);
    const float candidateDistance = AspectDistance(candidate, targetAspect);
    if (bestDistance - candidateDistance >= kAspectTolerance) {
        return true;
    }
    if (candidateDistance - bestDistance >= kAspectTolerance) {
        return false;
    }
    return Area(candidate) > Area(best);
}

// Scales by the smaller ratio, truncating, and enlarges too. Example: 1920x1080 in 960x800 gives
// 0.5 and 0.74, so 960x540. Non-positive sizes come back unchanged and avoid a division by zero.
VideoMode FitModeInArea(const VideoMode& mode, const IntRect& area) {
    if (mode.width <= 0 || mode.height <= 0) {
        return mode;
    }
    const double factor = std::min(static_cast<double>(area.Width()) / mode.width,
                                   static_cast<double>(area.Height()) / mode.height);
    return VideoMode{static_cast<int32_t>(mode.width * factor), static_cast<int32_t>(mode.height * factor),
                     mode.colorBits};
}

// The desktop's mode and client area are read once here; the mode gives every later choice its
// aspect and its default target.
WindowModeController::WindowModeController(const ResolutionRules& rules, const VideoMode& preferredMode,
                                           Monitor& monitor, bool fullScreen, bool cooperative,
                                           WindowFactory windowFactory)
    : windowFactory_(std::move(windowFactory)),
      rules_(rules),
      preferredMode_(preferredMode),
      windowedDisplayMode_(monitor.GetCurrentMode()),
      windowedArea_(monitor.GetMaxClientArea()) {
    GetDebugLog(LogSeverityInfo) << "WindowModeController created."
                                 << " Monitor: " << monitor.GetId()
                                 << " (Primary: " << Desktop::GetInstance()->GetPrimaryMonitor()->GetId()
                                 << ")"
                                 << " FullScreen: " << BoolToString(fullScreen)
                                 << " CooperativeMode: " << BoolToString(cooperative)
                                 << " PreferredMode: " << FormatVideoMode(preferredMode_)
                                 << " WindowedDisplayMode: " << FormatVideoMode(windowedDisplayMode_);
    // Only a kol::Exception leads to the windowed retry; an exception from the retry itself
    // propagates.
    try {
        CreateWindow(monitor, fullScreen, cooperative);
    } catch (const Exception&) {
        if (!fullScreen) {
            throw;
        }
        CreateWindow(monitor, false, cooperative);
    }
}

void WindowModeController::CreateWindow(Monitor& monitor, bool fullScreen, bool cooperative) {
    // Leaves window_ null, so GetBestMode fits a windowed mode into windowedArea_ rather than into
    // the area of a live window.
    DetachWindow();
    const VideoMode best = GetBestMode(monitor, fullScreen);
    window_ = windowFactory_(monitor, best, fullScreen, cooperative);
    GetDebugLog(LogSeverityInfo) << "WindowModeController create window."
                                 << " FullScreen: " << BoolToString(fullScreen)
                                 << " BestMode: " << FormatVideoMode(best);
    // Subscribed only once the factory returns; if it throws, window_ stays null.
    windowSubscription_ = EventSubscription(*window_, this);
}

RefCounterPtr<Window> WindowModeController::CreateDesktopWindow(Monitor& monitor, const VideoMode& mode,
                                                                bool fullScreen, bool cooperative) {
    return Desktop::GetInstance()->CreateNewWindow(&monitor, mode, fullScreen, cooperative, std::string());
}

void WindowModeController::DetachWindow() {
    // The subscription goes before the window reference, so no event arrives from a window already
    // let go.
    windowSubscription_.Reset();
    window_.Reset();
}

void WindowModeController::SetResolutionRules(const ResolutionRules& rules) {
    // Needs a window, since window_ is used unchecked; unlike ChangeVideoMode, this catches no
    // exception.
    rules_ = rules;
    const RefCounterPtr<Monitor> monitor = Desktop::GetInstance()->GetWindowMonitor(*window_);
    const bool fullScreen = window_->IsFullScreen();
    window_->SetVideoMode(GetBestMode(*monitor, fullScreen), fullScreen);
}

std::vector<VideoMode> WindowModeController::GetAvailableVideoModes() const {
    return ListModes(*Desktop::GetInstance()->GetWindowMonitor(*window_));
}

bool WindowModeController::SetVideoMode(const VideoMode& mode, bool fullScreen) {
    const VideoMode previous = preferredMode_;
    // The stored preference is the nearest acceptable mode, not the request itself, and it is
    // rolled back if applying it fails.
    preferredMode_ = ChooseMode(*Desktop::GetInstance()->GetWindowMonitor(*window_), mode);
    if (!ChangeVideoMode(fullScreen)) {
        preferredMode_ = previous;
        return false;
    }
    return true;
}

VideoMode WindowModeController::GetVideoMode() const {
    return ChooseMode(*Desktop::GetInstance()->GetWindowMonitor(*window_), preferredMode_);
}

bool WindowModeController::ChangeVideoMode(bool fullScreen) {
    try {
        const RefCounterPtr<Monitor> monitor = Desktop::GetInstance()->GetWindowMonitor(*window_);
        // Notes the windowed client area before switching, so a later return to a window fits into
        // it.
        if (fullScreen && !window_->IsFullScreen()) {
            windowedArea_ = monitor->GetMaxClientArea();
        }
        const VideoMode best = GetBestMode(*monitor, fullScreen);
        window_->SetVideoMode(best, fullScreen);
        GetDebugLog(LogSeverityInfo) << "WindowModeController change video mode."
                                     << " FullScreen: " << BoolToString(fullScreen)
                                     << " PreferredMode: " << FormatVideoMode(preferredMode_)
                                     << " BestMode: " << FormatVideoMode(best);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void WindowModeController::OnDisplayChanged(Window* /*sender*/) {
    // Full screen keeps the desktop's mode; a window is fitted again to the monitor's new client
    // area.
    if (!window_ || window_->IsFullScreen()) {
        return;
    }
    const RefCounterPtr<Monitor> monitor = Desktop::GetInstance()->GetWindowMonitor(*window_);
    window_->SetVideoMode(GetBestMode(*monitor, false), false);
}

std::vector<VideoMode> WindowModeController::ListCandidateModes(const Monitor& monitor) const {
    const std::vector<VideoMode> all = monitor.GetModes();
    GetDebugLog(LogSeverityInfo) << "WindowModeController enumerate video modes."
                                 << " Monitor: " << monitor.GetId()
                                 << " All Modes: " << FormatVideoModeList(all);
    std::vector<VideoMode> candidates;
    for (const VideoMode& mode : all) {
        // The first mode skips every filter and keeps its own colour bits; later modes take the
        // rules' depth.
        if (candidates.empty()) {
            candidates.push_back(mode);
            continue;
        }
        // Only a repeat of the size just added is skipped, so duplicates are dropped only when
        // they are adjacent.
        if (IsTooNarrowOrSmallOrWide(mode) || HasSize(candidates.back(), mode.width, mode.height)) {
            continue;
        }
        candidates.push_back(VideoMode{mode.width, mode.height, rules_.colorBits});
    }
    return candidates;
}

std::vector<VideoMode> WindowModeController::ListModes(const Monitor& monitor) const {
    const IntSize prescribed = GetPlatformEditionInfo().GetResolution();
    // A prescribed resolution with either side non-zero replaces the list with one 16-bit mode,
    // bypassing the monitor and the rules.
    if (prescribed.width != 0 || prescribed.height != 0) {
        return {VideoMode{prescribed.width, prescribed.height, 16}};
    }
    std::vector<VideoMode> modes = ListCandidateModes(monitor);
    // Rules run before thinning, so ThinOut counts only accepted modes.
    std::erase_if(modes, [this](const VideoMode& mode) { return !IsAccepted(mode, rules_); });
    ThinOut(modes);
    return modes;
}

VideoMode WindowModeController::ChooseMode(const Monitor& monitor, const VideoMode& wanted) const {
    const std::vector<VideoMode> modes = ListModes(monitor);
    if (modes.empty()) {
        return GetLargestAllowedMode();
    }
    // The aspect always comes from the desktop, even when a mode is wanted.
    const VideoMode& target = wanted == VideoMode{} ? windowedDisplayMode_ : wanted;
    const float targetAspect =
        static_cast<float>(windowedDisplayMode_.width) / static_cast<float>(windowedDisplayMode_.height);
    // A later mode replaces best only when PickBestMode says so, so on a full tie the earlier mode
    // stays.
    VideoMode best = modes.front();
    for (auto mode = modes.begin() + 1; mode != modes.end(); ++mode) {
        if (PickBestMode(best, *mode, target, targetAspect)) {
            best = *mode;
        }
    }
    return best;
}

// A monitor that offers no acceptable mode (a single-mode X server, some virtual
// machines) still shows the art as large as the rules allow: the ranges' largest
// size in the art's shape. A window of it is fitted to the desktop afterwards.
VideoMode WindowModeController::GetLargestAllowedMode() const {
    // Example: maximums of 1920x1200 and art of 1024x768 give ratios 1.875 and 1.5625, so
    // 1600x1200; a result below the minimums falls back.
    if (rules_.maximumWidth <= 0 || rules_.maximumHeight <= 0) {
        return kFallbackMode;
    }
    const IntSize shape = rules_.artSize.width > 0 && rules_.artSize.height > 0
                              ? rules_.artSize
                              : IntSize{rules_.maximumWidth, rules_.maximumHeight};
    VideoMode largest = FitModeInArea(VideoMode{shape.width, shape.height, rules_.colorBits},
                                      IntRect{0, 0, rules_.maximumWidth, rules_.maximumHeight});
    if (largest.width < rules_.minimumWidth || largest.height < rules_.minimumHeight) {
        return kFallbackMode;
    }
    if (largest.colorBits <= 0) {
        largest.colorBits = kFallbackMode.colorBits;
    }
    return largest;
}

VideoMode WindowModeController::GetBestMode(const Monitor& monitor, bool fullScreen) const {
    const VideoMode chosen = ChooseMode(monitor, preferredMode_);
    if (fullScreen) {
        return chosen;
    }
    // With no window yet, or a full-screen window, the area noted when last windowed is used;
    // otherwise the monitor's current area.
    const IntRect area = !window_ || window_->IsFullScreen() ? windowedArea_ : monitor.GetMaxClientArea();
    // A mode exactly as tall as the area still goes through FitModeInArea, which leaves it
    // unchanged when its width fits.
    if (chosen.width <= area.Width() && chosen.height < area.Height()) {
        return chosen;
    }
    return FitModeInArea(chosen, area);
}

}  // namespace kol
