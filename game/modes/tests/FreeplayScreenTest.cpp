// The freeplay chooser over a small layout of its own: the buttons beside the
// bullets, choosing a level, locked levels, the bullets, the marker, the
// unlock animations and the cheats.
#include "game/modes/FreeplayScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/testing/TestArt.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion {
namespace {

// The thumbnails are 100 x 60, 110 apart sideways and 70 down from (10, 10):
// the page in view spans x 10 to 330. The bullets stand 20 apart around
// x 200 on y 250, the marker below them on y 270.
class FreeplayScreenTest : public ::testing::Test {
protected:
    static std::string Samples(const std::string& leftOut = "") {
        const std::vector<std::pair<std::string, std::string>> samples = {
            {"Thumb", "<Source>gfx/thumb</Source><Position>left+10,top+10</Position>"},
            {"ThumbLocked",
             "<Source>gfx/locked</Source><Frames>4</Frames><Position>left+10,top+10</Position>"},
            {"BulletAvailable",
             "<Source>gfx/bullet</Source><Position>center,top+250</Position>"
             "<Center>0.5,0.5</Center>"},
            {"BulletBlocked",
             "<Source>gfx/bullet</Source><Position>center,top+250</Position>"
             "<Center>0.5,0.5</Center>"},
            {"Marker",
             "<Source>gfx/bullet</Source><Position>center,top+270</Position><Center>0.5,0.5</Center>"},
            {"Tile0", "<Source>gfx/tile</Source><Position>left+10,top+10</Position>"},
            {"Tile1", "<Source>gfx/tile</Source><Position>left+10,top+10</Position>"},
        };
        std::string xml = "<Samples><TImage>";
        for (const auto& [name, body] : samples) {
            if (name != leftOut) {
                xml += "<" + name + ">" + body + "</" + name + ">";
            }
        }
        return xml + "</TImage></Samples>";
    }

    static std::string Layout(const std::string& samples = Samples(), const std::string& pageSize = "3,3") {
        return "<project><Screens><Freeplay><Width>400</Width><Height>300</Height>"
               "<Properties><PageSize>" +
               pageSize +
               "</PageSize><ThumbOffset>110,70</ThumbOffset><BulletOffset>20,12</BulletOffset>"
               "<TileSize>10,10</TileSize><ThumbsSlideTime>0</ThumbsSlideTime><PageSlideTime>0.5</"
               "PageSlideTime>"
               "<UnlockFrameRate>8</UnlockFrameRate><UnlockStartDelay>0.2</UnlockStartDelay></Properties>" +
               samples +
               "<TButton><Prev><Source>gfx/button</Source><Position>center-20,top+250</Position>"
               "<Center>1,0.5</Center></Prev>"
               "<Next><Source>gfx/button</Source><Position>center+20,top+250</Position><Center>0,0.5</"
               "Center></Next>"
               "<Back><Source>gfx/button</Source><Position>left+10,top+280</Position></Back></TButton>"
               "</Freeplay></Screens></project>";
    }

    FreeplayScreenTest() {
        WriteLayout(Layout());
        bed.MakeState(testing::MakeTestTuning(45));
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
    }
    ~FreeplayScreenTest() override { manager.Reset(); }

    void WriteLayout(const std::string& layout) const {
        bed.GetEnvironment().GetData().WriteGameData("xml/project.xml", layout);
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    GameStateAdventure& Adventure() const { return bed.GetState().GetAdventure(); }

    // The chooser for a player who has solved levels up to available and seen them up to shown.
    kol::RefCounterPtr<FreeplayScreen> MakeScreen(int32_t available, int32_t shown) const {
        Adventure().RaiseFreeplayAvailableLevel(available);
        Adventure().SetFreeplayShownLevel(shown);
        auto screen = kol::MakeRef<FreeplayScreen>(manager, bed.GetStatePtr(), kol::ProgressInfo());
        screen->SetActive(true);
        screen->Show(0);
        return screen;
    }

    static void Frame(FreeplayScreen& screen, float seconds) {
        screen.GetClock().delta = seconds;
        screen.Update();
    }

    static void SlideToRest(FreeplayScreen& screen) {
        for (int frame = 0; frame < 120 && screen.GetScroll().IsSliding(); ++frame) {
            Frame(screen, 1.0f / 60.0f);
        }
        ASSERT_FALSE(screen.GetScroll().IsSliding());
    }

    // The window point under the screen's world point.
    kol::MouseInputEvent At(const FreeplayScreen& screen, int x, int y) const {
        const kol::WorldMapping mapping =
            screen.GetWorldProjection()->GetMapping(*bed.GetContext().GetWindow());
        const kol::WindowPoint point =
            kol::MapWorldToWindow({static_cast<float>(x), static_cast<float>(y)}, mapping);
        kol::MouseInputEvent event;
        event.x = point.x;
        event.y = point.y;
        return event;
    }

    kol::MouseButtonEvent Button(const FreeplayScreen& screen, int x, int y) const {
        kol::MouseButtonEvent event;
        event.event = At(screen, x, y);
        return event;
    }

    void Click(FreeplayScreen& screen, int x, int y) const {
        screen.OnMouseDown(nullptr, Button(screen, x, y));
        screen.OnMouseUp(nullptr, Button(screen, x, y));
    }

    // The middle of level's thumbnail while the grid is at rest at position:
    // pages of three columns, each numbered along its three rows.
    static std::pair<int, int> SlotMiddle(int32_t level, int32_t position) {
        const int32_t column = level / 9 * 3 + level % 3;
        const int32_t row = level % 9 / 3;
        return {10 + (column - position) * 110 + 50, 10 + row * 70 + 30};
    }

    static float BesideBullets(kol::TButton* button) {
        return button->GetGraphic()->GetPlacement().positions[kol::kPlacementOffsetCount - 1].x;
    }

    // The middle of the marker as it is drawn.
    static float MarkerX(const FreeplayScreen& screen) {
        const kol::FloatRect bounds = screen.GetMarker()->GetImageSprite().GetBounds(true);
        return (bounds.left + bounds.right) / 2;
    }

    testing::PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    kol::RefCounterPtr<kol::ScreenManager> manager;

private:
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::MakeFilledPicture;
        using kol::testing::WriteDataPicture;
        data.WriteFrameworkSettings("");
        WriteDataPicture(data, "gfx/thumb", MakeFilledPicture(100, 60, {40, 40, 120, 255}));
        WriteDataPicture(data, "gfx/locked", MakeFilledPicture(400, 60, {0, 0, 0, 160}));
        WriteDataPicture(data, "gfx/bullet", MakeFilledPicture(10, 10, {250, 200, 40, 255}));
        WriteDataPicture(data, "gfx/tile", MakeFilledPicture(10, 10, {120, 200, 240, 255}));
        WriteDataPicture(data, "gfx/button_s", MakeFilledPicture(20, 20, {90, 140, 60, 255}));
        data.WriteGameData("xml/text_project.xml",
                           "<Texts><Screens><Freeplay><Unlock><EN>Solve it first</EN></Unlock></Freeplay>"
                           "</Screens></Texts>");
        data.WriteGameData("xml/project.xml", "<project/>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

TEST_F(FreeplayScreenTest, NeedsItsSampleImages) {
    for (const char* missing : {"Thumb", "ThumbLocked", "BulletAvailable", "BulletBlocked"}) {
        WriteLayout(Layout(Samples(missing)));
        const std::string message = kol::testing::ThrownMessage([&] { MakeScreen(0, 0); });
        EXPECT_NE(message.find(missing), std::string::npos) << missing << ": " << message;
    }
}

TEST_F(FreeplayScreenTest, RefusesAPageSizeThatLaysOutNothing) {
    for (const char* pageSize : {"0,3", "3,0", "-1,2"}) {
        WriteLayout(Layout(Samples(), pageSize));
        const std::string message = kol::testing::ThrownMessage([&] { MakeScreen(0, 0); });
        EXPECT_NE(message.find("PageSize"), std::string::npos) << pageSize << ": " << message;
    }
}

// 45 levels: 13 positions. "Prev" greys at the first, "Next" at the last; both
// stand half the bullet row (20 × max(4, 3) / 2) out from their places.
TEST_F(FreeplayScreenTest, GreysTheButtonThatLeadsNowhere) {
    const auto screen = MakeScreen(44, 44);
    kol::TButton* prev = screen->GetPrevButton();
    kol::TButton* next = screen->GetNextButton();
    ASSERT_NE(prev, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(BesideBullets(prev), -40.0f);
    EXPECT_FLOAT_EQ(BesideBullets(next), 40.0f);
    const struct {
        int32_t from;
        const char* clicked;
        int32_t position;
        bool prevGrayed;
        bool nextGrayed;
    } steps[] = {
        {0, "Prev", 0, true, false},   {0, "Next", 3, false, false},  {9, "Next", 12, false, true},
        {11, "Next", 12, false, true}, {12, "Prev", 9, false, false}, {1, "Prev", 0, true, false},
    };
    for (const auto& step : steps) {
        screen->ScrollBy(step.from - screen->GetScroll().GetPosition());
        screen->OnButtonClick(std::string(step.clicked) == "Prev" ? *prev : *next);
        EXPECT_EQ(screen->GetScroll().GetPosition(), step.position) << step.from << " " << step.clicked;
        EXPECT_EQ(prev->GetCore().IsGrayed(), step.prevGrayed) << step.from << " " << step.clicked;
        EXPECT_EQ(next->GetCore().IsGrayed(), step.nextGrayed) << step.from << " " << step.clicked;
        EXPECT_TRUE(screen->IsShown());
    }
}

TEST_F(FreeplayScreenTest, WithLessThanAPageBothButtonsAreGreyed) {
    bed.MakeState(testing::MakeTestTuning(5));
    const auto screen = MakeScreen(4, 4);
    EXPECT_EQ(screen->GetScroll().GetGrid().GetPositionCount(), 1);
    EXPECT_TRUE(screen->GetPrevButton()->GetCore().IsGrayed());
    EXPECT_TRUE(screen->GetNextButton()->GetCore().IsGrayed());
    screen->OnButtonClick(*screen->GetNextButton());
    EXPECT_EQ(screen->GetScroll().GetPosition(), 0);
}

// A click on an open level closes with "Play" and the level; a locked level,
// a click while the grid slides and a new player's grid choose nothing.
TEST_F(FreeplayScreenTest, ChoosesOnlyAnOpenLevelAtRest) {
    const struct {
        const char* what;
        int32_t available;
        int32_t scrollTo;
        bool atRest;
        int32_t clicked;
        int32_t chosen;
    } cases[] = {
        {"the first level", 0, 0, true, 0, 0},      {"a level in the middle", 10, 0, true, 4, 4},
        {"the last open level", 10, 0, true, 8, 8}, {"a level on a later page", 44, 9, true, 31, 31},
        {"a locked level", 3, 0, true, 4, -1},      {"a new player", -1, 0, true, 0, -1},
        {"during a slide", 44, 3, false, 10, -1},
    };
    for (const auto& c : cases) {
        bed.MakeState(testing::MakeTestTuning(45));
        const auto screen = MakeScreen(c.available, c.available);
        screen->ScrollBy(c.scrollTo);
        if (c.atRest) {
            SlideToRest(*screen);
        }
        const auto [x, y] = SlotMiddle(c.clicked, c.scrollTo);
        Click(*screen, x, y);
        EXPECT_EQ(screen->GetSelectedLevel(), c.chosen) << c.what;
        EXPECT_EQ(screen->IsShown(), c.chosen < 0) << c.what;
        if (c.chosen >= 0) {
            EXPECT_EQ(screen->GetResult(), kol::ModalResult::MakeCommand("Play")) << c.what;
        }
    }
}

TEST_F(FreeplayScreenTest, ShowsTheUnlockTooltipOverLockedLevelsOnly) {
    const auto screen = MakeScreen(3, 3);
    const struct {
        int32_t level;
        bool tooltip;
    } cases[] = {{0, false}, {3, false}, {4, true}, {8, true}};
    for (const auto& c : cases) {
        const auto [x, y] = SlotMiddle(c.level, 0);
        const kol::FloatPoint world{static_cast<float>(x), static_cast<float>(y)};
        EXPECT_EQ(screen->HasTooltipAt(world), c.tooltip) << c.level;
        std::string text;
        std::string header;
        screen->GetTooltipText(world, text, header);
        EXPECT_EQ(text, c.tooltip ? "Solve it first" : "") << c.level;
    }
    EXPECT_FALSE(screen->HasTooltipAt({395.0f, 5.0f}));
}

// Bullets stand at x 160, 180, 200, 220 and 240 for the five pages.
TEST_F(FreeplayScreenTest, AClickOnABulletJumpsToItsPage) {
    const struct {
        int32_t from;
        int x;
        int32_t to;
    } cases[] = {{0, 220, 9}, {0, 240, 12}, {9, 160, 0}, {3, 200, 6}, {3, 180, 3}, {0, 390, 12}};
    for (const auto& c : cases) {
        const auto screen = MakeScreen(44, 44);
        screen->ScrollBy(c.from);
        SlideToRest(*screen);
        Click(*screen, c.x, 250);
        EXPECT_EQ(screen->GetScroll().GetPosition(), c.to) << c.from << " at " << c.x;
        EXPECT_TRUE(screen->IsShown());
    }
}

// The marker starts on the first bullet (x 160) and moves 20 per page, up to
// the last bullet (x 240); the drop turns to the nearest bullet's page.
TEST_F(FreeplayScreenTest, DraggingTheMarkerStopsAtEitherEnd) {
    const struct {
        int toX;
        int32_t position;
    } cases[] = {{185, 3}, {205, 6}, {215, 9}, {1000, 12}, {-500, 0}};
    for (const auto& c : cases) {
        const auto screen = MakeScreen(44, 44);
        ASSERT_NE(screen->GetMarker(), nullptr);
        screen->OnMouseDown(nullptr, Button(*screen, 160, 270));
        ASSERT_TRUE(screen->IsDragging());
        screen->OnMouseMove(nullptr, At(*screen, c.toX, 270));
        screen->OnMouseUp(nullptr, Button(*screen, c.toX, 270));
        EXPECT_FALSE(screen->IsDragging());
        EXPECT_EQ(screen->GetScroll().GetPosition(), c.position) << c.toX;
        EXPECT_FLOAT_EQ(MarkerX(*screen), 160.0f + static_cast<float>(c.position / 3) * 20.0f) << c.toX;
        EXPECT_TRUE(screen->IsShown()) << c.toX;
    }
}

// With more levels than bullets the marker stands on the bullet of the page
// in view after every page turn and stops at the last bullet.
TEST_F(FreeplayScreenTest, TheMarkerStopsAtTheLastBullet) {
    const auto screen = MakeScreen(44, 44);
    const float bullets[] = {160.0f, 180.0f, 200.0f, 220.0f, 240.0f, 240.0f};
    for (const float bullet : bullets) {
        EXPECT_FLOAT_EQ(MarkerX(*screen), bullet) << screen->GetScroll().GetPosition();
        screen->OnButtonClick(*screen->GetNextButton());
        SlideToRest(*screen);
    }
    screen->OnMouseDown(nullptr, Button(*screen, 240, 270));
    screen->OnMouseMove(nullptr, At(*screen, 400, 270));
    EXPECT_FLOAT_EQ(MarkerX(*screen), 240.0f);
}

TEST_F(FreeplayScreenTest, LeavingTheWindowEndsADrag) {
    const auto screen = MakeScreen(44, 44);
    screen->OnMouseDown(nullptr, Button(*screen, 160, 270));
    screen->OnMouseMove(nullptr, At(*screen, 195, 270));
    screen->OnMouseLeave(nullptr);
    EXPECT_FALSE(screen->IsDragging());
    EXPECT_EQ(screen->GetScroll().GetPosition(), 6);
}

// Levels opened while the chooser was closed play the unlock once: the show
// marks them shown and saves; the next show plays nothing.
TEST_F(FreeplayScreenTest, PlaysEachUnlockOnce) {
    const auto screen = MakeScreen(5, 2);
    std::vector<int32_t> levels;
    for (const FreeplayUnlockEntry& entry : screen->GetUnlocks()) {
        levels.push_back(entry.level);
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(Adventure().GetFreeplayShownLevel(), 5);
    // Eight frames a second through four frames, the last starting 0.4 s late.
    for (int frame = 0; frame < 60 && !screen->GetUnlocks().empty(); ++frame) {
        Frame(*screen, 1.0f / 20.0f);
    }
    EXPECT_TRUE(screen->GetUnlocks().empty());
    screen->Close();
    screen->Show(0);
    EXPECT_TRUE(screen->GetUnlocks().empty());
}

TEST_F(FreeplayScreenTest, TheUnlockWaitsForItsDelay) {
    const auto screen = MakeScreen(4, 2);
    ASSERT_EQ(screen->GetUnlocks().size(), 2u);
    Frame(*screen, 0.1f);
    EXPECT_FLOAT_EQ(screen->GetUnlocks()[0].frame, 0.8f);
    EXPECT_FLOAT_EQ(screen->GetUnlocks()[1].frame, 0.0f);
    EXPECT_FLOAT_EQ(screen->GetUnlocks()[1].delay, 0.1f);
}

// The level cheats open levels at once, without an unlock animation.
TEST_F(FreeplayScreenTest, TheLevelCheatsOpenLevelsWithoutAnimation) {
    const struct {
        std::string command;
        int32_t available;
    } cases[] = {
        {"quibdromzetkavixo", 44},
        {"QUIBDROMZETKAV12", 11},
        {"quibdromzetkav100", 44},
        // Not a number counts as 1: level 0, already open.
        {"quibdromzetkavabc", 3},
        {"quibdromzetkav2", 3},
    };
    for (const auto& c : cases) {
        bed.MakeState(testing::MakeTestTuning(45));
        const auto screen = MakeScreen(3, 3);
        EXPECT_TRUE(screen->HandleCheatCommand(c.command)) << c.command;
        EXPECT_EQ(screen->GetAvailableLevel(), c.available) << c.command;
        EXPECT_EQ(Adventure().GetFreeplayAvailableLevel(), c.available) << c.command;
        EXPECT_EQ(Adventure().GetFreeplayShownLevel(), c.available) << c.command;
        EXPECT_TRUE(screen->GetUnlocks().empty()) << c.command;
    }
    const auto screen = MakeScreen(3, 3);
    EXPECT_FALSE(screen->HandleCheatCommand("quibdrom"));
    EXPECT_EQ(screen->GetAvailableLevel(), 3);
}

TEST_F(FreeplayScreenTest, OtherButtonsAndEscapeClose) {
    const auto screen = MakeScreen(3, 3);
    kol::RefCounterPtr<kol::TButton> back;
    ASSERT_TRUE(screen->GetObjects().FindObject("Back", back));
    screen->OnButtonClick(*back);
    EXPECT_EQ(screen->GetResult(), kol::ModalResult::MakeCommand("Back"));
    EXPECT_EQ(screen->GetSelectedLevel(), -1);
    const auto other = MakeScreen(3, 3);
    other->OnKeyDown(nullptr, kol::kKeyEscape);
    EXPECT_FALSE(other->IsShown());
    EXPECT_EQ(other->GetResult(), kol::ModalResult{});
}

// A page slide drawn from a jump: the grey of a thumbnail half outside the page.
TEST_F(FreeplayScreenTest, GreysThumbnailsOutsideThePage) {
    const auto screen = MakeScreen(44, 44);
    EXPECT_EQ(screen->GetSlotGrey(0), 255);
    EXPECT_EQ(screen->GetSlotGrey(8), 255);
    // Column 3 starts at 340, past the page's right end at 330.
    EXPECT_EQ(screen->GetSlotGrey(9), 128);
    screen->ScrollBy(3);
    // Level 9 now stands 330 right of column 0: still outside while the slide begins.
    EXPECT_FLOAT_EQ(screen->GetSlotOffset(9).x, 330.0f);
    // A page of 330 pixels in half a second: 66 pixels on, 56 of its 100 are inside the page.
    Frame(*screen, 0.1f);
    EXPECT_NEAR(screen->GetSlotOffset(9).x, 264.0f, 0.01f);
    EXPECT_EQ(screen->GetSlotGrey(9), 199);
}

}  // namespace
}  // namespace Ombrion
