#include <AL/alc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/LiveSingletons.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/media/AudioRenderer.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/ParticleEffectCache.h"
#include "engine/media/testing/FakeAudio.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/PrimitiveBatcher.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {
namespace {

using testing::CountLiveSingletons;

bool IsAudioDeviceOpen() {
    return alcGetCurrentContext() != nullptr;
}

// What a game context owns that listens to singletons or holds the audio
// device: the renderer with a shared batcher, the graphic cache, the particle
// effects cache, the sound-event engine and a video's sound.
struct ContextOwners {
    explicit ContextOwners(const RefCounterPtr<testing::TestWindow>& window)
        : renderer(MakeRef<testing::RecordingRenderer>(window)),
          batcher(std::make_unique<SharedPrimitiveBatcher>(renderer->GetReference(), kVertexColor)),
          graphics(MakeRef<GraphicCache>(renderer->GetReference())),
          particles(std::make_unique<impl::SharedParticleEffectCache>(renderer->GetReference())),
          sounds(MakeRef<CadiSoundEngine>(window, CadiSoundLibrary(MakeRef<testing::FakeAudioFactory>()))),
          videoSound(MakeRef<AudioRenderer>(impl::AudioFormat{1, 8000, 16, 8000})) {}

    // Each owner's release, in the order they were made.
    std::vector<std::function<void()>> Releases() {
        return {[this] { renderer.Reset(); },  [this] { batcher.reset(); }, [this] { graphics.Reset(); },
                [this] { particles.reset(); }, [this] { sounds.Reset(); },  [this] { videoSound.Reset(); }};
    }

    RefCounterPtr<testing::RecordingRenderer> renderer;
    std::unique_ptr<SharedPrimitiveBatcher> batcher;
    RefCounterPtr<GraphicCache> graphics;
    std::unique_ptr<impl::SharedParticleEffectCache> particles;
    RefCounterPtr<CadiSoundEngine> sounds;
    RefCounterPtr<AudioRenderer> videoSound;
};

struct TeardownCase {
    const char* name;
    bool singletonsFirst;
    bool ownersInReverse;
};

void PrintTo(const TeardownCase& item, std::ostream* out) {
    *out << item.name;
}

class ContextTeardownTest : public ::testing::TestWithParam<TeardownCase> {
protected:
    ContextTeardownTest() { data.WriteGameData("xml/sfx.xml", "<sfx/>"); }

    testing::LoaderDataFolder data;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
};

// Whichever goes first, the owners or the singletons, the owners' teardown
// brings no singleton back, closes the audio device and releases everything
// it held; AddressSanitizer sees no use of a destroyed singleton.
TEST_P(ContextTeardownTest, NothingComesBackAndNothingStays) {
    const TeardownCase& item = GetParam();
    auto owners = std::make_unique<ContextOwners>(window);
    ASSERT_TRUE(owners->videoSound->HasDevice());
    std::vector<std::function<void()>> releases = owners->Releases();
    if (item.ownersInReverse) {
        std::reverse(releases.begin(), releases.end());
    }
    if (item.singletonsFirst) {
        ResetFrameworkSingletons();
    }
    for (const std::function<void()>& release : releases) {
        release();
    }
    if (!item.singletonsFirst) {
        ResetFrameworkSingletons();
    }

    EXPECT_EQ(CountLiveSingletons(), 0u);
    EXPECT_FALSE(IsAudioDeviceOpen());
    EXPECT_EQ(window->GetRefCount(), 1) << "an owner still holds the window";
}

INSTANTIATE_TEST_SUITE_P(Orders, ContextTeardownTest,
                         ::testing::Values(TeardownCase{"OwnersThenSingletons", false, false},
                                           TeardownCase{"OwnersInReverseThenSingletons", false, true},
                                           TeardownCase{"SingletonsThenOwners", true, false},
                                           TeardownCase{"SingletonsThenOwnersInReverse", true, true}),
                         [](const ::testing::TestParamInfo<TeardownCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kol
