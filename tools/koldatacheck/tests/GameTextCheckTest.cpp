#include "tools/koldatacheck/GameTextCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

const std::string kBoth = "<EN>text</EN><DE>Text</DE>";

// Both text documents with every id the check asks for in both languages,
// but those given with the languages they hold, and an engine's text that
// stands among the project texts when it is named.
GameDataFailures Check(const std::map<std::string, std::string>& changed,
                       const std::string& inProject = std::string()) {
    testing::LoaderDataFolder data;
    data.WriteFrameworkSettings(
        "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage></Locale>");
    testing::TextTree project;
    for (const std::string& id : ListGameProjectTexts()) {
        project.Add(id, changed.contains(id) ? changed.at(id) : kBoth);
    }
    testing::TextTree framework;
    for (const std::string& id : ListGameFrameworkTexts()) {
        (id == inProject ? project : framework).Add(id, changed.contains(id) ? changed.at(id) : kBoth);
    }
    data.WriteGameData("xml/text_project.xml", "<Texts>" + project.Write() + "</Texts>");
    data.WriteFrameworkTexts(framework.Write());
    GameDataFailures failures;
    CheckGameTexts(failures);
    return failures;
}

TEST(GameTextCheck, PassesTextsInEveryLanguage) {
    const GameDataFailures failures = Check({});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// A text left out of one or both languages: the checker names the document,
// the id and the languages that lack it.
TEST(GameTextCheck, RefusesATextMissingInALanguage) {
    const struct {
        const char* id;
        std::string languages;
        std::string document;
        std::string detail;
    } cases[] = {
        {"Tutorial/howtoplay_tile3", "<EN>Three layers</EN>", "xml/text_project",
         "no text \"Tutorial/howtoplay_tile3\" (DE)"},
        {"Tutorial/howtoplay_tournament3_PC", "", "xml/text_project",
         "no text \"Tutorial/howtoplay_tournament3_PC\" (EN, DE)"},
        {"GamefieldTooltips/resources_minigame", "<DE>Minispiel</DE>", "xml/text_project",
         "no text \"GamefieldTooltips/resources_minigame\" (EN)"},
        {"Popups/ConfirmRestart/ConfirmationText", "", "xml/text_project",
         "no text \"Popups/ConfirmRestart/ConfirmationText\" (EN, DE)"},
        {"Errors/GameStateLoad", "", "xml/text_framework", "no text \"Errors/GameStateLoad\" (EN, DE)"},
        {"Common/Question", "<EN>Question</EN>", "xml/text_framework", "no text \"Common/Question\" (DE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const GameDataFailures failures = Check({{c.id, c.languages}});
        EXPECT_EQ(Summarise(failures),
                  std::vector<std::string>{Summary(GameDataRule::GameTextMissing, c.document)});
        if (!failures.empty()) {
            EXPECT_EQ(failures.front().detail, c.detail);
        }
    }
}

// The root's error notices and the mail to a friend are read from the
// engine's texts: the same ids among the project texts do not count.
TEST(GameTextCheck, RefusesAnEngineTextThatStandsAmongTheProjectTexts) {
    const GameDataFailures failures = Check({}, "TellAFriend/MailText");
    EXPECT_EQ(Summarise(failures),
              std::vector<std::string>{Summary(GameDataRule::GameTextMissing, "xml/text_framework")});
}

TEST(ShippedGameData, HoldsTheTextsTheGamesCodeShows) {
    ASSERT_TRUE(CheckDataRoot(KOL_SHIPPED_DATA_ROOT).Passed());
    GameDataFailures failures;
    CheckGameTexts(failures);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
    ResetFrameworkSingletons();
}

}  // namespace
}  // namespace kol::impl
