/*
 * Checks how a WorldProjection fits a world rectangle into a window size: keep-aspect modes and
 * their limits, kept answers and change notices, failures, nested viewports, point mapping, view
 * offset and zoom, graphics-set margins and scale, settings and copies. Compute fills the world
 * rectangle and the window rectangle it is drawn into, and returns whether it succeeded. SetRect
 * and SetKeepAspectRatio, reached through the projection's WorldView and Viewport, notify
 * registered sinks. Some tests set the current graphics set, which the constructors then read.
 */
#include "engine/platform/WorldProjection.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/platform/testing/TestWindow.h"

namespace kol {

// Declared in kol so that gtest finds them by argument lookup for failure messages.
std::ostream& operator<<(std::ostream& out, const FloatRect& rect) {
    return out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

std::ostream& operator<<(std::ostream& out, const WorldMapping& mapping) {
    return out << "world " << mapping.world << " window " << mapping.window;
}

namespace {

constexpr FloatRect kWorld{0, 0, 1024, 768};
// What GetMapping answers for both rectangles when the window's size cannot be computed.
constexpr FloatRect kUnit{0, 0, 1, 1};

// A window that only has a video mode.
class ChangeRecorder : public WorldProjectionEventSink {
public:
    // Stores each notice as its integer value, in arrival order.
    void OnWorldProjectionChanged(WorldProjection* /*sender*/, WorldProjectionChange change) override {
        changes.push_back(static_cast<int>(change));
    }
    std::vector<int> changes;
};

// Still returns what Compute filled on failure, so the comparison shows those values.
WorldMapping Computed(WorldProjection& projection, IntSize size) {
    WorldMapping mapping;
    EXPECT_TRUE(projection.Compute(size, mapping.world, mapping.window));
    return mapping;
}

RefCounterPtr<WorldProjection> MakeProjection(KeepAspectRatio mode, const FloatRect& world = kWorld) {
    auto projection = MakeRef<WorldProjection>(world);
    projection->GetViewport().SetKeepAspectRatio(mode);
    return projection;
}

RefCounterPtr<SettingsNode> ParseSettings(const std::string& xml) {
    return RefCounterPtr<SettingsNode>(new SettingsNode({testing::ParseXml(xml)}, nullptr));
}

// Stripes at 1280 by 1024 scales by 1.25 to 960 rows, leaving (1024 − 960) / 2 = 32 above and
// below. At 1365 by 768 the bars are 170.5, rounded to 171. Cut keeps 768 × 1.25 = 960 units of
// width, cutting 32 per side, or 576 rows at 1280 by 720, cutting 96. CutX and CutY cut only along
// their own axis and otherwise stretch the whole world.
TEST(WorldProjectionTest, KeepAspectModesFitTheWorldAndTheWindowToEachOther) {
    const struct {
        KeepAspectRatio mode;
        IntSize window;
        WorldMapping expected;
    } cases[] = {
        {KeepAspectRatio::Scale, {1280, 1024}, {kWorld, {0, 0, 1280, 1024}}},
        {KeepAspectRatio::Stripes, {1280, 1024}, {kWorld, {0, 32, 1280, 992}}},
        // A window fitted to a desktop, a fraction of a pixel off the world's shape: no bars.
        {KeepAspectRatio::Stripes, {965, 724}, {kWorld, {0, 0, 965, 724}}},
        {KeepAspectRatio::Stripes, {1365, 768}, {kWorld, {171, 0, 1195, 768}}},
        {KeepAspectRatio::Cut, {1280, 1024}, {{32, 0, 992, 768}, {0, 0, 1280, 1024}}},
        {KeepAspectRatio::CutX, {1280, 1024}, {{32, 0, 992, 768}, {0, 0, 1280, 1024}}},
        {KeepAspectRatio::CutY, {1280, 1024}, {kWorld, {0, 0, 1280, 1024}}},
        {KeepAspectRatio::Cut, {1280, 720}, {{0, 96, 1024, 672}, {0, 0, 1280, 720}}},
        {KeepAspectRatio::CutY, {1280, 720}, {{0, 96, 1024, 672}, {0, 0, 1280, 720}}},
        {KeepAspectRatio::CutX, {1280, 720}, {kWorld, {0, 0, 1280, 720}}},
        // Close enough: one unit per pixel, centred on the world's centre.
        {KeepAspectRatio::Window, {1280, 720}, {{-128, 24, 1152, 744}, {0, 0, 1280, 720}}},
        // The height differs by 0.21875, not below 0.2: the fallback "cut" applies.
        {KeepAspectRatio::Window, {800, 600}, {kWorld, {0, 0, 800, 600}}},
        {KeepAspectRatio::Window, {960, 704}, {{32, 32, 992, 736}, {0, 0, 960, 704}}},
    };
    // Window at 1280 by 720 keeps one unit a pixel around (512, 384): left is 512 − 640 = −128 and
    // top is 384 − 360 = 24. At 960 by 704 the differences are 0.0625 and about 0.083, giving 32
    // to 992 and 32 to 736.
    for (const auto& c : cases) {
        const RefCounterPtr<WorldProjection> projection = MakeProjection(c.mode);
        EXPECT_EQ(Computed(*projection, c.window), c.expected)
            << FormatKeepAspectRatio(c.mode) << " " << c.window.width << "x" << c.window.height;
    }
}

// 800 by 600 against 1024 by 768 differs by 0.21875 on both axes. With the limit on, 0.3 passes
// and 0.2 fails, so the fallback runs, and any of the three fallbacks shows the whole world
// because the shapes match. Without the limit, or with 0.25, the 800 by 600 world is centred at
// (112, 84). Alignment 0 puts it at the origin and alignment 1 at (1024 − 800, 768 − 600) = (224,
// 168).
TEST(WorldProjectionTest, WindowModeFallsBackOnlyToAFittingModeAndLinesUpTheAlignmentPoint) {
    const struct {
        const char* what;
        AspectRatioParams params;
        WorldMapping expected;
    } cases[] = {
        {"stripes", {true, 0.3f, 0.2f, KeepAspectRatio::Stripes}, {kWorld, {0, 0, 800, 600}}},
        {"scale fallback", {true, 0.3f, 0.2f, KeepAspectRatio::Scale}, {kWorld, {0, 0, 800, 600}}},
        {"window fallback", {true, 0.3f, 0.2f, KeepAspectRatio::Window}, {kWorld, {0, 0, 800, 600}}},
        {"no limit", {false, 0.3f, 0.2f, KeepAspectRatio::Cut}, {{112, 84, 912, 684}, {0, 0, 800, 600}}},
        {"limits wide enough",
         {true, 0.3f, 0.25f, KeepAspectRatio::Cut},
         {{112, 84, 912, 684}, {0, 0, 800, 600}}},
        {"top left aligned",
         {false, 0.3f, 0.2f, KeepAspectRatio::Cut, 0.0f, 0.0f},
         {{0, 0, 800, 600}, {0, 0, 800, 600}}},
        {"bottom right aligned",
         {false, 0.3f, 0.2f, KeepAspectRatio::Cut, 1.0f, 1.0f},
         {{224, 168, 1024, 768}, {0, 0, 800, 600}}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<WorldProjection> projection = MakeProjection(KeepAspectRatio::Window);
        projection->GetViewport().SetAspectRatioParams(c.params);
        EXPECT_EQ(Computed(*projection, {800, 600}), c.expected) << c.what;
    }

    // A fallback that fits shows: stripes in a window of another shape.
    const RefCounterPtr<WorldProjection> wide = MakeProjection(KeepAspectRatio::Window);
    wide->GetViewport().SetAspectRatioParams({true, 0.3f, 0.2f, KeepAspectRatio::Stripes});
    EXPECT_EQ(Computed(*wide, {1600, 600}), (WorldMapping{kWorld, {400, 0, 1200, 600}}));
}

// Unknown text, any other letter case, empty text or padded text parses as Scale.
TEST(WorldProjectionTest, KeepAspectTextsAreExactAndCaseSensitive) {
    for (const KeepAspectRatio mode :
         {KeepAspectRatio::Scale, KeepAspectRatio::Stripes, KeepAspectRatio::Cut, KeepAspectRatio::CutX,
          KeepAspectRatio::CutY, KeepAspectRatio::Window}) {
        EXPECT_EQ(ParseKeepAspectRatio(FormatKeepAspectRatio(mode)), mode) << FormatKeepAspectRatio(mode);
    }
    EXPECT_EQ(FormatKeepAspectRatio(KeepAspectRatio::CutX), "cutx");
    for (const char* text : {"Cut", "", "cut ", "STRIPES", "windows"}) {
        EXPECT_EQ(ParseKeepAspectRatio(text), KeepAspectRatio::Scale) << text;
    }
}

// The answer for the last window size is kept. CopyFieldsFrom changes the view without a notice,
// so the same size still answers the old world while a new size sees 640 by 480. SetRect and then
// SetKeepAspectRatio notify as 1 and 2 and drop the kept answer. Stripes puts the 100 by 100 world
// into 768 square pixels with 128 pixel bars.
TEST(WorldProjectionTest, TheAnswerForOneWindowSizeIsKeptUntilTheSizeOrTheProjectionChanges) {
    const RefCounterPtr<WorldProjection> projection = MakeProjection(KeepAspectRatio::Scale);
    ChangeRecorder recorder;
    projection->AddSink(&recorder);
    const WorldMapping first = Computed(*projection, {1280, 1024});

    // A view change that nobody is told of: the kept answer stands for the same size.
    WorldProjection other(FloatRect{0, 0, 640, 480});
    projection->GetWorldView().CopyFieldsFrom(other.GetWorldView());
    EXPECT_EQ(Computed(*projection, {1280, 1024}), first);
    // Another size computes afresh and sees the change.
    EXPECT_EQ(Computed(*projection, {1024, 768}), (WorldMapping{{0, 0, 640, 480}, {0, 0, 1024, 768}}));

    // A reported change drops the kept answer and tells the listeners what changed.
    projection->GetWorldView().SetRect(FloatRect{0, 0, 100, 100});
    EXPECT_EQ(Computed(*projection, {1024, 768}), (WorldMapping{{0, 0, 100, 100}, {0, 0, 1024, 768}}));
    projection->GetViewport().SetKeepAspectRatio(KeepAspectRatio::Stripes);
    EXPECT_EQ(Computed(*projection, {1024, 768}), (WorldMapping{{0, 0, 100, 100}, {128, 0, 896, 768}}));
    EXPECT_EQ(recorder.changes, (std::vector<int>{1, 2}));
    // The recorder is local and is removed before it goes out of scope.
    projection->RemoveSink(&recorder);
}

// A failed Compute returns false and fills the outputs with the last success, which is the 800 by
// 600 answer. Window areas are fractions of the window: 0.5 to 1.5 of 800 pixels clips to
// 400..800, and the world is cut in the same proportion to 0..512.
TEST(WorldProjectionTest, FailuresAnswerTheLastSuccessAndTheMappingFallsBackToTheUnitSquare) {
    const RefCounterPtr<WorldProjection> projection = MakeProjection(KeepAspectRatio::Scale);
    const WorldMapping good = Computed(*projection, {800, 600});

    WorldMapping answer;
    for (const IntSize size : {IntSize{0, 600}, IntSize{800, -1}}) {
        EXPECT_FALSE(projection->Compute(size, answer.world, answer.window));
        EXPECT_EQ(answer, good);
    }
    EXPECT_EQ(projection->GetMapping(testing::TestWindow(VideoMode{0, 0, 32})), (WorldMapping{kUnit, kUnit}));
    EXPECT_EQ(projection->GetMapping(testing::TestWindow(VideoMode{800, 600, 32})), good);

    // A viewport wholly outside the window.
    projection->GetViewport().SetWindowArea(FloatRect{1, 0, 2, 1});
    EXPECT_FALSE(projection->Compute({800, 600}, answer.world, answer.window));
    EXPECT_EQ(answer, good);

    // An empty world.
    projection->GetViewport().SetWindowArea(FloatRect{0, 0, 0.5f, 1});
    projection->GetWorldView().SetRect(FloatRect{10, 10, 10, 20});
    EXPECT_FALSE(projection->Compute({800, 600}, answer.world, answer.window));

    // A window area that reaches out of the window is clipped, and so is the world it shows.
    projection->GetWorldView().SetRect(kWorld);
    projection->GetViewport().SetWindowArea(FloatRect{0.5f, 0, 1.5f, 1});
    EXPECT_EQ(Computed(*projection, {800, 600}), (WorldMapping{{0, 0, 512, 768}, {400, 0, 800, 600}}));
}

// A panel maps a rectangle of its parent's world through the parent's answer. At 1.25 pixels a
// unit, x 512..1024 becomes 640..1280, and y becomes 32 + 384 × 1.25 = 512 to 992. The inner panel
// gets 6.4 by 4.8 pixels per panel unit, so its area starts at (640 + 320, 512 + 240) = (960,
// 752). Under Scale the parent's y scale becomes 1024 / 768, which moves the two tops to 512 and
// 768.
TEST(WorldProjectionTest, ANestedViewportDrawsIntoTheAreaOfItsParentsWorldAndFollowsTheParent) {
    const RefCounterPtr<WorldProjection> parent = MakeProjection(KeepAspectRatio::Stripes);
    const RefCounterPtr<WorldProjection> panel =
        MakeProjection(KeepAspectRatio::Scale, FloatRect{0, 0, 100, 100});
    panel->GetViewport().SetParentArea(parent, FloatRect{512, 384, 1024, 768});
    EXPECT_FALSE(panel->GetViewport().IsWholeWindow());

    // The parent draws its world into (0, 32, 1280, 992), 1.25 pixels a unit.
    EXPECT_EQ(Computed(*panel, {1280, 1024}), (WorldMapping{{0, 0, 100, 100}, {640, 512, 1280, 992}}));

    // Nested panels keep following their parents.
    const RefCounterPtr<WorldProjection> inner =
        MakeProjection(KeepAspectRatio::Scale, FloatRect{0, 0, 10, 10});
    inner->GetViewport().SetParentArea(panel, FloatRect{50, 50, 100, 100});
    EXPECT_EQ(Computed(*inner, {1280, 1024}), (WorldMapping{{0, 0, 10, 10}, {960, 752, 1280, 992}}));

    // The parent's change reaches the panels at the same window size.
    parent->GetViewport().SetKeepAspectRatio(KeepAspectRatio::Scale);
    EXPECT_EQ(Computed(*panel, {1280, 1024}), (WorldMapping{{0, 0, 100, 100}, {640, 512, 1280, 1024}}));
    EXPECT_EQ(Computed(*inner, {1280, 1024}), (WorldMapping{{0, 0, 10, 10}, {960, 768, 1280, 1024}}));

    // A failing parent, or none, fails the panel.
    WorldMapping answer;
    parent->GetViewport().SetWindowArea(FloatRect{2, 2, 3, 3});
    EXPECT_FALSE(panel->Compute({1280, 1024}, answer.world, answer.window));
    panel->GetViewport().SetParentArea(nullptr, FloatRect{0, 0, 10, 10});
    EXPECT_FALSE(panel->Compute({1280, 1024}, answer.world, answer.window));
}

// Cut shows 960 by 768 units on 1280 by 1024 pixels, 4/3 pixels a unit, so (640, 512) maps to 32 +
// 640 × 0.75 = 512 and 384. On the way back, (32.6, 0.6) gives 0.8 pixels, which becomes 0. (31.1,
// −1.0) gives about −1.2 and −1.33, and both become −1.
TEST(WorldProjectionTest, WindowPointsMapIntoTheWorldAndBack) {
    const RefCounterPtr<WorldProjection> projection = MakeProjection(KeepAspectRatio::Cut);
    const WorldMapping mapping = Computed(*projection, {1280, 1024});
    ASSERT_EQ(mapping, (WorldMapping{{32, 0, 992, 768}, {0, 0, 1280, 1024}}));
    const FloatPoint world = MapWindowToWorld(WindowPoint{640, 512}, mapping);
    EXPECT_FLOAT_EQ(world.x, 512);
    EXPECT_FLOAT_EQ(world.y, 384);
    for (const WindowPoint point : {WindowPoint{0, 0}, WindowPoint{1, 3}, WindowPoint{1279, 1023},
                                    WindowPoint{-7, 2000}, WindowPoint{333, 777}}) {
        EXPECT_EQ(MapWorldToWindow(MapWindowToWorld(point, mapping), mapping), point)
            << point.x << ", " << point.y;
    }
    // The way back truncates toward zero, on both sides of it.
    EXPECT_EQ(MapWorldToWindow(FloatPoint{32.6f, 0.6f}, mapping), (WindowPoint{0, 0}));
    EXPECT_EQ(MapWorldToWindow(FloatPoint{31.1f, -1.0f}, mapping), (WindowPoint{-1, -1}));
}

// At zoom 1 with snapping the offset rounds to whole units, 0.25 to 0 and 0.75 to 1. At zoom 2 the
// 50-unit view centres on the unrounded (50.25, 50.75).
TEST(WorldProjectionTest, TheViewMovesByItsOffsetZoomsAndSnapsToWholeUnitsAtZoomOne) {
    WorldProjection projection(FloatRect{0, 0, 100, 100});
    WorldView& view = projection.GetWorldView();
    view.SetOffset(0.25f, 0.75f);
    EXPECT_EQ(view.GetVisibleRect(), (FloatRect{0, 1, 100, 101}));
    view.SetZoom(2);
    EXPECT_EQ(view.GetVisibleRect(), (FloatRect{25.25f, 25.75f, 75.25f, 75.75f}));
    view.SetZoom(1);
    view.SetPixelSnap(false);
    EXPECT_EQ(view.GetVisibleRect(), (FloatRect{0.25f, 0.75f, 100.25f, 100.75f}));
    // SetRect forgets the offset and the zoom.
    view.SetZoom(4);
    view.SetRect(FloatRect{10, 20, 30, 60});
    EXPECT_EQ(view.GetVisibleRect(), (FloatRect{10, 20, 30, 60}));
}

// Margins are fractions of the world split over both sides: 1024 × 0.25 / 2 = 128 and 768 × 0.1 /
// 2 = 38.4. That gives a top of 38 and a bottom of 768 − 38.4 = 729.6, rounded to 730.
TEST(WorldProjectionTest, TheWorldIsCutByTheGraphicsSetsCutOffsAndRounded) {
    GraphicsSet set;
    set.name = "wide";
    set.marginX = 0.25f;
    set.marginY = 0.1f;
    testing::SetCurrentGraphicsSet(set);
    WorldProjection projection(kWorld);
    EXPECT_EQ(projection.GetWorldView().GetWorldRect(), (FloatRect{128, 38, 896, 730}));
    EXPECT_EQ(projection.GetWorldView().GetVisibleRect(), (FloatRect{128, 38, 896, 730}));
}

// A width and height of 512 under scale 2 give a 1024 by 1024 world. The parsed params fill the
// limit flag, the X and Y bounds and the fallback, in that order.
TEST(WorldProjectionTest, AScreensSettingsGiveTheWorldScaledByTheGraphicsSetAndTheAspectRules) {
    GraphicsSet set;
    set.name = "hd";
    set.scale = 2.0f;
    testing::SetCurrentGraphicsSet(set);

    const RefCounterPtr<SettingsNode> defaults = ParseSettings("<Screen/>");
    WorldProjection plain(*defaults);
    EXPECT_EQ(plain.GetWorldView().GetWorldRect(), kWorld);
    EXPECT_EQ(plain.GetViewport().GetKeepAspectRatio(), KeepAspectRatio::Scale);
    EXPECT_EQ(plain.GetViewport().GetAspectRatioParams(), AspectRatioParams{});

    const RefCounterPtr<SettingsNode> settings = ParseSettings(
        "<Screen><Width>512</Width><Height>512</Height><KeepAspectRatio>window</KeepAspectRatio>"
        "<AspectRatioParams><FallbackAspectRatio>stripes</FallbackAspectRatio>"
        "<LimitViewToWindowDifference>false</LimitViewToWindowDifference>"
        "<MaxViewToWindowSizeDifX>0.5</MaxViewToWindowSizeDifX>"
        "<MaxViewToWindowSizeDifY>0.4</MaxViewToWindowSizeDifY></AspectRatioParams></Screen>");
    WorldProjection screen(*settings);
    EXPECT_EQ(screen.GetWorldView().GetWorldRect(), (FloatRect{0, 0, 1024, 1024}));
    EXPECT_EQ(screen.GetViewport().GetKeepAspectRatio(), KeepAspectRatio::Window);
    EXPECT_EQ(screen.GetViewport().GetAspectRatioParams(),
              (AspectRatioParams{false, 0.5f, 0.4f, KeepAspectRatio::Stripes}));

    const RefCounterPtr<SettingsNode> capital =
        ParseSettings("<Screen><KeepAspectRatio>Cut</KeepAspectRatio></Screen>");
    EXPECT_EQ(WorldProjection(*capital).GetViewport().GetKeepAspectRatio(), KeepAspectRatio::Scale);
}

// The copy takes the offset, the parent and the mode, but a change on the copy reaches no sink of
// the original. Cut fits the 50 by 50 world to the 4:3 area by keeping 37.5 rows, cutting (50 −
// 37.5) / 2 = 6.25 at the top and at the bottom.
TEST(WorldProjectionTest, ACopyTakesTheViewAndTheViewportButNotTheListeners) {
    const RefCounterPtr<WorldProjection> parent = MakeProjection(KeepAspectRatio::Scale);
    const RefCounterPtr<WorldProjection> original =
        MakeProjection(KeepAspectRatio::Cut, FloatRect{0, 0, 200, 100});
    original->GetWorldView().SetOffset(10, 0);
    original->GetViewport().SetParentArea(parent, FloatRect{0, 0, 512, 384});
    ChangeRecorder recorder;
    original->AddSink(&recorder);
    Computed(*original, {1024, 768});

    WorldProjection copy(*original);
    EXPECT_EQ(copy.GetWorldView().GetVisibleRect(), (FloatRect{10, 0, 210, 100}));
    EXPECT_EQ(copy.GetViewport().GetParentProjection(), parent);
    EXPECT_EQ(copy.GetViewport().GetKeepAspectRatio(), KeepAspectRatio::Cut);
    copy.GetWorldView().SetRect(FloatRect{0, 0, 50, 50});
    EXPECT_TRUE(recorder.changes.empty());
    // The parent's whole window holds the area (0, 0, 512, 384), which the copy cuts its world to.
    EXPECT_EQ(Computed(copy, {1024, 768}), (WorldMapping{{0, 6.25f, 50, 43.75f}, {0, 0, 512, 384}}));
    // Removed before the local recorder goes out of scope.
    original->RemoveSink(&recorder);
}

}  // namespace
}  // namespace kol
