/*
 * Tests of the menu's side pages: the tell-a-friend mail and how it is composed, the cheat input,
 * and the navigation events logged for pages, credits, instructions and the rating. The mail
 * composition is tested directly on ComposeTellAFriendMail. The other tests drive OmbrionGame
 * through scripted screens and compare the recorded screen calls and logged events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/tests/OmbrionGameTest.h"

// The mail to a friend, the pages, credits and instructions that the menu
// opens, the rating and the cheat input.
namespace Ombrion::testing {
namespace {

using ::testing::ElementsAre;

TEST(TellAFriendMailTest, ThePlaceholdersAreReplacedAnEmptyLinkByNothing) {
    // The fields, in order, are the body template, the subject template, the link, the device and
    // the game name, as the results below bear out.
    const TellAFriendTexts texts{"Play {GameName} on {device}: {url}. {url}", "{GameName} for {device} {url}",
                                 "", "PC", "Ombrion"};
    const MailTexts mail = ComposeTellAFriendMail(texts);
    // Both {url} occurrences in the body vanish with the empty link, leaving only their
    // punctuation.
    EXPECT_EQ(mail.body, "Play Ombrion on PC: . ");
    // The subject's {url} is kept as text, so only the body replaces the link.
    EXPECT_EQ(mail.subject, "Ombrion for PC {url}");

    // A copy with a link shows that every occurrence in the body is replaced, not just the first.
    TellAFriendTexts linked = texts;
    linked.url = "https://example.org/g";
    EXPECT_EQ(ComposeTellAFriendMail(linked).body,
              "Play Ombrion on PC: https://example.org/g. https://example.org/g");
}

TEST_F(OmbrionGameTest, TellAFriendSendsTheMailOrReportsThatItCannot) {
    // The test texts leave the link empty, so the sent body ends right after the colon.
    screens.tellAFriend = {"Try {GameName}: {url}", "{GameName}", "", "PC", "Ombrion"};
    // A recipient left in the mail message beforehand must be cleared when the mail is sent.
    screens.mail.GetMessage().recipientAddress = "left@over";
    EXPECT_EQ(game->TellAFriend(), kActionMainMenu);
    ASSERT_EQ(screens.mail.sentMessages.size(), 1u);
    EXPECT_EQ(screens.mail.sentMessages[0].subject, "Ombrion");
    EXPECT_EQ(screens.mail.sentMessages[0].body, "Try Ombrion: ");
    EXPECT_EQ(screens.mail.sentMessages[0].recipientAddress, "");
    // Sending the mail shows no screen of its own.
    EXPECT_TRUE(screens.calls.empty());

    // Without mail, nothing is sent, an attention is shown instead, and the main menu code is
    // still returned.
    screens.mail.available = false;
    EXPECT_EQ(game->TellAFriend(), kActionMainMenu);
    EXPECT_EQ(screens.mail.sentMessages.size(), 1u);
    EXPECT_THAT(screens.calls, ElementsAre("attention Errors/Mail"));
}

TEST_F(OmbrionGameTest, TheCheatAnswerCountsInAnyLetterCase) {
    // Three letter cases of the same answer match; an extra letter or an empty answer does not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"dargelunot", true}, {"DarGeLuNoT", true}, {"DARGELUNOT", true}, {"dargelunotx", false}, {"", false},
    };
    for (const auto& [answer, shows] : cases) {
        SCOPED_TRACE(answer);
        screens.calls.clear();
        screens.cheats = {answer};
        EXPECT_EQ(game->RunCheatInput(), kActionMainMenu);
        std::vector<std::string> expected{"cheat input"};
        // A matching answer opens the frame rate display right after the input screen.
        if (shows) {
            expected.emplace_back("frame rate");
        }
        EXPECT_EQ(screens.calls, expected);
    }
}

TEST_F(OmbrionGameTest, PagesCreditsInstructionsAndTheRatingAreLoggedAsNavigation) {
    struct Case {
        std::string name;
        std::function<void(OmbrionGame&)> run;
        std::vector<std::string> calls;
        std::vector<std::string> events;
    };
    // The logged name of an info page need not be its page name, as the first case shows.
    const std::vector<Case> cases = {
        {"info page",
         [](OmbrionGame& g) { g.OpenInfoMailPage("NewsLetter"); },
         {"info page NewsLetter"},
         {"Menu navigate(iMolvex)"}},
        {"external page",
         [](OmbrionGame& g) { g.OpenExternalPage("privacy"); },
         {"external page privacy"},
         {"Menu navigate(privacy)"}},
        {"credits", [](OmbrionGame& g) { g.RunCredits(); }, {"credits"}, {"Menu navigate(Credits)"}},
        {"instructions",
         [](OmbrionGame& g) { g.RunInstructions(); },
         {"instructions"},
         {"Menu navigate(Instructions)"}},
        {"rating declined", [](OmbrionGame& g) { g.RunRateGame(); }, {"rate game"}, {"Menu navigate(Rate)"}},
        {"rating given",
         [this](OmbrionGame& g) {
             // Answering "Rate" opens the review page and logs a second event; the default script
             // declines.
             screens.rateGame = {Command("Rate")};
             g.RunRateGame();
         },
         {"rate game", "review page"},
         {"Menu navigate(Rate)", "Review started"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A logger per case keeps events from building up across cases.
        const ScopedStatisticsLogger logger;
        screens.calls.clear();
        entry.run(NewGame());
        EXPECT_EQ(screens.calls, entry.calls);
        EXPECT_EQ(logger->events, entry.events);
    }
}

}  // namespace
}  // namespace Ombrion::testing
