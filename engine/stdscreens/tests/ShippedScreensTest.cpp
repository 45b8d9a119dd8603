// The engine's own loading and credits screens as the game ships them: their
// layouts, texts and art come from the data the build lays out beside the
// game's executable, and each is drawn once on the software device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/ShippedScreenFixture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"

namespace kol {
namespace {

using ShippedScreensTest = testing::ShippedScreenFixture;

TEST_F(ShippedScreensTest, TheLoadingScreenFillsItsBarOverTheWholeWindow) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        LoadingScreen& loading = MakeStandardScreen<LoadingScreen>(StandardScreenKind::Loading, language);
        RefCounterPtr<TImage> empty;
        RefCounterPtr<TImage> full;
        ASSERT_TRUE(loading.GetObjects().FindObject("ProgressBarEmpty", empty));
        ASSERT_TRUE(loading.GetObjects().FindObject("ProgressBarFull", full));
        ExpectTextFound(Find<TText>(loading.GetObjects(), "Caption").Get());

        // With 0.4 progress, the full bar's source rectangle is cut to width*4/10 in integer
        // arithmetic, for example 120 of a 300-wide sprite.
        loading.SetProgress(0.4f);
        loading.Update();
        const int width = full->GetSprite()->GetWidth();
        EXPECT_EQ(full->GetSprite()->GetSourceRect(),
                  (IntRect{0, 0, width * 4 / 10, full->GetSprite()->GetHeight()}));
        // The empty bar must be as wide as the full sprite.
        EXPECT_EQ(empty->GetSprite()->GetWidth(), width);
        // Every pixel must be drawn over, so the screen spans the whole window.
        EXPECT_TRUE(Covers(Draw(loading, std::string("loading_") + language)));
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ShippedScreensTest, TheCreditsShowTheLogoTheirTextsAndAButtonBack) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        CreditsScreen& credits = MakeStandardScreen<CreditsScreen>(StandardScreenKind::Credits, language);
        RefCounterPtr<TImage> logo;
        EXPECT_TRUE(credits.GetObjects().FindObject("Logo", logo));
        RefCounterPtr<TButton> back;
        ASSERT_TRUE(credits.GetObjects().FindObject("Back", back));
        // The names roll through the scroll panel.
        RefCounterPtr<TText> names;
        ASSERT_TRUE(credits.GetObjects().FindObjectRecursive("Names", names));
        RefCounterPtr<TText> thanks;
        ASSERT_TRUE(credits.GetObjects().FindObjectRecursive("Thanks", thanks));
        // The title, both scrolled texts and the Back button's caption must each show their
        // looked-up text.
        for (const TText* text : {Find<TText>(credits.GetObjects(), "Title").Get(), names.Get(), thanks.Get(),
                                  back->GetCaption()}) {
            ExpectTextFound(text);
        }

        credits.Update();
        EXPECT_TRUE(Covers(Draw(credits, std::string("credits_") + language)));
        // Clicking Back sets the screen's result text to "Back".
        credits.OnButtonClick(*back);
        EXPECT_EQ(credits.GetResult().text, "Back");
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ShippedScreensTest, TheAboutTextNamesBothVersionsInEveryLanguage) {
    for (const char* language : {"EN", "DE"}) {
        ResourceLoader::GetInstance()->SetLanguageId(language);
        std::string title;
        std::string text;
        // The text must hold the three numbers passed in, joined by dots, plus the second version
        // string expected here, and it must not keep any placeholder brace. No log check is made
        // in this test.
        GetAboutText(1, 0, 22, &title, &text);
        EXPECT_EQ(title, "Ombrion") << language;
        EXPECT_NE(text.find("1.0.22"), std::string::npos) << language << ": " << text;
        EXPECT_NE(text.find("3.1.3"), std::string::npos) << language << ": " << text;
        EXPECT_EQ(text.find('{'), std::string::npos) << language << ": " << text;
    }
}

}  // namespace
}  // namespace kol
