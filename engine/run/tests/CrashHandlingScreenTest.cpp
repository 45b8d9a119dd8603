/*
 * Drives the crash-handling popup through its settings, buttons and keys against a local upload
 * server, and checks when requests are sent and which state and reason result. The fixture writes
 * the fonts, pictures, texts and player folder the popup needs, and Open rebuilds the context,
 * manager and popup for each settings text. Updates are pumped by hand, and the server's request
 * count shows whether an upload happened. Helper listeners and a socket that never answers cover
 * the crash-report offer and the progress bar while a transfer hangs.
 */
#include "engine/run/CrashHandlingScreen.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/Mail.h"
#include "engine/run/CrashMonitor.h"
#include "engine/run/tests/UploadServer.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/testing/TestArt.h"
#include "host/system/testing/StubPrograms.h"

namespace kol::impl {
namespace {

namespace fs = std::filesystem;
using State = UploadScreen::State;

constexpr const char* kButton = "<Source>gfx/button</Source>";

// The popup with its three panels and the two test buttons; the "Upload"
// button only when asked for.
std::string Layout(bool withUploadButton) {
    // Fail and Success are the test buttons and sit in the Wait panel beside the optional Upload
    // button.
    const std::string upload = (withUploadButton ? std::string("<Upload>") + kButton + "</Upload>" : "") +
                               "<Fail>" + kButton + "</Fail><Success>" + kButton + "</Success>";
    return std::string(
               "<Screens><CrashHandling><Width>400</Width><Height>300</Height>"
               "<TPanel>"
               "<Wait><Width>400</Width><Height>300</Height>"
               "<TImage><ProgressEmpty><Source>gfx/empty</Source><Position>100,100</Position></ProgressEmpty>"
               "<ProgressDone><Source>gfx/done</Source><Position>100,100</Position></ProgressDone></TImage>"
               "<TButton>") +
           upload +
           "</TButton></Wait>"
           "<Fail><Width>400</Width><Height>300</Height>"
           "<TText><Reason><Source>Box</Source><Width>300</Width></Reason></TText>"
           "<TButton><UseWeb>" +
           kButton + "</UseWeb><SendMail>" + kButton + "</SendMail><TryAgain>" + kButton +
           "</TryAgain></TButton></Fail>"
           "<Success><Width>400</Width><Height>300</Height><TButton><OK>" +
           kButton +
           "</OK></TButton></Success>"
           "</TPanel><TButton><Cancel>" +
           kButton + "</Cancel></TButton></CrashHandling></Screens>";
}

class CrashHandling : public ::testing::Test {
protected:
    // Every popup in these tests reads this data. The player is created and made active so that a
    // player folder with its framework file exists.
    CrashHandling() {
        const testing::DataFolder& data = environment_.GetData();
        testing::WriteBoxFont(data, "Box", testing::PrintableAsciiCharacters(), 10, 10);
        // The header of the attention box that reports a failed fallback.
        data.WriteGameData("xml/text_Common.xml",
                           "<Texts>" + testing::EnglishText("Attention", "Attention") + "</Texts>");
        testing::WriteDataPicture(data, "gfx/button_s",
                                  testing::MakeFilledPicture(60, 20, {60, 150, 70, 255}));
        testing::WriteDataPicture(data, "gfx/empty", testing::MakeFilledPicture(200, 20, {40, 40, 40, 255}));
        testing::WriteDataPicture(data, "gfx/done", testing::MakeFilledPicture(50, 20, {200, 160, 40, 255}));
        PlayerManager& players = *PlayerManager::GetInstance();
        players.SetActivePlayer(players.CreatePlayer("Ann"));
        const std::string folder = GetPlayerFolderPath(*players.GetActivePlayer());
        fs::create_directories(folder);
        testing::WriteFileText(folder + "/framework.dat", "<framework/>");
    }
    ~CrashHandling() override { Release(); }

    // The popup reference is dropped first, then the manager releases its screens, and only then
    // are the manager and context dropped.
    void Release() {
        screen_.Reset();
        if (manager_) {
            manager_->ReleaseScreens();
        }
        manager_.Reset();
        context_.Reset();
    }

    // The settings of the crash handling, then the popup, activated.
    CrashHandlingScreen& Open(const std::string& settings, bool withUploadButton = true) {
        // Each Open starts from nothing, so one test can open several popups with different
        // settings.
        Release();
        environment_.GetData().WriteFrameworkSettings(Layout(withUploadButton) + "<CrashHandling>" +
                                                      settings + "</CrashHandling>");
        // The cache is cleared so that the settings just written are read again, not a copy cached
        // by an earlier Open.
        ResourceLoader::GetInstance()->ClearCache();
        context_ = environment_.CreateContext();
        manager_ = MakeRef<ScreenManager>(context_);
        screen_ = MakeRef<CrashHandlingScreen>(*manager_, ProgressInfo());
        screen_->Show(0);
        screen_->SetActive(true);
        return *screen_;
    }

    void Click(const std::string& name) const {
        RefCounterPtr<TButton> button;
        // An ASSERT in this void helper ends only the helper, not the test.
        ASSERT_TRUE(screen_->GetObjects().FindObjectRecursive(name, button)) << name;
        screen_->OnButtonClick(*button);
    }
    bool IsGrayed(const std::string& name) const {
        RefCounterPtr<TButton> button;
        // EXPECT is used because ASSERT cannot return a value. A missing button reads as not
        // grayed.
        EXPECT_TRUE(screen_->GetObjects().FindObjectRecursive(name, button)) << name;
        return button && button->GetCore().IsGrayed();
    }
    void PressKey(EngineKeyCode key) { screen_->OnKeyDown(&keyboard_, key); }

    // Runs frames until the popup leaves the waiting state or a while has gone by.
    State UpdateUntilDone() const {
        // The deadline keeps a transfer that never ends from blocking the test indefinitely.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (screen_->GetState() == State::Waiting && std::chrono::steady_clock::now() < deadline) {
            screen_->Update();
        }
        return screen_->GetState();
    }
    void UpdateFrames(int count) const {
        for (int frame = 0; frame < count; ++frame) {
            screen_->Update();
        }
    }

    testing::GameContextTestEnvironment environment_;
    testing::UploadServer server_;
    KeyboardInputEventSource keyboard_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<ScreenManager> manager_;
    RefCounterPtr<CrashHandlingScreen> screen_;
};

std::string AddressSetting(const std::string& url) {
    return "<AutoURL>" + url + "</AutoURL>";
}

TEST_F(CrashHandling, NothingIsSentUntilThePlayerAsksAndNeverAgainByItself) {
    // The reply text here is what the popup counts as success; the lower-case reply in a later
    // test leads to failure.
    ASSERT_TRUE(server_.Start(200, "SUCCESS"));
    CrashHandlingScreen& screen = Open(AddressSetting(server_.GetUrl("/crash")));
    UpdateFrames(20);
    EXPECT_EQ(screen.GetState(), State::Waiting);
    // Twenty frames and half a second with no request show that opening the popup alone sends
    // nothing.
    EXPECT_TRUE(server_.WaitForRequests(1, std::chrono::milliseconds(500)).empty());

    Click("Upload");
    EXPECT_TRUE(IsGrayed("Upload"));
    EXPECT_EQ(UpdateUntilDone(), State::Succeeded);
    EXPECT_EQ(server_.WaitForRequests(1).size(), 1u);

    screen.SetActive(false);
    // Reactivating resets the popup to Waiting with Upload enabled. The request count staying at
    // one shows no upload was started by itself.
    screen.SetActive(true);
    EXPECT_EQ(screen.GetState(), State::Waiting);
    EXPECT_FALSE(IsGrayed("Upload"));
    UpdateFrames(20);
    EXPECT_EQ(server_.WaitForRequests(2, std::chrono::milliseconds(500)).size(), 1u);
}

TEST_F(CrashHandling, WithoutAnUploadButtonNothingIsEverSentAndTheOtherWaysAreOffered) {
    ASSERT_TRUE(server_.Start(200, "SUCCESS"));
    CrashHandlingScreen& screen =
        Open(AddressSetting(server_.GetUrl("/crash")) + "<ManualURL>https://example.org/report</ManualURL>",
             false);
    // Without an Upload button the popup opens already Failed, so the other ways are offered at
    // once.
    EXPECT_EQ(screen.GetState(), State::Failed);
    EXPECT_FALSE(IsGrayed("UseWeb"));
    // Neither Enter nor TryAgain may send anything here.
    PressKey(kKeyAnyEnter);
    PressKey(kKeyAnyEnter);
    Click("TryAgain");
    UpdateFrames(20);
    EXPECT_TRUE(server_.WaitForRequests(1, std::chrono::milliseconds(500)).empty());
}

TEST_F(CrashHandling, AFailureShowsItsReasonAndTryingAgainWaitsForTheNextUpload) {
    ASSERT_TRUE(server_.Start(200, "success"));
    CrashHandlingScreen& screen = Open(AddressSetting(server_.GetUrl("/crash")));
    Click("Upload");
    EXPECT_EQ(UpdateUntilDone(), State::Failed);
    // The lower-case reply counts as a server error, and the reply text is shown in the reason.
    EXPECT_EQ(screen.GetReason(), "Server error: success");
    EXPECT_TRUE(IsGrayed("UseWeb")) << "no manual address";
    EXPECT_TRUE(IsGrayed("SendMail")) << "no mail address";

    // TryAgain only returns to Waiting; the second request comes only after the Enter below.
    Click("TryAgain");
    EXPECT_EQ(screen.GetState(), State::Waiting);
    UpdateFrames(20);
    EXPECT_EQ(server_.WaitForRequests(2, std::chrono::milliseconds(500)).size(), 1u);
    PressKey(kKeyAnyEnter);
    EXPECT_EQ(UpdateUntilDone(), State::Failed);
    EXPECT_EQ(server_.WaitForRequests(2).size(), 2u);
}

TEST_F(CrashHandling, TheFallbacksFollowTheirSettingsAndTheMailProgram) {
    // No server is started, because the ftp address is refused before anything is sent.
    CrashHandlingScreen& screen = Open(
        "<AutoURL>ftp://example.org/</AutoURL><ManualURL>https://example.org/report</ManualURL>"
        "<SendTo>crash@example.org</SendTo>");
    Click("Upload");
    EXPECT_EQ(screen.GetState(), State::Failed);
    EXPECT_EQ(screen.GetReason(), "Upload address refused: only https is allowed. URL: ftp://example.org/.");
    EXPECT_FALSE(IsGrayed("UseWeb"));
    // SendMail follows whether the mail program is available on this machine.
    EXPECT_EQ(IsGrayed("SendMail"), !Mail::GetInstance()->IsAvailable());
}

TEST_F(CrashHandling, TheWebFallbackOpensOnlyWebAddresses) {
    host::system::testing::StubPrograms programs;
    programs.Add("xdg-open", 0);
    // Both addresses are tried, but only the recorded runs show which ones were opened.
    for (const std::string address : {"file:///etc/passwd", "http://127.0.0.1:9/report"}) {
        Open("<ManualURL>" + address + "</ManualURL>", false);
        Click("UseWeb");
    }
    // Only the http address reached the opener; the file address was refused.
    EXPECT_EQ(programs.GetRuns("xdg-open"),
              (std::vector<std::vector<std::string>>{{"http://127.0.0.1:9/report"}}));
}

TEST_F(CrashHandling, TheTestButtonsShowTheFailedAndTheSucceededStatesWithoutSending) {
    ASSERT_TRUE(server_.Start(200, "SUCCESS"));
    CrashHandlingScreen& screen =
        Open(AddressSetting(server_.GetUrl("/crash")) + "<ManualURL>https://example.org/report</ManualURL>");
    Click("Fail");
    EXPECT_EQ(screen.GetState(), State::Failed);
    EXPECT_EQ(screen.GetReason(), "Just a test");
    EXPECT_FALSE(IsGrayed("UseWeb"));
    Click("Success");
    EXPECT_EQ(screen.GetState(), State::Succeeded);
    UpdateFrames(20);
    // The test buttons change the state without contacting the server.
    EXPECT_TRUE(server_.WaitForRequests(1, std::chrono::milliseconds(500)).empty());
    PressKey(kKeyAnyEnter);
    EXPECT_FALSE(screen.IsShown()) << "Enter closes the succeeded popup";
}

TEST_F(CrashHandling, EnterClosesAfterASuccessAndEscapeClosesAlways) {
    ASSERT_TRUE(server_.Start(200, "SUCCESS"));
    CrashHandlingScreen& screen = Open(AddressSetting(server_.GetUrl("/crash")));
    PressKey(kKeyAlt);
    // With Alt held, Enter must not start the upload.
    keyboard_.PressKey(kKeyAlt, false);
    PressKey(kKeyAnyEnter);
    EXPECT_FALSE(IsGrayed("Upload")) << "Alt+Enter is not Enter";
    keyboard_.ReleaseKey(kKeyAlt);
    PressKey(kKeyAnyEnter);
    EXPECT_EQ(UpdateUntilDone(), State::Succeeded);
    EXPECT_TRUE(screen.IsShown());
    PressKey(kKeyAnyEnter);
    EXPECT_FALSE(screen.IsShown());

    CrashHandlingScreen& another = Open(AddressSetting(server_.GetUrl("/crash")));
    // On this fresh popup, still Waiting, this key press closes it.
    PressKey(0);
    EXPECT_FALSE(another.IsShown());
}

// Closes the crash-handling popup with Escape once it is active; ends the
// game after a number of frames in case it never is.
class EscapeOnceActive : public ScreenEventSink {
public:
    explicit EscapeOnceActive(GameContext& context) : context_(context) {}

    // Heard through the manager: listens to the popup's own updates.
    void OnScreenShow(Screen* screen, int /*parameter*/) override {
        // The subscription is made only for the crash-handling popup, so OnScreenUpdate hears only
        // that screen's updates and its static_cast relies on this.
        if (auto* popup = dynamic_cast<CrashHandlingScreen*>(screen)) {
            shown = true;
            popupSubscription_ = EventSubscription(popup->GetEventSource(), this);
        }
    }

    void OnScreenUpdate(Screen* screen, float /*seconds*/) override {
        // After 1000 updates the game is stopped, so a popup that never becomes active cannot run
        // forever. The test's IsRunning check catches that case.
        if (++updates_ > 1000) {
            context_.SetRunning(false);
        }
        if (screen->IsActive()) {
            static_cast<CrashHandlingScreen*>(screen)->OnKeyDown(nullptr, kKeyEscape);
        }
    }

    bool shown = false;

private:
    GameContext& context_;
    int updates_ = 0;
    EventSubscription popupSubscription_;
};

TEST_F(CrashHandling, TheOfferRunsThePopupUntilItClosesOnlyWhenEnabled) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "not enabled");
        Open(std::string("<Enable>") + (enabled ? "true" : "false") + "</Enable>");
        EscapeOnceActive listener(*context_);
        // The subscription lasts one loop pass, so each listener hears only its own offer.
        const EventSubscription subscription(manager_->GetScreenEvents(), &listener);
        CrashMonitor::OfferCrashReport(*manager_);
        // With Enable false the popup is never shown, and the offer returns without running it.
        EXPECT_EQ(listener.shown, enabled);
        // The game still running means Escape closed the popup, not the 1000-update guard.
        EXPECT_TRUE(context_->IsRunning()) << "the popup closed by itself";
    }
}

// A port on this machine that takes connections and never answers.
class SilentServer {
public:
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The zeroed address leaves port 0, so the system picks a free loopback port, and
        // getsockname reads it back.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(socket_, 4) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            // port_ stays 0 if any of the three calls fails, and the test asserts against that.
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentServer() { close(socket_); }

    int GetPort() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

TEST_F(CrashHandling, TheBarSwingsInsideTheEmptyBarWhileTheUploadRuns) {
    // The socket listens but never accepts or answers, so the upload stays Waiting for as long as
    // the frames run.
    const SilentServer server;
    ASSERT_NE(server.GetPort(), 0);
    CrashHandlingScreen& screen =
        Open(AddressSetting("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/crash"));
    RefCounterPtr<TImage> bar;
    ASSERT_TRUE(screen.GetObjects().FindObjectRecursive("ProgressDone", bar));
    EXPECT_EQ(bar->GetBounds().left, 105.0f) << "at the left end, inside the margin";

    Click("Upload");
    // Each frame counts as one second, so every Update moves the bar one full step.
    screen.GetClock().delta = 1.0f;
    std::vector<float> lefts;
    for (int frame = 0; frame < 7; ++frame) {
        screen.Update();
        lefts.push_back(bar->GetBounds().left);
    }
    EXPECT_EQ(screen.GetState(), State::Waiting);
    // The bar moves 65 per frame and stops at the ends 105 and 245, then turns back: 105, 170,
    // 235, 245, 180, 115, 105, 170.
    EXPECT_EQ(lefts, (std::vector<float>{170, 235, 245, 180, 115, 105, 170}));
}

}  // namespace
}  // namespace kol::impl
