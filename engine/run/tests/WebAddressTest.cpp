#include "engine/run/WebAddress.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

TEST(ShownAddress, LeavesOutCredentialsQueryAndFragment) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"https://example.org/report", "https://example.org/report"},
        {"https://user:secret@example.org/report?key=1", "https://example.org/report"},
        {"https://user@example.org:8443", "https://example.org:8443"},
        {"http://127.0.0.1:8080/up#part", "http://127.0.0.1:8080/up"},
        {"https://example.org/a@b/c?x=@", "https://example.org/a@b/c"},
        {"https://u:p@example.org?x", "https://example.org"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeShownAddress(c.address), c.shown) << c.address;
    }
}

}  // namespace
}  // namespace kol
