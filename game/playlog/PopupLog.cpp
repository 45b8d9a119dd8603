/*
 * Listens to every screen the manager shows or closes, and writes a line only for modal screens,
 * naming each by its settings path.
 */
#include "game/playlog/PopupLog.h"

#include "engine/core/base/Log.h"
#include "engine/stdscreens/TModalScreen.h"

namespace Ombrion {

namespace {

// The screen as a popup; null for a screen that is no popup.
const kol::TModalScreen* AsPopup(kol::Screen* screen) {
    // dynamic_cast yields null for any other kind of screen, and the handlers pass over such
    // screens silently.
    return dynamic_cast<const kol::TModalScreen*>(screen);
}

}  // namespace

PopupLog::PopupLog(kol::ScreenManager& manager)
    : subscription_(manager.GetScreenEvents(), static_cast<kol::ScreenEventSink*>(this)) {}

void PopupLog::OnScreenShown(kol::Screen* screen) {
    if (const kol::TModalScreen* popup = AsPopup(screen)) {
        kol::GetDebugLog(kol::LogSeverityInfo) << "The popup " << popup->GetSettingsPath() << " is shown.";
    }
}

void PopupLog::OnScreenClose(kol::Screen* screen) {
    if (const kol::TModalScreen* popup = AsPopup(screen)) {
        kol::GetDebugLog(kol::LogSeverityInfo) << "The popup " << popup->GetSettingsPath() << " closes.";
    }
}

}  // namespace Ombrion
