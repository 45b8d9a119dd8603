/*
 * Checks how ReadSettingRect, ReadSettingPair and ReadSettingPointScaled parse comma-separated
 * numbers from one element of the project settings. Each case writes a fresh xml/project.xml into
 * a temporary loader data folder. It then clears the loader's cache so that GetProjectSettings
 * reads the new file and not the previous case's, and compares the result, printing the input text
 * on failure. Malformed text or a missing element gives the fallback or no value.
 */
#include "game/ui/SettingRect.h"

#include <gtest/gtest.h>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace Ombrion {
namespace {

TEST(ReadSettingRect, ReadsFourNumbersAsLeftRightTopBottomOrGivesTheDefault) {
    const kol::testing::LoaderDataFolder data;
    // The text's order is left, right, top, bottom, while a FloatRect is built as left, top,
    // right, bottom: "10,20,30,40" gives left 10, right 20, top 30, bottom 40, written {10, 30,
    // 20, 40}.
    const kol::FloatRect fallback{1.0f, 2.0f, 3.0f, 4.0f};
    const struct {
        const char* text;
        kol::FloatRect rect;
    } cases[] = {
        {"10,20,30,40", {10.0f, 30.0f, 20.0f, 40.0f}},
        {" 1.5, -2 ,0,8", {1.5f, 0.0f, -2.0f, 8.0f}},
        {"10,20,30", fallback},
        {"10,20,30,40,50", fallback},
        {"10,20,,40", fallback},
        {"10,20,3x,40", fallback},
        {"", fallback},
    };
    for (const auto& entry : cases) {
        data.WriteGameData("xml/project.xml",
                           std::string("<project><Rect>") + entry.text + "</Rect></project>");
        kol::ResourceLoader::GetInstance()->ClearCache();
        EXPECT_EQ(ReadSettingRect(*kol::GetProjectSettings(), "Rect", fallback), entry.rect) << entry.text;
    }
    EXPECT_EQ(ReadSettingRect(*kol::GetProjectSettings(), "Missing", fallback), fallback);
}

TEST(ReadSettingPair, ReadsTwoNumbersOrNone) {
    const kol::testing::LoaderDataFolder data;
    const kol::FloatPoint fallback{7.0f, 8.0f};
    const struct {
        const char* text;
        std::optional<kol::FloatPoint> pair;
    } cases[] = {
        {"325,210", kol::FloatPoint{325.0f, 210.0f}},
        {" 3 , -1.5", kol::FloatPoint{3.0f, -1.5f}},
        {"3", std::nullopt},
        {"3,3,3", std::nullopt},
        {"3,", std::nullopt},
        {"a,3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& entry : cases) {
        data.WriteGameData("xml/project.xml",
                           std::string("<project><Pair>") + entry.text + "</Pair></project>");
        kol::ResourceLoader::GetInstance()->ClearCache();
        const auto settings = kol::GetProjectSettings();
        EXPECT_EQ(ReadSettingPair(*settings, "Pair"), entry.pair) << entry.text;
        // The test's graphics set has the scale 1.
        EXPECT_EQ(ReadSettingPointScaled(*settings, "Pair", fallback), entry.pair.value_or(fallback))
            << entry.text;
    }
}

}  // namespace
}  // namespace Ombrion
