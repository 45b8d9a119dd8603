#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/stdscreens/ScreenManager.h"

namespace Ombrion {

// Tells the log which popups come over the screens, so that whoever drives a
// program of the game can wait for them: "The popup <layout> is shown." once a
// popup has opened and "The popup <layout> closes." when it is asked to close.
class PopupLog : public kol::ScreenEventSink {
public:
    // Listens to every screen of the manager.
    explicit PopupLog(kol::ScreenManager& manager);

    void OnScreenShown(kol::Screen* screen) override;
    void OnScreenClose(kol::Screen* screen) override;

private:
    kol::EventSubscription subscription_;
};

}  // namespace Ombrion
