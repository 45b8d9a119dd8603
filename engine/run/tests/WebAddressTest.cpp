#include "engine/run/WebAddress.h"

#include <gtest/gtest.h>

#include <optional>

namespace kol {
namespace {

TEST(ShownAddress, LeavesOutCredentialsQueryAndFragment) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"https://example.org/report", "https://example.org/report"},
        {"https://user:secret@example.org/report?key=1", "https://example.org/report"},
        {"https://user@example.org:8443", "https://example.org:8443/"},
        {"http://127.0.0.1:8080/up#part", "http://127.0.0.1:8080/up"},
        {"https://example.org/a@b/c?x=@", "https://example.org/a@b/c"},
        {"https://u:p@example.org?x", "https://example.org/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeShownAddress(c.address), c.shown) << c.address;
    }
}

TEST(ShownAddress, IsTheAddressAsTheTransferReadsIt) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"HTTPS://example.org/Report", "https://example.org/Report"},
        {"reports.example.org/crash", "http://reports.example.org/crash"},
        {"http://127.1/up", "http://127.0.0.1/up"},
        {"http://[0:0::1]:8080/", "http://[::1]:8080/"},
        {"http://127.0.0.1\\@reports.example.org/", "http://reports.example.org/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeShownAddress(c.address), c.shown) << c.address;
    }
}

TEST(ShownAddress, AnUnreadableAddressIsShownOnlyWhenItCannotHideASecret) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"https://", "https://"},
        {"/home/player/folder", "/home/player/folder"},
        {"https://user:secret@/up", "(unreadable address)"},
        {"https://example org/?key=secret", "(unreadable address)"},
        {"https://example org/#secret", "(unreadable address)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeShownAddress(c.address), c.shown) << c.address;
    }
}

TEST(WebAddress, GivesTheSchemeAndHostAsTheTransferReadsThem) {
    const struct {
        const char* address;
        const char* scheme;
        const char* host;
    } cases[] = {
        {"HTTPS://Reports.example.org:8443/crash", "https", "Reports.example.org"},
        {"127.0.0.1:8080/up", "http", "127.0.0.1"},
        {"http://0177.0.0.1/", "http", "127.0.0.1"},
        {"http://[::1]/", "http", "[::1]"},
        {"http://evil.example.org\\@127.0.0.1/", "http", "127.0.0.1"},
        {"file:///etc/passwd", "file", ""},
    };
    for (const auto& c : cases) {
        const std::optional<WebAddress> address = WebAddress::Read(c.address);
        ASSERT_TRUE(address) << c.address;
        EXPECT_EQ(address->GetScheme(), c.scheme) << c.address;
        EXPECT_EQ(address->GetHost(), c.host) << c.address;
    }
    for (const char* unreadable : {"", "https://", "https://u:p@/up", "http://example.org:99999/", "a b"}) {
        EXPECT_FALSE(WebAddress::Read(unreadable)) << unreadable;
    }
}

}  // namespace
}  // namespace kol
