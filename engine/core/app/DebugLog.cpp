#include "engine/core/app/DebugLog.h"

#include <charconv>
#include <ctime>

#include "engine/core/base/Exception.h"
#include "engine/core/base/SystemInfo.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystem.h"

namespace kol {

namespace {

constexpr const char* kCurrentFolder = "/Current";
constexpr const char* kPreviousFolder = "/Previous";

// Clears the writing flag also when an entry could not be written.
class WritingFlag {
public:
    explicit WritingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~WritingFlag() { flag_ = false; }
    WritingFlag(const WritingFlag&) = delete;
    WritingFlag& operator=(const WritingFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

DebugLog::DebugLog()
    : systemInfo_(SystemInfo::GetInstance()),
      fileSystem_(FileSystem::GetInstance()),
      storage_(ApplicationDataStorage::GetInstance()) {
    storageSubscription_ = EventSubscription(*storage_, this);
    GetLogBackendHook().Install(*this);
}

DebugLog::~DebugLog() {
    GetLogBackendHook().UninstallIfCurrent(*this);
    WriteEntry(kEngineLogChannel, LogSeverityInfo, "DebugLog stopped.");
    CloseStreams();
}

std::string DebugLog::GetLogFolderPath(LogFolder which) const {
    return GetLogRootPath() + (which == LogFolder::Current ? kCurrentFolder : kPreviousFolder);
}

std::string DebugLog::GetLogRootPath() const {
    return storage_->GetFilePath("ProgramLog");
}

void DebugLog::CloseStreams() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto& [name, stream] : channels_) {
        stream->WriteEntry(MakeTimeStamp(), LogSeverityInfo, "Log file closed.");
    }
    channels_.clear();
}

void DebugLog::PrepareLogFolders() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string root = GetLogRootPath();
    if (rotatedRoots_.insert(root).second) {
        RotateFolders(root);
    }
    try {
        fileSystem_->CreateDirectories(root + kCurrentFolder);
    } catch (const Exception&) {
        // Without the folder no log file or crash report is written; the run goes on.
    }
}

void DebugLog::OnApplicationDataStorageChanged(ApplicationDataStorage&) {
    CloseStreams();
}

void DebugLog::WriteEntry(const std::string& channel, int severity, std::string_view message) {
    if (!enabled_) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    pending_.push_back({channel, severity, std::string(message)});
    // An entry made while this thread opens a file (an exception of the file
    // work) is written by the outer call, after the entry it interrupted.
    if (writing_) {
        return;
    }
    WritePendingEntries();
}

void DebugLog::WritePendingEntries() {
    WritingFlag flag(writing_);
    while (!pending_.empty()) {
        const Entry entry = std::move(pending_.front());
        pending_.pop_front();
        GetStream(entry.channel).WriteEntry(MakeTimeStamp(), entry.severity, entry.message);
    }
}

DebugLogStream& DebugLog::GetStream(const std::string& channel) {
    const auto found = channels_.find(channel);
    if (found != channels_.end()) {
        return *found->second;
    }
    // The channel opens even without its folder; its entries are then lost.
    PrepareLogFolders();
    const std::string folder = GetLogFolderPath(LogFolder::Current);
    auto stream = std::make_unique<DebugLogStream>(folder + "/" + channel + ".log");
    return *channels_.emplace(channel, std::move(stream)).first->second;
}

// This run's folder becomes the previous one; without one, nothing under the
// root is worth keeping. A failure leaves the folders as they are.
void DebugLog::RotateFolders(const std::string& root) {
    const std::string current = root + kCurrentFolder;
    const std::string previous = root + kPreviousFolder;
    try {
        if (fileSystem_->Exists(current)) {
            fileSystem_->RemoveDirectory(previous);
            fileSystem_->Move(current, previous);
        } else {
            fileSystem_->RemoveDirectory(root);
        }
    } catch (const Exception&) {
        // The run logs into whatever folders exist.
    }
}

// The local time, the system clock's seconds with six decimals and a blank
// after each: "07/14/25 09:05:03 12.250000 ".
std::string DebugLog::MakeTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    const size_t dateLength = std::strftime(date, sizeof(date), "%m/%d/%y %H:%M:%S ", &local);
    char seconds[64];
    const auto [secondsEnd, error] = std::to_chars(seconds, seconds + sizeof(seconds), systemInfo_->GetTime(),
                                                   std::chars_format::fixed, 6);
    std::string stamp(date, dateLength);
    if (error == std::errc()) {
        stamp.append(seconds, secondsEnd);
    }
    stamp += ' ';
    return stamp;
}

}  // namespace kol
