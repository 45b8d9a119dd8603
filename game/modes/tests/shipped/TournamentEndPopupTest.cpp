// The tournament's end popup over its shipped layout: the run's score, the
// highscore lines around it and the effect of a new best, its texts and the
// commands its buttons answer.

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
#include "game/modes/HighscoresLineDrawer.h"
#include "game/modes/HighscoresPanelController.h"
#include "game/modes/HighscoresTable.h"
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
          popup(kol::MakeRef<TournamentEndPopup>(bed.GetContextPtr(), kol::ProgressInfo())),
          screenPopup(kol::MakeRef<TournamentEndPopup>(bed.GetContextPtr(), kol::ProgressInfo())) {}
    ~TournamentEndPopupTest() override { screenPanel.Reset(); }

    // The run ends with the score over the best scores recorded before it;
    // the screen's live table (here over another popup's panel) has followed
    // the score until then.
    void EndRun(int64_t score, const Records& best) {
        GameStateTournament& tournament = bed.GetState().GetTournament();
        GameStateTournament::Saved saved = tournament.Capture();
        saved.score = score;
        saved.bestScores = best;
        tournament.Restore(saved);
        screenPanel.Reset();
        screenPanel = kol::MakeRef<HighscoresPanelController>(
            bed.GetStatePtr(), kol::RefCounterPtr<kol::TPanel>(&screenPopup->GetHighscoresPanel()));
        screenPanel->GetDrawer().GetTable()->SetCurrentScore(score);
        popup->Prepare(*screenPanel, bed.GetStatePtr());
    }
    kol::TParticleEmitter& Effect() const {
        kol::RefCounterPtr<kol::TParticleEmitter> effect;
        EXPECT_TRUE(popup->GetObjects().FindObject("NewHighscore", effect));
        return *effect;
    }
    // The texts of the popup's lines from the top: rank, name and score.
    std::vector<std::string> ShownLines() const {
        std::vector<std::string> lines;
        for (const auto& line : popup->GetHighscores()->GetDrawer().GetLines()) {
            lines.push_back(line->GetRankText()->GetTextGraphic().GetText() + " " +
                            line->GetScoreText()->GetTextGraphic().GetText());
        }
        return lines;
    }

    testing::ShippedPanelBed bed;
    kol::RefCounterPtr<TournamentEndPopup> popup;
    kol::RefCounterPtr<TournamentEndPopup> screenPopup;
    kol::RefCounterPtr<HighscoresPanelController> screenPanel;
};

// The run's line is first only above every earlier score, an equal one
// included, and a run without points is no new best.
TEST_F(TournamentEndPopupTest, OnlyAFirstLineThatScoredIsANewBest) {
    struct Case {
        int64_t score;
        Records best;
        bool newBest;
    };
    const Case cases[] = {
        {0, {}, false},
        {120, {}, true},
        {1200, {{1000, 5}, {80, 6}}, true},
        {1000, {{1000, 5}}, false},
        {90, {{1000, 5}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.score);
        EndRun(test.score, test.best);
        EXPECT_EQ(popup->IsNewHighscore(), test.newBest);
        EXPECT_EQ(Effect().IsEnabled(), test.newBest);
        EXPECT_EQ(popup->GetScoreText().GetTextGraphic().GetText(), kol::FormatPoints(test.score));
    }
}

// The popup's lines show the screen's table: the run placed below the equal
// older score, and a later score of the run moves its line on.
TEST_F(TournamentEndPopupTest, ItsLinesShowTheScreensTableAroundTheRun) {
    EndRun(1000, {{1500, 1}, {1000, 2}, {400, 3}});
    ASSERT_NE(popup->GetHighscores(), nullptr);
    EXPECT_EQ(&*popup->GetHighscores()->GetDrawer().GetTable(), &*screenPanel->GetDrawer().GetTable());
    const std::vector<std::string> lines = ShownLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "1 " + kol::FormatPoints(1500));
    EXPECT_EQ(lines[1], "2 " + kol::FormatPoints(1000));
    EXPECT_EQ(lines[2], "3 " + kol::FormatPoints(1000));
    EXPECT_EQ(lines[3], "4 " + kol::FormatPoints(400));
    const HighscoresLineDrawer* player = popup->GetHighscores()->GetDrawer().GetPlayerLine();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetScoreText()->GetTextGraphic().GetText(), kol::FormatPoints(1000));

    // A second run's preparation replaces the lines of the first.
    EndRun(2000, {{1500, 1}});
    EXPECT_TRUE(popup->IsNewHighscore());
    EXPECT_EQ(ShownLines().front(), "1 " + kol::FormatPoints(2000));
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
        {
            SCOPED_TRACE(std::string(language) + " ScoreCaption");
            kol::RefCounterPtr<kol::TText> text;
            ASSERT_TRUE(shown->GetObjects().FindObject("ScoreCaption", text));
            bool found = false;
            kol::GetTextByQualifiedId(text->GetTextId(), &found);
            EXPECT_TRUE(found);
        }
        // The header stands on the background styler's plate.
        SCOPED_TRACE(std::string(language) + " header");
        kol::RefCounterPtr<kol::TText> header;
        ASSERT_TRUE(shown->GetObjects().FindObject("Styler_HeaderText", header));
        bool found = false;
        const std::string title =
            kol::GetTextByQualifiedId("project/Popups/TournamentEnd/TText/Header", &found);
        EXPECT_TRUE(found);
        EXPECT_EQ(header->GetTextGraphic().GetText(), title);
    }
}

// The popup of a new best as it opens, over the game's blue, before the
// burst's first particles, the run's line first among the lines. After a change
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
