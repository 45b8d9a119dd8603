/*
 * Tests the application data storage singleton. It starts in a folder beside the test executable.
 * A change of location reaches registered sinks before it is logged, and repeating the same
 * location changes nothing. User locations are built below XDG_DATA_HOME. The fixture resets the
 * framework singletons when each test ends, so every test gets a fresh storage.
 */
#include "engine/core/io/ApplicationDataStorage.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/FileSystem.h"

namespace kol {
namespace {

// Notes each move with the storage's location and how many log entries had
// been made by then.
class MoveRecorder : public ApplicationDataStorageEventSink {
public:
    explicit MoveRecorder(const testing::CapturingLogBackend& log) : log_(log) {}

    // The log size taken here shows whether the log line was written before or after the sinks
    // were told; 0 means before.
    void OnApplicationDataStorageChanged(ApplicationDataStorage& storage) override {
        moves.push_back({storage.GetLocation(), log_.Entries().size()});
    }

    struct Move {
        std::string location;
        size_t logEntriesBefore;
    };
    std::vector<Move> moves;

private:
    const testing::CapturingLogBackend& log_;
};

class ApplicationDataStorageTest : public ::testing::Test {
protected:
    // Without the reset, a location set by one test would be the starting location of the next.
    ~ApplicationDataStorageTest() override { ResetFrameworkSingletons(); }

    testing::TemporaryFolder folder;
    ApplicationDataStorage& storage = *ApplicationDataStorage::GetInstance();
};

TEST_F(ApplicationDataStorageTest, StartsBesideTheExecutable) {
    DirectoryFinder& finder = FileSystem::GetInstance()->GetDirectoryFinder();
    const std::string expected = finder.GetApplicationFolder() + "/kol_core_io_tests.ApplicationData";
    EXPECT_EQ(storage.GetLocation(), expected);
    EXPECT_EQ(storage.GetFilePath("UserData/PlayerManager.xml"), expected + "/UserData/PlayerManager.xml");
}

TEST_F(ApplicationDataStorageTest, MovingTellsTheListenersBeforeItIsLogged) {
    testing::CapturingLogBackend log;
    MoveRecorder recorder(log);
    storage.AddSink(&recorder);
    const std::string user = folder.File("user");

    storage.SetLocation(user);
    // The repeat must neither notify nor log, so exactly one move and one log entry are expected.
    storage.SetLocation(user);
    storage.RemoveSink(&recorder);

    ASSERT_EQ(recorder.moves.size(), 1u);
    EXPECT_EQ(recorder.moves[0].location, user);
    EXPECT_EQ(recorder.moves[0].logEntriesBefore, 0u);
    const std::vector<testing::CapturingLogBackend::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].channel, "kol1-debug");
    EXPECT_EQ(entries[0].severity, LogSeverityInfo);
    EXPECT_EQ(entries[0].message, "Application data storage location changed: " + user);

    EXPECT_EQ(storage.GetFilePath("ProgramLog"), user + "/ProgramLog");
    // Changing the location only changes the paths handed out; it does not create the folder.
    EXPECT_FALSE(std::filesystem::exists(user));
}

TEST_F(ApplicationDataStorageTest, UserLocationLiesInTheUsersDataFolder) {
    testing::ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", "/home/ann/data");
    EXPECT_EQ(storage.MakeUserLocation("Ombrion Deluxe", "Studio"), "/home/ann/data/Studio/Ombrion Deluxe");
    // An empty application name falls back to the executable's name.
    EXPECT_EQ(storage.MakeUserLocation("", "Studio"), "/home/ann/data/Studio/kol_core_io_tests");
}

}  // namespace
}  // namespace kol
