/*
 * Checks that position bindings report window pixel positions for fixed world points and for UI
 * objects, using screens that carry their own world projection. A test bed supplies the window,
 * data and settings. Each fixture starts at 800 x 600 with a 64 x 64 picture written under
 * gfx/square, and images are built from settings written just before them. Table-driven tests
 * trace world points through two projections at two window sizes and back, and trace object
 * centres through moves, translations, mirroring and anchoring. Further tests check that the
 * default binding asks its source on every call, that Attach and Detach leave the position alone,
 * that null arguments are refused, and that an object binding neither keeps its control or screen
 * alive nor stops answering once they are gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/WeakRefPtr.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/WorldProjection.h"
#include "engine/ui/TImage.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/testing/TestTObject.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBindingFixed.h"
#include "game/ui/PositionBindingTObject.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::FloatRect;
using kol::RefCounterPtr;

// Absolute slack allowed on each axis when comparing float positions.
constexpr float kTolerance = 1e-3f;

// Compares both coordinates against the same tolerance and tags each failure with what, so a miss
// inside a table loop names the projection, window size and point.
void ExpectNear(const FloatPoint& actual, const FloatPoint& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// A test screen with a projection of its own.
class ProjectedScreen : public kol::testing::TestScreen {
public:
    // Keeps a shared pointer to the projection, so a test that changes the projection through its
    // own pointer changes what this screen reports.
    ProjectedScreen(const RefCounterPtr<kol::GameContext>& context,
                    const RefCounterPtr<kol::WorldProjection>& projection)
        : TestScreen(context), projection_(projection) {}

    const RefCounterPtr<kol::WorldProjection>& GetWorldProjection() const override { return projection_; }

private:
    RefCounterPtr<kol::WorldProjection> projection_;
};

// The world (0, 0)-(1024, 768) scaled over the whole window.
RefCounterPtr<kol::WorldProjection> MakeWholeWindowProjection() {
    // At 800 x 600 both axes scale by 0.78125; at 1280 x 1024 x scales by 1.25 and y by 1024 /
    // 768, so this projection does not keep the world's shape.
    return kol::MakeRef<kol::WorldProjection>(FloatRect{0, 0, 1024, 768});
}

// The world rectangle (100, 50)-(612, 434) kept in shape, between bars, in
// the right half of the window.
RefCounterPtr<kol::WorldProjection> MakeRightHalfProjection() {
    // Starts from the whole-window projection and narrows it; the new world rect is 512 x 384, the
    // same 4:3 shape as before.
    RefCounterPtr<kol::WorldProjection> projection = MakeWholeWindowProjection();
    projection->GetWorldView().SetRect(FloatRect{100, 50, 612, 434});
    // With stripes the world keeps its shape inside the window area, which is given as fractions
    // of the window: x from half to the full width, y over the full height.
    projection->GetViewport().SetKeepAspectRatio(kol::KeepAspectRatio::Stripes);
    projection->GetViewport().SetWindowArea(FloatRect{0.5f, 0, 1, 1});
    return projection;
}

class BindingsTest : public ::testing::Test {
protected:
    // Every test starts at 800 x 600, which the expected values assume, and with the picture that
    // MakeImage names as gfx/square already in the test data.
    BindingsTest() {
        ResizeWindow(800, 600);
        kol::testing::WriteDataPicture(bed.GetEnvironment().GetData(), "gfx/square",
                                       kol::testing::MakeFilledPicture(64, 64, {0, 0, 255, 255}));
    }

    void ResizeWindow(int width, int height) const {
        bed.GetEnvironment().GetWindow()->SetVideoMode(kol::VideoMode{width, height, 32}, false);
    }

    RefCounterPtr<ProjectedScreen> MakeScreen(const RefCounterPtr<kol::WorldProjection>& projection) const {
        return kol::MakeRef<ProjectedScreen>(bed.GetContextPtr(), projection);
    }

    // A 64 x 64 picture on the screen, placed by the keys.
    RefCounterPtr<kol::TImage> MakeImage(kol::Screen& screen, const std::string& keys) const {
        // Each call rewrites the project settings, so the node is read right after writing and
        // before any other MakeImage; the keys land inside the Picture element beside the source.
        bed.WriteProjectSettings("<Screens><Test><TImage><Picture><Source>gfx/square</Source>" + keys +
                                 "</Picture></TImage></Test></Screens>");
        return kol::MakeRef<kol::TImage>(screen, kol::GetSettings("project/Screens/Test/TImage/Picture"),
                                         nullptr);
    }

    // Supplies the environment, window, context and settings storage that every helper here goes
    // through.
    kol::testing::TObjectTestBed bed;
};

// A world point and where it shows in a window of 800 x 600 and of 1280 x 1024.
struct MappingCase {
    FloatPoint world;
    FloatPoint small;
    FloatPoint large;
};

struct ProjectionCases {
    std::string name;
    // A factory rather than a projection, so each loop pass gets a fresh projection not shared
    // with an earlier screen.
    std::function<RefCounterPtr<kol::WorldProjection>()> makeProjection;
    std::vector<MappingCase> points;
};

// Worked example for the right half at 800 x 600: world (228, 146) is (128, 96) from the shown
// corner; times 400 / 512 = 0.78125 that is (100, 75), plus the picture's origin (400, 150) gives
// (500, 225).
std::vector<ProjectionCases> MappingTable() {
    return {
        {"whole window",
         MakeWholeWindowProjection,
         {
             {{0, 0}, {0, 0}, {0, 0}},
             {{1024, 768}, {800, 600}, {1280, 1024}},
             {{512, 384}, {400, 300}, {640, 512}},
             {{100, 300}, {78.125f, 234.375f}, {125, 400}},
         }},
        // 800 x 600: the half is 400 x 600, the picture 400 x 300 from y 150;
        // 1280 x 1024: the half is 640 x 1024, the picture 640 x 480 from y 272.
        {"right half between bars",
         MakeRightHalfProjection,
         {
             {{100, 50}, {400, 150}, {640, 272}},
             {{612, 434}, {800, 450}, {1280, 752}},
             {{356, 242}, {600, 300}, {960, 512}},
             {{228, 146}, {500, 225}, {800, 392}},
         }},
    };
}

TEST_F(BindingsTest, AFixedPointMapsToTheWindowAndBackBeforeAndAfterAResize) {
    for (const ProjectionCases& projection : MappingTable()) {
        // A previous pass left the window at 1280 x 1024, so the size is set back before the
        // screen and bindings are made.
        ResizeWindow(800, 600);
        const RefCounterPtr<ProjectedScreen> screen = MakeScreen(projection.makeProjection());
        std::vector<RefCounterPtr<PositionBindingFixed>> bindings;
        for (const MappingCase& point : projection.points) {
            bindings.push_back(kol::MakeRef<PositionBindingFixed>(point.world, *screen));
        }
        for (size_t i = 0; i < bindings.size(); ++i) {
            const MappingCase& point = projection.points[i];
            const std::string what = projection.name + ", 800 x 600, point " + std::to_string(i);
            ExpectNear(bindings[i]->GetPosition(), point.small, what);
            // Mapping the expected window point back must land on the original world point in
            // every case.
            ExpectNear(MapWindowPointToScreen(*screen, point.small), point.world, what + " back");
        }
        // The same bindings are asked again after the resize, so they must map on each call rather
        // than keep the window point from construction.
        ResizeWindow(1280, 1024);
        for (size_t i = 0; i < bindings.size(); ++i) {
            const MappingCase& point = projection.points[i];
            const std::string what = projection.name + ", 1280 x 1024, point " + std::to_string(i);
            ExpectNear(bindings[i]->GetPosition(), point.large, what);
            ExpectNear(MapWindowPointToScreen(*screen, point.large), point.world, what + " back");
        }
    }
}

TEST_F(BindingsTest, AFixedPointFollowsAChangeOfTheScreensProjection) {
    const RefCounterPtr<kol::WorldProjection> projection = MakeWholeWindowProjection();
    const RefCounterPtr<ProjectedScreen> screen = MakeScreen(projection);
    const PositionBindingFixed binding(FloatPoint{512, 384}, *screen);
    ExpectNear(binding.GetPosition(), {400, 300}, "before");
    // Moving the world view so that (512, 384) is its top-left corner must put the unchanged
    // binding at the window origin, so the binding reads the screen's projection each time.
    projection->GetWorldView().SetRect(FloatRect{512, 384, 1536, 1152});
    ExpectNear(binding.GetPosition(), {0, 0}, "after the view moved");
}

TEST(WindowPixelMappingTest, ASideOfZeroLengthMapsOntoTheStartOfTheOtherSide) {
    // A world rect with left equal to right and top equal to bottom has no length on either side;
    // any world point is then expected at the window rect's start (100, 200).
    const kol::WorldMapping mapping{FloatRect{10, 20, 10, 20}, FloatRect{100, 200, 900, 800}};
    ExpectNear(MapWorldToWindowPixels({55, 66}, mapping), {100, 200}, "to the window");
    // The reverse case: a window rect of zero size sends a pixel to the world rect's start (0, 0).
    const kol::WorldMapping flat{FloatRect{0, 0, 100, 100}, FloatRect{5, 7, 5, 7}};
    ExpectNear(MapWindowPixelsToWorld({5, 7}, flat), {0, 0}, "to the world");
}

struct TObjectCase {
    std::string name;
    std::string keys;
    // Gets both the image and its screen so a case can change either the sprite or the screen's
    // bounds.
    std::function<void(kol::TImage&, kol::testing::TestScreen&)> change;
    FloatPoint before;  // window point as loaded
    FloatPoint after;   // window point after the change
};

// The whole-window projection in a window of 800 x 600: world times 0.78125.
std::vector<TObjectCase> TObjectTable() {
    const std::string atTopLeft = "<Position>100,200</Position>";
    // Position right-20, bottom with the centre at right, bottom puts the image's bottom-right
    // corner 20 units left of the screen's bottom-right, so the box follows the screen's bounds.
    const std::string atBottomRight = "<Position>right-20,bottom</Position><Center>right,bottom</Center>";
    return {
        // Box (100, 200)-(164, 264), centre (132, 232).
        {"moved",
         atTopLeft,
         [](kol::TImage& image, kol::testing::TestScreen&) {
             // The expected centre (232, 132) is the loaded centre (132, 232) shifted by this
             // entry's (100, -100); times 0.78125 that gives (181.25, 103.125).
             image.GetSprite()->GetPlacement().positions[1] = {100, -100};
         },
         {103.125f, 181.25f},
         {181.25f, 103.125f}},
        {"translated",
         atTopLeft,
         [](kol::TImage& image, kol::testing::TestScreen&) {
             // Shifts the centre by (-32, 32) to (100, 264), which the scale turns into (78.125,
             // 206.25).
             image.GetSprite()->GetPlacement().translations[0] = {-32, 32};
         },
         {103.125f, 181.25f},
         {78.125f, 206.25f}},
        // A mirrored box extends to the left of its position: (36, 200)-(100, 264).
        {"mirrored",
         atTopLeft,
         [](kol::TImage& image, kol::testing::TestScreen&) { image.GetSprite()->SetScale(-1, 1, 0); },
         {103.125f, 181.25f},
         {53.125f, 181.25f}},
        // Anchored to the screen's bottom right: (940, 704)-(1004, 768), then
        // in a screen of 512 x 384 (428, 320)-(492, 384).
        {"anchored to a shrinking screen",
         atBottomRight,
         [](kol::TImage&, kol::testing::TestScreen& screen) {
             // Only the screen's bounds shrink; the projection still spans 1024 x 768, so the new
             // centre (460, 352) shows at (359.375, 275).
             screen.bounds = FloatRect{0, 0, 512, 384};
         },
         {759.375f, 575},
         {359.375f, 275}},
    };
}

TEST_F(BindingsTest, ATObjectBindingGivesTheCentreOfTheObjectAsItIsNow) {
    for (const TObjectCase& c : TObjectTable()) {
        // A fresh screen and image per case, since each change alters one of them.
        const RefCounterPtr<ProjectedScreen> screen = MakeScreen(MakeWholeWindowProjection());
        const RefCounterPtr<kol::TImage> image = MakeImage(*screen, c.keys);
        // Made before the change and asked after it, so it must read the object's current
        // placement, not one captured at construction.
        const PositionBindingTObject binding(image);
        ExpectNear(binding.GetPosition(), c.before, c.name + ": as loaded");
        c.change(*image, *screen);
        ExpectNear(binding.GetPosition(), c.after, c.name + ": changed");
    }
}

TEST_F(BindingsTest, ATObjectBindingMapsWithTheProjectionOfTheObjectsScreen) {
    const RefCounterPtr<ProjectedScreen> screen = MakeScreen(MakeRightHalfProjection());
    // Box (324, 210)-(388, 274), centre (356, 242): the middle of the right half.
    const RefCounterPtr<kol::TImage> image = MakeImage(*screen, "<Position>324,210</Position>");
    const PositionBindingTObject binding(image);
    // Centre (356, 242) is the middle of the shown world, so it shows at the middle of the picture
    // in the right half: (600, 300), and (960, 512) after the resize.
    ExpectNear(binding.GetPosition(), {600, 300}, "800 x 600");
    ResizeWindow(1280, 1024);
    ExpectNear(binding.GetPosition(), {960, 512}, "1280 x 1024");
}

TEST_F(BindingsTest, AnObjectWithoutAGraphicGivesTheWorldsOrigin) {
    const RefCounterPtr<ProjectedScreen> screen = MakeScreen(MakeRightHalfProjection());
    bed.WriteProjectSettings("<Screens><Test><Plain/></Test></Screens>");
    // A plain test object with no picture; its binding reports world (0, 0), which maps here to
    // (400 - 100 * 0.78125, 150 - 50 * 0.78125) = (321.875, 110.9375).
    const RefCounterPtr<kol::testing::TestTObject> object = kol::MakeRef<kol::testing::TestTObject>(
        *screen, kol::GetSettings("project/Screens/Test/Plain"), nullptr, nullptr);
    const PositionBindingTObject binding(object);
    // (0, 0) lies left of and above the shown world (100, 50)-(612, 434).
    ExpectNear(binding.GetPosition(), {321.875f, 110.9375f}, "800 x 600");
}

// A position source that answers a point the test sets and counts the questions.
class ScriptedPosition : public PositionBinding {
public:
    FloatPoint GetPosition() const override {
        // Counts each call; the counter is mutable because GetPosition is const.
        ++asked;
        return point;
    }

    FloatPoint point;
    mutable int asked = 0;
};

TEST_F(BindingsTest, TheDefaultBindingAsksItsSourceEveryTime) {
    const RefCounterPtr<ScriptedPosition> source = kol::MakeRef<ScriptedPosition>();
    const RefCounterPtr<DefaultUIBinding> binding = kol::MakeRef<DefaultUIBinding>(source);
    for (const FloatPoint point : {FloatPoint{1, 2}, FloatPoint{-30.5f, 400.25f}, FloatPoint{1, 2}}) {
        source->point = point;
        EXPECT_EQ(binding->GetPosition(), point);
    }
    // Three calls give three questions, the repeated (1, 2) included, so the default binding
    // neither caches nor skips an unchanged value.
    EXPECT_EQ(source->asked, 3);
}

TEST_F(BindingsTest, TheDefaultBindingAttachesWithMinusOneAndDetachChangesNothing) {
    const RefCounterPtr<ProjectedScreen> screen = MakeScreen(MakeWholeWindowProjection());
    const RefCounterPtr<DefaultUIBinding> binding =
        kol::MakeRef<DefaultUIBinding>(kol::MakeRef<PositionBindingFixed>(FloatPoint{512, 384}, *screen));
    struct Step {
        bool attach;
        int token;  // handed to Detach
    };
    // Attaches and detaches in mixed order, with tokens 0, 7 and -1 handed to Detach; after every
    // step the position must still be the fixed point's (400, 300).
    const std::vector<Step> steps{{true, 0},  {true, 0},  {false, -1}, {true, 0},
                                  {false, 0}, {false, 7}, {false, -1}, {true, 0}};
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].attach) {
            EXPECT_EQ(binding->Attach(), -1) << "step " << i;
        } else {
            binding->Detach(steps[i].token);
        }
        ExpectNear(binding->GetPosition(), {400, 300}, "step " + std::to_string(i));
    }
}

TEST_F(BindingsTest, ABindingWithoutASourceOrObjectIsRefused) {
    // Both constructors must throw on a null argument, with exactly these messages.
    EXPECT_EQ(kol::testing::ThrownMessage([] { DefaultUIBinding binding(nullptr); }),
              "Invalid argument. Function DefaultUIBinding::DefaultUIBinding.");
    EXPECT_EQ(kol::testing::ThrownMessage([] { PositionBindingTObject binding(nullptr); }),
              "Invalid argument. Function PositionBindingTObject::PositionBindingTObject.");
}

// The users keep a binding to a control after the control's screen let go of
// it, or went itself; the binding still answers where the control was.
TEST_F(BindingsTest, ATObjectBindingOutlivesItsControlAndTheControlsScreen) {
    struct GoneCase {
        std::string name;
        bool screenGoes;
    };
    for (const GoneCase& c :
         {GoneCase{"control released", false}, GoneCase{"control and screen released", true}}) {
        RefCounterPtr<ProjectedScreen> screen = MakeScreen(MakeWholeWindowProjection());
        // Anchored, so that its bounds are read through its screen.
        RefCounterPtr<kol::TImage> image =
            MakeImage(*screen, "<Position>right-20,bottom</Position><Center>right,bottom</Center>");
        // Attached before the releases, as a user holding the binding would be.
        const RefCounterPtr<UIBinding> binding =
            kol::MakeRef<DefaultUIBinding>(kol::MakeRef<PositionBindingTObject>(image));
        const int token = binding->Attach();
        // After this the binding must still answer (759.375, 575), the anchored centre (972, 736)
        // from the loaded 1024 x 768 bounds, without the control and, in the second case, without
        // its screen.
        image.Reset();
        if (c.screenGoes) {
            screen.Reset();
        }
        ExpectNear(binding->GetPosition(), {759.375f, 575}, c.name);
        // Detaches with the token Attach returned.
        binding->Detach(token);
    }
}

// A screen's trails and popups hold bindings to its controls: a binding that
// kept the control or the screen would keep the screen alive through them.
TEST_F(BindingsTest, ATObjectBindingKeepsNeitherItsControlNorItsScreen) {
    RefCounterPtr<ProjectedScreen> screen = MakeScreen(MakeWholeWindowProjection());
    RefCounterPtr<kol::TImage> image = MakeImage(*screen, "<Position>324,210</Position>");
    const kol::WeakRefPtr<ProjectedScreen> screenWatch(screen);
    const kol::WeakRefPtr<kol::TImage> imageWatch(image);
    // Counts taken before the binding exists; making the binding must leave both unchanged, so it
    // adds no strong reference to either.
    const int screenCount = screen->GetRefCount();
    const int imageCount = image->GetRefCount();

    const RefCounterPtr<PositionBinding> binding = kol::MakeRef<PositionBindingTObject>(image);
    EXPECT_EQ(screen->GetRefCount(), screenCount);
    EXPECT_EQ(image->GetRefCount(), imageCount);
    // Recorded while the control lives, to compare once both are gone.
    const FloatPoint shown = binding->GetPosition();

    image.Reset();
    screen.Reset();
    // The weak pointers expire only if nothing else, the binding included, kept the screen or the
    // image alive.
    EXPECT_TRUE(screenWatch.IsExpired());
    EXPECT_TRUE(imageWatch.IsExpired());
    ExpectNear(binding->GetPosition(), shown, "after the screen went");
}

}  // namespace
}  // namespace Ombrion
