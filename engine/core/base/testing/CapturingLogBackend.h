#pragma once

#include <mutex>
#include <string>
#include <vector>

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

    CapturingLogBackend() : previous_(GetLogBackend()) { SetLogBackend(this); }
    ~CapturingLogBackend() override { SetLogBackend(previous_); }

    void WriteEntry(const std::string& channel, int severity, std::string_view message) override {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back({channel, severity, std::string(message)});
    }

    std::vector<Entry> Entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }

private:
    LogBackend* previous_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace kol::testing
