/*
 * Tests of AudioFactoryIrrKlang with real players. Each test writes generated sound files into a
 * test data folder, then checks three things: that CreatePlayer finds bare names under sfx/common,
 * that a player reports position and length, and that CreatePlayer refuses names that leave that
 * folder or are missing, empty or unreadable.
 */
#include "engine/media/AudioFactoryIrrKlang.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "host/sound/testing/SoundFiles.h"

namespace kol {
namespace {

// Real players over the null output, reading the data folder.
class AudioFactoryIrrKlangTest : public ::testing::Test {
protected:
    void WriteSound(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The bytes are copied into a string because WriteGameData is given the content as a
        // string.
        data.WriteGameData(name, std::string(bytes.begin(), bytes.end()));
    }

    testing::LoaderDataFolder data;
};

TEST_F(AudioFactoryIrrKlangTest, PlayersComePausedFromSfxCommon) {
    WriteSound("sfx/common/tone.wav", host::sound::testing::MakeWav({.seconds = 1.5}));
    auto factory = MakeRef<AudioFactoryIrrKlang>();
    ASSERT_TRUE(factory->HasEngine());
    // The bare name resolves to the file written under sfx/common above.
    RefCounterPtr<AudioPlayer> player = factory->CreatePlayer("tone.wav");
    ASSERT_NE(player, nullptr);
    float position = -1;
    float length = -1;
    EXPECT_TRUE(player->GetPlayPosition(&position, &length));
    // A new player starts at 0 with the generated 1.5 s length, and it is not finished before it
    // plays.
    EXPECT_FLOAT_EQ(position, 0.0f);
    EXPECT_FLOAT_EQ(length, 1.5f);
    EXPECT_FALSE(player->IsFinished());
    player->SetLooped(true);
    EXPECT_TRUE(player->IsLooped());
    // Stop makes the player finished even though it is set to loop.
    player->Stop();
    EXPECT_TRUE(player->IsFinished());
}

TEST_F(AudioFactoryIrrKlangTest, OggFilesAreReadInPlace) {
    WriteSound("sfx/common/tone.ogg", host::sound::testing::MakeOgg({.seconds = 1.5}));
    auto factory = MakeRef<AudioFactoryIrrKlang>();
    RefCounterPtr<AudioPlayer> player = factory->CreatePlayer("tone.ogg");
    ASSERT_NE(player, nullptr);
    float length = 0;
    // A null position pointer is accepted when only the length is wanted.
    player->GetPlayPosition(nullptr, &length);
    EXPECT_FLOAT_EQ(length, 1.5f);
}

TEST_F(AudioFactoryIrrKlangTest, NamesLeaveNeitherTheFolderNorTheDataRoot) {
    // This file does exist one level above sfx/common, so "../tone.wav" must fail because it
    // leaves the folder, not because the file is absent.
    WriteSound("sfx/tone.wav", host::sound::testing::MakeWav({.seconds = 0.2}));
    // bad.wav is present, but its few bytes are not a playable sound, so only the content can make
    // it fail.
    WriteSound("sfx/common/bad.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    auto factory = MakeRef<AudioFactoryIrrKlang>();
    for (const char* name : {"../tone.wav", "/etc/passwd", "missing.wav", "bad.wav", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(factory->CreatePlayer(name), nullptr);
    }
}

}  // namespace
}  // namespace kol
