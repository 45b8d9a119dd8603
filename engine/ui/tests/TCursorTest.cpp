/*
 * Tests how TCursor turns its settings into a sprite and click bursts. The click point becomes the
 * sprite's centre as a fraction of the picture. The sprite follows the mouse, scaled into world
 * units. A button press starts a particle burst that is chosen by the object under the mouse.
 * EffectLayerScreen stands in for the cursor layer and collects every effect the cursor hands
 * over. HitClaimer, once subscribed to the mouse, makes the named object the hit object. The
 * fixture writes the 32 x 32 cursor picture and the effect file before any cursor is built, and
 * every test drives the mouse through the window's input.
 */
#include "engine/ui/TCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/screens/CursorEffectLayer.h"
#include "engine/ui/FadingEffects.h"
#include "engine/ui/tests/ParticleEffectFiles.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

// A screen that keeps the cursor's click effects as the cursor layer does.
class EffectLayerScreen : public testing::TestScreen, public CursorEffectLayer {
public:
    using TestScreen::TestScreen;

    // Effects are only stored here. Nothing advances or drops them until a test calls
    // UpdateFadingEffects on this list.
    void AddCursorEffect(const RefCounterPtr<FadingEffect>& effect) override { effects.push_back(effect); }

    FadingEffectList effects;
};

// Claims every mouse event for the object of the name (none while empty).
class HitClaimer : public MouseInputEventSink {
public:
    // An empty name leaves the event unclaimed, so the cursor sees no hit object and has to fall
    // back to its general effect.
    void OnMouseHitTest(MouseInputEventSource* /*sender*/, MouseInputEvent& event) override {
        if (!objectName.empty()) {
            event.ClaimHit({1, 1, 1}, objectName, "TImage");
        }
    }

    std::string objectName;
};

class TCursorTest : public testing::UiObjectTest {
protected:
    // Both the picture and the effect file must exist before MakeCursor reads them. The 32 x 32
    // size is the divisor for every click-point fraction below.
    TCursorTest() {
        testing::WriteDataPicture(Data(), "gfx/cursor",
                                  testing::MakeFilledPicture(32, 32, {255, 255, 255, 255}));
        testing::WriteParticleEffects(Data());
        layer = MakeRef<EffectLayerScreen>(bed.GetContextPtr());
    }
    // Releasing the layer in the body runs before the base fixture is torn down, so the screen
    // goes while the test bed that made it still exists.
    ~TCursorTest() override { layer.Reset(); }

    // The screen passed in decides whether the cursor finds a CursorEffectLayer to hand its bursts
    // to, as the last-but-one test shows.
    RefCounterPtr<TCursor> MakeCursor(Screen& screen, const std::string& keys) const {
        WriteScreen("<TCursor><Cursor><Source>gfx/cursor</Source>" + keys + "</Cursor></TCursor>");
        return MakeRef<TCursor>(screen, GetSettings("project/Screens/Test/TCursor/Cursor"), nullptr);
    }
    MouseInputEventSource& Mouse() const { return bed.GetContext().GetWindow()->GetInput().GetMouse(); }
    // Position is set first, so the hit test and the burst of the down/up pair both happen at (x,
    // y).
    void ClickAt(int x, int y) const {
        Mouse().UpdateButtons({}, x, y);
        Mouse().Move(x, y);
        Mouse().SendButtonDown(0);
        Mouse().SendButtonUp(0);
    }
    // Assumes every effect the cursor adds is a ParticleEmitterFadingEffect and reads the name of
    // the emitter inside it.
    std::vector<std::string> PlayedEmitters() const {
        std::vector<std::string> names;
        for (const RefCounterPtr<FadingEffect>& effect : layer->effects) {
            names.push_back(
                static_cast<ParticleEmitterFadingEffect&>(*effect).GetEmitter().GetEmitter().GetName());
        }
        return names;
    }

    // A general effect with emitter A, plus per-object effects: "Play" plays B, and "Quit" is
    // listed twice, first with B and then with C.
    static constexpr const char* kEffects =
        "<ClickParticleEffect><Source>fx/effects.pyro</Source><EmitterName>A</EmitterName></"
        "ClickParticleEffect>"
        "<ObjectClickParticleEffect>"
        "<Play><Source>fx/effects.pyro</Source><EmitterName>B</EmitterName></Play>"
        "<Quit><Source>fx/effects.pyro</Source><EmitterName>B</EmitterName></Quit>"
        "<Quit><Source>fx/effects.pyro</Source><EmitterName>C</EmitterName></Quit>"
        "</ObjectClickParticleEffect>";

    RefCounterPtr<EffectLayerScreen> layer;
    HitClaimer claimer;
};

// Offsets are divided by the 32-pixel picture. For example, 16,8 gives 0.5,0.25. The anchor words
// add nothing: right+8,bottom-4 gives 8/32 = 0.25 and -4/32 = -0.125. Without a click point the
// centre is 0,0.
TEST_F(TCursorTest, TheClickPointIsTheSpritesCentreAsAFractionOfTheImage) {
    const struct {
        const char* clickPoint;
        FloatPoint center;
    } cases[] = {
        {"<ClickPoint>16,8</ClickPoint>", {0.5f, 0.25f}},
        {"", {0.0f, 0.0f}},
        {"<ClickPoint>32,32</ClickPoint>", {1.0f, 1.0f}},
        {"<ClickPoint>right+8,bottom-4</ClickPoint>", {0.25f, -0.125f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clickPoint);
        const RefCounterPtr<TCursor> cursor = MakeCursor(*layer, c.clickPoint);
        const ObjectPlacement& placement = cursor->GetGraphic()->GetPlacement();
        EXPECT_EQ(placement.center, c.center);
        EXPECT_EQ(placement.horizontalAnchor, kAnchorNone);
        EXPECT_EQ(placement.verticalAnchor, kAnchorNone);
    }
}

// The first call places the mouse at 100,50 and the move takes it to 300,200. Times 1.28, that is
// world 384,256. Subtracting the click point 16,8 gives the sprite's top-left at 368,248.
TEST_F(TCursorTest, TheHotSpotFollowsTheMouse) {
    const RefCounterPtr<TCursor> cursor = MakeCursor(*layer, "<ClickPoint>16,8</ClickPoint>");
    Mouse().UpdateButtons({}, 100, 50);
    Mouse().Move(300, 200);
    cursor->Update(0.1f);
    // The 800 x 600 window shows the 1024 x 768 world.
    EXPECT_EQ(cursor->GetGraphic()->GetPlacement().GetAnchoredPosition(), (FloatPoint{384.0f, 256.0f}));
    EXPECT_EQ(cursor->GetGraphic()->GetBounds(true).left, 368.0f);
    EXPECT_EQ(cursor->GetGraphic()->GetBounds(true).top, 248.0f);
}

// Exactly one effect plays per click. Names are matched case-sensitively ("play" falls back to A),
// and a name without its own entry also gets the general A.
TEST_F(TCursorTest, AClickPlaysTheEffectOfTheHitObjectElseTheGeneralOne) {
    const RefCounterPtr<TCursor> cursor = MakeCursor(*layer, kEffects);
    const EventSubscription claim(Mouse(), &claimer);
    const struct {
        const char* hitObject;
        const char* emitter;
    } cases[] = {
        {"Play", "B"}, {"", "A"},     {"Other", "A"},
        {"play", "A"}, {"Quit", "C"},  // a later child of the same name wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hitObject);
        layer->effects.clear();
        claimer.objectName = c.hitObject;
        ClickAt(40, 60);
        EXPECT_EQ(PlayedEmitters(), (std::vector<std::string>{c.emitter}));
    }
}

// The first click comes before Update and the second after it. A press of button 1 alone adds the
// third effect, so each button press starts its own burst.
TEST_F(TCursorTest, EveryClickStartsABurstAtTheHotSpot) {
    const RefCounterPtr<TCursor> cursor =
        MakeCursor(*layer, std::string("<ClickPoint>16,8</ClickPoint>") + kEffects);
    ClickAt(120, 80);
    cursor->Update(0.1f);
    Mouse().SendButtonDown(0);
    Mouse().SendButtonUp(0);
    Mouse().SendButtonDown(1);
    // The burst is a separate emitter, not the cursor's own click effect. It is placed at the
    // mouse position times 1.28: 120 gives 153.6 and 80 gives 102.4.
    ASSERT_EQ(layer->effects.size(), 3u);
    const auto& burst = static_cast<ParticleEmitterFadingEffect&>(*layer->effects.back());
    EXPECT_NE(&burst.GetEmitter(), cursor->GetClickEffect());
    const ObjectPlacement& placement = burst.GetEmitter().GetEmitter().GetPlacement();
    EXPECT_NEAR(placement.positions[0].x, 120.0f * 1.28f, 1e-3f);
    EXPECT_NEAR(placement.positions[0].y, 80.0f * 1.28f, 1e-3f);
    EXPECT_EQ(placement.horizontalAnchor, kAnchorNone);
    // The bursts run on their own and are dropped when they are over.
    for (int frame = 0; frame < 3; ++frame) {
        UpdateFadingEffects(layer->effects, 0.1f);
    }
    ASSERT_EQ(layer->effects.size(), 3u);
    for (const RefCounterPtr<FadingEffect>& effect : layer->effects) {
        static_cast<ParticleEmitterFadingEffect&>(*effect).GetEmitter().GetEmitter().SetEmitting(false);
    }
    for (int frame = 0; frame < 100 && !layer->effects.empty(); ++frame) {
        UpdateFadingEffects(layer->effects, 0.1f);
    }
    EXPECT_TRUE(layer->effects.empty());
}

// With no effect keys, GetClickEffect is null and a click adds nothing.
TEST_F(TCursorTest, WithoutEffectsOrOutsideTheCursorLayerNothingPlays) {
    const RefCounterPtr<TCursor> plain = MakeCursor(*layer, "");
    EXPECT_EQ(plain->GetClickEffect(), nullptr);
    ClickAt(10, 10);
    EXPECT_TRUE(layer->effects.empty());

    // With effects set but built on the test bed's plain screen, which is no CursorEffectLayer,
    // the layer still receives nothing.
    const RefCounterPtr<TCursor> elsewhere = MakeCursor(bed.GetScreen(), kEffects);
    ClickAt(10, 10);
    EXPECT_TRUE(layer->effects.empty());
}

// The effect file is overwritten after the cursor is built and the cache is cleared. Making the
// emitter on the click then fails, and the click must add nothing instead of letting an exception
// escape the test.
TEST_F(TCursorTest, AnEffectThatCannotBeMadeIsSkipped) {
    const RefCounterPtr<TCursor> cursor =
        MakeCursor(*layer,
                   "<ClickParticleEffect><Source>fx/effects.pyro</Source><EmitterName>A</EmitterName>"
                   "</ClickParticleEffect>");
    Data().WriteGameData("fx/effects.pyro", "broken");
    ResourceLoader::GetInstance()->ClearCache();
    ClickAt(10, 10);
    EXPECT_TRUE(layer->effects.empty());
}

}  // namespace
}  // namespace kol
