// How the adventure screen shows its board's how-to-play popups: once per
// player, beside the cell or the panel they explain, with the first move
// marked and the resource trail running while they show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/modes/AdventureTutorialView.h"
#include "game/modes/tests/shipped/AdventureScreenTestBed.h"
#include "game/state/TutorialIds.h"

namespace Ombrion::testing {
namespace {

class AdventureTutorialViewTest : public AdventureScreenTestBed {
protected:
    AdventureTutorialView& View() const { return screen->GetTutorialView(); }
    // An answer that notes what the emitters do while the popup shows, then closes it.
    void AnswerNoting(bool& hintShown, bool& trailEmitting) {
        answerer.answers.push_back([this, &hintShown, &trailEmitting](kol::TModalScreen& popup) {
            hintShown = View().GetHintEmitter().IsEnabled();
            trailEmitting =
                View().GetResourceTrail() != nullptr && View().GetResourceTrail()->GetEmitter().IsEmitting();
            popup.CloseWithResult({});
        });
    }
};

TEST_F(AdventureTutorialViewTest, TheFirstBoardExplainsTheFirstMoveOnce) {
    State().SetTutorialDisabled(false);
    bool hintShown = false;
    bool trailEmitting = false;
    AnswerNoting(hintShown, trailEmitting);

    ASSERT_TRUE(StepUntilPlaying());
    RunInLoop([this] { screen->RestartLevel(); });
    ASSERT_TRUE(StepUntilPlaying());

    ASSERT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(answerer.shown[0].rfind("message: ", 0), 0u);
    EXPECT_TRUE(hintShown);
    EXPECT_FALSE(View().GetHintEmitter().IsEnabled());
    EXPECT_TRUE(State().IsTutorialShown(kFirstMoveTutorial));
    EXPECT_TRUE(State().IsTutorialShown(kFirstMoveDoneTutorial));
}

// A popup beside a cell or the resource panel, with or without the resource trail.
struct PopupCase {
    bool atPanel;
    bool withTrail;
};

class AdventureTutorialPopupTest : public AdventureTutorialViewTest,
                                   public ::testing::WithParamInterface<PopupCase> {};

TEST_P(AdventureTutorialPopupTest, TheResourceTrailRunsOnlyWhileItsPopupShows) {
    ASSERT_TRUE(StepUntilPlaying());
    ASSERT_NE(View().GetResourceTrail(), nullptr);
    bool hintShown = true;
    bool trailEmitting = !GetParam().withTrail;
    AnswerNoting(hintShown, trailEmitting);

    RunInLoop([this] {
        if (GetParam().atPanel) {
            View().ShowTutorialAtResourcePanel("howtoplay_match3", GetParam().withTrail);
        } else {
            View().ShowTutorialAtCell("howtoplay_tile1", {2.5f, 2.5f}, GetParam().withTrail);
        }
    });

    EXPECT_EQ(answerer.shown.size(), 1u);
    EXPECT_FALSE(hintShown);
    EXPECT_EQ(trailEmitting, GetParam().withTrail);
    EXPECT_FALSE(View().GetResourceTrail()->GetEmitter().IsEmitting());
}

INSTANTIATE_TEST_SUITE_P(Places, AdventureTutorialPopupTest,
                         ::testing::Values(PopupCase{false, false}, PopupCase{false, true},
                                           PopupCase{true, false}, PopupCase{true, true}));

}  // namespace
}  // namespace Ombrion::testing
