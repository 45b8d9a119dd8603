/*
 * Tests the kolsound tool end to end. The shipped recipes are built once for the ShippedSounds
 * suite, then decoded and played through the engine's own decoder and sound library. Further tests
 * run the built program twice to compare outputs byte for byte and to check exit codes. Others
 * call BuildSounds directly on small recipes written into temporary folders to check error
 * messages and further events. kShippedEvents, listed from the recipe folder, is the set of names
 * each test walks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/AudioFactoryIrrKlang.h"
#include "engine/media/CadiSoundLibrary.h"
#include "engine/media/Sound.h"
#include "tools/kolsound/SoundBuilder.h"
#include "tools/kolsound/SoundRecipeReader.h"
#include "tools/kolsound/SoundSynthesizer.h"
#include "tools/kolsound/tests/SoundFileReading.h"

namespace kol::impl {
namespace {

namespace fs = std::filesystem;

// Recipe folder path given by the build.
const std::string kRecipes = KOL_SOUND_RECIPES;

int RunKolsound(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    std::vector<std::string> command = {KOLSOUND_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // The program's path comes first, then the arguments; the exit code is returned.
    return testing::RunProgram(command, output);
}

// Every file below a folder by its relative path, with its bytes.
std::map<std::string, std::string> ReadTree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // Keyed by path relative to folder, so two output folders compare file by file.
            files[fs::relative(entry.path(), folder).string()] = testing::ReadFileText(entry.path().string());
        }
    }
    return files;
}

SoundRecipe ReadShippedRecipe(const std::string& name) {
    const std::string path = kRecipes + "/" + name + ".xml";
    return ReadSoundRecipe(*XmlFactory::LoadFromFile(path), path);
}

// Every shipped sound: one recipe file per sound event.
std::set<std::string> ListShippedEvents() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kRecipes)) {
        if (entry.path().extension() == ".xml") {
            names.insert(entry.path().stem().string());
        }
    }
    return names;
}

// Defined after kRecipes in the same file, so kRecipes is already set when this is initialised.
const std::set<std::string> kShippedEvents = ListShippedEvents();

class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Built once for the whole suite; the tests only read the output, and the log is dropped.
        built_ = std::make_unique<testing::TemporaryFolder>();
        std::ostringstream log;
        BuildSounds(kRecipes, built_->File("out"), log);
    }
    static void TearDownTestSuite() { built_.reset(); }

    static std::string ReadBuilt(const std::string& relativePath) {
        return testing::ReadFileText(built_->File("out/" + relativePath));
    }

    static std::unique_ptr<testing::TemporaryFolder> built_;
};

std::unique_ptr<testing::TemporaryFolder> ShippedSounds::built_;

TEST_F(ShippedSounds, DecodeWithTheLengthOfTheirRecipesAndAreHeard) {
    for (const std::string& name : kShippedEvents) {
        SCOPED_TRACE(name);
        const SoundRecipe recipe = ReadShippedRecipe(name);
        // Each shipped event has its own .ogg named after its recipe.
        const DecodedSound decoded = DecodeSoundFile(ReadBuilt("sfx/common/" + name + ".ogg"));
        EXPECT_EQ(decoded.format.channels, 1);
        EXPECT_EQ(decoded.format.sampleRate, kSoundSampleRate);
        // Both the length the file declares and the samples actually decoded must equal the
        // recipe's frame count.
        EXPECT_EQ(decoded.declaredFrames, recipe.CountFrames());
        EXPECT_EQ(int64_t(decoded.samples.size()), recipe.CountFrames());
        const SignalLevels levels = MeasureLevels(decoded.samples);
        // The RMS and peak floors check each sound is audible; the peak must stay below full
        // scale.
        EXPECT_GT(levels.rms, 0.05);
        EXPECT_GT(levels.peak, 0.2);
        EXPECT_LT(levels.peak, 1.0);
    }
}

// The generated document and files, laid out as the game's data, through the
// engine's own sound events and players.
TEST_F(ShippedSounds, TheEnginePlaysEveryEventOfTheDocument) {
    testing::LoaderDataFolder data;
    data.WriteGameData("xml/sfx.xml", ReadBuilt("xml/sfx.xml"));
    for (const std::string& name : kShippedEvents) {
        data.WriteGameData("sfx/common/" + name + ".ogg", ReadBuilt("sfx/common/" + name + ".ogg"));
    }
    const RefCounterPtr<AudioFactoryIrrKlang> factory = MakeRef<AudioFactoryIrrKlang>();
    // Without an engine nothing below could be played, so the test stops.
    ASSERT_TRUE(factory->HasEngine()) << "no sound engine over OpenAL's null output";
    CadiSoundLibrary library(factory);

    for (const std::string& name : kShippedEvents) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(library.IsEventDefined(name));
        const RefCounterPtr<CadiSound> sound = library.CreateSound(name);
        ASSERT_NE(sound, nullptr);
        // An event whose recipe type is music plays on the music channel; all others play on the
        // effects channel.
        EXPECT_EQ(sound->GetChannel(),
                  ReadShippedRecipe(name).event.type == "music" ? SoundChannelMusic : SoundChannelEffects);

        const RefCounterPtr<AudioPlayer> player = factory->CreatePlayer(name + ".ogg");
        ASSERT_NE(player, nullptr);
        float length = 0.0f;
        EXPECT_TRUE(player->GetPlayPosition(nullptr, &length));
        // The player's length must match the recipe's Seconds within a millisecond.
        EXPECT_NEAR(length, ReadShippedRecipe(name).seconds, 0.001);
    }
    const RefCounterPtr<XmlNode> document = XmlFactory::LoadFromFile(built_->File("out/xml/sfx.xml"));
    // Depends on the shipped recipes: menu_music loops and click does not.
    EXPECT_EQ(document->GetInt("menu_music/Loop", 0), 1);
    EXPECT_EQ(document->GetInt("click/Loop", 0), 0);
}

TEST(KolsoundProgram, TwoRunsWriteTheSameBytesAndLogEachSoundsLevels) {
    testing::TemporaryFolder folder;
    std::string log;
    ASSERT_EQ(RunKolsound({kRecipes, folder.File("first")}, &log), 0);
    // Only the first run's output is captured as the log.
    ASSERT_EQ(RunKolsound({kRecipes, folder.File("second")}), 0);

    const std::map<std::string, std::string> first = ReadTree(folder.File("first"));
    const std::map<std::string, std::string> second = ReadTree(folder.File("second"));
    // One .ogg per recipe plus xml/sfx.xml; further events get no files of their own.
    EXPECT_EQ(first.size(), kShippedEvents.size() + 1);
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.contains(name)) << name;
        EXPECT_TRUE(second.at(name) == bytes) << name << " differs";
    }
    // Checked after the loop, so a file that only the second run wrote also fails.
    EXPECT_EQ(first.size(), second.size());

    std::istringstream lines(log);
    std::string line;
    // kShippedEvents is sorted, so this expects one log line per sound in name order, with peak
    // and RMS both below 1.
    for (const std::string& name : kShippedEvents) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_TRUE(line.starts_with(name + ": ")) << line;
        EXPECT_NE(line.find(", peak 0."), std::string::npos) << line;
        EXPECT_NE(line.find(", RMS 0."), std::string::npos) << line;
    }
}

TEST(KolsoundProgram, ExitCodesTellAWrongCommandFromABadRecipe) {
    testing::TemporaryFolder folder;
    // Exit code 2: one argument is a wrong command.
    EXPECT_EQ(RunKolsound({kRecipes}), 2);
    fs::create_directories(folder.File("recipes"));
    testing::WriteFileText(folder.File("recipes/beep.xml"), "<Sound Seconds='1'><Tone/></Sound>");
    // The Tone lacks its required Frequency, so the recipe fails with exit code 1; a missing
    // recipe folder also gives 1.
    EXPECT_EQ(RunKolsound({folder.File("recipes"), folder.File("out")}), 1);
    EXPECT_EQ(RunKolsound({folder.File("none"), folder.File("out")}), 1);
}

TEST(SoundBuilder, FailuresNameTheRecipe) {
    // Each case writes one recipe file, and its message must appear right after the recipe
    // folder's path. The cases cover a bad attribute, tones summing above full scale, a file name
    // with a capital, and XML that does not parse, where only the file name is expected.
    const struct {
        const char* file;
        const char* recipe;
        const char* message;
    } cases[] = {
        {"beep.xml", "<Sound Seconds='1'><Tone Frequency='440'/><Tone Wave='saw' Frequency='440'/></Sound>",
         "beep.xml: element \"Sound/Tone[2]\": Wave \"saw\" is none of sine, square, triangle, noise."},
        {"loud.xml",
         "<Sound Seconds='1'><Tone Wave='square' Frequency='100' Amplitude='0.75'/>"
         "<Tone Wave='square' Frequency='100' Amplitude='0.5'/></Sound>",
         "loud.xml: the tones add up to a peak of 1.25, above full scale; lower their amplitudes."},
        {"Beep.xml", "<Sound Seconds='1'><Tone Frequency='440'/></Sound>",
         "Beep.xml: a recipe's name is made of lower-case letters, digits and \"_\" and starts with a "
         "letter."},
        {"beep.xml", "<Sound Seconds='1'>", "beep.xml"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.file);
        testing::TemporaryFolder folder;
        const std::string recipes = folder.File("recipes");
        fs::create_directories(recipes);
        testing::WriteFileText(recipes + "/" + item.file, item.recipe);
        std::ostringstream log;
        const std::string message =
            testing::ThrownMessage([&] { BuildSounds(recipes, folder.File("out"), log); });
        EXPECT_NE(message.find(recipes + "/" + item.message), std::string::npos) << message;
    }
}

// Writes each recipe into the folder's "recipes" and answers that folder.
std::string WriteRecipes(const testing::TemporaryFolder& folder,
                         const std::vector<std::pair<std::string, std::string>>& recipes) {
    const std::string recipeFolder = folder.File("recipes");
    fs::create_directories(recipeFolder);
    for (const auto& [file, recipe] : recipes) {
        testing::WriteFileText(recipeFolder + "/" + file, recipe);
    }
    return recipeFolder;
}

// A further event plays the recipe's file with the recipe's event values,
// and no file of its own is made.
TEST(SoundBuilder, FurtherEventsPlayTheRecipesFile) {
    testing::TemporaryFolder folder;
    // The recipe also names a further event, whose Volume comes from the recipe.
    const std::string recipes =
        WriteRecipes(folder, {{"cue.xml",
                               "<Sound Seconds='0.2' Volume='0.5'><Tone Frequency='440'/>"
                               "<Event Name='howtoplay_tournament3_PC'/></Sound>"}});
    std::ostringstream log;
    BuildSounds(recipes, folder.File("out"), log);
    const RefCounterPtr<XmlNode> document = XmlFactory::LoadFromFile(folder.File("out/xml/sfx.xml"));
    EXPECT_EQ(document->GetString("howtoplay_tournament3_PC/File"), "cue.ogg");
    EXPECT_FLOAT_EQ(document->GetFloat("howtoplay_tournament3_PC/Volume", 1.0f), 0.5f);
    EXPECT_EQ(document->GetString("cue/File"), "cue.ogg");
    // Only cue.ogg is written under sfx.
    EXPECT_EQ(ReadTree(folder.File("out/sfx")).size(), 1u);
}

// Two events of one name would leave the engine one of them.
TEST(SoundBuilder, RefusesAnEventNamedTwice) {
    const std::string tone = "<Tone Frequency='440'/>";
    // Each case must fail naming the recipe that repeats the name; for an event repeating its own
    // recipe's name, only a.xml is required.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> recipes;
        const char* message;
    } cases[] = {
        {"another recipe's name",
         {{"a.xml", "<Sound Seconds='1'>" + tone + "<Event Name='b'/></Sound>"},
          {"b.xml", "<Sound Seconds='1'>" + tone + "</Sound>"}},
         "a.xml: the event \"b\" is already named by "},
        {"its own name", {{"a.xml", "<Sound Seconds='1'>" + tone + "<Event Name='a'/></Sound>"}}, "a.xml: "},
        {"twice in one recipe",
         {{"a.xml", "<Sound Seconds='1'>" + tone + "<Event Name='x'/><Event Name='x'/></Sound>"}},
         "a.xml: the event \"x\" is already named by "},
        {"by two recipes",
         {{"a.xml", "<Sound Seconds='1'>" + tone + "<Event Name='x'/></Sound>"},
          {"b.xml", "<Sound Seconds='1'>" + tone + "<Event Name='x'/></Sound>"}},
         "b.xml: the event \"x\" is already named by "},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        testing::TemporaryFolder folder;
        const std::string recipes = WriteRecipes(folder, item.recipes);
        std::ostringstream log;
        const std::string message =
            testing::ThrownMessage([&] { BuildSounds(recipes, folder.File("out"), log); });
        EXPECT_NE(message.find(folder.File("recipes") + "/" + item.message), std::string::npos) << message;
        EXPECT_NE(message.find("already named by"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace kol::impl
