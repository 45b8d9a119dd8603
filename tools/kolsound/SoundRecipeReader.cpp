/*
 * Turns a recipe's XML tree into a SoundRecipe, checking each attribute against its range as it
 * goes and throwing at the first broken rule. ReadSoundRecipe wraps the root in a RecipeElement
 * and reads the length and event values first. It then walks the children in document order: a
 * Tone becomes one ToneRecipe, a Sequence becomes one per Note, and an Event adds a name. Every
 * error passes through RecipeElement::Fail, so each message names the file and the element's
 * indexed path. GetNoteFrequency maps note names to equal-tempered frequencies for sequences.
 */
#include "tools/kolsound/SoundRecipeReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"

namespace kol::impl {

namespace {

// Longest sound, tone start and envelope stage accepted, in seconds.
constexpr double kMaxSeconds = 30.0;
constexpr double kMinFrequency = 20.0;
// Pitched waves stop at half the sample rate; MaxFrequency lets only noise go past it.
constexpr double kNyquist = kSoundSampleRate / 2.0;

// One element of a recipe, with the label an error names it by: its path with
// the place of each element among its same-named siblings ("Sound/Tone[2]"),
// since a recipe holds many elements of the same name.
class RecipeElement {
public:
    // The node and file name are held by reference, so an element must not outlive them;
    // ForEachChild's elements last only for one visit call.
    RecipeElement(const XmlNode& node, std::string label, const std::string& fileName)
        : node_(node), label_(std::move(label)), fileName_(fileName) {}

    const std::string& GetName() const { return node_.GetName(); }

    // Every recipe error ends here; for a bad wave it reads as: beep.xml: element "Sound/Tone[2]":
    // Wave "saw" is none of sine, square, triangle, noise.
    [[noreturn]] void Fail(const std::string& problem) const {
        ThrowException(fileName_ + ": element \"" + label_ + "\": " + problem + ".");
    }

    // The attribute's number, which must lie within low and high; the default
    // when the attribute is missing, and an error when there is none.
    double Number(const std::string& name, std::optional<double> defaultValue, double low,
                  double high) const {
        bool missing = false;
        // missing tells an absent attribute from one written as empty text, which instead fails as
        // no number.
        const std::string text = node_.GetAttribute(name, {}, &missing);
        if (missing) {
            if (!defaultValue) {
                Fail("\"" + name + "\" is missing");
            }
            // A default is returned without the range check.
            return *defaultValue;
        }
        const std::optional<double> value = ParseStrictNumber<double>(text);
        if (!value) {
            Fail(name + " \"" + text + "\" is no number");
        }
        // Written as a negation so that a NaN, which fails every comparison, is refused too.
        if (!(*value >= low && *value <= high)) {
            Fail(name + " " + text + " is outside " + FormatNumber(low) + " to " + FormatNumber(high));
        }
        return *value;
    }

    // "1" true, "0" or a missing attribute false.
    bool Flag(const std::string& name) const {
        // Only the exact texts 0 and 1 pass, so "true" or " 1" fail.
        const std::string text = node_.GetAttribute(name, "0");
        if (text != "0" && text != "1") {
            Fail(name + " \"" + text + "\" is neither 0 nor 1");
        }
        return text == "1";
    }

    // Missing attributes read as empty text; missing, when given, tells the two apart.
    std::string Text(const std::string& name, bool* missing = nullptr) const {
        return node_.GetAttribute(name, {}, missing);
    }

    template <typename Visit>
    void ForEachChild(Visit visit) const {
        // Counts each child name from 1, so children Tone, Sequence, Tone get the labels Tone[1],
        // Sequence[1], Tone[2] after the parent's label.
        std::map<std::string, int> places;
        for (RefCounterPtr<XmlNode> child = node_.GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            const std::string& name = child->GetName();
            const std::string label = label_ + "/" + name + "[" + std::to_string(++places[name]) + "]";
            visit(RecipeElement(*child, label, fileName_));
        }
    }

private:
    // std::to_chars gives the shortest text that reads back as the same double, so 1.0 prints as 1
    // and 0.5 as 0.5 in range messages.
    static std::string FormatNumber(double value) {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    }

    const XmlNode& node_;
    const std::string label_;
    const std::string& fileName_;
};

Waveform ReadWaveform(const RecipeElement& element) {
    static const std::map<std::string, Waveform> waveforms = {
        {"sine", Waveform::Sine},
        {"square", Waveform::Square},
        {"triangle", Waveform::Triangle},
        {"noise", Waveform::Noise},
    };
    bool missing = false;
    const std::string name = element.Text("Wave", &missing);
    // No Wave attribute means a sine; an empty Wave is present and fails the lookup.
    if (missing) {
        return Waveform::Sine;
    }
    const auto found = waveforms.find(name);
    if (found == waveforms.end()) {
        element.Fail("Wave \"" + name + "\" is none of sine, square, triangle, noise");
    }
    return found->second;
}

// How a tone, or every note of a sequence, sounds: its wave, amplitude, noise
// seed and envelope. The times and pitches are left to the caller.
ToneRecipe ReadToneSound(const RecipeElement& element) {
    ToneRecipe tone;
    tone.wave = ReadWaveform(element);
    tone.amplitude = element.Number("Amplitude", 0.5, 0.0, 1.0);
    // Seed starts at 1 since an xorshift state of 0 stays 0, which would make the noise constant;
    // 4294967295 is the largest uint32_t, so the cast keeps the value, dropping any fraction.
    tone.noiseSeed = uint32_t(element.Number("Seed", 1.0, 1.0, 4294967295.0));
    // Defaults come from Envelope's own initial values.
    const Envelope standard;
    tone.envelope.attack = element.Number("Attack", standard.attack, 0.0, kMaxSeconds);
    tone.envelope.decay = element.Number("Decay", standard.decay, 0.0, kMaxSeconds);
    tone.envelope.sustain = element.Number("Sustain", standard.sustain, 0.0, 1.0);
    tone.envelope.release = element.Number("Release", standard.release, 0.0, kMaxSeconds);
    return tone;
}

// A looping sound takes tones that run past its end (they wrap round), but
// none longer than the loop.
void CheckPlacement(const RecipeElement& element, const ToneRecipe& tone, const SoundRecipe& sound) {
    // Checked first, so a start at or past the end is reported as such rather than as running
    // over.
    if (tone.start >= sound.seconds) {
        element.Fail("it starts at or after the sound's end");
    }
    // AddTone wraps a looping sound's frames round to its start, so only the length matters there;
    // otherwise the end may pass the sound's end by up to half a sample, which rounds to the last
    // frame. Example: start 0.4 and duration 0.6 in a 1 second sound ends at 1.0 and fits.
    const bool fits = sound.event.loop ? tone.duration <= sound.seconds
                                       : tone.start + tone.duration <= sound.seconds + 0.5 / kSoundSampleRate;
    if (!fits) {
        element.Fail("it ends after the sound's end");
    }
    const Envelope& envelope = tone.envelope;
    // Keeps the stages from overlapping: a 0.2 second tone with attack 0.1, decay 0.05 and release
    // 0.1 needs 0.25 and fails.
    if (envelope.attack + envelope.decay + envelope.release > tone.duration) {
        element.Fail("its attack, decay and release last longer than it does");
    }
}

// Noise takes a new value once per cycle of its oscillator, so its frequency may reach the sample
// rate, one new value per sample.
double MaxFrequency(Waveform wave) {
    return wave == Waveform::Noise ? double(kSoundSampleRate) : kNyquist;
}

ToneRecipe ReadTone(const RecipeElement& element, const SoundRecipe& sound) {
    ToneRecipe tone = ReadToneSound(element);
    // Read after ReadToneSound because the frequency bounds below depend on the wave it read.
    tone.start = element.Number("Start", 0.0, 0.0, kMaxSeconds);
    // Without Duration the tone runs from its start to the sound's end.
    tone.duration = element.Number("Duration", sound.seconds - tone.start, 0.001, kMaxSeconds);
    tone.frequency = element.Number("Frequency", std::nullopt, kMinFrequency, MaxFrequency(tone.wave));
    // Without EndFrequency the pitch stays steady; otherwise AddTone glides from Frequency to it.
    tone.endFrequency =
        element.Number("EndFrequency", tone.frequency, kMinFrequency, MaxFrequency(tone.wave));
    CheckPlacement(element, tone, sound);
    return tone;
}

// The notes follow one another at the tempo; a rest only moves the time on.
void ReadSequence(const RecipeElement& sequence, SoundRecipe& sound) {
    // The sequence's own Wave, Amplitude, Seed and envelope attributes apply to every note.
    const ToneRecipe noteSound = ReadToneSound(sequence);
    // Tempo is in beats per minute: 120 gives 0.5 seconds per beat, so a note of Beats 1.5 lasts
    // 0.75 seconds.
    const double secondsPerBeat = 60.0 / sequence.Number("Tempo", std::nullopt, 20.0, 600.0);
    double time = sequence.Number("Start", 0.0, 0.0, kMaxSeconds);
    sequence.ForEachChild([&](const RecipeElement& step) {
        if (step.GetName() != "Note" && step.GetName() != "Rest") {
            step.Fail("a sequence holds only Note and Rest elements");
        }
        const double duration = step.Number("Beats", std::nullopt, 0.01, 64.0) * secondsPerBeat;
        if (step.GetName() == "Note") {
            ToneRecipe tone = noteSound;
            // A missing Pitch reads as empty text and so fails the lookup below with its own
            // message.
            const std::string pitch = step.Text("Pitch");
            const std::optional<double> frequency = GetNoteFrequency(pitch);
            if (!frequency) {
                step.Fail("Pitch \"" + pitch + "\" is no note name such as C4, F#5 or Bb3");
            }
            tone.start = time;
            tone.duration = duration;
            tone.frequency = *frequency;
            tone.endFrequency = *frequency;
            // Each note, like a tone, must fit the sound and hold its whole envelope.
            CheckPlacement(step, tone, sound);
            sound.tones.push_back(tone);
        }
        // Rests and notes both move the time on by their length.
        time += duration;
    });
}

// A further event's name is an element name of "xml/sfx": letters of either
// case, digits and "_", starting with a letter, as the game's ids are.
bool IsSharedEventName(const std::string& name) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto allowed = [&letter](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; };
    // Examples: "a" and "howtoplay_tournament3_PC" pass; "", "1a" and "a-b" fail.
    return !name.empty() && letter(name[0]) && std::all_of(name.begin(), name.end(), allowed);
}

std::string ReadSharedEvent(const RecipeElement& element) {
    const std::string name = element.Text("Name");
    if (!IsSharedEventName(name)) {
        element.Fail("Name \"" + name +
                     "\" is no event name (letters, digits and \"_\", starting with a letter)");
    }
    return name;
}

SoundEventRecipe ReadEvent(const RecipeElement& sound) {
    SoundEventRecipe event;
    event.type = sound.Text("Type");
    // A missing or empty Type is allowed; music is the only other value.
    if (!event.type.empty() && event.type != "music") {
        sound.Fail("Type \"" + event.type + "\" is not \"music\"");
    }
    event.loop = sound.Flag("Loop");
    event.volume = sound.Number("Volume", 1.0, 0.0, 1.0);
    return event;
}

}  // namespace

SoundRecipe ReadSoundRecipe(const XmlNode& root, const std::string& fileName) {
    // The root's name starts every label, so children read as Sound/Tone[1] and so on.
    const RecipeElement element(root, root.GetName(), fileName);
    if (root.GetName() != "Sound") {
        element.Fail("a recipe's root element is \"Sound\"");
    }
    SoundRecipe sound;
    // The length and event come before the children because ReadTone and CheckPlacement read
    // sound.seconds and sound.event.loop.
    sound.seconds = element.Number("Seconds", std::nullopt, 0.01, kMaxSeconds);
    sound.event = ReadEvent(element);
    element.ForEachChild([&](const RecipeElement& child) {
        if (child.GetName() == "Tone") {
            sound.tones.push_back(ReadTone(child, sound));
        } else if (child.GetName() == "Sequence") {
            ReadSequence(child, sound);
        } else if (child.GetName() == "Event") {
            sound.sharedEvents.push_back(ReadSharedEvent(child));
        } else {
            child.Fail("a sound holds only Tone, Sequence and Event elements");
        }
    });
    // Events and sequences of only rests add no tones, so a recipe of only those fails here.
    if (sound.tones.empty()) {
        element.Fail("a sound needs at least one tone or note");
    }
    return sound;
}

std::optional<double> GetNoteFrequency(const std::string& pitch) {
    static const std::map<char, int> semitonesAboveC = {
        {'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11},
    };
    // Accepts a letter plus octave, or a letter, accidental and octave; "A10" fails because its
    // middle character is no accidental.
    if (pitch.size() < 2 || pitch.size() > 3 || !semitonesAboveC.contains(pitch[0])) {
        return std::nullopt;
    }
    int semitone = semitonesAboveC.at(pitch[0]);
    if (pitch.size() == 3) {
        if (pitch[1] != '#' && pitch[1] != 'b') {
            return std::nullopt;
        }
        // Accidentals can cross the octave's edge: Cb4 gives semitone -1, the key of B3, and B#3
        // gives the key of C4.
        semitone += pitch[1] == '#' ? 1 : -1;
    }
    const char octave = pitch.back();
    if (octave < '0' || octave > '8') {
        return std::nullopt;
    }
    // MIDI numbering: A4 is key 69.
    const int key = 12 * (octave - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

}  // namespace kol::impl
