/*
 * Loads a screen description holding one object of each type it lists, opens the screen by hand
 * and runs a hundred frames of update and draw, then fails on any logged error. The fixture writes
 * every picture, font, text table, particle effect and video that the objects' sources name into
 * the test bed's data folder before anything is loaded, so a missing file cannot be the cause of a
 * logged error. After loading, the test checks the ids in document order and that the sounds
 * marked to play have started. After the frames, it checks that the video moved on and the emitter
 * started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/ui/TCursor.h"
#include "engine/ui/TFlyingText.h"
#include "engine/ui/TMusic.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TVideo.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/AnimationTestBed.h"
#include "engine/ui/tests/ParticleEffectFiles.h"
#include "engine/ui/tests/TVideoFiles.h"

namespace kol {
namespace {

// One object of every registered T-object type (the message type has no
// factory), with the pictures, font, effects, sounds and video their looks need.
const char* const kScreen =
    "<TPanel><Box><Width>200</Width><Height>80</Height>"
    "<TImage><Inner><Source>gfx/pic</Source></Inner></TImage></Box></TPanel>"
    "<TScrollPanel><List><Width>200</Width><Height>100</Height>"
    "<TText><Row><Source>Box</Source><Text>Row</Text></Row></TText></List></TScrollPanel>"
    "<TImage><Pic><Source>gfx/pic</Source><Position>10,10</Position></Pic></TImage>"
    "<TPackedImage><Back><Source>gfx/pic</Source></Back></TPackedImage>"
    "<TTiledImage><Tiles><Source>gfx/pic</Source></Tiles></TTiledImage>"
    "<TSpriteAni><Anim><Source>gfx/strip</Source><Frames>4</Frames><FrameRate>10</FrameRate></Anim></"
    "TSpriteAni>"
    "<TParticleEmitter><Sparks><Source>fx/effects.pyro</Source><Position>100,100</Position>"
    "<RestartNotAliveDelay>0.2</RestartNotAliveDelay><TravelPath>50,0,0,50</TravelPath>"
    "<TravelMode>twowaycycle</TravelMode><TravelSpeed>40</TravelSpeed></Sparks></TParticleEmitter>"
    "<TText><Title><Source>Box</Source><Text>Hello</Text></Title></TText>"
    "<TFlyingText><Points><Source>Box</Source><Text>+10</Text><FlySpeed>0,-40</FlySpeed>"
    "<FadeSpeed>0.5</FadeSpeed></Points></TFlyingText>"
    "<TCursor><Arrow><Source>gfx/cursor</Source><ClickPoint>4,4</ClickPoint>"
    "<ClickParticleEffect><Source>fx/effects.pyro</Source></ClickParticleEffect></Arrow></TCursor>"
    "<TSound><Click><Event>Ding</Event><PlayOnLoad>true</PlayOnLoad></Click></TSound>"
    "<TMusic><Theme>Hum</Theme></TMusic>"
    "<TVideo><Clip><Source>video/clip.ogv</Source><Width>320</Width><Height>240</Height></Clip></TVideo>"
    "<TButton><Play><Source>gfx/button</Source><Position>300,300</Position>"
    "<Caption><Source>Box</Source><Text>Go</Text></Caption></Play></TButton>"
    "<TCheckBox><Music><Source>gfx/box</Source><Frames>2</Frames><Frames_false>1</Frames_false>"
    "<Position>300,340</Position></Music></TCheckBox>"
    "<TSlider><Volume><Source>gfx/thumb</Source><Position>300,380</Position><Width>200</Width>"
    "<Height>20</Height></Volume></TSlider>"
    "<TEdit><Name><Source>Box</Source><Width>200</Width><Position>300,420</Position>"
    "<Cursor><Source>gfx/caret</Source></Cursor></Name></TEdit>";

// The expected ids of the list's own objects in document order; nested objects ("Inner", "Row",
// "Caption") are left out, so the list is expected to hold only the top-level ones.
const std::vector<std::string> kIds = {"Box",    "List",  "Pic",    "Back",   "Tiles", "Anim",
                                       "Sparks", "Title", "Points", "Arrow",  "Click", "Theme",
                                       "Clip",   "Play",  "Music",  "Volume", "Name"};

class AllTypesScreenTest : public ::testing::Test {
protected:
    AllTypesScreenTest() {
        const testing::LoaderDataFolder& data = bed.GetData();
        // One 40 x 20 picture serves "Inner", "Pic", "Back" and "Tiles".
        testing::WriteDataPicture(data, "gfx/pic", testing::MakeFilledPicture(40, 20, {0, 128, 255, 255}));
        // The "Anim" sprite takes its four frames from this single 40 x 10 strip.
        testing::WriteDataPicture(data, "gfx/strip", testing::MakeFilledPicture(40, 10, {255, 0, 0, 255}));
        testing::WriteDataPicture(data, "gfx/cursor",
                                  testing::MakeFilledPicture(16, 16, {255, 255, 255, 255}));
        testing::WriteDataPicture(data, "gfx/caret", testing::MakeFilledPicture(2, 10, {255, 255, 255, 255}));
        // The button, check box and slider find their looks under their source name plus a suffix,
        // so each suffix they use needs its own picture.
        const struct {
            const char* path;
            int frames;
        } looks[] = {
            {"gfx/button_s", 1},   {"gfx/button_m", 1},   {"gfx/button_p", 1},    {"gfx/button_g", 1},
            {"gfx/box_true_s", 2}, {"gfx/box_true_m", 2}, {"gfx/box_false_s", 1}, {"gfx/box_false_m", 1},
            {"gfx/thumb_s", 1},    {"gfx/thumb_m", 1},    {"gfx/thumb_p", 1},
        };
        // Frames lie side by side, so a look is 40 pixels wide per frame: "gfx/box_true_s", with 2
        // frames, is 80 x 20, matching the check box's "Frames" of 2 and "Frames_false" of 1.
        for (const auto& look : looks) {
            testing::WriteDataPicture(data, look.path,
                                      testing::MakeFilledPicture(40 * look.frames, 20, {0, 0, 255, 255}));
        }
        // The "Box" font covers every printable ASCII character, so each text, caption and edit
        // field on the screen can be drawn.
        testing::WriteBoxFont(data, "Box", testing::PrintableAsciiCharacters(), 10, 10);
        // An empty project text table, so that text lookups made while loading still find a table
        // to read.
        data.WriteGameData("xml/text_project.xml", "<Texts/>");
        // Writes "fx/effects.pyro", read both by "Sparks" and by the cursor's click effect.
        testing::WriteParticleEffects(data);
        // A 20-frame clip for "Clip"; the test later needs its play position to have moved past
        // zero.
        testing::WriteDataVideo(data, "video/clip.ogv", {"--frames", "20", "--picture", "64x36"});
    }

    testing::AnimationTestBed bed;
};

TEST_F(AllTypesScreenTest, AScreenOfEveryTypeRunsAHundredFramesWithoutAnError) {
    // Created before loading, so entries from loading, opening and every frame are all captured
    // and scanned at the end.
    const testing::CapturingLogBackend log;
    const RefCounterPtr<TObjectList> list = bed.LoadObjects(kScreen);
    std::vector<std::string> ids;
    for (const RefCounterPtr<TObjectBase>& object : list->GetObjects()) {
        ids.push_back(object->GetId());
    }
    // Comparing the whole vector checks both that every type was found in the registry and that
    // objects keep document order.
    EXPECT_EQ(ids, kIds);

    Screen& screen = bed.GetScreen();
    const RefCounterPtr<ScreenTransition> open =
        MakeRef<ScreenTransition>(RefCounterPtr<Screen>(&screen), true);
    // Starting and then finishing an opening transition is what makes the screen active, and it is
    // also when sounds set to play on load begin.
    screen.OnTransitionStarted(*open);
    screen.OnTransitionFinished(*open);
    ASSERT_TRUE(screen.IsActive());
    // "Ding" comes from the TSound with PlayOnLoad and "Hum" from the TMusic theme; both events
    // are defined in the bed's sound table.
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
    EXPECT_TRUE(bed.IsSoundPlaying("Hum"));

    Renderer& renderer = *bed.GetContext().GetRenderer();
    // A hundred steps of 1/30 s make about 3.3 s of play; the renderer's clocks move first so that
    // each update and draw sees the same time.
    for (int frame = 0; frame < 100; ++frame) {
        renderer.AdvanceClocks(1.0f / 30.0f);
        list->Update(1.0f / 30.0f);
        list->Draw();
    }
    RefCounterPtr<TVideo> video;
    ASSERT_TRUE(list->FindObject("Clip", video));
    // A position above zero shows the video was decoded and advanced over the frames, not just
    // loaded.
    EXPECT_GT(video->GetVideo().GetPosition(), 0.0f);
    RefCounterPtr<TParticleEmitter> sparks;
    ASSERT_TRUE(list->FindObject("Sparks", sparks));
    EXPECT_TRUE(sparks->GetEmitter().IsStarted());

    // Only exception and error severities fail; warnings and lower are allowed, and each failure
    // prints its channel and message.
    for (const testing::CapturingLogBackend::Entry& entry : log.Entries()) {
        const bool failure = entry.severity == LogSeverityException || entry.severity == LogSeverityError;
        EXPECT_FALSE(failure) << entry.channel << ": " << entry.message;
    }
}

}  // namespace
}  // namespace kol
