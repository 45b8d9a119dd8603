/*
 * Checks how a button theme is read from settings and how TButtonAnimation plays it: the image
 * each state falls back to, frame counts with suffixed overrides, error logging, hit masks and
 * their placement, and the cross-fade and looping of the sprite. ReadTheme writes a Look node
 * under a TButton on the test screen and reads a theme from it, with an optional key suffix. Shown
 * reduces the texture a state uses to its one-letter image suffix, so the cases compare letters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/ui/TButtonAnimation.h"
#include "engine/ui/TButtonTheme.h"
#include "engine/ui/tests/ButtonTestSupport.h"

namespace kol {
namespace {

class TButtonThemeTest : public testing::ButtonTest {
protected:
    RefCounterPtr<impl::TButtonTheme> ReadTheme(const std::string& keys,
                                                const std::string& suffix = "") const {
        WriteScreen("<TButton><Look>" + keys + "</Look></TButton>");
        return impl::TButtonTheme::ReadTheme(*GetSettings("project/Screens/Test/TButton/Look"), suffix,
                                             bed.GetScreen());
    }
    // The image each state shows: the suffix of the texture's name.
    static std::string Shown(const impl::TButtonTheme& theme, int state) {
        const std::string name = theme.GetTexture(state)->GetName();
        // This takes the letter after the last underscore, so a name ending in _m yields m. With
        // no underscore, rfind gives npos, npos + 1 wraps to 0, and the first letter is taken.
        const size_t underscore = name.rfind('_');
        return name.substr(underscore + 1, 1);
    }
};

TEST_F(TButtonThemeTest, EachStateShowsItsImageOrTheFallback) {
    const struct {
        std::vector<std::string> images;
        std::string normal, mouseOver, pressed, grayed;
    } cases[] = {
        {{"s"}, "s", "s", "s", "s"},           {{"s", "m"}, "s", "m", "m", "s"},
        {{"s", "m", "p"}, "s", "m", "p", "s"}, {{"s", "p"}, "s", "s", "p", "s"},
        {{"s", "d"}, "s", "s", "s", "d"},      {{"s", "g", "d"}, "s", "s", "s", "g"},
    };
    int index = 0;
    // Each case writes under its own name, look0 to look5, so images from earlier cases cannot be
    // picked up. Mouse-over falls back to the normal image, pressed to mouse-over and then normal,
    // and grayed takes g, else d, else the normal image.
    for (const auto& c : cases) {
        const std::string name = "look" + std::to_string(index++);
        WriteLooks(name, c.images);
        const auto theme = ReadTheme("<Source>gfx/" + name + "</Source>");
        EXPECT_EQ(Shown(*theme, kButtonStateNormal), c.normal) << name;
        EXPECT_EQ(Shown(*theme, kButtonStateMouseOver), c.mouseOver) << name;
        EXPECT_EQ(Shown(*theme, kButtonStatePressed), c.pressed) << name;
        EXPECT_EQ(Shown(*theme, kButtonStateGrayed), c.grayed) << name;
    }
}

TEST_F(TButtonThemeTest, FrameCountsDefaultAndTheSuffixedKeysOverride) {
    WriteLooks("strip", {"s", "m", "p", "g"}, 4);
    WriteLooks("strip_false", {"s"}, 2);
    const auto theme = ReadTheme("<Source>gfx/strip</Source><Frames>4</Frames>");
    // Frames applies to the normal and mouse-over images; the pressed and grayed ones load as a
    // single piece.
    EXPECT_EQ(theme->GetTexture(kButtonStateNormal)->GetPieceCount(), 4);
    EXPECT_EQ(theme->GetTexture(kButtonStateMouseOver)->GetPieceCount(), 4);
    EXPECT_EQ(theme->GetTexture(kButtonStatePressed)->GetPieceCount(), 1);
    EXPECT_EQ(theme->GetTexture(kButtonStateGrayed)->GetPieceCount(), 1);
    EXPECT_EQ(theme->GetSize(), (IntSize{160, 20}));

    // With the _false suffix, the keys ending in _false override the plain ones, giving 2 pieces
    // and a 40 x 20 size.
    const auto unchecked =
        ReadTheme("<Source>gfx/strip</Source><Frames>4</Frames><Frames_false>2</Frames_false>", "_false");
    EXPECT_EQ(unchecked->GetTexture(kButtonStateNormal)->GetPieceCount(), 2);
    EXPECT_EQ(unchecked->GetSize(), (IntSize{40, 20}));
}

TEST_F(TButtonThemeTest, OnlyAMissingRequiredImageIsLoggedAsAnError) {
    WriteLooks("plain", {"s"});
    const struct {
        const char* source;
        size_t errors;
    } cases[] = {{"gfx/plain", 0}, {"gfx/absent", 1}};
    for (const auto& c : cases) {
        testing::CapturingLogBackend log;
        // Only the missing normal image of gfx/absent is an error; gfx/plain lacks its m, p and g
        // images and still logs none.
        ReadTheme(std::string("<Source>") + c.source + "</Source>");
        size_t errors = 0;
        for (const auto& entry : log.Entries()) {
            errors += entry.severity == LogSeverityError ? 1 : 0;
        }
        EXPECT_EQ(errors, c.errors) << c.source;
    }
}

TEST_F(TButtonThemeTest, NoImageAndNoMaskIsRefusedButAMaskAloneGivesAnInvisibleLook) {
    // With neither Source nor SourceMask the read throws. With only a rect mask, the look still
    // has three pieces and hits only inside 30 x 10, at x 0 to 29.
    EXPECT_THROW(ReadTheme("<Frames>2</Frames>"), Exception);
    const auto theme = ReadTheme("<Frames>3</Frames><SourceMask>rect:30,10</SourceMask>");
    ASSERT_TRUE(theme->GetMask());
    EXPECT_EQ(theme->GetNormalTexture()->GetPieceCount(), 3);
    EXPECT_TRUE(theme->GetMask()->HitTest(29, 9));
    EXPECT_FALSE(theme->GetMask()->HitTest(30, 9));
}

TEST_F(TButtonThemeTest, RectangleMasksAreRoundedAtTheirPosition) {
    WriteScreen(
        "<TButton><Look><Source>gfx/none</Source><MaskPosition>2.6,-1.4</MaskPosition>"
        "<SourceMask>rect:10,5</SourceMask></Look></TButton>");
    // The 10 x 5 rectangle at 2.6,-1.4 lands at 3,-1 after rounding, so it covers x 3 to 12 and y
    // -1 to 3; each case probes a cell just inside or outside an edge.
    const auto mask =
        impl::ReadControlMask(*GetSettings("project/Screens/Test/TButton/Look"), "", 40, 20, false);
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{3, -1, true}, {2, -1, false}, {12, 3, true}, {13, 3, false}, {3, 4, false}, {3, -2, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(mask->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(TButtonThemeTest, WithoutAMaskImageAnOptionalMaskIsAbsentUnlessItIsMoved) {
    WriteLooks("plain", {"s"});
    WriteScreen(
        "<TButton><A><Source>gfx/plain</Source></A><B><Source>gfx/plain</Source>"
        "<MaskPosition>1,0</MaskPosition></B></TButton>");
    const auto a = GetSettings("project/Screens/Test/TButton/A");
    const auto b = GetSettings("project/Screens/Test/TButton/B");
    // An optional, unmoved mask gives nothing. A required one covers the whole 40 x 20 control,
    // and an optional one moved by 1,0 is a full-size rectangle shifted to x 1 to 40.
    EXPECT_FALSE(impl::ReadControlMask(*a, "", 40, 20, true));
    const auto required = impl::ReadControlMask(*a, "", 40, 20, false);
    ASSERT_TRUE(required);
    EXPECT_TRUE(required->HitTest(39, 19));
    EXPECT_FALSE(required->HitTest(40, 19));
    const auto moved = impl::ReadControlMask(*b, "", 40, 20, true);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->HitTest(0, 0));
    EXPECT_TRUE(moved->HitTest(40, 0));
}

TEST_F(TButtonThemeTest, AMaskImageMustBeALuminanceImage) {
    WriteLooks("plain", {"s"});
    // A picture with the source's _mask suffix is taken as the mask, and this one, filled with a
    // four-component colour, is refused.
    testing::WriteDataPicture(Data(), "gfx/plain_mask", testing::MakeFilledPicture(40, 20, {0, 0, 0, 255}));
    EXPECT_THROW(ReadTheme("<Source>gfx/plain</Source>"), Exception);
}

TEST_F(TButtonThemeTest, ACrossFadeRunsOnlyBetweenNormalAndMouseOverAndReversesFromWhereItIs) {
    WriteLooks("fade", {"s", "m", "p"});
    impl::TButtonAnimation animation(ReadTheme("<Source>gfx/fade</Source>"), bed.GetContext().GetRenderer());
    animation.SetState(kButtonStateMouseOver);
    EXPECT_TRUE(animation.IsFading());
    EXPECT_FLOAT_EQ(animation.GetFadeProgress(), 0.0f);
    animation.Update(0.15f);
    // Progress starts at 0 and 0.15 s takes it to 0.75, so a full fade lasts 0.2 s. Reversing
    // mirrors it to 1 - 0.75 = 0.25, and 0.15 s more reaches 1 and ends the fade.
    EXPECT_NEAR(animation.GetFadeProgress(), 0.75f, 1e-5);
    animation.SetState(kButtonStateNormal);
    EXPECT_NEAR(animation.GetFadeProgress(), 0.25f, 1e-5);
    animation.Update(0.15f);
    EXPECT_FALSE(animation.IsFading());

    const int switches[][2] = {{kButtonStateNormal, kButtonStatePressed},
                               {kButtonStatePressed, kButtonStateMouseOver},
                               {kButtonStateMouseOver, kButtonStateGrayed}};
    for (const auto& change : switches) {
        // Each pair first settles on its start state with a 1 s update, so a leftover fade cannot
        // make IsFading true.
        animation.SetState(change[0]);
        animation.Update(1.0f);
        animation.SetState(change[1]);
        EXPECT_FALSE(animation.IsFading()) << change[0] << " to " << change[1];
    }
}

TEST_F(TButtonThemeTest, NoFadeWhenTheThemeSaysSo) {
    WriteLooks("still", {"s", "m"});
    impl::TButtonAnimation animation(ReadTheme("<Source>gfx/still</Source><Fade>false</Fade>"),
                                     bed.GetContext().GetRenderer());
    animation.SetState(kButtonStateMouseOver);
    EXPECT_FALSE(animation.IsFading());
}

TEST_F(TButtonThemeTest, ALookThatDoesNotLoopStopsOnItsLastFrame) {
    WriteLooks("run", {"s"}, 4);
    const struct {
        const char* loop;
        float position;
    } cases[] = {{"true", 1.0f}, {"false", 3.0f}};
    for (const auto& c : cases) {
        impl::TButtonAnimation animation(
            ReadTheme(
                std::string("<Source>gfx/run</Source><Frames>4</Frames><FrameRate>10</FrameRate><Loop>") +
                c.loop + "</Loop>"),
            bed.GetContext().GetRenderer());
        // At 10 frames a second, 0.3 s plus 0.2 s is 5 frames of a 4 frame strip. Looping wraps to
        // 5 - 4 = 1; without looping it holds at the last frame, 3.
        animation.Update(0.3f);
        animation.Update(0.2f);
        EXPECT_NEAR(animation.GetSprite().GetFramePosition(), c.position, 1e-4) << c.loop;
    }
}

}  // namespace
}  // namespace kol
