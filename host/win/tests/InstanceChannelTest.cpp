/*
 * Tests the single-instance machinery. MakeInstanceFileStem turns a window class into a file name,
 * and InstanceChannel keeps a lock and a datagram socket in a given folder. Through child
 * processes that share a folder, each with a FakeDriver, the tests check that FindWindow,
 * ShowWindow, SetForegroundWindow and ClaimInstance reach another process's window or claim. The
 * lock is held from Open, or from a claim, until the channel or driver goes away. Each child
 * reports readiness on a pipe before the parent acts, so the parent never looks before the child
 * has its window or claim.
 */
#include "host/win/InstanceChannel.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"
#include "host/win/testing/ChildProcess.h"

namespace host::win {
namespace {

using kol::testing::TemporaryFolder;

constexpr const char* kClass = "KOLone-Window_Blue_Lagoon";

void SendRawDatagram(const std::filesystem::path& path, const std::string& text) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is value-initialised and at most size - 1 bytes are copied, so sun_path always
    // ends in a zero byte; a longer path is cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(socket, 0);
    // The send result is ignored, because the tests only look at what the channel receives.
    sendto(socket, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    close(socket);
}

TEST(InstanceFileStem, KeepsSafeNamesAndEscapesTheRest) {
    const struct {
        std::string className;
        std::string stem;
    } cases[] = {
        {"KOLone-Window_Blue_Lagoon", "KOLone-Window_Blue_Lagoon"},
        {"a b/c", "a%20b%2Fc"},
        {"..", "%2E%2E"},
        {"", "%"},
        {"Caf\xC3\xA9", "Caf%C3%A9"},
    };
    // The safe characters in these cases pass unchanged. Other bytes, including dots and each byte
    // of a UTF-8 sequence, become % followed by two upper-case hex digits. An empty name becomes a
    // lone % so the stem is never empty.
    for (const auto& item : cases) {
        EXPECT_EQ(MakeInstanceFileStem(item.className), item.stem) << item.className;
    }
}

TEST(InstanceFileStem, LongNamesAreCutAndStayDistinct) {
    const std::string first = "KOLone-Window_" + std::string(100, 'x') + "1";
    const std::string second = "KOLone-Window_" + std::string(100, 'x') + "2";
    const std::string stem = MakeInstanceFileStem(first);
    // A long name is cut to 64 characters and keeps its start. Names that differ only past the cut
    // still give different stems, and the same name always gives the same stem.
    EXPECT_EQ(stem.size(), 64u);
    EXPECT_EQ(stem.substr(0, 14), "KOLone-Window_");
    EXPECT_NE(stem, MakeInstanceFileStem(second));
    EXPECT_EQ(stem, MakeInstanceFileStem(first));
}

TEST(InstanceChannel, TheLockShowsARunningInstanceUntilTheChannelCloses) {
    TemporaryFolder folder;
    // Before any Open, the folder holds no lock, so no instance is seen.
    EXPECT_FALSE(IsInstanceRunning(folder.Path(), kClass));
    {
        const auto channel = InstanceChannel::Open(folder.Path(), kClass);
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(IsInstanceRunning(folder.Path(), kClass));
        EXPECT_FALSE(IsInstanceRunning(folder.Path(), "KOLone-Window_Other"));
        // A second Open of the same class in the same folder fails while the first channel holds
        // the lock; a different class is unaffected.
        EXPECT_EQ(InstanceChannel::Open(folder.Path(), kClass), nullptr);
    }
    EXPECT_FALSE(IsInstanceRunning(folder.Path(), kClass));
    // Closing the channel releases the lock and removes its socket file, so a fresh Open succeeds.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / (std::string(kClass) + ".sock")));
    EXPECT_NE(InstanceChannel::Open(folder.Path(), kClass), nullptr);
}

TEST(InstanceChannel, RequestsArriveInOrderAndAnythingElseIsIgnored) {
    TemporaryFolder folder;
    const auto channel = InstanceChannel::Open(folder.Path(), kClass);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->ReceiveRequests().empty());

    EXPECT_TRUE(SendInstanceRequest(folder.Path(), kClass, InstanceRequest::Restore));
    // Arbitrary texts sent straight to the socket are dropped, and the two real requests come back
    // in the order they were sent.
    SendRawDatagram(folder.Path() / (std::string(kClass) + ".sock"), "format c:");
    SendRawDatagram(folder.Path() / (std::string(kClass) + ".sock"), "raise and then some more text");
    EXPECT_TRUE(SendInstanceRequest(folder.Path(), kClass, InstanceRequest::Raise));

    EXPECT_EQ(channel->ReceiveRequests(),
              (std::vector<InstanceRequest>{InstanceRequest::Restore, InstanceRequest::Raise}));
    // ReceiveRequests drains what has arrived, so a second call with nothing new returns an empty
    // list.
    EXPECT_TRUE(channel->ReceiveRequests().empty());
    // Sending to a class with no open channel in the folder reports failure.
    EXPECT_FALSE(SendInstanceRequest(folder.Path(), "KOLone-Window_Other", InstanceRequest::Raise));
}

TEST(InstanceChannel, ASocketLeftByAProcessThatIsGoneIsReplaced) {
    TemporaryFolder folder;
    const std::filesystem::path socketPath = folder.Path() / (std::string(kClass) + ".sock");
    // An ordinary file stands where the socket should be, as a process that ended without cleaning
    // up could leave. Open replaces it instead of refusing.
    std::ofstream(socketPath) << "left over";
    const auto channel = InstanceChannel::Open(folder.Path(), kClass);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(SendInstanceRequest(folder.Path(), kClass, InstanceRequest::Raise));
    EXPECT_EQ(channel->ReceiveRequests(), std::vector<InstanceRequest>{InstanceRequest::Raise});
}

TEST(InstanceChannel, ASocketPathTooLongForTheSystemIsRefused) {
    TemporaryFolder folder;
    // The 90-character folder name makes the socket path longer than sockaddr_un's sun_path can
    // hold, so both Open and SendInstanceRequest refuse.
    const std::filesystem::path deep = folder.Path() / std::string(90, 'd');
    std::filesystem::create_directory(deep);
    EXPECT_EQ(InstanceChannel::Open(deep, kClass), nullptr);
    EXPECT_FALSE(SendInstanceRequest(deep, kClass, InstanceRequest::Raise));
}

// The running instance: a minimised window of the class, served until another
// process has restored it and brought it to the front.
int RunFirstInstance(const std::filesystem::path& folder, int readyPipe) {
    // A raw pointer to the driver is kept before it is moved in, so the loop can read the fake's
    // window state.
    auto driver = std::make_unique<FakeDriver>(folder);
    FakeDriver* fake = driver.get();
    StartDriver(std::move(driver));
    RegisterClass(kClass, DefWindowProc);
    const WindowHandle window =
        CreateWindow(kClass, "Blue Lagoon", WindowStyle::Captioned, kol::IntRect{0, 0, 640, 480}, nullptr);
    ShowWindow(window, SW_MINIMIZE);
    // Exit code 2 means the parent was never told the child was ready. Code 1 means the twenty
    // seconds ran out, and 0 means the window was restored and asked to come to the front.
    if (!testing::SignalReady(readyPipe)) {
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        Message message;
        // Messages are dispatched each round so that requests from the other process are applied
        // before the state is read.
        while (PeekMessage(message)) {
            DispatchMessage(message);
        }
        const auto state = fake->GetWindow(window);
        if (!state->state.minimized && state->frontRequests > 0) {
            StopDriver();
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 1;
}

TEST(SingleInstance, ASecondStartRestoresAndRaisesTheWindowOfTheFirst) {
    TemporaryFolder folder;
    // StartChildUntilReady returns once the child signals ready, so the child's window already
    // exists and is minimised.
    const pid_t child = testing::StartChildUntilReady(
        [&folder](int readyPipe) { return RunFirstInstance(folder.Path(), readyPipe); });
    ASSERT_GT(child, 0);

    // A FakeDriver on the same folder is how this process's FindWindow reaches the child's window.
    StartDriver(std::make_unique<FakeDriver>(folder.Path()));
    const WindowHandle found = FindWindow(kClass);
    if (found == kNoWindow) {
        // Without a window the child would wait out its twenty seconds, so it is killed at once.
        kill(child, SIGKILL);
    }
    EXPECT_NE(found, kNoWindow);
    EXPECT_TRUE(IsWindow(found));
    EXPECT_EQ(FindWindow(kClass), found);
    EXPECT_TRUE(ShowWindow(found, SW_RESTORE));
    EXPECT_TRUE(SetForegroundWindow(found));

    // The child exits with 0 only after seeing both the restore and the front request. After that,
    // its window handle is invalid for this process too.
    EXPECT_EQ(kol::testing::WaitForChildExit(child), 0);
    EXPECT_FALSE(IsWindow(found));
    EXPECT_EQ(FindWindow(kClass), kNoWindow);
    EXPECT_FALSE(ShowWindow(found, SW_RESTORE));
    StopDriver();
}

// Claims the class without a window, tells the parent, and waits for the parent's word on the pipe.
int HoldClaimUntilReleased(const std::filesystem::path& folder, int readyPipe, int releasePipe) {
    StartDriver(std::make_unique<FakeDriver>(folder));
    // A claim takes the class's lock without any window. Exit code 2 reports that either the claim
    // or the ready signal failed.
    if (!ClaimInstance(kClass) || !testing::SignalReady(readyPipe)) {
        return 2;
    }
    char released = 0;
    // Blocks until the parent writes one byte. If the pipe closes without a byte, read returns 0
    // and the child exits with 3.
    const bool heard = read(releasePipe, &released, 1) == 1;
    StopDriver();
    return heard ? 0 : 3;
}

TEST(SingleInstance, AClaimBeforeTheFirstWindowIsFoundAndExcludesOthers) {
    TemporaryFolder folder;
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = testing::StartChildUntilReady([&folder, &release](int readyPipe) {
        // Each side closes the pipe end it does not use, so the child's read sees end of file if
        // the parent's write end goes away.
        close(release[1]);
        return HoldClaimUntilReleased(folder.Path(), readyPipe, release[0]);
    });
    close(release[0]);
    ASSERT_GT(child, 0);

    StartDriver(std::make_unique<FakeDriver>(folder.Path()));
    // While the child holds the claim, this process cannot claim, yet FindWindow already finds the
    // class.
    EXPECT_FALSE(ClaimInstance(kClass));
    EXPECT_NE(FindWindow(kClass), kNoWindow);
    ASSERT_EQ(write(release[1], "x", 1), 1);
    close(release[1]);
    EXPECT_EQ(kol::testing::WaitForChildExit(child), 0);

    EXPECT_EQ(FindWindow(kClass), kNoWindow);
    // Claiming again in the process that holds the claim also succeeds.
    EXPECT_TRUE(ClaimInstance(kClass));
    EXPECT_TRUE(ClaimInstance(kClass));
    RegisterClass(kClass, DefWindowProc);
    const WindowHandle window =
        CreateWindow(kClass, "Blue Lagoon", WindowStyle::Captioned, kol::IntRect{0, 0, 640, 480}, nullptr);
    DestroyWindow(window);
    EXPECT_TRUE(IsInstanceRunning(folder.Path(), kClass)) << "the last window going keeps a claimed lock";
    StopDriver();
    // StopDriver releases the claim.
    EXPECT_FALSE(IsInstanceRunning(folder.Path(), kClass));
}

}  // namespace

}  // namespace host::win
