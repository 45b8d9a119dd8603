/*
 * Sends log entries to the backend installed on the hook, or drops them when none is installed. A
 * LogLine formats its text in the classic locale and hands the whole text over when it is
 * destroyed.
 */
#include "engine/core/base/Log.h"

#include <locale>

namespace kol {

namespace {

class DroppingLogBackend : public LogBackend {
public:
    void WriteEntry(const std::string&, int, std::string_view) override {}
};

constinit DroppingLogBackend droppingBackend;
constinit Hook<LogBackend> backendHook(droppingBackend);

}  // namespace

Hook<LogBackend>& GetLogBackendHook() {
    return backendHook;
}

LogLine::LogLine(std::string channel, int severity) : channel_(std::move(channel)), severity_(severity) {
    // The classic locale keeps "." as the decimal mark whatever the global locale is.
    text_.imbue(std::locale::classic());
    text_ << std::fixed << std::setprecision(6);
}

LogLine::~LogLine() {
    try {
        backendHook.Get().WriteEntry(channel_, severity_, text_.view());
    } catch (...) {
        // A log that cannot be written must never take the program down.
    }
}

LogLine GetDebugLog(int severity) {
    return LogLine(kEngineLogChannel, severity);
}

LogLine GetSoundDebugLog(int severity) {
    return LogLine(kSoundLogChannel, severity);
}

}  // namespace kol
