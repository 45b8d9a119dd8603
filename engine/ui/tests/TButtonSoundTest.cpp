/*
 * Checks the sounds a button plays: the hover sound while the cursor is over it, the press sound
 * while a button is held on it, and silence once the screen is deactivated or a press lands
 * outside it. Each test writes a project file naming the sounds, builds the button from that file,
 * and drives the window's mouse.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TButton.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/AnimationTestBed.h"

namespace kol {
namespace {

// A 40 x 20 button at (0, 0) on a screen whose sound events "Ding" and "Hum"
// play, hovered and pressed through the window's mouse.
class TButtonSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WriteDataPicture(bed.GetData(), "gfx/button_s",
                                  testing::MakeFilledPicture(40, 20, {0, 0, 255, 255}));
        bed.GetScreen().SetActive(true);
    }

    // Writes a project file whose TButton settings carry the given sound keys, then builds the
    // button from the node at project/Screens/Test/TButton/Play. The resource cache is cleared in
    // between so the settings read are the ones just written. Presenting and drawing once lets hit
    // tests find the button.
    RefCounterPtr<TButton> MakeButton(const std::string& keys) const {
        bed.GetData().WriteGameData("xml/project.xml",
                                    "<project><Screens><Test><TButton><Play>"
                                    "<Source>gfx/button</Source>" +
                                        keys + "</Play></TButton></Test></Screens></project>");
        ResourceLoader::GetInstance()->ClearCache();
        auto button =
            MakeRef<TButton>(bed.GetScreen(), GetSettings("project/Screens/Test/TButton/Play"), nullptr);
        bed.GetContext().GetRenderer()->Present();
        button->Draw();
        return button;
    }
    MouseInputEventSource& Mouse() const { return bed.GetContext().GetWindow()->GetInput().GetMouse(); }

    testing::AnimationTestBed bed;
};

TEST_F(TButtonSoundTest, TheHoverSoundPlaysWhileHoveredAndThePressSoundOnAPress) {
    const RefCounterPtr<TButton> button =
        MakeButton("<SoundMouseover><Event>Hum</Event></SoundMouseover><SoundPressed>Ding</SoundPressed>");
    // With no buttons held and the cursor at 200,200, outside the 40 x 20 button, the move to
    // 10,10 counts as an entry.
    Mouse().UpdateButtons({}, 200, 200);
    Mouse().Move(10, 10);
    EXPECT_TRUE(bed.IsSoundPlaying("Hum"));
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    Mouse().SendButtonDown(0);
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
    Mouse().SendButtonUp(0);
    EXPECT_TRUE(bed.IsSoundPlaying("Hum"));
    bed.GetScreen().SetActive(false);
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
}

TEST_F(TButtonSoundTest, APressOutsideTheButtonPlaysNothing) {
    const RefCounterPtr<TButton> button = MakeButton("<SoundPressed>Ding</SoundPressed>");
    Mouse().UpdateButtons({}, 200, 200);
    Mouse().SendButtonDown(0);
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
}

}  // namespace
}  // namespace kol
