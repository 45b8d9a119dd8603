// Loads the level screens' shipped popups through their classes and checks
// what the game needs of them; draws each through the Direct3D 8 back end over
// the software device and compares the pictures byte for byte with the
// references in tests/data. After a change to the layouts or the art on
// purpose, rewrite them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/modes/ombrion_modes_shipped_tests --gtest_filter='*Picture*'
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/io/KeyVariantSuffixes.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/graphics/TextLayout.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "game/modes/AdventureLevelLostPopup.h"
#include "game/modes/AdventureLevelSolvedPopup.h"
#include "game/modes/GameScreen.h"
#include "game/rules/MatchLogicTuning.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

constexpr const char* kLanguages[] = {"EN", "DE"};
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameLimit = 5000;
// The background styler's frame around the popups, inside which their texts stay.
constexpr float kRim = 20.0f;
// The texts that the solved popup writes itself.
const std::set<std::string> kFilledByCode = {"Styler_HeaderText", "BonusMoney"};

bool Contains(const kol::FloatRect& outer, const kol::FloatRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

kol::FloatRect Shrunk(const kol::FloatRect& rect, float inset) {
    return {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
}

std::string Describe(const kol::FloatRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom);
}

// A text of the layout: its id resolves in the current language, its box
// lies inside the area and its lines fit the box.
void ExpectTextThereAndInside(const kol::TText& text, const kol::FloatRect& area) {
    SCOPED_TRACE(text.GetTextId());
    bool found = false;
    kol::GetTextByQualifiedId(text.GetTextId(), &found);
    EXPECT_TRUE(found);
    EXPECT_FALSE(text.GetDisplayText().empty());
    const kol::FloatRect box = text.GetTextGraphic().GetBounds(true);
    EXPECT_TRUE(Contains(area, box)) << Describe(box) << " outside " << Describe(area);
    const kol::TextLayout& lines = text.GetTextGraphic().GetLayout();
    EXPECT_LE(lines.GetWidth(), box.right - box.left) << text.GetDisplayText();
    EXPECT_LE(lines.GetHeight(), box.bottom - box.top) << text.GetDisplayText();
}

// Every text and button caption of the popup is there and stays inside the
// panel's rim, each caption inside its button; the popup fits the window.
void ExpectTextsThereAndInside(kol::TModalScreen& popup) {
    popup.Update();
    const kol::FloatRect bounds = popup.GetBounds();
    EXPECT_TRUE(Contains({0.0f, 0.0f, 1024.0f, 768.0f}, bounds)) << Describe(bounds);
    for (const kol::RefCounterPtr<kol::TObjectBase>& entry : popup.GetObjects().GetObjects()) {
        if (auto* button = dynamic_cast<kol::TButton*>(entry.Get())) {
            ASSERT_NE(button->GetCaption(), nullptr) << button->GetId();
            ExpectTextThereAndInside(*button->GetCaption(), button->GetGraphic()->GetBounds(true));
        } else if (auto* text = dynamic_cast<kol::TText*>(entry.Get())) {
            if (!kFilledByCode.contains(text->GetId()) && text->IsEnabled()) {
                ExpectTextThereAndInside(*text, Shrunk(bounds, kRim));
            }
        }
    }
}

template <typename T>
T& Find(const kol::TModalScreen& popup, const std::string& name) {
    kol::RefCounterPtr<T> object;
    if (!popup.GetObjects().FindObject(name, object)) {
        throw std::runtime_error("missing " + name);
    }
    return *object;
}

// What the popup answers when its button is clicked.
kol::ModalResult ClickButton(kol::TModalScreen& popup, const std::string& name) {
    popup.OnButtonClick(Find<kol::TButton>(popup, name));
    return popup.GetResult();
}

// The form factor of the mobile devices, for the texts without the mouse.
class MobileSuffixes : public kol::KeyVariantSuffixes {
public:
    std::string GetFormFactorSuffix() const override { return "_M1"; }
    std::string GetOperatingSystemSuffix() const override { return "_iOS"; }
};

class ShippedLevelPopupsTest : public ::testing::Test {
protected:
    ShippedLevelPopupsTest() {
        bed.MakeState(testing::MakeTestTuning(6));
        Adventure().StartLevel(4);
        bed.GetState().GetBonusAccount(GameMode::Adventure).SetAccount(1000);
    }

    GameStateAdventure& Adventure() const { return bed.GetState().GetAdventure(); }
    kol::RefCounterPtr<kol::TModalScreen> MakePlainPopup(const char* path) const {
        return kol::MakeRef<kol::TModalScreen>(
            bed.GetContextPtr(), kol::ScreenDescription::Find(path, kol::ScreenKind::Popup, nullptr),
            kol::ProgressInfo());
    }
    // Level index 4 solved after 30 seconds with the goals (18) of its first two resources reached.
    kol::RefCounterPtr<AdventureLevelSolvedPopup> MakeSolvedPopup(bool timed) const {
        Adventure().SetTimedMode(timed);
        Adventure().SetElapsedTime(30.0f);
        Adventure().SetResourceAmount(0, 18.0f);
        Adventure().SetResourceAmount(1, 20.0f);
        Adventure().SetResourceAmount(2, 17.0f);
        auto popup = kol::MakeRef<AdventureLevelSolvedPopup>(bed.GetContextPtr(), kol::ProgressInfo());
        EXPECT_TRUE(popup->Prepare(bed.GetStatePtr()));
        return popup;
    }

    testing::ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
};

// The buttons' names are the commands the game screen compares.
TEST_F(ShippedLevelPopupsTest, PauseMenuAndExitQuestionAnswerTheGameScreensCommands) {
    struct Case {
        const char* path;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {GameScreen::kPauseMenuPath, {"Settings", "Instructions", "Restart", "Exit", "Continue"}},
        {GameScreen::kExitPopupPath, {"MainMenu", "CloseProgram", "Continue"}},
    };
    for (const Case& test : cases) {
        for (const std::string& command : test.commands) {
            SCOPED_TRACE(std::string(test.path) + " " + command);
            const kol::RefCounterPtr<kol::TModalScreen> popup = MakePlainPopup(test.path);
            EXPECT_TRUE(kol::ModalResult::IsCommand(ClickButton(*popup, command), command));
        }
    }
}

// The level-end popups' commands as the adventure reads them: "Menu" leaves,
// the others go on.
TEST_F(ShippedLevelPopupsTest, LevelEndPopupsLeaveOnMenuAndGoOnOtherwise) {
    const kol::RefCounterPtr<AdventureLevelSolvedPopup> solved = MakeSolvedPopup(true);
    EXPECT_TRUE(kol::ModalResult::IsCommand(ClickButton(*solved, "Menu"), "Menu"));
    EXPECT_TRUE(kol::ModalResult::IsCommand(ClickButton(*solved, "Continue"), "Continue"));
    const auto lost = kol::MakeRef<AdventureLevelLostPopup>(bed.GetContextPtr(), kol::ProgressInfo());
    EXPECT_TRUE(kol::ModalResult::IsCommand(ClickButton(*lost, "Menu"), "Menu"));
    EXPECT_TRUE(kol::ModalResult::IsCommand(ClickButton(*lost, "Retry"), "Retry"));
}

TEST_F(ShippedLevelPopupsTest, EveryPopupsTextsAreThereAndStayOnItsPanel) {
    for (const char* language : kLanguages) {
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        for (const char* path : {GameScreen::kPauseMenuPath, GameScreen::kExitPopupPath}) {
            SCOPED_TRACE(std::string(language) + " " + path);
            ExpectTextsThereAndInside(*MakePlainPopup(path));
        }
        for (const bool minigame : {false, true}) {
            SCOPED_TRACE(std::string(language) + (minigame ? " lost minigame" : " lost level"));
            Adventure().SetMinigameActive(minigame);
            const auto lost = kol::MakeRef<AdventureLevelLostPopup>(bed.GetContextPtr(), kol::ProgressInfo());
            lost->Prepare(Adventure());
            EXPECT_NE(Find<kol::TText>(*lost, "MoreTime").IsEnabled(), minigame);
            EXPECT_EQ(Find<kol::TText>(*lost, "MoreTimeMinigame").IsEnabled(), minigame);
            ExpectTextsThereAndInside(*lost);
        }
        Adventure().SetMinigameActive(false);
        for (const bool timed : {true, false}) {
            SCOPED_TRACE(std::string(language) + (timed ? " solved timed" : " solved zen"));
            ExpectTextsThereAndInside(*MakeSolvedPopup(timed));
        }
        bool found = false;
        kol::GetProjectText("Popups/ConfirmRestart/ConfirmationText", &found);
        EXPECT_TRUE(found) << language << " restart question";
    }
}

// The title of every styled popup stands on one line on the styler's plate in
// every language, the solved level's with the widest level numbers.
TEST_F(ShippedLevelPopupsTest, EveryTitleStandsOnOneLineOnTheHeaderPlate) {
    const char* const styled[] = {GameScreen::kPauseMenuPath, GameScreen::kExitPopupPath,
                                  "project/Popups/AdventureLevelSolved", "project/Popups/AdventureLevelLost",
                                  "project/Popups/TournamentEnd"};
    for (const char* language : kLanguages) {
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        for (const char* path : styled) {
            SCOPED_TRACE(std::string(language) + " " + path);
            const kol::RefCounterPtr<kol::TModalScreen> popup = MakePlainPopup(path);
            kol::TText& title = Find<kol::TText>(*popup, "Styler_HeaderText");
            const kol::FloatRect plate =
                Find<kol::TObject>(*popup, "Styler_Header").GetGraphic()->GetBounds(true);
            std::string text = title.GetDisplayText();
            ASSERT_FALSE(text.empty());
            kol::ReplaceAll(text, "{n}", "99/99");
            title.ShowText("Level");
            const float lineHeight = title.GetTextGraphic().GetLayout().GetHeight();
            title.ShowText(text);
            const kol::TextLayout& lines = title.GetTextGraphic().GetLayout();
            const kol::FloatRect box = title.GetTextGraphic().GetBounds(true);
            EXPECT_EQ(lines.GetHeight(), lineHeight) << text;
            EXPECT_LE(lines.GetWidth(), box.right - box.left) << text;
            EXPECT_TRUE(Contains(plate, box)) << Describe(box) << " outside " << Describe(plate);
        }
    }
}

// The header names the level among all, the icons of the level's resources
// stand over their stars inside the panel, a star shows for each resource
// gathered, and the count ends on the credited account.
TEST_F(ShippedLevelPopupsTest, SolvedPopupShowsTheLevelItsResourcesAndCountsTheReward) {
    const std::pair<const char*, const char*> headers[] = {{"EN", "Level 5/6 solved!"},
                                                           {"DE", "Level 5/6 geschafft!"}};
    for (const auto& [language, header] : headers) {
        SCOPED_TRACE(language);
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        bed.GetState().GetBonusAccount(GameMode::Adventure).SetAccount(1000);
        const kol::RefCounterPtr<AdventureLevelSolvedPopup> popup = MakeSolvedPopup(true);
        EXPECT_EQ(Find<kol::TText>(*popup, "Styler_HeaderText").GetTextGraphic().GetText(), header);
        const kol::FloatRect inside = Shrunk(popup->GetBounds(), kRim);
        float lastIcon = inside.left;
        for (int index = 0; index < AdventureLevelSolvedPopup::kStarCount; ++index) {
            const std::string star = "Star" + std::to_string(index + 1);
            SCOPED_TRACE(star);
            const kol::FloatRect icon = popup->GetResourceIcon(index)->GetGraphic()->GetBounds(true);
            const kol::FloatRect starBounds = Find<kol::TObject>(*popup, star).GetGraphic()->GetBounds(true);
            EXPECT_TRUE(Contains(inside, icon)) << Describe(icon);
            EXPECT_GT(icon.right - icon.left, 20.0f);
            EXPECT_GT(icon.left, lastIcon) << "the icons stand side by side";
            lastIcon = icon.right;
            EXPECT_LE(icon.bottom, starBounds.top + 8.0f) << "the icon stands over its star";
            EXPECT_NEAR((icon.left + icon.right) / 2.0f, (starBounds.left + starBounds.right) / 2.0f, 1.0f);
            EXPECT_EQ(Find<kol::TObject>(*popup, star).IsEnabled(), index < 2);
        }
        const int64_t credited = bed.GetState().GetBonusAccount(GameMode::Adventure).GetAccount();
        EXPECT_GT(credited, 1000);
        EXPECT_TRUE(Find<kol::TObject>(*popup, "TimeProgress").IsEnabled());
        EXPECT_FALSE(Find<kol::TObject>(*popup, "BackgroundElementsZen").IsEnabled());

        popup->Show(0);
        popup->GetClock().delta = kFrame;
        for (int frame = 0; frame < kFrameLimit && !popup->GetCounter().IsFinished(); ++frame) {
            popup->Update();
        }
        ASSERT_TRUE(popup->GetCounter().IsFinished());
        EXPECT_EQ(Find<kol::TText>(*popup, "BonusMoney").GetTextGraphic().GetText(),
                  kol::FormatMoney(credited));
        EXPECT_TRUE(Find<kol::TObject>(*popup, "Bonusstar2").IsEnabled());
        EXPECT_TRUE(Find<kol::TObject>(*popup, "Bonustime").IsEnabled());
    }
}

TEST_F(ShippedLevelPopupsTest, SolvedPopupInZenPlayShowsTheOrnamentForTheTimeBar) {
    const kol::RefCounterPtr<AdventureLevelSolvedPopup> popup = MakeSolvedPopup(false);
    EXPECT_TRUE(Find<kol::TObject>(*popup, "BackgroundElementsZen").IsEnabled());
    for (const char* bar : {"TimeProgress", "ExtraTimeProgress", "BackgroundElements"}) {
        EXPECT_FALSE(Find<kol::TObject>(*popup, bar).IsEnabled()) << bar;
    }
}

// On the desktop the how-to-play texts that speak of the input name the
// mouse; other form factors keep the plain text.
TEST_F(ShippedLevelPopupsTest, TutorialTextsOfTheInputHaveADesktopForm) {
    const std::pair<const char*, const char*> mouseWords[] = {{"EN", "Click"}, {"DE", "Klick"}};
    for (const auto& [language, click] : mouseWords) {
        kol::ResourceLoader::GetInstance()->SetLanguageId(language);
        for (const char* id : {"howtoplay_match", "howtoplay_joker1", "howtoplay_joker2"}) {
            SCOPED_TRACE(std::string(language) + " " + id);
            const std::string textId = std::string("Tutorial/") + id;
            bool found = false;
            EXPECT_NE(kol::GetProjectText(textId, &found).find(click), std::string::npos);
            EXPECT_TRUE(found);
            MobileSuffixes mobile;
            const kol::ScopedHook<const kol::KeyVariantSuffixes> onMobile(kol::GetKeyVariantSuffixesHook(),
                                                                          mobile);
            const std::string plain = kol::GetProjectText(textId, &found);
            EXPECT_TRUE(found);
            EXPECT_EQ(plain.find(click), std::string::npos) << plain;
        }
    }
}

// The joker texts say that four balls in one swap give joker 401 and five or
// more give joker 402: the shipped tuning must give them there, in every
// language's words.
TEST_F(ShippedLevelPopupsTest, JokerTextsMatchTheShippedThresholds) {
    const MatchLogicTuning tuning = ReadMatchLogicTuning();
    EXPECT_EQ(tuning.jokerThreshold1, 4);
    EXPECT_EQ(tuning.jokerThreshold2, 5);
    const struct {
        const char* language;
        const char* four;
        const char* five;
    } words[] = {{"EN", "four", "five"}, {"DE", "Vier", "fünf"}};
    for (const auto& w : words) {
        kol::ResourceLoader::GetInstance()->SetLanguageId(w.language);
        EXPECT_NE(kol::GetProjectText("Tutorial/howtoplay_joker1").find(w.four), std::string::npos)
            << w.language;
        EXPECT_NE(kol::GetProjectText("Tutorial/howtoplay_joker2").find(w.five), std::string::npos)
            << w.language;
    }
}

// The pictures show the popups as they open, over the game's blue, before
// any burst of particles.
class ShippedLevelPopupsPictureTest : public ShippedLevelPopupsTest {
protected:
    static std::string Reference(const std::string& name) {
        return std::string(KOL_TEST_DATA_DIR) + "/" + name;
    }
    void ExpectPicture(kol::TModalScreen& popup, const std::string& name) const {
        popup.Update();
        kol::testing::ExpectReferencePicture(Reference(name), bed.Draw([&] { popup.Render(); }));
    }
};

TEST_F(ShippedLevelPopupsPictureTest, ThePauseMenu) {
    ExpectPicture(*MakePlainPopup(GameScreen::kPauseMenuPath), "pause_menu.png");
}

TEST_F(ShippedLevelPopupsPictureTest, TheExitQuestion) {
    ExpectPicture(*MakePlainPopup(GameScreen::kExitPopupPath), "exit_question.png");
}

// Two of three resources gathered, half of the time left.
TEST_F(ShippedLevelPopupsPictureTest, ASolvedLevelInTimedPlay) {
    ExpectPicture(*MakeSolvedPopup(true), "level_solved_timed.png");
}

// In German, whose texts are the longer ones.
TEST_F(ShippedLevelPopupsPictureTest, ALostLevelInGerman) {
    kol::ResourceLoader::GetInstance()->SetLanguageId("DE");
    const auto lost = kol::MakeRef<AdventureLevelLostPopup>(bed.GetContextPtr(), kol::ProgressInfo());
    lost->Prepare(Adventure());
    ExpectPicture(*lost, "level_lost_de.png");
}

}  // namespace
}  // namespace Ombrion
