/*
 * Tests the building chooser's strip of ten entries on the test bed's construction screen. They
 * cover scrolling by the Up and Down presses and by selection, the strip's fit between the
 * buttons, sliding with the panel, hit tests, the marker and click sound, the unlock fade, state
 * and availability refresh, anchors, reset and the objects the controller requires. The expected
 * numbers put the first thumbnail at y = 60 (clip top 40 plus gap 20), 80 pixels tall with a step
 * of 100, and x = 20 to 99.
 */
#include "game/construction/ChooseBuildingPanelController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "game/construction/tests/ChooserTestBed.h"
#include "game/ui/PanelMoveAnimation.h"

namespace Ombrion {
namespace {

class ChooseBuildingPanelControllerTest : public testing::ChooserTestBed {
protected:
    // The top of an entry's normal thumbnail, which shows the entry's scrolled place.
    float ThumbnailTop(int32_t index) const { return chooser->GetEntry(index).normal->GetBounds().top; }
    float Alpha(const kol::RefCounterPtr<kol::TImage>& image) const {
        // Alpha of the image's first sprite, used to follow the unlock cross-fade.
        return image->GetSprite()->GetAlpha(0);
    }
};

// One step of a scroll case: the "Up" or "Down" press as the construction
// screen makes it, the selection of an entry, or frames until the slide ends.
struct ScrollAction {
    // Up is ScrollBy(1) and Down ScrollBy(-1). Settle runs frames until the slide has ended.
    enum Kind { Up, Down, Select, Settle };
    Kind kind;
    // Used only by Select. The other kinds keep -1.
    int32_t index = -1;
};

struct ScrollCase {
    const char* name;
    std::vector<ScrollAction> actions;
    // The scroll target, in entries. It is negative going down, from 0 at the top to -5, where the
    // last five of the ten entries are in view.
    float target;
    int32_t firstVisible;
    bool upGrayed;
    bool downGrayed;
};

constexpr ScrollAction kUp{ScrollAction::Up};
constexpr ScrollAction kDown{ScrollAction::Down};
constexpr ScrollAction kSettle{ScrollAction::Settle};
constexpr ScrollAction SelectEntry(int32_t index) {
    return {ScrollAction::Select, index};
}

TEST_F(ChooseBuildingPanelControllerTest, ScrollsTenEntriesFiveInView) {
    // Selecting an entry out of view scrolls the least that brings it in. For example, the seventh
    // entry (index 6) becomes the last of entries 2 to 6, giving target -2. An entry above the
    // view becomes the first.
    const std::vector<ScrollCase> cases = {
        {"at the start", {}, 0.0f, 0, true, false},
        {"down once", {kDown, kSettle}, -1.0f, 1, false, false},
        {"down five times reaches the end",
         {kDown, kDown, kDown, kDown, kDown, kSettle},
         -5.0f,
         5,
         false,
         true},
        {"down a sixth time stays at the end",
         {kDown, kDown, kDown, kDown, kDown, kDown, kSettle},
         -5.0f,
         5,
         false,
         true},
        {"down then up is back at the top", {kDown, kSettle, kUp, kSettle}, 0.0f, 0, true, false},
        {"up at the top stays there", {kUp, kSettle}, 0.0f, 0, true, false},
        {"the seventh entry becomes the last in view", {SelectEntry(6), kSettle}, -2.0f, 2, false, false},
        {"the tenth entry scrolls to the end", {SelectEntry(9), kSettle}, -5.0f, 5, false, true},
        {"an entry in view scrolls nothing", {SelectEntry(4), kSettle}, 0.0f, 0, true, false},
        {"an entry above the view becomes the first in view",
         {kDown, kDown, kDown, kDown, kSettle, SelectEntry(1), kSettle},
         -1.0f,
         1,
         false,
         false},
        {"the first entry from the end scrolls to the top",
         {SelectEntry(9), kSettle, SelectEntry(0), kSettle},
         0.0f,
         0,
         true,
         false},
        {"a selection during a slide ends in view",
         {kDown, kDown, SelectEntry(1), kSettle},
         -1.0f,
         1,
         false,
         false},
    };
    for (const ScrollCase& scrollCase : cases) {
        SCOPED_TRACE(scrollCase.name);
        MakeChooser();
        for (const ScrollAction& action : scrollCase.actions) {
            switch (action.kind) {
                case ScrollAction::Up:
                    chooser->ScrollBy(1);
                    break;
                case ScrollAction::Down:
                    chooser->ScrollBy(-1);
                    break;
                case ScrollAction::Select:
                    chooser->Select(action.index);
                    break;
                case ScrollAction::Settle:
                    Settle();
                    break;
            }
        }
        // The strip holds ten entries with five in view, so the target stays between 0 and -5 and
        // each Up or Down press moves it by one.
        EXPECT_FLOAT_EQ(chooser->GetScroll().GetTarget(), scrollCase.target);
        EXPECT_EQ(chooser->GetScroll().GetFirstVisible(), scrollCase.firstVisible);
        // Up is greyed only at the top and Down only at the end.
        EXPECT_EQ(IsGrayed("Up"), scrollCase.upGrayed);
        EXPECT_EQ(IsGrayed("Down"), scrollCase.downGrayed);
        const int32_t first = scrollCase.firstVisible;
        // The entry at the settled first visible index must land at the strip's first place,
        // whatever scrolling brought it there.
        EXPECT_FLOAT_EQ(ThumbnailTop(first), kFirstTop)
            << "the first visible entry stands at the top of the strip";
        // The fifth visible entry stands four steps lower.
        EXPECT_FLOAT_EQ(ThumbnailTop(first + 4), kFirstTop + 4 * kStep);
    }
}

TEST_F(ChooseBuildingPanelControllerTest, FitsTheStripBetweenTheButtons) {
    MakeChooser();

    // With five entries in view the expectations give (600 - 80 - 5 × 80) / 6 = 20 between them.
    EXPECT_FLOAT_EQ(chooser->GetGap(), 20.0f);
    EXPECT_FLOAT_EQ(chooser->GetStep(), kStep);
    kol::RefCounterPtr<kol::TPanel> panel;
    ASSERT_TRUE(screen->GetObjects().FindObjectRecursive("DisplaySelection", panel));
    EXPECT_FLOAT_EQ(panel->GetHeight(), 600.0f) << "the panel takes the screen's height";
    const kol::FloatRect clip = chooser->GetClipProjection()->GetWorldView().GetVisibleRect();
    EXPECT_FLOAT_EQ(clip.left, 0.0f);
    // The clip leaves 40 pixels for the button at each end of the 600-pixel panel.
    EXPECT_FLOAT_EQ(clip.top, 40.0f);
    EXPECT_FLOAT_EQ(clip.right, 120.0f);
    EXPECT_FLOAT_EQ(clip.bottom, 560.0f);
    for (int32_t index = 0; index < kBuildings; ++index) {
        const kol::FloatRect bounds = chooser->GetEntry(index).normal->GetBounds();
        EXPECT_FLOAT_EQ(bounds.left, kThumbLeft) << index;
        EXPECT_FLOAT_EQ(bounds.top, kFirstTop + static_cast<float>(index) * kStep) << index;
        // The blueprint and done thumbnails share the normal thumbnail's place.
        EXPECT_FLOAT_EQ(chooser->GetEntry(index).blueprint->GetBounds().top, bounds.top) << index;
        EXPECT_FLOAT_EQ(chooser->GetEntry(index).done->GetBounds().top, bounds.top) << index;
    }
}

TEST_F(ChooseBuildingPanelControllerTest, ReadsTheShownEntriesAndTheSlideSpeed) {
    // Four entries in view and a slide speed of 2 replace the defaults.
    WriteScreen(Panel("<ShowBuildingNum>4</ShowBuildingNum><SlideSpeed>2</SlideSpeed>"));
    MakeScreen();
    chooser = kol::MakeRef<ChooseBuildingPanelController>(*screen, bed.GetStatePtr());

    // With four in view the gap is (600 - 80 - 320) / 5 = 40.
    EXPECT_FLOAT_EQ(chooser->GetGap(), (600.0f - 80.0f - 4 * 80.0f) / 5.0f);
    chooser->Select(5);
    EXPECT_FLOAT_EQ(chooser->GetScroll().GetTarget(), -2.0f) << "the sixth entry is the last of four in view";
    chooser->Update(0.05f);
    // The expected first step moves (4 × distance + 1) × speed entries a second. Here that is (4 ×
    // 2 + 1) × 2 × 0.05 = 0.9 entries.
    EXPECT_NEAR(chooser->GetScroll().GetPosition(), -(2.0f * 4.0f + 1.0f) * 2.0f * 0.05f, 1e-5f);
}

TEST_F(ChooseBuildingPanelControllerTest, EntriesFollowTheSlidingStrip) {
    MakeChooser();
    chooser->ScrollBy(-1);
    chooser->Update(0.05f);

    const float position = chooser->GetScroll().GetPosition();
    // At the default speed the first step is (4 × 1 + 1) × 0.05 = 0.25 entries.
    EXPECT_NEAR(position, -(1.0f * 4.0f + 1.0f) * 0.05f, 1e-5f);
    // A thumbnail follows the fractional position: entry 3 stands at (3 - 0.25) × 100 + 60 = 335.
    EXPECT_NEAR(ThumbnailTop(3), (3.0f + position) * kStep + 20.0f + 40.0f, 1e-4f);
}

TEST_F(ChooseBuildingPanelControllerTest, EntriesSlideWithThePanel) {
    MakeChooser();
    kol::RefCounterPtr<kol::TPanel> panel;
    ASSERT_TRUE(screen->GetObjects().FindObjectRecursive("DisplaySelection", panel));
    // Moving the panel's graphic by its move offset stands in for the panel sliding out. The next
    // Update carries the thumbnails with it.
    panel->GetGraphic()->GetPlacement().positions[PanelMoveAnimation::kMoveOffset] = {-70.0f, 0.0f};
    chooser->Update(0.0f);

    for (const auto& thumbnail :
         {chooser->GetEntry(2).normal, chooser->GetEntry(2).blueprint, chooser->GetEntry(2).done}) {
        EXPECT_FLOAT_EQ(thumbnail->GetBounds().left, kThumbLeft - 70.0f);
        EXPECT_FLOAT_EQ(thumbnail->GetBounds().top, kFirstTop + 2 * kStep) << "the slide is horizontal only";
    }
    // Entry 2 now spans x = -50 to 29, so x = 40 misses it and x = 10 hits it.
    EXPECT_EQ(chooser->HitTest({40, 260}), -1) << "the thumbnail has slid away from the point";
    EXPECT_EQ(chooser->HitTest({10, 260}), 2);
}

TEST_F(ChooseBuildingPanelControllerTest, HitsTheThumbnailsInView) {
    MakeChooser();
    struct Hit {
        const char* name;
        kol::WindowPoint point;
        int32_t entry;
    };
    const std::vector<Hit> hits = {
        {"the first thumbnail", {50, 100}, 0},
        {"the fifth thumbnail's last pixel", {99, 539}, 4},
        {"between two thumbnails", {50, 150}, -1},
        {"left of the thumbnails", {10, 100}, -1},
        {"the sixth thumbnail, out of view", {50, 570}, -1},
        {"outside the panel", {300, 100}, -1},
    };
    for (const Hit& hit : hits) {
        EXPECT_EQ(chooser->HitTest(hit.point), hit.entry) << hit.name;
    }

    chooser->ScrollBy(-1);
    Settle();
    EXPECT_EQ(chooser->HitTest({50, 100}), 1) << "scrolled down by one";
    // After one step down, y = 500 falls in the fifth place of the view, which now holds entry 5.
    EXPECT_EQ(chooser->HitTest({50, 500}), 5);
}

TEST_F(ChooseBuildingPanelControllerTest, SelectionMovesTheMarkerAndClicks) {
    MakeChooser();
    EXPECT_EQ(chooser->GetMarkedEntry(), -1) << "no entry is marked at the start";

    // -1 marks nothing and makes no click.
    chooser->Select(-1);
    EXPECT_EQ(chooser->GetMarkedEntry(), -1);
    EXPECT_EQ(CountSounds("click"), 0);

    chooser->Select(3);
    EXPECT_EQ(chooser->GetMarkedEntry(), 3);
    EXPECT_EQ(CountSounds("click"), 1);
    chooser->Select(0);
    EXPECT_EQ(chooser->GetMarkedEntry(), 0);
    // Marking a new entry unmarks the one marked before.
    EXPECT_FALSE(chooser->GetEntry(3).marked);

    chooser->Deselect();
    EXPECT_EQ(chooser->GetMarkedEntry(), -1);
    EXPECT_NE(
        kol::testing::ThrownMessage([&] { chooser->Select(kBuildings); }).find("No building chooser entry"),
        std::string::npos);
}

TEST_F(ChooseBuildingPanelControllerTest, AnUnlockedEntryFadesToItsBlueprintUnderTheUnlockEffect) {
    // Only the first entry starts with a non-zero state, so entry 1 begins locked.
    MakeChooser("3,0,0,0,0,0,0,0,0,0");
    const ChooseBuildingPanelController::Entry& entry = chooser->GetEntry(1);
    EXPECT_FALSE(chooser->GetUnlockEffect().IsEnabled());

    // The game state changes before UnlockEntry, as the refresh of the entry's look reads it.
    State().GetBuildings().GetBuilding(1).state = Unlocked;
    chooser->UnlockEntry(1);
    EXPECT_TRUE(chooser->GetUnlockEffect().IsEnabled());
    EXPECT_EQ(chooser->GetUnlockEffect().GetParentLink(), entry.normal.Get())
        << "the effect plays over the entry";
    EXPECT_TRUE(entry.available) << "an unlocked building's blueprint can always be played for";
    EXPECT_FLOAT_EQ(Alpha(entry.normal), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(entry.blueprint), 0.0f);

    chooser->Update(0.25f);
    // The cross-fade is linear over one second: after 0.25 s the normal thumbnail is at 0.75 and
    // the blueprint at 0.25.
    EXPECT_FLOAT_EQ(Alpha(entry.normal), 0.75f);
    EXPECT_FLOAT_EQ(Alpha(entry.blueprint), 0.25f);
    chooser->Update(0.5f);
    chooser->Update(0.5f);
    // 1.25 s have passed, past the one-second fade, and the timer stops at zero, not below.
    EXPECT_FLOAT_EQ(entry.fadeTimer, 0.0f);
    EXPECT_NEAR(Alpha(entry.normal), 0.0f, 1e-6f);
    EXPECT_NEAR(Alpha(entry.blueprint), 1.0f, 1e-6f);
    chooser->Update(0.5f);
    EXPECT_NEAR(Alpha(entry.blueprint), 1.0f, 1e-6f) << "the fade ends after one second";
}

TEST_F(ChooseBuildingPanelControllerTest, RefreshGivesEveryEntryItsStateAndAvailability) {
    // The ten entries get the states in the string and the test bed's stones, 6 here, which decide
    // what can be paid for.
    MakeChooser("4,3,3,2,2,1,0,0,0,0", 6);
    struct Look {
        int32_t rule;
        bool available;
    };
    // Entries that still need a blueprint won are not available. Won blueprints and unlocked
    // buildings are. Built and complete ones are not available with 6 stones.
    const std::vector<Look> looks = {{Complete, false},    {Built, false},       {Built, false},
                                     {BlueprintWon, true}, {BlueprintWon, true}, {Unlocked, true},
                                     {Locked, false}};
    for (int32_t index = 0; index < static_cast<int32_t>(looks.size()); ++index) {
        EXPECT_EQ(chooser->GetEntry(index).drawRule, looks[static_cast<size_t>(index)].rule) << index;
        EXPECT_EQ(chooser->GetEntry(index).available, looks[static_cast<size_t>(index)].available) << index;
    }

    State().GetAdventure().SetStonesCount(8);
    State().GetBuildings().GetBuilding(6).state = Unlocked;
    // Refresh rereads both the states and the stone count.
    chooser->Refresh();
    EXPECT_TRUE(chooser->GetEntry(1).available) << "the stones now pay for an upgrade";
    EXPECT_EQ(chooser->GetEntry(6).drawRule, Unlocked);
    // SetStateLook throws when it has no look for the given arguments.
    EXPECT_NE(kol::testing::ThrownMessage([&] { chooser->SetStateLook(5, 0); }).find("no chooser look"),
              std::string::npos);
}

TEST_F(ChooseBuildingPanelControllerTest, AnchorsPointAtTheRightEdgeOfTheThumbnail) {
    MakeChooser();
    struct AnchorCase {
        int32_t index;
        int32_t dy;
    };
    // dy is -1 for the first entry in view, 0 between and 1 for the last. It follows the entry's
    // place in the view, not its index.
    for (const AnchorCase& anchorCase : std::vector<AnchorCase>{{0, -1}, {2, 0}, {4, 1}}) {
        const ChooserAnchor anchor = chooser->GetAnchor(anchorCase.index);
        EXPECT_FLOAT_EQ(anchor.point.x, kThumbLeft + kThumbSize) << anchorCase.index;
        // The anchor stands at the thumbnail's right edge, halfway down.
        EXPECT_FLOAT_EQ(anchor.point.y, ThumbnailTop(anchorCase.index) + kThumbSize / 2) << anchorCase.index;
        EXPECT_EQ(anchor.dx, -1);
        EXPECT_EQ(anchor.dy, anchorCase.dy) << anchorCase.index;
    }
    chooser->Select(6);
    Settle();
    EXPECT_EQ(chooser->GetAnchor(6).dy, 1) << "the selected seventh entry is the last in view";
    EXPECT_EQ(chooser->GetAnchor(2).dy, -1);
}

TEST_F(ChooseBuildingPanelControllerTest, ResetScrollsBackToTheTop) {
    MakeChooser();
    chooser->Select(9);
    Settle();
    chooser->ResetScroll();
    // Up greys as soon as the target returns to the top, before the slide has ended.
    EXPECT_TRUE(IsGrayed("Up"));
    Settle();
    EXPECT_EQ(chooser->GetScroll().GetFirstVisible(), 0);
    EXPECT_FLOAT_EQ(ThumbnailTop(0), kFirstTop);
}

TEST_F(ChooseBuildingPanelControllerTest, RequiresItsObjectsAndSettings) {
    struct Missing {
        std::string panel;
        bool withUnlock;
        const char* message;
    };
    const std::vector<Missing> cases = {
        {Panel(), false, "Unlock"},
        {Panel("", {"Up"}), true, "Up"},
        {Panel("", {"Down"}), true, "Down"},
        {Panel("", {"Samples"}), true, "Samples"},
        {Panel("", {"SelectionBuildingSample"}), true, "SelectionBuildingSample"},
        {Panel("", {"Marker"}), true, "Marker"},
        {Panel("", {"TextOverlay"}), true, "TextOverlay"},
        {Panel("", {"Effect"}), true, "Effect"},
    };
    for (const Missing& missing : cases) {
        WriteScreen(missing.panel, missing.withUnlock);
        MakeScreen();
        const std::string message = kol::testing::ThrownMessage(
            [&] { kol::MakeRef<ChooseBuildingPanelController>(*screen, bed.GetStatePtr()); });
        EXPECT_NE(message.find(missing.message), std::string::npos) << missing.message << ": " << message;
    }
    // A construction screen with no DisplaySelection panel fails first on that panel.
    bed.WriteScreens("<Construction/>");
    MakeScreen();
    EXPECT_NE(kol::testing::ThrownMessage([&] {
                  kol::MakeRef<ChooseBuildingPanelController>(*screen, bed.GetStatePtr());
              }).find("DisplaySelection"),
              std::string::npos);
}

}  // namespace
}  // namespace Ombrion
