#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host::win {

// What a second start asks of the running one.
enum class InstanceRequest {
    Restore,  // "restore": show the window again if it is minimised
    Raise,    // "raise": bring it to the front
};

// The running side of the single-instance lookup for one window class: it holds an
// exclusive lock on "<class>.lock" in a private folder for as long as it lives, and
// receives requests as datagrams on the local socket "<class>.sock" beside it.
class InstanceChannel {
public:
    // Takes the class's lock and opens its socket; none when another process holds the
    // lock or the files cannot be made.
    static std::unique_ptr<InstanceChannel> Open(const std::filesystem::path& folder,
                                                 const std::string& className);

    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;
    // Removes the socket; the lock file stays, unlocked.
    ~InstanceChannel();

    // The requests that have arrived since the last call, from processes of this user only. Never blocks.
    std::vector<InstanceRequest> ReceiveRequests();

private:
    InstanceChannel(int lockFile, int socket, std::filesystem::path socketPath);

    int lockFile_;
    int socket_;
    std::filesystem::path socketPath_;
};

// True when another process holds the class's lock.
bool IsInstanceRunning(const std::filesystem::path& folder, const std::string& className);

// Sends one request to the process that holds the class's lock; false when it could not be sent.
bool SendInstanceRequest(const std::filesystem::path& folder, const std::string& className,
                         InstanceRequest request);

// The file name stem for a class: letters, digits, "_" and "-" stay, every other byte
// becomes "%" and two hex digits; a long stem is cut and ends in a hash of the whole name.
std::string MakeInstanceFileStem(const std::string& className);

}  // namespace host::win
