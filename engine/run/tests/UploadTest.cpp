#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app/DebugLog.h"
#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/run/CrashDataSender.h"
#include "engine/run/UploadTransfer.h"
#include "engine/run/tests/UploadServer.h"

namespace kol::impl {
namespace {

namespace fs = std::filesystem;
using testing::ReceivedPart;
using testing::UploadServer;

// Polls until the transfer ends: empty on success, else the failure's text.
template <typename Poll>
std::string PollUntilDone(Poll poll) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    try {
        while (!poll()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return "still running";
            }
        }
        return std::string();
    } catch (const Exception& error) {
        return error.GetMessage();
    }
}

std::string PollUntilDone(CrashDataSender& sender) {
    return PollUntilDone([&sender] { return sender.Poll(); });
}

TEST(UploadAddress, OnlyHttpsOrHttpToThisMachineMaySend) {
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://reports.example.org/crash", true},
        {"HTTPS://reports.example.org", true},
        {"http://127.0.0.1:8080/up", true},
        {"http://[::1]:8080/up", true},
        {"http://127.0.0.1", true},
        {"http://reports.example.org/crash", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://127.0.0.10/", false},
        {"ftp://reports.example.org/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
        {"http://u:p@127.0.0.1:8080/up", true},
        {"http://127.0.0.1@reports.example.org/", false},
        {"https://u:p@/up", false},
        // As the transfer reads them.
        {"http://127.1/up", true},
        {"http://0x7f000001/up", true},
        {"http://[0:0::1]/up", true},
        {"127.0.0.1:8080/up", true},
        {"reports.example.org/crash", false},
        {"http://reports.example.org\\@127.0.0.1/", true},
        {"http://127.0.0.1\\@reports.example.org/", false},
        {"http://127.0.0.1:8080@reports.example.org/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUploadAddressAllowed(c.address), c.allowed) << c.address;
    }
}

TEST(UploadAddress, ARefusedAddressSendsNothingAndIsShownWithoutSecrets) {
    try {
        UploadTransfer transfer("http://player:secret@reports.example.org/crash?key=1");
        ADD_FAILURE() << "the transfer was made";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetMessage(),
                  "Upload address refused: only https is allowed. URL: http://reports.example.org/crash.");
    }
}

// libcurl's own allocations, counted through its memory callbacks; it makes
// the allocations after a given number fail. Made before anything starts
// libcurl in the process, and gone last.
class CurlAllocations {
public:
    CurlAllocations() {
        installed_ = curl_global_init_mem(CURL_GLOBAL_DEFAULT, &Allocate, &Free, &Reallocate, &Duplicate,
                                          &AllocateZeroed) == CURLE_OK;
    }
    ~CurlAllocations() {
        if (installed_) {
            curl_global_cleanup();
        }
    }
    CurlAllocations(const CurlAllocations&) = delete;
    CurlAllocations& operator=(const CurlAllocations&) = delete;

    // Whether libcurl took the callbacks: a handle it makes is counted.
    bool AreCounted() const {
        const std::size_t before = CountLive();
        CURL* const easy = curl_easy_init();
        const bool counted = installed_ && easy != nullptr && CountLive() > before;
        curl_easy_cleanup(easy);
        return counted;
    }
    std::size_t CountLive() const {
        const std::lock_guard lock(mutex_);
        return live_.size();
    }
    // The next allowed allocations succeed and those after them fail.
    void FailAfter(int allowed) {
        const std::lock_guard lock(mutex_);
        allowed_ = allowed;
    }
    void FailNever() { FailAfter(-1); }

private:
    static bool MayAllocate() {
        if (allowed_ < 0) {
            return true;
        }
        if (allowed_ == 0) {
            return false;
        }
        --allowed_;
        return true;
    }
    static void* Keep(void* memory) {
        if (memory != nullptr) {
            live_.insert(memory);
        }
        return memory;
    }
    static void* Allocate(std::size_t size) {
        const std::lock_guard lock(mutex_);
        return MayAllocate() ? Keep(std::malloc(size)) : nullptr;
    }
    static void* AllocateZeroed(std::size_t count, std::size_t size) {
        const std::lock_guard lock(mutex_);
        return MayAllocate() ? Keep(std::calloc(count, size)) : nullptr;
    }
    static char* Duplicate(const char* text) {
        const std::lock_guard lock(mutex_);
        return MayAllocate() ? static_cast<char*>(Keep(strdup(text))) : nullptr;
    }
    static void* Reallocate(void* memory, std::size_t size) {
        const std::lock_guard lock(mutex_);
        if (!MayAllocate()) {
            return nullptr;
        }
        void* moved = std::realloc(memory, size);
        if (moved != nullptr) {
            live_.erase(memory);
        }
        return Keep(moved);
    }
    static void Free(void* memory) {
        const std::lock_guard lock(mutex_);
        live_.erase(memory);
        std::free(memory);
    }

    bool installed_ = false;
    static inline std::mutex mutex_;
    static inline std::set<void*> live_;
    static inline int allowed_ = -1;
};

TEST(UploadTransferHandles, AreFreedWhicheverAllocationOfTheConstructionFails) {
    CurlAllocations allocations;
    ASSERT_TRUE(allocations.AreCounted());
    const std::size_t before = allocations.CountLive();
    bool made = false;
    for (int allowed = 0; !made && allowed < 1000; ++allowed) {
        allocations.FailAfter(allowed);
        try {
            const UploadTransfer transfer("https://reports.example.org/crash");
            made = true;
        } catch (const Exception&) {
        }
        allocations.FailNever();
        EXPECT_EQ(allocations.CountLive(), before) << "after " << allowed << " allocations";
    }
    EXPECT_TRUE(made);
}

TEST(ShownReply, IsCutAndHasNoControlCharacters) {
    EXPECT_EQ(MakeShownReply("SUCCESS\n"), "SUCCESS?");
    EXPECT_EQ(MakeShownReply("a\tb\x7f"
                             "c"),
              "a?b?c");
    EXPECT_EQ(MakeShownReply(std::string(500, 'x')), std::string(200, 'x') + "...");
}

// The crash report's files: the previous run's log folder and the active
// player's folder, and the engine settings naming the server.
class CrashUpload : public ::testing::Test {
protected:
    CrashUpload() {
        ApplicationDataStorage::GetInstance()->SetLocation(storage_.File("storage"));
        PlayerManager& players = *PlayerManager::GetInstance();
        const RefCounterPtr<Player> player = players.CreatePlayer("Ann");
        players.SetActivePlayer(player);
        playerFolder_ = GetPlayerFolderPath(*player);
        fs::create_directories(playerFolder_);
    }

    void SetAddress(const std::string& address) const {
        data_.WriteFrameworkSettings("<CrashHandling><AutoURL>" + address + "</AutoURL></CrashHandling>");
        ResourceLoader::GetInstance()->ClearCache();
    }

    void WritePreviousLog(const std::string& name, const std::string& content) const {
        const std::string folder = DebugLog::GetInstance()->GetLogFolderPath(LogFolder::Previous);
        fs::create_directories(folder);
        testing::WriteFileText(folder + "/" + name, content);
    }

    void WritePlayerFile(const std::string& name, const std::string& content) const {
        testing::WriteFileText(playerFolder_ + "/" + name, content);
    }

    // Sends the crash report to a server that answers "SUCCESS"; the parts it received.
    std::vector<ReceivedPart> SendReport() const {
        UploadServer server;
        if (!server.Start(200, "SUCCESS")) {
            return {};
        }
        SetAddress(server.GetUrl("/crash"));
        const auto sender = MakeRef<CrashDataSender>();
        EXPECT_EQ(PollUntilDone(*sender), "");
        const auto requests = server.WaitForRequests(1);
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? std::vector<ReceivedPart>{} : requests[0].parts;
    }

    testing::LoaderDataFolder data_;
    testing::TemporaryFolder storage_;
    std::string playerFolder_;
};

TEST_F(CrashUpload, TheLogsThenThePlayersFilesArriveUnderTheirBaseNames) {
    UploadServer server;
    ASSERT_TRUE(server.Start(200, "SUCCESS"));
    SetAddress(server.GetUrl("/crash{os}"));
    WritePreviousLog("crash.dmp", "KOL1 crash report");
    WritePreviousLog("kol1-debug.log", "");
    fs::create_directories(DebugLog::GetInstance()->GetLogFolderPath(LogFolder::Previous) + "/sub");
    WritePlayerFile("framework.dat", "<framework/>");

    const auto sender = MakeRef<CrashDataSender>();
    EXPECT_EQ(sender->GetUrl(), server.GetUrl("/crash_Windows"));
    EXPECT_EQ(PollUntilDone(*sender), "");

    const auto requests = server.WaitForRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/crash_Windows");
    EXPECT_EQ(requests[0].parts, (std::vector<ReceivedPart>{{"dataFile1", "crash.dmp", "KOL1 crash report"},
                                                            {"dataFile2", "kol1-debug.log", " "},
                                                            {"dataFile3", "framework.dat", "<framework/>"}}));
}

TEST_F(CrashUpload, WithoutAPreviousLogThePlayersFilesStartAtOne) {
    WritePlayerFile("framework.dat", "<framework/>");
    WritePlayerFile("levels.dat", "<levels/>");
    EXPECT_EQ(SendReport(), (std::vector<ReceivedPart>{{"dataFile1", "framework.dat", "<framework/>"},
                                                       {"dataFile2", "levels.dat", "<levels/>"}}));
}

TEST_F(CrashUpload, AFileLargerThanTheLimitIsLeftOut) {
    WritePreviousLog("huge.log", std::string(kMaxUploadFileSize + 1, 'x'));
    WritePreviousLog("small.log", "small");
    EXPECT_EQ(SendReport(), (std::vector<ReceivedPart>{{"dataFile1", "small.log", "small"}}));
}

TEST_F(CrashUpload, OnlyStatus200WithExactlySuccessSucceeds) {
    const struct {
        int status;
        std::string reply;
        std::string failure;
    } cases[] = {
        {200, "SUCCESS", ""},
        {200, "SUCCESS\n", "Server error: SUCCESS?"},
        {200, "success", "Server error: success"},
        {200, "", "Server error: "},
        {500, "SUCCESS", "Server send invalid response. Code: 500. URL: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply + " " + std::to_string(c.status));
        UploadServer server;
        ASSERT_TRUE(server.Start(c.status, c.reply));
        SetAddress(server.GetUrl("/crash").insert(7, "player:secret@") + "?key=1");
        const auto sender = MakeRef<CrashDataSender>();
        std::string failure = PollUntilDone(*sender);
        if (c.status != 200) {
            EXPECT_EQ(failure, c.failure + server.GetUrl("/crash") + ".");
        } else {
            EXPECT_EQ(failure, c.failure);
        }
    }
}

TEST_F(CrashUpload, AHugeReplyEndsTheTransferAndShowsItsStart) {
    UploadServer server;
    ASSERT_TRUE(server.Start(200, std::string(10 * 1024 * 1024, 'y')));
    SetAddress(server.GetUrl("/crash"));

    const auto sender = MakeRef<CrashDataSender>();
    EXPECT_EQ(PollUntilDone(*sender), "Server error: " + std::string(200, 'y') + "...");

    const auto requests = server.WaitForRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].replied) << "the client ended the transfer before the reply was through";
}

TEST_F(CrashUpload, ASenderThatGoesBeforePollingSendsNothing) {
    UploadServer server;
    ASSERT_TRUE(server.Start(200, "SUCCESS"));
    SetAddress(server.GetUrl("/crash"));
    WritePlayerFile("framework.dat", "<framework/>");
    { const auto sender = MakeRef<CrashDataSender>(); }
    EXPECT_TRUE(server.WaitForRequests(1, std::chrono::seconds(1)).empty());
}

}  // namespace
}  // namespace kol::impl
