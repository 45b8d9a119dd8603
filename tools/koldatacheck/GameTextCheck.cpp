#include "tools/koldatacheck/GameTextCheck.h"

#include <string>
#include <vector>

#include "tools/koldatacheck/DataPresence.h"

namespace kol::impl {

namespace {

// The tutorial explains tiles of up to three layers, chains of up to two
// links, and the two jokers; on a desktop the third tournament popup takes
// its "_PC" form.
constexpr int kExplainedTileLayers = 3;
constexpr int kExplainedChains = 2;
constexpr int kJokers = 2;

std::vector<std::string> ListTutorialTexts() {
    std::vector<std::string> ids;
    for (const char* id : {"match", "match3", "minigame", "energy", "noenergy", "buildingstone",
                           "tournament1", "tournament2", "tournament3_PC"}) {
        ids.push_back(std::string("Tutorial/howtoplay_") + id);
    }
    for (int layers = 1; layers <= kExplainedTileLayers; ++layers) {
        ids.push_back("Tutorial/howtoplay_tile" + std::to_string(layers));
    }
    for (int chains = 1; chains <= kExplainedChains; ++chains) {
        ids.push_back("Tutorial/howtoplay_chain" + std::to_string(chains));
    }
    for (int joker = 1; joker <= kJokers; ++joker) {
        ids.push_back("Tutorial/howtoplay_joker" + std::to_string(joker));
    }
    return ids;
}

}  // namespace

std::vector<std::string> ListGameProjectTexts() {
    std::vector<std::string> ids;
    // The tooltips of the board's cells and of the level screens' panels.
    for (const char* id : {"chain", "doublechain", "buildingstone", "joker1", "joker2", "timebar", "credits",
                           "resources", "resources_minigame"}) {
        ids.push_back(std::string("GamefieldTooltips/") + id);
    }
    ids.emplace_back("MatchCombo");
    ids.emplace_back("Popups/ConfirmRestart/ConfirmationText");
    ids.emplace_back("Screens/Freeplay/Unlock");
    const std::vector<std::string> tutorials = ListTutorialTexts();
    ids.insert(ids.end(), tutorials.begin(), tutorials.end());
    return ids;
}

// The headers of the notice and the question, the tournament's level
// caption, the root's error notices and the mail to a friend.
std::vector<std::string> ListGameFrameworkTexts() {
    return {"Common/Attention",     "Common/Question",
            "Common/Level",         "Errors/GameStateLoad",
            "Errors/Mail",          "Errors/MailWhenNoConnection",
            "TellAFriend/MailText", "TellAFriend/MailSubject"};
}

void CheckGameTexts(GameDataFailures& failures) {
    CheckProjectTexts(ListGameProjectTexts(), GameDataRule::GameTextMissing, failures);
    CheckFrameworkTexts(ListGameFrameworkTexts(), GameDataRule::GameTextMissing, failures);
}

}  // namespace kol::impl
