/*
 * Builds the sound effects from XML recipes. It lists the recipe folder's .xml files in sorted
 * path order and renders each one through the recipe reader, synthesizer and level meter. Each
 * sound is encoded as Ogg Vorbis under sfx/common, and its events go into one sfx document,
 * written last to xml/sfx.xml. An EventOwners map holds every recipe's own name before any sound
 * is built, and it rejects a shared event that repeats an existing name. Any failure throws and
 * names the recipe file; sounds already written stay on disk and the document is not saved.
 */
#include "tools/kolsound/SoundBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/io/XmlFactory.h"
#include "tools/kolsound/SoundRecipeReader.h"
#include "tools/kolsound/SoundSynthesizer.h"
#include "tools/kolsound/VorbisWriter.h"

namespace kol::impl {

namespace {

namespace fs = std::filesystem;

// An event name is an element name of "xml/sfx" and part of a file name in a
// package, so it keeps to lower-case letters, digits and "_".
bool IsEventName(const std::string& name) {
    // ASCII lower-case letters, digits and "_", with a letter first. For example, "coin_2" passes,
    // while "2coin" and "Coin" fail.
    const auto allowed = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    return !name.empty() && name[0] >= 'a' && name[0] <= 'z' &&
           std::all_of(name.begin(), name.end(), allowed);
}

std::vector<fs::path> ListRecipes(const fs::path& folder) {
    if (!fs::is_directory(folder)) {
        ThrowException("The recipe folder " + folder.string() + " does not exist.");
    }
    std::vector<fs::path> recipes;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // Subfolders and files with any other extension are skipped.
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            recipes.push_back(entry.path());
        }
    }
    if (recipes.empty()) {
        ThrowException("The recipe folder " + folder.string() + " holds no recipe.");
    }
    // Sorting fixes the build and log order, since a directory iterator's order is unspecified.
    std::sort(recipes.begin(), recipes.end());
    return recipes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // trunc replaces any earlier file, and binary keeps the encoded bytes unchanged.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open or a failed write both leave the stream failed, so both end in this one
    // exception.
    if (!file.flush()) {
        ThrowException("Cannot write " + path.string() + ".");
    }
}

void AddEvent(XmlNode& document, const std::string& name, const std::string& soundName,
              const SoundEventRecipe& event) {
    // The event's values sit under an element named by the event. soundName picks the file, so a
    // shared event plays its recipe's ogg.
    document.SetString(name + "/File", soundName + ".ogg");
    // Default values are left out: no Type for an effect, no Loop when it is false and no Volume
    // when it is exactly 1.
    if (!event.type.empty()) {
        document.SetString(name + "/Type", event.type);
    }
    if (event.loop) {
        document.SetInt(name + "/Loop", 1);
    }
    // Written as a fraction: the engine reads a value above 1 as a percentage.
    if (event.volume != 1.0) {
        document.SetFloat(name + "/Volume", float(event.volume));
    }
}

std::string DescribeSound(const std::string& name, const SoundRecipe& recipe, const SignalLevels& levels,
                          size_t bytes) {
    std::ostringstream line;
    // Three decimals throughout. For example, a 0.5 s sound peaking at 0.8 logs as "0.500 s, peak
    // 0.800".
    line << std::fixed << std::setprecision(3) << name << ": " << recipe.seconds << " s, peak " << levels.peak
         << ", RMS " << levels.rms << ", " << bytes << " bytes";
    return line.str();
}

// Renders one recipe and writes its file; answers its recipe.
SoundRecipe BuildSound(const fs::path& recipePath, const fs::path& soundFolder, std::ostream& log) {
    const std::string fileName = recipePath.string();
    const std::string name = recipePath.stem().string();
    if (!IsEventName(name)) {
        ThrowException(fileName +
                       ": a recipe's name is made of lower-case letters, digits and \"_\" and "
                       "starts with a letter.");
    }
    const SoundRecipe recipe = ReadSoundRecipe(*XmlFactory::LoadFromFile(fileName), fileName);
    const std::vector<float> samples = SynthesizeSound(recipe);
    const SignalLevels levels = MeasureLevels(samples);
    // Only a peak above 1 is refused; exactly 1 passes.
    if (levels.peak > 1.0) {
        std::ostringstream message;
        message << fileName << ": the tones add up to a peak of " << levels.peak
                << ", above full scale; lower their amplitudes.";
        ThrowException(message);
    }
    // The checks come before encoding, so a rejected recipe writes no ogg file.
    const std::string bytes = EncodeVorbis(samples, kSoundSampleRate);
    WriteBytes(soundFolder / (name + ".ogg"), bytes);
    log << DescribeSound(name, recipe, levels, bytes.size()) << "\n";
    return recipe;
}

// Which recipe file names each event, the recipes' own names first, so that
// a further event can name no other event of the document twice.
class EventOwners {
public:
    explicit EventOwners(const std::vector<fs::path>& recipes) {
        for (const fs::path& recipe : recipes) {
            // Every own name is entered up front, so a shared event that equals a later recipe's
            // name is caught too.
            owners_[recipe.stem().string()] = recipe.string();
        }
    }

    void Claim(const std::string& event, const fs::path& recipe) {
        // emplace keeps the first owner and reports a repeat as not added, and that first owner is
        // named in the message.
        const auto [owner, added] = owners_.emplace(event, recipe.string());
        if (!added) {
            ThrowException(recipe.string() + ": the event \"" + event + "\" is already named by " +
                           owner->second + ".");
        }
    }

private:
    std::map<std::string, std::string> owners_;
};

}  // namespace

void BuildSounds(const std::string& recipeFolder, const std::string& outputFolder, std::ostream& log) {
    const std::vector<fs::path> recipes = ListRecipes(recipeFolder);
    // Sound files and the document go into separate subfolders of the output, each created if
    // missing.
    const fs::path soundFolder = fs::path(outputFolder) / "sfx" / "common";
    const fs::path documentFolder = fs::path(outputFolder) / "xml";
    fs::create_directories(soundFolder);
    fs::create_directories(documentFolder);
    // One document for all recipes, saved only after every recipe has been built.
    const RefCounterPtr<XmlNode> document = XmlFactory::CreateDocument("sfx");
    EventOwners owners(recipes);
    for (const fs::path& recipePath : recipes) {
        const std::string name = recipePath.stem().string();
        const SoundRecipe recipe = BuildSound(recipePath, soundFolder, log);
        AddEvent(*document, name, name, recipe.event);
        for (const std::string& shared : recipe.sharedEvents) {
            // The event is claimed before it is added, so a duplicate throws before the document
            // changes.
            owners.Claim(shared, recipePath);
            AddEvent(*document, shared, name, recipe.event);
        }
    }
    XmlFactory::SaveToFile(*document, (documentFolder / "sfx.xml").string());
}

}  // namespace kol::impl
