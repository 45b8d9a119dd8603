/*
 * Tests the fading-effects list and the flying-text behaviour it depends on: the fly speed scaled
 * by the graphics set and applied to a separate flight slot, copying and reset, dropping an entry
 * once its alpha reaches zero or its particle effect stops, and drawing in list order. The fixture
 * writes a box font, texts and particle effects first, so Make can build both TFlyingText and
 * TParticleEmitter objects. The helpers read the flight offset and the combined alpha straight
 * from the text graphic, which is where the fading code leaves its results.
 */
#include "engine/ui/FadingEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/ui/TFlyingText.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/tests/ParticleEffectFiles.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

class FadingEffectsTest : public testing::UiObjectTest {
protected:
    FadingEffectsTest() {
        WriteBoxFontAndTexts();
        testing::WriteParticleEffects(Data());
    }

    RefCounterPtr<TFlyingText> MakeFlyingText(const std::string& keys) const {
        return Make<TFlyingText>("TFlyingText", "Points", "<Source>Box</Source><Text>+10</Text>" + keys);
    }
    static FloatPoint FlightOffset(const TFlyingText& text) {
        // The flight offset lives in its own placement slot, apart from slot 0, which holds the
        // base position.
        return text.GetText().GetTextGraphic().GetPlacement().positions[TFlyingText::kFlightSlot];
    }
    static float CombinedAlpha(const TFlyingText& text) {
        return text.GetText().GetTextGraphic().GetAlpha(kCombinedComponent);
    }
};

TEST_F(FadingEffectsTest, TheFlySpeedIsScaledByTheGraphicsSetAndMovesTheFlightSlot) {
    const struct {
        float scale;
        const char* flySpeed;
        FloatPoint perSecond;
    } cases[] = {
        {1.5f, "0,-40", {0.0f, -60.0f}}, {1.0f, "15", {15.0f, 0.0f}}, {2.0f, "15", {30.0f, 0.0f}},
        {1.0f, "abc,7", {0.0f, 7.0f}},   {1.0f, "", {0.0f, 0.0f}},
    };
    // Four updates of 0.25 s make one second, so the offset equals the speed per second: scale 1.5
    // with "0,-40" gives (0, -60), a single "15" gives (15, 0), an unreadable x gives 0, and an
    // empty value gives no motion.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flySpeed);
        // The scale is set before the text is made, because reading the settings is what applies
        // it.
        testing::SetCurrentGraphicsSetScale(c.scale);
        const RefCounterPtr<TFlyingText> text = MakeFlyingText(
            std::string("<Position>100,200</Position><FlySpeed>") + c.flySpeed + "</FlySpeed>");
        for (int frame = 0; frame < 4; ++frame) {
            text->Update(0.25f);
        }
        EXPECT_NEAR(FlightOffset(*text).x, c.perSecond.x, 1e-4f);
        EXPECT_NEAR(FlightOffset(*text).y, c.perSecond.y, 1e-4f);
        const FloatPoint base = text->GetText().GetTextGraphic().GetPlacement().positions[0];
        // The base position is scaled by the set, so (100, 200) at 1.5 becomes (150, 300), and
        // flying does not change it.
        EXPECT_EQ(base, (FloatPoint{100.0f * c.scale, 200.0f * c.scale}));
    }
}

TEST_F(FadingEffectsTest, ResetPutsTheFlightBackAndACopyFliesOnItsOwn) {
    const RefCounterPtr<TFlyingText> text =
        MakeFlyingText("<FlySpeed>10,20</FlySpeed><FadeSpeed>0.5</FadeSpeed>");
    text->Update(1.0f);
    // The copy is taken after one second of flight, so it starts at (10, 20); one more second
    // takes it to (20, 40) while the original stays put, showing that each owns its own text.
    const RefCounterPtr<TFlyingText> copy = MakeRef<TFlyingText>(*text);
    EXPECT_NE(&copy->GetText(), &text->GetText());
    EXPECT_EQ(copy->GetFlySpeed(), text->GetFlySpeed());
    EXPECT_FLOAT_EQ(copy->GetFadeSpeed(), 0.5f);
    copy->Update(1.0f);
    EXPECT_EQ(FlightOffset(*text), (FloatPoint{10.0f, 20.0f}));
    EXPECT_EQ(FlightOffset(*copy), (FloatPoint{20.0f, 40.0f}));

    // The first update had also faded the text at 0.5 per second; Reset restores both the flight
    // offset and the alpha.
    text->Reset();
    EXPECT_EQ(FlightOffset(*text), (FloatPoint{}));
    EXPECT_FLOAT_EQ(CombinedAlpha(*text), 1.0f);
}

TEST_F(FadingEffectsTest, AFlyingTextIsDroppedByTheUpdateAfterTheOneInWhichItsAlphaReachedZero) {
    // At a fade speed of 2, each 0.125 s step removes 0.25 of the alpha, so four steps reach
    // exactly 0 and the text is still listed after each of them.
    const RefCounterPtr<TFlyingText> text = MakeFlyingText("<FadeSpeed>2</FadeSpeed>");
    FadingEffectList list;
    AddFlyingTextFadingEffect(text, list);
    // Steps of 1/8 s take exactly a quarter of the alpha each.
    for (int frame = 0; frame < 4; ++frame) {
        UpdateFadingEffects(list, 0.125f);
        ASSERT_EQ(list.size(), 1u) << frame;
    }
    EXPECT_EQ(CombinedAlpha(*text), 0.0f);
    UpdateFadingEffects(list, 0.125f);
    EXPECT_TRUE(list.empty());
}

TEST_F(FadingEffectsTest, AFlyingTextWithoutFadeLivesOn) {
    FadingEffectList list;
    // Without a FadeSpeed the alpha never falls, so even 100 steps, or 10 s of flight, leave the
    // entry in the list.
    AddFlyingTextFadingEffect(MakeFlyingText("<FlySpeed>0,-40</FlySpeed>"), list);
    for (int frame = 0; frame < 100; ++frame) {
        UpdateFadingEffects(list, 0.1f);
    }
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(FadingEffectsTest, AStoppedParticleEffectIsDroppedWithoutAnotherUpdate) {
    const RefCounterPtr<TParticleEmitter> emitter =
        Make<TParticleEmitter>("TParticleEmitter", "Burst", "<Source>fx/effects.pyro</Source>");
    const RefCounterPtr<TFlyingText> text = MakeFlyingText("<FlySpeed>10,0</FlySpeed>");
    FadingEffectList list;
    AddParticleEmitterFadingEffect(emitter, list);
    AddFlyingTextFadingEffect(text, list);
    UpdateFadingEffects(list, 0.1f);
    ASSERT_TRUE(emitter->GetEmitter().IsPlaying());
    ASSERT_EQ(list.size(), 2u);

    emitter->GetEmitter().SetEmitting(false);
    // The emitter is driven directly, capped at 100 steps, until its particles are gone, so the
    // list sees an emitter that has already stopped.
    for (int frame = 0; frame < 100 && emitter->GetEmitter().IsPlaying(); ++frame) {
        emitter->Update(0.1f);
    }
    ASSERT_FALSE(emitter->GetEmitter().IsPlaying());
    const float elapsed = emitter->GetEmitter().GetElapsedTime();
    UpdateFadingEffects(list, 0.1f);
    ASSERT_EQ(list.size(), 1u);
    // An unchanged elapsed time shows the stopped emitter was removed without being updated again,
    // while the text kept its place: two list steps of 0.1 s at 10 per second give an x offset of
    // 2.
    EXPECT_FLOAT_EQ(emitter->GetEmitter().GetElapsedTime(), elapsed);
    EXPECT_FLOAT_EQ(FlightOffset(*text).x, 2.0f);
}

TEST_F(FadingEffectsTest, EveryEffectIsDrawnInListOrder) {
    const RefCounterPtr<TFlyingText> first = MakeFlyingText("");
    const RefCounterPtr<TFlyingText> second = MakeFlyingText("");
    FadingEffectList list;
    AddFlyingTextFadingEffect(first, list);
    AddFlyingTextFadingEffect(second, list);
    DrawFadingEffects(list);
    const DrawStamp firstDrawn = first->GetText().GetTextGraphic().GetDepth();
    const DrawStamp secondDrawn = second->GetText().GetTextGraphic().GetDepth();
    // Drawing stamps each graphic with a rising sequence number, so the first entry's stamp is at
    // least 1 and below the second's.
    EXPECT_GE(firstDrawn.sequence, 1);
    EXPECT_LT(firstDrawn.sequence, secondDrawn.sequence);
}

}  // namespace
}  // namespace kol
