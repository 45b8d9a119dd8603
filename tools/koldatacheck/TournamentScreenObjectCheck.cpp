#include "tools/koldatacheck/TournamentScreenObjectCheck.h"

#include <string>
#include <vector>

#include "tools/koldatacheck/LevelScreenObjects.h"

namespace kol::impl {

namespace {

// What the lines of a highscores panel are made from: the panel "Entries"
// and, for each style of line, its back and its three texts.
void AddHighscoresLineObjects(std::vector<NeededObject>& needed) {
    needed.push_back({"TPanel", "Entries"});
    for (const std::string style : {"Current", "Before", "Normal", "Empty"}) {
        needed.push_back({"TPackedImage", "ScoreBack" + style});
        AddAll(needed, "TText", {"Rank" + style, "Player" + style, "Score" + style});
    }
}

std::vector<NeededObject> ListScreenObjects() {
    std::vector<NeededObject> needed;
    AddAll(needed, "TPanel", {"UI", "Highscores"});
    needed.push_back({"TButton", "Menu"});
    // The patterns of the trails to the highscores panel, the bonus account
    // and, for the time tool, the time bar.
    AddAll(needed, "TParticleEmitter", {"SymbolTrail", "BonusTrail", "BonusTime", "BonusTimeUp"});
    AddHighscoresLineObjects(needed);
    return needed;
}

// The popup looks its panel and score up in its own list, the lines' templates in the panel.
NeededPanel ListEndPopupPanel() {
    NeededPanel highscores{{"TPanel", "Highscores"}, {}, {}, {}};
    AddHighscoresLineObjects(highscores.objects);
    return highscores;
}

void CheckScreen(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kTournamentScreenLayout, GameDataRule::TournamentScreenObjectMissing, layout, failures)) {
        return;
    }
    CheckNeededObjects(*layout, kTournamentScreenLayout, ListScreenObjects(),
                       GameDataRule::TournamentScreenObjectMissing, failures);
    CheckLevelPanels(*layout, kTournamentScreenLayout, false, GameDataRule::TournamentScreenObjectMissing,
                     failures);
    CheckPropertySections(*layout, kTournamentScreenLayout,
                          {"FieldAppears", "FieldSolvedDisappears", "FieldLostDisappears"},
                          GameDataRule::TournamentFieldAnimationMissing, failures);
    CheckBackdrops(*layout, kTournamentScreenLayout, kTournamentBackdropCount,
                   GameDataRule::TournamentBackdropMissing, failures);
}

void CheckEndPopup(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kTournamentEndPopupLayout, GameDataRule::TournamentScreenObjectMissing, layout,
                    failures)) {
        return;
    }
    CheckNeededObjects(*layout, kTournamentEndPopupLayout, {{"TPanel", "Highscores"}, {"TText", "Score"}},
                       GameDataRule::TournamentScreenObjectMissing, failures, LayoutObjectScope::OwnList);
    CheckNeededPanel(*layout, kTournamentEndPopupLayout, ListEndPopupPanel(),
                     GameDataRule::TournamentScreenObjectMissing, failures);
}

// What the records screen looks up in its own list: the rows' backs and texts.
void CheckRecordsScreen(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kRecordsScreenLayout, GameDataRule::TournamentScreenObjectMissing, layout, failures)) {
        return;
    }
    std::vector<NeededObject> needed;
    AddAll(needed, "TPackedImage", {"Item", "ItemActive", "ItemBefore"});
    AddAll(needed, "TText", {"Rank", "Name", "Score"});
    CheckNeededObjects(*layout, kRecordsScreenLayout, needed, GameDataRule::TournamentScreenObjectMissing,
                       failures, LayoutObjectScope::OwnList);
}

}  // namespace

void CheckTournamentScreenObjects(GameDataFailures& failures) {
    CheckReadable(kTournamentScreenLayout, GameDataRule::TournamentScreenUnreadable, CheckScreen, failures);
    CheckReadable(kTournamentEndPopupLayout, GameDataRule::TournamentScreenUnreadable, CheckEndPopup,
                  failures);
    CheckReadable(kRecordsScreenLayout, GameDataRule::TournamentScreenUnreadable, CheckRecordsScreen,
                  failures);
}

}  // namespace kol::impl
