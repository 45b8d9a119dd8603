/*
 * Tests for TSound built from a Sound element of the project XML on an animation test bed's
 * screen. They cover which event the element names, when Play starts a sound and what it answers,
 * how screen activity and PlayOnLoad start and stop the sound, and that destroying the object
 * stops its sound.
 */
#include "engine/ui/TSound.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/tests/AnimationTestBed.h"

namespace kol {
namespace {

class TSoundPlayTest : public ::testing::Test {
protected:
    // Clearing the loader cache makes the freshly written project XML the one that GetSettings
    // reads.
    RefCounterPtr<TSound> Make(const std::string& content) const {
        bed.GetData().WriteGameData("xml/project.xml", "<project><Sound>" + content + "</Sound></project>");
        ResourceLoader::GetInstance()->ClearCache();
        return MakeRef<TSound>(bed.GetScreen(), GetSettings("project/Sound"));
    }

    testing::AnimationTestBed bed;
};

TEST_F(TSoundPlayTest, TheEventIsTheKeyOrTheElementsText) {
    EXPECT_EQ(Make("<Event>Ding</Event>")->GetEvent(), "Ding");
    EXPECT_EQ(Make("Hum")->GetEvent(), "Hum");
}

// Play(true) plays only on an active screen, and the bed's screen starts inactive. Play(false)
// plays regardless and answers true only if a sound actually started. An unknown event never
// starts.
TEST_F(TSoundPlayTest, OneSoundAtATimeAndOnlyOnTheActiveScreenWhenAsked) {
    const RefCounterPtr<TSound> sound = Make("<Event>Ding</Event>");
    EXPECT_FALSE(sound->Play(true));
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    EXPECT_TRUE(sound->Play(false));
    EXPECT_TRUE(sound->IsPlaying());
    // A sound started for any screen state outlives the screen's activity.
    bed.GetScreen().SetActive(true);
    bed.GetScreen().SetActive(false);
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
    // Asking again starts no second sound, and leaves the sound to the screen's activity.
    EXPECT_FALSE(sound->Play(false));
    bed.GetScreen().SetActive(true);
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
    bed.GetScreen().SetActive(false);
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    // A false answer while playing still has an effect: the sound now stops with the screen's
    // deactivation, so a new Play(false) can start it again.
    EXPECT_TRUE(sound->Play(false));
    sound->Stop();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    EXPECT_FALSE(Make("<Event>Unknown</Event>")->Play(false));
}

TEST_F(TSoundPlayTest, PlayOnLoadFollowsTheScreensActivity) {
    const RefCounterPtr<TSound> sound = Make("<Event>Hum</Event><PlayOnLoad>true</PlayOnLoad>");
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
    bed.GetScreen().SetActive(true);
    EXPECT_TRUE(bed.IsSoundPlaying("Hum"));
    bed.GetScreen().SetActive(false);
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
    // IsPlaying follows the sound itself, so it turns false when deactivation stops the sound and
    // true again when activation restarts it.
    EXPECT_FALSE(sound->IsPlaying());
    bed.GetScreen().SetActive(true);
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(TSoundPlayTest, ASoundStoppedElsewhereCanPlayAgain) {
    const RefCounterPtr<TSound> sound = Make("<Event>Ding</Event>");
    ASSERT_TRUE(sound->Play(false));
    // IsPlaying reflects the sound engine, so a sound stopped outside the object no longer blocks
    // the next Play.
    bed.GetContext().GetSoundEngine().StopEvent("Ding");
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(sound->Play(false));
}

TEST_F(TSoundPlayTest, ItsSoundStopsWhenItGoes) {
    // The temporary TSound is destroyed at the end of this statement, and its sound must stop with
    // it.
    ASSERT_TRUE(Make("<Event>Ding</Event>")->Play(false));
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
}

}  // namespace
}  // namespace kol
