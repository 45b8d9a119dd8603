#pragma once

#include <functional>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/Monitor.h"
#include "engine/platform/ResolutionRules.h"
#include "engine/platform/VideoMode.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEventSink.h"

namespace kol {

// Picks the game's window mode from the modes a monitor really offers: the
// modes the resolution rules accept, the one nearest to the player's preferred
// mode (or to the desktop's shape), shrunk for a window to fit the desktop.
// Where the monitor offers no acceptable mode, the largest size the rules allow
// in the art's shape stands in for one.
// It creates the game's window and moves it between a window and full screen.
//
// Full screen keeps the desktop's display mode: the window covers the monitor
// and the chosen mode is drawn stretched over it in its own shape.
class WindowModeController : public RefCounter, public WindowEventSink {
public:
    // Makes the game's window on a monitor in a mode; throws kol::Exception
    // when it cannot.
    using WindowFactory = std::function<RefCounterPtr<Window>(Monitor& monitor, const VideoMode& mode,
                                                              bool fullScreen, bool cooperative)>;

    // Creates the window on the monitor, through the factory (by default a
    // new window of the desktop); a full-screen window that cannot be made is
    // tried once more as a window. Throws kol::Exception when the window
    // cannot be made.
    WindowModeController(const ResolutionRules& rules, const VideoMode& preferredMode, Monitor& monitor,
                         bool fullScreen, bool cooperative,
                         WindowFactory windowFactory = CreateDesktopWindow);

    // A new window of the desktop without a title.
    static RefCounterPtr<Window> CreateDesktopWindow(Monitor& monitor, const VideoMode& mode, bool fullScreen,
                                                     bool cooperative);

    const RefCounterPtr<Window>& GetWindow() const { return window_; }

    // Takes new rules and applies the best mode for the window's state.
    void SetResolutionRules(const ResolutionRules& rules);
    // The modes a player may choose on the window's monitor.
    std::vector<VideoMode> GetAvailableVideoModes() const;
    // Prefers the acceptable mode nearest to the given one and applies it;
    // false, with the old preference kept, when the window refused.
    bool SetVideoMode(const VideoMode& mode, bool fullScreen);
    // The acceptable mode nearest to the preference, on the window's monitor.
    VideoMode GetVideoMode() const;
    // Applies the best mode for the preference in a window or in full screen;
    // false when the window refused.
    bool ChangeVideoMode(bool fullScreen);

    // A window is fitted to the desktop's new resolution.
    void OnDisplayChanged(Window* sender) override;

    // The stages of the choice, in order.
    // The monitor's modes that may serve at all: its first mode, then modes
    // of landscape shape and at least 640x480, one per size.
    std::vector<VideoMode> ListCandidateModes(const Monitor& monitor) const;
    // The candidates the rules accept (or the edition's prescribed resolution).
    std::vector<VideoMode> ListModes(const Monitor& monitor) const;
    // The acceptable mode nearest to the wanted one (all zero: to the
    // desktop). When none is acceptable, the largest size of the ranges in the
    // art's shape; 800x600x32 without ranges.
    VideoMode ChooseMode(const Monitor& monitor, const VideoMode& wanted) const;
    // The choice for the preference, fitted into the desktop for a window.
    VideoMode GetBestMode(const Monitor& monitor, bool fullScreen) const;

private:
    VideoMode GetLargestAllowedMode() const;
    void CreateWindow(Monitor& monitor, bool fullScreen, bool cooperative);
    void DetachWindow();

    WindowFactory windowFactory_;
    ResolutionRules rules_;
    VideoMode preferredMode_;
    RefCounterPtr<Window> window_;
    // The desktop's mode when the controller was made.
    VideoMode windowedDisplayMode_;
    // Where a window may go: the monitor's largest client area, noted while
    // the window is not full screen.
    IntRect windowedArea_;
    EventSubscription windowSubscription_;
};

// Whether the candidate beats the best mode so far as the match for the
// wanted size and the desktop's aspect (width / height).
bool PickBestMode(const VideoMode& best, const VideoMode& candidate, const VideoMode& wanted,
                  float targetAspect);

// The mode shrunk to fit the area, keeping its aspect.
VideoMode FitModeInArea(const VideoMode& mode, const IntRect& area);

}  // namespace kol
