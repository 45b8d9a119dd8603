#include "game/rules/MatchLogicTuning.h"

#include <gtest/gtest.h>

#include "engine/core/resources/SettingsStore.h"
#include "engine/core/io/testing/DataFolder.h"

namespace Ombrion {
namespace {

MatchLogicTuning ReadFrom(const std::string& projectDocument) {
    kol::testing::DataFolder data;
    data.WriteGameData("xml/project.xml", projectDocument);
    kol::RefCounterPtr<kol::SettingsStore> store = kol::MakeRef<kol::SettingsStore>(
        kol::MakeRef<kol::XmlResourceCache>(kol::MakeRef<kol::ResourceRepository>(data.Root())));
    return ReadMatchLogicTuning(*store->GetNodeRequired("project/Game/JokerCombo"));
}

TEST(MatchLogicTuning, ThresholdsComeFromTheSettingsWithTheirDefaults) {
    const struct {
        const char* document;
        int32_t joker1;
        int32_t joker2;
    } cases[] = {
        {"<project><Game><JokerCombo><Joker1>4</Joker1><Joker2>5</Joker2></JokerCombo></Game></project>", 4,
         5},
        {"<project><Game><JokerCombo><Joker2>6</Joker2></JokerCombo></Game></project>", 3, 6},
        {"<project><Game><JokerCombo><Joker1>x</Joker1></JokerCombo></Game></project>", 3, 4},
    };
    for (const auto& c : cases) {
        const MatchLogicTuning tuning = ReadFrom(c.document);
        EXPECT_EQ(tuning.jokerThreshold1, c.joker1) << c.document;
        EXPECT_EQ(tuning.jokerThreshold2, c.joker2) << c.document;
    }
}

}  // namespace
}  // namespace Ombrion
