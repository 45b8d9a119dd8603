/*
 * Keeps one running instance per window class. The first process takes an exclusive flock on a
 * lock file and binds a datagram socket beside it. Later processes test that lock and send one
 * word to the socket, and the owner reads those words back as requests. Both files live in the
 * given folder under a name that MakeInstanceFileStem derives from the class name. The lock
 * decides who owns the socket path, so Open removes a leftover socket only after taking the lock.
 */
#include "host/win/InstanceChannel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/core/base/Log.h"

namespace host::win {

namespace {

// A stem longer than 64 bytes is cut to 47 and followed by '-' and 16 hex digits, which again
// gives 64 bytes.
constexpr std::size_t kMaxStemLength = 64;
constexpr std::size_t kCutStemLength = 47;
// Limits the work of one ReceiveRequests call; datagrams beyond the limit stay queued for the next
// call.
constexpr int kMaxRequestsPerCall = 16;
constexpr std::string_view kRestoreText = "restore";
constexpr std::string_view kRaiseText = "raise";

std::filesystem::path LockPath(const std::filesystem::path& folder, const std::string& className) {
    return folder / (MakeInstanceFileStem(className) + ".lock");
}

std::filesystem::path SocketPath(const std::filesystem::path& folder, const std::string& className) {
    return folder / (MakeInstanceFileStem(className) + ".sock");
}

std::optional<sockaddr_un> MakeSocketAddress(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The path needs room for its terminating null, so a path exactly as long as sun_path is
    // refused.
    if (text.size() >= sizeof(address.sun_path)) {
        kol::GetDebugLog(kol::LogSeverityWarning) << "Instance socket path is too long: \"" << text << "\".";
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

std::uint64_t HashName(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : text) {
        // Each byte is mixed in by xor and then multiply, wrapping at 64 bits; the hash tells
        // apart names whose cut stems would otherwise match.
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

std::optional<InstanceRequest> ParseRequest(std::string_view text) {
    if (text == kRestoreText) {
        return InstanceRequest::Restore;
    }
    if (text == kRaiseText) {
        return InstanceRequest::Raise;
    }
    return std::nullopt;
}

// Receives one datagram with its sender's credentials; false when none is waiting.
bool ReceiveDatagram(int socket, std::string& text, bool& fromThisUser) {
    // The known words fit; a longer datagram is flagged as truncated and read as empty text, which
    // ParseRequest rejects.
    char buffer[32];
    iovec part{buffer, sizeof(buffer)};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    const ssize_t size = recvmsg(socket, &header, MSG_DONTWAIT);
    if (size < 0) {
        return false;
    }
    // Without a credentials message, the sender counts as another user.
    fromThisUser = false;
    for (cmsghdr* item = CMSG_FIRSTHDR(&header); item != nullptr; item = CMSG_NXTHDR(&header, item)) {
        if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_CREDENTIALS) {
            ucred credentials{};
            std::memcpy(&credentials, CMSG_DATA(item), sizeof(credentials));
            fromThisUser = credentials.uid == geteuid();
        }
    }
    const bool truncated = (header.msg_flags & MSG_TRUNC) != 0;
    text = truncated ? std::string() : std::string(buffer, static_cast<std::size_t>(size));
    return true;
}

}  // namespace

std::string MakeInstanceFileStem(const std::string& className) {
    std::string stem;
    for (const unsigned char byte : className) {
        // Each byte outside letters, digits, '_' and '-' becomes '%' followed by two upper-case
        // hex digits, so "My App" becomes "My%20App" and no '/' or '.' reaches the path.
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '_' || byte == '-';
        if (plain) {
            stem += static_cast<char>(byte);
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof(escaped), "%%%02X", byte);
        stem += escaped;
    }
    if (stem.empty()) {
        // An empty class name still gets a nonempty stem; escaping can never produce a lone "%"
        // because every escape is three characters long.
        stem = "%";
    }
    if (stem.size() <= kMaxStemLength) {
        return stem;
    }
    char hash[17];
    std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(HashName(className)));
    return stem.substr(0, kCutStemLength) + "-" + hash;
}

std::unique_ptr<InstanceChannel> InstanceChannel::Open(const std::filesystem::path& folder,
                                                       const std::string& className) {
    const std::filesystem::path socketPath = SocketPath(folder, className);
    const auto address = MakeSocketAddress(socketPath);
    if (!address) {
        return nullptr;
    }
    const int lockFile =
        open(LockPath(folder, className).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFile < 0) {
        return nullptr;
    }
    // The lock is non-blocking: if another process holds it, Open returns null at once instead of
    // waiting.
    if (flock(lockFile, LOCK_EX | LOCK_NB) != 0) {
        close(lockFile);
        return nullptr;
    }
    // Holding the lock, any socket file left there belongs to a process that is gone.
    unlink(socketPath.c_str());
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    // The steps run in order and stop at the first failure. SO_PASSCRED makes received datagrams
    // carry their sender's credentials, and chmod leaves the socket file to its owner only.
    const bool ready = socket >= 0 && setsockopt(socket, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) == 0 &&
                       bind(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0 &&
                       chmod(socketPath.c_str(), 0600) == 0;
    if (!ready) {
        kol::GetDebugLog(kol::LogSeverityWarning) << "Instance socket \"" << socketPath.string()
                                                  << "\" cannot be opened: " << std::strerror(errno) << ".";
        if (socket >= 0) {
            close(socket);
        }
        close(lockFile);
        return nullptr;
    }
    // From here the channel owns both descriptors, and its destructor closes them.
    return std::unique_ptr<InstanceChannel>(new InstanceChannel(lockFile, socket, socketPath));
}

InstanceChannel::InstanceChannel(int lockFile, int socket, std::filesystem::path socketPath)
    : lockFile_(lockFile), socket_(socket), socketPath_(std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() {
    // The socket goes first, while the lock still keeps others from binding a new one.
    unlink(socketPath_.c_str());
    close(socket_);
    close(lockFile_);
}

std::vector<InstanceRequest> InstanceChannel::ReceiveRequests() {
    std::vector<InstanceRequest> requests;
    std::string text;
    bool fromThisUser = false;
    // The loop also stops at the first read that finds no datagram waiting.
    for (int count = 0; count < kMaxRequestsPerCall && ReceiveDatagram(socket_, text, fromThisUser);
         ++count) {
        const auto request = ParseRequest(text);
        // Datagrams from other users or with unknown text are still consumed, then dropped.
        if (fromThisUser && request) {
            requests.push_back(*request);
        }
    }
    return requests;
}

bool IsInstanceRunning(const std::filesystem::path& folder, const std::string& className) {
    // Without a lock file there is no owner to find.
    const int lockFile = open(LockPath(folder, className).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lockFile < 0) {
        return false;
    }
    // A shared lock is refused only while someone holds the exclusive one, so EWOULDBLOCK means a
    // running owner; any other error reads as not running. If the shared lock was granted, closing
    // the file releases it.
    const bool held = flock(lockFile, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(lockFile);
    return held;
}

bool SendInstanceRequest(const std::filesystem::path& folder, const std::string& className,
                         InstanceRequest request) {
    const auto address = MakeSocketAddress(SocketPath(folder, className));
    if (!address) {
        return false;
    }
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    const std::string_view text = request == InstanceRequest::Restore ? kRestoreText : kRaiseText;
    // MSG_DONTWAIT keeps the sender from blocking when the owner's queue is full; when no socket
    // is bound at the path, sendto fails.
    const ssize_t sent = sendto(socket, text.data(), text.size(), MSG_DONTWAIT,
                                reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
    close(socket);
    // True only when the whole word was sent.
    return sent == static_cast<ssize_t>(text.size());
}

}  // namespace host::win
