/*
 * Tests that a GameContext wires its media subsystems. The Sound section's Disable switch reaches
 * the Sound singleton and the sound event engine, which the screen music shares. The font manager
 * builds glyph textures with the context's renderer and frees them when the font is released and
 * unused fonts are dropped. Each case writes its data files and makes its own environment before
 * creating the context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/media/Sound.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "host/sound/testing/SoundFiles.h"

namespace kol {
namespace {

std::string ToText(const std::vector<uint8_t>& bytes) {
    // The generated WAV bytes are copied one char each, so they can be written through the
    // text-based data writer.
    return std::string(bytes.begin(), bytes.end());
}

// One sound event over a short tone.
void WriteClickEvent(const testing::LoaderDataFolder& data) {
    // The event "Click" names tone.wav, which is placed under sfx/common next to it.
    data.WriteGameData("xml/sfx.xml", "<sfx><Click><File>tone.wav</File></Click></sfx>");
    data.WriteGameData("sfx/common/tone.wav", ToText(host::sound::testing::MakeWav({.seconds = 0.2})));
}

TEST(GameContextSound, TheSectionsSoundSwitchReachesTheSoundEventEngine) {
    const struct {
        const char* section;
        bool soundOn;
    } cases[] = {
        {"", true},
        {"<Sound><Disable>false</Disable></Sound>", true},
        {"<Sound><Disable>true</Disable></Sound>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // A fresh environment per case keeps one case's sound switch from carrying over into the
        // next.
        testing::GameContextTestEnvironment environment;
        WriteClickEvent(environment.GetData());
        environment.GetData().WriteFrameworkSettings(std::string("<GameContext>") + c.section +
                                                     "</GameContext>");
        const RefCounterPtr<GameContext> context = environment.CreateContext();
        ASSERT_TRUE(Sound::GetInstance()->IsHardwarePresent());
        EXPECT_EQ(Sound::GetInstance()->IsSoundOn(), c.soundOn);
        EXPECT_EQ(&context->GetScreenMusic().GetEngine(), &context->GetSoundEngine());
        EXPECT_TRUE(context->GetSoundEngine().GetLibrary().IsEventDefined("Click"));
        // The event is defined in every case, but Play is expected to return a sound only when
        // sound is on.
        EXPECT_EQ(context->GetSoundEngine().Play("Click") != nullptr, c.soundOn);
    }
}

TEST(GameContextFonts, TheFontManagerLoadsFontsForTheContextsRenderer) {
    testing::GameContextTestEnvironment environment;
    const testing::LoaderDataFolder& data = environment.GetData();
    data.WriteGameData("gfx/common/fonts/DejaVuSans.ttf",
                       testing::ReadFileText(std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf"));
    data.WriteGameData("gfx/common/fonts/Sans.xml",
                       "<Sans><ALL><Source>DejaVuSans.ttf</Source><Size>16</Size></ALL></Sans>");
    const RefCounterPtr<GameContext> context = environment.CreateContext();
    impl::BitmapFontImplManager& fonts = *context->GetFontManager();
    // No texture memory is used before the first AcquireFont, so the later increase comes from
    // that font alone.
    ASSERT_EQ(context->GetRenderer()->GetTextureMemory(), 0);

    const impl::BitmapFontImpl& sans = fonts.AcquireFont("Sans");
    EXPECT_EQ(fonts.GetUseCount(sans), 1);
    // The glyph pages are textures of the context's renderer.
    EXPECT_GT(context->GetRenderer()->GetTextureMemory(), 0);
    fonts.ReleaseFont(sans);
    // ReleaseFont only lowers the use count; ReleaseUnused drops fonts at zero, and their textures
    // with them, bringing memory back to 0.
    fonts.ReleaseUnused();
    EXPECT_EQ(fonts.GetFontCount(), 0u);
    EXPECT_EQ(context->GetRenderer()->GetTextureMemory(), 0);
}

}  // namespace
}  // namespace kol
