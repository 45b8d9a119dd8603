/*
 * Checks GuidFactory's text form: hyphen-separated uppercase hexadecimal in groups of 8, 4, 4, 4
 * and 12 digits. It also checks parsing in either case, that created GUIDs are distinct and
 * round-trip, and that any other shape is refused without touching the output. Fields ties the
 * four members so parsed values can be compared member by member.
 */
#include "engine/core/app/GuidFactory.h"

#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/core/base/StringUtils.h"

namespace kol {
namespace {

class GuidFactoryTest : public ::testing::Test {
protected:
    GuidFactory& factory = *GuidFactory::GetInstance();
};

auto Fields(const Guid& guid) {
    return std::tie(guid.data1, guid.data2, guid.data3, guid.data4);
}

TEST_F(GuidFactoryTest, TextShowsTheFieldsInOrderAsUpperCaseDigits) {
    // data4's eight bytes fill the last two groups, two bytes and then six.
    const Guid guid{0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    EXPECT_EQ(factory.GuidToString(guid), "0123ABCD-4567-89EF-FEDC-BA9876543210");
    EXPECT_EQ(factory.GuidToString(Guid()), "00000000-0000-0000-0000-000000000000");

    Guid parsed;
    ASSERT_TRUE(factory.GuidFromString("0123abcd-4567-89ef-fedc-ba9876543210", parsed));
    EXPECT_EQ(Fields(parsed), Fields(guid));
}

TEST_F(GuidFactoryTest, TenThousandNewGuidsAreDistinctAndSurviveTheirText) {
    std::set<std::string> texts;
    for (int i = 0; i < 10000; ++i) {
        const Guid created = factory.CreateGuid();
        ASSERT_FALSE(created.IsNull());
        const std::string text = factory.GuidToString(created);
        texts.insert(text);

        Guid fromUpper;
        Guid fromLower;
        ASSERT_TRUE(factory.GuidFromString(text, fromUpper)) << text;
        ASSERT_TRUE(factory.GuidFromString(ToLowerUtf8(text), fromLower)) << text;
        ASSERT_EQ(fromUpper, created) << text;
        ASSERT_EQ(fromLower, created) << text;
    }
    EXPECT_EQ(texts.size(), 10000u);
}

// Refused shapes include braces, too few or too many digits, surrounding spaces, a moved hyphen, a
// wrong separator, a non-hexadecimal digit, a sign, punctuation and a non-ASCII letter.
TEST_F(GuidFactoryTest, AnythingButTheExactFormIsRefusedAndLeavesTheValue) {
    const char* const refused[] = {
        "",
        "{0123ABCD-4567-89EF-FEDC-BA9876543210}",
        "0123ABCD-4567-89EF-FEDC-BA987654321",
        "0123ABCD-4567-89EF-FEDC-BA98765432100",
        "0123ABCD-4567-89EF-FEDC-BA9876543210 ",
        " 0123ABCD-4567-89EF-FEDC-BA987654321",
        "0123ABCD-4567-89EF-FEDCBA-9876543210",
        "0123ABCD+4567-89EF-FEDC-BA9876543210",
        "0123ABCG-4567-89EF-FEDC-BA9876543210",
        "+123ABCD-4567-89EF-FEDC-BA9876543210",
        "0123ABCD-4567-89EF-FEDC-BA98765432/.",
        "0123ABCD45678-9EF-FEDC-BA9876543210-",
        "0123ABCD-4567-89EF-FEDC-BA98765432\xC3\xA9",
    };
    const Guid kept{7, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (const char* text : refused) {
        // out starts as kept, so the check shows that a refused text writes nothing to it.
        Guid out = kept;
        EXPECT_FALSE(factory.GuidFromString(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, kept) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace kol
