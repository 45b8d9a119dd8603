#include "game/ui/SettingRect.h"

#include <gtest/gtest.h>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace Ombrion {
namespace {

TEST(ReadSettingRect, ReadsFourNumbersAsLeftRightTopBottomOrGivesTheDefault) {
    const kol::testing::LoaderDataFolder data;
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

}  // namespace
}  // namespace Ombrion
