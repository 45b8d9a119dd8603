/*
 * Creates and chooses players in the game's own window on an X server, with input from xdotool. It
 * then reads back the player list file that was saved. SetUp writes a font, pictures and popup
 * layouts, then builds the context, the screen manager, an ActionScreen main screen and a
 * PopupAnswerer that listens to the manager's screen events, but only when the server is ready.
 * ShowAndSend queues one answer that runs the xdotool commands once the popup is open, and one
 * main-screen action that shows the popup modally. It then steps the loop once, and that step
 * returns only after the popup has closed or its ten seconds have run out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/GuidFactory.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/XmlNode.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/NewPlayerScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/SelectPlayerScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/PlayerScreensTestSupport.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

using testing::RunProgram;

// The new-player popup here has no Cancel button, and the select-player popup shows four entries.
constexpr const char* kLayouts =
    "<GameContext><Window><Fullscreen>false</Fullscreen></Window>"
    "<Renderer><UseGL>false</UseGL></Renderer></GameContext>"
    "<Popups><NewPlayer><Width>400</Width><Height>200</Height><Position>center,center</Position>"
    "<Center>0.5,0.5</Center>"
    "<TEdit><Edit><Source>Box</Source><Width>200</Width><Height>10</Height>"
    "<Position>left+20,top+20</Position></Edit></TEdit>"
    "<TButton><OK><Source>gfx/button</Source><Position>left+20,top+100</Position></OK></TButton></NewPlayer>"
    "<SelectPlayer><Width>400</Width><Height>400</Height><Position>center,center</Position>"
    "<Center>0.5,0.5</Center><EntriesCount>4</EntriesCount>"
    "<TCheckBox><Entry><Source>gfx/box</Source><Position>left+20,top+20</Position></Entry></TCheckBox>"
    "<TText><Entry><Source>Box</Source><Width>200</Width><Position>left+60,top+20</Position></Entry></TText>"
    "<TButton><OK><Source>gfx/button</Source><Position>left+20,top+300</Position></OK>"
    "<Cancel><Source>gfx/button</Source><Position>left+200,top+300</Position></Cancel></TButton>"
    "</SelectPlayer></Popups>";

// The game's own window on a private Xvfb: players are typed and chosen with
// what xdotool types into the window.
class PlayerXServerTest : public testing::SdlXServerTest {
protected:
    void SetUp() override {
        SdlXServerTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        environment_ = std::make_unique<testing::GameContextTestEnvironment>(false);
        const testing::LoaderDataFolder& data = environment_->GetData();
        testing::WriteBoxFont(data, "Box", testing::PrintableAsciiCharacters(), 10, 10);
        // These pictures are 20 x 20, buttons included, unlike in the shared player-screen
        // fixture.
        for (const char* look : {"gfx/button_s", "gfx/box_true_s", "gfx/box_false_s"}) {
            testing::WriteDataPicture(data, look, testing::MakeFilledPicture(20, 20, {200, 200, 200, 255}));
        }
        data.WriteFrameworkSettings(kLayouts);
        context_ = MakeRef<GameContext>();
        manager_ = MakeRef<ScreenManager>(context_);
        main_ = MakeRef<testing::ActionScreen>(context_);
        answerer_ = std::make_unique<testing::PopupAnswerer>(*main_);
        answerSubscription_ = EventSubscription(manager_->GetScreenEvents(), answerer_.get());
        // The main screen has to be shown so that its updates run the queued actions and answers
        // while a popup is modal.
        manager_->ShowScreen(main_, false, 0.0);
    }

    void TearDown() override {
        if (manager_) {
            // Screens are released and the answerer is unsubscribed before the main screen it
            // refers to goes away.
            manager_->ReleaseScreens();
        }
        answerSubscription_.Reset();
        main_.Reset();
        manager_.Reset();
        context_.Reset();
        environment_.reset();
        SdlXServerTest::TearDown();
    }

    // Shows the popup modally (for ten seconds at most); once it is open,
    // xdotool sends the input of the commands to the window.
    void ShowAndSend(const RefCounterPtr<TModalScreen>& popup,
                     const std::vector<std::vector<std::string>>& commands) {
        // The commands are copied into the answer, because the answer runs later, from a
        // main-screen update inside the modal loop.
        answerer_->answers.emplace_back([commands](Screen&) {
            for (const std::vector<std::string>& command : commands) {
                ASSERT_EQ(RunProgram(command), 0);
            }
        });
        // Capturing by reference holds only because the action runs during the Step below, inside
        // this call.
        main_->actions.emplace_back([&] { manager_->ShowModal(popup, true, 10.0); });
        manager_->GetLoopRunner()->GetLoop().Step(0.0f);
    }
    static std::string IdText(const Player& player) {
        // This is the text form of the player's id, the same form the saved file uses for
        // ActivePlayer, as the last check shows.
        return GuidFactory::GetInstance()->GuidToString(player.GetId());
    }

    std::unique_ptr<testing::GameContextTestEnvironment> environment_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<ScreenManager> manager_;
    RefCounterPtr<testing::ActionScreen> main_;
    std::unique_ptr<testing::PopupAnswerer> answerer_;
    EventSubscription answerSubscription_;
};

TEST_F(PlayerXServerTest, PlayersAreTypedCreatedAndChosenThroughTheRealWindow) {
    if (!IsServerReady()) {
        return;
    }
    FocusWindow(*context_->GetWindow());
    StandardScreenFactory& screens = manager_->GetStandardScreens();
    RefCounterPtr<NewPlayerScreen> newPlayer;
    ASSERT_TRUE(screens.CreateNewPlayerScreen(newPlayer));
    for (const char* name : {"Ann", "Ben"}) {
        // "--delay 20" puts 20 ms between keystrokes. The outer spaces are typed as well, and the
        // popup trims them.
        ShowAndSend(newPlayer, {{"xdotool", "type", "--delay", "20", std::string("  ") + name + " "},
                                {"xdotool", "key", "Return"}});
        EXPECT_EQ(newPlayer->GetResult().kind, ModalResult::kOk) << name;
    }
    PlayerManager& players = *PlayerManager::GetInstance();
    ASSERT_EQ(players.GetPlayers().size(), 2u);
    // The last player created becomes the active one.
    EXPECT_EQ(players.GetActivePlayer()->GetName(), "Ben");

    RefCounterPtr<SelectPlayerScreen> selectPlayer;
    ASSERT_TRUE(screens.CreateSelectPlayerScreen(selectPlayer));
    // Up moves the selection from the active "Ben" to the entry above it, and Return confirms that
    // choice.
    ShowAndSend(selectPlayer, {{"xdotool", "key", "--delay", "50", "Up", "Return"}});
    EXPECT_FALSE(selectPlayer->IsShown());
    EXPECT_EQ(selectPlayer->GetResult().kind, ModalResult::kOk);
    // Each new-player popup opened with an empty field.
    EXPECT_EQ(answerer_->shown, (std::vector<std::string>{"new player: ", "new player: ", "select player"}));

    const RefCounterPtr<XmlNode> saved =
        XmlFactory::LoadFromFile(players.GetUserDataFolder() + "/PlayerManager.xml");
    RefCounterPtr<XmlNode> list;
    ASSERT_TRUE(saved->FindChild("Players", list));
    std::vector<std::string> names;
    for (RefCounterPtr<XmlNode> entry = list->GetFirstChildElement(); entry;
         entry = entry->GetNextSiblingElement()) {
        names.push_back(entry->GetString("Name"));
    }
    // The saved list keeps the order of creation.
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Ben"}));
    // The saved active player is the first player, "Ann", which was chosen with Up.
    EXPECT_EQ(saved->GetString("ActivePlayer"), IdText(*players.GetPlayers()[0]));
}

}  // namespace
}  // namespace kol
