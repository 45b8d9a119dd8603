#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Log.h"

namespace kol::testing {

// Collects log entries while it is alive.
class CapturingLogBackend : public LogBackend {
public:
    struct Entry {
        std::string channel;
        int severity;
        std::string message;
    };

    void WriteEntry(const std::string& channel, int severity, std::string_view message) override {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back({channel, severity, std::string(message)});
    }

    std::vector<Entry> Entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    // Last, so that the backend is whole while it is installed.
    ScopedHook<LogBackend> installation_{GetLogBackendHook(), *this};
};

}  // namespace kol::testing
