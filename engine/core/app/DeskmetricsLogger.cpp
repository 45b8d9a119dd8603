/*
 * Starts an analytics session when the library loads and the settings give a non-empty application
 * id and version. It then turns statistics events into the library's calls, each a category plus a
 * one-member JSON object. trackingStarted_ gates every event and the stop call in the destructor,
 * so a logger whose session never started sends nothing.
 */
#include "engine/core/app/DeskmetricsLogger.h"

#include <cstdio>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/TextFormatting.h"

namespace kol::impl {

namespace {

constexpr const char* kSettingsPath = "framework/Deskmetrics";

}  // namespace

DeskmetricsLogger::DeskmetricsLogger(int gameMajor, int gameMinor, int gameBuild)
    : DeskmetricsLogger(gameMajor, gameMinor, gameBuild, GetDeskmetricsLibraryPath()) {}

DeskmetricsLogger::DeskmetricsLogger(int gameMajor, int gameMinor, int gameBuild,
                                     const std::string& libraryPath)
    : library_(libraryPath) {
    if (!library_.Load()) {
        return;
    }
    const RefCounterPtr<SettingsNode> settings = GetSettings(kSettingsPath);
    const std::string applicationId = settings->GetString("AppID");
    std::string version = settings->GetString("Version");
    if (version.empty()) {
        version = ExpandGameTextMacros(
            settings->GetString("VersionTemplate", "{GameMajor}.{GameMinor}.{GameBuild}"), gameMajor,
            gameMinor, gameBuild);
    }
    if (!applicationId.empty() && !version.empty()) {
        // Only -1 counts as a refusal. A 0, which Call also returns when the function throws,
        // still marks tracking as started.
        trackingStarted_ = library_.Start(applicationId, version) != -1;
    }
}

DeskmetricsLogger::~DeskmetricsLogger() {
    if (trackingStarted_) {
        library_.Stop();
    }
}

void DeskmetricsLogger::LogEvent(const std::string& name, const std::vector<std::string>& parameters) {
    if (!trackingStarted_) {
        return;
    }
    switch (parameters.size()) {
        case 0:
            LogEvent(name);
            break;
        case 1:
            library_.TrackEvent(name, MakeDeskmetricsEventJson(parameters[0], std::nullopt));
            break;
        case 2:
            library_.TrackEvent(name, MakeDeskmetricsEventJson(parameters[0], parameters[1]));
            break;
        default:
            break;
    }
}

void DeskmetricsLogger::LogEvent(const std::string& name) {
    if (trackingStarted_) {
        library_.TrackEvent("event", MakeDeskmetricsEventJson(name, std::nullopt));
    }
}

bool DeskmetricsLogger::IsEnabled() {
    // The setting is read anew on each call, but LogEvent never checks it: events keep flowing to
    // the library while tracking runs, even with "Enabled" false.
    return GetSettings(kSettingsPath)->GetBool("Enabled", false) && trackingStarted_;
}

std::string MakeDeskmetricsEventJson(const std::string& key, const std::optional<std::string>& value) {
    std::string json = "{\"" + EscapeJsonString(key) + "\": ";
    json += value ? "\"" + EscapeJsonString(*value) + "\"" : std::string("null");
    json += "}";
    return json;
}

std::string EscapeJsonString(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '"':
                escaped += "\\\"";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\b':
                escaped += "\\b";
                break;
            case '\f':
                escaped += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    // Seven bytes hold the six characters of the escape plus the terminator.
                    char code[7];
                    std::snprintf(code, sizeof(code), "\\u%04x", static_cast<unsigned char>(c));
                    escaped += code;
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

}  // namespace kol::impl
