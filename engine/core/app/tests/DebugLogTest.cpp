/*
 * Tests DebugLog against real files in a temporary folder. Most tests point the application data
 * storage at the folder, switch the log on and end the run with ResetFrameworkSingletons, which
 * closes the files; the files under ProgramLog are then parsed back into entries and compared. The
 * cases cover a switched-off log, the entry format and closing lines, one file per channel name,
 * turning Current over to Previous between runs, moving the storage during a run, a failure while
 * opening, and entries from several threads at once.
 */
#include "engine/core/app/DebugLog.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/base/SystemInfo.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"

namespace kol {
namespace {

namespace fs = std::filesystem;

// The start of every entry: local date and time, the clock's seconds, a blank.
const std::string kStamp = R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d (\d+\.\d{6}) )";

// The entries of a log file: it starts with a line end and each entry begins
// with one, so the text after each line end is one entry.
std::vector<std::string> ReadEntries(const std::string& path) {
    // SplitString is expected to keep the empty piece before the first line end: "\nA\nB" gives
    // "", "A" and "B", and dropping the first leaves the two entries.
    const std::string text = testing::ReadFileText(path);
    EXPECT_TRUE(text.starts_with("\n")) << path;
    std::vector<std::string> entries = SplitString(text, '\n');
    entries.erase(entries.begin());
    return entries;
}

// The entries without their stamps; each must start with one.
std::vector<std::string> ReadMessages(const std::string& path) {
    std::vector<std::string> messages;
    // Group 1 of the stamp captures the seconds, so the message itself is group 2.
    const std::regex stamped(kStamp + "(.*)");
    for (const std::string& entry : ReadEntries(path)) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(entry, match, stamped)) << entry;
        messages.push_back(match[2]);
    }
    return messages;
}

class DebugLogTest : public ::testing::Test {
protected:
    // The body runs before the folder member is destroyed, so the log files are closed and no
    // singleton points into the folder once it is removed.
    ~DebugLogTest() override { ResetFrameworkSingletons(); }

    // One run of the program: the storage at a folder of the test and the log
    // switched on.
    DebugLog& StartRun(const std::string& location = "storage") {
        // Resetting first ends any earlier run of the same test, so each call is a new run and the
        // log turns its folders over again.
        ResetFrameworkSingletons();
        ApplicationDataStorage::GetInstance()->SetLocation(folder.File(location));
        DebugLog& log = *DebugLog::GetInstance();
        log.SetEnabled(true);
        return log;
    }

    std::string LogFile(const std::string& channel, const std::string& which = "Current",
                        const std::string& location = "storage") const {
        // For example LogFile("kol1-debug", "Previous") gives
        // <folder>/storage/ProgramLog/Previous/kol1-debug.log.
        return folder.File(location + "/ProgramLog/" + which + "/" + channel + ".log");
    }

    testing::TemporaryFolder folder;
};

TEST_F(DebugLogTest, SwitchedOffItTouchesNoFileOrFolder) {
    ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
    // Previous exists beforehand so the test can show that a switched-off log neither clears it
    // nor turns Current over into it.
    fs::create_directories(folder.File("storage/ProgramLog/Previous"));
    EXPECT_FALSE(DebugLog::GetInstance()->IsEnabled());
    GetDebugLog(LogSeverityError) << "dropped " << 1;
    GetSoundDebugLog(LogSeverityWarning) << "dropped too";
    ResetFrameworkSingletons();
    EXPECT_TRUE(fs::is_empty(folder.File("storage/ProgramLog/Previous")));
    EXPECT_FALSE(fs::exists(folder.File("storage/ProgramLog/Current")));

    // A storage at a folder that does not exist yet stays absent: creating the log and writing to
    // it while off makes no folder at all.
    ApplicationDataStorage::GetInstance()->SetLocation(folder.File("fresh"));
    DebugLog::GetInstance();
    GetDebugLog(LogSeverityInfo) << "dropped";
    ResetFrameworkSingletons();
    EXPECT_FALSE(fs::exists(folder.File("fresh")));
}

TEST_F(DebugLogTest, EveryEntryStartsALineWithItsStampAndTagAndTheFileEndsClosed) {
    StartRun();
    // The double is written with six decimals, 0.25 giving "0.250000".
    GetDebugLog(LogSeverityInfo) << "Loaded " << 3 << " levels in " << 0.25;
    GetDebugLog(LogSeverityException) << "Error opening stream";
    GetDebugLog(LogSeverityWarning) << "slow frame";
    GetDebugLog(LogSeverityError) << "lost device";
    // Severity 4 has no tag, so a blank stands where "(Tag)" would be, giving " untagged".
    GetDebugLog(4) << "untagged";
    ResetFrameworkSingletons();

    const std::string text = testing::ReadFileText(LogFile("kol1-debug"));
    // The file ends right after the last entry with no line end, since each entry begins with one.
    EXPECT_TRUE(text.ends_with("(Info) Log file closed.")) << text;
    // "DebugLog stopped." is written to the engine channel only; every channel's file ends with
    // "Log file closed.".
    const std::vector<std::string> expected = {
        "(Info) Loaded 3 levels in 0.250000",
        "(Exception) Error opening stream",
        "(Warning) slow frame",
        "(Error) lost device",
        " untagged",
        "(Info) DebugLog stopped.",
        "(Info) Log file closed.",
    };
    EXPECT_EQ(ReadMessages(LogFile("kol1-debug")), expected);

    // The seconds are the system clock's, which started with the run.
    double last = 0.0;
    for (const std::string& entry : ReadEntries(LogFile("kol1-debug"))) {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(entry, match, std::regex(kStamp)));
        const double seconds = std::stod(match[1]);
        EXPECT_GE(seconds, last);
        // The seconds never decrease from one entry to the next, and stay small because the clock
        // started with the run.
        EXPECT_LT(seconds, 60.0);
        last = seconds;
    }
}

TEST_F(DebugLogTest, EachChannelHasItsOwnFile) {
    StartRun();
    GetSoundDebugLog(LogSeverityWarning) << "no device";
    GetDebugLog(LogSeverityInfo) << "first";
    GetDebugLog(LogSeverityInfo) << "second";
    // Channel names are compared by case: "Kol1-Debug" gets a file of its own beside "kol1-debug".
    LogLine("Kol1-Debug", LogSeverityInfo) << "other case";
    ResetFrameworkSingletons();

    // The sound file holds only its own entry and the closing line, not the engine channel's stop
    // entry.
    EXPECT_EQ(ReadMessages(LogFile("sound-debug")),
              (std::vector<std::string>{"(Warning) no device", "(Info) Log file closed."}));
    EXPECT_EQ(ReadMessages(LogFile("kol1-debug")),
              (std::vector<std::string>{"(Info) first", "(Info) second", "(Info) DebugLog stopped.",
                                        "(Info) Log file closed."}));
    EXPECT_EQ(ReadMessages(LogFile("Kol1-Debug")),
              (std::vector<std::string>{"(Info) other case", "(Info) Log file closed."}));
}

TEST_F(DebugLogTest, NextRunMovesCurrentToPrevious) {
    // Nothing of a first run is kept, not even a stray previous folder.
    fs::create_directories(folder.File("storage/ProgramLog/Previous"));
    testing::WriteFileText(folder.File("storage/ProgramLog/Previous/stray.log"), "stray");
    // The first entry of the first run turns the absent Current over onto the stray Previous, so
    // nothing of it is left.
    DebugLog& log = StartRun();
    EXPECT_EQ(log.GetLogRootPath(), folder.File("storage/ProgramLog"));
    EXPECT_EQ(log.GetLogFolderPath(LogFolder::Current), folder.File("storage/ProgramLog/Current"));
    EXPECT_EQ(log.GetLogFolderPath(LogFolder::Previous), folder.File("storage/ProgramLog/Previous"));
    GetDebugLog(LogSeverityInfo) << "first run";
    EXPECT_FALSE(fs::exists(folder.File("storage/ProgramLog/Previous")));

    // Each run moves Current to Previous: after three runs Previous holds the second run's file,
    // Current the third's, and the first run's is gone.
    StartRun();
    GetDebugLog(LogSeverityInfo) << "second run";
    StartRun();
    GetSoundDebugLog(LogSeverityInfo) << "third run";
    ResetFrameworkSingletons();

    EXPECT_EQ(ReadMessages(LogFile("kol1-debug", "Previous")).front(), "(Info) second run");
    EXPECT_EQ(ReadMessages(LogFile("sound-debug", "Current")).front(), "(Info) third run");
    // The third run wrote only to the sound channel, so its engine file holds just the stop and
    // closing entries.
    EXPECT_EQ(ReadMessages(LogFile("kol1-debug", "Current")),
              (std::vector<std::string>{"(Info) DebugLog stopped.", "(Info) Log file closed."}));
}

TEST_F(DebugLogTest, PreparingTheFoldersTurnsThemOverOnceEvenWithTheLogOff) {
    ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
    fs::create_directories(folder.File("storage/ProgramLog/Current"));
    testing::WriteFileText(folder.File("storage/ProgramLog/Current/crash.dmp"), "crashed run");
    DebugLog& log = *DebugLog::GetInstance();
    ASSERT_FALSE(log.IsEnabled());

    // Turning over happens here even with the log off, so the crash report left in Current moves
    // into Previous and Current is made again, empty.
    log.PrepareLogFolders();
    EXPECT_EQ(testing::ReadFileText(folder.File("storage/ProgramLog/Previous/crash.dmp")), "crashed run");
    EXPECT_TRUE(fs::is_directory(folder.File("storage/ProgramLog/Current")));
    EXPECT_TRUE(fs::is_empty(folder.File("storage/ProgramLog/Current")));

    log.SetEnabled(true);
    GetDebugLog(LogSeverityInfo) << "this run";
    // A second call in the same run changes nothing: the entry already in Current stays, and
    // Previous keeps the crash report.
    log.PrepareLogFolders();
    EXPECT_EQ(ReadMessages(LogFile("kol1-debug")), std::vector<std::string>{"(Info) this run"});
    EXPECT_TRUE(fs::exists(folder.File("storage/ProgramLog/Previous/crash.dmp")));
}

// Looks at the new location's log file when the storage tells that it moved.
class NewLogFileProbe : public ApplicationDataStorageEventSink {
public:
    explicit NewLogFileProbe(std::string path) : path_(std::move(path)) {}

    // Notes whether the new location's log file already existed at the moment the storage
    // announced the move.
    void OnApplicationDataStorageChanged(ApplicationDataStorage&) override {
        existedWhenTold = fs::exists(path_);
    }

    std::optional<bool> existedWhenTold;

private:
    std::string path_;
};

TEST_F(DebugLogTest, MovingTheStorageClosesTheFilesAndOpensANewCurrentThere) {
    StartRun();
    GetDebugLog(LogSeverityInfo) << "beside the program";
    NewLogFileProbe probe(LogFile("kol1-debug", "Current", "user"));
    ApplicationDataStorage::GetInstance()->AddSink(&probe);
    ApplicationDataStorage::GetInstance()->SetLocation(folder.File("user"));
    ApplicationDataStorage::GetInstance()->RemoveSink(&probe);
    GetDebugLog(LogSeverityInfo) << "in the user's folder";
    ResetFrameworkSingletons();

    // The new file did not yet exist when this sink was told; its first entry is the move message.
    EXPECT_EQ(probe.existedWhenTold, false);
    EXPECT_EQ(ReadMessages(LogFile("kol1-debug")),
              (std::vector<std::string>{"(Info) beside the program", "(Info) Log file closed."}));
    EXPECT_EQ(ReadMessages(LogFile("kol1-debug", "Current", "user")),
              (std::vector<std::string>{
                  "(Info) Application data storage location changed: " + folder.File("user"),
                  "(Info) in the user's folder", "(Info) DebugLog stopped.", "(Info) Log file closed."}));
}

// The user folder's Current holds a previous run's log; an entry written beside the program before
// the move must not cost that log, which is turned over into Previous at the new location intact.
TEST_F(DebugLogTest, EarlyEntryBesideTheProgramKeepsThePreviousRunInTheUsersFolder) {
    fs::create_directories(folder.File("user/ProgramLog/Current"));
    testing::WriteFileText(LogFile("kol1-debug", "Current", "user"), "\nlast run's entry");
    StartRun();
    GetDebugLog(LogSeverityInfo) << "before the move";
    ApplicationDataStorage::GetInstance()->SetLocation(folder.File("user"));
    ResetFrameworkSingletons();

    EXPECT_EQ(testing::ReadFileText(LogFile("kol1-debug", "Previous", "user")), "\nlast run's entry");
    EXPECT_EQ(ReadMessages(LogFile("kol1-debug", "Current", "user")).front(),
              "(Info) Application data storage location changed: " + folder.File("user"));
}

TEST_F(DebugLogTest, FailureWhileOpeningIsLoggedAfterTheEntryThatMetIt) {
    // A previous folder that cannot be removed stops the rotation.
    fs::create_directories(folder.File("storage/ProgramLog/Current"));
    // A file named Previous where the folder would be makes the rotation fail when the first entry
    // opens the log.
    testing::WriteFileText(folder.File("storage/ProgramLog/Previous"), "not a folder");
    StartRun();
    GetDebugLog(LogSeverityInfo) << "first entry";
    ResetFrameworkSingletons();

    const std::vector<std::string> messages = ReadMessages(LogFile("kol1-debug"));
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "(Info) first entry");
    // The failure is logged as an exception entry after the entry that opened the file, with the
    // path in quotes and the system's error text after the period.
    EXPECT_EQ(messages[1], "(Exception) Error enumerating directory \"" +
                               folder.File("storage/ProgramLog/Previous") + "\".Not a directory.");
}

// Four threads write 200 entries each, even ones to the engine channel and odd ones to the sound
// channel, while another thread keeps reading the clock the stamps use.
TEST_F(DebugLogTest, EntriesFromSeveralThreadsStayWhole) {
    StartRun();
    constexpr int kThreads = 4;
    constexpr int kEntries = 200;
    std::atomic<bool> stop{false};
    std::thread clockReader([&stop] {
        while (!stop) {
            SystemInfo::GetInstance()->GetTime();
        }
    });
    std::vector<std::thread> writers;
    for (int thread = 0; thread < kThreads; ++thread) {
        writers.emplace_back([thread] {
            for (int entry = 0; entry < kEntries; ++entry) {
                if (entry % 2 == 0) {
                    GetDebugLog(LogSeverityWarning)
                        << "thread " << thread << " entry " << entry << " of many words";
                } else {
                    GetSoundDebugLog(LogSeverityWarning) << "thread " << thread << " entry " << entry;
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    stop = true;
    clockReader.join();
    ResetFrameworkSingletons();

    std::set<std::string> seen;
    // The last digit tells the channel: an even entry number belongs to the engine file, an odd
    // one to the sound file.
    const std::regex engineEntry(R"(\(Warning\) thread \d entry \d*[02468] of many words)");
    const std::regex soundEntry(R"(\(Warning\) thread \d entry \d*[13579])");
    for (const auto& [channel, pattern] :
         {std::pair{"kol1-debug", engineEntry}, {"sound-debug", soundEntry}}) {
        for (const std::string& message : ReadMessages(LogFile(channel))) {
            // Info entries are the stop and closing lines, not written by the threads.
            if (message.starts_with("(Info)")) {
                continue;
            }
            EXPECT_TRUE(std::regex_match(message, pattern)) << message;
            // Each message must match its whole pattern and appear once, so a torn, mixed or
            // doubled entry fails here.
            EXPECT_TRUE(seen.insert(message).second) << message;
        }
    }
    // 4 threads × 200 entries gives 800 distinct messages, so none was lost either.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kEntries));
}

}  // namespace
}  // namespace kol
