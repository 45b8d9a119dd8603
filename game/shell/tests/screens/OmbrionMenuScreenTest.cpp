#include "game/shell/OmbrionMenuScreen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "game/modes/CheatChord.h"
#include "game/shell/tests/screens/MenuTestBed.h"

namespace Ombrion {
namespace {

using Strings = std::vector<std::string>;

class OmbrionMenuScreenTest : public testing::MenuTestBed {
protected:
    enum class Press { Mouse, Touch };

    void PressOnce(Press kind) const {
        if (kind == Press::Mouse) {
            menu->OnMouseDown(nullptr, kol::MouseButtonEvent{});
        } else {
            menu->OnTouchBegin(nullptr, kol::TouchList(1));
        }
    }
    void Hover(const std::string& objectName) const {
        kol::MouseInputEvent event;
        event.hitName = objectName;
        menu->OnMouseMove(nullptr, event);
    }
    bool IsTooltipShown() const {
        const kol::TPanel* panel = menu->GetTooltip().GetPanel();
        return panel != nullptr && panel->IsEnabled();
    }
    std::string TooltipText() const {
        kol::RefCounterPtr<kol::TText> text;
        EXPECT_TRUE(menu->GetTooltip().GetPanel()->GetChildList().FindObject("Text", text));
        return text ? text->GetTextGraphic().GetText() : std::string();
    }
    Strings WallsLeft() const {
        Strings walls;
        for (const char* name : {"WallLeftBack", "WallLeftFront", "WallRightBack", "WallRightFront"}) {
            kol::RefCounterPtr<kol::TImage> wall;
            if (menu->GetObjects().FindObject(name, wall)) {
                walls.emplace_back(name);
            }
        }
        return walls;
    }
    Strings WallAnimationsLeft() const {
        Strings animations;
        for (const char* name :
             {"open_WallLeftBack", "open_WallLeftFront", "open_WallRightBack", "open_WallRightFront"}) {
            if (menu->GetAnimationPlayer().GetList().FindByName(name) != nullptr) {
                animations.emplace_back(name);
            }
        }
        return animations;
    }
};

// A press during the first opening plays the rest three times as fast: the
// 2 s opening ends after about a third of its time, and the speed is back to
// 1 at its end; a press afterwards changes nothing. Mouse and touch alike.
TEST_F(OmbrionMenuScreenTest, APressHurriesOnlyTheFirstOpening) {
    for (const Press kind : {Press::Mouse, Press::Touch}) {
        const std::string label = kind == Press::Mouse ? "mouse" : "touch";
        MakeMenu();
        StartOpening();
        Step();
        EXPECT_EQ(menu->GetAnimationPlayer().GetSpeed(), 1.0f) << label;
        PressOnce(kind);
        EXPECT_EQ(menu->GetAnimationPlayer().GetSpeed(), OmbrionMenuScreen::kHurriedSpeed) << label;
        EXPECT_FALSE(menu->IsOpened()) << label;

        const float took = StepUntil([this] { return menu->IsOpened(); });
        EXPECT_TRUE(menu->IsOpened()) << label;
        EXPECT_LT(took, 0.8f) << label;
        EXPECT_EQ(menu->GetAnimationPlayer().GetSpeed(), 1.0f) << label;

        PressOnce(kind);
        EXPECT_EQ(menu->GetAnimationPlayer().GetSpeed(), 1.0f) << label;
        manager->ReleaseScreens();
    }
}

// Without a press the opening takes its full 2 s; its end starts the ads and
// lets the menu's start-up notices through.
TEST_F(OmbrionMenuScreenTest, TheOpeningEndsWithTheBottomLeftPanelAndStartsTheAds) {
    MakeMenu();
    kol::AdsCenter::GetInstance()->SuspendAds();
    StartOpening();
    EXPECT_FALSE(menu->IsReadyForNotices());
    const float took = StepUntil([this] { return menu->IsOpened(); });
    EXPECT_GE(took, 1.9f);
    EXPECT_LE(took, 2.1f);
    EXPECT_TRUE(menu->IsReadyForNotices());
    EXPECT_TRUE(kol::AdsCenter::GetInstance()->IsRunning());
}

// The end of "open_WallRightFront" takes every wall the layout has away and
// stops all four wall animations, also when one wall is missing.
TEST_F(OmbrionMenuScreenTest, TheWallsGoWhenTheRightFrontWallHasOpened) {
    struct Case {
        const char* layout;
        Strings walls;
    };
    const Case cases[] = {
        {kLayout, {"WallLeftBack", "WallLeftFront", "WallRightBack", "WallRightFront"}},
        {kLayoutWithoutWall, {"WallLeftFront", "WallRightBack", "WallRightFront"}},
    };
    for (const Case& c : cases) {
        MakeMenu(c.layout);
        StartOpening();
        StepUntil([] { return false; }, 0.9f);
        EXPECT_EQ(WallsLeft(), c.walls) << c.layout;
        EXPECT_EQ(WallAnimationsLeft().size(), 4u) << c.layout;

        StepUntil([this] { return WallsLeft().empty(); }, 0.5f);
        EXPECT_EQ(WallsLeft(), Strings{}) << c.layout;
        EXPECT_EQ(WallAnimationsLeft(), Strings{}) << c.layout;
        manager->ReleaseScreens();
    }
}

// "AdventurePE", inside the modes panel, shows once the Adventure button has grown in.
TEST_F(OmbrionMenuScreenTest, TheAdventureEffectShowsAfterTheAdventureButtonOpened) {
    MakeMenu();
    kol::RefCounterPtr<kol::TImage> effect;
    ASSERT_TRUE(menu->GetObjects().FindObjectRecursive("AdventurePE", effect));
    StartOpening();
    StepUntil([] { return false; }, 0.4f);
    EXPECT_FALSE(effect->IsEnabled());
    StepUntil([&effect] { return effect->IsEnabled(); }, 0.3f);
    EXPECT_TRUE(effect->IsEnabled());
}

// The mode buttons have tooltips only once the opening is over, and only
// while no mouse button is held; a missing text shows nothing rather than
// its id, and any other object hides the tooltip.
TEST_F(OmbrionMenuScreenTest, ModeButtonsShowTheirTooltipsOnceOpened) {
    MakeMenu();
    ASSERT_NE(menu->GetTooltip().GetPanel(), nullptr);
    StartOpening();
    Step();
    Hover("Adventure");
    EXPECT_FALSE(IsTooltipShown());

    StepUntil([this] { return menu->IsOpened(); });
    struct Case {
        const char* object;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {"Adventure", true, "Build the city"},
        {"Tournament", true, "Race the clock"},
        {"Freeplay", false, ""},
        {"Exit", false, ""},
        {"Adventure", true, "Build the city"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        Hover(c.object);
        EXPECT_EQ(IsTooltipShown(), c.shown) << c.object;
        EXPECT_EQ(TooltipText(), c.text) << c.object;
    }
    Hover("Tournament");
    ASSERT_TRUE(IsTooltipShown());
    menu->OnMouseLeave(nullptr);
    EXPECT_FALSE(IsTooltipShown());
}

// Escape asks "Messages/GameExit": No keeps the menu open, Yes closes it with no answer.
TEST_F(OmbrionMenuScreenTest, EscapeAsksBeforeLeaving) {
    MakeMenu();
    kol::KeyboardInputEventSource keyboard;
    answerer.answers = {kol::ModalResult::kNo};
    RunInLoop([&] { menu->OnKeyDown(&keyboard, kol::kKeyEscape); });
    EXPECT_EQ(answerer.asked, Strings{"Leave the game?"});
    EXPECT_TRUE(menu->IsShown());

    answerer.answers = {kol::ModalResult::kYes};
    RunInLoop([&] { menu->OnKeyDown(&keyboard, kol::kKeyEscape); });
    EXPECT_EQ(answerer.asked.size(), 2u);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(menu->GetResult(), kol::ModalResult{});
}

// With the chord held, a further key closes the menu with "Cheat"; Escape
// still asks the exit question, and keys without the whole chord do nothing.
TEST_F(OmbrionMenuScreenTest, TheCheatChordAsksForTheCheatInput) {
    MakeMenu();
    kol::KeyboardInputEventSource keyboard;
    keyboard.PressKey(kol::kKeyControl, false);
    keyboard.PressKey(kCheatChordKeyC, false);
    menu->OnKeyDown(&keyboard, kol::kKeySpace);
    EXPECT_TRUE(menu->IsShown()) << "Ctrl and C alone are not the chord";

    keyboard.PressKey(kCheatChordKeyH, false);
    answerer.answers = {kol::ModalResult::kNo};
    RunInLoop([&] { menu->OnKeyDown(&keyboard, kol::kKeyEscape); });
    EXPECT_EQ(answerer.asked, Strings{"Leave the game?"});
    EXPECT_TRUE(menu->IsShown());

    menu->OnKeyDown(&keyboard, kol::kKeySpace);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(menu->GetResult(), kol::ModalResult::MakeCommand("Cheat"));
}

// Another active player closes the menu with "ChangePlayer", so that the game
// loads that player's progress; the mode buttons close it with their names.
TEST_F(OmbrionMenuScreenTest, APlayerChangeAndTheModeButtonsCloseTheMenu) {
    MakeMenu();
    kol::PlayerManager& players = *kol::PlayerManager::GetInstance();
    players.SetActivePlayer(players.CreatePlayer("Ann"));
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(menu->GetResult(), kol::ModalResult::MakeCommand("ChangePlayer"));

    for (const char* name : {"Adventure", "Tournament", "Freeplay"}) {
        MakeMenu();
        kol::RefCounterPtr<kol::TButton> button;
        ASSERT_TRUE(menu->GetObjects().FindObjectRecursive(name, button)) << name;
        menu->OnButtonClick(*button);
        EXPECT_EQ(menu->GetResult(), kol::ModalResult::MakeCommand(name)) << name;
        manager->ReleaseScreens();
    }
}

}  // namespace
}  // namespace Ombrion
