/*
 * Detects an unclean end of the previous run with a guard file in the application data folder.
 * Start first checks whether the file is there, then writes it again. Stop deletes it, so a later
 * Start finds it only if this run never reached Stop. The started_ flag makes repeated Start or
 * Stop calls do nothing. OfferCrashReport is separate from this state and shows the crash popup
 * only when the settings enable it.
 */
#include "engine/run/CrashMonitor.h"

#include <fstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/run/CrashHandlingScreen.h"
#include "engine/stdscreens/ScreenManager.h"

namespace kol {

namespace {

std::string GetGuardFolderPath() {
    return ApplicationDataStorage::GetInstance()->GetFilePath("ProgramData");
}

}  // namespace

std::string CrashMonitor::GetGuardFilePath() {
    return GetGuardFolderPath() + "/RunGuard";
}

void CrashMonitor::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    GetDebugLog(LogSeverityInfo) << "Crash monitor starting.";
    FileSystem& fileSystem = *FileSystem::GetInstance();
    const std::string path = GetGuardFilePath();
    // Must be read before the guard is written, or this run's own file would always report a
    // crash.
    previousRunCrashed_ = fileSystem.Exists(path);
    try {
        // A failure is swallowed here; the ofstream below then fails without throwing.
        fileSystem.CreateDirectories(GetGuardFolderPath());
    } catch (const Exception&) {
        // The stream below fails then, which is not an error either.
    }
    // trunc replaces any guard left by the crashed run.
    std::ofstream guard(path, std::ios::binary | std::ios::trunc);
    guard << kRunGuardText;
    GetDebugLog(LogSeverityInfo) << "Crash monitor started. Previous run crashed: "
                                 << (previousRunCrashed_ ? 1 : 0) << ".";
}

void CrashMonitor::Stop() {
    if (!started_) {
        return;
    }
    // Cleared before the delete, so a failed delete is logged once and a second Stop does nothing.
    started_ = false;
    try {
        FileSystem::GetInstance()->DeleteFile(GetGuardFilePath());
        GetDebugLog(LogSeverityInfo) << "Crash monitor stopped.";
    } catch (const Exception& error) {
        GetDebugLog(LogSeverityWarning)
            << "Crash monitor stopped, but guard file not deleted. Error: " << error.GetMessage();
    }
}

void CrashMonitor::OfferCrashReport(ScreenManager& manager) {
    // An absent setting counts as off.
    if (!GetFrameworkSettings()->GetBool("CrashHandling/Enable", false)) {
        return;
    }
    manager.ShowScreen(MakeRef<impl::CrashHandlingScreen>(manager, ProgressInfo()), true, 0.0);
}

}  // namespace kol
