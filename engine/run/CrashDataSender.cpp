/*
 * Gathers the crash report's files and posts them with an UploadTransfer that is set up at
 * construction. ListCrashReportFiles reads the previous run's log folder, then the active player's
 * folder, through AppendFolderFiles. The constructor adds each file as a numbered part, and Poll
 * drives the transfer until the server answers. The answer is checked against the single success
 * reply.
 */
#include "engine/run/CrashDataSender.h"

#include "engine/core/app/DebugLog.h"
#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/io/DirectoryEnumerator.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol::impl {

namespace {

// Compared exactly, so any other spelling or case counts as a server error.
constexpr const char* kReplyOfSuccess = "SUCCESS";

// Reads only the folder's top level; a missing folder adds nothing, and an Exception from any step
// keeps what was appended before it.
void AppendFolderFiles(const std::string& folder, std::vector<std::string>& files) {
    try {
        FileSystem& fileSystem = *FileSystem::GetInstance();
        if (!fileSystem.IsDirectory(folder)) {
            return;
        }
        const RefCounterPtr<DirectoryEnumerator> entries = fileSystem.OpenDirectoryEnumerator(folder);
        RefCounterPtr<DirectoryEntry> entry;
        while (entries->Next(entry)) {
            if (!entry->IsDirectory()) {
                files.push_back(entry->GetPath());
            }
        }
    } catch (const Exception&) {
        // The files listed so far are sent.
    }
}

std::string ReadUploadAddress() {
    const std::string address = GetFrameworkSettings()->GetString("CrashHandling/AutoURL");
    return PlatformSingleton::ExpandOperatingSystemWildcard(PlatformSingleton::GetCurrentOperatingSystem(),
                                                            address);
}

}  // namespace

std::vector<std::string> ListCrashReportFiles() {
    std::vector<std::string> files;
    AppendFolderFiles(DebugLog::GetInstance()->GetLogFolderPath(LogFolder::Previous), files);
    // With no active player, only the log folder's files are sent.
    if (const RefCounterPtr<Player>& player = PlayerManager::GetInstance()->GetActivePlayer()) {
        AppendFolderFiles(GetPlayerFolderPath(*player), files);
    }
    return files;
}

CrashDataSender::CrashDataSender() : transfer_(ReadUploadAddress()) {
    // Counts only files the transfer accepted, so the part names stay consecutive: if the second
    // of three files is refused, the third becomes "dataFile2".
    int partNumber = 0;
    for (const std::string& file : ListCrashReportFiles()) {
        if (transfer_.AddFile("dataFile" + std::to_string(partNumber + 1), file)) {
            ++partNumber;
        }
    }
}

bool CrashDataSender::Poll() {
    std::string reply;
    // False means the transfer is still running, so there is no reply to check yet.
    if (!transfer_.Perform(reply)) {
        return false;
    }
    if (reply != kReplyOfSuccess) {
        ThrowException("Server error: " + MakeShownReply(reply));
    }
    return true;
}

}  // namespace kol::impl
