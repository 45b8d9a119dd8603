// The tools panel's shake: its random waits between their bounds, and one
// shake at a time, a new one taking over from the one that plays.
#include "game/modes/ToolShake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "game/modes/ToolSlotView.h"
#include "game/modes/tests/ToolsPanelTestBed.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

class ToolShakeTest : public testing::ToolsPanelTestBed {
protected:
    // The screen whose tools panel has the properties given.
    void MakeScreenWith(const std::string& properties) {
        std::string tools = ToolsPanel();
        tools.insert(tools.find("<Width>"), "<Properties>" + properties + "</Properties>");
        WriteScreen(tools);
        MakeScreen();
    }
    const kol::SettingsNode& ToolsSettings() const { return *Find<kol::TPanel>("Tools")->GetSettings(); }
    static float Rotation(const ToolSlotView& slot) {
        float sum = 0.0f;
        for (int index = 0; index < kol::kCapabilityComponentCount; ++index) {
            sum += slot.GetActive()->GetImageSprite().GetRotation(index);
        }
        return sum;
    }

    testing::ScriptedRandom random{{}};
    const kol::ScopedHook<kol::RandomGenerator> randomHook{kol::GetRandomGeneratorHook(), random};
};

// The first wait is drawn as the shake is made, the next one as a shake
// comes due; the engine's generator's 0 and 32767 give the bounds.
TEST_F(ToolShakeTest, EachWaitIsDrawnBetweenItsBounds) {
    struct Case {
        const char* properties;
        std::vector<int> draws;
        std::vector<float> waits;
    };
    const Case cases[] = {
        {"<ShakeDelayMin>2</ShakeDelayMin><ShakeDelayMax>4</ShakeDelayMax>", {0, 32767}, {2.0f, 4.0f}},
        {"<ShakeDelayMin>2</ShakeDelayMin><ShakeDelayMax>4</ShakeDelayMax>", {32767, 8192}, {4.0f, 2.5f}},
        {"", {32767, 16384}, {10.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        MakeScreenWith(c.properties);
        random.Script(c.draws);
        ToolShake shake(ToolsSettings());
        for (const float wait : c.waits) {
            SCOPED_TRACE(wait);
            EXPECT_FALSE(shake.IsDue(wait - 0.01f));
            EXPECT_TRUE(shake.IsDue(0.02f));
        }
        EXPECT_EQ(random.calls, 3);
    }
}

// A shake turns the ready image of the slot drawn from the candidates by the
// board's "bonus_shake" while no other shake comes; a new one takes its
// timeline over for its own slot, and the slot shaken before stops where it was.
TEST_F(ToolShakeTest, ANewShakeTakesOverFromTheOneThatPlays) {
    MakeScreenWith("");
    std::vector<ToolSlotView> slots = MakeSlotViews({ToolKind::Bolt, ToolKind::Crown});
    for (ToolSlotView& slot : slots) {
        slot.ShowUsable(true, true);
    }
    ToolShake shake(ToolsSettings());
    const std::vector<const ToolSlotView*> candidates = {&slots[0], &slots[1]};

    random.Script({0});
    shake.Shake(candidates, 0.5f);
    EXPECT_EQ(Rotation(slots[0]), 0.0f);
    shake.Shake({}, 0.5f);
    EXPECT_NEAR(Rotation(slots[0]), 45.0f, 0.01f);

    random.Script({1});
    shake.Shake(candidates, 0.5f);
    shake.Shake({}, 0.5f);
    EXPECT_NEAR(Rotation(slots[1]), 45.0f, 0.01f);
    EXPECT_NEAR(Rotation(slots[0]), 45.0f, 0.01f);
    shake.Shake({}, 0.5f);
    EXPECT_NEAR(Rotation(slots[1]), 90.0f, 0.01f);
    EXPECT_NEAR(Rotation(slots[0]), 45.0f, 0.01f);
}

}  // namespace
}  // namespace Ombrion
