#pragma once

#include <cstdint>
#include <string>

#include "engine/core/app/Player.h"
#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/Monitor.h"
#include "engine/platform/SoundChannels.h"
#include "engine/platform/VideoMode.h"

namespace kol {

class WindowModeController;

// A choice the player may leave to the engine: effects, the custom cursor.
enum class ThreeStateMode : int32_t {
    Off = 0,
    Auto = 1,
    On = 2,
};

// "off" and "on"; any other text, also an empty one, is Auto.
ThreeStateMode ParseThreeStateMode(const std::string& text);
// "off", "on", and "auto" for every other value.
std::string FormatThreeStateMode(ThreeStateMode mode);

// The engine's choices that belong to a player rather than to the game: the
// monitor, full screen, the video mode, effects, the custom cursor, the sound
// volumes and left-handed play, kept in the player's data file "framework".
// Everything read here may have been edited by hand: malformed keys read as
// their defaults.
class FrameworkUserSettings {
public:
    // Opens the player's file; an empty document when there is none. Throws
    // kol::Exception for a damaged file.
    explicit FrameworkUserSettings(const RefCounterPtr<Player>& player);
    // As the constructor, but a damaged file is deleted and replaced by an
    // empty document; the flag tells whether that happened.
    static FrameworkUserSettings Create(const RefCounterPtr<Player>& player, bool* wasReset = nullptr);

    const RefCounterPtr<Player>& GetPlayer() const { return file_.GetPlayer(); }
    const PlayerDataFile& GetDataFile() const { return file_; }

    // The monitor of "MonitorId"; the primary one when the key is empty or
    // names no monitor of the desktop.
    RefCounterPtr<Monitor> GetMonitor() const;
    bool GetFullscreen(bool defaultValue) const;
    ThreeStateMode GetEffects() const;
    ThreeStateMode GetCustomCursor() const;
    // "SoundVolume/<channel name>", kDefaultSoundVolume when missing.
    float GetSoundVolume(int32_t channel) const;
    // False when "VideoMode" is missing or is no valid mode.
    bool GetVideoMode(VideoMode& mode) const;
    bool GetLeftHanded(bool defaultValue) const;

    void SetMonitorId(const std::string& id);
    void SetFullscreen(bool fullScreen);
    void SetEffects(ThreeStateMode mode);
    void SetCustomCursor(ThreeStateMode mode);
    void SetSoundVolume(int32_t channel, float volume);
    void SetVideoMode(const VideoMode& mode);
    void SetLeftHanded(bool leftHanded);
    // Writes the file through the safe save; throws kol::Exception when that fails.
    void Save() const;

    // Puts the window into the kept state: full screen as kept (default: as
    // it is now) in the kept video mode, or in the best mode when none is kept.
    void ApplyWindowMode(WindowModeController& controller) const;
    // Keeps the window's monitor, its full-screen state and the controller's video mode.
    void StoreWindowMode(const WindowModeController& controller);

private:
    PlayerDataFile file_;
};

}  // namespace kol
