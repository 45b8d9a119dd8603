/*
 * Implements the Magic_ particle API over effects read from PTC files. One Library, built on first
 * use, keeps open files and loaded emitters behind integer handles that start at 1, so 0 means
 * failure. Loading copies an emitter's description into a LoadedEffect that its duplicates share,
 * while each emitter runs its own MagicSimulation. Frames are packed into atlases, and every atlas
 * create, frame load and atlas delete is queued as a change that the caller drains through
 * Magic_GetNextAtlasChange. Rendering walks one emitter: the first list call picks it, next-list
 * calls step through its particle types, and vertex calls give one quad per particle of the
 * current type.
 */
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "host/particles/MagicParticles.h"
#include "host/particles/MagicSimulation.h"
#include "host/particles/PtcFile.h"
#include "host/particles/ShelfPacker.h"

namespace host::particles {
namespace {

// An effect that asks for more living particles than an emitter keeps shows
// fewer than its file describes: the log says so once per load.
void WarnOfParticleBound(const std::string& path, const PtcEmitter& effect) {
    const double asked = CountSteadyParticles(effect);
    if (asked > double(MagicSimulation::kMaxLivingParticles)) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "The particle emitter \"" << path << "\" keeps about " << std::llround(asked)
            << " particles alive; at most " << MagicSimulation::kMaxLivingParticles
            << " live, and its emission waits while they do.";
    }
}

// An atlas's position in atlases_ is the index that changes and renderings name it by, so it moves
// down by one whenever an earlier atlas is deleted.
struct LibraryAtlas {
    LibraryAtlas(int w, int h, std::string name, int space)
        : width(w), height(h), spacing(space), file(std::move(name)), packer(w, h, space) {}

    int width;
    int height;
    int spacing;
    std::string file;  // a ready-made atlas image; empty for atlases the library fills
    // Holds what is placed so far; trials work on a copy, so a failed try leaves it as it was.
    ShelfPacker packer;
    // Counted once per LoadedEffect placed here, not per emitter, so duplicates add nothing;
    // Release deletes the atlas when this reaches zero.
    int users = 0;  // effects with frames here
};

// A frame's texture coordinates in its atlas.
struct FramePlace {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};

// What an emitter and its duplicates share: the effect and where its frames are.
struct LoadedEffect {
    std::shared_ptr<const PtcEmitter> effect;
    std::string name;
    unsigned id = 0;
    LibraryAtlas* atlas = nullptr;  // none until placed
    // Rebuild places the effect's frames again at this scale.
    float placedScale = 1.0f;
    std::vector<std::vector<FramePlace>> frames;  // per particle type
};

struct LoadedEmitter {
    std::shared_ptr<LoadedEffect> shared;
    MagicSimulation simulation;
};

struct OpenFile {
    PtcFolder root;
    // Pointers into root stay valid because root is never changed after Open and the map node
    // holding it does not move.
    std::vector<const PtcFolder*> folders;  // the root, then the folders entered
};

struct PendingChange {
    MAGIC_CHANGE_ATLAS change;
    // The frame's image name or the ready-made atlas file, and the frame's image bytes; NextChange
    // turns empty strings into null pointers.
    std::string file;
    std::string data;
};

class Library {
public:
    // A non-empty result from ReadPtcFile counts as failure, as does null data; either gives
    // handle 0.
    HM_FILE Open(const char* data, size_t size) {
        OpenFile file;
        if (data == nullptr ||
            !ReadPtcFile(reinterpret_cast<const uint8_t*>(data), size, file.root).empty()) {
            return 0;
        }
        const HM_FILE handle = nextFile_++;
        // The folder stack is set only after the move, so that it points at the root inside the
        // map rather than at the local copy.
        OpenFile& stored = files_[handle] = std::move(file);
        stored.folders = {&stored.root};
        return handle;
    }
    int Close(HM_FILE handle) { return files_.erase(handle) != 0 ? MAGIC_SUCCESS : MAGIC_ERROR; }
    OpenFile* FindFile(HM_FILE handle) {
        auto it = files_.find(handle);
        return it == files_.end() ? nullptr : &it->second;
    }
    LoadedEmitter* FindEmitter(HM_EMITTER handle) {
        auto it = emitters_.find(handle);
        return it == emitters_.end() ? nullptr : &it->second;
    }

    // The path is looked up from the folder last entered with Magic_SetCurrentFolder, and a folder
    // entry cannot be loaded.
    HM_EMITTER Load(OpenFile& file, const std::string& path) {
        const PtcEntry* entry = FindEntry(*file.folders.back(), path);
        if (entry == nullptr || entry->isFolder) {
            return 0;
        }
        WarnOfParticleBound(path, entry->emitter);
        auto shared = std::make_shared<LoadedEffect>();
        // The emitter is copied out of the file, so closing the file leaves its emitters working.
        shared->effect = std::make_shared<const PtcEmitter>(entry->emitter);
        shared->name = entry->name;
        shared->id = nextId_++;
        // One frame list per particle type, so FindList and NextQuad can index frames by type.
        shared->frames.resize(entry->emitter.types.size());
        // Effects with a ready-made atlas are placed at once; the others get no frames until
        // PlaceFrames, and until then FindList gives no lists.
        if (!entry->emitter.staticAtlas.empty()) {
            PlaceOnStaticAtlas(*shared);
        }
        return Add(std::move(shared), std::nullopt);
    }

    // The duplicate shares the effect and its frames and starts from a copy of the source's
    // simulation state.
    HM_EMITTER Duplicate(const LoadedEmitter& source) { return Add(source.shared, source.simulation); }

    int Unload(HM_EMITTER handle) {
        auto it = emitters_.find(handle);
        if (it == emitters_.end()) {
            return MAGIC_ERROR;
        }
        // Ends a rendering walk over this emitter, so later list or vertex calls do not reach the
        // erased entry.
        if (rendered_ == &it->second) {
            rendered_ = nullptr;
        }
        // The shared effect is moved out before the erase, so a use count of 1 means no other
        // emitter, duplicate or original, still uses it.
        std::shared_ptr<LoadedEffect> shared = std::move(it->second.shared);
        emitters_.erase(it);
        if (shared.use_count() == 1) {
            Release(*shared);
        }
        return MAGIC_SUCCESS;
    }

    void SetCleverMode(bool clever) { clever_ = clever; }
    void SetStartingScale(float scale) {
        // Non-finite, zero or negative scales fall back to 1.
        startingScale_ = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
    }

    void PlaceFrames(LoadedEffect& shared, int width, int height, int step, float scaleStep) {
        // An effect already on an atlas, or a size of zero or less, leaves everything as it was.
        if (shared.atlas != nullptr || width <= 0 || height <= 0) {
            return;
        }
        // Clever mode first tries the library's own atlases of the same size, at the starting
        // scale only; ready-made atlases are never shared this way.
        if (clever_) {
            for (auto& atlas : atlases_) {
                if (atlas->file.empty() && atlas->width == width && atlas->height == height &&
                    TryPlace(shared, *atlas, startingScale_)) {
                    return;
                }
            }
        }
        // Each pass shrinks the frames further: starting at 1 with step 0.1 it tries 1, 0.9, 0.8
        // and so on until the scale reaches zero, and if nothing fits the effect stays unplaced.
        const float shrink = scaleStep > 0.0f ? scaleStep : 0.1f;
        for (float scale = startingScale_; scale > 0.0f; scale -= shrink) {
            auto atlas = std::make_unique<LibraryAtlas>(width, height, std::string(), step);
            // The trial runs on an atlas not yet in the list, so a failed pass queues nothing; the
            // create is queued before the frame loads, and the atlas must be in atlases_ before
            // TryPlace so IndexOf finds its index.
            if (TryPlaceWithoutChanges(shared, *atlas, scale)) {
                atlases_.push_back(std::move(atlas));
                QueueCreate(*atlases_.back());
                TryPlace(shared, *atlases_.back(), scale);
                return;
            }
        }
    }

    int NextChange(MAGIC_CHANGE_ATLAS* change) {
        if (change == nullptr || changes_.empty()) {
            return MAGIC_ERROR;
        }
        // The change is kept in current_ so the file and data pointers handed out stay valid until
        // the next call.
        current_ = std::move(changes_.front());
        changes_.pop_front();
        *change = current_.change;
        change->file = current_.file.empty() ? nullptr : current_.file.c_str();
        change->data = current_.data.empty() ? nullptr : current_.data.data();
        change->length = long(current_.data.size());
        return MAGIC_SUCCESS;
    }

    // Starts a walk over this emitter's lists from its first particle type; each call also resets
    // the particle position used by NextQuad.
    int FirstList(LoadedEmitter& emitter, MAGIC_RENDERING* rendering) {
        rendered_ = &emitter;
        renderedType_ = 0;
        return FindList(rendering);
    }
    int NextList(MAGIC_RENDERING* rendering) {
        ++renderedType_;
        return FindList(rendering);
    }
    int NextQuad(MAGIC_PARTICLE_VERTEXES* vertexes);

private:
    // Splits the path on '/' and matches each part in turn. For "a/b": "a" must be a folder in
    // start, then "b" is looked up inside it; a part after a non-folder entry fails, and an empty
    // part matches only an entry with an empty name.
    static const PtcEntry* FindEntry(const PtcFolder& start, const std::string& path) {
        const PtcFolder* folder = &start;
        const PtcEntry* found = nullptr;
        size_t begin = 0;
        while (begin <= path.size()) {
            const size_t end = std::min(path.find('/', begin), path.size());
            const std::string name = path.substr(begin, end - begin);
            if (folder == nullptr) {
                return nullptr;
            }
            found = nullptr;
            for (const PtcEntry& entry : folder->entries) {
                if (entry.name == name) {
                    found = &entry;
                    break;
                }
            }
            if (found == nullptr) {
                return nullptr;
            }
            folder = found->isFolder ? &found->folder : nullptr;
            begin = end + 1;
        }
        return found;
    }

    // A new emitter starts from the effect's start; a duplicate from its source's state.
    HM_EMITTER Add(std::shared_ptr<LoadedEffect> shared, const std::optional<MagicSimulation>& state) {
        const HM_EMITTER handle = nextEmitter_++;
        // A new emitter is built from the effect and restarted; a duplicate keeps its copied state
        // unrestarted. Both are seeded with their own handle, so no two emitters share a seed.
        MagicSimulation simulation = state ? *state : MagicSimulation(shared->effect, 0);
        simulation.SetSeed(uint32_t(handle));
        if (!state) {
            simulation.Restart();
        }
        emitters_.emplace(handle, LoadedEmitter{std::move(shared), std::move(simulation)});
        return handle;
    }

    void PlaceOnStaticAtlas(LoadedEffect& shared) {
        const PtcEmitter& effect = *shared.effect;
        LibraryAtlas* atlas = nullptr;
        // An atlas file already in use is reused, and when several share that name the last one
        // found wins.
        for (auto& candidate : atlases_) {
            if (candidate->file == effect.staticAtlas) {
                atlas = candidate.get();
            }
        }
        if (atlas == nullptr) {
            // The atlas takes its size from the effect's description, with no spacing since
            // nothing is packed into it.
            atlases_.push_back(
                std::make_unique<LibraryAtlas>(effect.atlasWidth, effect.atlasHeight, effect.staticAtlas, 0));
            atlas = atlases_.back().get();
            QueueCreate(*atlas);
        }
        ++atlas->users;
        shared.atlas = atlas;
        for (size_t t = 0; t < effect.types.size(); ++t) {
            for (const PtcFrame& frame : effect.types[t].frames) {
                // Frames sit where the ready-made image has them, so no load changes are queued.
                shared.frames[t].push_back(Place(*atlas, frame.x, frame.y, frame.width, frame.height));
            }
        }
    }

    static FramePlace Place(const LibraryAtlas& atlas, int x, int y, int width, int height) {
        const float w = float(atlas.width);
        const float h = float(atlas.height);
        // Texture coordinates are fractions of the atlas: in a 256 wide atlas, a frame at x 64
        // that is 32 wide spans u 0.25 to 0.375.
        return {float(x) / w, float(y) / h, float(x + width) / w, float(y + height) / h};
    }

    // Rounds to the nearest pixel, never below 1: a 30 pixel side at 0.5 becomes 15, a 1 pixel
    // side at 0.1 still becomes 1.
    static int Scaled(int side, float scale) { return std::max(1, int(float(side) * scale + 0.5f)); }

    // Places every frame of the effect on the atlas, or none.
    bool TryPlaceWithoutChanges(const LoadedEffect& shared, const LibraryAtlas& atlas, float scale) const {
        // Frames go in in the same order TryPlace uses, so a successful trial means the real
        // inserts will fit too.
        ShelfPacker trial = atlas.packer;
        for (const PtcParticleType& type : shared.effect->types) {
            for (const PtcFrame& frame : type.frames) {
                if (!trial.Insert(Scaled(frame.width, scale), Scaled(frame.height, scale))) {
                    return false;
                }
            }
        }
        return true;
    }

    bool TryPlace(LoadedEffect& shared, LibraryAtlas& atlas, float scale) {
        if (!TryPlaceWithoutChanges(shared, atlas, scale)) {
            return false;
        }
        const int index = IndexOf(&atlas);
        const auto& types = shared.effect->types;
        for (size_t t = 0; t < types.size(); ++t) {
            for (size_t f = 0; f < types[t].frames.size(); ++f) {
                const PtcFrame& frame = types[t].frames[f];
                const int width = Scaled(frame.width, scale);
                const int height = Scaled(frame.height, scale);
                // The trial on a copy has just fitted the same sizes in the same order, so this
                // insert finds a place.
                const ShelfPacker::Place place = *atlas.packer.Insert(width, height);
                shared.frames[t].push_back(Place(atlas, place.x, place.y, width, height));
                PendingChange load;
                load.change = {MAGIC_CHANGE_ATLAS_LOAD, index, place.x, place.y, width, height};
                // Each frame gets its own name from the effect name, type and frame, such as
                // "fire_0_2.png" for type 0, frame 2.
                load.file = shared.name + "_" + std::to_string(t) + "_" + std::to_string(f) + ".png";
                load.data = frame.image;
                changes_.push_back(std::move(load));
            }
        }
        ++atlas.users;
        shared.atlas = &atlas;
        shared.placedScale = scale;
        return true;
    }

    void QueueCreate(const LibraryAtlas& atlas) {
        PendingChange create;
        create.change = {MAGIC_CHANGE_ATLAS_CREATE, IndexOf(&atlas), 0, 0, atlas.width, atlas.height};
        create.file = atlas.file;
        changes_.push_back(std::move(create));
    }

    // The last user of an effect gives its frames back: an atlas nobody uses is
    // deleted; a filled atlas that others still use is made anew with their
    // frames only, so that its room is won back.
    void Release(LoadedEffect& shared) {
        LibraryAtlas* atlas = shared.atlas;
        if (atlas == nullptr) {
            return;
        }
        shared.atlas = nullptr;
        // Atlases that others still use stay; only the library's own atlases are repacked, since a
        // ready-made image cannot be changed.
        if (--atlas->users > 0) {
            if (atlas->file.empty()) {
                Rebuild(*atlas);
            }
            return;
        }
        Delete(*atlas);
    }

    void Rebuild(LibraryAtlas& atlas) {
        std::vector<LoadedEffect*> users;
        // Duplicates share one LoadedEffect, so each effect is collected once. The effect being
        // released is already unlinked from this atlas, so it is left out.
        for (auto& [handle, emitter] : emitters_) {
            LoadedEffect* effect = emitter.shared.get();
            if (effect->atlas == &atlas && std::find(users.begin(), users.end(), effect) == users.end()) {
                users.push_back(effect);
            }
        }
        // Copied first, because Delete destroys the atlas this reference names.
        const int width = atlas.width;
        const int height = atlas.height;
        const int spacing = atlas.spacing;
        Delete(atlas);
        atlases_.push_back(std::make_unique<LibraryAtlas>(width, height, std::string(), spacing));
        LibraryAtlas& fresh = *atlases_.back();
        QueueCreate(fresh);
        for (LoadedEffect* effect : users) {
            // Each user starts over with no frames; if it no longer fits at its former scale,
            // PlaceFrames makes it a new atlas of the same size, shrinking from the starting
            // scale.
            effect->atlas = nullptr;
            for (auto& frames : effect->frames) {
                frames.clear();
            }
            if (!TryPlace(*effect, fresh, effect->placedScale)) {
                PlaceFrames(*effect, width, height, spacing, 0.1f);
            }
        }
    }

    void Delete(LibraryAtlas& atlas) {
        // The index is taken before the erase, so the delete change names the atlas by its
        // position at that moment.
        const int index = IndexOf(&atlas);
        changes_.push_back({{MAGIC_CHANGE_ATLAS_DELETE, index}, {}, {}});
        atlases_.erase(atlases_.begin() + index);
    }

    int IndexOf(const LibraryAtlas* atlas) const {
        for (size_t i = 0; i < atlases_.size(); ++i) {
            if (atlases_[i].get() == atlas) {
                return int(i);
            }
        }
        // -1 for an atlas not in the list.
        return -1;
    }

    int FindList(MAGIC_RENDERING* rendering) {
        renderedParticle_ = 0;
        const LoadedEmitter* emitter = rendered_;
        // Types with no living particles are skipped; an emitter whose effect has no atlas gives
        // no lists at all.
        if (emitter != nullptr && emitter->shared->atlas != nullptr) {
            const auto& particles = emitter->simulation.GetParticles();
            for (; renderedType_ < particles.size(); ++renderedType_) {
                if (!particles[renderedType_].empty()) {
                    if (rendering != nullptr) {
                        rendering->count = int(particles[renderedType_].size());
                        rendering->texture_id = IndexOf(emitter->shared->atlas);
                        rendering->intense = emitter->shared->effect->types[renderedType_].intense ? 1 : 0;
                    }
                    return int(particles[renderedType_].size());
                }
            }
        }
        // When no list remains, the walk ends, so NextQuad returns an error until a new first list
        // is made.
        rendered_ = nullptr;
        if (rendering != nullptr) {
            *rendering = MAGIC_RENDERING();
        }
        return 0;
    }

    std::map<HM_FILE, OpenFile> files_;
    std::map<HM_EMITTER, LoadedEmitter> emitters_;
    HM_FILE nextFile_ = 1;
    HM_EMITTER nextEmitter_ = 1;
    unsigned nextId_ = 1;
    std::vector<std::unique_ptr<LibraryAtlas>> atlases_;
    std::deque<PendingChange> changes_;
    PendingChange current_;
    bool clever_ = false;
    float startingScale_ = 1.0f;
    const LoadedEmitter* rendered_ = nullptr;
    size_t renderedType_ = 0;
    size_t renderedParticle_ = 0;
};

// Builds one quad for the next particle of the current list and moves the particle position on;
// past the last particle it returns an error.
int Library::NextQuad(MAGIC_PARTICLE_VERTEXES* vertexes) {
    if (rendered_ == nullptr || vertexes == nullptr) {
        return MAGIC_ERROR;
    }
    const MagicSimulation& simulation = rendered_->simulation;
    const auto& particles = simulation.GetParticles()[renderedType_];
    if (renderedParticle_ >= particles.size()) {
        return MAGIC_ERROR;
    }
    const MagicParticle& p = particles[renderedParticle_++];
    const PtcParticleType& type = simulation.GetEffect().types[renderedType_];
    const auto& frames = rendered_->shared->frames[renderedType_];
    // The particle's age as a fraction of its life, capped at 1.
    const float f = std::min(p.age / p.life, 1.0f);
    // Half the side, scaled by the emitter: with scale 2, size 10 to 20 and f 0.5 this gives 0.5 *
    // 2 * 15 = 15.
    const float half = 0.5f * simulation.GetScale() * (type.sizeStart + (type.sizeEnd - type.sizeStart) * f);
    // Frames play over the particle's life: with 4 frames, f 0.6 picks frame 2, and f 1 would give
    // 4 but is clamped to the last, 3.
    const FramePlace& frame = frames[std::min(frames.size() - 1, size_t(f * float(frames.size())))];
    vertexes->corners[0] = {p.x - half, p.y - half, frame.u0, frame.v0};
    vertexes->corners[1] = {p.x + half, p.y - half, frame.u1, frame.v0};
    vertexes->corners[2] = {p.x + half, p.y + half, frame.u1, frame.v1};
    vertexes->corners[3] = {p.x - half, p.y + half, frame.u0, frame.v1};
    // Blends each colour channel from start to end and rounds: from 0 to 255 at f 0.5 gives 127.5
    // + 0.5, which is 128.
    auto channel = [&](int i) {
        return uint8_t(float(type.colorStart[i]) + (float(type.colorEnd[i]) - float(type.colorStart[i])) * f +
                       0.5f);
    };
    // Blue, green, red, alpha: see MAGIC_PARTICLE_VERTEXES.
    vertexes->color[0] = channel(2);
    vertexes->color[1] = channel(1);
    vertexes->color[2] = channel(0);
    vertexes->color[3] = channel(3);
    return MAGIC_SUCCESS;
}

// One library for the whole program, built on the first call.
Library& GetLibrary() {
    static Library library;
    return library;
}

// Runs the action on the emitter and reports success, or returns an error for an unknown handle
// without running it.
template <typename Action>
int WithEmitter(HM_EMITTER handle, Action action) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    if (emitter == nullptr) {
        return MAGIC_ERROR;
    }
    action(*emitter);
    return MAGIC_SUCCESS;
}

// Resumes at data->position and returns the next entry whose kind is in the type mask,
// MAGIC_FOLDER for folders and MAGIC_EMITTER for emitters; null when none remains.
const char* FindIn(const PtcFolder& folder, MAGIC_FIND_DATA* data) {
    for (; data->position < int(folder.entries.size()); ++data->position) {
        const PtcEntry& entry = folder.entries[size_t(data->position)];
        const int wanted = entry.isFolder ? MAGIC_FOLDER : MAGIC_EMITTER;
        if ((data->type & wanted) != 0) {
            // The position moves past the match before returning, so the next search starts after
            // it; the name points into the entry and lives as long as the file stays open.
            ++data->position;
            data->name = entry.name.c_str();
            data->animate = entry.isFolder ? 0 : 1;
            return data->name;
        }
    }
    data->name = nullptr;
    return nullptr;
}

}  // namespace

HM_FILE Magic_OpenFileInMemory(const char* data, size_t size) {
    return GetLibrary().Open(data, size);
}

int Magic_CloseFile(HM_FILE file) {
    return GetLibrary().Close(file);
}

int Magic_SetCurrentFolder(HM_FILE handle, const char* name) {
    OpenFile* file = GetLibrary().FindFile(handle);
    if (file == nullptr || name == nullptr) {
        return MAGIC_ERROR;
    }
    // ".." goes back one folder but never above the root.
    if (std::string(name) == "..") {
        if (file->folders.size() == 1) {
            return MAGIC_ERROR;
        }
        file->folders.pop_back();
        return MAGIC_SUCCESS;
    }
    for (const PtcEntry& entry : file->folders.back()->entries) {
        if (entry.isFolder && entry.name == name) {
            file->folders.push_back(&entry.folder);
            return MAGIC_SUCCESS;
        }
    }
    return MAGIC_ERROR;
}

const char* Magic_FindFirst(HM_FILE handle, MAGIC_FIND_DATA* data, int mode) {
    OpenFile* file = GetLibrary().FindFile(handle);
    if (file == nullptr || data == nullptr) {
        return nullptr;
    }
    // The mode becomes the mask FindIn matches against, and the search starts at the first entry
    // of the current folder.
    data->type = mode;
    data->position = 0;
    return FindIn(*file->folders.back(), data);
}

const char* Magic_FindNext(HM_FILE handle, MAGIC_FIND_DATA* data) {
    OpenFile* file = GetLibrary().FindFile(handle);
    if (file == nullptr || data == nullptr) {
        return nullptr;
    }
    return FindIn(*file->folders.back(), data);
}

HM_EMITTER Magic_LoadEmitter(HM_FILE handle, const char* path) {
    OpenFile* file = GetLibrary().FindFile(handle);
    return file == nullptr || path == nullptr ? 0 : GetLibrary().Load(*file, path);
}

int Magic_GetStaticAtlasCount(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    // An effect has either one ready-made atlas or none.
    return emitter != nullptr && !emitter->shared->effect->staticAtlas.empty() ? 1 : 0;
}

int Magic_GetStaticAtlas(HM_EMITTER handle, int index, MAGIC_STATIC_ATLAS* atlas) {
    if (index != 0 || atlas == nullptr || Magic_GetStaticAtlasCount(handle) != 1) {
        return MAGIC_ERROR;
    }
    // The count check has already found the emitter.
    const PtcEmitter& effect = *GetLibrary().FindEmitter(handle)->shared->effect;
    *atlas = {effect.staticAtlas.c_str(), effect.atlasWidth, effect.atlasHeight};
    return MAGIC_SUCCESS;
}

void Magic_SetCleverModeForAtlas(bool clever) {
    GetLibrary().SetCleverMode(clever);
}

void Magic_SetStartingScaleForAtlas(float scale) {
    GetLibrary().SetStartingScale(scale);
}

void Magic_CreateAtlasesForEmitters(int width, int height, int count, const HM_EMITTER* emitters, int step,
                                    float scaleStep) {
    // Effects are placed in array order, so earlier emitters get first pick of room on shared
    // atlases; unknown handles are skipped.
    for (int i = 0; emitters != nullptr && i < count; ++i) {
        LoadedEmitter* emitter = GetLibrary().FindEmitter(emitters[i]);
        if (emitter != nullptr) {
            GetLibrary().PlaceFrames(*emitter->shared, width, height, step, scaleStep);
        }
    }
}

int Magic_GetNextAtlasChange(MAGIC_CHANGE_ATLAS* change) {
    return GetLibrary().NextChange(change);
}

const char* Magic_GetEmitterName(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    return emitter == nullptr ? nullptr : emitter->shared->name.c_str();
}

HM_EMITTER Magic_DuplicateEmitter(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    return emitter == nullptr ? 0 : GetLibrary().Duplicate(*emitter);
}

int Magic_UnloadEmitter(HM_EMITTER handle) {
    return GetLibrary().Unload(handle);
}

unsigned Magic_GetEmitterID(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    return emitter == nullptr ? 0 : emitter->shared->id;
}

bool Magic_IsInterval1(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    return emitter != nullptr && emitter->simulation.IsInterval1();
}

bool Magic_InInterval(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    return emitter != nullptr && emitter->simulation.InInterval();
}

int Magic_EmitterToInterval1(HM_EMITTER handle, float speed, const char* file) {
    return WithEmitter(handle, [&](LoadedEmitter& emitter) {
        MagicSimulation& simulation = emitter.simulation;
        simulation.Restart();
        // Only interval emitters run: a state that loads from the file is used as it is, and
        // otherwise the simulation runs to the interval's start and saves its state when a file is
        // named.
        if (!simulation.IsInterval1() || (file != nullptr && simulation.LoadState(file))) {
            return;
        }
        simulation.RunToIntervalStart(speed);
        if (file != nullptr) {
            simulation.SaveState(file);
        }
    });
}

int Magic_Restart(HM_EMITTER handle) {
    return WithEmitter(handle, [](LoadedEmitter& emitter) { emitter.simulation.Restart(); });
}

int Magic_Stop(HM_EMITTER handle) {
    return WithEmitter(handle, [](LoadedEmitter& emitter) { emitter.simulation.Stop(); });
}

bool Magic_IsInterrupt(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    return emitter != nullptr && emitter->simulation.IsInterrupted();
}

int Magic_SetInterrupt(HM_EMITTER handle, bool interrupt) {
    return WithEmitter(handle, [&](LoadedEmitter& emitter) { emitter.simulation.SetInterrupt(interrupt); });
}

bool Magic_Update(HM_EMITTER handle, double milliseconds) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    // Milliseconds are turned into seconds; a non-finite time updates nothing and gives false.
    return emitter != nullptr && std::isfinite(milliseconds) &&
           emitter->simulation.Update(milliseconds / 1000.0);
}

int Magic_SetEmitterPosition(HM_EMITTER handle, const MAGIC_POSITION* position) {
    if (position == nullptr) {
        return MAGIC_ERROR;
    }
    return WithEmitter(
        handle, [&](LoadedEmitter& emitter) { emitter.simulation.SetPosition(position->x, position->y); });
}

float Magic_GetScale(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    return emitter == nullptr ? 0.0f : emitter->simulation.GetScale();
}

int Magic_SetScale(HM_EMITTER handle, float scale) {
    if (!std::isfinite(scale)) {
        return MAGIC_ERROR;
    }
    return WithEmitter(handle, [&](LoadedEmitter& emitter) { emitter.simulation.SetScale(scale); });
}

int Magic_GetLoopMode(HM_EMITTER handle) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    return emitter == nullptr ? 0 : emitter->simulation.GetLoopMode();
}

int Magic_SetLoopMode(HM_EMITTER handle, int mode) {
    // Only modes from kPtcLoopOnce to kPtcLoopForever are taken.
    if (mode < kPtcLoopOnce || mode > kPtcLoopForever) {
        return MAGIC_ERROR;
    }
    return WithEmitter(handle, [&](LoadedEmitter& emitter) { emitter.simulation.SetLoopMode(mode); });
}

int Magic_SetEmitterDirectionMode(HM_EMITTER handle, int mode) {
    // Only mode 0 is accepted, and nothing is stored for it.
    return mode == 0 && GetLibrary().FindEmitter(handle) != nullptr ? MAGIC_SUCCESS : MAGIC_ERROR;
}

int Magic_SetEmitterDirection(HM_EMITTER handle, const float* angle) {
    if (angle == nullptr || !std::isfinite(*angle)) {
        return MAGIC_ERROR;
    }
    return WithEmitter(handle, [&](LoadedEmitter& emitter) { emitter.simulation.SetDirection(*angle); });
}

int Magic_CreateFirstRenderedParticlesList(HM_EMITTER handle, MAGIC_RENDERING* rendering) {
    LoadedEmitter* emitter = GetLibrary().FindEmitter(handle);
    // An unknown handle gives an empty list and zero, and leaves any walk in progress as it was.
    if (emitter == nullptr) {
        if (rendering != nullptr) {
            *rendering = MAGIC_RENDERING();
        }
        return 0;
    }
    return GetLibrary().FirstList(*emitter, rendering);
}

int Magic_CreateNextRenderedParticlesList(MAGIC_RENDERING* rendering) {
    return GetLibrary().NextList(rendering);
}

int Magic_GetNextParticleVertexes(MAGIC_PARTICLE_VERTEXES* vertexes) {
    return GetLibrary().NextQuad(vertexes);
}

}  // namespace host::particles
