#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererEventSink.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/ScreenAnimation.h"
#include "engine/ui/testing/TestArt.h"
#include "game/shell/OmbrionMenuScreen.h"
#include "game/ui/testing/ModalLoopSupport.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion::testing {

// The menu of a test, which runs the test's queued actions at its updates.
using TestMenu = QueuedActionsScreen<OmbrionMenuScreen>;

// Writes down the text of every message box the manager shows and answers
// it at the menu's next update with the next answer (Yes or No). A box
// without an answer left fails the test and closes unanswered.
class MessageAnswerer : public kol::ScreenEventSink {
public:
    void OnScreenShown(kol::Screen* screen) override {
        auto* box = dynamic_cast<kol::MessageScreen*>(screen);
        if (box == nullptr || menu == nullptr) {
            return;
        }
        asked.push_back(box->GetMessage().message);
        menu->actions.emplace_back([this, box] {
            if (answers.empty()) {
                ADD_FAILURE() << "No answer left for " << box->GetMessage().message;
                box->CloseWithResult({});
                return;
            }
            box->CloseWithResult({answers.front(), std::string()});
            answers.pop_front();
        });
    }

    TestMenu* menu = nullptr;
    std::vector<std::string> asked;
    std::deque<int32_t> answers;
};

// The menu "test/Screens/MainMenu" of an 800 x 600 world as the main screen
// of a screen manager on a context without a display, over the test game
// state. Its four walls (or, in "test/Screens/MainMenuWithoutWall", all but
// "WallLeftBack") and the mode buttons in the panel "ModesPanel", with the
// hidden image "AdventurePE"; the buttons "ChangePlayer" and "Exit". Its
// screen animations start by the code "open": the walls open in 0.8 s
// ("open_WallRightFront" in 1 s), "open_AdventureButton" lasts 0.5 s and
// "open_BottomLeftPanel" 2 s. The tooltip texts of "Adventure" and
// "Tournament" exist, that of "Freeplay" does not.
class MenuTestBed : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;
    static constexpr const char* kLayout = "test/Screens/MainMenu";
    static constexpr const char* kLayoutWithoutWall = "test/Screens/MainMenuWithoutWall";

    MenuTestBed() {
        bed.WriteScreens(Layout("MainMenu", true) + Layout("MainMenuWithoutWall", false));
        frameSubscription_ = kol::EventSubscription(*Context().GetRenderer(), &frameClock);
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
        answerSubscription_ = kol::EventSubscription(manager->GetScreenEvents(), &answerer);
    }
    ~MenuTestBed() override {
        answerSubscription_.Reset();
        manager->ReleaseScreens();
        menu.Reset();
        manager.Reset();
    }

    // The menu of the layout as the main screen, shown; its opening has not started.
    void MakeMenu(const std::string& layout = kLayout) {
        menu = kol::MakeRef<TestMenu>(*manager, bed.GetStatePtr(), layout, kol::ProgressInfo());
        answerer.menu = menu.Get();
        manager->ShowScreen(menu, false, 0.0);
        menu->Show(0);
        menu->SetActive(true);
    }
    // What the menu's opening transition starts.
    void StartOpening() const {
        menu->GetAnimationPlayer().StartByCondition(kol::ScreenAnimation::kStartByCode, "open");
    }

    void Step(float seconds = kStep) const {
        menu->GetClock().delta = seconds;
        menu->Update();
    }
    // Steps until the condition holds, at most for the seconds; the seconds it took.
    float StepUntil(const std::function<bool()>& condition, float most = 10.0f) const {
        float passed = 0.0f;
        while (!condition() && passed < most) {
            Step();
            passed += kStep;
        }
        return passed;
    }
    void OpenFully() {
        StartOpening();
        StepUntil([this] { return menu->IsOpened(); });
        ASSERT_TRUE(menu->IsOpened());
    }

    // Runs the action inside a frame of the main loop, so that it may show
    // popups modally; returns once they have closed.
    void RunInLoop(std::function<void()> action) {
        menu->actions.push_back(std::move(action));
        Context().Fire(&kol::GameContextEventSink::OnStepRequested, Context(), 0.05f);
    }

    kol::GameContext& Context() const { return bed.GetContext(); }

    // Declared first: the clock serves everything below it.
    kol::testing::FakeClock clock;
    PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    FrameClock frameClock{clock};
    MessageAnswerer answerer;
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<TestMenu> menu;

private:
    static std::string Image(const std::string& name, const std::string& extra = "") {
        return "<" + name + "><Source>gfx/button</Source>" + extra + "</" + name + ">";
    }
    static std::string Layout(const std::string& name, bool withAllWalls) {
        std::string walls = withAllWalls ? Image("WallLeftBack") : "";
        walls += Image("WallLeftFront") + Image("WallRightBack") + Image("WallRightFront");
        return "<" + name + "><TPanel><ModesPanel><Width>300</Width><Height>300</Height>" +
               "<Position>left+250,top+100</Position><TButton>" +
               Image("Adventure", "<Position>left+0,top+0</Position>") +
               Image("Tournament", "<Position>left+0,top+100</Position>") +
               Image("Freeplay", "<Position>left+0,top+200</Position>") + "</TButton><TImage>" +
               Image("AdventurePE", "<Enabled>false</Enabled>") + "</TImage></ModesPanel></TPanel><TButton>" +
               Image("ChangePlayer", "<Position>left+0,top+500</Position>") +
               Image("Exit", "<Position>left+600,top+500</Position>") + "</TButton><TImage>" + walls +
               "</TImage></" + name + ">";
    }
    static std::string Animation(const std::string& name, const std::string& object, float seconds) {
        const std::string end = std::to_string(seconds);
        return "<Animation><Name>" + name + "</Name><Object>" + object +
               "</Object><StartCondition>Code</StartCondition><StartConditionParam>open</StartConditionParam>"
               "<TimelineAnimation><FrameCount>" +
               end +
               "</FrameCount><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
               "<KeyFrame><Type>alpha</Type><Frame>0</Frame><Alpha>0</Alpha></KeyFrame>"
               "<KeyFrame><Type>alpha</Type><Frame>" +
               end + "</Frame><Alpha>1</Alpha></KeyFrame></ObjectAnimation></TimelineAnimation></Animation>";
    }
    static std::string Animations(const std::string& name) {
        return "<" + name + "><ScreenName>test/Screens/" + name + "</ScreenName>" +
               Animation("open_WallLeftBack", "WallLeftBack", 0.8f) +
               Animation("open_WallLeftFront", "WallLeftFront", 0.8f) +
               Animation("open_WallRightBack", "WallRightBack", 0.8f) +
               Animation("open_WallRightFront", "WallRightFront", 1.0f) +
               Animation("open_AdventureButton", "Adventure", 0.5f) +
               Animation("open_BottomLeftPanel", "Exit", 2.0f) + "</" + name + ">";
    }
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::EnglishText;
        data.WriteFrameworkSettings(MessageBoxFrameworkSettings());
        data.WriteFrameworkTexts(EnglishText("Common/Question", "Question") +
                                 EnglishText("Messages/GameExit", "Leave the game?"));
        data.WriteGameData("xml/text_project.xml",
                           "<Texts>" + EnglishText("OtherTooltips/Menu/Adventure", "Build the city") +
                               EnglishText("OtherTooltips/Menu/Tournament", "Race the clock") + "</Texts>");
        data.WriteGameData(
            "xml/project.xml",
            "<project><Tooltips><TooltipGame><TImage>" + Image("Body") + Image("Right") + Image("Bottom") +
                Image("Corner") +
                "</TImage><TText><Text><Source>Box</Source><Width>300</Width></Text></TText></TooltipGame>"
                "</Tooltips></project>");
        data.WriteGameData("xml/text_test.xml", "<Texts/>");
        data.WriteGameData("xml/animations.xml", "<Animations>" + Animations("MainMenu") +
                                                     Animations("MainMenuWithoutWall") + "</Animations>");
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        kol::testing::WriteDataPicture(data, "gfx/button_s",
                                       kol::testing::MakeFilledPicture(100, 30, {90, 140, 60, 255}));
        kol::testing::WriteDataPicture(data, "gfx/button",
                                       kol::testing::MakeFilledPicture(100, 30, {90, 140, 60, 255}));
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    kol::EventSubscription frameSubscription_;
    kol::EventSubscription answerSubscription_;
};

}  // namespace Ombrion::testing
