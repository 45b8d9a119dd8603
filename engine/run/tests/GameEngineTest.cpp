#include "engine/run/GameEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Log.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/run/tests/EngineRunFixture.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "engine/stdscreens/MenuScreen.h"
#include "host/system/testing/StubPrograms.h"

namespace kol {
namespace {

namespace fs = std::filesystem;
using testing::EngineRunFixture;
using testing::ScriptedGameFactory;
using testing::TestWindow;

// The offset of the text in the log, which must hold it.
size_t FindInLog(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    EXPECT_NE(at, std::string::npos) << "missing from the log: " << text;
    return at;
}

class EngineRun : public ::testing::Test, public EngineRunFixture {};

TEST_F(EngineRun, AnOrderlyRunReportsItselfAndLeavesNoGuard) {
    std::string guardWhileRunning;
    int menuBuild = 0;
    const int32_t result = RunGame([&](ScreenManager&) {
        guardWhileRunning = testing::ReadFileText(GetGuardFile());
        menuBuild = impl::MenuRunState::GetInstance()->gameBuild;
        GetDebugLog(LogSeverityInfo) << "The game ran.";
        return 7;
    });

    EXPECT_EQ(result, 7);
    EXPECT_EQ(guardWhileRunning,
              "If you see this file then program is either running or stopped incorrectly.");
    EXPECT_FALSE(fs::exists(GetGuardFile()));
    EXPECT_EQ(ApplicationDataStorage::GetInstance()->GetLocation(), GetUserFolder());
    EXPECT_EQ(GameEngine::GetGameVersion().build, 22);
    // The menu's version line shows the version of the running game.
    EXPECT_EQ(menuBuild, 22);
    const std::string log = ReadLog();
    FindInLog(log, "Product: Acme Blue Lagoon Build: 1.0.22 Framework: 3.1.3 GameData: ");
    FindInLog(log, "Crash monitor started. Previous run crashed: 0.");
    const size_t gameLine = FindInLog(log, "The game ran.");
    const size_t loopFinished = FindInLog(log, "Game loop finished.");
    const size_t safeRunFinished = FindInLog(log, "Game safe run finished.");
    EXPECT_LT(gameLine, loopFinished);
    EXPECT_LT(loopFinished, safeRunFinished);
    EXPECT_TRUE(GetErrorBox().messages.empty());
}

TEST_F(EngineRun, TheResultTellsHowTheGameEnded) {
    struct Ending {
        const char* name;
        ScriptedGameFactory::Body body;
        int32_t result;
        bool shown;
    };
    const Ending endings[] = {
        {"the game's own result", [](ScreenManager&) { return 3; }, 3, false},
        {"an engine exception", [](ScreenManager&) -> int32_t { throw Exception("The board broke."); }, 2,
         true},
        {"the player quit during a load", [](ScreenManager&) -> int32_t { throw impl::QuitException(""); }, 0,
         false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        const size_t shownBefore = GetErrorBox().messages.size();
        EXPECT_EQ(RunGame(ending.body), ending.result);
        EXPECT_EQ(GetErrorBox().messages.size(), shownBefore + (ending.shown ? 1 : 0));
        EXPECT_FALSE(fs::exists(GetGuardFile()));
    }
    EXPECT_EQ(GetErrorBox().messages.back(), "The board broke.");
}

TEST_F(EngineRun, ClosingTheWindowDuringALoadEndsTheRunInOrder) {
    WriteSettings("<Screens><Loading></Loading></Screens>");
    bool loadWentOn = false;
    const int32_t result = RunGame([&](ScreenManager& manager) {
        ProgressInfo progress = MakeLoadingScreenProgress(manager, "Level");
        GetWindow()->Fire(&WindowEventSink::OnCloseRequest, GetWindow().Get(), true);
        progress.SetProgress(1.0f);
        loadWentOn = true;
        return 1;
    });

    EXPECT_EQ(result, 0);
    EXPECT_FALSE(loadWentOn);
    EXPECT_FALSE(fs::exists(GetGuardFile()));
    FindInLog(ReadLog(), "Game safe run finished.");
}

TEST_F(EngineRun, AltWithEnterTogglesFullScreenAndEnterAloneDoesNot) {
    std::vector<bool> fullScreen;
    RunGame([&](ScreenManager&) {
        KeyboardInputEventSource& keyboard = GetWindow()->GetInput().GetKeyboard();
        fullScreen.push_back(GetWindow()->IsFullScreen());
        keyboard.PressKey(kKeyEnter, false);
        keyboard.PressKey(kKeyAnyEnter, false);
        keyboard.ReleaseKey(kKeyAnyEnter);
        keyboard.ReleaseKey(kKeyEnter);
        fullScreen.push_back(GetWindow()->IsFullScreen());
        keyboard.PressKey(kKeyAlt, false);
        keyboard.PressKey(kKeyAnyEnter, false);
        keyboard.ReleaseKey(kKeyAnyEnter);
        fullScreen.push_back(GetWindow()->IsFullScreen());
        keyboard.PressKey(kKeyAnyEnter, false);
        keyboard.ReleaseKey(kKeyAnyEnter);
        keyboard.ReleaseKey(kKeyAlt);
        fullScreen.push_back(GetWindow()->IsFullScreen());
        GetWindow()->Fire(&WindowEventSink::OnMaximizeRequest, GetWindow().Get());
        fullScreen.push_back(GetWindow()->IsFullScreen());
        return 0;
    });

    ASSERT_EQ(fullScreen.size(), 5u);
    const bool first = fullScreen[0];
    EXPECT_EQ(fullScreen, (std::vector<bool>{first, first, !first, first, !first}));
}

TEST_F(EngineRun, TheWindowsActivityPausesTheGameAndItsAboutBoxShowsOnlyInAWindow) {
    std::vector<bool> paused;
    RunGame([&](ScreenManager& manager) {
        TestWindow& window = *GetWindow();
        window.SetActive(false);
        paused.push_back(manager.GetContext().IsPaused());
        window.SetActive(true);
        paused.push_back(manager.GetContext().IsPaused());
        window.SetVideoMode(window.GetVideoMode(), false);
        window.Fire(&WindowEventSink::OnAboutRequested, &window);
        window.SetVideoMode(window.GetVideoMode(), true);
        window.Fire(&WindowEventSink::OnAboutRequested, &window);
        return 0;
    });

    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
    const auto& boxes = GetEnvironment().GetDesktop()->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "About Blue Lagoon");
    EXPECT_EQ(boxes[0].text, "Blue Lagoon 1.0.22");
}

// Sets the debug switch for the test's lifetime.
class DebugSwitch {
public:
    explicit DebugSwitch(bool on) { InitializeRuntimeEnvironment(on, false); }
    ~DebugSwitch() { InitializeRuntimeEnvironment(false, false); }
};

TEST_F(EngineRun, F5ReloadsTheDataOnlyWithTheDebugSwitch) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "no debug");
        const DebugSwitch debugSwitch(debug);
        std::string marker;
        std::string markerBefore;
        RunGame([&](ScreenManager&) {
            markerBefore = GetFrameworkSettings()->GetString("Marker");
            WriteSettings("<Marker>changed</Marker>");
            GetWindow()->GetInput().GetKeyboard().PressKey(kKeyF5, false);
            marker = GetFrameworkSettings()->GetString("Marker");
            return 0;
        });
        EXPECT_EQ(markerBefore, "");
        EXPECT_EQ(marker, debug ? "changed" : "");
        WriteSettings("");
        ResourceLoader::GetInstance()->ClearCache();
    }
}

TEST_F(EngineRun, ACollectorsEditionKeepsItsDataApart) {
    GetEnvironment().GetData().WriteGameData("xml/edition.xml", "<edition><Type>collectors</Type></edition>");
    RunGame([](ScreenManager&) { return 0; });
    EXPECT_EQ(ApplicationDataStorage::GetInstance()->GetLocation(),
              GetUserFolder("Blue Lagoon - Collector's Edition"));
    EXPECT_TRUE(fs::exists(GetUserFolder("Blue Lagoon - Collector's Edition") + "/ProgramLog/Current"));
}

TEST_F(EngineRun, NamesThatCannotNameAFolderGiveTheDefaults) {
    const std::string unsafeNames[] = {"<Company/><Project/>", "<Company>.</Company><Project>..</Project>",
                                       "<Company>../../up</Company><Project>a/b</Project>",
                                       "<Company>a&#1;b</Company><Project>c&#127;d</Project>"};
    for (const std::string& names : unsafeNames) {
        SCOPED_TRACE(names);
        GetEnvironment().GetData().WriteFrameworkSettings(names);
        ResourceLoader::GetInstance()->ClearCache();
        EXPECT_EQ(GameEngine::GetCompanyOrProjectName(0), "CompanyNotSet");
        EXPECT_EQ(GameEngine::GetCompanyOrProjectName(1), "ProjectNameNotSet");
    }
    EXPECT_EQ(GameEngine::GetCompanyOrProjectName(2), "");
    GetEnvironment().GetData().WriteFrameworkSettings("<Company>Acme Games</Company>");
    ResourceLoader::GetInstance()->ClearCache();
    EXPECT_EQ(GameEngine::GetCompanyOrProjectName(0), "Acme Games");
}

TEST_F(EngineRun, TheExitAddressOpensOnlyWebAddressesAndIsLoggedWithoutSecrets) {
    host::system::testing::StubPrograms programs;
    programs.Add("xdg-open", 0);
    WriteSettings(
        "<URLs><GameExitVisitURL>http://player:secret@127.0.0.1:8080/visit?token=abc</GameExitVisitURL></"
        "URLs>");
    RunGame([](ScreenManager&) { return 0; });
    EXPECT_EQ(
        programs.GetRuns("xdg-open"),
        (std::vector<std::vector<std::string>>{{"http://player:secret@127.0.0.1:8080/visit?token=abc"}}));
    std::string log = ReadLog();
    FindInLog(log, "Browsing URL on game exit: \"http://127.0.0.1:8080/visit\"");
    FindInLog(log, "URL browsed successfully.");
    EXPECT_EQ(log.find("secret"), std::string::npos);
    EXPECT_EQ(log.find("token"), std::string::npos);

    WriteSettings("<URLs><GameExitVisitURL>file:///etc/passwd</GameExitVisitURL></URLs>");
    ResourceLoader::GetInstance()->ClearCache();
    RunGame([](ScreenManager&) { return 0; });
    EXPECT_EQ(programs.GetRuns("xdg-open").size(), 1u);
    FindInLog(ReadLog(), "(Error) Error browsing URL on game exit. Error:");
}

}  // namespace
}  // namespace kol
