#include "engine/core/app/ApplicationStatistics.h"

#include "engine/core/base/Log.h"

namespace kol {

namespace {

std::string Join(const std::vector<std::string>& parameters) {
    std::string joined;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) {
            joined += ",";
        }
        joined += parameters[i];
    }
    return joined;
}

}  // namespace

bool ApplicationStatistics::IsEnabled() {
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
    GetDebugLog(LogSeverityInfo) << "LogEvent: '" << name << "' with parameters: " << Join(parameters);
}

void LogStatisticsEvent(const std::string& name, const std::vector<std::string>& parameters) {
    ApplicationStatistics::GetInstance()->LogEvent(name, parameters);
}

}  // namespace kol
