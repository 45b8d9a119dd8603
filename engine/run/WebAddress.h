#pragma once

#include <memory>
#include <optional>
#include <string>

struct Curl_URL;

namespace kol {

// An address as libcurl's transfers read it: a missing scheme is guessed from
// the host, any scheme is taken, numeric hosts are written in their usual
// form ("127.1" is "127.0.0.1", IPv6 hosts in brackets).
class WebAddress {
public:
    // None when libcurl cannot read the text as an address.
    static std::optional<WebAddress> Read(const std::string& text);

    // In lower case.
    std::string GetScheme() const;
    // Empty for an address without a host ("file:///tmp").
    std::string GetHost() const;
    // The address without the user name and password, query and fragment.
    std::string GetShown() const;

    // libcurl's parsed address, which a transfer may take as it is.
    Curl_URL* GetHandle() const { return handle_.get(); }

private:
    struct HandleCleanup {
        void operator()(Curl_URL* handle) const;
    };

    explicit WebAddress(Curl_URL* handle) : handle_(handle) {}
    std::string GetPart(int part) const;

    std::unique_ptr<Curl_URL, HandleCleanup> handle_;
};

// The address as it may be shown and logged: as WebAddress::GetShown. A text
// libcurl cannot read as an address is shown whole when it has no "@", "?"
// or "#" that could hide a password or a key, and as "(unreadable address)"
// otherwise.
std::string MakeShownAddress(const std::string& address);

}  // namespace kol
