/*
 * Tests the reader that turns an XML sound recipe into a SoundRecipe: the sound's length and event
 * settings, tones, sequences whose notes are placed by tempo, further event names, note-name
 * frequencies and the message for each kind of bad recipe. Read wraps the XML text in an in-memory
 * stream, loads it as an XML document and hands it to ReadSoundRecipe with the path
 * "sounds/recipe.xml". Every expected error begins with that path, not the stream's own name. Each
 * error also names the element path and the problem.
 */
#include "tools/kolsound/SoundRecipeReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/XmlFactory.h"

namespace kol::impl {
namespace {

// The stream is named "recipe.xml", but the messages the tests expect quote the second argument of
// ReadSoundRecipe.
SoundRecipe Read(const std::string& xml) {
    const RefCounterPtr<MemoryInputStream> stream =
        MakeRef<MemoryInputStream>(xml.data(), uint32_t(xml.size()), "recipe.xml");
    return ReadSoundRecipe(*XmlFactory::LoadFromStream(*stream), "sounds/recipe.xml");
}

TEST(SoundRecipeReader, ReadsTonesAndPlacesTheNotesOfASequenceAtItsTempo) {
    const SoundRecipe recipe = Read(
        "<Sound Seconds='2' Type='music' Loop='1' Volume='0.7'>"
        "  <Tone Wave='square' Start='0.5' Frequency='880' EndFrequency='440' Amplitude='0.25'"
        "        Attack='0.01' Decay='0.1' Sustain='0.4' Release='0.2'/>"
        "  <Sequence Wave='noise' Seed='9' Tempo='120' Start='0.25' Amplitude='0.1'>"
        "    <Note Pitch='A4' Beats='1'/><Rest Beats='0.5'/><Note Pitch='A5' Beats='0.5'/>"
        "  </Sequence>"
        "</Sound>");

    EXPECT_DOUBLE_EQ(recipe.seconds, 2.0);
    // Two seconds give twice kSoundSampleRate frames.
    EXPECT_EQ(recipe.CountFrames(), 2 * kSoundSampleRate);
    // Type, Loop and Volume fill the event recipe: "music", looping, volume 0.7.
    EXPECT_EQ(recipe.event, (SoundEventRecipe{"music", true, 0.7}));
    // One Tone and two Notes give three tones; the Rest adds none and only moves the time on.
    ASSERT_EQ(recipe.tones.size(), 3u);
    // The tone lasts to the sound's end when it names no duration.
    EXPECT_EQ(recipe.tones[0],
              (ToneRecipe{Waveform::Square, 0.5, 1.5, 880.0, 440.0, 0.25, 1, {0.01, 0.1, 0.4, 0.2}}));
    // Notes take the default envelope and the sequence's wave, amplitude and seed 9.
    const Envelope standard;
    // At 120 beats a minute a beat lasts 0.5 s, so the A4 note starts at the sequence start, 0.25,
    // and lasts 0.5 s at 440 Hz with no glide.
    EXPECT_EQ(recipe.tones[1], (ToneRecipe{Waveform::Noise, 0.25, 0.5, 440.0, 440.0, 0.1, 9, standard}));
    // The second note starts at 0.25 + 0.5 (first note) + 0.25 (half-beat rest) = 1.0 and lasts
    // half a beat, 0.25 s, at 880 Hz.
    EXPECT_EQ(recipe.tones[2], (ToneRecipe{Waveform::Noise, 1.0, 0.25, 880.0, 880.0, 0.1, 9, standard}));
}

TEST(SoundRecipeReader, AnEffectKeepsTheEventDefaults) {
    // No Type, Loop or Volume leaves the default event; no Wave gives a sine, and no Duration
    // fills the sound's 0.1 s.
    const SoundRecipe recipe = Read("<Sound Seconds='0.1'><Tone Frequency='440'/></Sound>");
    EXPECT_EQ(recipe.event, SoundEventRecipe{});
    ASSERT_EQ(recipe.tones.size(), 1u);
    EXPECT_EQ(recipe.tones[0].wave, Waveform::Sine);
    EXPECT_DOUBLE_EQ(recipe.tones[0].duration, 0.1);
}

// A cue the game plays under many names: each further event in its order,
// letters of either case kept.
TEST(SoundRecipeReader, ReadsTheFurtherEventsThatPlayTheSound) {
    const SoundRecipe recipe = Read(
        "<Sound Seconds='0.5'><Event Name='howtoplay_match'/><Tone Frequency='440'/>"
        "<Event Name='howtoplay_tournament3_PC'/></Sound>");
    EXPECT_EQ(recipe.sharedEvents, (std::vector<std::string>{"howtoplay_match", "howtoplay_tournament3_PC"}));
    // A recipe with no Event elements gives an empty list.
    EXPECT_TRUE(Read("<Sound Seconds='0.1'><Tone Frequency='440'/></Sound>").sharedEvents.empty());
}

// A4 is 440 Hz; each semitone multiplies by 2^(1/12). So C4, nine semitones down, is 440 /
// 2^(9/12) ≈ 261.6256, and A3 is half of A4. Sharps and flats name the same pitch: A#4 and Bb4
// match, and Cb4 equals B3. Octaves 0 to 8 appear in the table.
TEST(SoundRecipeReader, NoteNamesGiveEqualTemperedFrequencies) {
    const struct {
        const char* pitch;
        double frequency;
    } notes[] = {
        {"A4", 440.0},    {"A3", 220.0},   {"C4", 261.6256},  {"A#4", 466.1638}, {"Bb4", 466.1638},
        {"E5", 659.2551}, {"C0", 16.3516}, {"B8", 7902.1328}, {"Cb4", 246.9417}, {"G2", 97.9989},
    };
    for (const auto& note : notes) {
        SCOPED_TRACE(note.pitch);
        const std::optional<double> frequency = GetNoteFrequency(note.pitch);
        ASSERT_TRUE(frequency.has_value());
        EXPECT_NEAR(*frequency, note.frequency, 0.001);
    }
    // The reader rejects a letter outside A to G, octave 9, a missing or two-digit octave, an
    // accidental other than # or b, a lower-case letter, a missing letter and the empty string.
    for (const char* wrong : {"H4", "A9", "A", "A#", "Ax4", "a4", "A44", "#4", ""}) {
        EXPECT_EQ(GetNoteFrequency(wrong), std::nullopt) << wrong;
    }
}

// A looping sound wraps a tone's tail round to its start; any other sound
// must hold its tones whole.
TEST(SoundRecipeReader, OnlyALoopTakesATonePastItsEnd) {
    // The tone runs from 0.8 to 1.2 s, 0.2 s past the one-second sound.
    const std::string tone = "<Tone Start='0.8' Duration='0.4' Frequency='440'/>";
    EXPECT_EQ(Read("<Sound Seconds='1' Loop='1'>" + tone + "</Sound>").tones.size(), 1u);
    // The element path counts same-named siblings from 1.
    EXPECT_EQ(testing::ThrownMessage([&] { Read("<Sound Seconds='1'>" + tone + "</Sound>"); }),
              "sounds/recipe.xml: element \"Sound/Tone[1]\": it ends after the sound's end.");
}

TEST(SoundRecipeReader, BadRecipesNameTheFileTheElementAndTheProblem) {
    // Each case gives the element path and problem text. An index counts only siblings of the same
    // name: a Note after a Rest is Note[1]. Some numbers: a Tone starting at 1 equals the sound's
    // end. Attack 0.05 plus release 0.06 is 0.11, longer than the 0.1 s tone. At tempo 120 a
    // one-beat rest then a two-beat note ends at 0.5 + 1.0 = 1.5 s, past 1. "nan" parses as a
    // number but fails the range, while "4 40" does not parse.
    const struct {
        const char* recipe;
        const char* element;
        const char* problem;
    } cases[] = {
        {"<Sounds Seconds='1'/>", "Sounds", "a recipe's root element is \"Sound\""},
        {"<Sound><Tone Frequency='440'/></Sound>", "Sound", "\"Seconds\" is missing"},
        {"<Sound Seconds='40'/>", "Sound", "Seconds 40 is outside 0.01 to 30"},
        {"<Sound Seconds='1'/>", "Sound", "a sound needs at least one tone or note"},
        {"<Sound Seconds='1' Loop='yes'><Tone Frequency='440'/></Sound>", "Sound",
         "Loop \"yes\" is neither 0 nor 1"},
        {"<Sound Seconds='1' Type='effect'><Tone Frequency='440'/></Sound>", "Sound",
         "Type \"effect\" is not \"music\""},
        {"<Sound Seconds='1'><Voice/></Sound>", "Sound/Voice[1]",
         "a sound holds only Tone, Sequence and Event elements"},
        {"<Sound Seconds='1'><Tone Frequency='440'/><Event/></Sound>", "Sound/Event[1]",
         "Name \"\" is no event name (letters, digits and \"_\", starting with a letter)"},
        {"<Sound Seconds='1'><Tone Frequency='440'/><Event Name='ok'/><Event Name='2nd'/></Sound>",
         "Sound/Event[2]",
         "Name \"2nd\" is no event name (letters, digits and \"_\", starting with a letter)"},
        {"<Sound Seconds='1'><Tone Frequency='440'/><Event Name='a-b'/></Sound>", "Sound/Event[1]",
         "Name \"a-b\" is no event name (letters, digits and \"_\", starting with a letter)"},
        {"<Sound Seconds='1'><Tone Frequency='440'/><Tone Wave='saw' Frequency='440'/></Sound>",
         "Sound/Tone[2]", "Wave \"saw\" is none of sine, square, triangle, noise"},
        {"<Sound Seconds='1'><Tone/></Sound>", "Sound/Tone[1]", "\"Frequency\" is missing"},
        {"<Sound Seconds='1'><Tone Frequency='4 40'/></Sound>", "Sound/Tone[1]",
         "Frequency \"4 40\" is no number"},
        {"<Sound Seconds='1'><Tone Frequency='nan'/></Sound>", "Sound/Tone[1]",
         "Frequency nan is outside 20 to 11025"},
        {"<Sound Seconds='1'><Tone Frequency='12000'/></Sound>", "Sound/Tone[1]",
         "Frequency 12000 is outside 20 to 11025"},
        {"<Sound Seconds='1'><Tone Frequency='440' Amplitude='1.5'/></Sound>", "Sound/Tone[1]",
         "Amplitude 1.5 is outside 0 to 1"},
        {"<Sound Seconds='1'><Tone Start='1' Frequency='440'/></Sound>", "Sound/Tone[1]",
         "it starts at or after the sound's end"},
        {"<Sound Seconds='1'><Tone Duration='0.1' Attack='0.05' Release='0.06' Frequency='440'/></Sound>",
         "Sound/Tone[1]", "its attack, decay and release last longer than it does"},
        {"<Sound Seconds='1'><Sequence><Note Pitch='A4' Beats='1'/></Sequence></Sound>", "Sound/Sequence[1]",
         "\"Tempo\" is missing"},
        {"<Sound Seconds='1'><Sequence Tempo='120'><Note Pitch='A4' Beats='1'/><Note Pitch='H4' Beats='1'/>"
         "</Sequence></Sound>",
         "Sound/Sequence[1]/Note[2]", "Pitch \"H4\" is no note name such as C4, F#5 or Bb3"},
        {"<Sound Seconds='1'><Sequence Tempo='120'><Rest Beats='1'/><Note Pitch='A4' Beats='2'/>"
         "</Sequence></Sound>",
         "Sound/Sequence[1]/Note[1]", "it ends after the sound's end"},
        {"<Sound Seconds='1'><Sequence Tempo='120'><Rest/></Sequence></Sound>", "Sound/Sequence[1]/Rest[1]",
         "\"Beats\" is missing"},
        {"<Sound Seconds='1'><Sequence Tempo='120'><Chord Beats='1'/></Sequence></Sound>",
         "Sound/Sequence[1]/Chord[1]", "a sequence holds only Note and Rest elements"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.recipe);
        // The full message is the file, the quoted element path, the problem and a closing period.
        EXPECT_EQ(testing::ThrownMessage([&] { Read(item.recipe); }),
                  std::string("sounds/recipe.xml: element \"") + item.element + "\": " + item.problem + ".");
    }
}

}  // namespace
}  // namespace kol::impl
