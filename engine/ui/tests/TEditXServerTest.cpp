#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/ui/TEdit.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

using testing::RunProgram;

// The title as a regular expression that matches exactly it.
std::string ExactTitlePattern(const std::string& title) {
    std::string pattern = "^";
    for (const char character : title) {
        if (std::string_view(".^$*+?()[]{}|\\").find(character) != std::string_view::npos) {
            pattern += '\\';
        }
        pattern += character;
    }
    return pattern + "$";
}

// Characters typed with xdotool into the game's own window on a private Xvfb
// reach the focused edit field, Cyrillic letters included.
class TEditXServerTest : public testing::SdlXServerTest {
protected:
    void SetUp() override {
        SdlXServerTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        environment_ = std::make_unique<testing::GameContextTestEnvironment>(false);
        const testing::LoaderDataFolder& data = environment_->GetData();
        data.WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen></Window>"
            "<Renderer><UseGL>true</UseGL></Renderer></GameContext>");
        std::vector<std::string> characters = testing::PrintableAsciiCharacters();
        for (const char* extra : {"П", "р", "и", "в", "е", "т"}) {
            characters.emplace_back(extra);
        }
        testing::WriteBoxFont(data, "Box", characters, 10, 10);
        data.WriteGameData("xml/project.xml",
                           "<project><Screens><Test><TEdit><Name><Source>Box</Source><Width>200</Width>"
                           "<Height>20</Height></Name></TEdit></Test></Screens></project>");
        // With a Russian layout beside the US one the server's keymap holds the
        // Cyrillic letters, so that xdotool types them with keys that stay put.
        ASSERT_EQ(RunProgram({"setxkbmap", "-layout", "us,ru"}), 0);
        context_ = MakeRef<GameContext>();
        testing::KeepOpenGLDriversLoaded();
    }

    void TearDown() override {
        screen_.Reset();
        context_.Reset();
        environment_.reset();
        SdlXServerTest::TearDown();
    }

    std::unique_ptr<testing::GameContextTestEnvironment> environment_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<testing::TestScreen> screen_;
};

TEST_F(TEditXServerTest, TypedTextReachesTheFocusedField) {
    if (!IsServerReady()) {
        return;
    }
    screen_ = MakeRef<testing::TestScreen>(context_);
    screen_->SetActive(true);
    const auto edit = MakeRef<TEdit>(*screen_, GetSettings("project/Screens/Test/TEdit/Name"), nullptr);
    edit->Focus();
    const std::string title = context_->GetWindow()->GetTitle();
    // Bounded: a search that finds nothing would wait for ever.
    ASSERT_EQ(RunProgram({"timeout", "20", "xdotool", "search", "--sync", "--name", ExactTitlePattern(title),
                          "windowfocus", "--sync", "%1"}),
              0);
    ASSERT_TRUE(PumpUntil([&] { return context_->GetWindow()->IsActive(); }));

    ASSERT_EQ(RunProgram({"timeout", "20", "xdotool", "type", "--delay", "30", "Hi Привет"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return edit->GetText() == "Hi Привет"; })) << edit->GetText();
}

}  // namespace
}  // namespace kol
