/*
 * Checks a sprite that stands for one tool slot's two images: its ready image and its waiting
 * image. It reports one still frame. It hands out, as its graphic, the ready image while that
 * image and its panel are both enabled, and the waiting image otherwise. Timeline animations bound
 * to it move whichever image is current at each update. The fixture writes a screen, a 40 x 40
 * picture and a one-second rotation animation, then builds the screen and the sprite from the two
 * images found in it.
 */
#include "game/modes/TimelineSpriteTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/testing/TestArt.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

constexpr const char* kLibrary = "test/Slot";

// A screen "test/Screens/Slot" with the panel "Slot" holding a slot's ready
// image "BoltA" and its waiting image "BoltI"; the animations entry
// "test/Slot" has "turn", a turn from 0 to 90 degrees over one second.
class TimelineSpriteToolTest : public ::testing::Test {
protected:
    TimelineSpriteToolTest() {
        bed.WriteScreens(
            "<Slot><TPanel><Slot><Width>100</Width><Height>100</Height><TImage>"
            "<BoltA><Source>gfx/tool</Source></BoltA><BoltI><Source>gfx/tool</Source></BoltI>"
            "</TImage></Slot></TPanel></Slot>");
        screen = bed.MakeScreen("Slot");
        active = Find<kol::TImage>("BoltA");
        inactive = Find<kol::TImage>("BoltI");
        // The sprite is made from the ready image first and the waiting image second.
        sprite = kol::MakeRef<TimelineSpriteTool>(active, inactive);
    }

    template <typename T>
    RefCounterPtr<T> Find(const std::string& name) const {
        RefCounterPtr<T> object;
        // A missing object adds a non-fatal failure and returns an empty pointer, so the remaining
        // checks still run.
        if (!screen->GetObjects().FindObjectRecursive(name, object)) {
            ADD_FAILURE() << "missing " << name;
        }
        return object;
    }

    testing::PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    RefCounterPtr<kol::TScreen> screen;
    RefCounterPtr<kol::TImage> active;
    RefCounterPtr<kol::TImage> inactive;
    RefCounterPtr<TimelineSpriteTool> sprite;

private:
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        data.WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen>"
            "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
            "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>");
        kol::testing::WriteDataPicture(data, "gfx/tool",
                                       kol::testing::MakeFilledPicture(40, 40, {200, 120, 40, 255}));
        data.WriteGameData(
            "xml/animations.xml",
            "<Animations><Slot><ScreenName>" + std::string(kLibrary) +
                "</ScreenName><Animation><Name>turn</Name><TimelineAnimation><FrameCount>1</FrameCount>"
                "<ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
                "<KeyFrame><Type>rotation</Type><Frame>0</Frame><RotationAngle>0</RotationAngle></KeyFrame>"
                "<KeyFrame><Type>rotation</Type><Frame>1</Frame><RotationAngle>90</RotationAngle></KeyFrame>"
                "</ObjectAnimation></TimelineAnimation></Animation></Slot></Animations>");
        // Clears the loader's cache so the resources are read from the files just written.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

TEST_F(TimelineSpriteToolTest, IsASpriteOfOneStillFrame) {
    EXPECT_EQ(sprite->GetTypeName(), "TimelineSprite");
    EXPECT_EQ(sprite->GetFrameCount(), 1);
    // With a single frame, asking for frame 3 still leaves frame 0.
    sprite->SetFrame(3.0f, 1.0f);
    EXPECT_EQ(sprite->GetFrame(), 0.0f);
}

// The ready image counts as shown only while its own flag and its panel's are set.
TEST_F(TimelineSpriteToolTest, TheGraphicIsTheReadyImagesWhileThatIsShown) {
    struct Case {
        const char* name;
        bool activeShown;
        bool panelShown;
        bool graphicIsActive;
    };
    const std::vector<Case> cases = {
        {"ready image shown", true, true, true},
        {"ready image hidden", false, true, false},
        {"panel hidden", true, false, false},
    };
    const auto slot = Find<kol::TPanel>("Slot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are set each round, since an earlier case may have cleared either one.
        active->SetEnabled(c.activeShown);
        slot->SetEnabled(c.panelShown);
        const kol::CapableGraphic* expected =
            c.graphicIsActive ? &active->GetImageSprite() : &inactive->GetImageSprite();
        EXPECT_EQ(&sprite->GetGraphic(), expected);
    }
}

// An animation started while the tool was ready goes on with the waiting
// image once the tool waits.
TEST_F(TimelineSpriteToolTest, AnAnimationMovesWhatTheSlotShows) {
    const kol::AnimationLibrary library(kLibrary);
    RefCounterPtr<kol::TimelineAnimation> animation;
    // The animation's ObjectId, TimelineSprite, matches the sprite's type name, which is how it is
    // bound to the sprite.
    ASSERT_TRUE(kol::LoadTimelineAnimation("turn", sprite, library, nullptr, animation));
    // Half of the one-second turn from 0 to 90 degrees puts the ready image at 45, and the waiting
    // image is not touched.
    animation->Update(0.5f);
    EXPECT_FLOAT_EQ(active->GetImageSprite().GetRotation(animation->GetIndex()), 45.0f);
    EXPECT_EQ(inactive->GetImageSprite().GetRotation(animation->GetIndex()), 0.0f);

    // With the ready image hidden, another 0.25 s takes the turn to 0.75 * 90 = 67.5 on the
    // waiting image, while the ready image stays at 45.
    active->SetEnabled(false);
    animation->Update(0.25f);
    EXPECT_FLOAT_EQ(active->GetImageSprite().GetRotation(animation->GetIndex()), 45.0f);
    EXPECT_FLOAT_EQ(inactive->GetImageSprite().GetRotation(animation->GetIndex()), 67.5f);
}

}  // namespace
}  // namespace Ombrion
