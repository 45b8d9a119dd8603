#include "tools/koldatacheck/GameTextCheck.h"

#include <string>
#include <vector>

#include "game/state/TutorialIds.h"
#include "tools/koldatacheck/DataPresence.h"

namespace kol::impl {

namespace {

// The data is checked as the desktop game reads it.
constexpr bool kDesktop = true;

// The how-to-play popups of the adventure's boards and of the tournament.
std::vector<std::string> ListTutorialTexts() {
    std::vector<std::string> ids;
    for (const std::string& id : Ombrion::ListBoardTutorialIds()) {
        ids.push_back(Ombrion::GetTutorialTextId(id));
    }
    for (const std::string& id : Ombrion::ListTournamentTutorialIds(kDesktop)) {
        ids.push_back(Ombrion::GetTutorialTextId(id));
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
