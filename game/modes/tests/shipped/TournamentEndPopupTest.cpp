// The tournament's end popup over its shipped layout: the run's score, its
// place among the best scores and the effect of a new best, its texts and
// the commands its buttons answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "game/modes/TournamentEndPopup.h"
#include "game/state/GameStateTournament.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

using Records = std::vector<TournamentScoreRecord>;

class TournamentEndPopupTest : public ::testing::Test {
protected:
    TournamentEndPopupTest() : TournamentEndPopupTest(kol::testing::TestRenderer::Recording) {}
    explicit TournamentEndPopupTest(kol::testing::TestRenderer renderer)
        : bed(KOL_SHIPPED_DATA_ROOT, renderer),
          popup(kol::MakeRef<TournamentEndPopup>(bed.GetContextPtr(), kol::ProgressInfo())) {}

    // The run ends with the score over the best scores recorded before it.
    void EndRun(int64_t score, const Records& best) const {
        GameStateTournament& tournament = bed.GetState().GetTournament();
        GameStateTournament::Saved saved = tournament.Capture();
        saved.score = score;
        saved.bestScores = best;
        tournament.Restore(saved);
        popup->Prepare(tournament);
    }
    kol::TParticleEmitter& Effect() const {
        kol::RefCounterPtr<kol::TParticleEmitter> effect;
        EXPECT_TRUE(popup->GetObjects().FindObject("NewHighscore", effect));
        return *effect;
    }

    testing::ShippedPanelBed bed;
    kol::RefCounterPtr<TournamentEndPopup> popup;
};

// An earlier score as high as the run's stays above it.
TEST(TournamentEndPlace, CountsTheBestScoresAsHighOrHigher) {
    const Records best = {{500, 1}, {300, 2}, {300, 3}, {100, 4}};
    struct Case {
        int64_t score;
        int32_t place;
    };
    for (const Case& test :
         {Case{600, 1}, Case{500, 2}, Case{301, 2}, Case{300, 4}, Case{200, 4}, Case{50, 5}}) {
        EXPECT_EQ(TournamentEndPopup::FindPlace(test.score, best), test.place) << test.score;
    }
    EXPECT_EQ(TournamentEndPopup::FindPlace(0, {}), 1);
}

TEST_F(TournamentEndPopupTest, OnlyAFirstPlaceThatScoredIsANewBest) {
    struct Case {
        int64_t score;
        Records best;
        int32_t place;
        bool newBest;
    };
    const Case cases[] = {
        {0, {}, 1, false},
        {120, {}, 1, true},
        {1200, {{1000, 5}, {80, 6}}, 1, true},
        {1000, {{1000, 5}}, 2, false},
        {90, {{1000, 5}}, 2, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.score);
        EndRun(test.score, test.best);
        EXPECT_EQ(popup->GetPlace(), test.place);
        EXPECT_EQ(popup->IsNewHighscore(), test.newBest);
        EXPECT_EQ(Effect().IsEnabled(), test.newBest);
        EXPECT_EQ(popup->GetScoreText().GetTextGraphic().GetText(), kol::FormatPoints(test.score));
    }
}

// The shipped layout has no "BackgroundElements": the panel keeps its own place.
TEST_F(TournamentEndPopupTest, WithoutBackgroundElementsTheHighscoresPanelKeepsItsParent) {
    kol::RefCounterPtr<kol::TPackedImage> elements;
    ASSERT_FALSE(popup->GetObjects().FindObject("BackgroundElements", elements));
    EXPECT_EQ(popup->GetHighscoresPanel().GetParentLink(), nullptr);
}

// The buttons' names are the commands the tournament screen reads, and every
// text the layout names is there in each offered language.
TEST_F(TournamentEndPopupTest, ItsButtonsAnswerTheirCommandsInEveryLanguage) {
    for (const char* language : {"EN", "DE"}) {
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        const auto shown = kol::MakeRef<TournamentEndPopup>(bed.GetContextPtr(), kol::ProgressInfo());
        for (const char* command : {"Menu", "Records", "Again"}) {
            SCOPED_TRACE(std::string(language) + " " + command);
            kol::RefCounterPtr<kol::TButton> button;
            ASSERT_TRUE(shown->GetObjects().FindObject(command, button));
            bool found = false;
            kol::GetTextByQualifiedId(button->GetCaption()->GetTextId(), &found);
            EXPECT_TRUE(found);
            shown->OnButtonClick(*button);
            EXPECT_TRUE(kol::ModalResult::IsCommand(shown->GetResult(), command));
        }
        for (const char* name : {"Header", "ScoreCaption"}) {
            SCOPED_TRACE(std::string(language) + " " + name);
            kol::RefCounterPtr<kol::TText> text;
            ASSERT_TRUE(shown->GetObjects().FindObject(name, text));
            bool found = false;
            kol::GetTextByQualifiedId(text->GetTextId(), &found);
            EXPECT_TRUE(found);
        }
    }
}

// The popup of a new best as it opens, over the game's blue, before the
// burst's first particles; the highscores panel is still empty. After a change
// to the layout or its art on purpose, rewrite the reference, look at it, and
// commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/modes/ombrion_modes_shipped_tests --gtest_filter='*EndPopupPicture*'
class TournamentEndPopupPictureTest : public TournamentEndPopupTest {
protected:
    TournamentEndPopupPictureTest() : TournamentEndPopupTest(kol::testing::TestRenderer::SoftwareDirect3D8) {}
};

TEST_F(TournamentEndPopupPictureTest, ANewBest) {
    EndRun(12450, {{9800, 1}, {4200, 2}});
    ASSERT_TRUE(popup->IsNewHighscore());
    popup->Update();
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/tournament_end_new_best.png",
                                         bed.Draw([&] { popup->Render(); }));
}

}  // namespace
}  // namespace Ombrion
