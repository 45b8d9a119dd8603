/*
 * Tests ApplicationStatistics, the singleton that passes usage events on. Without a logger each
 * event becomes one info entry on the engine channel of the debug log, captured here by
 * CapturingLogBackend. With a RecordingLogger attached, the logger also receives each event, and
 * its IsEnabled answers for the statistics.
 */
#include "engine/core/app/ApplicationStatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"

namespace kol {
namespace {

using testing::CapturingLogBackend;

// Records each event as text, "name([p1][p2])" with parameters and the bare name without, so one
// comparison checks names, parameters and order.
class RecordingLogger : public StatisticsLogger {
public:
    void LogEvent(const std::string& name, const std::vector<std::string>& parameters) override {
        std::string event = name + "(";
        for (const std::string& parameter : parameters) {
            event += "[" + parameter + "]";
        }
        events.push_back(event + ")");
    }
    void LogEvent(const std::string& name) override { events.push_back(name); }
    bool IsEnabled() override { return enabled; }

    std::vector<std::string> events;
    bool enabled = true;
};

// The messages of all captured entries, checking on the way that each went to the engine channel
// at info severity.
std::vector<std::string> Messages(const CapturingLogBackend& log) {
    std::vector<std::string> messages;
    for (const CapturingLogBackend::Entry& entry : log.Entries()) {
        EXPECT_EQ(entry.channel, kEngineLogChannel);
        EXPECT_EQ(entry.severity, LogSeverityInfo);
        messages.push_back(entry.message);
    }
    return messages;
}

class ApplicationStatisticsTest : public ::testing::Test {
protected:
    ApplicationStatistics& statistics = *ApplicationStatistics::GetInstance();
};

TEST_F(ApplicationStatisticsTest, WithoutALoggerEventsOnlyReachTheDebugLog) {
    CapturingLogBackend log;
    statistics.LogEvent("Language changed", {"DE"});
    statistics.LogEvent("Menu navigate");
    statistics.LogEvent("Three", {"a", "b", "c"});
    // An empty parameter list still takes the parameter form, which then ends in "with parameters:
    // " with nothing after it.
    LogStatisticsEvent("None", {});

    EXPECT_FALSE(statistics.IsEnabled());
    EXPECT_EQ(Messages(log),
              (std::vector<std::string>{
                  "LogEvent: 'Language changed' with parameters: DE", "LogEvent: 'Menu navigate'",
                  "LogEvent: 'Three' with parameters: a,b,c", "LogEvent: 'None' with parameters: "}));
}

TEST_F(ApplicationStatisticsTest, AttachedLoggerGetsEveryEventAndDecidesWhetherStatisticsAreOn) {
    const RefCounterPtr<RecordingLogger> logger = MakeRef<RecordingLogger>();
    statistics.AttachLogger(logger);
    CapturingLogBackend log;

    statistics.LogEvent("Menu navigate", {"Credits"});
    statistics.LogEvent("Main Menu Shown");
    LogStatisticsEvent("Level", {"1", "won"});
    EXPECT_TRUE(statistics.IsEnabled());
    // IsEnabled follows the logger's flag at each call, not a value taken when it was attached.
    logger->enabled = false;
    EXPECT_FALSE(statistics.IsEnabled());
    // Attaching null drops the statistics' reference: "After" reaches only the debug log, so the
    // logger holds three events while the log holds four messages, and the logger's count falls
    // back to 1, the test's own.
    statistics.AttachLogger(nullptr);
    statistics.LogEvent("After");

    EXPECT_EQ(logger->events,
              (std::vector<std::string>{"Menu navigate([Credits])", "Main Menu Shown", "Level([1][won])"}));
    EXPECT_EQ(Messages(log).size(), 4u);
    EXPECT_EQ(logger->GetRefCount(), 1);
}

}  // namespace
}  // namespace kol
