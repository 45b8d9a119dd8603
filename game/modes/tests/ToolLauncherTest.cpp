#include "game/modes/ToolLauncher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/testing/ParseXml.h"
#include "engine/media/CadiSoundEngine.h"
#include "game/board/FieldDrawContext.h"
#include "game/board/FieldDrawer.h"
#include "game/board/MatchResourceScreen.h"
#include "game/modes/tests/ToolsPanelTestBed.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/TimePanelController.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

// The tools panel beside a 4 × 4 board on the match screen, and the time panel.
class ToolLauncherTest : public testing::ToolsPanelTestBed {
protected:
    ToolLauncherTest() {
        const kol::testing::LoaderDataFolder& data = bed.GetEnvironment().GetData();
        data.WriteGameData("xml/animations.xml", std::string("<Animations><Match><ScreenName>") +
                                                     FieldDrawContext::kAnimationsName +
                                                     "</ScreenName></Match></Animations>");
        const struct {
            const char* atlas;
            const char* image;
        } atlases[] = {{"gfx/board/symbols", "symbol_1"}, {"gfx/board/borders", "border1"}};
        for (const auto& atlas : atlases) {
            kol::testing::WriteAtlasDescription(data, atlas.atlas,
                                                {{atlas.image, {0, 0, 4, 8}, {0, 0, 4, 8}}});
            kol::testing::WriteDataPicture(data, atlas.atlas,
                                           kol::testing::MakeFilledPicture(4, 8, {40, 80, 120, 255}));
        }
        WriteProject(data,
                     "<Screens><Match><Width>800</Width><Height>600</Height><Symbol><Source>gfx/board/symbols"
                     "</Source></Symbol><Border><Ids>1</Ids><Source>gfx/board/borders</Source></Border>"
                     "<Properties><CellSize>40</CellSize></Properties></Match></Screens>");

        MakePanel();
        matchScreen = kol::MakeRef<MatchResourceScreen>(bed.GetContextPtr(), "project/Screens/Match",
                                                        kol::ProgressInfo());
        fieldDrawer = kol::MakeRef<FieldDrawer>();
        const RefCounterPtr<Field> level = Field::FromLevel(
            *kol::testing::ParseXml(testing::MakeLevelDocument(4, 4), "xml/levels/Level_t"), {});
        const std::vector<SymbolCode> symbols(testing::kPlayingSymbols.begin(),
                                              testing::kPlayingSymbols.end() - 1);
        const auto logic = kol::MakeRef<MatchLogic>(
            Field::Clone(*level, symbols, testing::kPlayingSymbols.back()), true, true, testing::kTestTuning);
        context = kol::MakeRef<FieldDrawContext>(*matchScreen, *fieldDrawer, logic);
        timePanel = std::make_unique<TimePanelController>(*screen, bed.GetStatePtr(), kAdventure);
        State().SetAllToolLevels(1);
        State().GetExtension(kAdventure).SetRunState(true);
    }
    ~ToolLauncherTest() override {
        launcher.Reset();
        timePanel.reset();
        context.Reset();
        fieldDrawer.Reset();
        matchScreen.Reset();
    }

    int CountRefusals() const {
        std::vector<RefCounterPtr<kol::CadiSound>> sounds;
        bed.GetContext().GetSoundEngine().FindSounds(kol::CadiSoundPredicateForEvent("tool_disabled"),
                                                     sounds);
        return static_cast<int>(sounds.size());
    }

    RefCounterPtr<MatchResourceScreen> matchScreen;
    RefCounterPtr<FieldDrawer> fieldDrawer;
    RefCounterPtr<FieldDrawContext> context;
    std::unique_ptr<TimePanelController> timePanel;
    RefCounterPtr<ToolLauncher> launcher;
};

// No tool acts on the board yet: every drop, a click or a drag, on the board
// or beside it, is refused with the refusal sound, nothing is charged and no
// cooldown starts.
TEST_F(ToolLauncherTest, EveryToolIsRefusedWithoutChargeOrCooldown) {
    launcher = kol::MakeRef<ToolLauncher>(context, *panel, *timePanel, bed.GetStatePtr());
    const int64_t account = State().GetBonusAccount(kAdventure).GetAccount();
    int refusals = 0;
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        for (const bool clicked : {true, false}) {
            SCOPED_TRACE(GetToolName(kind) + (clicked ? " clicked" : " dragged"));
            EXPECT_FALSE(panel->RequestLaunch(kind, {400, 300}, clicked));
            EXPECT_EQ(CountRefusals(), ++refusals);
        }
    }
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Bolt, {-50, -50}, true));
    EXPECT_EQ(State().GetBonusAccount(kAdventure).GetAccount(), account);
    panel->Update(0.1f, ToolsPanelController::Playing);
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(panel->IsToolReady(kind), State().GetExtension(kAdventure).GetToolState(kind) == 2)
            << GetToolName(kind);
    }
}

TEST_F(ToolLauncherTest, AReleasedLauncherNoLongerHearsThePanel) {
    launcher = kol::MakeRef<ToolLauncher>(context, *panel, *timePanel, bed.GetStatePtr());
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Wave, {400, 300}, true));
    EXPECT_EQ(CountRefusals(), 1);
    launcher.Reset();
    EXPECT_FALSE(panel->RequestLaunch(ToolKind::Wave, {400, 300}, true));
    EXPECT_EQ(CountRefusals(), 1);
}

}  // namespace
}  // namespace Ombrion
