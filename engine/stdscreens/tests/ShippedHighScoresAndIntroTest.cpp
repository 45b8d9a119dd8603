// The highscores screen and the intro slide show as the game ships them:
// their layouts, texts and art come from the data the build lays out beside
// the game's executable, and each is drawn on the software device. To look
// at the pictures, name a folder for them:
//
//   KOL_SHIPPED_PICTURES=/tmp/shipped build/check/engine/stdscreens/kol_stdscreens_tests
//   --gtest_filter='ShippedHighScoresAndIntro*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/HighScoresScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/SlideShowScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/stdscreens/tests/HighScoresTestSupport.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"

namespace kol {
namespace {

constexpr Color kClearColor{255, 0, 255, 255};
constexpr EngineKeyCode kKeySpace = 30;
constexpr const char* kIntroPath = "framework/Screens/Intro";

bool Contains(const FloatRect& outer, const FloatRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

std::string Describe(const FloatRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom);
}

class ShippedHighScoresAndIntroTest : public ::testing::Test {
protected:
    ShippedHighScoresAndIntroTest() {
        const std::filesystem::path root = environment.GetData().Root();
        std::filesystem::remove_all(root);
        std::filesystem::copy(KOL_SHIPPED_DATA_ROOT, root, std::filesystem::copy_options::recursive);
        ResourceLoader::GetInstance()->ClearCache();
        GameEdition::GetInstance()->Install();
        PlatformSingleton::GetInstance()->SelectGraphicsSet();
        context = environment.CreateContext(testing::TestRenderer::SoftwareDirect3D8);
        manager = MakeRef<ScreenManager>(context);
        // What the context and the manager log of their own settings is not the screens' business.
        logBefore = log.Entries().size();
    }
    ~ShippedHighScoresAndIntroTest() override {
        manager->ReleaseScreens();
        manager.Reset();
        context.Reset();
    }

    // Over a stored table without records: a first start has no stored
    // table at all, which reading the player's data reports, and that report
    // is not the layout's business.
    HighScoresScreen& MakeHighScores(const std::string& language) {
        testing::WriteStoredHighScores("");
        ResourceLoader::GetInstance()->SetLanguageId(language);
        manager->GetStandardScreens().ClearCache();
        ScreenRefCounterPtr<Screen> made;
        EXPECT_TRUE(
            manager->GetStandardScreens().CreateScreen(StandardScreenKind::HighScores, ProgressInfo(), made));
        screen = made;
        auto* highScores = dynamic_cast<HighScoresScreen*>(screen.Get());
        if (highScores == nullptr) {
            throw std::runtime_error("The highscores screen is not of its class.");
        }
        return *highScores;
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

    // Draws the screen over a frame cleared to magenta; with a picture folder
    // named, the picture is kept there under the name.
    testing::Picture Draw(Screen& drawn, const std::string& name) const {
        auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
        EXPECT_TRUE(renderer.BeginFrame());
        renderer.Clear(kClearColor);
        drawn.Render();
        renderer.EndFrame();
        testing::Picture picture = testing::ReadDXBackBuffer(renderer);
        if (const char* folder = std::getenv("KOL_SHIPPED_PICTURES")) {
            std::filesystem::create_directories(folder);
            testing::WritePng(std::string(folder) + "/" + name + ".png", picture);
        }
        return picture;
    }
    static bool Covers(const testing::Picture& picture) {
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* pixel = picture.At(x, y);
                if (pixel[0] == kClearColor.red && pixel[1] == kClearColor.green &&
                    pixel[2] == kClearColor.blue) {
                    return false;
                }
            }
        }
        return !picture.pixels.empty();
    }

    FloatRect WorldRect(Screen& shown) const {
        return shown.GetWorldProjection()->GetWorldView().GetWorldRect();
    }

    // The text shows what its id names in the text tables, and that is no
    // empty text.
    static void ExpectTextFound(const TText* text) {
        ASSERT_NE(text, nullptr);
        bool found = false;
        const std::string expected = GetTextByQualifiedId(text->GetTextId(), &found);
        EXPECT_TRUE(found) << text->GetTextId();
        EXPECT_FALSE(expected.empty()) << text->GetTextId();
        EXPECT_EQ(text->GetDisplayText(), expected) << text->GetTextId();
    }
    template <typename ObjectClass>
    static RefCounterPtr<ObjectClass> Find(const TObjectList& objects, const std::string& name) {
        RefCounterPtr<ObjectClass> object;
        EXPECT_TRUE(objects.FindObject(name, object)) << name;
        return object;
    }

    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        const std::vector<testing::CapturingLogBackend::Entry> entries = log.Entries();
        for (size_t i = logBefore; i < entries.size(); ++i) {
            if (entries[i].severity != LogSeverityInfo) {
                problems.push_back(entries[i].message);
            }
        }
        return problems;
    }

    testing::FakeClock clock;
    testing::CapturingLogBackend log;
    testing::GameContextTestEnvironment environment;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    ScreenRefCounterPtr<Screen> screen;
    size_t logBefore = 0;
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
