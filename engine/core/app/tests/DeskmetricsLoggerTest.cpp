/*
 * Checks DeskmetricsLogger against a recording analytics library loaded from the test program's
 * folder. Each test writes Deskmetrics settings into a LoaderDataFolder, creates a logger, and
 * compares what the library recorded with the expected wire form; the library records one text
 * line per call. The fixture keeps an AnalyticsRecord open for the whole test, so the record can
 * still be read after a logger is destroyed. Configure must run before a logger is made so that
 * the logger reads fresh settings. The cases cover start and stop, escaping of event parameters,
 * UTF-16 transfer, the fixed event helpers, version templating, failure to start,
 * DeskmetricsLibrary return codes, and switching analytics off after start.
 */
#include "engine/core/app/DeskmetricsLogger.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace kol::impl {
namespace {

// The recording analytics library that the build placed beside this test
// program, held open so that its record outlives every logger.
class AnalyticsRecord {
public:
    // RTLD_NOW resolves every symbol at load, and RTLD_LOCAL keeps them out of the global
    // namespace. Opening the path the logger also uses gives a reference to the same loaded
    // library, so its record survives a logger closing its own handle.
    AnalyticsRecord() : handle_(dlopen(GetDeskmetricsLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr) {
            // ADD_FAILURE does not abort the test. The record then stays closed, and Wide answers
            // an empty text.
            ADD_FAILURE() << "The recording analytics library does not load: " << dlerror();
            return;
        }
        recorded_ = reinterpret_cast<const char16_t* (*)()>(dlsym(handle_, "RecordedAnalyticsCalls"));
        clear_ = reinterpret_cast<void (*)()>(dlsym(handle_, "ClearRecordedAnalyticsCalls"));
        // Empties the record so that every fixture starts with no calls in it.
        clear_();
    }
    ~AnalyticsRecord() {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }
    AnalyticsRecord(const AnalyticsRecord&) = delete;
    AnalyticsRecord& operator=(const AnalyticsRecord&) = delete;

    // The calls so far, one per line, as the library received them in UTF-16.
    std::u16string Wide() const { return handle_ != nullptr ? std::u16string(recorded_()) : u""; }
    // The same in UTF-8, one entry per call.
    std::vector<std::string> Calls() const {
        // Each call ends in a newline, so the split leaves an empty last piece that is dropped
        // here: "A\nB\n" gives A, B and an empty piece, which becomes A and B.
        std::vector<std::string> calls = SplitString(WideToUtf8(Wide()), '\n');
        if (!calls.empty()) {
            calls.pop_back();
        }
        return calls;
    }
    void Clear() const { clear_(); }

private:
    void* handle_;
    const char16_t* (*recorded_)() = nullptr;
    void (*clear_)() = nullptr;
};

// Wraps the given elements in the Deskmetrics settings element.
std::string Settings(const std::string& elements) {
    return "<Deskmetrics>" + elements + "</Deskmetrics>";
}

class DeskmetricsLoggerTest : public ::testing::Test {
protected:
    // The cache is cleared so that the next logger reads these settings instead of earlier cached
    // ones.
    void Configure(const std::string& deskmetrics) {
        data.WriteFrameworkSettings(Settings(deskmetrics));
        ResourceLoader::GetInstance()->ClearCache();
    }

    testing::LoaderDataFolder data;
    AnalyticsRecord record;
};

// Tracking switched on, with an application id and an explicit version, so Start receives "2.5"
// unchanged.
const std::string kEnabled = "<Enabled>true</Enabled><AppID>ombrion-test</AppID><Version>2.5</Version>";

TEST_F(DeskmetricsLoggerTest, EventsReachTheLibraryInTheProgramFolderInTheirWireForm) {
    Configure(kEnabled);
    {
        // The three numbers are the game version used when Version is empty; the template test
        // shows 1, 0 and 22 becoming 1.0.22.
        const RefCounterPtr<DeskmetricsLogger> logger = MakeRef<DeskmetricsLogger>(1, 0, 22);
        EXPECT_TRUE(logger->IsTrackingStarted());
        EXPECT_TRUE(logger->IsEnabled());
        logger->LogEvent("Menu navigate", {"Credits"});
        logger->LogEvent("Level", {"a", "b"});
        // An event with three parameters leaves no call in the expected record below.
        logger->LogEvent("Three", {"a", "b", "c"});
        logger->LogEvent("Main Menu Shown");
        logger->LogEvent("Empty", {});
        logger->LogEvent("Say", {"quote \" and \\ backslash", "line\nend\x01"});
        logger->LogEvent("Key \"quoted\"", {});
    }
    // The expected calls show the wire form. One parameter becomes a key with null, and two become
    // a key and its value. An event without parameters is sent under the name "event" with its own
    // name as the key. Quotes, backslashes, newlines and control characters are escaped. Stop()
    // comes last because the logger was destroyed at the closing brace.
    EXPECT_EQ(record.Calls(),
              (std::vector<std::string>{
                  "Start(ombrion-test, 2.5)",
                  "TrackEvent(Menu navigate, {\"Credits\": null})",
                  "TrackEvent(Level, {\"a\": \"b\"})",
                  "TrackEvent(event, {\"Main Menu Shown\": null})",
                  "TrackEvent(event, {\"Empty\": null})",
                  "TrackEvent(Say, {\"quote \\\" and \\\\ backslash\": \"line\\nend\\u0001\"})",
                  "TrackEvent(event, {\"Key \\\"quoted\\\"\": null})",
                  "Stop()",
              }));
}

TEST_F(DeskmetricsLoggerTest, TextsCrossAsUtf16) {
    Configure(kEnabled);
    const RefCounterPtr<DeskmetricsLogger> logger = MakeRef<DeskmetricsLogger>(1, 0, 22);
    // Drops the Start call, so that only the event is left to compare.
    record.Clear();
    logger->LogEvent("Sprache \xC3\xA4ndern", {"\xE2\x82\xAC \xF0\x9F\x98\x80"});

    // Compares the raw UTF-16 text. The emoji appears as a surrogate pair, and the call's closing
    // newline is included.
    EXPECT_EQ(record.Wide(), u"TrackEvent(Sprache \u00E4ndern, {\"\u20AC \U0001F600\": null})\n");
}

TEST_F(DeskmetricsLoggerTest, FixedEventsGoThroughTheGenericOperations) {
    Configure(kEnabled);
    const RefCounterPtr<DeskmetricsLogger> logger = MakeRef<DeskmetricsLogger>(1, 0, 22);
    record.Clear();
    // The helpers without an argument go out as "event" with their title as the key. Those with an
    // argument use their title as the event name and the argument as the key.
    logger->LogMainMenuShown();
    logger->LogRateMainMenuCancelled();
    logger->LogOptionsShown();
    logger->LogLevelStart("1");
    logger->LogLevelFinished("2");
    logger->LogMinigameStart("3");
    logger->LogMinigameSkipped("4");
    logger->LogMinigameFinished("5");
    logger->LogAchievementEarned("6");
    logger->LogTellAFriendTapped();
    logger->LogGameCompleted();

    EXPECT_EQ(record.Calls(), (std::vector<std::string>{
                                  "TrackEvent(event, {\"Main Menu Shown\": null})",
                                  "TrackEvent(event, {\"Rate Main Menu Cancelled\": null})",
                                  "TrackEvent(event, {\"Options Shown\": null})",
                                  "TrackEvent(Level Start, {\"1\": null})",
                                  "TrackEvent(Level Finished, {\"2\": null})",
                                  "TrackEvent(Minigame Start, {\"3\": null})",
                                  "TrackEvent(Minigame Skipped, {\"4\": null})",
                                  "TrackEvent(Minigame Finished, {\"5\": null})",
                                  "TrackEvent(Achievement Earned, {\"6\": null})",
                                  "TrackEvent(event, {\"Tell A Friend Tapped\": null})",
                                  "TrackEvent(event, {\"Game completed\": null})",
                              }));
}

TEST_F(DeskmetricsLoggerTest, EmptyVersionIsMadeFromTheTemplateAndTheGameVersion) {
    // With an empty Version and no template, the start version is major.minor.build of the game
    // version. A VersionTemplate has its placeholders filled in instead.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Start(ombrion-test, 1.0.22)"},
        {"<VersionTemplate>v{GameMajor}-{GameBuild} ({FrameworkMajor})</VersionTemplate>",
         "Start(ombrion-test, v1-22 (3))"},
    };
    for (const auto& [configuration, start] : cases) {
        // There is no Enabled element here, yet Start is still expected to be called.
        Configure("<AppID>ombrion-test</AppID><Version></Version>" + configuration);
        record.Clear();
        const RefCounterPtr<DeskmetricsLogger> logger = MakeRef<DeskmetricsLogger>(1, 0, 22);
        // Asserting first keeps front() from being called on an empty list.
        ASSERT_FALSE(record.Calls().empty()) << start;
        EXPECT_EQ(record.Calls().front(), start);
    }
}

std::string SharedLibraryOfZlib() {
    Dl_info info{};
    // Finds the shared object that holds zlibVersion, which is a real library without the
    // analytics functions. The name stays empty if dladdr fills none.
    dladdr(reinterpret_cast<void*>(&zlibVersion), &info);
    return info.dli_fname != nullptr ? info.dli_fname : "";
}

// A relative path that dlopen would resolve against the working folder.
std::string RelativeFromWorkingFolder(const std::string& path) {
    // The "./" prefix makes dlopen treat the name as a path, so it resolves against the working
    // folder and not the library search path.
    return "./" + std::filesystem::relative(path, std::filesystem::current_path()).string();
}

TEST_F(DeskmetricsLoggerTest, StaysSilentWhenTrackingCannotStart) {
    struct Case {
        const char* label;
        std::string settings;
        std::string library;
        std::vector<std::string> calls;
    };
    const std::string beside = GetDeskmetricsLibraryPath();
    // Every case must leave tracking off. A missing file, a relative name for the right file, a
    // library without the functions and a missing application id record nothing. The application
    // id "refused" makes the recording library's Start fail, so only that Start is recorded and no
    // Stop follows.
    const Case cases[] = {
        {"no library", kEnabled, beside + ".missing", {}},
        {"library named relative to the working folder", kEnabled, RelativeFromWorkingFolder(beside), {}},
        {"library without the functions", kEnabled, SharedLibraryOfZlib(), {}},
        {"no application id", "<Enabled>true</Enabled><Version>2.5</Version>", beside, {}},
        {"start refused", "<AppID>refused</AppID><Version>2.5</Version>", beside, {"Start(refused, 2.5)"}},
    };
    for (const Case& c : cases) {
        Configure(c.settings);
        record.Clear();
        {
            // The fourth argument replaces the library path that the logger would otherwise load.
            const RefCounterPtr<DeskmetricsLogger> logger = MakeRef<DeskmetricsLogger>(1, 0, 22, c.library);
            logger->LogEvent("Menu navigate", {"Credits"});
            logger->LogEvent("Main Menu Shown");
            EXPECT_FALSE(logger->IsTrackingStarted()) << c.label;
            EXPECT_FALSE(logger->IsEnabled()) << c.label;
        }
        EXPECT_EQ(record.Calls(), c.calls) << c.label;
    }
}

// DeskmetricsLibrary answers 0 when the file does not load and -1 when a function is missing. The
// recording library answers 7 per event. Its "throw" event is stopped inside the wrapper and
// answers 0, yet it still counts among the three recorded calls.
TEST_F(DeskmetricsLoggerTest, LibraryCallsAnswerZeroWhenAbsentMinusOneWhenMissingAndContainExceptions) {
    DeskmetricsLibrary absent(GetDeskmetricsLibraryPath() + ".missing");
    EXPECT_EQ(absent.Start("a", "b"), 0);
    DeskmetricsLibrary zlib(SharedLibraryOfZlib());
    EXPECT_EQ(zlib.Start("a", "b"), -1);
    EXPECT_EQ(zlib.TrackEvent("a", "b"), -1);
    EXPECT_EQ(zlib.Stop(), -1);
    DeskmetricsLibrary recording(GetDeskmetricsLibraryPath());
    EXPECT_EQ(recording.TrackEvent("Menu", "{}"), 7);
    EXPECT_EQ(recording.TrackEvent("throw", "{}"), 0);
    EXPECT_EQ(recording.TrackEvent("Menu", "{}"), 7);
    EXPECT_EQ(record.Calls().size(), 3u);
}

TEST_F(DeskmetricsLoggerTest, SwitchingAnalyticsOffLaterOnlyChangesWhatIsEnabledReports) {
    Configure(kEnabled);
    const RefCounterPtr<DeskmetricsLogger> logger = MakeRef<DeskmetricsLogger>(1, 0, 22);
    // Attached, the logger receives LogStatisticsEvent calls and backs ApplicationStatistics'
    // IsEnabled.
    ApplicationStatistics::GetInstance()->AttachLogger(logger);
    EXPECT_TRUE(ApplicationStatistics::GetInstance()->IsEnabled());

    Configure("<Enabled>false</Enabled>");
    record.Clear();
    EXPECT_FALSE(logger->IsEnabled());
    EXPECT_FALSE(ApplicationStatistics::GetInstance()->IsEnabled());
    LogStatisticsEvent("Language changed", {"DE"});
    // Tracking started under the earlier settings, so events still reach the library even though
    // IsEnabled now reports false.
    EXPECT_EQ(record.Calls(), (std::vector<std::string>{"TrackEvent(Language changed, {\"DE\": null})"}));
    // Detaches the logger so the singleton does not keep it past this test.
    ApplicationStatistics::GetInstance()->AttachLogger(nullptr);
}

TEST(DeskmetricsLibraryPathTest, IsLevelSoInTheProgramsFolder) {
    // /proc/self/exe is the running program's path on Linux.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(GetDeskmetricsLibraryPath(), (program.parent_path() / "level.so").string());
}

}  // namespace
}  // namespace kol::impl
