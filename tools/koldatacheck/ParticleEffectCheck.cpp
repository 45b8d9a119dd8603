/*
 * Walks the layouts of the engine's lists and the single layouts, finds each TParticleEmitter,
 * including those inside object lists and on slide pages, and checks that the effects file it
 * names opens, has an extension the engine reads, parses and holds the named emitter. A single
 * EmitterCheck serves every layout, so its cache of files reads each effects source once however
 * many emitters share it. The layout being walked is kept in layoutPath_ so that each failure
 * names it. Reading goes through ReadEffects, then ReadPyroEmitters or ReadPtcEmitters, whose
 * error text becomes the file's error.
 */
#include "tools/koldatacheck/ParticleEffectCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/TObjectResourceKeys.h"
#include "host/particles/PtcFile.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"
#include "tools/koldatacheck/PyroEffectsContents.h"
#include "tools/koldatacheck/StoredResource.h"

namespace kol::impl {

namespace {

// Compared with the type name that the layout walk reports for each object.
constexpr const char kEmitterType[] = "TParticleEmitter";

// What one effects file holds, read once.
struct EffectsFile {
    // Filled before the file is read, so a name stored in another letter case is reported even for
    // a file that then fails to read.
    StoredResource stored;
    // Why the engine could not make an emitter of it; empty when it reads.
    std::string error;
    // Whether its emitters are known: those of a file that reads are.
    bool listed = false;
    // Emitter names from every folder depth, flattened; searched only when listed is true.
    std::vector<std::string> emitters;
};

// The emitters of a folder and its folders, by the names the engine finds them by.
void CollectEmitters(const host::particles::PtcFolder& folder, std::vector<std::string>& names) {
    // Folders are recursed depth first, so an emitter nested at any depth is found by its bare
    // entry name; folder names are never added.
    for (const host::particles::PtcEntry& entry : folder.entries) {
        if (entry.isFolder) {
            CollectEmitters(entry.folder, names);
        } else {
            names.push_back(entry.name);
        }
    }
}

// Returns the reader's error, empty on success; names are appended only when the whole file
// parsed, so a file that fails adds none.
std::string ReadPtcEmitters(const std::vector<uint8_t>& bytes, std::vector<std::string>& names) {
    host::particles::PtcFolder root;
    const std::string error = host::particles::ReadPtcFile(bytes.data(), bytes.size(), root);
    if (error.empty()) {
        CollectEmitters(root, names);
    }
    return error;
}

// Each early return leaves listed false with an error set; listed becomes true only after the
// bytes parse. The extension comes from the opened stream's name and is lower-cased, so
// "Spark.PTC" is read as "ptc".
void ReadEffects(const std::string& source, EffectsFile& file) {
    RefCounterPtr<InputStream> stream;
    if (!ResourceLoader::GetInstance()->GetResourceRepository()->TryOpenResource(ResourceLocator(source),
                                                                                 stream)) {
        file.error = "no effects file";
        return;
    }
    std::string extension;
    SplitFileExtension(stream->GetName(), &extension, nullptr);
    extension = ToLowerUtf8(extension);
    if (extension != "ptc" && extension != "pyro") {
        file.error = "not an effects file the engine reads (\".ptc\" or \".pyro\")";
        return;
    }
    std::vector<uint8_t> bytes;
    // Reads the whole stream in one call, sized by the stream's own length.
    ReadStreamBytes(bytes, *stream, stream->GetSize());
    const std::string error =
        extension == "pyro" ? ReadPyroEmitters(bytes, file.emitters) : ReadPtcEmitters(bytes, file.emitters);
    if (!error.empty()) {
        file.error = "the effects file cannot be read: " + error;
        return;
    }
    file.listed = true;
}

// Keeps a reference to the failure list and a cache of read files across layouts; CheckLayout sets
// the path that failures are filed under, so it is called once per layout before any emitter of
// that layout is checked.
class EmitterCheck {
public:
    explicit EmitterCheck(GameDataFailures& failures) : failures_(failures) {}

    void CheckLayout(const std::string& layoutPath, SettingsNode& layout) {
        // Set before the walk so that each Refuse made during this layout names it.
        layoutPath_ = layoutPath;
        // A throw from the walk ends this layout without a failure of its own, keeping what was
        // already found; the cached files stay for the next layouts.
        try {
            CheckObjectsOf(layout);
            ForEachSlidePage(layout, [this](SettingsNode& page) { CheckObjectsOf(page); });
        } catch (const Exception&) {
            // The layout check names a layout whose objects cannot be walked.
        }
    }

private:
    void CheckObjectsOf(SettingsNode& list) {
        WalkLayoutObjects(list, [this](const std::string& typeName, SettingsNode& object) {
            if (typeName == kEmitterType) {
                CheckEmitter(object);
            }
            // A type that holds an object list is walked into after the emitter test, so emitters
            // nested in panels are reached at any depth.
            if (HoldsTObjectList(typeName)) {
                CheckObjectsOf(object);
            }
        });
    }

    void CheckEmitter(const SettingsNode& emitter) {
        const std::string object = emitter.GetPath();
        // An empty source is rejected before any file is read, and the emitter is checked no
        // further.
        const std::string source = emitter.GetString("Source{ff}");
        if (source.empty()) {
            Refuse(GameDataRule::ParticleEffectMissing, object + ": no effects file (\"Source\")");
            return;
        }
        const std::string name = emitter.GetString("EmitterName{ff}");
        // For source "fx/Spark.ptc" and name "Glow" this gives "\"fx/Spark.ptc\" emitter
        // \"Glow\""; with no name it is only the quoted source.
        const std::string effect = "\"" + source + "\"" + (name.empty() ? "" : " emitter \"" + name + "\"");
        const EffectsFile& file = Read(source);
        // A case mismatch is reported in addition to the checks below, so one emitter can give two
        // failures.
        if (file.stored.name == StoredName::CaseDiffers) {
            Refuse(GameDataRule::ResourceNameCase,
                   object + ": " + effect + " stored as " + file.stored.storedAs);
        }
        if (!file.error.empty()) {
            Refuse(GameDataRule::ParticleEffectMissing, object + ": " + effect + ": " + file.error);
            return;
        }
        if (!file.listed) {
            return;
        }
        // With no name any emitter will do, so only a file with no emitters fails; with a name, an
        // entry must match it exactly, letter case included.
        if (name.empty()
                ? file.emitters.empty()
                : std::find(file.emitters.begin(), file.emitters.end(), name) == file.emitters.end()) {
            Refuse(GameDataRule::ParticleEffectMissing,
                   object + ": " + effect + ": no such emitter in the file");
        }
    }

    const EffectsFile& Read(const std::string& source) {
        // Keyed by the source string as written, so two spellings of one file are read separately.
        const auto known = files_.find(source);
        if (known != files_.end()) {
            return known->second;
        }
        // The entry is inserted before reading, so a read that throws leaves its message cached
        // and the file is not read again for later emitters.
        EffectsFile& file = files_[source];
        file.stored = FindStoredResource(source);
        try {
            ReadEffects(source, file);
        } catch (const Exception& failure) {
            file.error = failure.GetMessage();
        }
        // std::map does not move its elements when others are inserted, so this reference stays
        // valid while later files are added.
        return file;
    }

    void Refuse(GameDataRule rule, const std::string& detail) {
        failures_.push_back({rule, layoutPath_, detail});
    }

    GameDataFailures& failures_;
    std::string layoutPath_;
    std::map<std::string, EffectsFile> files_;
};

}  // namespace

void CheckParticleEffects(const std::vector<std::string>& listPaths,
                          const std::vector<std::string>& singleLayoutPaths, GameDataFailures& failures) {
    EmitterCheck check(failures);
    // One check object for every layout, so each effects file is read at most once per run.
    ForEachLayout(listPaths, singleLayoutPaths,
                  [&check](const std::string& layoutPath, SettingsNode& layout) {
                      check.CheckLayout(layoutPath, layout);
                  });
}

void CheckParticleEffects(GameDataFailures& failures) {
    CheckParticleEffects(GetLayoutListPaths(), GetSingleLayoutPaths(), failures);
}

}  // namespace kol::impl
