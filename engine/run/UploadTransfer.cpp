/*
 * Sends files as one multipart form post to an https address, or to http on the loopback host, and
 * collects the server's reply. The constructor checks the address, builds a libcurl easy handle on
 * the already-parsed WebAddress handle and registers it with a multi handle. AddFile copies each
 * file into the form within the per-file and total limits. Perform is called repeatedly: its first
 * call attaches the form, and later calls step the multi handle until nothing runs, then Finish
 * accepts only status 200. OnReceived fills response_ up to kMaxUploadReplySize, and Perform
 * treats the write error that this cap causes as a normal end.
 */
#include "engine/run/UploadTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/Stream.h"
#include "engine/run/CurlLibrary.h"
#include "engine/run/WebAddress.h"

namespace kol::impl {

namespace {

constexpr std::size_t kMaxShownReplyLength = 200;

// The address the transfer reads; throws when files may not be sent there.
WebAddress ReadAllowedAddress(const std::string& url) {
    // The same parsed handle is later handed to the easy handle, so the scheme and host checked
    // here are the ones the transfer uses.
    std::optional<WebAddress> address = WebAddress::Read(url);
    if (!address || !IsUploadAddressAllowed(*address)) {
        // The URL goes through MakeShownAddress so that credentials or a query in it do not reach
        // the exception text.
        ThrowException("Upload address refused: only https is allowed. URL: " + MakeShownAddress(url) + ".");
    }
    return std::move(*address);
}

std::string GetBaseName(const std::string& path) {
    // Either separator counts: "a/b\\c.txt" gives "c.txt". A path with no separator is returned
    // whole, and one ending in a separator gives an empty name.
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string EasyErrorText(CURLcode code) {
    // The format is "<number>, <libcurl text>", the same shape MultiErrorText produces.
    return std::to_string(code) + ", " + curl_easy_strerror(code);
}

std::string MultiErrorText(CURLMcode code) {
    const char* text = "Unknown error";
    switch (code) {
        case CURLM_CALL_MULTI_PERFORM:
            text = "Please call curl_multi_perform() soon";
            break;
        case CURLM_OK:
            text = "No error";
            break;
        case CURLM_BAD_HANDLE:
            text = "Invalid multi handle";
            break;
        case CURLM_BAD_EASY_HANDLE:
            text = "Invalid easy handle";
            break;
        case CURLM_OUT_OF_MEMORY:
            text = "Out of memory";
            break;
        case CURLM_INTERNAL_ERROR:
            text = "Internal error";
            break;
        case CURLM_BAD_SOCKET:
            text = "Invalid socket argument";
            break;
        case CURLM_UNKNOWN_OPTION:
            text = "Unknown option";
            break;
        // Codes not listed here keep the "Unknown error" text but still show their number.
        default:
            break;
    }
    return std::to_string(code) + ", " + text;
}

// The file's bytes, or none when it cannot be read or is larger than the limit.
bool ReadLimitedFile(const std::string& path, std::size_t limit, std::vector<char>& bytes) {
    const RefCounterPtr<InputStream> stream = FileSystem::GetInstance()->OpenInputStream(path);
    const uint32_t size = stream->GetSize();
    // The limit passed in is already the smaller of the per-file cap and what is left of the
    // total, so either cap can refuse the file here.
    if (size > limit) {
        return false;
    }
    bytes.resize(size);
    // An empty file needs no Read. Otherwise the result is false when fewer bytes than the
    // reported size arrive.
    return size == 0 || stream->Read(bytes.data(), size) == size;
}

// The transfer goes on whatever the progress.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Returning non-zero here would abort the transfer. This callback only keeps progress
    // reporting enabled and has no other effect.
    return 0;
}

void CheckOption(CURLcode result) {
    if (result != CURLE_OK) {
        ThrowException("Error setting curl session option. Error: " + EasyErrorText(result));
    }
}

// A part of the form: its name, the file name it is sent under and a copy of the bytes.
CURLcode AddFormPart(curl_mime& form, const std::string& name, const std::string& fileName,
                     const std::vector<char>& bytes) {
    // Each step runs only if the one before it succeeded, and the first libcurl error is returned
    // unchanged for the caller to report.
    curl_mimepart* part = curl_mime_addpart(&form);
    if (part == nullptr) {
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = curl_mime_name(part, name.c_str());
    if (result == CURLE_OK) {
        result = curl_mime_filename(part, fileName.c_str());
    }
    if (result == CURLE_OK) {
        result = curl_mime_data(part, bytes.data(), bytes.size());
    }
    return result;
}

}  // namespace

bool IsUploadAddressAllowed(const WebAddress& address) {
    const std::string scheme = address.GetScheme();
    if (scheme == "https") {
        return true;
    }
    const std::string host = address.GetHost();
    return scheme == "http" && (host == "127.0.0.1" || host == "[::1]");
}

bool IsUploadAddressAllowed(const std::string& address) {
    const std::optional<WebAddress> read = WebAddress::Read(address);
    // Text that cannot be read as an address is refused.
    return read && IsUploadAddressAllowed(*read);
}

std::string MakeShownReply(const std::string& reply) {
    std::string shown = reply.substr(0, kMaxShownReplyLength);
    for (char& character : shown) {
        // The cast matters because plain char may be signed; without it, bytes above 0x7F would be
        // negative and would be replaced as if they were control characters.
        const auto code = static_cast<unsigned char>(character);
        if (code < 0x20 || code == 0x7F) {
            character = '?';
        }
    }
    // For example, a 250-character reply becomes its first 200 characters plus "...", 203 in all,
    // while a reply of exactly 200 characters gets no "...".
    if (reply.size() > kMaxShownReplyLength) {
        shown += "...";
    }
    return shown;
}

void UploadTransfer::EasyCleanup::operator()(CURL* easy) const {
    curl_easy_cleanup(easy);
}

void UploadTransfer::MultiCleanup::operator()(CURLM* multi) const {
    curl_multi_cleanup(multi);
}

void UploadTransfer::FormFree::operator()(curl_mime* form) const {
    curl_mime_free(form);
}

// ReadAllowedAddress reads url_, not the parameter, which has just been moved from. This works
// only because url_ is declared before address_ and is therefore initialised first.
UploadTransfer::UploadTransfer(std::string url) : url_(std::move(url)), address_(ReadAllowedAddress(url_)) {
    // This runs before curl_easy_init so that the CurlLibrary instance exists before any handle is
    // made.
    CurlLibrary::GetInstance();
    easy_.reset(curl_easy_init());
    if (!easy_) {
        ThrowException("Error calling curl_easy_init().");
    }
    CURL* const easy = easy_.get();
    // The easy handle takes the parsed address as it is, so address_ must outlive easy_. The
    // declaration order in the class ensures that.
    CheckOption(curl_easy_setopt(easy, CURLOPT_CURLU, address_.GetHandle()));
    // libcurl may use only http and https for this transfer, whatever scheme the address had.
    CheckOption(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    CheckOption(curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L));
    CheckOption(curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress));
    // Both callbacks receive this object. Because the class cannot be copied, the pointer stays
    // valid for the life of the handles.
    CheckOption(curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this));
    CheckOption(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &UploadTransfer::OnReceived));
    CheckOption(curl_easy_setopt(easy, CURLOPT_WRITEDATA, this));
    // The form is created here, but the easy handle gets it only on Perform's first call.
    form_.reset(curl_mime_init(easy));
    multi_.reset(curl_multi_init());
    if (!form_ || !multi_) {
        ThrowException("Error calling curl_multi_init().");
    }
    if (curl_multi_add_handle(multi_.get(), easy) != CURLM_OK) {
        ThrowException("Error calling curl_multi_add_handle().");
    }
    // The flag is set only after the add succeeded, so the destructor removes the handle only when
    // it really was added.
    easyAdded_ = true;
}

UploadTransfer::~UploadTransfer() {
    // The handle must leave the multi handle before the unique_ptr members are destroyed; members
    // are destroyed only after this body runs.
    if (easyAdded_ && curl_multi_remove_handle(multi_.get(), easy_.get()) != CURLM_OK) {
        GetDebugLog(LogSeverityWarning) << "Error calling curl_multi_remove_handle().";
    }
}

bool UploadTransfer::AddFile(const std::string& partName, const std::string& path) {
    std::vector<char> bytes;
    try {
        // The remaining room is zero once the total is reached. For example, after 60 MiB has been
        // added, the limit is min(16 MiB, 4 MiB) = 4 MiB, so a 5 MiB file is left out.
        const std::size_t room = bytesAdded_ < kMaxUploadSize ? kMaxUploadSize - bytesAdded_ : 0;
        if (!ReadLimitedFile(path, std::min(kMaxUploadFileSize, room), bytes)) {
            GetDebugLog(LogSeverityWarning) << "Upload leaves out a file that is too large: " << path;
            return false;
        }
    } catch (const Exception&) {
        // A read that throws leaves the file out without the log line.
        return false;
    }
    if (bytes.empty()) {
        // An empty file is sent as a single space, and that byte counts toward bytesAdded_.
        bytes.push_back(' ');
    }
    const CURLcode result = AddFormPart(*form_, partName, GetBaseName(path), bytes);
    if (result != CURLE_OK) {
        ThrowException("Error calling curl_formadd(). Error: " + EasyErrorText(result));
    }
    bytesAdded_ += bytes.size();
    return true;
}

bool UploadTransfer::Perform(std::string& reply) {
    if (!formAttached_) {
        // The reply buffer and the cut flag are reset each time a transfer starts, so a run after
        // a finished or failed one does not carry an old reply.
        formAttached_ = true;
        response_.clear();
        responseCut_ = false;
        CheckOption(curl_easy_setopt(easy_.get(), CURLOPT_MIMEPOST, form_.get()));
    }
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multi_.get(), &running);
    // Returning false leaves the next step to the caller's next frame.
    if (performed == CURLM_CALL_MULTI_PERFORM) {
        return false;
    }
    if (performed != CURLM_OK) {
        ThrowException("Error calling curl_multi_perform(). Error: " + MultiErrorText(performed));
    }
    if (running > 0) {
        return false;
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
        // When OnReceived has cut the reply, libcurl ends with CURLE_WRITE_ERROR. That case counts
        // as success, and the truncated reply is kept.
        const bool cutOnPurpose = responseCut_ && message->data.result == CURLE_WRITE_ERROR;
        if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK && !cutOnPurpose) {
            // The flag is cleared before throwing so that the next Perform starts a fresh run and
            // IsUnderWay reports false.
            formAttached_ = false;
            ThrowException("Error performing curl_multi_perform(). Error: " +
                           EasyErrorText(message->data.result));
        }
    }
    Finish(reply);
    return true;
}

void UploadTransfer::Finish(std::string& reply) {
    // The flag is cleared first, so the transfer is no longer under way even if the status check
    // below throws.
    formAttached_ = false;
    long status = 0;
    const CURLcode result = curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK) {
        ThrowException("Error getting curl session info. Error: " + EasyErrorText(result));
    }
    // Any status other than 200 is a failure, including other 2xx codes, and the reply is then not
    // handed out.
    if (status != 200) {
        ThrowException("Server send invalid response. Code: " + std::to_string(status) +
                       ". URL: " + MakeShownAddress(url_) + ".");
    }
    reply = response_;
}

std::size_t UploadTransfer::OnReceived(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& self = *static_cast<UploadTransfer*>(transfer);
    const size_t received = size * count;
    // This cannot underflow because response_ is never filled past the cap. For example, with a 64
    // KiB cap and 60 KiB stored, a 10 KiB chunk keeps 4 KiB, sets responseCut_ and returns 0.
    const size_t room = kMaxUploadReplySize - self.response_.size();
    self.response_.append(data, std::min(received, room));
    if (received > room) {
        // Answering less than was given ends the transfer.
        self.responseCut_ = true;
        return 0;
    }
    return received;
}

}  // namespace kol::impl
