#pragma once

#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/base/Hook.h"

namespace kol {

enum LogSeverity : int {
    LogSeverityInfo = 0,
    LogSeverityException = 1,
    LogSeverityWarning = 2,
    LogSeverityError = 3,
};

// Where whole log entries go.
class LogBackend {
public:
    virtual ~LogBackend() = default;
    // Writes one whole entry (no line end) on a channel at a severity.
    virtual void WriteEntry(const std::string& channel, int severity, std::string_view message) = 0;
};

// The backend that receives every entry. The debug log installs itself while
// it lives; the null answer drops entries.
Hook<LogBackend>& GetLogBackendHook();

// One log entry under construction. Insertions are collected and the entry is
// handed to the backend whole when the line object goes, so entries from
// several threads never interleave. Floating-point values are written in fixed
// notation with six decimals, as on the log's channels.
class LogLine {
public:
    LogLine(std::string channel, int severity);
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    ~LogLine();

    template <typename T>
    LogLine& operator<<(const T& value) {
        text_ << value;
        return *this;
    }
    LogLine& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
        text_ << manipulator;
        return *this;
    }

private:
    std::string channel_;
    int severity_;
    std::ostringstream text_;
};

inline constexpr const char* kEngineLogChannel = "kol1-debug";
inline constexpr const char* kSoundLogChannel = "sound-debug";

// Starts an entry on the engine's channel "kol1-debug":
//   GetDebugLog(LogSeverityInfo) << "Loaded " << name;
LogLine GetDebugLog(int severity);
// Starts an entry on the sound channel "sound-debug".
LogLine GetSoundDebugLog(int severity);

}  // namespace kol
