#include "engine/screens/ScreenTransition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Exception.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "engine/screens/ScreenTransitionColorFade.h"
#include "engine/screens/ScreenTransitionCreation.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "engine/screens/ScreenTransitionMove.h"
#include "engine/screens/tests/TransitionTestSupport.h"

namespace kol {
namespace {

using testing::Take;
using testing::Trace;
using testing::TracedScreen;

class ScreenTransitionTest : public testing::TransitionTest {
protected:
    void SetUp() override {
        MakeContext();
        screen_ = MakeScreen("A");
        listening_ = EventSubscription(screen_->GetEventSource(), &listener_);
    }

    // The frame in which the transition is made presents, so that its clock
    // advances from the transition's first update on.
    RefCounterPtr<ScreenTransition> Create(const std::string& typeName, bool opening, float duration = 1.0f) {
        RefCounterPtr<ScreenTransition> transition = CreateScreenTransition(
            screen_, testing::DescribeTransition(typeName, duration), opening, nullptr);
        AdvanceClocks(0.0f);
        return transition;
    }

    // Each update as the main loop runs it: the renderer's clocks advance,
    // then the transition updates.
    void UpdateEvery(ScreenTransition& transition, float seconds) {
        AdvanceClocks(seconds);
        transition.Update();
    }

    // The draws of one render of the transition.
    std::vector<testing::RecordedDraw> RenderDraws(ScreenTransition& transition) {
        GetRecordingRenderer().draws.clear();
        transition.Render();
        return GetRecordingRenderer().draws;
    }

    struct TimedUpdates {
        std::vector<float> progress;
        std::vector<bool> finished;
        int startedIn = 0;
        int toldIn = 0;
    };

    // Seven updates at a quarter second each: the progress and the finished
    // answer after each, and the updates in which the screen heard of the
    // start and of the end.
    TimedUpdates RunSevenUpdates(ScreenTransition& transition) {
        auto& timed = dynamic_cast<ScreenTransitionImpl&>(transition);
        TimedUpdates result;
        for (int update = 1; update <= 7; ++update) {
            UpdateEvery(timed, 0.25f);
            result.progress.push_back(timed.GetProgress());
            result.finished.push_back(timed.IsFinished());
            for (const std::string& line : Take(trace_)) {
                if (line.ends_with("started")) {
                    result.startedIn = update;
                }
                if (line.ends_with("finished")) {
                    result.toldIn = update;
                }
            }
        }
        return result;
    }

    RefCounterPtr<TracedScreen> screen_;
    testing::TracingListener listener_{trace_};
    EventSubscription listening_;
};

TEST_F(ScreenTransitionTest, EachKindMakesItsTransition) {
    const struct {
        std::string typeName;
        const std::type_info& made;
        bool fullCover;
    } cases[] = {
        {"", typeid(ScreenTransition), false},
        {"None", typeid(ScreenTransition), false},
        {"Curtain", typeid(ScreenTransition), false},
        {"fadeblack", typeid(ScreenTransitionColorFade), true},
        {"FADEWHITE", typeid(ScreenTransitionColorFade), true},
        {"Fade", typeid(ScreenTransitionFade), false},
        {"MoveLeft", typeid(ScreenTransitionMove), false},
        {"MoveRight", typeid(ScreenTransitionMove), false},
        {"MoveTop", typeid(ScreenTransitionMove), false},
        {"MoveBottom", typeid(ScreenTransitionMove), false},
    };
    for (const auto& c : cases) {
        for (const bool opening : {true, false}) {
            const RefCounterPtr<ScreenTransition> transition = Create(c.typeName, opening);
            ASSERT_TRUE(transition) << c.typeName;
            const ScreenTransition& made = *transition;
            EXPECT_EQ(typeid(made), c.made) << c.typeName;
            EXPECT_EQ(transition->IsOpening(), opening) << c.typeName;
            EXPECT_EQ(&transition->GetScreen(), screen_.Get()) << c.typeName;
            EXPECT_EQ(transition->IsFullCover(), c.fullCover) << c.typeName;
        }
    }
}

TEST_F(ScreenTransitionTest, TheColourFadesAreBlackAndWhite) {
    const RefCounterPtr<ScreenTransition> black = Create("fadeblack", true);
    const RefCounterPtr<ScreenTransition> white = Create("FadeWhite", false);
    EXPECT_EQ(dynamic_cast<ScreenTransitionColorFade&>(*black).GetColor(), (Color{0, 0, 0, 255}));
    EXPECT_EQ(dynamic_cast<ScreenTransitionColorFade&>(*white).GetColor(), (Color{255, 255, 255, 255}));
}

// Before its first update a move draws the screen at its start: one window
// away towards its side, in units of the window.
TEST_F(ScreenTransitionTest, EachMoveStartsOnItsOwnSide) {
    const struct {
        std::string typeName;
        FloatPoint origin;
    } cases[] = {
        {"MoveLeft", {1, 0}},
        {"MoveRight", {-1, 0}},
        {"MoveTop", {0, 1}},
        {"MoveBottom", {0, -1}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<ScreenTransition> transition = Create(c.typeName, true);
        transition->Render();
        EXPECT_EQ(screen_->renderedOrigin, c.origin) << c.typeName;
        EXPECT_EQ(context_->GetRenderer()->GetOrigin(), (FloatPoint{0, 0})) << c.typeName;
    }
}

// An instant transition tells its screen both at its first update; opening
// activates the screen, closing deactivates it.
TEST_F(ScreenTransitionTest, AnInstantTransitionStartsAndFinishesInItsFirstUpdate) {
    const RefCounterPtr<ScreenTransition> opening = Create("None", true);
    EXPECT_TRUE(opening->IsFinished());
    EXPECT_FALSE(opening->IsRunning());
    UpdateEvery(*opening, 0.25f);
    EXPECT_EQ(Take(trace_),
              (Trace{"A open started", "A open finished", "A activated", "A shown", "A update"}));
    EXPECT_TRUE(screen_->IsActive());
    UpdateEvery(*opening, 0.25f);
    EXPECT_EQ(Take(trace_), (Trace{"A update"}));

    const RefCounterPtr<ScreenTransition> closing = Create("", false);
    UpdateEvery(*closing, 0.25f);
    EXPECT_EQ(Take(trace_),
              (Trace{"A close started", "A deactivated", "A hidden", "A close finished", "A update"}));
    EXPECT_FALSE(screen_->IsActive());
}

// A fade of one second at a quarter second an update reaches its end in
// update 4 and is finished from update 6. A closing screen hears of that in
// update 6, an opening one in update 7.
TEST_F(ScreenTransitionTest, ATimedTransitionTellsTheScreenAfterItsEndIsShown) {
    const RefCounterPtr<ScreenTransition> opening = Create("Fade", true);
    const TimedUpdates open = RunSevenUpdates(*opening);
    EXPECT_EQ(open.progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1, 1}));
    EXPECT_EQ(open.finished, (std::vector<bool>{false, false, false, false, false, true, true}));
    EXPECT_EQ(open.startedIn, 1);
    EXPECT_EQ(open.toldIn, 7);
    EXPECT_TRUE(screen_->IsActive());

    const RefCounterPtr<ScreenTransition> closing = Create("Fade", false);
    const TimedUpdates close = RunSevenUpdates(*closing);
    EXPECT_EQ(close.progress, (std::vector<float>{0.75f, 0.5f, 0.25f, 0, 0, 0, 0}));
    EXPECT_EQ(close.finished, open.finished);
    EXPECT_EQ(close.startedIn, 1);
    EXPECT_EQ(close.toldIn, 6);
    EXPECT_FALSE(screen_->IsActive());
}

// An opening screen hears of the start before the first step, so it can
// prepare what the transition shows; a closing one after it.
TEST_F(ScreenTransitionTest, AnOpeningScreenHearsOfTheStartBeforeTheFirstStep) {
    struct ProgressProbe : testing::TracingListener {
        using TracingListener::TracingListener;
        void OnTransitionStarted(Screen* /*screen*/, ScreenTransition& transition) override {
            progressAtStart = dynamic_cast<ScreenTransitionImpl&>(transition).GetProgress();
        }
        float progressAtStart = -1;
    } probe(trace_);
    const EventSubscription probing(screen_->GetEventSource(), &probe);
    for (const bool opening : {true, false}) {
        const RefCounterPtr<ScreenTransition> transition = Create("MoveLeft", opening);
        UpdateEvery(*transition, 0.25f);
        EXPECT_EQ(probe.progressAtStart, opening ? 0.0f : 0.75f) << opening;
    }
}

// Without a duration a timed transition shows where it is going from its
// first update on, instead of holding the screen unseen (opening) or fully
// seen (closing) until it finishes.
TEST_F(ScreenTransitionTest, WithoutADurationTheEndStateShowsFromTheFirstUpdate) {
    for (const float duration : {0.0f, -2.0f}) {
        for (const bool opening : {true, false}) {
            const std::string what =
                std::string(opening ? "opening" : "closing") + " " + std::to_string(duration);
            const RefCounterPtr<ScreenTransition> fade = Create("Fade", opening, duration);
            UpdateEvery(*fade, 0.0f);
            EXPECT_EQ(fade->IsRunning(), !opening) << what;
            fade->Render();
            EXPECT_EQ(screen_->renderedAlpha, opening ? 1.0f : 0.0f) << what;

            const RefCounterPtr<ScreenTransition> move = Create("MoveBottom", opening, duration);
            UpdateEvery(*move, 0.0f);
            EXPECT_EQ(move->IsRunning(), !opening) << what;
            move->Render();
            EXPECT_EQ(screen_->renderedOrigin, (opening ? FloatPoint{0, 0} : FloatPoint{0, -1})) << what;

            const RefCounterPtr<ScreenTransition> black = Create("FadeBlack", opening, duration);
            UpdateEvery(*black, 0.0f);
            const std::vector<testing::RecordedDraw> draws = RenderDraws(*black);
            if (opening) {
                EXPECT_TRUE(draws.empty()) << what;
            } else {
                ASSERT_EQ(draws.size(), 1u) << what;
                EXPECT_EQ(draws[0].state.color, (Color{0, 0, 0, 255})) << what;
            }
        }
    }
}

// It counts as finished after its second update, as a timed one that has
// reached its end does: an opening screen hears of it in update 3, a closing
// one in update 2.
TEST_F(ScreenTransitionTest, WithoutADurationItFinishesAfterItsSecondUpdate) {
    const RefCounterPtr<ScreenTransition> opening = Create("Fade", true, 0.0f);
    const TimedUpdates open = RunSevenUpdates(*opening);
    EXPECT_EQ(open.progress, std::vector<float>(7, 1.0f));
    EXPECT_EQ(open.finished, (std::vector<bool>{false, true, true, true, true, true, true}));
    EXPECT_EQ(open.toldIn, 3);

    const RefCounterPtr<ScreenTransition> closing = Create("Fade", false, 0.0f);
    const TimedUpdates close = RunSevenUpdates(*closing);
    EXPECT_EQ(close.progress, std::vector<float>(7, 0.0f));
    EXPECT_EQ(close.toldIn, 2);
}

// The fade draws its screen under the global alpha of its progress and
// gives the renderer its alpha back.
TEST_F(ScreenTransitionTest, AFadeDrawsTheScreenAtItsProgressAsAlpha) {
    const RefCounterPtr<ScreenTransition> fade = Create("Fade", true);
    EXPECT_TRUE(fade->IsRunning());
    context_->GetRenderer()->SetAlpha(0.8f);
    const float expected[] = {0.25f, 0.5f, 0.75f, 0.8f};
    for (const float alpha : expected) {
        UpdateEvery(*fade, 0.25f);
        fade->Render();
        EXPECT_EQ(screen_->renderedAlpha, alpha);
        EXPECT_EQ(context_->GetRenderer()->GetAlpha(), 0.8f);
    }
    EXPECT_FALSE(fade->IsRunning());
}

// The colour goes over the screen with an opacity of 1 - (1 - covered) x
// progress, never above opaque (a covered fraction comes from a shade's
// settings); at its end no quad is drawn.
TEST_F(ScreenTransitionTest, AColourFadeCoversTheScreenByWhatIsLeftOfItsWay) {
    screen_->rects = {{screen_->GetBounds(), Color{10, 20, 30, 255}}};
    const RefCounterPtr<ScreenTransition> transition = Create("FadeWhite", true);
    auto& fade = dynamic_cast<ScreenTransitionColorFade&>(*transition);
    EXPECT_FALSE(fade.IsRunning());
    const struct {
        float covered;
        uint8_t alpha;
    } cases[] = {{0.0f, 127}, {0.5f, 191}, {1.0f, 255}, {3.0f, 255}};
    UpdateEvery(fade, 0.5f);
    for (const auto& c : cases) {
        fade.SetCoveredFraction(c.covered);
        const std::vector<testing::RecordedDraw> draws = RenderDraws(fade);
        ASSERT_EQ(draws.size(), 2u) << c.covered;
        EXPECT_EQ(draws[0].state.color, (Color{10, 20, 30, 255})) << "the screen first";
        EXPECT_EQ(draws[1].state.color, (Color{255, 255, 255, c.alpha})) << c.covered;
    }
    fade.SetCoveredFraction(0.0f);
    UpdateEvery(fade, 0.5f);
    EXPECT_EQ(RenderDraws(fade).size(), 1u);
}

// An opening white fade starts with the window all white and ends with no quad.
TEST_F(ScreenTransitionTest, AnOpeningWhiteFadeStartsWhiteAndEndsClear) {
    const RefCounterPtr<ScreenTransition> fade = Create("FadeWhite", true);
    std::vector<testing::RecordedDraw> draws = RenderDraws(*fade);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].state.color, (Color{255, 255, 255, 255}));
    float quad[4][3];
    ASSERT_EQ(draws[0].vertices.size(), sizeof(quad));
    std::memcpy(quad, draws[0].vertices.data(), sizeof(quad));
    EXPECT_EQ(quad[1][0], 0.0f);
    EXPECT_EQ(quad[1][1], 0.0f);
    EXPECT_EQ(quad[3][0], 800.0f);
    EXPECT_EQ(quad[3][1], 600.0f);
    for (int update = 0; update < 4; ++update) {
        UpdateEvery(*fade, 0.25f);
    }
    EXPECT_TRUE(RenderDraws(*fade).empty());
}

// A screen off the window's middle starts just outside the window on the
// side it moves to: (1 - start) of the window's extent is exactly the way
// from its place to there.
TEST_F(ScreenTransitionTest, AMoveStartsWithTheScreenJustOutsideTheWindow) {
    screen_->bounds = FloatRect{100, 60, 300, 360};
    const struct {
        std::string typeName;
        float start;
    } cases[] = {{"MoveLeft", 0.625f}, {"MoveRight", 0.125f}, {"MoveTop", 0.4f}, {"MoveBottom", 0.1f}};
    for (const auto& c : cases) {
        const RefCounterPtr<ScreenTransition> move = Create(c.typeName, true);
        EXPECT_FLOAT_EQ(dynamic_cast<ScreenTransitionMove&>(*move).GetStartFraction(), c.start) << c.typeName;
    }
    screen_->bounds.reset();
    EXPECT_EQ(dynamic_cast<ScreenTransitionMove&>(*Create("MoveTop", true)).GetStartFraction(), 0.0f);
}

// A popup half the window's width in its middle slides in from the right
// edge and out to it.
TEST_F(ScreenTransitionTest, AHalfWidthPopupSlidesInFromTheRightAndOutAgain) {
    screen_->bounds = FloatRect{200, 0, 600, 600};
    const RefCounterPtr<ScreenTransition> in = Create("MoveRight", true);
    const float inOrigins[] = {-0.75f, -0.375f, 0.0f};
    for (const float x : inOrigins) {
        in->Render();
        EXPECT_EQ(screen_->renderedOrigin, (FloatPoint{x, 0})) << x;
        UpdateEvery(*in, 0.5f);
    }
    const RefCounterPtr<ScreenTransition> out = Create("MoveRight", false);
    const float outOrigins[] = {0.0f, -0.375f, -0.75f};
    for (const float x : outOrigins) {
        out->Render();
        EXPECT_EQ(screen_->renderedOrigin, (FloatPoint{x, 0})) << x;
        UpdateEvery(*out, 0.5f);
    }
}

// A transition's clock runs on while its screen is inactive and paused.
TEST_F(ScreenTransitionTest, ItsClockRunsWhileTheScreenStandsStill) {
    ASSERT_FALSE(screen_->IsActive());
    const RefCounterPtr<ScreenTransition> fade = Create("Fade", true);
    UpdateEvery(*fade, 0.25f);
    EXPECT_EQ(dynamic_cast<ScreenTransitionImpl&>(*fade).GetProgress(), 0.25f);
    EXPECT_EQ(screen_->GetClock().delta, 0.0f);
}

}  // namespace
}  // namespace kol
