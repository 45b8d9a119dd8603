/*
 * Tests for TSound and TMusic objects on a test screen of a full game context. The sound events
 * resolve to a real five-second tone, and the tests count the sounds playing in the context's
 * sound engine. They cover which event an element names, Play's answers, PlayOnLoad and screen
 * activity, copies, destruction, music pushed and popped by screen transitions, and building both
 * types through the object registry.
 */
#include "engine/ui/TMusic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/ScreenMusic.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "host/sound/testing/SoundFiles.h"

namespace kol {
namespace {

// A context whose sound events "Ding" and "Song" play a long tone and whose
// screen is inactive at first.
class TSoundTest : public ::testing::Test {
protected:
    TSoundTest() {
        const testing::LoaderDataFolder& data = environment.GetData();
        data.WriteFrameworkSettings("");
        data.WriteGameData("xml/sfx.xml",
                           "<sfx><Ding><File>tone.wav</File></Ding><Song><File>tone.wav</File></Song>"
                           "<Other><File>tone.wav</File></Other></sfx>");
        // Five seconds of tone keeps every started sound playing for the whole test, so counts
        // drop only when something stops a sound.
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        context = environment.CreateContext();
        screen = MakeRef<testing::TestScreen>(context);
    }
    ~TSoundTest() override {
        // The screen is released before the context it was created from.
        screen.Reset();
        context.Reset();
    }

    // Each element passed in must have the root S, since the returned settings node is read from
    // that name. Every call rewrites project.xml and clears the cache, so only the latest object's
    // XML remains readable.
    RefCounterPtr<SettingsNode> WriteObject(const std::string& type, const std::string& element) const {
        environment.GetData().WriteGameData("xml/project.xml", "<project><Screens><Test><" + type + ">" +
                                                                   element + "</" + type +
                                                                   "></Test></Screens></project>");
        ResourceLoader::GetInstance()->ClearCache();
        return GetSettings("project/Screens/Test/" + type + "/S");
    }
    RefCounterPtr<TSound> MakeSound(const std::string& element) const {
        return MakeRef<TSound>(*screen, WriteObject("TSound", element));
    }
    // Counts the engine's sounds for the event, so duplicates and stops are visible directly
    // instead of through a TSound's own state.
    int CountPlaying(const std::string& event) const {
        std::vector<RefCounterPtr<CadiSound>> sounds;
        context->GetSoundEngine().FindSounds(CadiSoundPredicateForEvent(event), sounds);
        return static_cast<int>(sounds.size());
    }
    // Starts and finishes the transition at once. Passing true opens the screen and false closes
    // it.
    void RunTransition(bool opening) const {
        const RefCounterPtr<ScreenTransition> transition = MakeRef<ScreenTransition>(screen, opening);
        screen->OnTransitionStarted(*transition);
        screen->OnTransitionFinished(*transition);
    }

    testing::GameContextTestEnvironment environment;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<testing::TestScreen> screen;
};

// With the screen active, each element must name its event through the Event key or its own text.
// An element with neither gives an empty event, and Play fails for it.
TEST_F(TSoundTest, TheEventIsTheEventKeyElseTheElementsText) {
    const struct {
        const char* element;
        const char* event;
    } cases[] = {
        {"<S><Event>Ding</Event></S>", "Ding"},
        {"<S>Ding</S>", "Ding"},
        {"<S><PlayOnLoad>false</PlayOnLoad><Event>Song</Event></S>", "Song"},
        {"<S/>", ""},
    };
    screen->SetActive(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const RefCounterPtr<TSound> sound = MakeSound(c.element);
        EXPECT_EQ(sound->GetEvent(), c.event);
        EXPECT_EQ(sound->Play(true), std::string(c.event) != "");
        if (std::string(c.event) != "") {
            EXPECT_EQ(CountPlaying(c.event), 1);
        }
    }
}

// While its sound plays, Play answers false in both modes and starts no second sound. An unknown
// event answers false on every attempt, even on an active screen.
TEST_F(TSoundTest, PlayAnswersFalseWhilePlayingForAnInactiveScreenAndForAnUnknownEvent) {
    const RefCounterPtr<TSound> sound = MakeSound("<S><Event>Ding</Event></S>");
    EXPECT_FALSE(sound->Play(true));
    EXPECT_EQ(CountPlaying("Ding"), 0);
    EXPECT_TRUE(sound->Play(false));
    EXPECT_FALSE(sound->Play(false));
    EXPECT_FALSE(sound->Play(true));
    EXPECT_EQ(CountPlaying("Ding"), 1);

    screen->SetActive(true);
    const RefCounterPtr<TSound> unknown = MakeSound("<S><Event>Nothing</Event></S>");
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(unknown->Play(false));
    }
}

TEST_F(TSoundTest, AStoppedSoundCanBePlayedAgain) {
    screen->SetActive(true);
    const RefCounterPtr<TSound> sound = MakeSound("<S><Event>Ding</Event></S>");
    ASSERT_TRUE(sound->Play(true));
    context->GetSoundEngine().StopEvent("Ding");
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(sound->Play(true));
    EXPECT_EQ(CountPlaying("Ding"), 1);
}

// Two rounds show the PlayOnLoad sound restarts on each activation, not just the first. The quiet
// sound without PlayOnLoad never starts on its own.
TEST_F(TSoundTest, PlayOnLoadStartsOnEveryActivationAndStopsOnDeactivation) {
    const RefCounterPtr<TSound> sound = MakeSound("<S><Event>Ding</Event><PlayOnLoad>true</PlayOnLoad></S>");
    const RefCounterPtr<TSound> quiet = MakeSound("<S><Event>Song</Event></S>");
    EXPECT_EQ(CountPlaying("Ding"), 0);
    for (int round = 0; round < 2; ++round) {
        screen->SetActive(true);
        EXPECT_TRUE(sound->IsPlaying());
        EXPECT_EQ(CountPlaying("Ding"), 1);
        screen->SetActive(false);
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_EQ(CountPlaying("Ding"), 0);
    }
    EXPECT_EQ(CountPlaying("Song"), 0);
}

// Only the sound started with Play(true) stops when the screen goes inactive. The one started with
// Play(false) keeps playing.
TEST_F(TSoundTest, OnlyASoundForTheActiveScreenStopsWithIt) {
    screen->SetActive(true);
    const RefCounterPtr<TSound> screenOnly = MakeSound("<S><Event>Ding</Event></S>");
    const RefCounterPtr<TSound> lasting = MakeSound("<S><Event>Song</Event></S>");
    ASSERT_TRUE(screenOnly->Play(true));
    ASSERT_TRUE(lasting->Play(false));
    screen->SetActive(false);
    EXPECT_EQ(CountPlaying("Ding"), 0);
    EXPECT_EQ(CountPlaying("Song"), 1);
}

// The copy takes the event and PlayOnLoad but not the playing state. It reacts to the screen
// itself, so reactivation starts its sound beside the source's, giving two Ding sounds.
TEST_F(TSoundTest, ACopyIsIdleAndFollowsTheScreenOnItsOwn) {
    screen->SetActive(true);
    const RefCounterPtr<TSound> source = MakeSound("<S><Event>Ding</Event><PlayOnLoad>true</PlayOnLoad></S>");
    ASSERT_TRUE(source->Play(true));
    const RefCounterPtr<TSound> copy = MakeRef<TSound>(*source);
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->GetEvent(), "Ding");
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_EQ(CountPlaying("Ding"), 2);
}

TEST_F(TSoundTest, GoingAwayStopsThePlayingSoundAtOnce) {
    RefCounterPtr<TSound> sound = MakeSound("<S><Event>Ding</Event></S>");
    ASSERT_TRUE(sound->Play(false));
    // Dropping the last reference destroys the sound, which must stop its sound at once.
    sound.Reset();
    EXPECT_EQ(CountPlaying("Ding"), 0);
}

// "Other" is already on the music stack, so the test shows the opening transition pushes "Song" on
// top and plays it. Merely starting the closing transition, without finishing it, pops it again.
TEST_F(TSoundTest, MusicIsPushedWhenTheScreenIsShownAndPoppedWhenItsCloseStarts) {
    context->GetScreenMusic().Push("Other");
    const RefCounterPtr<TMusic> music = MakeRef<TMusic>(*screen, WriteObject("TMusic", "<S>Song</S>"));
    RunTransition(true);
    EXPECT_EQ(context->GetScreenMusic().GetStack(), (std::vector<std::string>{"Other", "Song"}));
    EXPECT_EQ(CountPlaying("Song"), 1);

    const RefCounterPtr<ScreenTransition> close = MakeRef<ScreenTransition>(screen, false);
    screen->OnTransitionStarted(*close);
    EXPECT_EQ(context->GetScreenMusic().GetStack(), (std::vector<std::string>{"Other"}));
}

// Building the screen's object list through the registry creates both types by element name. After
// the opening transition the PlayOnLoad sound plays, and the music is the only entry on the stack.
TEST_F(TSoundTest, TheRegistryMakesBothTypesFromTheScreensXml) {
    environment.GetData().WriteGameData(
        "xml/project.xml",
        "<project><Screens><Test><TSound><A><Event>Ding</Event><PlayOnLoad>true"
        "</PlayOnLoad></A></TSound><TMusic><M>Song</M></TMusic></Test></Screens></project>");
    ResourceLoader::GetInstance()->ClearCache();
    ProgressInfo progress;
    const RefCounterPtr<TObjectList> list =
        TObjectList::CreateFromNode(*screen, GetSettings("project/Screens/Test"), nullptr, progress);
    RefCounterPtr<TSound> sound;
    RefCounterPtr<TMusic> music;
    ASSERT_TRUE(list->FindObjectRecursive("A", sound));
    ASSERT_TRUE(list->FindObjectRecursive("M", music));
    RunTransition(true);
    EXPECT_EQ(CountPlaying("Ding"), 1);
    EXPECT_EQ(context->GetScreenMusic().GetStack(), (std::vector<std::string>{"Song"}));
}

}  // namespace
}  // namespace kol
