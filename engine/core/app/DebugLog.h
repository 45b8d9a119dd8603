#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/app/DebugLogStream.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Log.h"
#include "engine/core/io/ApplicationDataStorageEventSink.h"

namespace kol {

class ApplicationDataStorage;
class FileSystem;
class SystemInfo;

// The folders of the log: this run's and the one before.
enum class LogFolder {
    Current,
    Previous,
};

// The engine's diagnostic log. Each channel is a file of its own, named after
// the channel with ".log", in "ProgramLog/Current" under the application data
// storage; the run before keeps its files in "ProgramLog/Previous". While the
// log is off, entries are dropped and no file or folder is touched.
//
// While it lives it receives every entry made through GetDebugLog and
// GetSoundDebugLog, from any thread; each entry is written whole under one
// lock. When the storage moves, the open files are closed and later entries
// go to files under the new location.
class DebugLog : public FrameworkSingleton, public ApplicationDataStorageEventSink, public LogBackend {
public:
    static DebugLog* GetInstance() { return GetFrameworkSingleton<DebugLog>(); }

    DebugLog();
    // Writes "DebugLog stopped." and closes every channel.
    ~DebugLog() override;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // The log root followed by "/Current" or "/Previous".
    std::string GetLogFolderPath(LogFolder which) const;
    // The storage's "ProgramLog".
    std::string GetLogRootPath() const;
    // Ends every channel with the line "Log file closed."; the next entry on a
    // channel opens its file anew.
    void CloseStreams();
    // Turns the log root's folders over as the first channel opened there
    // would (once per root) and makes this run's folder, whether or not the
    // log is on: a crash report of this run goes there. Failures are ignored.
    void PrepareLogFolders();

    void OnApplicationDataStorageChanged(ApplicationDataStorage& storage) override;

    void WriteEntry(const std::string& channel, int severity, std::string_view message) override;

private:
    struct Entry {
        std::string channel;
        int severity;
        std::string message;
    };

    void WritePendingEntries();
    DebugLogStream& GetStream(const std::string& channel);
    void RotateFolders(const std::string& root);
    std::string MakeTimeStamp();

    // Held from the start: taking them from their accessors while writing
    // would wait for the framework lock, which a thread that logs while it
    // makes a singleton holds.
    SystemInfo* const systemInfo_;
    FileSystem* const fileSystem_;
    ApplicationDataStorage* const storage_;

    std::atomic<bool> enabled_{false};
    // Recursive, since the file work of a write may raise exceptions, which log
    // themselves on the same thread.
    std::recursive_mutex mutex_;
    // Entries wait here while the thread that holds the lock opens a file.
    std::deque<Entry> pending_;
    bool writing_ = false;
    // Each log root is rotated once per run, when the first channel opens there.
    std::set<std::string> rotatedRoots_;
    std::map<std::string, std::unique_ptr<DebugLogStream>> channels_;
    EventSubscription storageSubscription_;
};

}  // namespace kol
