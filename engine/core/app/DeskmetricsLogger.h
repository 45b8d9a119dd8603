#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/app/DeskmetricsLibrary.h"
#include "engine/core/app/StatisticsLogger.h"

namespace kol::impl {

// Passes usage events to the analytics library. Its settings are
// "framework/Deskmetrics": "Enabled", "AppID", "Version" and, for an empty
// "Version", "VersionTemplate" (default "{GameMajor}.{GameMinor}.{GameBuild}")
// expanded with the game's version. Tracking starts when the library loads,
// the application id and version are not empty and the library accepts
// them; otherwise the logger stays silent.
//
// An event reaches the library as a category and a JSON object of one
// member, with names and values escaped: without parameters the category
// "event" and {"<name>": null}; with one parameter p the category <name> and
// {"<p>": null}; with two, p and q, {"<p>": "<q>"}. More parameters send
// nothing.
class DeskmetricsLogger : public StatisticsLogger {
public:
    // The library in the program's folder.
    DeskmetricsLogger(int gameMajor, int gameMinor, int gameBuild);
    // The library at an absolute path.
    DeskmetricsLogger(int gameMajor, int gameMinor, int gameBuild, const std::string& libraryPath);
    // Stops the tracking that was started.
    ~DeskmetricsLogger() override;

    void LogEvent(const std::string& name, const std::vector<std::string>& parameters) override;
    void LogEvent(const std::string& name) override;
    // The "Enabled" setting as it is now, and whether tracking started.
    bool IsEnabled() override;

    bool IsTrackingStarted() const { return trackingStarted_; }

    // The game's fixed events.
    virtual void LogMainMenuShown() { LogEvent("Main Menu Shown"); }
    virtual void LogRateMainMenuCancelled() { LogEvent("Rate Main Menu Cancelled"); }
    virtual void LogOptionsShown() { LogEvent("Options Shown"); }
    virtual void LogLevelStart(const std::string& value) { LogEvent("Level Start", {value}); }
    virtual void LogLevelFinished(const std::string& value) { LogEvent("Level Finished", {value}); }
    virtual void LogMinigameStart(const std::string& value) { LogEvent("Minigame Start", {value}); }
    virtual void LogMinigameSkipped(const std::string& value) { LogEvent("Minigame Skipped", {value}); }
    virtual void LogMinigameFinished(const std::string& value) { LogEvent("Minigame Finished", {value}); }
    virtual void LogAchievementEarned(const std::string& value) { LogEvent("Achievement Earned", {value}); }
    virtual void LogTellAFriendTapped() { LogEvent("Tell A Friend Tapped"); }
    virtual void LogGameCompleted() { LogEvent("Game completed"); }

private:
    DeskmetricsLibrary library_;
    bool trackingStarted_ = false;
};

// The JSON text of one event: {"<key>": null}, or {"<key>": "<value>"}, with
// the key and value escaped as JSON strings.
std::string MakeDeskmetricsEventJson(const std::string& key, const std::optional<std::string>& value);

// The text as the inside of a JSON string: quote, backslash and the control
// characters escaped, everything else (UTF-8 included) as it is.
std::string EscapeJsonString(const std::string& text);

}  // namespace kol::impl
