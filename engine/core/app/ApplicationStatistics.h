#pragma once

#include <string>
#include <vector>

#include "engine/core/app/StatisticsLogger.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

// The one way usage events are reported: each event is written to the debug
// log and passed to the attached logger, if any. Main thread only.
class ApplicationStatistics : public FrameworkSingleton {
public:
    static ApplicationStatistics* GetInstance() { return GetFrameworkSingleton<ApplicationStatistics>(); }

    // Replaces the attached logger; null detaches it.
    void AttachLogger(const RefCounterPtr<StatisticsLogger>& logger) { logger_ = logger; }
    // Whether a logger is attached and enabled.
    bool IsEnabled();

    // Logs "LogEvent: '<name>'".
    void LogEvent(const std::string& name);
    // Logs "LogEvent: '<name>' with parameters: <parameters joined by ','>".
    void LogEvent(const std::string& name, const std::vector<std::string>& parameters);

private:
    RefCounterPtr<StatisticsLogger> logger_;
};

// ApplicationStatistics::LogEvent through the singleton.
void LogStatisticsEvent(const std::string& name, const std::vector<std::string>& parameters);

}  // namespace kol
