#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"

namespace kol {

// Where usage events go beyond the debug log: an analytics service.
class StatisticsLogger : public RefCounter {
public:
    virtual void LogEvent(const std::string& name, const std::vector<std::string>& parameters) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual bool IsEnabled() = 0;
};

}  // namespace kol
