#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/media/Sound.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/ui/TVideo.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/tests/TVideoFiles.h"
#include "host/sound/testing/WaveCapture.h"

namespace kol {
namespace {

using host::sound::testing::WaveCapture;

// Plays a second of a video with a tone on an active screen, its sound at the
// volume key's value and the Effects channel raised to full after the video
// was made, and answers what the output device played.
WaveCapture PlayVideoWithVolume(const std::string& audioVolume) {
    {
        testing::GameContextTestEnvironment environment;
        // After the environment, which chooses the null output for every other test.
        WaveCapture::SelectWaveOutput();
        const testing::LoaderDataFolder& data = environment.GetData();
        data.WriteFrameworkSettings("");
        testing::WriteDataVideo(data, "video/tone.ogv",
                                {"--frames", "30", "--picture", "64x36", "--sound", "1", "--tone", "1"});
        data.WriteGameData("xml/project.xml",
                           "<project><Screens><Test><TVideo><Clip><Source>video/tone.ogv"
                           "</Source>" +
                               audioVolume + "</Clip></TVideo></Test></Screens></project>");
        RefCounterPtr<GameContext> context = environment.CreateContext();
        RefCounterPtr<testing::TestScreen> screen = MakeRef<testing::TestScreen>(context);
        screen->SetActive(true);
        RefCounterPtr<TVideo> video =
            MakeRef<TVideo>(*screen, GetSettings("project/Screens/Test/TVideo/Clip"), nullptr);
        Sound::GetInstance()->SetChannelFactor(0, SoundChannelEffects, 1.0f);
        EXPECT_NE(video->GetVideo().GetAudioRenderer(), nullptr);
        for (int frame = 0; frame < 36; ++frame) {
            video->Update(1.0f / 30.0f);
            video->Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        video.Reset();
        screen.Reset();
        context.Reset();
    }
    return WaveCapture::Read();
}

TEST(TVideoSound, AVolumeOfZeroSilencesTheVideoEvenWhenTheEffectsVolumeRises) {
    const WaveCapture heard = PlayVideoWithVolume("");
    ASSERT_LT(heard.Onset(), heard.Seconds());
    EXPECT_GT(heard.Level(heard.Onset(), heard.Onset() + 0.3), 0.01);

    const WaveCapture silent = PlayVideoWithVolume("<AudioVolume>0</AudioVolume>");
    EXPECT_GT(silent.Seconds(), 0.5);
    EXPECT_EQ(silent.HeardSeconds(), 0.0);
    EXPECT_LT(silent.Level(0.0, silent.Seconds()), 1e-4);
}

}  // namespace
}  // namespace kol
