#include "engine/screens/TransitionSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/screens/SystemModalLoop.h"
#include "engine/screens/tests/TransitionTestSupport.h"

namespace kol::impl {
namespace {

using testing::Take;
using testing::Trace;
using testing::TracedScreen;

// A trigger that a test releases.
class Gate : public TransitionTrigger {
public:
    bool IsReleased() const override { return released; }
    bool released = false;
};

class TransitionSequenceTest : public testing::TransitionTest {
protected:
    void SetUp() override {
        MakeContext();
        sequence_ = MakeRef<TransitionSequence>(context_, nullptr, nullptr);
        loop_ = MakeRef<SystemModalLoop>(sequence_);
        listening_ = EventSubscription(sequence_->GetEventSource(), &listener_);
    }
    void TearDown() override {
        listening_.Reset();
        loop_.Reset();
        sequence_.Reset();
        TransitionTest::TearDown();
    }

    // A screen with its own open and close transitions, not held by the test.
    TracedScreen& AddScreen(const std::string& name, const std::string& open, const std::string& close,
                            float duration = 0.5f) {
        screens_.push_back(MakeScreen(name, open, close, duration));
        return *screens_.back();
    }
    void SetScreen(TracedScreen& screen, const RefCounterPtr<TransitionTrigger>& trigger = nullptr) {
        sequence_->SetScreen(RefCounterPtr<Screen>(&screen), nullptr, trigger);
    }
    // Lets the sequence be the only holder of the screens.
    void ForgetScreens() { screens_.clear(); }

    // One frame of the main loop's step: clocks, update, prepare, draw, present.
    Trace Step() {
        loop_->Step(0.25f);
        return Take(trace_);
    }
    void StepTimes(int count) {
        for (int i = 0; i < count; ++i) {
            loop_->Step(0.25f);
        }
        Take(trace_);
    }

    // The chain, newest first: "open B", "close A", ...
    std::vector<std::string> Chain() const {
        std::vector<std::string> chain;
        for (const TransitionNode* node = sequence_->GetNewestNode().Get(); node != nullptr;
             node = node->GetOlder().Get()) {
            const ScreenTransition& transition = *node->GetTransition();
            chain.push_back((transition.IsOpening() ? "open " : "close ") +
                            testing::NameOf(&transition.GetScreen()));
        }
        return chain;
    }

    RefCounterPtr<TransitionSequence> sequence_;
    RefCounterPtr<SystemModalLoop> loop_;
    std::vector<RefCounterPtr<TracedScreen>> screens_;
    testing::TracingListener listener_{trace_, true};
    EventSubscription listening_;
};

TEST_F(TransitionSequenceTest, AnEmptySequenceDrawsNothingAndIsInactiveAndTransparent) {
    EXPECT_FALSE(sequence_->GetNewestNode());
    EXPECT_FALSE(sequence_->IsActive());
    EXPECT_TRUE(sequence_->IsTransparent());
    EXPECT_EQ(Step(), Trace{});
    EXPECT_TRUE(GetRecordingRenderer().draws.empty());
    sequence_->CloseCurrent(nullptr, nullptr);
    EXPECT_FALSE(sequence_->GetNewestNode());
}

// SetScreen closes the current screen first; a second close finds the
// newest transition closing already and adds nothing.
TEST_F(TransitionSequenceTest, TheChainGrowsByOneCloseAndOneOpenPerChange) {
    TracedScreen& a = AddScreen("A", "Fade", "Fade");
    TracedScreen& b = AddScreen("B", "Fade", "Fade");
    SetScreen(a);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open A"}));
    sequence_->CloseCurrent(nullptr, nullptr);
    sequence_->CloseCurrent(nullptr, nullptr);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"close A", "open A"}));
    SetScreen(b);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B", "close A", "open A"}));
    SetScreen(a);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open A", "close B", "open B", "close A", "open A"}));
    EXPECT_FALSE(a.IsShown());
    EXPECT_FALSE(a.IsActive());
}

// The description given to SetScreen or CloseCurrent wins over the screen's own.
TEST_F(TransitionSequenceTest, AGivenDescriptionReplacesTheScreensOwn) {
    TracedScreen& a = AddScreen("A", "Fade", "Fade");
    const ScreenTransitionDescription instant = testing::DescribeTransition("None", 0);
    sequence_->SetScreen(RefCounterPtr<Screen>(&a), &instant, nullptr);
    EXPECT_TRUE(sequence_->GetNewestNode()->GetTransition()->IsFinished());
    const ScreenTransitionDescription black = testing::DescribeTransition("FadeBlack", 1);
    sequence_->CloseCurrent(&black, nullptr);
    EXPECT_TRUE(sequence_->GetNewestNode()->GetTransition()->IsFullCover());
}

// A cross-fade: B fades in over A fading out, A drawn first; once B is fully
// in, A's nodes go, and A with them.
TEST_F(TransitionSequenceTest, ACrossFadeDrawsTheOldScreenUnderTheNewUntilTheNewIsIn) {
    TracedScreen& a = AddScreen("A", "None", "Fade");
    TracedScreen& b = AddScreen("B", "Fade", "Fade");
    SetScreen(a);
    EXPECT_EQ(Step(), (Trace{"A open started", "A open finished", "A activated", "A shown", "A update",
                             "A prepare", "A render"}));
    SetScreen(b);
    ForgetScreens();
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B", "close A", "open A"}));
    // The new transitions' clocks start at this frame's present.
    EXPECT_EQ(Step(),
              (Trace{"A update", "A close started", "A deactivated", "A hidden", "A update", "B open started",
                     "B update", "A prepare", "B prepare", "A render", "B render"}));
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B", "close A"}));
    EXPECT_EQ(Step(), (Trace{"A update", "B update", "A prepare", "B prepare", "A render", "B render"}));
    EXPECT_EQ(a.renderedAlpha, 0.5f);
    EXPECT_EQ(b.renderedAlpha, 0.5f);
    EXPECT_EQ(Step(), (Trace{"A update", "B update", "A destroyed", "B prepare", "B render"}));
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B"}));
    EXPECT_EQ(Step(), (Trace{"B update", "B prepare", "B render"}));
    EXPECT_EQ(Step(), (Trace{"B update", "B prepare", "B render"}));
    EXPECT_EQ(Step(),
              (Trace{"B open finished", "B activated", "B shown", "B update", "B prepare", "B render"}));
    EXPECT_TRUE(b.IsActive());
}

// Two changes before any update: A first opens completely (its close may not
// run before its open is done), then fades out while B fades in.
TEST_F(TransitionSequenceTest, ACloseWaitsUntilItsOpenIsDone) {
    TracedScreen& a = AddScreen("A", "Fade", "Fade");
    TracedScreen& b = AddScreen("B", "Fade", "Fade");
    SetScreen(a);
    SetScreen(b);
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B", "close A", "open A"}));
    // A's fade in: a frame for the clocks to start, two of progress, one at its end.
    EXPECT_EQ(Step(), (Trace{"A open started", "A update", "A prepare", "A render"}));
    for (int frame = 2; frame <= 4; ++frame) {
        EXPECT_EQ(Step(), (Trace{"A update", "A prepare", "A render"})) << frame;
    }
    EXPECT_EQ(b.updates + b.renders, 0);
    // Finished after its second update at the end: the close and B's open run at once.
    EXPECT_EQ(Step(), (Trace{"A update", "A close started", "A hidden", "A update", "B open started",
                             "B update", "A prepare", "B prepare", "A render", "B render"}));
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B", "close A"}));
    EXPECT_EQ(a.renderedAlpha, 0.5f);
    EXPECT_EQ(b.renderedAlpha, 0.5f);
    EXPECT_EQ(Step(), (Trace{"A update", "B update", "B prepare", "B render"}));
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B"}));
}

// Through black: B waits until A's fade has covered the window, then runs
// in the same update and drops A's nodes.
TEST_F(TransitionSequenceTest, AFadeThroughBlackOpensTheNewScreenOnlyOnceTheOldIsCovered) {
    TracedScreen& a = AddScreen("A", "None", "FadeBlack");
    TracedScreen& b = AddScreen("B", "FadeBlack", "FadeBlack");
    SetScreen(a);
    Step();
    SetScreen(b);
    ForgetScreens();
    EXPECT_EQ(Step(), (Trace{"A update", "A close started", "A deactivated", "A hidden", "A update",
                             "A prepare", "A render"}));
    // Half dark, fully dark, and a frame at the end.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Step(), (Trace{"A update", "A prepare", "A render"})) << frame;
    }
    EXPECT_EQ(b.updates + b.renders, 0);
    EXPECT_EQ(Step(), (Trace{"A close finished", "A update", "B open started", "B update", "A destroyed",
                             "B prepare", "B render"}));
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B"}));
}

// A node held back by its trigger neither runs nor draws, and neither does
// any newer node of the sequence.
TEST_F(TransitionSequenceTest, AHeldNodeBlocksEveryNewerNode) {
    TracedScreen& a = AddScreen("A", "None", "None");
    TracedScreen& b = AddScreen("B", "None", "None");
    TracedScreen& c = AddScreen("C", "None", "None");
    const auto gate = MakeRef<Gate>();
    SetScreen(a);
    SetScreen(b, gate);
    Step();
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B", "close A"}));
    SetScreen(c);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Step(), (Trace{"A update", "A prepare", "A render"})) << frame;
    }
    EXPECT_EQ(b.updates + b.renders + c.updates + c.renders, 0);
    EXPECT_TRUE(sequence_->IsTransparent());

    gate->released = true;
    Step();
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open C"}));
    EXPECT_EQ(c.renders, 1);
}

// The sequence does not hide what lies below it while any transition runs;
// once the current screen is in, its own answer counts.
TEST_F(TransitionSequenceTest, ItIsTransparentInTheMiddleOfAnyTransition) {
    TracedScreen& a = AddScreen("A", "Fade", "Fade");
    a.opaque = true;
    SetScreen(a);
    EXPECT_TRUE(sequence_->IsTransparent());
    StepTimes(4);
    EXPECT_TRUE(sequence_->IsTransparent());
    Step();
    EXPECT_FALSE(sequence_->IsTransparent());
    a.opaque = false;
    EXPECT_TRUE(sequence_->IsTransparent());
    a.opaque = true;
    sequence_->CloseCurrent(nullptr, nullptr);
    EXPECT_TRUE(sequence_->IsTransparent());
    StepTimes(10);
    EXPECT_TRUE(sequence_->IsTransparent());
}

// Activity goes to the screens of the opening transitions and is read from
// the newest of them.
TEST_F(TransitionSequenceTest, ActivityFollowsTheOpeningScreens) {
    TracedScreen& a = AddScreen("A", "None", "Fade");
    TracedScreen& b = AddScreen("B", "Fade", "Fade");
    SetScreen(a);
    Step();
    ASSERT_TRUE(sequence_->IsActive());
    SetScreen(b);
    EXPECT_FALSE(sequence_->IsActive()) << "B is not active yet";
    Take(trace_);
    sequence_->SetActive(true);
    EXPECT_EQ(Take(trace_), (Trace{"B activated", "sequence activated"}));
    EXPECT_TRUE(sequence_->IsActive());
    sequence_->SetActive(false);
    EXPECT_EQ(Take(trace_), (Trace{"A deactivated", "B deactivated", "sequence deactivated"}));

    sequence_->CloseCurrent(nullptr, nullptr);
    b.SetActive(true);
    EXPECT_TRUE(sequence_->IsActive()) << "the newest opening screen counts";
}

// The sequence's listeners hear its screens' events but not their updates;
// a screen whose nodes were dropped is no longer heard.
TEST_F(TransitionSequenceTest, ItsListenersHearTheScreensOfItsChain) {
    TracedScreen& a = AddScreen("A", "None", "None");
    TracedScreen& b = AddScreen("B", "None", "None");
    SetScreen(a);
    a.Show(3);
    EXPECT_EQ(Take(trace_), (Trace{"A show 3"}));
    Step();
    SetScreen(b);
    a.Close();
    b.Show(0);
    EXPECT_EQ(Take(trace_), (Trace{"A close", "B show 0"}));
    Step();
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open B"}));
    a.Show(1);
    a.SetActive(true);
    EXPECT_EQ(Take(trace_), (Trace{}));
    b.Close();
    EXPECT_EQ(Take(trace_), (Trace{"B close"}));
}

// The current screen reloads; its replacement takes its place in the chain,
// is drawn and is heard.
TEST_F(TransitionSequenceTest, TheCurrentScreenReloadsAndItsReplacementIsFollowed) {
    TracedScreen& a = AddScreen("A", "None", "None");
    SetScreen(a);
    Step();
    sequence_->Reload(ProgressInfo());
    EXPECT_EQ(Take(trace_), (Trace{"A reload"}));

    TracedScreen& rebuilt = AddScreen("A2", "None", "None");
    a.ReplaceWith(RefCounterPtr<Screen>(&rebuilt));
    // The relay moved to A2 with the replacement: A's deactivation is not heard.
    EXPECT_EQ(Take(trace_), (Trace{"A replaced by A2", "A2 update", "A2 activated"}));
    ForgetScreens();
    EXPECT_EQ(Take(trace_), (Trace{"A destroyed"}));
    EXPECT_EQ(Chain(), (std::vector<std::string>{"open A2"}));
    EXPECT_EQ(Step(), (Trace{"A2 update", "A2 prepare", "A2 render"}));
    rebuilt.Show(0);
    EXPECT_EQ(Take(trace_), (Trace{"A2 show 0"}));
}

// Releasing the sequence releases its nodes, their transitions and screens.
TEST_F(TransitionSequenceTest, ReleasingTheSequenceReleasesItsScreens) {
    TracedScreen& a = AddScreen("A", "Fade", "Fade");
    TracedScreen& b = AddScreen("B", "Fade", "Fade");
    SetScreen(a);
    SetScreen(b);
    ForgetScreens();
    Take(trace_);
    listening_.Reset();
    loop_.Reset();
    sequence_.Reset();
    Trace trace = Take(trace_);
    std::sort(trace.begin(), trace.end());
    EXPECT_EQ(trace, (Trace{"A destroyed", "B destroyed"}));
}

}  // namespace
}  // namespace kol::impl
