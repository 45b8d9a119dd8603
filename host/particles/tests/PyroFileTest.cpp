/*
 * Tests how PyroFile loads a particle file from bytes built in memory. Each test assembles a file
 * with PyroBytes, loads it through MemoryPyroInput into a FakePyroDevice, and then checks one of
 * two things: the loaded emitters, shapes, geometries and device buffers, or the exact text of the
 * PyroException thrown. Helpers build only the part a case varies, such as emitter lists, geometry
 * objects, nested sub-emitters or shapes. They wrap it in the header, scene, shape and emitter
 * counts and trailer that every file needs. Failure cases compare against the library's message
 * texts byte for byte.
 */
#include "host/particles/PyroFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/particles/PyroException.h"
#include "host/particles/testing/FakePyroHost.h"
#include "host/particles/testing/PyroBytes.h"

namespace host::particles {
namespace {

using testing::FakePyroDevice;
using testing::MemoryPyroInput;
using testing::PyroBytes;

// The input is destroyed when this helper returns while the PyroFile outlives it, so everything
// the tests check must already have been read inside the constructor. The device is passed in
// because buffers and textures made while loading are recorded on it.
std::unique_ptr<PyroFile> Load(const std::string& bytes, FakePyroDevice& device) {
    MemoryPyroInput input(bytes);
    return std::make_unique<PyroFile>(input, device);
}

// The message of the library failure that loading gives, or "" when it loads.
std::string LoadError(const std::string& bytes) {
    // A fresh device for each call, so buffers made by one case never count in another.
    FakePyroDevice device;
    try {
        // The loaded file is dropped at once; only whether loading throws matters here.
        Load(bytes, device);
    } catch (const PyroException& failure) {
        return failure.what();
    }
    // Answering "" on success lets success and failure cases share one EXPECT_EQ.
    return "";
}

// The count is written as given, independently of how many records the emitter bytes hold, so a
// test can claim more emitters than follow.
std::string FileWithEmitters(const std::string& emitters, uint32_t count) {
    PyroBytes file;
    // The first zero sits where the shapes test writes its shape count, so this file has no shapes
    // before its emitters.
    file.Header().EmptyScene().Count(0).Count(count).Bytes(emitters).Trailer();
    return file.bytes;
}

TEST(PyroFileTest, MinimalFilesHaveTheirExactSizes) {
    PyroBytes empty;
    empty.Header().EmptyScene().Count(0).Count(0).Trailer();
    const std::string oneEmitter = FileWithEmitters(PyroBytes::EmitterRecord("E"), 1);
    const std::string withLayer =
        FileWithEmitters(PyroBytes::EmitterRecord("E", {PyroBytes::MinimalLayer()}), 1);
    // Pinning these sizes ties the builder to the loader: the truncation cases below cut the
    // 84-byte empty file at exactly 82 and 80 bytes.
    ASSERT_EQ(empty.bytes.size(), 84u);
    ASSERT_EQ(oneEmitter.size(), 298u);
    ASSERT_EQ(withLayer.size(), 691u);

    FakePyroDevice device;
    EXPECT_EQ(Load(empty.bytes, device)->GetEmitterCount(), 0);
    const std::unique_ptr<PyroFile> file = Load(withLayer, device);
    ASSERT_EQ(file->GetEmitterCount(), 1);
    EXPECT_EQ(file->GetEmitter(0).name, "E");
    EXPECT_EQ(file->GetEmitter(0).layers.size(), 1u);
    // FindEmitter answers a pointer to the file's own emitter, not a copy, and matches
    // case-sensitively, so "e" finds nothing.
    EXPECT_EQ(file->FindEmitter("E"), &file->GetEmitter(0));
    EXPECT_EQ(file->FindEmitter("e"), nullptr);
    // An emitter record without layers still loads, with an empty layer list.
    EXPECT_EQ(Load(oneEmitter, device)->GetEmitter(0).layers.size(), 0u);
}

TEST(PyroFileTest, BrokenFilesGiveTheLibraryTexts) {
    PyroBytes empty;
    empty.Header().EmptyScene().Count(0).Count(0).Trailer();
    PyroBytes badId;
    // A wrong identifier word followed by the builder's own version, so only the identifier check
    // can refuse it.
    badId.Word(0x4F525951).Word(PyroBytes::kVersion);
    PyroBytes old;
    // Headers whose versions the loader reports as too old and as too new, each with its own text.
    old.Header(0x23FFF);
    PyroBytes future;
    future.Header(0x24001);
    // Cutting 2 bytes off the 84-byte file leaves a 4-byte read with 2 bytes available, and
    // cutting 4 leaves none. One extra byte after the trailer is refused as corruption rather than
    // ignored. An empty input fails on its very first read.
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {empty.bytes.substr(0, 82), "Archive serialization error: Cannot read 4 bytes, 2 readed"},
        {empty.bytes.substr(0, 80), "Archive serialization error: Cannot read 4 bytes, 0 readed"},
        {empty.bytes + "x", "Invalid or corrupted .pyro file "},
        {badId.bytes, "Invalid .pyro file ID"},
        {old.bytes, "File was saved using old Pyro editor. Please, update this .pyro file."},
        {future.bytes,
         "File was saved using new Pyro editor. Please, make sure your are using SDK from the same "
         "distribution."},
        {"", "Archive serialization error: Cannot read 4 bytes, 0 readed"},
    };
    for (const auto& c : cases) {
        // The streamed size tells which case failed.
        EXPECT_EQ(LoadError(c.bytes), c.message) << c.bytes.size();
    }
}

TEST(PyroFileTest, NamesTakeEachLengthForm) {
    const std::string long255(255, 'a');
    const std::string long0xFFFE(0xFFFE, 'b');
    const std::string long0xFFFF(0xFFFF, 'c');
    for (const std::string& name :
         {std::string(), std::string("E"), std::string(254, 'z'), long255, long0xFFFE, long0xFFFF}) {
        FakePyroDevice device;
        const std::unique_ptr<PyroFile> file =
            Load(FileWithEmitters(PyroBytes::EmitterRecord(name), 1), device);
        EXPECT_EQ(file->GetEmitter(0).name, name) << name.size();
    }
    // A short length written in the 32-bit form is read the same.
    PyroBytes emitter;
    // Written by hand so the name's length prefix can be set byte by byte; the calls before and
    // after it fill out the rest of the emitter record.
    emitter.EmptyCurves(15).Words(2).EmptyCurves(1).Count(0);
    emitter.Byte(255).Byte(0xFE).Byte(0xFF).Word(3).Bytes("abc");
    emitter.Words(4).Words(5).Word(0).EmptyCurves(3).Words(2);
    FakePyroDevice device;
    EXPECT_EQ(Load(FileWithEmitters(emitter.bytes, 1), device)->GetEmitter(0).name, "abc");
}

// Each case declares a size far beyond the bytes that follow. The messages carry the declared size
// and how many bytes were actually left, so loading stops at the short read.
TEST(PyroFileTest, LengthsAndCountsBeyondTheBytesFailAtOnce) {
    PyroBytes hugeImage;
    hugeImage.Header().Count(1).Word(7).String("img").Word(0xFFFFFFFF);
    EXPECT_EQ(LoadError(hugeImage.bytes),
              "Archive serialization error: Cannot read 4294967295 bytes, 0 readed");

    PyroBytes hugeName;
    // "2 readed" because "ab" are the only bytes after the declared length.
    hugeName.Header().Count(1).Word(7).Byte(255).Byte(0xFF).Byte(0xFF).Word(0xFFFFFFF0).Bytes("ab");
    EXPECT_EQ(LoadError(hugeName.bytes),
              "Archive serialization error: Cannot read 4294967280 bytes, 2 readed");

    // 0xFFFFFFFF emitters with no emitter bytes: loading ends on a short 4-byte read once the
    // trailer's bytes run out.
    EXPECT_EQ(LoadError(FileWithEmitters("", 0xFFFFFFFF)),
              "Archive serialization error: Cannot read 4 bytes, 0 readed");

    PyroBytes hugeCurve;
    // A curve count of 0xFFFFFFFF followed by only three words.
    hugeCurve.Header().EmptyScene().Count(0).Count(1).Count(0xFFFFFFFF).Words(3);
    EXPECT_EQ(LoadError(hugeCurve.bytes), "Archive serialization error: Cannot read 4 bytes, 0 readed");
}

// A geometry object: points, faces, texture-coordinate groups as given.
std::string Geometry(uint32_t type, const std::vector<std::array<float, 3>>& points,
                     const std::vector<std::array<uint32_t, 3>>& faces, uint32_t groupCount,
                     const std::vector<std::pair<float, float>>& coords,
                     const std::vector<std::array<uint32_t, 3>>& triples) {
    PyroBytes out;
    // The 5 written here is the id that FileWithObject's instance refers to.
    out.Word(type).Word(5).String("mesh").Words(12).Count(static_cast<uint32_t>(points.size()));
    for (const auto& point : points) {
        out.Float(point[0]).Float(point[1]).Float(point[2]);
    }
    out.Count(static_cast<uint32_t>(faces.size()));
    for (const auto& face : faces) {
        out.Word(face[0]).Word(face[1]).Word(face[2]);
    }
    // Every group repeats the same coordinates and triples, so a case can vary the group count
    // alone.
    out.Count(groupCount);
    for (uint32_t g = 0; g < groupCount; ++g) {
        out.Count(static_cast<uint32_t>(coords.size()));
        for (const auto& [u, v] : coords) {
            out.Float(u).Float(v);
        }
        out.Count(static_cast<uint32_t>(triples.size()));
        for (const auto& triple : triples) {
            out.Word(triple[0]).Word(triple[1]).Word(triple[2]);
        }
    }
    out.Word(99);  // a material id that names no material
    return out.bytes;
}

// One geometry object and one instance of it in a scene otherwise empty.
std::string FileWithObject(const std::string& object) {
    PyroBytes file;
    // Two empty lists come before the object count of 1.
    file.Header().Count(0).Count(0).Count(1).Bytes(object);
    file.Count(1).Word(11).Word(5).Words(3);  // an instance of object 5
    // No shapes and no emitters, then the trailer.
    file.Count(0).Count(0).Trailer();
    return file.bytes;
}

TEST(PyroFileTest, AMeshHasThreeVerticesAFaceWithTheFirstGroupsCoordinates) {
    const std::string object =
        Geometry(1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}}, 2,
                 {{0.0f, 0.5f}, {0.25f, 0.75f}, {1.0f, 1.0f}}, {{2, 1, 0}, {0, 0, 1}});
    FakePyroDevice device;
    const std::unique_ptr<PyroFile> file = Load(FileWithObject(object), device);
    ASSERT_EQ(device.buffers.size(), 1u);
    const testing::FakePyroVertexBuffer& mesh = *device.buffers[0];
    // Vertices are not shared between faces: 2 faces give 6 vertices, though only 4 points exist.
    EXPECT_EQ(mesh.vertexCount, 6);
    // 24 bytes: three position floats, a 32-bit colour and two texture floats, the layout of
    // Vertex below.
    EXPECT_EQ(mesh.vertexSize, 24);
    EXPECT_EQ(mesh.formatFlags, 0x10009u);
    EXPECT_EQ(mesh.fills, 1);
    struct Vertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    Vertex vertices[6];
    std::memcpy(vertices, mesh.bytes.data(), sizeof vertices);
    // Traced from the first group only. Face {0,1,2} with triple {2,1,0} takes coordinates 2, 1
    // and 0: (1,1), (0.25,0.75) and (0,0.5). Face {1,3,2} with triple {0,0,1} takes (0,0.5),
    // (0,0.5) and (0.25,0.75). Every colour is 0xFFFFFFFF.
    const Vertex expected[6] = {{0, 0, 0, 0xFFFFFFFF, 1.0f, 1.0f}, {1, 0, 0, 0xFFFFFFFF, 0.25f, 0.75f},
                                {0, 1, 0, 0xFFFFFFFF, 0.0f, 0.5f}, {1, 0, 0, 0xFFFFFFFF, 0.0f, 0.5f},
                                {1, 1, 0, 0xFFFFFFFF, 0.0f, 0.5f}, {0, 1, 0, 0xFFFFFFFF, 0.25f, 0.75f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::memcmp(&vertices[i], &expected[i], sizeof(Vertex)), 0) << i;
    }
    ASSERT_EQ(file->GetInstances().size(), 1u);
    // The instance points at the loaded geometry itself, found through id 5.
    EXPECT_EQ(file->GetInstances()[0]->geometry, file->GetGeometries()[0].get());
}

TEST(PyroFileTest, MalformedScenesAreRejected) {
    const std::vector<std::array<float, 3>> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<std::pair<float, float>> coords = {{0, 0}, {1, 0}, {0, 1}};
    const struct {
        const char* what;
        std::string object;
    } cases[] = {
        {"object type 2", Geometry(2, triangle, {{0, 1, 2}}, 1, coords, {{0, 1, 2}})},
        {"129 groups", Geometry(1, triangle, {{0, 1, 2}}, 129, coords, {{0, 1, 2}})},
        {"faces without groups", Geometry(1, triangle, {{0, 1, 2}}, 0, coords, {})},
        {"faces without triples", Geometry(1, triangle, {{0, 1, 2}}, 1, coords, {})},
        {"face point out of range", Geometry(1, triangle, {{0, 1, 3}}, 1, coords, {{0, 1, 2}})},
        {"corner coordinate out of range", Geometry(1, triangle, {{0, 1, 2}}, 1, coords, {{0, 3, 2}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadError(FileWithObject(c.object)), kPyroCorruptedFile) << c.what;
    }
    // 128 groups is accepted where 129 is refused.
    EXPECT_EQ(LoadError(FileWithObject(Geometry(1, triangle, {{0, 1, 2}}, 128, coords, {{0, 1, 2}}))), "");
    // With no faces, zero groups is accepted.
    EXPECT_EQ(LoadError(FileWithObject(Geometry(1, triangle, {}, 0, {}, {}))), "");
}

TEST(PyroFileTest, AMeshBufferTheDeviceRefusesStopsLoading) {
    const std::string object =
        Geometry(1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, 1, {{0, 0}}, {{0, 0, 0}});
    FakePyroDevice device;
    device.failBuffers = true;
    MemoryPyroInput input(FileWithObject(object));
    try {
        PyroFile file(input, device);
        // Reached only if the constructor returned despite the refused buffer.
        ADD_FAILURE() << "loaded";
    } catch (const PyroException& failure) {
        EXPECT_STREQ(failure.what(), "Unable to create mesh vertex buffer");
    }
}

// A chain of emitters, each the only sub-emitter of the one above.
std::string NestedEmitter(int depth) {
    // Depth 0 gives the leaf alone; each step wraps the chain as the only sub-emitter of one new
    // layer.
    std::string emitter = PyroBytes::EmitterRecord("leaf");
    for (int i = 0; i < depth; ++i) {
        PyroBytes::Layer layer;
        layer.subEmitters = {emitter};
        emitter = PyroBytes::EmitterRecord("level", {PyroBytes::LayerRecord(layer)});
    }
    return emitter;
}

// Sixteen levels below the top emitter load, and a seventeenth is refused as corruption.
TEST(PyroFileTest, SubEmittersNestSixteenDeep) {
    FakePyroDevice device;
    const std::unique_ptr<PyroFile> file = Load(FileWithEmitters(NestedEmitter(16), 1), device);
    const PyroEmitterDefinition* emitter = &file->GetEmitter(0);
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(emitter->layers.size(), 1u);
        ASSERT_EQ(emitter->layers[0].subEmitters.size(), 1u);
        emitter = emitter->layers[0].subEmitters[0].get();
    }
    EXPECT_EQ(emitter->name, "leaf");
    EXPECT_EQ(file->FindEmitter("leaf"), nullptr);  // only top-level emitters are found by name
    EXPECT_EQ(LoadError(FileWithEmitters(NestedEmitter(17), 1)), kPyroCorruptedFile);
}

std::string EmitterWithLayers(size_t count) {
    return PyroBytes::EmitterRecord("E", std::vector<std::string>(count, PyroBytes::MinimalLayer()));
}

// An emitter of one layer whose sub-emitter has the given number of layers.
std::string EmitterWithSubEmitterLayers(size_t count) {
    PyroBytes::Layer layer;
    layer.subEmitters = {EmitterWithLayers(count)};
    return PyroBytes::EmitterRecord("E", {PyroBytes::LayerRecord(layer)});
}

std::string Repeated(const std::string& record, uint32_t times) {
    std::string out;
    for (uint32_t i = 0; i < times; ++i) {
        out += record;
    }
    return out;
}

// The limits traced here are 64 layers per emitter and 1024 per file, with sub-emitters' layers
// counted in both. 16 emitters of 64 layers make exactly 1024, and one more layer makes 1025. 16
// emitters each carrying 1 layer plus a sub-emitter of 64 make 16 × 65 = 1040.
TEST(PyroFileTest, LayersAreBoundedPerEmitterAndPerFileSubEmittersIncluded) {
    const struct {
        const char* what;
        std::string emitters;
        uint32_t count;
        bool refused;
    } cases[] = {
        {"64 layers", EmitterWithLayers(64), 1, false},
        {"65 layers", EmitterWithLayers(65), 1, true},
        {"65 below the top", EmitterWithSubEmitterLayers(65), 1, true},
        {"1024 in the file", Repeated(EmitterWithLayers(64), 16), 16, false},
        {"1025 in the file", Repeated(EmitterWithLayers(64), 16) + EmitterWithLayers(1), 17, true},
        {"1040 with the sub-emitters'", Repeated(EmitterWithSubEmitterLayers(64), 16), 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadError(FileWithEmitters(c.emitters, c.count)), c.refused ? kPyroCorruptedFile : "");
    }
}

// A 1 x 1 PNG stands for any image: the fake decoder reads only the first byte.
class FirstByteDecoder : public PyroImageDecoder {
public:
    // Width is the first byte and the height is always 1; an empty frame or a zero first byte
    // counts as undecodable.
    bool Decode(const uint8_t* data, uint32_t size, PyroDecodedImage& out) override {
        if (size == 0 || data[0] == 0) {
            return false;
        }
        out.width = data[0];
        out.height = 1;
        out.pixels.assign(static_cast<size_t>(out.width) * 4, 255);
        return true;
    }
};

// Each frame is written as its byte count, its bytes and two words, followed by the shape's fixed
// trailing fields.
std::string Shape(uint32_t id, const std::vector<std::string>& frames) {
    PyroBytes out;
    out.Count(static_cast<uint32_t>(frames.size())).String("shape").Word(id);
    for (const std::string& frame : frames) {
        out.Count(static_cast<uint32_t>(frame.size())).Bytes(frame).Words(2);
    }
    out.Words(2).Byte(1).Byte(0);
    return out.bytes;
}

TEST(PyroFileTest, ShapesAreFoundByIdAndGetTexturesUntilAFrameCannotBeRead) {
    PyroBytes::Layer known;
    known.hasShape = true;
    known.shapeId = 4;
    PyroBytes::Layer dangling;
    dangling.hasShape = true;
    dangling.shapeId = 5;
    PyroBytes file;
    file.Header().EmptyScene().Count(2);
    // Shape 4's frames decode to width 2, fail, and would decode to width 3. Shape 6 has one good
    // frame.
    file.Bytes(Shape(4, {"\x02", std::string(1, '\0'), "\x03"})).Bytes(Shape(6, {"\x01"}));
    file.Count(1).Emitter("E", {PyroBytes::LayerRecord(known), PyroBytes::LayerRecord(dangling)}).Trailer();

    FakePyroDevice device;
    const std::unique_ptr<PyroFile> loaded = Load(file.bytes, device);
    const PyroEmitterDefinition& emitter = loaded->GetEmitter(0);
    ASSERT_NE(emitter.layers[0].shape, nullptr);
    EXPECT_EQ(emitter.layers[0].shape->id, 4u);
    // Shape id 5 matches no shape, so the layer keeps no shape rather than failing to load.
    EXPECT_EQ(emitter.layers[1].shape, nullptr);

    FirstByteDecoder decoder;
    loaded->CreateTextures(device, decoder);
    const PyroShape& shape = *emitter.layers[0].shape;
    ASSERT_EQ(shape.frames.size(), 3u);
    ASSERT_NE(shape.frames[0].texture, nullptr);
    EXPECT_EQ(static_cast<const testing::FakePyroTexture&>(*shape.frames[0].texture).width, 2);
    EXPECT_EQ(shape.frames[1].texture, nullptr);
    // The second frame fails, so the third is never decoded, and shape 6's frame gives the second
    // of two textures.
    EXPECT_EQ(shape.frames[2].texture, nullptr);  // the shape's frames stop at the unreadable one
    EXPECT_NE(loaded->GetShapes()[1]->frames[0].texture, nullptr);
    EXPECT_EQ(device.textures, 2);
}

}  // namespace
}  // namespace host::particles
