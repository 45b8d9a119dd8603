/*
 * Checks Locale. It covers conversion between language ids and system codes, the choice of start
 * language, previews that wrap around the available list, and temporary and final changes with
 * their listener notices, statistics lines and per-player storage. It also covers configuration
 * read from the settings by PersistLocaleImpl. GivenPersistence supplies the configuration from
 * plain fields. LocaleTest points HOME, XDG_DATA_HOME and the storage at a temporary folder and
 * uses LC_ALL as the system language. LocaleChangeTest starts in English for an active player and
 * attaches an early and a regular listener. Tests that initialize more than once reset the
 * framework singletons and restore the loader's data folder between cases.
 */
#include "engine/core/app/Locale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app/PersistLocaleImpl.h"
#include "engine/core/app/PersistLocaleSentry.h"
#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace kol {
namespace {

using testing::CapturingLogBackend;

TEST(LocaleCodesTest, LanguageIdsAndSystemCodesConvertBothWays) {
    // Known codes map to ids, such as "SVE" and "SV" to "SE" and "PTB" to "BR". Lower case is
    // raised, and unknown codes like "E" pass through. The other direction maps only the listed
    // upper-case ids, so "br" stays as it is.
    const std::pair<std::string, std::string> fromSystem[] = {
        {"DEU", "DE"}, {"SVE", "SE"}, {"SV", "SE"}, {"PTB", "BR"}, {"PT", "PT"},
        {"JPN", "JP"}, {"de", "DE"},  {"E", "E"},   {"", ""},
    };
    for (const auto& [code, id] : fromSystem) {
        EXPECT_EQ(Locale::FromSystemLanguage(code), id) << code;
    }
    const std::pair<std::string, std::string> toSystem[] = {
        {"BR", "PTB"}, {"SE", "SV"}, {"JP", "JP"}, {"DE", "DE"}, {"br", "br"},
    };
    for (const auto& [id, code] : toSystem) {
        EXPECT_EQ(Locale::ToSystemLanguage(id), code) << id;
    }
}

// A configuration given directly, and the active player's stored language.
class GivenPersistence : public PersistLocale {
public:
    void ReadLanguageConfiguration(std::vector<std::string>& available, std::string& standard,
                                   bool& perPlayerOut) override {
        available = languages;
        standard = standardLanguage;
        perPlayerOut = perPlayer;
    }
    bool RestorePlayerLanguage(std::string& language) override {
        if (!stored) {
            return false;
        }
        language = *stored;
        return true;
    }
    void ReadLanguageTextFlags(const std::string& id, LanguageTextFlags& flags) override {
        // Only RU is flagged as capitals-only in this configuration.
        flags.onlyCapitals = id == "RU";
    }

    std::vector<std::string> languages;
    std::string standardLanguage = "EN";
    bool perPlayer = true;
    std::optional<std::string> stored;
};

// The loader's data and the user's folders of one test, in a temporary folder.
class LocaleTest : public ::testing::Test {
protected:
    // Keeps player files and storage inside the temporary folder. A German system language is the
    // default for every test.
    LocaleTest() {
        environment.Set("HOME", folder.Path().c_str());
        environment.Set("XDG_DATA_HOME", folder.File("data").c_str());
        environment.Set("LC_ALL", "de_DE.UTF-8");
        ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
    }

    Locale& InitializedLocale(std::vector<std::string> languages) {
        persistence.languages = std::move(languages);
        Locale& locale = *Locale::GetInstance();
        locale.Initialize(persistence);
        return locale;
    }

    static std::string LoaderLanguage() { return ResourceLoader::GetInstance()->GetLanguageId(); }

    testing::ScopedEnvironment environment;
    testing::TemporaryFolder folder;
    testing::LoaderDataFolder data;
    GivenPersistence persistence;
};

TEST_F(LocaleTest, StartUpChoosesTheStoredThenTheSystemThenTheStandardLanguage) {
    struct Case {
        const char* label;
        std::vector<std::string> languages;
        bool perPlayer;
        std::optional<std::string> stored;
        const char* system;
        std::string expected;
        bool hasLanguage;
    };
    // The stored language is used only when languages are per player and it is available.
    // Otherwise the system language is used if available, then the standard language, and then the
    // first available one, so DE and FR fall back to DE. An empty list gives EN. The "C" locale
    // names no language, so HasLanguage is false.
    const Case cases[] = {
        {"system language available", {"EN", "DE", "FR"}, true, std::nullopt, "de_DE.UTF-8", "DE", true},
        {"system language not available", {"EN", "DE", "FR"}, true, std::nullopt, "es_ES", "EN", true},
        {"standard not available either", {"DE", "FR"}, true, std::nullopt, "es_ES", "DE", true},
        {"nothing configured", {}, true, std::nullopt, "de_DE", "EN", true},
        {"stored language first", {"EN", "DE", "FR"}, true, "FR", "de_DE", "FR", true},
        {"stored language only per player", {"EN", "DE", "FR"}, false, "FR", "de_DE", "DE", true},
        {"stored language not available", {"EN", "DE"}, true, "FR", "de_DE", "EN", true},
        {"system names no language", {"EN", "DE"}, true, std::nullopt, "C", "EN", false},
        {"swedish system", {"EN", "SE"}, true, std::nullopt, "sv_SE", "SE", true},
    };
    for (const Case& c : cases) {
        environment.Set("LC_ALL", c.system);
        persistence.perPlayer = c.perPlayer;
        persistence.stored = c.stored;
        Locale& locale = InitializedLocale(c.languages);
        EXPECT_EQ(locale.GetCurrentLanguage(), c.expected) << c.label;
        EXPECT_EQ(locale.HasLanguage(), c.hasLanguage) << c.label;
        EXPECT_EQ(LoaderLanguage(), c.expected) << c.label;
        // Locale is a singleton, so each case needs a fresh one. The reset also clears the
        // loader's data directory, which is set again.
        ResetFrameworkSingletons();
        ResourceLoader::GetInstance()->SetDataDirectory(data.Root());
    }
}

// The language changes that the locale tells, in the order its listeners
// hear of them.
class LanguageListener : public LocaleEventSink {
public:
    explicit LanguageListener(std::string name, std::vector<std::string>& heard)
        : name_(std::move(name)), heard_(heard) {}

    // Records both the loader's language and the locale's current one, which shows previews
    // switching the loader before the current language changes.
    void OnLanguageChanged(Locale& locale, bool temporary) override {
        heard_.push_back(name_ + (temporary ? " temporary " : " final ") +
                         ResourceLoader::GetInstance()->GetLanguageId() + " current " +
                         locale.GetCurrentLanguage());
    }

private:
    std::string name_;
    std::vector<std::string>& heard_;
};

TEST_F(LocaleTest, PreviewsWrapAroundTheAvailableLanguages) {
    struct Case {
        std::vector<std::string> languages;
        std::string from;
        int step;
        std::string expected;
    };
    // Steps wrap at both ends. With one language, every step returns to it.
    const Case cases[] = {
        {{"EN", "DE", "FR"}, "EN", -1, "FR"},
        {{"EN", "DE", "FR"}, "FR", 1, "EN"},
        {{"EN", "DE", "FR"}, "EN", 1, "DE"},
        {{"EN", "DE", "FR"}, "DE", -1, "EN"},
        {{"EN"}, "EN", 1, "EN"},
        {{"EN"}, "EN", -1, "EN"},
    };
    for (const Case& c : cases) {
        persistence.stored = c.from;
        Locale& locale = InitializedLocale(c.languages);
        locale.SelectRelativeLanguage(c.step);
        EXPECT_EQ(LoaderLanguage(), c.expected) << c.from << " " << c.step;
        // A preview changes only the loader's language, not the current one.
        EXPECT_EQ(locale.GetCurrentLanguage(), c.from);
        ResetFrameworkSingletons();
        ResourceLoader::GetInstance()->SetDataDirectory(data.Root());
    }

    Locale& empty = InitializedLocale({});
    std::vector<std::string> heard;
    LanguageListener listener("listener", heard);
    empty.GetListeners().AddSink(&listener);
    // With no available languages, a step tells no listener and the loader stays on EN.
    empty.SelectRelativeLanguage(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(LoaderLanguage(), "EN");
    empty.GetListeners().RemoveSink(&listener);
}

std::vector<std::string> StatisticsLines(const CapturingLogBackend& log) {
    std::vector<std::string> lines;
    for (const CapturingLogBackend::Entry& entry : log.Entries()) {
        if (entry.message.starts_with("LogEvent:") || entry.message.starts_with("Language changed.")) {
            lines.push_back(entry.message);
        }
    }
    return lines;
}

std::optional<std::string> StoredLanguage(const RefCounterPtr<Player>& player) {
    // A missing file and a missing Language element both give nullopt, while an empty stored value
    // would not.
    if (!FileSystem::GetInstance()->Exists(GetPlayerDataFilePath("framework", *player))) {
        return std::nullopt;
    }
    RefCounterPtr<XmlNode> root;
    LoadPlayerData("framework", *player, root);
    bool notFound = false;
    const std::string language = root->GetString("Language", "", &notFound);
    return notFound ? std::nullopt : std::optional<std::string>(language);
}

// A locale over EN, DE and FR that is started in English for the player
// Anna, with the sentry that keeps players' languages.
class LocaleChangeTest : public LocaleTest {
protected:
    // Anna is active before the locale starts, so her stored EN is the start language.
    LocaleChangeTest() {
        PlayerManager& players = *PlayerManager::GetInstance();
        anna = players.CreatePlayer("Anna");
        players.SetActivePlayer(anna);
        persistence.stored = "EN";
        InitializedLocale({"EN", "DE", "FR"});
        locale.GetEarlyListeners().AddSink(&early);
        locale.GetListeners().AddSink(&regular);
    }
    // The locale singleton outlives the fixture, so the listeners must be removed before they are
    // destroyed.
    ~LocaleChangeTest() override {
        locale.GetEarlyListeners().RemoveSink(&early);
        locale.GetListeners().RemoveSink(&regular);
    }

    Locale& locale = *Locale::GetInstance();
    RefCounterPtr<Player> anna;
    std::vector<std::string> heard;
    LanguageListener early{"early", heard};
    LanguageListener regular{"regular", heard};
};

TEST_F(LocaleChangeTest, PreviewThenCancelTellsTwiceAndStoresNothing) {
    PersistLocaleSentry sentry;
    CapturingLogBackend log;

    locale.SelectRelativeLanguage(1);
    locale.FinishTemporaryChange(true);

    // Cancelling sends a second temporary notice, back to EN. Early listeners always hear before
    // regular ones.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"early temporary DE current EN", "regular temporary DE current EN",
                                        "early temporary EN current EN", "regular temporary EN current EN"}));
    EXPECT_EQ(StatisticsLines(log), (std::vector<std::string>{"Language changed. Id: EN Temporary: 1",
                                                              "Language changed. Id: EN Temporary: 1"}));
    EXPECT_EQ(StoredLanguage(anna), std::nullopt);
    EXPECT_EQ(locale.GetCurrentLanguage(), "EN");
}

TEST_F(LocaleChangeTest, PreviewThenConfirmTellsTheFinalChangeOnceAndStoresItForThePlayer) {
    PersistLocaleSentry sentry;
    CapturingLogBackend log;

    locale.SelectRelativeLanguage(1);
    locale.FinishTemporaryChange(false);
    // The second confirmation finds no pending preview and adds no notice.
    locale.FinishTemporaryChange(false);

    EXPECT_EQ(heard,
              (std::vector<std::string>{"early temporary DE current EN", "regular temporary DE current EN",
                                        "early final DE current DE", "regular final DE current DE"}));
    // Only the final change adds the "Language changed" statistics event with the new id.
    EXPECT_EQ(StatisticsLines(log),
              (std::vector<std::string>{"Language changed. Id: EN Temporary: 1",
                                        "Language changed. Id: DE Temporary: 0",
                                        "LogEvent: 'Language changed' with parameters: DE"}));
    EXPECT_EQ(StoredLanguage(anna), "DE");
    EXPECT_EQ(locale.GetCurrentLanguage(), "DE");
}

TEST_F(LocaleChangeTest, SettingALanguageTakesAnAvailableOneElseKeepsTheCurrent) {
    locale.SetLanguage("FR", false);
    EXPECT_EQ(locale.GetCurrentLanguage(), "FR");
    // IT is not available, so FR stays.
    locale.SetLanguage("IT", false);
    EXPECT_EQ(locale.GetCurrentLanguage(), "FR");
    // A temporary setting moves only the loader, and listeners hear it as temporary.
    locale.SetLanguage("DE", true);
    EXPECT_EQ(LoaderLanguage(), "DE");
    EXPECT_EQ(locale.GetCurrentLanguage(), "FR");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"early final FR current FR", "regular final FR current FR",
                                        "early temporary DE current FR", "regular temporary DE current FR"}));
}

// Bob and Carl exist before the sentry and Dora after it, and only Dora receives the current
// language when she is created. Switching to Bob loads his FR. Carl has nothing stored, so FR
// stays without notices and nothing is written for him.
TEST_F(LocaleChangeTest, PlayersBringTheirLanguageAndNewPlayersGetTheCurrentOne) {
    PlayerManager& players = *PlayerManager::GetInstance();
    const RefCounterPtr<Player> bob = players.CreatePlayer("Bob");
    const RefCounterPtr<Player> carl = players.CreatePlayer("Carl");
    PersistLocaleSentry sentry;
    const RefCounterPtr<Player> dora = players.CreatePlayer("Dora");
    EXPECT_EQ(StoredLanguage(dora), "EN");

    PersistLocale::WritePlayerLanguage(bob, "FR");
    players.SetActivePlayer(bob);
    EXPECT_EQ(locale.GetCurrentLanguage(), "FR");
    EXPECT_EQ(LoaderLanguage(), "FR");
    EXPECT_EQ(StoredLanguage(bob), "FR");

    heard.clear();
    players.SetActivePlayer(carl);
    EXPECT_EQ(locale.GetCurrentLanguage(), "FR");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(StoredLanguage(carl), std::nullopt);
}

TEST_F(LocaleTest, StoredLanguagesAreReadOnlyWhenTheyAreValidIds) {
    const RefCounterPtr<Player> anna = PlayerManager::GetInstance()->CreatePlayer("Anna");
    struct Case {
        const char* label;
        std::string content;
        bool found;
        std::string language;
    };
    // Only a non-empty id without a path counts as found. An empty element, a path and a damaged
    // file all report false and leave the argument unchanged.
    const Case cases[] = {
        {"stored id", "<framework><Language>DE</Language></framework>", true, "DE"},
        {"no element", "<framework><Fullscreen>1</Fullscreen></framework>", false, ""},
        {"empty element", "<framework><Language></Language></framework>", false, ""},
        {"path in the id", "<framework><Language>../../DE</Language></framework>", false, ""},
        {"damaged file", "<framework><Language>DE", false, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(GetPlayerFolderPath(*anna));
        testing::WriteFileText(GetPlayerDataFilePath("framework", *anna), c.content);
        std::string language = "unchanged";
        EXPECT_EQ(PersistLocale::ReadPlayerLanguage(anna, language), c.found) << c.label;
        EXPECT_EQ(language, c.found ? c.language : "unchanged") << c.label;
    }
}

TEST_F(LocaleTest, WritingAPlayersLanguageKeepsTheRestOfTheFileAndSwallowsFailures) {
    const RefCounterPtr<Player> anna = PlayerManager::GetInstance()->CreatePlayer("Anna");
    std::filesystem::create_directories(GetPlayerFolderPath(*anna));
    testing::WriteFileText(GetPlayerDataFilePath("framework", *anna),
                           "<framework><Fullscreen>1</Fullscreen><Language>EN</Language></framework>");

    PersistLocale::WritePlayerLanguage(anna, "DE");
    RefCounterPtr<XmlNode> root;
    LoadPlayerData("framework", *anna, root);
    EXPECT_EQ(root->GetString("Language"), "DE");
    EXPECT_EQ(root->GetString("Fullscreen"), "1");

    // A folder where the file belongs cannot be replaced by a file.
    const RefCounterPtr<Player> bob = PlayerManager::GetInstance()->CreatePlayer("Bob");
    // A folder at the file's path makes the write fail, which must not throw. A read afterwards
    // then finds nothing.
    std::filesystem::create_directories(GetPlayerDataFilePath("framework", *bob));
    EXPECT_NO_THROW(PersistLocale::WritePlayerLanguage(bob, "DE"));
    std::string language;
    EXPECT_FALSE(PersistLocale::ReadPlayerLanguage(bob, language));
}

TEST_F(LocaleTest, ConfigurationComesFromTheSettingsAndTheActivePlayer) {
    // "../x" is dropped from the languages. Active_PC true makes languages per player. Under
    // Settings, OnlyCapitals accepts "1" as true, and LeftToRight stays true unless it is set to
    // false.
    data.WriteFrameworkSettings(
        "<Locale><Languages>EN,DE,../x,SE</Languages><StandardLanguage>DE</StandardLanguage>"
        "<Active_PC>true</Active_PC><Settings><SE><OnlyCapitals>true</OnlyCapitals><LeftToRight>false</"
        "LeftToRight>"
        "</SE><DE><OnlyCapitals>1</OnlyCapitals></DE></Settings></Locale>");
    PlayerManager& players = *PlayerManager::GetInstance();
    const RefCounterPtr<Player> anna = players.CreatePlayer("Anna");
    players.SetActivePlayer(anna);
    PersistLocale::WritePlayerLanguage(anna, "SE");

    PersistLocaleImpl persistence("framework/Locale");
    Locale& locale = *Locale::GetInstance();
    locale.Initialize(persistence);

    EXPECT_EQ(locale.GetAvailableLanguages(), (std::vector<std::string>{"EN", "DE", "SE"}));
    EXPECT_EQ(locale.GetStandardLanguage(), "DE");
    EXPECT_TRUE(locale.IsPerPlayer());
    // Languages are per player, so Anna's stored SE becomes the current language.
    EXPECT_EQ(locale.GetCurrentLanguage(), "SE");
    const struct {
        std::string id;
        bool onlyCapitals;
        bool leftToRight;
    } flags[] = {{"SE", true, false}, {"DE", true, true}, {"EN", false, true}, {"XX", false, true}};
    for (const auto& expected : flags) {
        EXPECT_EQ(locale.GetLanguageTextFlags(expected.id).onlyCapitals, expected.onlyCapitals)
            << expected.id;
        EXPECT_EQ(locale.GetLanguageTextFlags(expected.id).leftToRight, expected.leftToRight) << expected.id;
    }
}

TEST_F(LocaleTest, MissingConfigurationMeansEnglishWhateverTheSystemSays) {
    PersistLocaleImpl persistence("framework/Locale");
    Locale& locale = *Locale::GetInstance();
    locale.Initialize(persistence);

    // With no settings, the standard language is EN. Languages are not per player, and the German
    // system language is not used.
    EXPECT_EQ(locale.GetStandardLanguage(), "EN");
    EXPECT_TRUE(locale.GetAvailableLanguages().empty());
    EXPECT_FALSE(locale.IsPerPlayer());
    EXPECT_EQ(locale.GetCurrentLanguage(), "EN");
    EXPECT_EQ(LoaderLanguage(), "EN");
}

TEST_F(LocaleTest, LanguageWildcardTakesTheGivenOrTheCurrentLanguage) {
    Locale& locale = InitializedLocale({"EN", "DE"});
    EXPECT_EQ(locale.ExpandLanguageWildcard("sfx/voice_{lng}/{lng}.ogg", "FR"), "sfx/voice_FR/FR.ogg");
    // An empty language fills {lng} with the current language, DE here from the German system
    // language.
    EXPECT_EQ(locale.ExpandLanguageWildcard("sfx/voice_{lng}.ogg", ""), "sfx/voice_DE.ogg");
    // RU is not among the available EN and DE, and its flag comes back false even though this
    // persistence would set it for RU.
    EXPECT_EQ(locale.GetLanguageTextFlags("RU").onlyCapitals, false);
}

}  // namespace
}  // namespace kol
