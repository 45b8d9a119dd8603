#pragma once

#include <string>

#include "engine/core/app/ProgressIndicator.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/Window.h"
#include "engine/screens/Screen.h"

namespace kol {

class ScreenManager;

// A screen that blanks the display with opaque black and closes itself as
// soon as it is shown, so that the display is hidden while work runs.
class BlackScreen : public Screen {
public:
    using Screen::Screen;

    bool IsTransparent() const override { return true; }
    // The screen-update event; asks for the standard cursor.
    void Update() override;
    void Render() override;

protected:
    void OnShown() override;
};

// Shows the window's wait indicator from its construction until the progress
// reaches 1 or it goes, over a black screen. It asks the context's listeners
// to pump the window's messages once as it starts and once as it goes, so
// that the window shows each change of the indicator at once.
class BlackScreenProgressIndicator : public ProgressIndicator {
public:
    explicit BlackScreenProgressIndicator(ScreenManager& manager);
    ~BlackScreenProgressIndicator() override;

    void SetProgress(float value) override;

private:
    void SetWaiting(bool waiting);
    void RequestPump() const;

    RefCounterPtr<GameContext> context_;
    RefCounterPtr<Window> window_;
    bool waiting_ = false;
};

// A root progress of the name shown by a new BlackScreenProgressIndicator.
ProgressInfo MakeBlackScreenProgress(ScreenManager& manager, const std::string& name);

}  // namespace kol
