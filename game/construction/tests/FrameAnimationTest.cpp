/*
 * Tests FrameAnimation in four ways: which frame each Update step shows given a frame rate and
 * count, each frame becoming its own image at the given point, layouts refused by exception, and
 * background loading of every frame into the graphic cache. The fixture's BuildingViewTestBed
 * supplies the screen and its "BuildingAniTemplate". The first and third tests instead write their
 * own "Map" layout for each case and build over a fresh screen.
 */
#include "game/construction/FrameAnimation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/GraphicCache.h"
#include "game/construction/tests/BuildingViewTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// The rising animation of building 2 of the test map, on its own.
class FrameAnimationTest : public ::testing::Test {
protected:
    RefCounterPtr<FrameAnimation> MakeAnimation(
        const std::string& templateName = "BuildingAniTemplate") const {
        // Always building id "2" at (30, 40), which the image test checks against.
        return MakeRef<FrameAnimation>(map.GetScreen(), templateName, "2", kol::FloatPoint{30.0f, 40.0f});
    }

    testing::BuildingViewTestBed map{kol::testing::TestRenderer::Recording, 8};
};

TEST_F(FrameAnimationTest, ShowsTheFrameDueAfterEachStep) {
    struct Case {
        const char* name;
        const char* frameRate;
        const char* frames;
        std::vector<float> steps;
        // The current frame after each step.
        std::vector<int32_t> shown;
        bool finished;
    };
    // Worked cases at 10 frames a second. For the long step, 0.05 s is frame 0, then 0.3 s total
    // is frame 3 and 0.6 s is frame 6. For "the last frame ends it", 0.35 s reaches frame 3, the
    // last of 4, and 0.4 s finishes. For "a step past the end", the frame stays 0 while the
    // animation finishes.
    const std::vector<Case> cases = {
        {"one frame a step", "10", "4", {0.0f, 0.1f, 0.1f, 0.1f}, {0, 1, 2, 3}, false},
        {"the last frame ends it", "10", "4", {0.35f, 0.05f}, {3, 3}, true},
        {"a long step skips frames", "10", "8", {0.05f, 0.25f, 0.3f}, {0, 3, 6}, false},
        {"a short step keeps the frame", "10", "4", {0.05f, 0.04f}, {0, 0}, false},
        {"no rate keeps the first frame", "0", "4", {0.0f, 5.0f, 500.0f}, {0, 0, 0}, false},
        {"no frames: finished, nothing shown", "10", "0", {0.0f, 0.5f}, {-1, -1}, true},
        {"a step past the end shows nothing new", "10", "4", {0.05f, 2.0f}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the screens and makes a new screen, so no case sees an earlier case's
        // layout.
        map.GetBed().WriteScreens(
            std::string("<Map><Anim><FrameRate>") + c.frameRate + "</FrameRate><Frames>" + c.frames +
            "</Frames><FrameTemplate><Source>gfx/rising</Source></FrameTemplate></Anim></Map>");
        const RefCounterPtr<kol::TScreen> screen = map.GetBed().MakeScreen("Map");
        const auto animation = MakeRef<FrameAnimation>(*screen, "Anim", "2", kol::FloatPoint{30.0f, 40.0f});
        // -1 means nothing shown yet, before any Update.
        EXPECT_EQ(animation->GetCurrentFrame(), -1);
        std::vector<int32_t> shown;
        for (const float step : c.steps) {
            animation->Update(step);
            shown.push_back(animation->GetCurrentFrame());
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(animation->IsFinished(), c.finished);
    }
}

TEST_F(FrameAnimationTest, EachFrameIsItsOwnImageAtTheAnimationsPlace) {
    const RefCounterPtr<FrameAnimation> animation = MakeAnimation();
    EXPECT_FALSE(animation->GetCurrentImage());
    // Steps to frames 0, 1 and 5 at 10 frames a second.
    const struct {
        float step;
        int32_t frame;
    } steps[] = {{0.05f, 0}, {0.1f, 1}, {0.4f, 5}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.frame);
        animation->Update(s.step);
        ASSERT_EQ(animation->GetCurrentFrame(), s.frame);
        const RefCounterPtr<kol::TImage>& image = animation->GetCurrentImage();
        ASSERT_TRUE(image);
        // The frame source joins the template source, the building id and the frame number, as in
        // gfx/rising2/5.
        EXPECT_EQ(image->GetPicture().source, "gfx/rising2/" + std::to_string(s.frame));
        EXPECT_TRUE(image->IsEnabled());
        const kol::ObjectPlacement& placement = image->GetImageSprite().GetPlacement();
        // The centre stays zero and the first position is the constructor's point, so the image is
        // not offset.
        EXPECT_EQ(placement.center.x, 0.0f);
        EXPECT_EQ(placement.center.y, 0.0f);
        EXPECT_EQ(placement.positions[0].x, 30.0f);
        EXPECT_EQ(placement.positions[0].y, 40.0f);
    }
}

TEST_F(FrameAnimationTest, ALayoutWithoutTheTemplateOrWithABadRateIsRefused) {
    const struct {
        const char* name;
        const char* layout;
        const char* error;
    } cases[] = {
        {"no template", "<Map/>", "Anim"},
        {"no frame template", "<Map><Anim><Frames>2</Frames></Anim></Map>", "FrameTemplate"},
        {"negative rate",
         "<Map><Anim><FrameRate>-5</FrameRate><FrameTemplate><Source>gfx/x</Source></FrameTemplate></Anim></"
         "Map>",
         "frame rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map.GetBed().WriteScreens(c.layout);
        const RefCounterPtr<kol::TScreen> screen = map.GetBed().MakeScreen("Map");
        try {
            // The empty id and zero point suffice, because the constructor throws before using
            // them.
            MakeRef<FrameAnimation>(*screen, "Anim", "", kol::FloatPoint{});
            ADD_FAILURE() << "no error";
        } catch (const kol::Exception& e) {
            // A case passes if the message merely contains the listed text.
            EXPECT_NE(e.GetMessage().find(c.error), std::string::npos) << e.GetMessage();
        }
    }
}

// Every frame reaches the cache while the animation still stands at its
// start: the loader fills it, not the steps.
TEST_F(FrameAnimationTest, TheLoaderPutsEveryFrameIntoTheCacheBeforeItIsDue) {
    kol::GraphicCache& cache = *map.GetBed().GetContext().GetGraphicCache();
    const RefCounterPtr<FrameAnimation> animation = MakeAnimation();
    const auto allCached = [&] {
        for (int32_t frame = 0; frame < animation->GetFrameCount(); ++frame) {
            kol::CachedTexture cached;
            if (!cache.FindTexture(0, kol::ResourceLocator(animation->GetFrameSource(frame)), 1, cached)) {
                return false;
            }
        }
        return true;
    };
    // Polls every 5 ms for up to 20 s, since the frames load off the test thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!allCached() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(allCached());
    // No Update has run, so the frames could only have come from the loader.
    EXPECT_EQ(animation->GetCurrentFrame(), -1);
}

}  // namespace
}  // namespace Ombrion
