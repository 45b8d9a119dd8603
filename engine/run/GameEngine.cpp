/*
 * Starts the game under a fault guard and runs it. RunGame stores the version in a file-level
 * value and wraps a GameEngine in an EngineTask for SafeRunner::Run. Afterwards it opens the
 * configured exit address, unless the run handed over to another instance. GameEngine::Run checks
 * for a running instance, then reads the start-up settings (storage place, log, fault targets,
 * locale) and starts the crash monitor. It then makes the context and the screen manager and runs
 * the factory's game while a GameEngineCore lives. Shutdown releases the game, the subscriptions,
 * the screen manager and the context in that order; it is called both at the end of Run and from
 * the destructor.
 */
#include "engine/run/GameEngine.h"

#include <atomic>

#include "engine/core/app/DebugLog.h"
#include "engine/core/app/GameEdition.h"
#include "engine/core/app/Locale.h"
#include "engine/core/app/PersistLocaleImpl.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/SystemInfo.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/FileOpen.h"
#include "engine/run/CrashMonitor.h"
#include "engine/run/GameEngineCore.h"
#include "engine/run/RunningInstance.h"
#include "engine/run/SafeRunner.h"
#include "engine/run/WebAddress.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "engine/stdscreens/MenuScreen.h"
#include "host/sound/DeviceOpenedAhead.h"
#include "host/win/MessageBox.h"
#include "host/win/Messages.h"

namespace kol {

namespace {

// Appended to the project name for that edition, so the storage location is made from a different
// project name than the standard edition's.
constexpr const char* kCollectorsEditionSuffix = " - Collector's Edition";

// Set by RunGame before the engine task starts; read by GetGameVersion, the system report and the
// menu's version line.
GameVersion runningGameVersion;

// Whether a name from the settings may name a folder of its own.
bool IsSafeFolderName(const std::string& name) {
    // "." and ".." would name the current or the parent folder rather than a folder of their own.
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // Bytes are read as unsigned so that non-ASCII bytes pass: 0xC3 is 195 here, but as a signed
    // char it would be -61 and fail the "< 0x20" test.
    for (const unsigned char character : name) {
        // Rejects the path separator, the control characters 0x00 to 0x1F and DEL (0x7F).
        if (character == '/' || character < 0x20 || character == 0x7F) {
            return false;
        }
    }
    return true;
}

// The engine task that the fault guard runs.
class EngineTask : public UnsafeFunction {
public:
    EngineTask(GameFactory& factory, GameContextDevices& devices) : factory_(factory), devices_(devices) {}

    int32_t Run() override {
        int32_t result = 0;
        {
            // The engine lives in an inner block so its destructor, which runs Shutdown, finishes
            // before "Game loop finished." is logged.
            GameEngine engine(devices_);
            result = engine.Run(factory_);
            // Copied out while the engine still exists, since it is destroyed at the end of the
            // block.
            handedOver_ = engine.HandedOver();
        }
        GetDebugLog(LogSeverityInfo) << "Game loop finished.";
        return result;
    }

    bool HandedOver() const { return handedOver_; }

private:
    GameFactory& factory_;
    GameContextDevices& devices_;
    bool handedOver_ = false;
};

void OpenExitAddress() {
    // An empty or missing setting means no address is opened on exit.
    const std::string address = GetFrameworkSettings()->GetString("URLs/GameExitVisitURL");
    if (address.empty()) {
        return;
    }
    GetDebugLog(LogSeverityInfo) << "Browsing URL on game exit: \"" << MakeShownAddress(address) << "\"";
    // A kol::Exception from opening is logged and swallowed, so the exit goes on; exceptions of
    // other types pass out.
    try {
        FileOpen::GetInstance()->Open(address, nullptr);
        GetDebugLog(LogSeverityInfo) << "URL browsed successfully.";
    } catch (const Exception& error) {
        GetDebugLog(LogSeverityError) << "Error browsing URL on game exit. Error:" << error.GetMessage();
    }
}

void LogSystemReport(const std::string& company, const std::string& project) {
    const GameVersion& version = runningGameVersion;
    GetDebugLog(LogSeverityInfo)
        << "Product: " << company << " " << project << " Build: " << version.major << "." << version.minor
        << "." << version.build << " Framework: " << kFrameworkMajor << "." << kFrameworkMinor << "."
        << kFrameworkBuild
        << " GameData: " << ResourceLoader::GetInstance()->GetResourceRepository()->GetResourceVersion();
    SystemInfo& system = *SystemInfo::GetInstance();
    GetDebugLog(LogSeverityInfo) << "Operation System: " << system.GetOperatingSystemText();
    GetDebugLog(LogSeverityInfo) << "Application directory: "
                                 << FileSystem::GetInstance()->GetDirectoryFinder().GetApplicationFolder();
    GetDebugLog(LogSeverityInfo) << "Hardware: " << system.GetHardwareText();
}

}  // namespace

// The desktop devices live on this frame for the whole run and outlive the engine that refers to
// them.
int32_t GameEngine::RunGame(GameFactory& factory, GameVersion version) {
    DesktopDevices devices;
    return RunGame(factory, version, devices);
}

int32_t GameEngine::RunGame(GameFactory& factory, GameVersion version, GameContextDevices& devices) {
    // Stored before the task runs so that the system report and the menu inside the run see this
    // version.
    runningGameVersion = version;
    EngineTask task(factory, devices);
    const int32_t result = SafeRunner::Run(task);
    GetDebugLog(LogSeverityInfo) << "Game safe run finished.";
    // Skipped when this process only woke an earlier instance, so a second launch does not open
    // the exit address.
    if (!task.HandedOver()) {
        OpenExitAddress();
    }
    return result;
}

GameVersion GameEngine::GetGameVersion() {
    return runningGameVersion;
}

std::string GameEngine::GetCompanyOrProjectName(int which) {
    // which 0 gives "Company" and which 1 gives "Project"; any other value answers an empty string
    // without reading the settings.
    const char* key = which == 0 ? "Company" : which == 1 ? "Project" : nullptr;
    if (key == nullptr) {
        return std::string();
    }
    const std::string fallback = which == 0 ? "CompanyNotSet" : "ProjectNameNotSet";
    const std::string name = GetFrameworkSettings()->GetString(key, fallback);
    // The fallback serves both a missing key and an unsafe value: a Project of "../x" holds "/"
    // and gives "ProjectNameNotSet".
    return IsSafeFolderName(name) ? name : fallback;
}

// Only the reference is kept; the devices must outlive the engine.
GameEngine::GameEngine(GameContextDevices& devices) : devices_(devices) {}

GameEngine::~GameEngine() {
    // Covers an exception of a type Run does not catch, which leaves Run before its own Shutdown
    // call.
    Shutdown();
}

int32_t GameEngine::Run(GameFactory& factory) {
    // Returns before any settings, monitor or window exist; handedOver_ makes RunGame skip the
    // exit address.
    if (ActivateRunningInstance()) {
        handedOver_ = true;
        return 0;
    }
    int32_t result = 0;
    try {
        ReadStartupSettings();
        // Started after ReadStartupSettings, so the log folders and fault targets are already in
        // the user's storage.
        CrashMonitor::GetInstance()->Start();
        // The analytics library of the usage statistics is not offered on
        // this platform, so no statistics logger is attached.
        // The audio device opens beside the window, the renderer and the
        // loading screen rather than before the loading screen's first picture.
        const host::sound::DeviceOpenedAhead soundDevice;
        // The sound device object lives until the end of the try block, which is after the game
        // has run and before Shutdown.
        CreateScreens();
        result = RunGameOnScreens(factory);
    } catch (const impl::QuitException&) {
        // Quitting during a load counts as a normal end with result 0.
        result = 0;
    } catch (const Exception& error) {
        error.Show();
        // After the error is shown, the run answers kEngineErrorResult, which is 2.
        result = kEngineErrorResult;
    }
    // Releases everything here; the destructor calls Shutdown once more.
    Shutdown();
    return result;
}

void GameEngine::ReadStartupSettings() {
    const RefCounterPtr<SettingsNode> settings = GetFrameworkSettings();
    const bool debugLog = settings->GetBool("DebugLog", false);
    const std::string company = GetCompanyOrProjectName(0);
    std::string project = GetCompanyOrProjectName(1);
    if (GameEdition::GetInstance()->GetType() == EditionType::Collectors) {
        // For example, a project "Racer" becomes "Racer - Collector's Edition"; the suffix is
        // added after the folder-name check.
        project += kCollectorsEditionSuffix;
    }
    ApplicationDataStorage& storage = *ApplicationDataStorage::GetInstance();
    storage.SetLocation(storage.MakeUserLocation(project, company));
    // Only now, with the storage in the user's folder, does the log start:
    // its folders turn over there and nowhere beside the program, and this
    // run's folder exists for a crash report even with the log off.
    DebugLog& log = *DebugLog::GetInstance();
    log.PrepareLogFolders();
    log.SetEnabled(debugLog);
    // Prepared again because SafeRunner::Run took the targets before the storage moved and before
    // the log switch was read.
    SafeRunner::PrepareFaultTargets();
    PersistLocaleImpl localeSettings("framework/Locale");
    Locale::GetInstance()->Initialize(localeSettings);
    PlayerManager::GetInstance()->SetPlayerDataCompression(settings->GetBool("PlayerDataCompression", false));
    // Logged last, so it reaches the log only when DebugLog is on.
    LogSystemReport(company, project);
}

void GameEngine::CreateScreens() {
    context_ = MakeRef<GameContext>(devices_);
    // The running flag set here is what OnCloseRequest clears.
    context_->SetRunning(true);
    screenManager_ = MakeRef<ScreenManager>(context_);
    Window& window = *context_->GetWindow();
    // Subscribed only after the context exists, so the window and key handlers find a context once
    // events arrive.
    windowSubscription_ = EventSubscription(window, this);
    keyboardSubscription_ = EventSubscription(window.GetKeyboardRelay(), this);
}

int32_t GameEngine::RunGameOnScreens(GameFactory& factory) {
    // Lives for this whole call; its destructor releases the screens after the settings are saved
    // below.
    const GameEngineCore core(context_, screenManager_);
    const GameVersion& version = runningGameVersion;
    MenuScreen::SetGameVersion(version.major, version.minor, version.build);
    ReportStartupProblem();
    // Kept in a member so OnAboutRequested can reach the game while it runs.
    game_ = factory.CreateGame(screenManager_);
    const int32_t result = game_->Run();
    // The game goes before the window is hidden and the settings are saved, while the core still
    // holds its subscriptions.
    game_.reset();
    context_->GetWindow()->Hide();
    SaveFrameworkUserSettings(*context_);
    return result;
}

void GameEngine::ReportStartupProblem() {
    const char* textId = nullptr;
    // StartupProblem::None returns at once; the other two cases pick the text to show.
    switch (context_->GetStartupProblem()) {
        case StartupProblem::PlayerSettingsUnreadable:
            textId = "Errors/GameDataCorrupted";
            break;
        case StartupProblem::PlayerListDamaged:
            textId = "Errors/PlayerDataCorrupted";
            break;
        case StartupProblem::None:
            return;
    }
    bool found = false;
    const std::string text = GetText(textId, &found);
    // A text id missing from the texts means no report is shown.
    if (!found) {
        return;
    }
    {
        // The progress value lives only in this block, so it is released before the attention
        // message is shown.
        const ProgressInfo progress =
            MakeLoadingScreenProgress(*screenManager_, "Initialization Problem Report");
    }
    screenManager_->ShowAttention(text);
}

void GameEngine::Shutdown() {
    // The game goes first, then the subscriptions stop window and key events before the screen
    // manager and the context go.
    game_.reset();
    windowSubscription_.Reset();
    keyboardSubscription_.Reset();
    screenManager_.Reset();
    context_.Reset();
    // Stopped only when the lookup finds a monitor; a run that handed over never started one.
    if (CrashMonitor* monitor = FindFrameworkSingleton<CrashMonitor>()) {
        monitor->Stop();
    }
}

void GameEngine::OnCloseRequest(Window* /*sender*/, bool /*close*/) {
    // Only clears the flag that CreateScreens set; a repeated close request or one without a
    // context does nothing.
    if (context_ && context_->IsRunning()) {
        context_->SetRunning(false);
    }
}

void GameEngine::OnMaximizeRequest(Window* /*sender*/) {
    ToggleWindowMode();
}

void GameEngine::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    if (key == kKeyAnyEnter && sender != nullptr && sender->IsKeyDown(kKeyAlt)) {
        ToggleWindowMode();
    }
}

void GameEngine::ToggleWindowMode() {
    // Without a context (before CreateScreens or after Shutdown), nothing is toggled.
    if (!context_) {
        return;
    }
    context_->SetPaused(true);
    // The pause is lifted even when the mode change throws, because the error is caught and shown
    // first.
    try {
        // Asks for the opposite mode: full screen becomes windowed and windowed becomes full
        // screen.
        context_->GetWindowModeController().ChangeVideoMode(!context_->GetWindow()->IsFullScreen());
    } catch (const Exception& error) {
        error.Show();
    }
    context_->SetPaused(false);
}

void GameEngine::OnActivityChanged(Window* sender) {
    FollowWindowActivity(*sender);
}

void GameEngine::OnMinimizeChanged(Window* sender) {
    FollowWindowActivity(*sender);
    if (context_) {
        // Each minimise or restore also saves the user settings from the context.
        SaveFrameworkUserSettings(*context_);
    }
}

void GameEngine::FollowWindowActivity(const Window& window) {
    if (context_) {
        // Paused when the window is inactive or its rendering is suspended; an active window with
        // suspended rendering stays paused.
        context_->SetPaused(!window.IsActive() || window.IsRenderingSuspended());
    }
}

void GameEngine::OnAboutRequested(Window* sender) {
    // No About box without a game, without a sender, or in full screen.
    if (game_ == nullptr || sender == nullptr || sender->IsFullScreen()) {
        return;
    }
    std::string caption;
    std::string text;
    game_->GetAboutText(&caption, &text);
    host::win::MessageBox(sender->GetHandle(), text, caption, host::win::MB_OK | host::win::MB_TASKMODAL);
}

}  // namespace kol
