#include "engine/core/base/Log.h"

#include <atomic>
#include <locale>

namespace kol {

namespace {
std::atomic<LogBackend*> installedBackend{nullptr};
}

void SetLogBackend(LogBackend* backend) {
    installedBackend.store(backend);
}

LogBackend* GetLogBackend() {
    return installedBackend.load();
}

LogLine::LogLine(std::string channel, int severity) : channel_(std::move(channel)), severity_(severity) {
    text_.imbue(std::locale::classic());
    text_ << std::fixed << std::setprecision(6);
}

LogLine::~LogLine() {
    LogBackend* backend = GetLogBackend();
    if (backend == nullptr) {
        return;
    }
    try {
        backend->WriteEntry(channel_, severity_, text_.view());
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
