#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/PersistLocaleImpl.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/core/resources/TextResources.h"
#include "engine/graphics/BitmapFontPacker.h"
#include "engine/graphics/FontCharacterList.h"
#include "engine/graphics/FreeTypeFontLoader.h"
#include "engine/graphics/LegacyFontLoader.h"
#include "engine/platform/ResolutionRules.h"
#include "engine/platform/WorldProjection.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion {
namespace {

// The test program sits beside the game's executable, so it reads the data
// the build laid out for the game.
class ShippedDataTest : public ::testing::Test {};

TEST_F(ShippedDataTest, SettingsDocumentsComeFromPlainFilesAndFromThePackage) {
    kol::RefCounterPtr<kol::ResourceRepository> repository =
        kol::ResourceLoader::GetInstance()->GetResourceRepository();
    EXPECT_TRUE(repository->DataFileExists("xml/framework.xml"));
    EXPECT_FALSE(repository->DataFileExists("xml/project.xml"));
    EXPECT_TRUE(repository->PackageExists("xml"));

    EXPECT_EQ(kol::GetFrameworkSettings()->GetString("GameTitle"), "Ombrion");
    EXPECT_FALSE(kol::GetFrameworkSettings()->GetString("Company").empty());
    EXPECT_FALSE(kol::GetFrameworkSettings()->GetString("Project").empty());
}

TEST_F(ShippedDataTest, EditionIsTheDesktopWithOneGraphicsSetItNames) {
    kol::RefCounterPtr<kol::SettingsNode> edition = kol::GetSettings("edition");

    EXPECT_EQ(edition->GetString("OperatingSystem"), "Windows");
    EXPECT_EQ(edition->GetString("FormFactor"), "PC");
    const std::string named = edition->GetString("GraphicsSet");
    kol::RefCounterPtr<kol::SettingsNode> set;
    ASSERT_TRUE(edition->GetChild("GraphicsSets/" + named, false, set));
    EXPECT_FALSE(set->GetString("Source").empty());
}

TEST_F(ShippedDataTest, TheGameDrawsThroughOpenGLWhereItCan) {
    EXPECT_TRUE(kol::GetSettings("framework/GameContext")->GetBool("Renderer/UseGL", false));
}

// The sound events are a plain document; the files they name lie in the sound package.
TEST_F(ShippedDataTest, EverySoundEventNamesAPackagedFile) {
    kol::RefCounterPtr<kol::ResourceRepository> repository =
        kol::ResourceLoader::GetInstance()->GetResourceRepository();
    EXPECT_TRUE(repository->DataFileExists("xml/sfx.xml"));
    EXPECT_TRUE(repository->PackageExists("sfx"));

    const kol::RefCounterPtr<kol::XmlNode> events =
        kol::ResourceLoader::GetInstance()->GetXmlResourceCache()->LoadDocument(
            kol::ResourceLocator("xml/sfx.xml"));
    std::set<std::string> names;
    for (kol::RefCounterPtr<kol::XmlNode> event = events->GetFirstChildElement(); event;
         event = event->GetNextSiblingElement()) {
        names.insert(event->GetName());
        const kol::ResourceLocator file("sfx/common/" + event->GetString("File"));
        EXPECT_TRUE(repository->ResourceExists(file)) << event->GetName();
    }
    EXPECT_TRUE(names.contains("click")) << "the buttons' sound";
    EXPECT_TRUE(names.contains("menu_music"));
}

// A first start opens a 1024x768 window without vertical sync, at no more than 60 frames a second.
TEST_F(ShippedDataTest, TheGameOpensInAWindowOfAnAcceptedModeAtALimitedFrameRate) {
    const kol::RefCounterPtr<kol::SettingsNode> context = kol::GetSettings("framework/GameContext");
    EXPECT_FALSE(context->GetBool("Window/Fullscreen", true));
    EXPECT_TRUE(context->GetBool("Renderer/LimitFrameRate", false));
    EXPECT_FALSE(context->GetBool("Renderer/VerticalSync", true));
    const kol::ResolutionRules rules = kol::ParseResolutionSettings(
        context->GetString("Window/Resolutions/RangeX"), context->GetString("Window/Resolutions/RangeY"),
        context->GetString("Window/Resolutions/FixedModes"), 32);
    // The mode nearest to a larger desktop is then the largest accepted one: the art's 1024x768.
    EXPECT_LE(rules.minimumWidth, 800);
    EXPECT_EQ(rules.maximumWidth, 1024);
    EXPECT_LE(rules.minimumHeight, 600);
    EXPECT_EQ(rules.maximumHeight, 768);
}

// The screens draw through the game world's projection unless they name their
// own: a mode of another shape shows the whole 1024x768 world between bars.
TEST_F(ShippedDataTest, TheGameWorldKeepsItsShapeBetweenBarsInAModeOfAnotherShape) {
    kol::RefCounterPtr<kol::SettingsNode> world;
    ASSERT_TRUE(kol::GetSettings("framework/GameContext")->GetChild("GameWorld", false, world));
    kol::WorldProjection projection(*world);
    const struct {
        kol::IntSize mode;
        kol::FloatRect window;
    } cases[] = {
        {{1024, 768}, {0, 0, 1024, 768}},
        {{1280, 1024}, {0, 32, 1280, 992}},
        {{1024, 600}, {112, 0, 912, 600}},
    };
    for (const auto& c : cases) {
        kol::FloatRect visibleWorld;
        kol::FloatRect windowRect;
        ASSERT_TRUE(projection.Compute(c.mode, visibleWorld, windowRect));
        EXPECT_EQ(visibleWorld, (kol::FloatRect{0, 0, 1024, 768})) << c.mode.width << "x" << c.mode.height;
        EXPECT_EQ(windowRect, c.window) << c.mode.width << "x" << c.mode.height;
    }
}

// The joker a swap earns on the shipped first board, under the shipped
// thresholds, when it lines up the given number of balls in one row.
SymbolCode JokerEarnedByLine(int32_t length) {
    const kol::RefCounterPtr<kol::XmlNode> level =
        kol::ResourceLoader::GetInstance()->GetXmlResourceCache()->LoadDocument(
            kol::ResourceLocator(GetLevelResourceName(1)));
    const kol::RefCounterPtr<Field> field =
        Field::Clone(*Field::FromLevel(*level, {}), {100, 101, 102, 103}, 300);
    const auto logic = kol::MakeRef<MatchLogic>(field, true, true);
    // No line anywhere on the real cells, inside the border: neighbours in a
    // row differ, and a column alternates two symbols.
    for (int32_t y = 1; y <= field->GetHeight() - 2; ++y) {
        for (int32_t x = 1; x <= field->GetWidth() - 2; ++x) {
            field->GetCellAt({x, y})->symbol = 100 + (x + 2 * y) % 4;
        }
    }
    // Swapping the ball below (length, 4) up into it completes the line x = 1 to length of row 4.
    constexpr SymbolCode kLine = 104;
    constexpr int32_t kRow = 4;
    for (int32_t x = 1; x < length; ++x) {
        field->GetCellAt({x, kRow})->symbol = kLine;
    }
    field->GetCellAt({length, kRow})->symbol = 105;
    field->GetCellAt({length, kRow + 1})->symbol = kLine;
    EXPECT_TRUE(logic->TrySwap({length, kRow + 1}, {length, kRow}));
    const PendingJoker& joker = logic->GetPendingJoker();
    return joker.pending ? joker.symbol : Symbol::Empty;
}

// A plain line of three earns nothing; four balls earn the bomb joker, five the rainbow joker.
TEST_F(ShippedDataTest, OnlyMatchesBeyondALineOfThreeEarnAJoker) {
    const struct {
        int32_t length;
        SymbolCode joker;
    } cases[] = {{3, Symbol::Empty}, {4, Symbol::JokerM4}, {5, Symbol::JokerM5}};
    for (const auto& c : cases) {
        EXPECT_EQ(JokerEarnedByLine(c.length), c.joker) << "a line of " << c.length;
    }
}

std::set<std::string> TextIds(const kol::TextSection& section) {
    std::set<std::string> ids;
    for (const auto& [id, text] : section) {
        ids.insert(id);
    }
    return ids;
}

// The credits' voice block shows in the languages whose stories are spoken:
// its text is left out of the others on purpose.
const std::string kVoiceText = "Screens/Credits/TScrollPanel/ScrollPanel/TText/Voice";

TEST_F(ShippedDataTest, EveryOfferedLanguageHasEveryTextOfTheStandardLanguage) {
    kol::PersistLocaleImpl persistence("framework/Locale");
    std::vector<std::string> languages;
    std::string standard;
    bool perPlayer = false;
    persistence.ReadLanguageConfiguration(languages, standard, perPlayer);
    EXPECT_EQ(languages, (std::vector<std::string>{"EN", "DE"}));
    EXPECT_EQ(standard, "EN");
    EXPECT_TRUE(perPlayer);

    const kol::RefCounterPtr<kol::XmlResourceCache> cache =
        kol::ResourceLoader::GetInstance()->GetXmlResourceCache();
    kol::TextResources standardTexts(standard, cache);
    for (const std::string section : {"framework", "project"}) {
        std::set<std::string> expected = TextIds(standardTexts.LoadSection(section));
        EXPECT_FALSE(expected.empty()) << section;
        expected.erase(kVoiceText);
        for (const std::string& language : languages) {
            kol::TextResources texts(language, cache);
            std::set<std::string> ids = TextIds(texts.LoadSection(section));
            ids.erase(kVoiceText);
            EXPECT_EQ(ids, expected) << section << " " << language;
        }
    }
    kol::TextResources english("EN", cache);
    EXPECT_EQ(english.GetText("framework", "GameTitle"), "Ombrion");
    EXPECT_EQ(english.GetText("framework", "Date/March"), "March");
    EXPECT_EQ(kol::TextResources("DE", cache).GetText("framework", "Date/March"), "M\xC3\xA4rz");
    EXPECT_EQ(kol::TextResources("DE", cache).GetText("project", "Menu/Play"), "Spielen");
    EXPECT_TRUE(TextIds(english.LoadSection("framework")).contains(kVoiceText));
    EXPECT_FALSE(TextIds(kol::TextResources("DE", cache).LoadSection("framework")).contains(kVoiceText));
}

// A score's time says how long ago it was, in both languages: "just now"
// only for a minute, then within the hour, then the hours rounded.
TEST_F(ShippedDataTest, ARelativeTimeSaysHowLongAgoItWas) {
    kol::testing::FakeClock clock;
    clock.calendarTime = 1700000000;
    struct Case {
        int64_t secondsAgo;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {30, "just now", "gerade eben"},
        {3 * 60, "within the hour", "vor Minuten"},
        {25 * 60, "within the hour", "vor Minuten"},
        {58 * 60, "within the hour", "vor Minuten"},
        {70 * 60, "an hour ago", "vor einer Stunde"},
        {3 * 3600, "3 hours ago", "3 Stunden zuvor"},
        {12 * 3600, "12 hours ago", "12 Stunden zuvor"},
    };
    for (const Case& c : cases) {
        kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
        EXPECT_EQ(kol::FormatRelativeDate(clock.calendarTime - c.secondsAgo), c.english) << c.secondsAgo;
        kol::ResourceLoader::GetInstance()->SetLanguageId("DE");
        EXPECT_EQ(kol::FormatRelativeDate(clock.calendarTime - c.secondsAgo), c.german) << c.secondsAgo;
    }
}

// The records and the live highscores call a line without a score the same.
TEST_F(ShippedDataTest, ALineWithoutAScoreReadsTheSameOnEveryScoreList) {
    const kol::RefCounterPtr<kol::XmlResourceCache> cache =
        kol::ResourceLoader::GetInstance()->GetXmlResourceCache();
    for (const std::string language : {"EN", "DE"}) {
        kol::TextResources texts(language, cache);
        EXPECT_EQ(texts.GetText("project", "Screens/Records/TText/Name"),
                  texts.GetText("project", "EmptyHighscoresEntry"))
            << language;
    }
}

// The popup after a lost level is shown whatever share of the goal was
// reached, none after a level without a move too: its message claims no
// nearness to the goal.
TEST_F(ShippedDataTest, TheLostLevelsMessageHoldsForAnyShareOfTheGoal) {
    const kol::RefCounterPtr<kol::XmlResourceCache> cache =
        kol::ResourceLoader::GetInstance()->GetXmlResourceCache();
    const struct {
        const char* language;
        const char* nearness;
    } cases[] = {{"EN", "nearly"}, {"DE", "fast"}};
    for (const auto& c : cases) {
        const std::string message = kol::TextResources(c.language, cache)
                                        .GetText("project", "Popups/AdventureLevelLost/TText/Message");
        EXPECT_FALSE(message.empty()) << c.language;
        EXPECT_EQ(message.find(c.nearness), std::string::npos) << message;
    }
}

TEST_F(ShippedDataTest, TheShippedFontsLoadIntoGlyphs) {
    // The legacy font lies in the folder of the edition's graphics set.
    kol::GameEdition::GetInstance()->Install();
    kol::PlatformSingleton::GetInstance()->SelectGraphicsSet();
    kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
    const kol::RefCounterPtr<kol::impl::FreeTypeFontLoader> sans =
        kol::MakeRef<kol::impl::FreeTypeFontLoader>("Sans");
    EXPECT_EQ(sans->GetGlyphs().size(), kol::impl::GetBuiltInFontCharacters().size());
    EXPECT_EQ(sans->GetPageImages().size(), 1u);
    EXPECT_GT(sans->GetLineHeight(), 16.0f);

    std::string path;
    ASSERT_TRUE(kol::impl::FindLegacyFontPath(path, "DejaVuSans20"));
    const kol::RefCounterPtr<kol::impl::LegacyFontLoader> legacy =
        kol::MakeRef<kol::impl::LegacyFontLoader>(path);
    const kol::RefCounterPtr<kol::impl::BitmapFontPacker> packed =
        kol::MakeRef<kol::impl::BitmapFontPacker>(*legacy);
    // Printable ASCII, the printable Latin-1 characters and the euro sign.
    EXPECT_EQ(packed->GetGlyphs().size(), 95u + 94u + 1u);
    EXPECT_FALSE(packed->GetPageImages().empty());
    EXPECT_GT(packed->GetLineHeight(), 20.0f);
}

// The cursor layer's frame-rate text of debug runs.
TEST_F(ShippedDataTest, TheFrameRateFontIsTheShippedSansAtFourteenPoints) {
    kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
    const kol::RefCounterPtr<kol::impl::FreeTypeFontLoader> sans =
        kol::MakeRef<kol::impl::FreeTypeFontLoader>("Sans");
    const kol::RefCounterPtr<kol::impl::FreeTypeFontLoader> frameRate =
        kol::MakeRef<kol::impl::FreeTypeFontLoader>("FPS14");
    EXPECT_EQ(frameRate->GetGlyphs().size(), sans->GetGlyphs().size());
    EXPECT_GT(frameRate->GetLineHeight(), 14.0f);
    EXPECT_LT(frameRate->GetLineHeight(), sans->GetLineHeight());
}

}  // namespace
}  // namespace Ombrion
