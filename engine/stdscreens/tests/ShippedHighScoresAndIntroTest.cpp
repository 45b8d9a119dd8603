// The highscores screen and the intro slide show as the game ships them:
// their layouts, texts and art come from the data the build lays out beside
// the game's executable, and each is drawn on the software device. To look
// at the pictures, name a folder for them:
//
//   KOL_SHIPPED_PICTURES=/tmp/shipped build/check/engine/stdscreens/kol_stdscreens_tests
//   --gtest_filter='ShippedHighScoresAndIntro*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/HighScoresScreen.h"
#include "engine/stdscreens/SlideShowScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/stdscreens/tests/HighScoresTestSupport.h"
#include "engine/stdscreens/tests/ShippedScreenFixture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"

namespace kol {
namespace {

constexpr const char* kIntroPath = "framework/Screens/Intro";

class ShippedHighScoresAndIntroTest : public testing::ShippedScreenFixture {
protected:
    // Over a stored table without records: a first start has no stored
    // table at all, which reading the player's data reports, and that report
    // is not the layout's business.
    HighScoresScreen& MakeHighScores(const std::string& language) {
        testing::WriteStoredHighScores("");
        return MakeStandardScreen<HighScoresScreen>(StandardScreenKind::HighScores, language);
    }

    // Shown and active, its clock past the first present, which no clock counts.
    SlideShowScreen& StartIntro(const std::string& language) {
        ResourceLoader::GetInstance()->SetLanguageId(language);
        const auto show = MakeRef<SlideShowScreen>(context, kIntroPath);
        screen = show;
        show->Show(0);
        show->SetActive(true);
        Step(*show, 0.0f);
        return *show;
    }
    void Step(Screen& shown, float seconds) {
        clock.time += seconds;
        context->GetRenderer()->AdvanceClocks(seconds);
        shown.Update();
    }

    FloatRect WorldRect(Screen& shown) const {
        return shown.GetWorldProjection()->GetWorldView().GetWorldRect();
    }
};

// A new table shows ten named default rows, each row's texts inside the
// panel, and the button back below the panel inside the window.
TEST_F(ShippedHighScoresAndIntroTest, HighScoresShowTenDefaultRowsOnTheirPanel) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        HighScoresScreen& highScores = MakeHighScores(language);
        highScores.Show(0);
        highScores.Update();

        const std::vector<HighScoresRecord>& records = highScores.GetTable()->GetRecords();
        ASSERT_EQ(records.size(), 10u);
        EXPECT_EQ(highScores.GetDefaultRecords().size(), 10u);
        for (size_t rank = 0; rank < records.size(); ++rank) {
            EXPECT_NE(records[rank].playerName, PlayerManager::GetInstance()->GetDefaultPlayer()->GetName())
                << "row " << rank + 1 << " has no default name of its own";
            if (rank > 0) {
                EXPECT_GT(records[rank - 1].values[0], records[rank].values[0]) << "row " << rank + 1;
            }
        }

        const TObjectList& objects = highScores.GetObjects();
        for (const char* name : {"Title", "PlayerHeading", "PointsHeading"}) {
            ExpectTextFound(Find<TText>(objects, name).Get());
        }
        const RefCounterPtr<TButton> close = Find<TButton>(objects, "Close");
        ASSERT_TRUE(close);
        ExpectTextFound(close->GetCaption());

        const FloatRect panel = Find<TImage>(objects, "Table")->GetBounds();
        std::vector<std::string> rowTexts;
        for (const auto& object : objects.GetObjects()) {
            const auto* text = dynamic_cast<const TText*>(object.Get());
            if (text == nullptr || text->GetId() == "Title") {
                continue;
            }
            EXPECT_TRUE(Contains(panel, text->GetBounds()))
                << text->GetId() << " " << Describe(text->GetBounds()) << " outside " << Describe(panel);
            rowTexts.push_back(text->GetDisplayText());
        }
        // Ten ranks, names and points, and the two headings.
        EXPECT_EQ(rowTexts.size(), 32u);
        const FloatRect button = close->GetBounds();
        EXPECT_GE(button.top, panel.bottom) << Describe(button);
        EXPECT_TRUE(Contains(WorldRect(highScores), button)) << Describe(button);

        EXPECT_TRUE(Covers(Draw(highScores, std::string("highscores_") + language)));
        highScores.OnButtonClick(*close);
        EXPECT_FALSE(highScores.IsShown());
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Each of the three slides shows its picture with a title and a line below
// it, inside the window; a key moves on, and past the last slide the show
// ends as finished.
TEST_F(ShippedHighScoresAndIntroTest, TheIntroPagesThroughThreeSlidesWithTheirTexts) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        SlideShowScreen& intro = StartIntro(language);
        ASSERT_EQ(intro.GetSlideCount(), 3);
        ExpectTextFound(Find<TText>(intro.GetObjects(), "Hint").Get());
        const FloatRect window = WorldRect(intro);
        for (int index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            ASSERT_EQ(intro.GetCurrentIndex(), index);
            auto* slide = dynamic_cast<TScreen*>(intro.GetCurrentSlide());
            ASSERT_NE(slide, nullptr);
            const FloatRect picture = Find<TImage>(slide->GetObjects(), "Picture")->GetBounds();
            EXPECT_TRUE(Contains(window, picture)) << Describe(picture);
            float top = picture.bottom;
            for (const char* name : {"Title", "Line"}) {
                const RefCounterPtr<TText> text = Find<TText>(slide->GetObjects(), name);
                ExpectTextFound(text.Get());
                const FloatRect bounds = text->GetBounds();
                EXPECT_GE(bounds.top, top) << name << " " << Describe(bounds);
                EXPECT_TRUE(Contains(window, bounds)) << name << " " << Describe(bounds);
                top = bounds.bottom;
            }
            // Past the fade in, so that the picture shows the slide itself.
            Step(intro, 1.0f);
            EXPECT_TRUE(Covers(Draw(intro, "intro_" + std::string(language) + std::to_string(index + 1))));
            intro.OnKeyDown(nullptr, kKeySpace);
            Step(intro, 0.0f);
        }
        EXPECT_EQ(intro.GetResult().kind, ModalResult::kOk);
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// Left alone, each slide stays a few seconds, long enough to read it.
TEST_F(ShippedHighScoresAndIntroTest, TheIntroMovesOnByItselfAfterAFewSeconds) {
    SlideShowScreen& intro = StartIntro("EN");
    EXPECT_GE(intro.GetDisplayTime(), 3.0f);
    Step(intro, intro.GetTimeLeft() - 0.1f);
    EXPECT_EQ(intro.GetCurrentIndex(), 0);
    Step(intro, 0.2f);
    EXPECT_EQ(intro.GetCurrentIndex(), 1);
}

}  // namespace
}  // namespace kol
