/*
 * Reads and writes the player's engine choices as keys on the root node of the document kept by a
 * PlayerDataFile named "framework". Getters read that node, with defaults for missing keys, and
 * setters change only the document in memory, so nothing reaches disk until Save. The window
 * helpers pair the kept full-screen state and video mode with a WindowModeController. Create opens
 * the file without failing on a damaged one.
 */
#include "engine/platform/FrameworkUserSettings.h"

#include "engine/core/base/Exception.h"
#include "engine/core/io/XmlNode.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/WindowModeController.h"

namespace kol {

namespace {

constexpr const char* kFileName = "framework";

// Each channel gets one key under "SoundVolume/", so a channel named "Music" is kept as
// "SoundVolume/Music".
std::string SoundVolumeKey(int32_t channel) {
    return "SoundVolume/" + GetSoundChannelName(channel);
}

}  // namespace

// The match is exact and case-sensitive: "Off" or " on" read as Auto, as does the empty text of a
// missing key.
ThreeStateMode ParseThreeStateMode(const std::string& text) {
    if (text == "off") {
        return ThreeStateMode::Off;
    }
    if (text == "on") {
        return ThreeStateMode::On;
    }
    return ThreeStateMode::Auto;
}

std::string FormatThreeStateMode(ThreeStateMode mode) {
    switch (mode) {
        case ThreeStateMode::Off:
            return "off";
        case ThreeStateMode::On:
            return "on";
        default:
            return "auto";
    }
}

FrameworkUserSettings::FrameworkUserSettings(const RefCounterPtr<Player>& player)
    : file_(player, kFileName) {}

FrameworkUserSettings FrameworkUserSettings::Create(const RefCounterPtr<Player>& player, bool* wasReset) {
    // The flag is cleared first, so a caller sees false on every path that returns without a
    // reset.
    if (wasReset != nullptr) {
        *wasReset = false;
    }
    try {
        return FrameworkUserSettings(player);
    } catch (const Exception&) {
        if (wasReset != nullptr) {
            *wasReset = true;
        }
    }
    // Reached only after the first opening threw kol::Exception; other exception types propagate
    // without deleting anything, and a throw from this second construction is not caught.
    DeletePlayerDataFile(*player, kFileName);
    return FrameworkUserSettings(player);
}

RefCounterPtr<Monitor> FrameworkUserSettings::GetMonitor() const {
    Desktop* desktop = Desktop::GetInstance();
    const std::string id = file_.GetRoot()->GetString("MonitorId");
    // An empty id skips the search, and an id naming a monitor that is no longer present falls
    // through to the primary one.
    if (!id.empty()) {
        for (const RefCounterPtr<Monitor>& monitor : desktop->GetMonitors()) {
            if (monitor->GetId() == id) {
                return monitor;
            }
        }
    }
    return desktop->GetPrimaryMonitor();
}

bool FrameworkUserSettings::GetFullscreen(bool defaultValue) const {
    return file_.GetRoot()->GetBool("Fullscreen", defaultValue);
}

ThreeStateMode FrameworkUserSettings::GetEffects() const {
    return ParseThreeStateMode(file_.GetRoot()->GetString("Effects"));
}

ThreeStateMode FrameworkUserSettings::GetCustomCursor() const {
    return ParseThreeStateMode(file_.GetRoot()->GetString("CustomCursor"));
}

float FrameworkUserSettings::GetSoundVolume(int32_t channel) const {
    return file_.GetRoot()->GetFloat(SoundVolumeKey(channel), kDefaultSoundVolume);
}

bool FrameworkUserSettings::GetVideoMode(VideoMode& mode) const {
    return ParseVideoMode(file_.GetRoot()->GetString("VideoMode"), mode);
}

bool FrameworkUserSettings::GetLeftHanded(bool defaultValue) const {
    return file_.GetRoot()->GetBool("LeftHanded", defaultValue);
}

void FrameworkUserSettings::SetMonitorId(const std::string& id) {
    file_.GetRoot()->SetString("MonitorId", id);
}

void FrameworkUserSettings::SetFullscreen(bool fullScreen) {
    file_.GetRoot()->SetBool("Fullscreen", fullScreen);
}

void FrameworkUserSettings::SetEffects(ThreeStateMode mode) {
    file_.GetRoot()->SetString("Effects", FormatThreeStateMode(mode));
}

void FrameworkUserSettings::SetCustomCursor(ThreeStateMode mode) {
    file_.GetRoot()->SetString("CustomCursor", FormatThreeStateMode(mode));
}

void FrameworkUserSettings::SetSoundVolume(int32_t channel, float volume) {
    file_.GetRoot()->SetFloat(SoundVolumeKey(channel), volume);
}

void FrameworkUserSettings::SetVideoMode(const VideoMode& mode) {
    file_.GetRoot()->SetString("VideoMode", FormatVideoMode(mode));
}

void FrameworkUserSettings::SetLeftHanded(bool leftHanded) {
    file_.GetRoot()->SetBool("LeftHanded", leftHanded);
}

void FrameworkUserSettings::Save() const {
    SavePlayerData(*file_.GetPlayer(), *file_.GetRoot(), kFileName);
}

void FrameworkUserSettings::ApplyWindowMode(WindowModeController& controller) const {
    // Without a kept "Fullscreen" key, the window stays full-screen or windowed as it is now.
    const bool fullScreen = GetFullscreen(controller.GetWindow()->IsFullScreen());
    VideoMode mode;
    if (GetVideoMode(mode)) {
        controller.SetVideoMode(mode, fullScreen);
    } else {
        // With no valid kept mode, the choice of mode is left to the controller for the chosen
        // full-screen state.
        controller.ChangeVideoMode(fullScreen);
    }
}

void FrameworkUserSettings::StoreWindowMode(const WindowModeController& controller) {
    const Window& window = *controller.GetWindow();
    // The desktop is asked which monitor the window is on now, so GetMonitor later returns that
    // screen.
    SetMonitorId(Desktop::GetInstance()->GetWindowMonitor(window)->GetId());
    SetFullscreen(window.IsFullScreen());
    SetVideoMode(controller.GetVideoMode());
}

}  // namespace kol
