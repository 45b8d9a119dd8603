#pragma once

#include <cstddef>
#include <cstdint>

// The second particle library: a function family over handles of open effect
// files and loaded emitters. Everything runs on one thread. The effect files are
// ".ptc" files (docs/ptc-format.md); the pictures of their particles are PNG
// frames that the library packs into atlases, or rectangles of ready-made atlas
// images. The library does not draw or decode images: it reports atlas changes
// (create, delete, load a frame, clean) for the host to carry out, and hands the
// host the corners of each particle quad.
namespace host::particles {

using HM_FILE = int;     // 0: none
using HM_EMITTER = int;  // 0: none

inline constexpr int MAGIC_SUCCESS = -1;
inline constexpr int MAGIC_ERROR = -2;

// Search modes of Magic_FindFirst.
inline constexpr int MAGIC_FOLDER = 1;
inline constexpr int MAGIC_EMITTER = 2;
inline constexpr int MAGIC_FOLDER_AND_EMITTER = 3;

struct MAGIC_FIND_DATA {
    int type = 0;                // the search mode
    const char* name = nullptr;  // the entry found
    int animate = 0;             // 0 for a folder, 1 for an emitter
    int position = 0;            // where the search goes on
};

// Atlas change kinds.
inline constexpr int MAGIC_CHANGE_ATLAS_CREATE = 0;
inline constexpr int MAGIC_CHANGE_ATLAS_DELETE = 1;
inline constexpr int MAGIC_CHANGE_ATLAS_LOAD = 2;
inline constexpr int MAGIC_CHANGE_ATLAS_CLEAN =
    3;  // not sent: freed room is won back by making the atlas anew

// One atlas change. Atlas indices count the atlases in the order of their
// creation changes, less the deleted ones, as the host applies the changes in
// turn. The texts and bytes stay valid until the next call of the library.
struct MAGIC_CHANGE_ATLAS {
    int type = 0;
    int index = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const char* file = nullptr;  // create: a ready-made atlas image or none; load: the frame's name
    const char* data = nullptr;  // load: the frame's PNG bytes
    long length = 0;
};

struct MAGIC_STATIC_ATLAS {
    const char* file = nullptr;
    int width = 0;
    int height = 0;
};

struct MAGIC_POSITION {
    float x = 0.0f;
    float y = 0.0f;
};

// One list of particles to draw: all of one atlas and one blending.
struct MAGIC_RENDERING {
    int count = 0;       // particles in the list; 0 when no list is left
    int texture_id = 0;  // the atlas index
    int intense = 0;     // 1: additive blending
};

// The quad of one particle: the corners top-left, top-right, bottom-right,
// bottom-left, and its colour as the bytes blue, green, red, alpha (c0 to c3),
// so that the word c2 | c1 << 8 | c0 << 16 | c3 << 24 lies in memory as red,
// green, blue, alpha.
struct MAGIC_PARTICLE_VERTEXES {
    struct Corner {
        float x;
        float y;
        float u;
        float v;
    };
    Corner corners[4];
    uint8_t color[4];
};

// Files. The bytes are copied; the file's emitters may be loaded until it is closed.
HM_FILE Magic_OpenFileInMemory(const char* data, size_t size);
int Magic_CloseFile(HM_FILE file);
// Enters a folder of the current folder; ".." goes back up.
int Magic_SetCurrentFolder(HM_FILE file, const char* name);
// The first and next entries of the current folder, or null at the end.
const char* Magic_FindFirst(HM_FILE file, MAGIC_FIND_DATA* data, int mode);
const char* Magic_FindNext(HM_FILE file, MAGIC_FIND_DATA* data);
// An emitter by its path from the current folder ("name" or "folder/name"); 0 when there is none.
HM_EMITTER Magic_LoadEmitter(HM_FILE file, const char* path);

// Atlases.
int Magic_GetStaticAtlasCount(HM_EMITTER emitter);
int Magic_GetStaticAtlas(HM_EMITTER emitter, int index, MAGIC_STATIC_ATLAS* atlas);
// Clever mode puts the frames of new emitters into the free room of existing atlases first.
void Magic_SetCleverModeForAtlas(bool clever);
void Magic_SetStartingScaleForAtlas(float scale);
// Places the frames of the emitters not placed yet; step is the room between
// frames in pixels; frames that do not fit an empty atlas shrink by scaleStep.
void Magic_CreateAtlasesForEmitters(int width, int height, int count, const HM_EMITTER* emitters, int step,
                                    float scaleStep);
// MAGIC_SUCCESS while a change was returned, MAGIC_ERROR when none is left.
int Magic_GetNextAtlasChange(MAGIC_CHANGE_ATLAS* change);

// Emitters.
const char* Magic_GetEmitterName(HM_EMITTER emitter);
HM_EMITTER Magic_DuplicateEmitter(HM_EMITTER emitter);
int Magic_UnloadEmitter(HM_EMITTER emitter);
// Shared by an emitter and its duplicates.
unsigned Magic_GetEmitterID(HM_EMITTER emitter);
bool Magic_IsInterval1(HM_EMITTER emitter);
bool Magic_InInterval(HM_EMITTER emitter);
// Restarts the emitter at the start of its first interval. With a file name the
// state there is read when the file holds one, else computed and stored in a
// new file (created only when no file of that name exists).
int Magic_EmitterToInterval1(HM_EMITTER emitter, float speed, const char* file);
int Magic_Restart(HM_EMITTER emitter);
int Magic_Stop(HM_EMITTER emitter);
bool Magic_IsInterrupt(HM_EMITTER emitter);
int Magic_SetInterrupt(HM_EMITTER emitter, bool interrupt);
// Advances by milliseconds; false when the effect has ended.
bool Magic_Update(HM_EMITTER emitter, double milliseconds);
int Magic_SetEmitterPosition(HM_EMITTER emitter, const MAGIC_POSITION* position);
float Magic_GetScale(HM_EMITTER emitter);
int Magic_SetScale(HM_EMITTER emitter, float scale);
// 0 once, 1 repeat, 2 forever.
int Magic_GetLoopMode(HM_EMITTER emitter);
int Magic_SetLoopMode(HM_EMITTER emitter, int mode);
// Mode 0: the angle (degrees) turns every particle type's direction.
int Magic_SetEmitterDirectionMode(HM_EMITTER emitter, int mode);
int Magic_SetEmitterDirection(HM_EMITTER emitter, const float* angle);

// Drawing: the first list of the emitter's particles, then the next ones; each
// returns the list's particle count (0: no list left). Each particle of the
// current list is taken with Magic_GetNextParticleVertexes (MAGIC_ERROR past its end).
int Magic_CreateFirstRenderedParticlesList(HM_EMITTER emitter, MAGIC_RENDERING* rendering);
int Magic_CreateNextRenderedParticlesList(MAGIC_RENDERING* rendering);
int Magic_GetNextParticleVertexes(MAGIC_PARTICLE_VERTEXES* vertexes);

}  // namespace host::particles
