#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/CadiSound.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/ui/testing/TestArt.h"
#include "game/ui/testing/PanelBed.h"
#include "host/sound/testing/SoundFiles.h"

namespace Ombrion::testing {

// The story and tutorial popups on a context without a display, with layouts
// of known sizes. The tutorial popup is 200 x 100: its message in the font
// "Box" (characters 10 wide, lines 10 high) at top+20, 70 below it, and the
// arrows, all 30 x 20 and hidden, at its top-left. Its insets are 10, 20, 30,
// 40 (left, right, top, bottom), the diagonal ones 5, 6, 7, 8, and the centre
// shift 15. The sound events "Voice", "Ding" and "howtoplay_a" play a long
// tone; the story "Intro" is read by "Voice", "Quiet" has no voice-over and
// "Untitled" no text.
class GamePopupTestBed : public ::testing::Test {
protected:
    static constexpr const char* kTutorialLayout =
        "<Tutorial><Width>200</Width><Height>400</Height><OffsetBottom>70</OffsetBottom>"
        "<Properties><BlankFrame>10,20,30,40</BlankFrame><BlankFrameDiagonal>5,6,7,8</BlankFrameDiagonal>"
        "<YCenterShift>15</YCenterShift></Properties>"
        "<TText><Message><Source>Box</Source><Width>180</Width><Position>center,top+20</Position>"
        "<Center>0.5,0</Center></Message></TText>"
        "<TImage>"
        "<ArrowMM><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></ArrowMM>"
        "<ArrowM0><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></ArrowM0>"
        "<ArrowMP><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></ArrowMP>"
        "<Arrow0M><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></Arrow0M>"
        "<Arrow0P><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></Arrow0P>"
        "<ArrowPM><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></ArrowPM>"
        "<ArrowP0><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></ArrowP0>"
        "<ArrowPP><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></ArrowPP>"
        "</TImage>"
        "<TCheckBox><DontShow><Source>gfx/check</Source><Position>left+10,bottom-30</Position></DontShow>"
        "</TCheckBox></Tutorial>";
    static constexpr const char* kStoryLayout =
        "<Story><Width>300</Width><Height>200</Height><Position>center,center</Position><Center>0.5,0.5</"
        "Center>"
        "<TText><Message><Source>Box</Source><Width>280</Width><Position>center,top+20</Position>"
        "<Center>0.5,0</Center></Message></TText></Story>";
    static constexpr const char* kStoryData =
        "<StoryData><Intro><TextId>Intro</TextId><VoiceOver>Voice</VoiceOver></Intro>"
        "<Quiet><TextId>Quiet</TextId></Quiet><Untitled><VoiceOver>Voice</VoiceOver></Untitled></StoryData>";

    // The popups and story data, with further elements below the root of "project".
    void WriteProject(const std::string& elements) const {
        bed.GetEnvironment().GetData().WriteGameData("xml/project.xml", ProjectDocument(elements));
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    static bool IsPlaying(const kol::CadiSound* sound) { return sound != nullptr && !sound->IsStopped(); }

    PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};

private:
    static std::string ProjectDocument(const std::string& elements) {
        return std::string("<project><Popups>") + kTutorialLayout + kStoryLayout + "</Popups>" + kStoryData +
               elements + "</project>";
    }

    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        data.WriteFrameworkSettings("");
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        kol::testing::WriteDataPicture(data, "gfx/arrow",
                                       kol::testing::MakeFilledPicture(30, 20, {200, 60, 40, 255}));
        for (const char* look : {"gfx/check_true_s", "gfx/check_false_s"}) {
            kol::testing::WriteDataPicture(data, look,
                                           kol::testing::MakeFilledPicture(20, 20, {60, 60, 200, 255}));
        }
        data.WriteGameData("xml/sfx.xml",
                           "<sfx><Voice><File>tone.wav</File></Voice><Ding><File>tone.wav</File></Ding>"
                           "<howtoplay_a><File>tone.wav</File></howtoplay_a></sfx>");
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        data.WriteGameData(
            "xml/text_project.xml",
            "<Texts><StoryData><Intro><EN>A valley wakes.</EN></Intro><Quiet><EN>Hush.</EN></Quiet>"
            "</StoryData><Tutorial><howtoplay_a><EN>Swap two balls.</EN></howtoplay_a></Tutorial>"
            "</Texts>");
        data.WriteGameData("xml/project.xml", ProjectDocument(""));
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

}  // namespace Ombrion::testing
