/*
 * Formats one debug-log entry per call and writes it straight to the channel's file, flushing
 * after each entry.
 */
#include "engine/core/app/DebugLogStream.h"

#include "engine/core/base/Log.h"

namespace kol {

const char* GetLogSeverityTag(int severity) {
    switch (severity) {
        case LogSeverityInfo:
            return "(Info)";
        case LogSeverityException:
            return "(Exception)";
        case LogSeverityWarning:
            return "(Warning)";
        case LogSeverityError:
            return "(Error)";
        default:
            // An unknown severity still gets written, only without a tag.
            return "";
    }
}

DebugLogStream::DebugLogStream(const std::string& path) : file_(path, std::ios::out | std::ios::trunc) {}

// The newline comes before the entry, so each file starts with an empty line and the last entry's
// line stays unterminated.
void DebugLogStream::WriteEntry(std::string_view timeStamp, int severity, std::string_view message) {
    std::string entry;
    // The 16 covers the longest tag, "(Exception)" at 11 characters, plus its blank.
    entry.reserve(1 + timeStamp.size() + 16 + message.size());
    entry.append("\n").append(timeStamp).append(GetLogSeverityTag(severity)).append(" ").append(message);
    file_.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    file_.flush();
}

}  // namespace kol
