/*
 * Checks BuildingView against the test bed's map on a recording renderer. The tests cover the
 * view's place, the images, animations, effect and emitters each state shows, the timing of
 * rising, builder and gold, and an error when the map lacks the built effect. They also check that
 * destroying a view during frame loading leaves no frame textures in the cache. Each test sets the
 * building's state in the game state before it makes the view, then calls SetState and steps
 * Update.
 */
#include "game/construction/BuildingView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/ui/TObjectList.h"
#include "game/construction/tests/BuildingViewTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

constexpr int32_t kNormal = 0;
// Index 3 is the fourth building, which the tuning makes the super one.
constexpr int32_t kSuper = 3;

class BuildingViewTest : public ::testing::Test {
protected:
    RefCounterPtr<BuildingView> MakeView(int32_t index) const {
        return MakeRef<BuildingView>(map.GetScreen(), map.GetBed().GetStatePtr(), index);
    }

    // A missing emitter fails the test and counts as disabled.
    bool EmitterEnabled(const std::string& name) const {
        RefCounterPtr<kol::TParticleEmitter> emitter;
        EXPECT_TRUE(map.GetScreen().GetObjects().FindObject(name, emitter)) << name;
        return emitter && emitter->IsEnabled();
    }

    // Steps of a tenth of a second until the view's animations have ended.
    static void PlayToTheEnd(BuildingView& view) {
        // The 100-step cap (ten seconds) stops an animation that never ends from hanging the test;
        // the next expectations then fail instead.
        for (int step = 0; step < 100 && (view.GetBuildingAnimation() || view.GetBuilderAnimation());
             ++step) {
            view.Update(0.1f);
        }
    }

    testing::BuildingViewTestBed map{kol::testing::TestRenderer::Recording};
};

TEST_F(BuildingViewTest, StandsAtItsPlaceOfTheMap) {
    for (const int32_t index : {kNormal, 1, kSuper}) {
        SCOPED_TRACE(index);
        const RefCounterPtr<BuildingView> view = MakeView(index);
        const kol::FloatPoint expected = testing::BuildingViewTestBed::MapPosition(index);
        EXPECT_EQ(view->GetMapPosition().x, expected.x);
        EXPECT_EQ(view->GetMapPosition().y, expected.y);
        // Away from the M2 form factor the zoom goes to the map position.
        EXPECT_EQ(view->GetZoomPosition().x, expected.x);
        EXPECT_EQ(view->GetZoomPosition().y, expected.y);
        EXPECT_EQ(view->IsSuper(), index == kSuper);
    }
}

// What each state shows, with and without the construction into it.
TEST_F(BuildingViewTest, EachStateShowsItsImagesAnimationsAndEmitters) {
    struct Case {
        const char* name;
        int32_t index;
        int32_t state;
        bool animate;
        bool built;
        bool rising;
        bool gold;
        bool construction;
        bool emitters;
    };
    const std::vector<Case> cases = {
        {"locked", kNormal, Locked, false, false, false, false, false, false},
        {"unlocked", kNormal, Unlocked, false, false, false, false, false, false},
        {"blueprint won", kNormal, BlueprintWon, false, false, false, false, false, false},
        {"built", kNormal, Built, false, true, false, false, false, false},
        {"being built", kNormal, Built, true, false, true, false, true, false},
        {"complete", kNormal, Complete, false, false, false, true, false, true},
        {"being upgraded", kNormal, Complete, true, true, false, false, true, true},
        {"super built", kSuper, Complete, false, true, false, false, false, true},
        {"super being built", kSuper, Complete, true, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.SetBuildingState(c.index, c.state);
        const RefCounterPtr<BuildingView> view = MakeView(c.index);
        // From a view that showed everything, so that every part is seen to go.
        view->SetBuilt(true);
        view->SetGold(true);
        view->SetEmitters(true);
        // SetState must clear whatever the three setters above turned on and is not part of the
        // state.
        view->SetState(c.state, c.animate);
        EXPECT_EQ(static_cast<bool>(view->GetBuiltImage()), c.built);
        EXPECT_EQ(static_cast<bool>(view->GetBuildingAnimation()), c.rising);
        EXPECT_EQ(static_cast<bool>(view->GetGoldImage()), c.gold);
        EXPECT_EQ(static_cast<bool>(view->GetBuilderAnimation()), c.construction);
        EXPECT_EQ(static_cast<bool>(view->GetBuiltEffect()), c.construction);
        if (c.index == kNormal) {
            // Only building 1's emitters are named here, so they are checked for index 0 alone.
            EXPECT_EQ(EmitterEnabled("building1_goldballs"), c.emitters);
            EXPECT_EQ(EmitterEnabled("building1_twinkle"), c.emitters);
        }
        // Building 11's emitters are not building 1's.
        EXPECT_FALSE(EmitterEnabled("building11_goldballs"));
    }
}

TEST_F(BuildingViewTest, ImagesAndAnimationsAreTheBuildingsOwnAtItsPlace) {
    map.SetBuildingState(1, Built);
    const RefCounterPtr<BuildingView> view = MakeView(1);
    view->SetState(Built, true);
    view->SetGold(true);
    // A zero step puts the animations on their first frame without advancing them.
    view->Update(0.0f);
    // Index 1 is building 2, so its sources end in 2 and it stands at (200, 200).
    const kol::FloatPoint place = testing::BuildingViewTestBed::MapPosition(1);
    const struct {
        const char* name;
        RefCounterPtr<kol::TImage> image;
        std::string source;
    } images[] = {
        {"gold", view->GetGoldImage(), "gfx/building2_gold"},
        {"rising", view->GetBuildingAnimation()->GetCurrentImage(), "gfx/rising2/0"},
        {"builder", view->GetBuilderAnimation()->GetCurrentImage(), "gfx/builder/0"},
    };
    for (const auto& image : images) {
        SCOPED_TRACE(image.name);
        ASSERT_TRUE(image.image);
        EXPECT_EQ(image.image->GetPicture().source, image.source);
        EXPECT_EQ(image.image->GetImageSprite().GetPlacement().positions[0].x, place.x);
        EXPECT_EQ(image.image->GetImageSprite().GetPlacement().positions[0].y, place.y);
    }
    // The built image appears only after SetBuilt, so it is checked apart from the others.
    view->SetBuilt(true);
    EXPECT_EQ(view->GetBuiltImage()->GetPicture().source, "gfx/building2_built");
    const kol::ObjectPlacement& effect = view->GetBuiltEffect()->GetEmitter().GetPlacement();
    EXPECT_EQ(effect.positions[0].x, place.x);
    EXPECT_EQ(effect.positions[0].y, place.y);
}

// Building a normal building: it rises (four frames) under the builder (six
// frames); the built image comes when it has risen, and no gold follows.
TEST_F(BuildingViewTest, ABuildingRisesUnderTheBuilderAndStandsBuilt) {
    map.SetBuildingState(kNormal, Built);
    const RefCounterPtr<BuildingView> view = MakeView(kNormal);
    view->SetState(Built, true);
    // Four rising frames at 10 a second last 0.4 s, so at 0.05 s the building still rises and
    // shows no built image.
    view->Update(0.05f);
    EXPECT_FALSE(view->GetBuiltImage());
    // At 0.45 s the rising has ended and the built image is shown. The six-frame builder (0.6 s)
    // is on frame 4, since 0.45 × 10 = 4.5.
    view->Update(0.4f);
    EXPECT_FALSE(view->GetBuildingAnimation());
    ASSERT_TRUE(view->GetBuiltImage());
    ASSERT_TRUE(view->GetBuilderAnimation());
    EXPECT_EQ(view->GetBuilderAnimation()->GetCurrentFrame(), 4);
    // At 0.65 s the builder's 0.6 s are over. A Built building gets no gold.
    view->Update(0.2f);
    EXPECT_FALSE(view->GetBuilderAnimation());
    EXPECT_TRUE(view->GetBuiltImage());
    EXPECT_FALSE(view->GetGoldImage());
}

// Upgrading: the built image stays under the builder, the gold comes when it
// ends; a super building shows its built image once it has risen.
TEST_F(BuildingViewTest, WhenTheBuilderEndsAnUpgradedBuildingTurnsGold) {
    const struct {
        const char* name;
        int32_t index;
        bool gold;
    } cases[] = {{"normal", kNormal, true}, {"super", kSuper, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map.SetBuildingState(c.index, Complete);
        const RefCounterPtr<BuildingView> view = MakeView(c.index);
        view->SetState(Complete, true);
        // At 0.55 s the builder still has 0.05 s to go, so gold must not show yet.
        view->Update(0.55f);
        EXPECT_FALSE(view->GetGoldImage());
        PlayToTheEnd(*view);
        EXPECT_FALSE(view->GetBuilderAnimation());
        EXPECT_FALSE(view->GetBuildingAnimation());
        EXPECT_TRUE(view->GetBuiltImage());
        EXPECT_EQ(static_cast<bool>(view->GetGoldImage()), c.gold);
    }
}

TEST_F(BuildingViewTest, TheBuiltEffectIsDroppedOnceItHasPlayed) {
    map.SetBuildingState(kNormal, Built);
    const RefCounterPtr<BuildingView> view = MakeView(kNormal);
    view->SetState(Built, true);
    ASSERT_TRUE(view->GetBuiltEffect());
    // The effect outlives its first tenth of a second.
    view->Update(0.1f);
    EXPECT_TRUE(view->GetBuiltEffect());
    // Half a second of sparks, each living a fifth of a second.
    for (int step = 0; step < 20; ++step) {
        view->Update(0.1f);
    }
    // After 2.1 s in all, past the half second of emission and the fifth-of-a-second particle
    // life, the effect is gone.
    EXPECT_FALSE(view->GetBuiltEffect());
}

TEST_F(BuildingViewTest, AConstructionNeedsTheBuiltEffectOfTheMap) {
    // This map has a builder template but no BuildingBuilt emitter, which StartConstruction needs.
    map.GetBed().WriteScreens(
        "<Map><BuilderAniTemplate><FrameTemplate><Source>gfx/builder</Source></FrameTemplate>"
        "</BuilderAniTemplate></Map>");
    const RefCounterPtr<kol::TScreen> bare = map.GetBed().MakeScreen("Map");
    const auto view = MakeRef<BuildingView>(*bare, map.GetBed().GetStatePtr(), kNormal);
    try {
        view->StartConstruction();
        // Reached only when no exception is thrown.
        ADD_FAILURE() << "no error";
    } catch (const kol::Exception& e) {
        EXPECT_NE(e.GetMessage().find("BuildingBuilt"), std::string::npos) << e.GetMessage();
    }
}

// A view that goes while its animations still load their frames stops and
// joins the loaders: their textures go with the view, on this thread, and
// nothing is loaded after it. The context then goes with the bed.
TEST(BuildingViewLoaderTest, AViewDestroyedWhileItsFramesLoadEndsItsLoaders) {
    const struct {
        const char* name;
        int steps;
    } cases[] = {{"at once", 0}, {"after its first frame", 1}, {"midway", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 120 rising and 60 builder frames keep the loaders busy long enough for the view to be
        // destroyed mid-load.
        const testing::BuildingViewTestBed map(kol::testing::TestRenderer::Recording, 120, 60);
        kol::GraphicCache& cache = *map.GetBed().GetContext().GetGraphicCache();
        // Releasing unused textures first makes the baseline count only what the map itself holds.
        cache.ReleaseUnused(nullptr);
        const size_t mapTextures = cache.GetTextureCount();
        map.SetBuildingState(kNormal, Built);
        {
            const auto view = MakeRef<BuildingView>(map.GetScreen(), map.GetBed().GetStatePtr(), kNormal);
            view->SetState(Built, true);
            for (int step = 0; step < c.steps; ++step) {
                view->Update(0.1f);
            }
        }
        cache.ReleaseUnused(nullptr);
        EXPECT_EQ(cache.GetTextureCount(), mapTextures);
        kol::CachedTexture last;
        // The last rising frame must never have been loaded.
        EXPECT_FALSE(cache.FindTexture(0, kol::ResourceLocator("gfx/rising1/119"), 1, last));
    }
}

}  // namespace
}  // namespace Ombrion
