// The engine's own loading and credits screens as the game ships them: their
// layouts, texts and art come from the data the build lays out beside the
// game's executable, and each is drawn once on the software device.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"

namespace kol {
namespace {

constexpr Color kClearColor{255, 0, 255, 255};

class ShippedScreensTest : public ::testing::Test {
protected:
    ShippedScreensTest() {
        const std::filesystem::path root = environment.GetData().Root();
        std::filesystem::remove_all(root);
        std::filesystem::copy(KOL_SHIPPED_DATA_ROOT, root, std::filesystem::copy_options::recursive);
        // A context needs a sound table, which the game does not ship yet.
        if (!std::filesystem::exists(root / "GameData/xml/sfx.xml")) {
            environment.GetData().WriteGameData("xml/sfx.xml", "<sfx/>");
        }
        ResourceLoader::GetInstance()->ClearCache();
        GameEdition::GetInstance()->Install();
        PlatformSingleton::GetInstance()->SelectGraphicsSet();
        context = environment.CreateContext(testing::TestRenderer::SoftwareDirect3D8);
        manager = MakeRef<ScreenManager>(context);
        // What the context and the manager log of their own settings is not the screens' business.
        logBefore = log.Entries().size();
    }
    ~ShippedScreensTest() override {
        manager->ReleaseScreens();
        manager.Reset();
        context.Reset();
    }

    // A screen of the kind built anew from its shipped layout in the language.
    template <typename ScreenClass>
    ScreenClass& MakeScreen(StandardScreenKind kind, const std::string& language) {
        ResourceLoader::GetInstance()->SetLanguageId(language);
        manager->GetStandardScreens().ClearCache();
        EXPECT_TRUE(manager->GetStandardScreens().CreateScreen(kind, ProgressInfo(), screen));
        auto* typed = dynamic_cast<ScreenClass*>(screen.Get());
        if (typed == nullptr) {
            throw std::runtime_error("The standard screen is not of its class.");
        }
        return *typed;
    }

    // Draws the screen over a frame cleared to magenta.
    testing::Picture Draw(Screen& drawn) const {
        auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
        EXPECT_TRUE(renderer.BeginFrame());
        renderer.Clear(kClearColor);
        drawn.Render();
        renderer.EndFrame();
        return testing::ReadDXBackBuffer(renderer);
    }

    // The text shows what its id names in the text tables.
    static void ExpectTextFound(const TText* text) {
        ASSERT_NE(text, nullptr);
        bool found = false;
        const std::string expected = GetTextByQualifiedId(text->GetTextId(), &found);
        EXPECT_TRUE(found) << text->GetTextId();
        EXPECT_EQ(text->GetDisplayText(), expected) << text->GetTextId();
    }
    static TText* FindText(const TObjectList& objects, const std::string& name) {
        RefCounterPtr<TText> text;
        objects.FindObject(name, text);
        return text.Get();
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

    testing::FakeClock clock;
    testing::CapturingLogBackend log;
    testing::GameContextTestEnvironment environment;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    ScreenRefCounterPtr<Screen> screen;
    size_t logBefore = 0;
};

TEST_F(ShippedScreensTest, TheLoadingScreenFillsItsBarOverTheWholeWindow) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        LoadingScreen& loading = MakeScreen<LoadingScreen>(StandardScreenKind::Loading, language);
        RefCounterPtr<TImage> empty;
        RefCounterPtr<TImage> full;
        ASSERT_TRUE(loading.GetObjects().FindObject("ProgressBarEmpty", empty));
        ASSERT_TRUE(loading.GetObjects().FindObject("ProgressBarFull", full));
        ExpectTextFound(FindText(loading.GetObjects(), "Caption"));

        loading.SetProgress(0.4f);
        loading.Update();
        const int width = full->GetSprite()->GetWidth();
        EXPECT_EQ(full->GetSprite()->GetSourceRect(),
                  (IntRect{0, 0, width * 4 / 10, full->GetSprite()->GetHeight()}));
        EXPECT_EQ(empty->GetSprite()->GetWidth(), width);
        EXPECT_TRUE(Covers(Draw(loading)));
    }
    EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ShippedScreensTest, TheCreditsShowTheLogoTheirTextsAndAButtonBack) {
    for (const char* language : {"EN", "DE"}) {
        SCOPED_TRACE(language);
        CreditsScreen& credits = MakeScreen<CreditsScreen>(StandardScreenKind::Credits, language);
        RefCounterPtr<TImage> logo;
        EXPECT_TRUE(credits.GetObjects().FindObject("Logo", logo));
        RefCounterPtr<TButton> back;
        ASSERT_TRUE(credits.GetObjects().FindObject("Back", back));
        for (const TText* text : {FindText(credits.GetObjects(), "Title"),
                                  FindText(credits.GetObjects(), "Names"), back->GetCaption()}) {
            ExpectTextFound(text);
        }

        credits.Update();
        EXPECT_TRUE(Covers(Draw(credits)));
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
        GetAboutText(1, 0, 22, &title, &text);
        EXPECT_EQ(title, "Ombrion") << language;
        EXPECT_NE(text.find("1.0.22"), std::string::npos) << language << ": " << text;
        EXPECT_NE(text.find("3.1.3"), std::string::npos) << language << ": " << text;
        EXPECT_EQ(text.find('{'), std::string::npos) << language << ": " << text;
    }
}

}  // namespace
}  // namespace kol
