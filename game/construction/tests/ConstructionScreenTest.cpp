/*
 * Checks ConstructionScreen, the map of four buildings whose views it owns: picking a building by
 * press or touch within a threshold, zooming its own world projection onto a selected building
 * through ViewAnimator with an eased last fifth and a centre clamped to the world, highlights,
 * construction animations that report finished events, fireworks and building sounds.
 * ConstructionScreenTestBed writes the layout and the states, and RecordedMapEvents, subscribed to
 * the screen, collects picked indices and the count of finished buildings. States are set on the
 * bed before MakeScreen so the new views start from them.
 */
#include "game/construction/ConstructionScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/platform/WorldView.h"
#include "engine/render/PerformanceProfiler.h"
#include "engine/render/Renderer.h"
#include "engine/render/testing/ProfiledFrames.h"
#include "engine/ui/TObjectList.h"
#include "game/construction/BuildingFirework.h"
#include "game/construction/tests/ConstructionScreenTestBed.h"
#include "game/state/BuildingsState.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::ConstructionScreenTestBed;

// Index of the super building, the last of the four.
constexpr int32_t kSuper = 3;

class ConstructionScreenTest : public ::testing::Test {
protected:
    // properties go into the map's layout and fireworkPanel is the firework panel's markup; by
    // default the panel comes from FireworkPanel(2).
    explicit ConstructionScreenTest(
        const std::string& properties = "",
        const std::string& fireworkPanel = ConstructionScreenTestBed::FireworkPanel(2))
        : map(kol::testing::TestRenderer::Recording, properties, fireworkPanel) {}

    // The subscription is renewed with each new screen, so events follow the screen currently
    // held.
    void MakeScreen() {
        screen = map.MakeScreen();
        subscription = kol::EventSubscription(*screen, &events);
    }

    void Advance(float seconds) const { ConstructionScreenTestBed::Advance(*screen, seconds); }

    // Steps of a hundredth of a second until the zoom stands still.
    void SettleZoom() const {
        // At most 1000 steps, 10 seconds of zoom, before the assertion below reports a zoom that
        // never stops.
        for (int step = 0; step < 1000 && screen->GetViewAnimator().GetDirection() != 0; ++step) {
            Advance(0.01f);
        }
        ASSERT_EQ(screen->GetViewAnimator().GetDirection(), 0);
    }

    kol::WorldView& View() const { return screen->GetWorldProjection()->GetWorldView(); }

    kol::FloatPoint ViewCentre() const {
        const kol::FloatRect visible = View().GetVisibleRect();
        return {(visible.left + visible.right) / 2.0f, (visible.top + visible.bottom) / 2.0f};
    }

    // Presses with no sender; only the window coordinates are filled in.
    void Press(int x, int y) const {
        kol::MouseButtonEvent press;
        press.event.x = x;
        press.event.y = y;
        screen->OnMouseDown(nullptr, press);
    }

    // The subscription goes before the screen, so the recorder stops listening before the screen
    // is released.
    ~ConstructionScreenTest() override {
        subscription = {};
        screen.Reset();
    }

    ConstructionScreenTestBed map;
    RefCounterPtr<ConstructionScreen> screen;
    testing::RecordedMapEvents events;
    kol::EventSubscription subscription;
};

TEST_F(ConstructionScreenTest, HoldsOneViewPerBuildingAndItsOwnProjection) {
    MakeScreen();
    ASSERT_EQ(screen->GetBuildingViews().size(), 4u);
    for (int32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(screen->GetBuildingViews()[static_cast<size_t>(index)]->GetIndex(), index);
    }
    EXPECT_TRUE(screen->GetBuildingViews()[kSuper]->IsSuper());
    // The screen zooms a projection of its own, not the context's.
    EXPECT_NE(screen->GetWorldProjection(), map.GetBed().GetContext().GetWorldProjection());
    // 100 is the threshold when the layout sets none.
    EXPECT_FLOAT_EQ(screen->GetSelectionThreshold(), 100.0f);
    EXPECT_EQ(screen->GetSelectedBuilding(), -1);
}

// Without a projection in its layout the map zooms a copy of the context's,
// which every other screen keeps.
TEST(ConstructionScreenProjectionTest, ZoomsACopyOfTheContextsProjection) {
    // The last argument false leaves the projection out of the layout.
    const ConstructionScreenTestBed map(kol::testing::TestRenderer::Recording, "",
                                        ConstructionScreenTestBed::FireworkPanel(2), false);
    const RefCounterPtr<ConstructionScreen> screen = map.MakeScreen();
    const RefCounterPtr<kol::WorldProjection>& shared = map.GetBed().GetContext().GetWorldProjection();
    ASSERT_NE(screen->GetWorldProjection(), shared);
    const kol::FloatRect before = shared->GetWorldView().GetVisibleRect();
    screen->Select(1);
    // 300 steps of 0.01 s, more than a whole eased zoom needs (about 1.73 s).
    for (int step = 0; step < 300; ++step) {
        ConstructionScreenTestBed::Advance(*screen, 0.01f);
    }
    EXPECT_FLOAT_EQ(screen->GetWorldProjection()->GetWorldView().GetZoom(), 2.0f);
    // The context's projection is untouched: the same visible rectangle and zoom 1.
    EXPECT_EQ(shared->GetWorldView().GetVisibleRect(), before);
    EXPECT_FLOAT_EQ(shared->GetWorldView().GetZoom(), 1.0f);
}

// Buildings stand at (100, 150), (200, 200), (300, 250) and (400, 300); the
// threshold is 100. The window shows the world one to one.
TEST_F(ConstructionScreenTest, APressPicksTheNearestBuildingStrictlyWithinTheThreshold) {
    struct Case {
        const char* what;
        int x;
        int y;
        int32_t picked;
    };
    // (100, 249) is 99 from building 0 and picks it, while (100, 250) is exactly 100 and picks
    // none; (180, 180) is about 85 from 0 but 28 from 1; (150, 175) is about 55.9 from both 0 and
    // 1, and (350, 275) equally far from 2 and 3, so ties go to the lower index; (0, 0) is 180
    // from building 0.
    const std::vector<Case> cases = {
        {"on building 0", 100, 150, 0},
        {"nearer to 1 than to 0", 180, 180, 1},
        {"just within the threshold of 0", 100, 249, 0},
        {"exactly at the threshold of 0", 100, 250, -1},
        {"midway between 0 and 1: the lower index", 150, 175, 0},
        {"midway between 2 and 3: the lower index", 350, 275, 2},
        {"far from every building", 700, 50, -1},
        {"the window's corner", 0, 0, -1},
    };
    MakeScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.picked.clear();
        Press(c.x, c.y);
        ASSERT_EQ(events.picked.size(), 1u);
        EXPECT_EQ(events.picked[0], c.picked);
        // PickBuilding on the same point must agree with what the press reported.
        EXPECT_EQ(screen->PickBuilding({static_cast<float>(c.x), static_cast<float>(c.y)}), c.picked);
    }
    // A press picks; only the screen over the map selects.
    EXPECT_EQ(screen->GetSelectedBuilding(), -1);
    EXPECT_EQ(screen->GetViewAnimator().GetDirection(), 0);
    EXPECT_FLOAT_EQ(View().GetZoom(), 1.0f);
}

TEST_F(ConstructionScreenTest, ATouchPicksLikeAPress) {
    MakeScreen();
    kol::TouchInputEvent touch;
    touch.x = 302;
    touch.y = 251;
    // (302, 251) is about 2.2 from building 2; the second call, with no touches, reports nothing,
    // so the list holds one pick.
    screen->OnTouchBegin(nullptr, {touch});
    screen->OnTouchBegin(nullptr, {});
    EXPECT_EQ(events.picked, std::vector<int32_t>{2});
}

class ConstructionScreenThresholdTest : public ConstructionScreenTest {
protected:
    // The layout sets a threshold of 30 instead of the default 100.
    ConstructionScreenThresholdTest()
        : ConstructionScreenTest("<SelectionThreshold>30</SelectionThreshold>") {}
};

TEST_F(ConstructionScreenThresholdTest, TheLayoutSetsTheThreshold) {
    MakeScreen();
    EXPECT_FLOAT_EQ(screen->GetSelectionThreshold(), 30.0f);
    // (129, 150) is 29 from building 0 and picks it, (130, 150) is exactly 30 and does not; (180,
    // 180) is about 28.3 from building 1.
    EXPECT_EQ(screen->PickBuilding({129.0f, 150.0f}), 0);
    EXPECT_EQ(screen->PickBuilding({130.0f, 150.0f}), -1);
    EXPECT_EQ(screen->PickBuilding({180.0f, 180.0f}), 1);
}

// The buildings' images stand right of and below their places: the press is
// measured from, and the view zooms onto, the places moved by the offset.
class ConstructionScreenCentreTest : public ConstructionScreenTest {
protected:
    // An offset of (40, 20) moves building 0's middle to (140, 170) and building 2's to (340,
    // 270).
    ConstructionScreenCentreTest()
        : ConstructionScreenTest("<BuildingCentreOffset>40,20</BuildingCentreOffset>") {}
};

TEST_F(ConstructionScreenCentreTest, APressIsMeasuredFromTheBuildingsMiddle) {
    MakeScreen();
    EXPECT_EQ(screen->PickBuilding({140.0f, 170.0f}), 0);
    // (140, 269) is 99 below building 0's moved middle; (140, 270) is exactly the threshold of
    // 100.
    EXPECT_EQ(screen->PickBuilding({140.0f, 269.0f}), 0);
    EXPECT_EQ(screen->PickBuilding({140.0f, 270.0f}), -1);
    EXPECT_EQ(screen->PickBuilding({240.0f, 220.0f}), 1);
    const kol::FloatPoint window = screen->GetBuildingWindowPosition(2);
    EXPECT_FLOAT_EQ(window.x, 340.0f);
    EXPECT_FLOAT_EQ(window.y, 270.0f);
    screen->Select(1);
    // The zoom target is building 1's place (200, 200) plus the offset.
    EXPECT_FLOAT_EQ(screen->GetViewAnimator().GetTarget().x, 240.0f);
    EXPECT_FLOAT_EQ(screen->GetViewAnimator().GetTarget().y, 220.0f);
}

// With zoom 2 on the 800 x 600 world the fully zoomed view is 400 x 300 and
// its centre stays within (200, 150) to (600, 450).
TEST_F(ConstructionScreenTest, TheFullZoomShowsHalfTheWorldAndNeverPassesItsEdges) {
    struct Case {
        const char* what;
        kol::FloatPoint target;
        kol::FloatPoint centre;
    };
    // Half the zoomed view, 200 by 150, bounds the centre: (50, 300) moves to (200, 300), and
    // (900, -50) is clamped on both axes to (600, 150).
    const std::vector<Case> cases = {
        {"the middle", {400, 300}, {400, 300}},
        {"near the left edge", {50, 300}, {200, 300}},
        {"near the right edge", {790, 310}, {600, 310}},
        {"near the top", {420, 10}, {420, 150}},
        {"near the bottom", {380, 590}, {380, 450}},
        {"the top-left corner", {0, 0}, {200, 150}},
        {"the bottom-right corner", {800, 600}, {600, 450}},
        {"beyond the top-right", {900, -50}, {600, 150}},
        {"the bottom-left corner", {10, 590}, {200, 450}},
    };
    MakeScreen();
    ViewAnimator& animator = screen->GetViewAnimator();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ZoomTo clamps the target at once, before any Advance.
        animator.ZoomTo(c.target);
        EXPECT_FLOAT_EQ(animator.GetTarget().x, c.centre.x);
        EXPECT_FLOAT_EQ(animator.GetTarget().y, c.centre.y);
        SettleZoom();
        const kol::FloatRect visible = View().GetVisibleRect();
        EXPECT_FLOAT_EQ(visible.right - visible.left, 400.0f);
        EXPECT_FLOAT_EQ(visible.bottom - visible.top, 300.0f);
        EXPECT_NEAR(ViewCentre().x, c.centre.x, 1e-3);
        EXPECT_NEAR(ViewCentre().y, c.centre.y, 1e-3);
        EXPECT_GE(visible.left, -1e-3f);
        EXPECT_GE(visible.top, -1e-3f);
        EXPECT_LE(visible.right, 800.0f + 1e-3f);
        EXPECT_LE(visible.bottom, 600.0f + 1e-3f);
        // ResetZoom goes back to zoom 1 and the whole 800 x 600 world without animation, so each
        // case starts out.
        screen->ResetZoom();
        EXPECT_FLOAT_EQ(View().GetZoom(), 1.0f);
        EXPECT_EQ(View().GetVisibleRect(), (kol::FloatRect{0, 0, 800, 600}));
    }
}

// The speed in progress per second at a progress, zooming in or out, with a
// zoom time of 1 s: the last fifth of either way slows down linearly to 1/100.
TEST_F(ConstructionScreenTest, TheLastFifthOfEitherWaySlowsDownToAHundredth) {
    struct Case {
        int32_t direction;
        float progress;
        float speed;
    };
    // Speed is 1 up to progress 0.8, then 1 - (p - 0.8) / 0.2 × 0.99: at 0.9 that is 0.505, at
    // 0.99 it is 0.0595. Zooming out mirrors it with 1 - p, so 0.1 and 0.01 match 0.9 and 0.99.
    const std::vector<Case> cases = {
        {1, 0.5f, 1.0f},  {1, 0.8f, 1.0f},  {1, 0.9f, 0.505f},  {1, 0.99f, 0.0595f},
        {-1, 0.5f, 1.0f}, {-1, 0.2f, 1.0f}, {-1, 0.1f, 0.505f}, {-1, 0.01f, 0.0595f},
    };
    MakeScreen();
    ViewAnimator& animator = screen->GetViewAnimator();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.direction) + " at " + ::testing::PrintToString(c.progress));
        screen->ResetZoom();
        animator.ZoomTo({400, 300});
        if (c.direction > 0) {
            // The first step runs at full speed.
            Advance(c.progress);
        } else {
            // The way out starts from a finished zoom-in at progress 1, and one step of 1 -
            // progress at full speed reaches the progress asked for.
            SettleZoom();
            animator.ZoomOut(false);
            Advance(1.0f - c.progress);
        }
        ASSERT_EQ(animator.GetDirection(), c.direction);
        ASSERT_NEAR(animator.GetProgress(), c.progress, 1e-5);
        const float before = animator.GetProgress();
        // One millisecond measures the speed at that progress.
        Advance(0.001f);
        const float speed = std::fabs(animator.GetProgress() - before) / 0.001f;
        EXPECT_NEAR(speed, c.speed, 2e-3);
    }
}

// Four fifths at full speed, then the eased fifth: 0.2 / 0.99 x ln 100 s.
TEST_F(ConstructionScreenTest, AWholeZoomTakesTheEasedTime) {
    MakeScreen();
    ViewAnimator& animator = screen->GetViewAnimator();
    animator.ZoomTo({400, 300});
    float seconds = 0.0f;
    while (animator.GetDirection() != 0 && seconds < 5.0f) {
        Advance(0.001f);
        seconds += 0.001f;
    }
    // In the eased fifth the remaining way u shrinks at 0.01 + 4.95 u, so it takes (1 / 4.95) ×
    // ln(1 / 0.01) = 0.2 / 0.99 × ln 100 ≈ 0.93 s, about 1.73 s in all.
    const float expected = 0.8f + 0.2f / 0.99f * std::log(100.0f);
    EXPECT_NEAR(seconds, expected, 0.01f);
    EXPECT_FLOAT_EQ(animator.GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(View().GetZoom(), 2.0f);
}

TEST_F(ConstructionScreenTest, SelectingASecondBuildingZoomsOutThenInOntoIt) {
    MakeScreen();
    ViewAnimator& animator = screen->GetViewAnimator();
    screen->Select(1);
    EXPECT_EQ(screen->GetSelectedBuilding(), 1);
    EXPECT_EQ(animator.GetDirection(), 1) << "out already: the zoom-in starts at once";
    SettleZoom();
    // The centre (200, 200) lies inside the clamp range, so the view centres exactly on building
    // 1.
    EXPECT_NEAR(ViewCentre().x, 200.0f, 1e-3);
    EXPECT_NEAR(ViewCentre().y, 200.0f, 1e-3);

    screen->Select(2);
    EXPECT_EQ(screen->GetSelectedBuilding(), 2);
    // A second building reverses the zoom first: direction -1 while the selection already names
    // building 2.
    EXPECT_EQ(animator.GetDirection(), -1);
    std::vector<float> zooms;
    // Stops once the zoom has ended fully in, at progress 1 with direction 0, or after 1000 steps.
    for (int step = 0; step < 1000 && !(animator.GetDirection() == 0 && animator.GetProgress() == 1.0f);
         ++step) {
        Advance(0.01f);
        zooms.push_back(View().GetZoom());
    }
    // Down to the whole map, then up again onto building 2.
    const auto lowest = std::min_element(zooms.begin(), zooms.end());
    EXPECT_FLOAT_EQ(*lowest, 1.0f);
    // The zoom falls without rising until its lowest point, then rises without falling.
    EXPECT_TRUE(std::is_sorted(zooms.begin(), lowest, std::greater<>()));
    EXPECT_TRUE(std::is_sorted(lowest, zooms.end()));
    EXPECT_FLOAT_EQ(View().GetZoom(), 2.0f);
    EXPECT_NEAR(ViewCentre().x, 300.0f, 1e-3);
    EXPECT_NEAR(ViewCentre().y, 250.0f, 1e-3);

    // The same building again: deselected, out, and out it stays.
    screen->Select(2);
    // Selecting the selected building again deselects it, and the zoom-out leaves progress at 0.
    EXPECT_EQ(screen->GetSelectedBuilding(), -1);
    SettleZoom();
    EXPECT_FLOAT_EQ(View().GetZoom(), 1.0f);
    EXPECT_EQ(animator.GetProgress(), 0.0f);
}

TEST_F(ConstructionScreenTest, DeselectingZoomsOutAnimatedOrAtOnce) {
    MakeScreen();
    ViewAnimator& animator = screen->GetViewAnimator();
    screen->Select(0);
    SettleZoom();
    screen->Deselect(false);
    EXPECT_EQ(screen->GetSelectedBuilding(), -1);
    // Deselect(false) animates the way out and plays one "zoomout" sound.
    EXPECT_EQ(animator.GetDirection(), -1);
    SettleZoom();
    EXPECT_FLOAT_EQ(View().GetZoom(), 1.0f);

    EXPECT_EQ(map.CountSounds("zoomout"), 1);

    screen->Select(0);
    SettleZoom();
    screen->Deselect(true);
    EXPECT_EQ(map.CountSounds("zoomout"), 1) << "no sound for the zoom-out at once";
    // Deselect(true) goes straight out: no animation left running and the full world in view.
    EXPECT_EQ(animator.GetDirection(), 0);
    EXPECT_FLOAT_EQ(View().GetZoom(), 1.0f);
    EXPECT_EQ(View().GetVisibleRect(), (kol::FloatRect{0, 0, 800, 600}));
}

// While the zoom runs, the renderer's unnamed check watches the frames: slow
// ones then fail it. Before and after the zoom nobody watches.
TEST_F(ConstructionScreenTest, APerformanceCheckWatchesTheZoomOnly) {
    MakeScreen();
    kol::PerformanceProfiler& profiler = map.GetBed().GetContext().GetRenderer()->GetProfiler();
    // Frames recorded before any selection; the returned time is fed into the next recording.
    double time = kol::testing::RecordProfiledFrames(profiler, 40, 0.05, 0.0);
    EXPECT_FALSE(profiler.HasCheck(""));
    screen->Select(1);
    SettleZoom();
    time = kol::testing::RecordProfiledFrames(profiler, 40, 0.05, time);
    EXPECT_FALSE(profiler.HasCheck("")) << "the check ended with the zoom";

    screen->Deselect(false);
    kol::testing::RecordProfiledFrames(profiler, 40, 0.05, time);
    // No Advance has run since Deselect(false), so the zoom-out is still going and the unnamed
    // check is present.
    EXPECT_TRUE(profiler.HasCheck(""));
}

// A deselection before the zoom-in has moved must not leave it to run on
// onto no building.
TEST_F(ConstructionScreenTest, ADeselectionBeforeTheZoomInMovesKeepsTheViewOut) {
    MakeScreen();
    screen->Select(1);
    // Deselected in the same frame as the selection, before any Advance.
    screen->Deselect(false);
    Advance(0.5f);
    EXPECT_EQ(screen->GetViewAnimator().GetDirection(), 0);
    EXPECT_FLOAT_EQ(View().GetZoom(), 1.0f);
}

// The buildings' own states decide the highlight once the view is out.
TEST_F(ConstructionScreenTest, SelectingLightsUpWhatCanBeDoneNext) {
    struct Case {
        int32_t index;
        int32_t state;
        bool lit;
    };
    // The super building lights up when Complete or BlueprintWon but not when Built; normal
    // buildings light up when Unlocked or BlueprintWon.
    const std::vector<Case> cases = {
        {0, Locked, false},   {0, Unlocked, true},    {1, BlueprintWon, true},  {1, Built, false},
        {2, Complete, false}, {kSuper, Built, false}, {kSuper, Complete, true}, {kSuper, BlueprintWon, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.index) + " in state " + ::testing::PrintToString(c.state));
        // The state is set before each new screen so its views start from it.
        map.SetBuildingState(c.index, c.state);
        MakeScreen();
        screen->Select(c.index);
        EXPECT_EQ(screen->HasHighlight(c.index), c.lit);
    }
}

TEST_F(ConstructionScreenTest, TwoBuildingsFinishingReportTwoEvents) {
    map.SetBuildingState(0, Built);
    map.SetBuildingState(1, Complete);
    MakeScreen();
    screen->SetBuildingState(Built, 0, true);
    screen->AddPending(0);
    screen->SetBuildingState(Complete, 1, true);
    screen->AddPending(1);
    EXPECT_TRUE(screen->HasPendingBuildings());
    // Both animations have 6 frames at 10 a second.
    for (int step = 0; step < 5; ++step) {
        // Five steps are 0.5 s, short of the 0.6 s the animations take, so none has finished.
        Advance(0.1f);
    }
    EXPECT_EQ(events.finished, 0);
    EXPECT_TRUE(screen->HasPendingBuildings());
    for (int step = 0; step < 3; ++step) {
        // Three more steps pass 0.6 s and both report; a further step adds no event.
        Advance(0.1f);
    }
    EXPECT_EQ(events.finished, 2);
    EXPECT_FALSE(screen->HasPendingBuildings());
    Advance(0.1f);
    EXPECT_EQ(events.finished, 2);
}

TEST_F(ConstructionScreenTest, AnIndexWithoutAViewIsRefused) {
    MakeScreen();
    // The map has views 0 to 3, so 4 and -1 throw std::out_of_range.
    EXPECT_THROW(screen->AddPending(4), std::out_of_range);
    EXPECT_THROW(screen->SetBuildingState(Built, -1, false), std::out_of_range);
    EXPECT_FALSE(screen->HasPendingBuildings());
    screen->Select(2);
    EXPECT_THROW(screen->Select(4), std::out_of_range);
    EXPECT_EQ(screen->GetSelectedBuilding(), 2) << "the selection stays";
    EXPECT_THROW(screen->StartHighlight(7), std::out_of_range);
    // StartHighlight accepts -1 without throwing and lights nothing.
    screen->StartHighlight(-1);
    EXPECT_FALSE(screen->HasHighlight(-1));
}

TEST_F(ConstructionScreenTest, BuildingOrUpgradingEndsTheBuildingsHighlight) {
    map.SetBuildingState(0, BlueprintWon);
    MakeScreen();
    screen->StartHighlight(0);
    screen->StartHighlight(1);
    // Building 0 gets an animated construction, building 1 is set without animation.
    screen->SetBuildingState(Built, 0, true);
    screen->SetBuildingState(Built, 1, false);
    Advance(0.1f);
    EXPECT_FALSE(screen->HasHighlight(0));
    EXPECT_TRUE(screen->HasHighlight(1)) << "a building shown without construction keeps its highlight";
}

TEST_F(ConstructionScreenTest, TheStaticViewsFollowTheStates) {
    for (const auto& [index, state] : std::vector<std::pair<int32_t, int32_t>>{
             {0, Complete}, {1, Built}, {2, BlueprintWon}, {kSuper, Complete}}) {
        map.SetBuildingState(index, state);
    }
    MakeScreen();
    const auto& views = screen->GetBuildingViews();
    // A complete normal building shows its gold image instead of the built one, the complete super
    // building shows its built image, and a BlueprintWon building shows no built image.
    EXPECT_TRUE(views[0]->GetGoldImage());
    EXPECT_FALSE(views[0]->GetBuiltImage());
    EXPECT_TRUE(views[1]->GetBuiltImage());
    EXPECT_FALSE(views[1]->GetGoldImage());
    EXPECT_FALSE(views[2]->GetBuiltImage());
    EXPECT_TRUE(views[kSuper]->GetBuiltImage());
    // States set on the bed start no building animation.
    for (const auto& view : views) {
        EXPECT_FALSE(view->GetBuildingAnimation());
    }
}

TEST_F(ConstructionScreenTest, TheFireworkRisesOverTheSelectedBuildingUntilItsSparksEnd) {
    MakeScreen();
    // The first firework is launched with nothing selected and sits at (0, 0); the second rises
    // over building 2 at (300, 250).
    screen->LaunchFirework();
    screen->Select(2);
    screen->LaunchFirework();
    ASSERT_EQ(screen->GetFireworks().size(), 2u);
    const auto& atOrigin = dynamic_cast<const BuildingFirework&>(*screen->GetFireworks()[0]);
    const auto& overBuilding = dynamic_cast<const BuildingFirework&>(*screen->GetFireworks()[1]);
    ASSERT_NE(overBuilding.GetPanel(), nullptr);
    const kol::FloatPoint origin = atOrigin.GetPanel()->GetGraphic()->GetPlacement().positions[0];
    const kol::FloatPoint place = overBuilding.GetPanel()->GetGraphic()->GetPlacement().positions[0];
    EXPECT_EQ(origin, (kol::FloatPoint{0, 0}));
    EXPECT_EQ(place, (kol::FloatPoint{300, 250}));
    EXPECT_TRUE(overBuilding.GetPanel()->IsEnabled());
    // The sparks play half a second.
    Advance(0.3f);
    // At 0.3 s both are still alive; five more steps of 0.1 s pass the half second and the list
    // empties.
    EXPECT_EQ(screen->GetFireworks().size(), 2u);
    for (int step = 0; step < 5; ++step) {
        Advance(0.1f);
    }
    EXPECT_TRUE(screen->GetFireworks().empty());
}

class ConstructionScreenEmptyFireworkTest : public ConstructionScreenTest {
protected:
    // The panel comes from FireworkPanel(0); a firework still gets a panel from it but dies at its
    // first update.
    ConstructionScreenEmptyFireworkTest()
        : ConstructionScreenTest("", ConstructionScreenTestBed::FireworkPanel(0)) {}
};

TEST_F(ConstructionScreenEmptyFireworkTest, AFireworkWithoutEmittersDiesAtItsFirstUpdate) {
    MakeScreen();
    screen->LaunchFirework();
    ASSERT_EQ(screen->GetFireworks().size(), 1u);
    EXPECT_NE(dynamic_cast<const BuildingFirework&>(*screen->GetFireworks()[0]).GetPanel(), nullptr);
    Advance(0.01f);
    EXPECT_TRUE(screen->GetFireworks().empty());
}

class ConstructionScreenNoFireworkTest : public ConstructionScreenTest {
protected:
    // An empty firework panel string leaves the layout without one.
    ConstructionScreenNoFireworkTest() : ConstructionScreenTest("", "") {}
};

TEST_F(ConstructionScreenNoFireworkTest, WithoutTheFireworkPanelAFireworkIsDead) {
    MakeScreen();
    // Made directly at (10, 10): without the panel it has no panel and is dead from the start, yet
    // Update and Draw are still called on it.
    const auto firework = kol::MakeRef<BuildingFirework>(*screen, kol::FloatPoint{10, 10});
    EXPECT_EQ(firework->GetPanel(), nullptr);
    EXPECT_FALSE(firework->IsAlive());
    firework->Update(0.1f);
    firework->Draw();
    screen->LaunchFirework();
    // A firework launched on this screen is dropped at the first Advance.
    Advance(0.01f);
    EXPECT_TRUE(screen->GetFireworks().empty());
}

// Zoomed onto building 1 at (200, 200) the view shows (0, 50) to (400, 350)
// twice as large.
TEST_F(ConstructionScreenTest, BuildingPositionsInTheWindowFollowTheZoom) {
    MakeScreen();
    // With nothing selected the selected position comes back as (0, 0).
    EXPECT_EQ(screen->GetSelectedBuildingPosition(true), (kol::FloatPoint{0, 0}));
    EXPECT_EQ(screen->GetBuildingWindowPosition(0), (kol::FloatPoint{100, 150}));
    screen->Select(1);
    SettleZoom();
    EXPECT_EQ(screen->GetSelectedBuildingPosition(false), (kol::FloatPoint{200, 200}));
    EXPECT_EQ(screen->GetSelectedBuildingPosition(true), (kol::FloatPoint{400, 300}));
    // Window point = (world - visible top-left) × 2: building 0 at (100, 150) gives ((100 - 0) ×
    // 2, (150 - 50) × 2) = (200, 200), and building 1 gives (400, 300).
    EXPECT_EQ(screen->GetBuildingWindowPosition(0), (kol::FloatPoint{200, 200}));
    // A press follows the zoom too: window (200, 200) is building 0's place.
    Press(200, 200);
    EXPECT_EQ(events.picked, std::vector<int32_t>{0});
}

TEST_F(ConstructionScreenTest, StoppingTheBuildingSoundsLetsThemGo) {
    map.SetBuildingState(0, Built);
    MakeScreen();
    screen->SetBuildingState(Built, 0, true);
    screen->SetBuildingState(Built, 1, true);
    // Only building 0 is pending; building 1 plays its sound without being pending.
    screen->AddPending(0);
    const RefCounterPtr<kol::CadiSound> pending = screen->GetBuildingViews()[0]->GetSound();
    ASSERT_TRUE(pending);
    screen->PauseBuildingSounds();
    screen->ResumeBuildingSounds();
    // Pause and Resume first, then Stop, which stops the pending sound and drops it from the view.
    screen->StopBuildingSounds();
    EXPECT_TRUE(pending->IsStopped());
    EXPECT_FALSE(screen->GetBuildingViews()[0]->GetSound());
    EXPECT_TRUE(screen->GetBuildingViews()[1]->GetSound()) << "only the pending buildings' sounds";
}

// Four buildings rising at once, their frames still loading, when the map goes.
TEST_F(ConstructionScreenTest, GoesAtOnceWhileItsViewsLoadTheirFrames) {
    for (int32_t index = 0; index < 4; ++index) {
        map.SetBuildingState(index, Built);
    }
    MakeScreen();
    for (int32_t index = 0; index < 4; ++index) {
        screen->SetBuildingState(Built, index, true);
        screen->AddPending(index);
        ASSERT_TRUE(screen->GetBuildingViews()[static_cast<size_t>(index)]->GetBuildingAnimation());
    }
    // The recorder unsubscribes before the screen goes, while all four views are still loading;
    // the teardown must report no finished building.
    subscription = {};
    screen.Reset();
    EXPECT_EQ(events.finished, 0);
}

}  // namespace
}  // namespace Ombrion
