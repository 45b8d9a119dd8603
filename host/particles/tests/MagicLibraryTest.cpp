/*
 * Tests the Magic particle API on ".ptc" files written in memory. It covers folder walks and path
 * loads, atlas change events, static atlases, quad geometry and colour, effect lifetime and loop
 * modes, huge steps, the particle-bound warning, duplicates, and start states stored in files. The
 * fixture records every file it opens and every emitter it loads so that TearDown releases them.
 * It also drains the atlas change queue before and after each test, so a test sees only the
 * changes it causes. TakeChanges and Render turn the library's iterators into vectors that tests
 * compare.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "host/particles/MagicParticles.h"
#include "host/particles/MagicSimulation.h"
#include "host/particles/testing/PtcSamples.h"

namespace host::particles {
namespace {

using kol::testing::EmitterEntry;
using kol::testing::FolderEntry;
using kol::testing::SampleEmitter;
using kol::testing::SampleType;

struct Change {
    int type;
    int index;
    int x;
    int y;
    int width;
    int height;
    std::string file;
    std::string data;
};

// A null file name becomes "", and a null data pointer becomes empty. The data is taken as length
// bytes, so it may hold zeros.
std::vector<Change> TakeChanges() {
    std::vector<Change> changes;
    MAGIC_CHANGE_ATLAS change;
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
        changes.push_back({change.type, change.index, change.x, change.y, change.width, change.height,
                           change.file ? change.file : "",
                           std::string(change.data ? change.data : "", size_t(change.length))});
    }
    return changes;
}

struct Quad {
    MAGIC_PARTICLE_VERTEXES vertexes;
};

// Every list of the emitter: its atlas index, intense flag and quads.
struct RenderedList {
    int atlas;
    int intense;
    std::vector<MAGIC_PARTICLE_VERTEXES> quads;
};

// The quad count each list reports is checked against the quads actually drained, and the walk
// stops at the first count of 0 or less.
std::vector<RenderedList> Render(HM_EMITTER emitter) {
    std::vector<RenderedList> lists;
    MAGIC_RENDERING rendering;
    for (int count = Magic_CreateFirstRenderedParticlesList(emitter, &rendering); count > 0;
         count = Magic_CreateNextRenderedParticlesList(&rendering)) {
        RenderedList list{rendering.texture_id, rendering.intense, {}};
        MAGIC_PARTICLE_VERTEXES quad;
        while (Magic_GetNextParticleVertexes(&quad) == MAGIC_SUCCESS) {
            list.quads.push_back(quad);
        }
        EXPECT_EQ(int(list.quads.size()), count);
        lists.push_back(list);
    }
    return lists;
}

class MagicLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drains any changes left behind, then resets the atlas settings. These take no handle, so
        // each test must start from the same values.
        TakeChanges();
        Magic_SetCleverModeForAtlas(false);
        Magic_SetStartingScaleForAtlas(1.0f);
    }
    void TearDown() override {
        // Emitters are unloaded before files are closed, and the changes this causes are drained
        // so they do not reach the next test.
        for (HM_EMITTER emitter : emitters_) {
            Magic_UnloadEmitter(emitter);
        }
        for (HM_FILE file : files_) {
            Magic_CloseFile(file);
        }
        TakeChanges();
    }

    HM_FILE Open(const std::vector<PtcEntry>& entries) {
        PtcFolder root;
        root.entries = entries;
        // bytes ends with this call, so the file is used after its source buffer is gone. A
        // rejected file is still recorded.
        const std::string bytes = WritePtcFile(root);
        const HM_FILE file = Magic_OpenFileInMemory(bytes.data(), bytes.size());
        files_.push_back(file);
        return file;
    }
    HM_EMITTER Load(HM_FILE file, const std::string& path) {
        const HM_EMITTER emitter = Magic_LoadEmitter(file, path.c_str());
        emitters_.push_back(emitter);
        return emitter;
    }
    // Opens a file holding the single root emitter "E" and loads it.
    HM_EMITTER LoadOne(const PtcEmitter& emitter) { return Load(Open({EmitterEntry("E", emitter)}), "E"); }
    void Unload(HM_EMITTER emitter) {
        EXPECT_EQ(Magic_UnloadEmitter(emitter), MAGIC_SUCCESS);
        // Dropping the handle keeps TearDown from unloading it twice.
        std::erase(emitters_, emitter);
    }

    std::vector<HM_FILE> files_;
    std::vector<HM_EMITTER> emitters_;
};

TEST_F(MagicLibraryTest, WalksFoldersAndLoadsEmittersByPath) {
    const PtcEmitter e = SampleEmitter(SampleType(1.0f, 1.0f, {1, 2, 3, 4}));
    const HM_FILE file =
        Open({EmitterEntry("A", e), FolderEntry("F", {EmitterEntry("B", e)}), EmitterEntry("C", e)});
    ASSERT_NE(file, 0);

    MAGIC_FIND_DATA find;
    std::vector<std::pair<std::string, int>> found;
    for (const char* name = Magic_FindFirst(file, &find, MAGIC_FOLDER_AND_EMITTER); name != nullptr;
         name = Magic_FindNext(file, &find)) {
        found.push_back({name, find.animate});
    }
    // Entries come back in file order, with animate 1 for emitters and 0 for folders; MAGIC_FOLDER
    // lists only folders.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, int>>{{"A", 1}, {"F", 0}, {"C", 1}}));
    EXPECT_STREQ(Magic_FindFirst(file, &find, MAGIC_FOLDER), "F");
    EXPECT_EQ(Magic_FindNext(file, &find), nullptr);

    // ".." fails at the root, and an emitter's name cannot be entered as a folder.
    EXPECT_EQ(Magic_SetCurrentFolder(file, ".."), MAGIC_ERROR);
    EXPECT_EQ(Magic_SetCurrentFolder(file, "A"), MAGIC_ERROR);
    ASSERT_EQ(Magic_SetCurrentFolder(file, "F"), MAGIC_SUCCESS);
    EXPECT_STREQ(Magic_FindFirst(file, &find, MAGIC_FOLDER_AND_EMITTER), "B");
    const HM_EMITTER inner = Load(file, "B");
    EXPECT_STREQ(Magic_GetEmitterName(inner), "B");
    ASSERT_EQ(Magic_SetCurrentFolder(file, ".."), MAGIC_SUCCESS);

    const HM_EMITTER byPath = Load(file, "F/B");
    EXPECT_NE(byPath, 0);
    // Loading by path from the root gives an emitter whose ID differs from the one loaded inside
    // F.
    EXPECT_NE(Magic_GetEmitterID(byPath), Magic_GetEmitterID(inner));
    EXPECT_EQ(Magic_LoadEmitter(file, "F"), 0);
    // B is reachable only inside F, and folders, paths through an emitter and empty paths load
    // nothing.
    EXPECT_EQ(Magic_LoadEmitter(file, "B"), 0);
    EXPECT_EQ(Magic_LoadEmitter(file, "A/x"), 0);
    EXPECT_EQ(Magic_LoadEmitter(file, ""), 0);

    EXPECT_EQ(Magic_OpenFileInMemory("KPTC", 4), 0);
    EXPECT_EQ(Magic_OpenFileInMemory(nullptr, 0), 0);
    EXPECT_EQ(Magic_GetEmitterName(12345678), nullptr);
}

TEST_F(MagicLibraryTest, PackedFramesBecomeAtlasChangesWithTheirBytes) {
    PtcEmitter twoFrames = SampleEmitter(SampleType(1.0f, 1.0f, {255, 0, 0, 255}, 2, 16));
    PtcEmitter big = SampleEmitter(SampleType(1.0f, 1.0f, {0, 255, 0, 255}, 1, 100));
    const HM_FILE file = Open({EmitterEntry("Two", twoFrames), EmitterEntry("Big", big)});
    const HM_EMITTER handles[] = {Load(file, "Two"), Load(file, "Big")};
    // Loading alone raises no atlas changes; they come only from creating atlases.
    EXPECT_TRUE(TakeChanges().empty());

    Magic_CreateAtlasesForEmitters(64, 64, 2, handles, 1, 0.1f);
    const std::vector<Change> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0].type, MAGIC_CHANGE_ATLAS_CREATE);
    EXPECT_EQ(changes[0].index, 0);
    EXPECT_EQ(changes[0].width, 64);
    EXPECT_EQ(changes[0].file, "");
    EXPECT_EQ(changes[1].type, MAGIC_CHANGE_ATLAS_LOAD);
    EXPECT_EQ(changes[1].index, 0);
    EXPECT_EQ(changes[1].x, 0);
    // The second 16-pixel frame sits at x 17, one pixel past the first.
    EXPECT_EQ(changes[2].x, 17);
    EXPECT_EQ(changes[2].width, 16);
    EXPECT_EQ(changes[1].data, twoFrames.types[0].frames[0].image);
    EXPECT_EQ(changes[1].file, "Two_0_0.png");
    // The big frame shrinks in steps of 0.1 until it fits an empty atlas of its own.
    EXPECT_EQ(changes[3].type, MAGIC_CHANGE_ATLAS_CREATE);
    EXPECT_EQ(changes[3].index, 1);
    EXPECT_EQ(changes[4].index, 1);
    // At scale 1, 0.9, 0.8 and 0.7 the frame is 100, 90, 80 and 70 pixels wide, all above 64; at
    // 0.6 it is 60 and fits.
    EXPECT_EQ(changes[4].width, 60);
    EXPECT_EQ(changes[4].data, big.types[0].frames[0].image);

    // Placed emitters are not placed again.
    Magic_CreateAtlasesForEmitters(64, 64, 2, handles, 1, 0.1f);
    EXPECT_TRUE(TakeChanges().empty());

    // The first atlas goes with its only emitter; the second becomes index 0.
    Unload(handles[0]);
    const std::vector<Change> deleted = TakeChanges();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].type, MAGIC_CHANGE_ATLAS_DELETE);
    EXPECT_EQ(deleted[0].index, 0);
    // A 1500 ms step lets the one-a-second type emit before rendering.
    ASSERT_TRUE(Magic_Update(handles[1], 1500.0));
    const auto lists = Render(handles[1]);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].atlas, 0);
}

TEST_F(MagicLibraryTest, CleverModeFillsExistingAtlasesFirst) {
    Magic_SetCleverModeForAtlas(true);
    const PtcEmitter e = SampleEmitter(SampleType(1.0f, 1.0f, {1, 2, 3, 4}, 1, 16));
    const HM_FILE file = Open({EmitterEntry("A", e), EmitterEntry("B", e)});
    const HM_EMITTER a = Load(file, "A");
    const HM_EMITTER b = Load(file, "B");
    Magic_CreateAtlasesForEmitters(64, 64, 1, &a, 1, 0.1f);
    ASSERT_EQ(TakeChanges().size(), 2u);
    // In clever mode B's frame joins atlas 0 at x 17 beside A's, and no new atlas is created.
    Magic_CreateAtlasesForEmitters(64, 64, 1, &b, 1, 0.1f);
    const std::vector<Change> changes = TakeChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].type, MAGIC_CHANGE_ATLAS_LOAD);
    EXPECT_EQ(changes[0].x, 17);

    // The shared atlas is made anew with the frames still in use.
    Unload(a);
    const std::vector<Change> rebuilt = TakeChanges();
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ(rebuilt[0].type, MAGIC_CHANGE_ATLAS_DELETE);
    EXPECT_EQ(rebuilt[0].index, 0);
    EXPECT_EQ(rebuilt[1].type, MAGIC_CHANGE_ATLAS_CREATE);
    EXPECT_EQ(rebuilt[1].index, 0);
    EXPECT_EQ(rebuilt[2].type, MAGIC_CHANGE_ATLAS_LOAD);
    EXPECT_EQ(rebuilt[2].x, 0);
    EXPECT_EQ(rebuilt[2].file, "B_0_0.png");
    ASSERT_TRUE(Magic_Update(b, 1500.0));
    const auto lists = Render(b);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].atlas, 0);
    // u of 0 shows that B's frame moved to the rebuilt atlas's left edge.
    EXPECT_FLOAT_EQ(lists[0].quads[0].corners[0].u, 0.0f);
}

TEST_F(MagicLibraryTest, StaticAtlasesAreCreatedOnceWithTheirNameAndDeletedWithTheLastUser) {
    PtcEmitter e = SampleEmitter(SampleType(10.0f, 1.0f, {1, 2, 3, 4}));
    e.staticAtlas = "sparks.png";
    e.atlasWidth = 128;
    e.atlasHeight = 64;
    e.types[0].frames[0] = {32, 16, 32, 16, {}};
    const HM_FILE file = Open({EmitterEntry("A", e), EmitterEntry("B", e)});
    const HM_EMITTER a = Load(file, "A");
    const HM_EMITTER b = Load(file, "B");
    // The shared static atlas is created once, while loading and before any call to create
    // atlases, and it raises no load events.
    const std::vector<Change> created = TakeChanges();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].type, MAGIC_CHANGE_ATLAS_CREATE);
    EXPECT_EQ(created[0].file, "sparks.png");
    EXPECT_EQ(created[0].width, 128);
    EXPECT_EQ(created[0].height, 64);
    EXPECT_EQ(Magic_GetStaticAtlasCount(a), 1);
    MAGIC_STATIC_ATLAS atlas;
    ASSERT_EQ(Magic_GetStaticAtlas(a, 0, &atlas), MAGIC_SUCCESS);
    EXPECT_STREQ(atlas.file, "sparks.png");
    EXPECT_EQ(Magic_GetStaticAtlas(a, 1, &atlas), MAGIC_ERROR);

    ASSERT_TRUE(Magic_Update(a, 150.0));
    const auto lists = Render(a);
    ASSERT_EQ(lists.size(), 1u);
    const auto& corners = lists[0].quads[0].corners;
    // The cell at (32, 16), 32 x 16 on a 128 x 64 atlas, gives u 32 / 128 = 0.25 and v 16 / 64 =
    // 0.25; the far corner is 64 / 128 = 0.5 and 32 / 64 = 0.5.
    EXPECT_FLOAT_EQ(corners[0].u, 0.25f);
    EXPECT_FLOAT_EQ(corners[0].v, 0.25f);
    EXPECT_FLOAT_EQ(corners[2].u, 0.5f);
    EXPECT_FLOAT_EQ(corners[2].v, 0.5f);

    Unload(a);
    // B still uses the atlas, so unloading A deletes nothing.
    EXPECT_TRUE(TakeChanges().empty());
    Unload(b);
    const std::vector<Change> deleted = TakeChanges();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].type, MAGIC_CHANGE_ATLAS_DELETE);
}

TEST_F(MagicLibraryTest, QuadsCarryPositionScaleAndColourAsBlueGreenRedAlpha) {
    PtcParticleType type = SampleType(10.0f, 1.0f, {255, 0, 0, 128});
    type.sizeStart = 10.0f;
    type.sizeEnd = 10.0f;
    PtcParticleType second = SampleType(10.0f, 1.0f, {0, 0, 255, 255});
    second.intense = true;
    PtcEmitter e = SampleEmitter(type);
    e.types.push_back(second);
    const HM_EMITTER emitter = LoadOne(e);
    Magic_CreateAtlasesForEmitters(64, 64, 1, &emitter, 1, 0.1f);
    TakeChanges();
    const MAGIC_POSITION position{100.0f, 50.0f};
    Magic_SetEmitterPosition(emitter, &position);
    Magic_SetScale(emitter, 2.0f);
    EXPECT_FLOAT_EQ(Magic_GetScale(emitter), 2.0f);
    // At 10 a second, a 100 ms step makes one particle of each type.
    ASSERT_TRUE(Magic_Update(emitter, 100.0));

    const auto lists = Render(emitter);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].intense, 0);
    EXPECT_EQ(lists[1].intense, 1);
    ASSERT_EQ(lists[0].quads.size(), 1u);
    const MAGIC_PARTICLE_VERTEXES& quad = lists[0].quads[0];
    // Size 10 at scale 2 is 20 wide around (100, 50), so x runs from 90 to 110 and y from 40 to
    // 60, corner by corner clockwise from top left.
    const float expected[4][2] = {{90, 40}, {110, 40}, {110, 60}, {90, 60}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad.corners[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quad.corners[i].y, expected[i][1]) << i;
    }
    // Red {255, 0, 0, 128} comes out with blue first and red third, while alpha stays last.
    EXPECT_EQ(quad.color[0], 0);
    EXPECT_EQ(quad.color[1], 0);
    EXPECT_EQ(quad.color[2], 255);
    EXPECT_EQ(quad.color[3], 128);
    EXPECT_EQ(lists[1].quads[0].color[0], 255);
    EXPECT_EQ(lists[1].quads[0].color[2], 0);
    EXPECT_EQ(Magic_GetNextParticleVertexes(nullptr), MAGIC_ERROR);
}

TEST_F(MagicLibraryTest, AnEffectEndsWhenEmissionIsOverAndItsParticlesHaveDied) {
    const HM_EMITTER emitter = LoadOne(SampleEmitter(SampleType(10.0f, 0.5f, {1, 1, 1, 1}), 1.0f));
    auto particleCount = [&] {
        MAGIC_RENDERING rendering;
        return Magic_CreateFirstRenderedParticlesList(emitter, &rendering);
    };
    Magic_CreateAtlasesForEmitters(64, 64, 1, &emitter, 1, 0.1f);
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(Magic_Update(emitter, 100.0)) << step;
    }
    // Ten 100 ms steps cover the 1 s duration; with a life of 0.5 s, only the last 0.5 s of births
    // at 10 a second are alive, which is 5.
    EXPECT_EQ(particleCount(), 5);
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(Magic_Update(emitter, 100.0)) << step;
    }
    // The last births end their 0.5 s life after four more steps; at the fifth nothing is left,
    // and Update returns false.
    EXPECT_FALSE(Magic_Update(emitter, 100.0));
    EXPECT_EQ(particleCount(), 0);

    for (int mode : {kPtcLoopRepeat, kPtcLoopForever}) {
        Magic_Restart(emitter);
        ASSERT_EQ(Magic_SetLoopMode(emitter, mode), MAGIC_SUCCESS);
        EXPECT_EQ(Magic_GetLoopMode(emitter), mode);
        // Fifty steps, or 5 s, run well past the 1 s duration, yet both looping modes keep
        // running.
        for (int step = 0; step < 50; ++step) {
            ASSERT_TRUE(Magic_Update(emitter, 100.0)) << mode << " " << step;
        }
        EXPECT_GT(particleCount(), 0);
    }
    // A loop mode of 3 is rejected.
    EXPECT_EQ(Magic_SetLoopMode(emitter, 3), MAGIC_ERROR);

    // Interrupted: living particles finish, nothing new is made.
    Magic_SetInterrupt(emitter, true);
    EXPECT_TRUE(Magic_IsInterrupt(emitter));
    EXPECT_TRUE(Magic_Update(emitter, 100.0));
    const int living = particleCount();
    EXPECT_GT(living, 0);
    EXPECT_TRUE(Magic_Update(emitter, 100.0));
    EXPECT_LT(particleCount(), living);
    // By the sixth step after the interrupt, every particle made before it has outlived its 0.5 s
    // life.
    for (int step = 0; step < 3; ++step) {
        Magic_Update(emitter, 100.0);
    }
    EXPECT_FALSE(Magic_Update(emitter, 100.0));
    Magic_Restart(emitter);
    // Restart clears the interrupt.
    EXPECT_FALSE(Magic_IsInterrupt(emitter));
}

TEST_F(MagicLibraryTest, HugeStepsStayBoundedAndFinite) {
    PtcEmitter e = SampleEmitter(SampleType(50000.0f, 2.0f, {1, 1, 1, 1}), 10.0f);
    e.types[0].speed = 100000.0f;
    e.loopMode = kPtcLoopForever;
    const HM_EMITTER emitter = LoadOne(e);
    Magic_CreateAtlasesForEmitters(64, 64, 1, &emitter, 1, 0.1f);
    // Steps of 1e12 and 1e300 ms must neither run away nor overflow; the last 1 ms step is an
    // ordinary step after them.
    for (double milliseconds : {1e12, 1e300, 1.0}) {
        EXPECT_TRUE(Magic_Update(emitter, milliseconds));
    }
    const auto lists = Render(emitter);
    ASSERT_EQ(lists.size(), 1u);
    // With speed 100000 the count must still stay within the bound, and positions must stay
    // finite.
    EXPECT_LE(lists[0].quads.size(), MagicSimulation::kMaxLivingParticles);
    EXPECT_TRUE(std::isfinite(lists[0].quads[0].corners[2].x));
}

// The warning names the emitter only when its types ask for more living
// particles than an emitter keeps.
TEST_F(MagicLibraryTest, AnEmitterAskingForMoreParticlesThanTheBoundIsLogged) {
    // The expected count is rate times life summed over types. For example, 100000 * 1 = 100000,
    // and 5000 * 1 + 2000 * 2 = 9000, both over 8192, while 4096 * 2 = 8192 equals the bound and
    // is not reported.
    const struct {
        const char* what;
        std::vector<PtcParticleType> types;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a flood",
         {SampleType(100000.0f, 1.0f, {1, 1, 1, 1})},
         {"The particle emitter \"E\" keeps about 100000 particles alive; at most 8192 live, and its "
          "emission "
          "waits while they do."}},
        {"two types together beyond it",
         {SampleType(5000.0f, 1.0f, {1, 1, 1, 1}), SampleType(2000.0f, 2.0f, {1, 1, 1, 1})},
         {"The particle emitter \"E\" keeps about 9000 particles alive; at most 8192 live, and its emission "
          "waits "
          "while they do."}},
        {"within the bound", {SampleType(4096.0f, 2.0f, {1, 1, 1, 1})}, {}},
    };
    for (const auto& c : cases) {
        PtcEmitter emitter = SampleEmitter(c.types.front());
        emitter.types = c.types;
        // A new capture for each case, so each case compares only its own entries.
        const kol::testing::CapturingLogBackend log;
        ASSERT_NE(LoadOne(emitter), 0) << c.what;
        std::vector<std::string> warnings;
        for (const auto& entry : log.Entries()) {
            // Only warnings and above are compared, so lower messages do not affect the result.
            if (entry.severity >= kol::LogSeverityWarning) {
                warnings.push_back(entry.message);
            }
        }
        EXPECT_EQ(warnings, c.warnings) << c.what;
    }
}

TEST_F(MagicLibraryTest, DuplicatesShareIdAndFramesAndOutliveTheirSource) {
    const HM_EMITTER source = LoadOne(SampleEmitter(SampleType(10.0f, 1.0f, {1, 1, 1, 1})));
    Magic_CreateAtlasesForEmitters(64, 64, 1, &source, 1, 0.1f);
    TakeChanges();
    const HM_EMITTER copy = Magic_DuplicateEmitter(source);
    // The copy is recorded by hand because Load did not make it.
    emitters_.push_back(copy);
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, source);
    EXPECT_EQ(Magic_GetEmitterID(copy), Magic_GetEmitterID(source));
    EXPECT_STREQ(Magic_GetEmitterName(copy), "E");
    // The copy shares the frames, so unloading the source deletes no atlas; the last unload
    // deletes the one atlas.
    Unload(source);
    EXPECT_TRUE(TakeChanges().empty());
    ASSERT_TRUE(Magic_Update(copy, 200.0));
    EXPECT_EQ(Render(copy).size(), 1u);
    Unload(copy);
    EXPECT_EQ(TakeChanges().size(), 1u);
}

class MagicIntervalTest : public MagicLibraryTest {
protected:
    // Speed and a spread of 90 make positions depend on the seed, and the interval starts 1 s in.
    HM_EMITTER LoadLate() {
        PtcEmitter e = SampleEmitter(SampleType(20.0f, 2.0f, {1, 1, 1, 1}), 5.0f);
        e.types[0].speed = 30.0f;
        e.types[0].spread = 90.0f;
        e.intervalStart = 1.0f;
        const HM_EMITTER emitter = LoadOne(e);
        Magic_CreateAtlasesForEmitters(64, 64, 1, &emitter, 1, 0.1f);
        TakeChanges();
        return emitter;
    }
    // Two floats per quad: the first corner's x and y.
    static std::vector<float> Corners(HM_EMITTER emitter) {
        std::vector<float> xs;
        for (const auto& list : Render(emitter)) {
            for (const auto& quad : list.quads) {
                xs.push_back(quad.corners[0].x);
                xs.push_back(quad.corners[0].y);
            }
        }
        return xs;
    }
    // A fresh folder for each test holds the state files.
    kol::testing::TemporaryFolder folder_;
};

TEST_F(MagicIntervalTest, TheStartStateIsComputedOnceIntoAPrivateNewFileAndReadBack) {
    const HM_EMITTER first = LoadLate();
    EXPECT_TRUE(Magic_IsInterval1(first));
    EXPECT_FALSE(Magic_InInterval(first));
    const std::string file = folder_.File("mp0_1");
    ASSERT_EQ(Magic_EmitterToInterval1(first, 1.0f, file.c_str()), MAGIC_SUCCESS);
    EXPECT_TRUE(Magic_InInterval(first));
    struct stat info = {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The new file is made readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::vector<float> computed = Corners(first);
    // At 20 a second over the 1 s head start, at least 15 particles, or 30 floats, are expected.
    EXPECT_GE(computed.size(), 30u);

    // A second emitter of another seed reads the stored state: the same particles.
    const HM_EMITTER second = LoadLate();
    const std::string stored = kol::testing::ReadFileText(file);
    ASSERT_EQ(Magic_EmitterToInterval1(second, 1.0f, file.c_str()), MAGIC_SUCCESS);
    EXPECT_EQ(Corners(second), computed);
    // Reading the state back leaves the file's bytes unchanged.
    EXPECT_EQ(kol::testing::ReadFileText(file), stored);

    // Without a file the state is computed from the emitter's own seed.
    ASSERT_EQ(Magic_EmitterToInterval1(second, 1.0f, nullptr), MAGIC_SUCCESS);
    EXPECT_TRUE(Magic_InInterval(second));
    // Positions differ because the second emitter's own seed differs from the first's.
    EXPECT_NE(Corners(second), computed);
}

TEST_F(MagicIntervalTest, ALinkOrABrokenFileAtTheNameIsNeitherFollowedNorTrusted) {
    const HM_EMITTER emitter = LoadLate();
    const std::string target = folder_.File("target");
    kol::testing::WriteFileText(target, "precious");
    const std::string link = folder_.File("link");
    std::filesystem::create_symlink(target, link);
    // The call still succeeds by computing the state, while the target keeps its text and the link
    // stays a link.
    ASSERT_EQ(Magic_EmitterToInterval1(emitter, 1.0f, link.c_str()), MAGIC_SUCCESS);
    EXPECT_TRUE(Magic_InInterval(emitter));
    EXPECT_EQ(kol::testing::ReadFileText(target), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(link));

    const std::string broken = folder_.File("broken");
    // A short header-like start and plain text are both rejected as stored state; the state is
    // computed instead, and the file is left as it was.
    for (const std::string& content : {std::string("KPTS\x01\x00\x00\x00", 8), std::string("garbage")}) {
        kol::testing::WriteFileText(broken, content);
        ASSERT_EQ(Magic_EmitterToInterval1(emitter, 1.0f, broken.c_str()), MAGIC_SUCCESS);
        EXPECT_TRUE(Magic_InInterval(emitter));
        EXPECT_GE(Corners(emitter).size(), 30u);
        EXPECT_EQ(kol::testing::ReadFileText(broken), content);
    }
}

}  // namespace
}  // namespace host::particles
