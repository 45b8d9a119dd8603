#pragma once

#include <string>

#include "engine/core/app/ProgressIndicator.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TSpriteBase.h"

namespace kol {

class ScreenManager;

// The screen that shows the progress of long work on the main thread. Each
// report it draws runs one step of the main loop from inside that work, so it
// is also where a quit request during loading unwinds the work, by
// impl::QuitException.
//
// Layout keys: "ProgressDirection" ("rightleft", "topbottom", "bottomtop";
// anything else fills from left to right); the sprite objects
// "ProgressBarEmpty" and "ProgressBarFull", each optional.
class LoadingScreen : public TScreen {
public:
    LoadingScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                  ProgressInfo progress);

    // Stores the value limited to 0..1 and draws a frame for 0, for 1 and
    // when 0.1 s have passed since the last frame it drew.
    void SetProgress(float value);
    float GetProgress() const { return progress_; }
    // The fill direction of the bar, kFillLeftRight ... kFillBottomTop.
    int GetDirection() const { return direction_; }

    void Reload(ProgressInfo progress) override;
    // Throws impl::QuitException once the game no longer runs; otherwise
    // reveals the full bar up to the progress and shows the standard cursor.
    void Update() override;

private:
    void FindBars();

    float progress_ = 0.0f;
    int direction_ = 0;
    RefCounterPtr<TSpriteBase> emptyBar_;
    RefCounterPtr<TSpriteBase> fullBar_;
    double lastRefresh_ = 0.0;
};

// Shows a progress on the standard loading screen, which it shows as the
// main screen when it is made; without a loading layout it shows nothing.
class LoadingScreenProgressIndicator : public ProgressIndicator {
public:
    explicit LoadingScreenProgressIndicator(ScreenManager& manager);

    void SetProgress(float value) override;
    // Null without a loading layout.
    LoadingScreen* GetScreen() const;

private:
    ScreenManager& manager_;
    ScreenRefCounterPtr<Screen> screen_;
};

// A root progress of the name shown by a new LoadingScreenProgressIndicator.
ProgressInfo MakeLoadingScreenProgress(ScreenManager& manager, const std::string& name);

}  // namespace kol
