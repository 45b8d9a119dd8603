/*
 * Checks that a value is multiplied by the scale of the platform's current graphics set. A setting
 * read from the data is scaled, while the default returned for an unparsable or missing key is
 * not. The second test makes no set current and expects the value back unchanged.
 */
#include "engine/core/resources/GraphicsSetScale.h"

#include <gtest/gtest.h>

#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"

namespace kol {
namespace {

TEST(GraphicsSetScaleTest, ValuesOfTheDataAreScaledAndDefaultsAreNot) {
    GraphicsSet doubled;
    doubled.name = "hd";
    doubled.scale = 2.0f;
    testing::SetCurrentGraphicsSet(doubled);
    EXPECT_FLOAT_EQ(ScaleByGraphicsSet(512.0f), 1024.0f);

    // Width{ff} resolves to Width_PC under the desktop form factor, and 512 doubles to 1024. "abc"
    // does not parse and Depth is absent, so both give the plain default 7.
    const RefCounterPtr<SettingsNode> node(new SettingsNode(
        {testing::ParseXml("<Screen><Width_PC>512</Width_PC><Height>abc</Height></Screen>")}, nullptr));
    const struct {
        const char* key;
        float expected;
        bool defaultUsed;
    } cases[] = {
        {"Width{ff}", 1024.0f, false},
        {"Height", 7.0f, true},
        {"Depth", 7.0f, true},
    };
    for (const auto& c : cases) {
        // The flag starts opposite to what is expected, so the check proves that the call wrote
        // it.
        bool defaultUsed = !c.defaultUsed;
        EXPECT_FLOAT_EQ(ReadSettingFloatScaled(*node, c.key, 7.0f, &defaultUsed), c.expected) << c.key;
        EXPECT_EQ(defaultUsed, c.defaultUsed) << c.key;
    }
}

TEST(GraphicsSetScaleTest, TheEmptySetLeavesValuesAsTheyAre) {
    EXPECT_FLOAT_EQ(ScaleByGraphicsSet(768.0f), 768.0f);
}

}  // namespace
}  // namespace kol
