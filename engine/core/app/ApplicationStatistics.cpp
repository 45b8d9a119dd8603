/*
 * Each LogEvent overload passes the event to the attached logger when one is set, then writes it
 * to the debug log whether or not a logger is attached. The free function takes the same path
 * through the singleton.
 */
#include "engine/core/app/ApplicationStatistics.h"

#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"

namespace kol {

bool ApplicationStatistics::IsEnabled() {
    // Without an attached logger this answers false, so an absent logger never counts as enabled.
    return logger_ && logger_->IsEnabled();
}

void ApplicationStatistics::LogEvent(const std::string& name) {
    if (logger_) {
        logger_->LogEvent(name);
    }
    GetDebugLog(LogSeverityInfo) << "LogEvent: '" << name << "'";
}

void ApplicationStatistics::LogEvent(const std::string& name, const std::vector<std::string>& parameters) {
    if (logger_) {
        logger_->LogEvent(name, parameters);
    }
    GetDebugLog(LogSeverityInfo) << "LogEvent: '" << name
                                 << "' with parameters: " << JoinStrings(parameters, ",");
}

void LogStatisticsEvent(const std::string& name, const std::vector<std::string>& parameters) {
    ApplicationStatistics::GetInstance()->LogEvent(name, parameters);
}

}  // namespace kol
