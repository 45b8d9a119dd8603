#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/run/WebAddress.h"

typedef void CURL;
typedef void CURLM;
struct curl_mime;

namespace kol::impl {

// The most read of one file; a larger file is left out of the upload.
inline constexpr std::size_t kMaxUploadFileSize = 16 * 1024 * 1024;
// The most read of all files of one upload; files beyond it are left out.
inline constexpr std::size_t kMaxUploadSize = 64 * 1024 * 1024;
// The most kept of the server's reply; the transfer ends once more arrives.
inline constexpr std::size_t kMaxUploadReplySize = 64 * 1024;

// Whether files may be sent to the address as the transfer reads it: https,
// or http to this machine (127.0.0.1 or [::1]) only.
bool IsUploadAddressAllowed(const WebAddress& address);
bool IsUploadAddressAllowed(const std::string& address);

// The reply as it may be shown: at most 200 characters, "..." when cut, each
// control character as "?".
std::string MakeShownReply(const std::string& reply);

// One multipart form post over libcurl's multi interface, driven a step at a
// time from the caller's frame update. Every failure throws kol::Exception
// with libcurl's text; addresses in the texts are shown without credentials
// or query. Main thread.
class UploadTransfer {
public:
    // Throws for an address that is not allowed and when libcurl fails.
    explicit UploadTransfer(std::string url);
    // Aborts a transfer still under way.
    ~UploadTransfer();
    UploadTransfer(const UploadTransfer&) = delete;
    UploadTransfer& operator=(const UploadTransfer&) = delete;

    const std::string& GetUrl() const { return url_; }

    // Adds the file as a part of that name, sent under its base name, with its
    // bytes (an empty file as one blank). A file that cannot be read, is
    // larger than kMaxUploadFileSize or does not fit in kMaxUploadSize any
    // more is left out with a log line; false then.
    bool AddFile(const std::string& partName, const std::string& path);

    // Runs the transfer a step: false while it goes on; true once it has
    // finished with status 200, with the reply stored. Throws when the
    // transfer failed or the status is another.
    bool Perform(std::string& reply);

    // Whether Perform started a transfer that has not finished.
    bool IsUnderWay() const { return formAttached_; }

private:
    struct EasyCleanup {
        void operator()(CURL* easy) const;
    };
    struct MultiCleanup {
        void operator()(CURLM* multi) const;
    };
    struct FormFree {
        void operator()(curl_mime* form) const;
    };

    // Keeps the reply up to kMaxUploadReplySize and ends the transfer beyond it.
    static std::size_t OnReceived(char* data, std::size_t size, std::size_t count, void* transfer);
    void Finish(std::string& reply);

    const std::string url_;
    std::size_t bytesAdded_ = 0;
    std::string response_;
    // The reply was longer than kMaxUploadReplySize.
    bool responseCut_ = false;
    // Destroyed from the bottom up, once the destructor has taken the easy
    // handle out of the multi handle: the easy handle, the multi handle, then
    // the form and the address that the easy handle used.
    WebAddress address_;
    std::unique_ptr<curl_mime, FormFree> form_;
    std::unique_ptr<CURLM, MultiCleanup> multi_;
    std::unique_ptr<CURL, EasyCleanup> easy_;
    bool easyAdded_ = false;
    bool formAttached_ = false;
};

}  // namespace kol::impl
