/*
 * Wraps libcurl's URL parser so that an address is checked, split into parts and shown the same
 * way a transfer would read it. Read parses with scheme guessing and unknown schemes accepted, and
 * GetPart returns an empty string for any part libcurl cannot give. GetShown works on a duplicate
 * of the handle, so clearing parts never changes the address itself.
 */
#include "engine/run/WebAddress.h"

#include <curl/curl.h>

namespace kol {

namespace {

// The flags libcurl's transfers read an address with.
constexpr unsigned int kTransferReading = CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME;

}  // namespace

void WebAddress::HandleCleanup::operator()(Curl_URL* handle) const {
    curl_url_cleanup(handle);
}

std::optional<WebAddress> WebAddress::Read(const std::string& text) {
    WebAddress address(curl_url());
    // Both a failed curl_url allocation and text libcurl refuses give no address.
    if (!address.handle_ ||
        curl_url_set(address.handle_.get(), CURLUPART_URL, text.c_str(), kTransferReading) != CURLUE_OK) {
        return std::nullopt;
    }
    return address;
}

std::string WebAddress::GetPart(int part) const {
    char* value = nullptr;
    if (curl_url_get(handle_.get(), static_cast<CURLUPart>(part), &value, 0) != CURLUE_OK) {
        return std::string();
    }
    std::string text(value);
    // libcurl allocates the string, so it is copied and then released with curl_free.
    curl_free(value);
    return text;
}

std::string WebAddress::GetScheme() const {
    return GetPart(CURLUPART_SCHEME);
}

std::string WebAddress::GetHost() const {
    return GetPart(CURLUPART_HOST);
}

std::string WebAddress::GetShown() const {
    const WebAddress shown(curl_url_dup(handle_.get()));
    if (!shown.handle_) {
        return std::string();
    }
    for (const CURLUPart secret :
         {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
        // Passing nullptr removes the part. Only the duplicate is changed.
        curl_url_set(shown.handle_.get(), secret, nullptr, 0);
    }
    return shown.GetPart(CURLUPART_URL);
}

std::string MakeShownAddress(const std::string& address) {
    if (const std::optional<WebAddress> read = WebAddress::Read(address)) {
        return read->GetShown();
    }
    // For example, "user:pw@host" that libcurl cannot parse is hidden, while "not an address" is
    // shown whole.
    return address.find_first_of("@?#") == std::string::npos ? address : "(unreadable address)";
}

}  // namespace kol
