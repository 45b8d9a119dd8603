/*
 * Fills a PyroFile from a PyroArchive in the file's fixed order: header, images, materials,
 * geometry objects, instances, shapes and emitters, then a trailer. After that, not one byte may
 * be left. Later sections resolve ids against records read earlier through FindById, so the order
 * of the reads must not change. Counts, index triples and nesting are checked as they are read,
 * which is what lets BuildMeshes and the emitters index without further checks. Many fields are
 * read only to be skipped, and each skip must match the layout exactly, or everything after it
 * goes out of step.
 */
#include "host/particles/PyroFileReader.h"

#include <algorithm>
#include <cmath>

#include "host/particles/PyroException.h"

namespace host::particles {

namespace {

constexpr uint32_t kFileId = 0x4F525950;  // "PYRO"
constexpr uint32_t kFileVersion = 0x24000;
constexpr uint32_t kGeometryObject = 1;
// Each curve key takes seven words. Only the first two, time and value, are kept.
constexpr uint32_t kCurveKeyWords = 7;

[[noreturn]] void ThrowCorrupted() {
    throw PyroException(kPyroCorruptedFile);
}

template <typename Record>
const Record* FindById(const std::vector<std::unique_ptr<Record>>& records, uint32_t id) {
    for (const std::unique_ptr<Record>& record : records) {
        if (record->id == id) {
            return record.get();
        }
    }
    return nullptr;
}

// Curve numbers stay finite and moderate, so that nothing the simulation
// derives from them overflows.
float ClampCurveNumber(float value) {
    constexpr float kLimit = 1.0e6f;
    // Infinite and NaN numbers become 0, and 3e7 becomes 1e6.
    return std::isfinite(value) ? std::clamp(value, -kLimit, kLimit) : 0.0f;
}

bool IndicesBelow(const PyroIndexTriple& triple, size_t size) {
    // With an empty array, every index fails, so no face can name a missing point.
    return std::all_of(triple.begin(), triple.end(), [size](uint32_t index) { return index < size; });
}

}  // namespace

void PyroFileReader::Read() {
    ReadHeader();
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        ReadImage();
    }
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        ReadMaterial();
    }
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        ReadObject();
    }
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        ReadInstance();
    }
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        ReadShape();
    }
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        // Top-level emitters start at depth 0 for the nesting limit.
        file_.emitters_.push_back(ReadEmitter(0));
    }
    BuildMeshes();
    ReadTrailer();
    // Trailing bytes after the trailer make the whole file invalid.
    if (archive_.GetBytesLeft() != 0) {
        ThrowCorrupted();
    }
}

void PyroFileReader::ReadHeader() {
    if (archive_.ReadWord() != kFileId) {
        throw PyroException("Invalid .pyro file ID");
    }
    const uint32_t version = archive_.ReadWord();
    // Only the exact version is accepted. Older and newer files get different messages.
    if (version < kFileVersion) {
        throw PyroException("File was saved using old Pyro editor. Please, update this .pyro file.");
    }
    if (version > kFileVersion) {
        throw PyroException(
            "File was saved using new Pyro editor. Please, make sure your are using SDK from the same "
            "distribution.");
    }
}

void PyroFileReader::ReadImage() {
    auto image = std::make_unique<PyroFile::Image>();
    image->id = archive_.ReadWord();
    // The name is read and dropped.
    archive_.ReadString();
    const uint32_t length = archive_.ReadWord();
    // The length is checked before resize, so a large length cannot allocate memory for bytes that
    // are not there.
    archive_.Require(length);
    image->bytes.resize(length);
    archive_.ReadBytes(image->bytes.data(), length);
    file_.images_.push_back(std::move(image));
}

void PyroFileReader::ReadMaterial() {
    auto material = std::make_unique<PyroFile::Material>();
    material->id = archive_.ReadWord();
    archive_.SkipWords(13);
    for (const PyroFile::Image*& map : material->maps) {
        // Each of the two map slots is present only when its flag word is non-zero. An unknown
        // image id leaves the slot null.
        if (archive_.ReadFlag()) {
            map = ReadMap();
        }
    }
    file_.materials_.push_back(std::move(material));
}

const PyroFile::Image* PyroFileReader::ReadMap() {
    archive_.SkipWords(5);
    return FindById(file_.images_, archive_.ReadWord());
}

void PyroFileReader::ReadObject() {
    // Every object must be a geometry object.
    if (archive_.ReadWord() != kGeometryObject) {
        ThrowCorrupted();
    }
    auto geometry = std::make_unique<PyroGeometry>();
    geometry->id = archive_.ReadWord();
    archive_.ReadString();
    archive_.SkipWords(12);
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        PyroPoint point;
        point.x = archive_.ReadFloat();
        point.y = archive_.ReadFloat();
        point.z = archive_.ReadFloat();
        geometry->points.push_back(point);
    }
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        geometry->faces.push_back(ReadTriple());
        // The points are all read before the faces, so each face index is checked against the
        // complete point list.
        if (!IndicesBelow(geometry->faces.back(), geometry->points.size())) {
            ThrowCorrupted();
        }
    }
    const uint32_t groupCount = ReadCount();
    // Capped before resize, because resize allocates every group at once.
    if (groupCount > kPyroMaxTexCoordGroups) {
        ThrowCorrupted();
    }
    geometry->groups.resize(groupCount);
    for (PyroTexCoordGroup& group : geometry->groups) {
        ReadTexCoordGroup(group);
    }
    // Faces need group 0 to hold a triple for each face. BuildMesh relies on this to index triples
    // and coordinates without checks.
    if (!geometry->faces.empty() &&
        (geometry->groups.empty() || geometry->groups[0].triples.size() < geometry->faces.size())) {
        ThrowCorrupted();
    }
    // The material id is looked up, but the result is not kept.
    FindById(file_.materials_, archive_.ReadWord());
    file_.geometries_.push_back(std::move(geometry));
}

void PyroFileReader::ReadTexCoordGroup(PyroTexCoordGroup& group) {
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        PyroTexCoord coord;
        coord.u = archive_.ReadFloat();
        coord.v = archive_.ReadFloat();
        group.coords.push_back(coord);
    }
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        group.triples.push_back(ReadTriple());
        if (!IndicesBelow(group.triples.back(), group.coords.size())) {
            ThrowCorrupted();
        }
    }
}

void PyroFileReader::ReadInstance() {
    auto instance = std::make_unique<PyroInstance>();
    instance->id = archive_.ReadWord();
    // An unknown geometry id leaves the instance with a null geometry, and it then gets no mesh.
    instance->geometry = FindById(file_.geometries_, archive_.ReadWord());
    archive_.SkipWords(3);
    file_.instances_.push_back(std::move(instance));
}

void PyroFileReader::ReadShape() {
    auto shape = std::make_unique<PyroShape>();
    // In this section the frame count comes before the name and the id.
    const uint32_t frameCount = ReadCount();
    archive_.ReadString();
    shape->id = archive_.ReadWord();
    for (uint32_t i = 0; i < frameCount; ++i) {
        const uint32_t length = archive_.ReadWord();
        // Checked before resize, as with images.
        archive_.Require(length);
        PyroShape::Frame& frame = shape->frames.emplace_back();
        frame.image.resize(length);
        archive_.ReadBytes(frame.image.data(), length);
        archive_.SkipWords(2);
    }
    archive_.SkipWords(2);
    archive_.ReadByte();
    archive_.ReadByte();
    file_.shapes_.push_back(std::move(shape));
}

std::unique_ptr<PyroEmitterDefinition> PyroFileReader::ReadEmitter(int depth) {
    // Depths 0 to kPyroMaxEmitterNesting are allowed. One more level throws.
    if (depth > kPyroMaxEmitterNesting) {
        ThrowCorrupted();
    }
    auto emitter = std::make_unique<PyroEmitterDefinition>();
    SkipCurves(15);
    archive_.SkipWords(2);
    SkipCurves(1);
    const uint32_t layers = ReadCount();
    // The cap is checked before any layer is read.
    if (layers > kPyroMaxEmitterLayers) {
        ThrowCorrupted();
    }
    for (uint32_t i = 0; i < layers; ++i) {
        ReadLayer(emitter->layers.emplace_back(), depth);
    }
    // The emitter's name comes after its layers.
    emitter->name = archive_.ReadString();
    archive_.SkipWords(4);
    archive_.SkipWords(5);  // flag, word, flag, flag, word
    archive_.ReadWord();    // flag bits
    SkipCurves(3);
    archive_.SkipWords(2);
    return emitter;
}

void PyroFileReader::ReadLayer(PyroLayerDefinition& layer, int depth) {
    // layerCount_ counts every layer of the file, sub-emitters included, so the limit is on the
    // file's total.
    if (++layerCount_ > kPyroMaxFileLayers) {
        ThrowCorrupted();
    }
    if (archive_.ReadFlag()) {
        // An unknown shape id leaves the shape null, and the layer then draws untextured quads.
        layer.shape = FindById(file_.shapes_, archive_.ReadWord());
    }
    archive_.ReadString();
    layer.additive = archive_.ReadFlag();
    // std::max puts negative values and NaN at 0, so emission never starts before time 0 and
    // emitLength is never negative.
    layer.startTime = std::max(0.0f, archive_.ReadFloat());
    layer.emitLength = std::max(0.0f, archive_.ReadFloat());
    archive_.SkipWords(2);
    // Only bit 2 of this word is used, and it makes the layer loop.
    layer.looping = (archive_.ReadWord() & 2) != 0;
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        // Each entry here takes five words, none of them kept.
        archive_.SkipWords(5);
    }
    archive_.SkipWords(2);

    ReadCurvePair(layer.rate, layer.rateVariation);
    ReadCurvePair(layer.life, layer.lifeVariation);
    ReadCurvePair(layer.speed, layer.speedVariation);
    ReadCurvePair(layer.direction, layer.spread);
    PyroCurve first;
    PyroCurve second;
    // The size pair gives the size over life and its per-birth variation. For the spin pair below,
    // the second curve is discarded.
    ReadCurvePair(first, layer.sizeVariation);
    // Over-life curves become tables sampled from time 0 to 1.
    layer.size = PyroCurveTable(first);
    ReadCurvePair(first, second);
    layer.spin = PyroCurveTable(first);
    ReadCurvePair(first, second);
    layer.red = PyroCurveTable(first);
    layer.green = PyroCurveTable(second);
    ReadCurvePair(first, second);
    layer.blue = PyroCurveTable(first);
    layer.alpha = PyroCurveTable(second);
    ReadCurvePair(first, second);
    layer.accelerationX = PyroCurveTable(first);
    layer.accelerationY = PyroCurveTable(second);
    SkipCurves(4);  // two reserved pairs

    SkipCurves(1);
    archive_.SkipWords(2);
    SkipCurves(3);
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        // Sub-emitters are read in place, one level deeper.
        layer.subEmitters.push_back(ReadEmitter(depth + 1));
    }
    archive_.SkipWords(4);
    SkipCurves(9);
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        // Each entry is an instance id and three skipped words. Unknown ids are dropped rather
        // than kept as null.
        const PyroInstance* instance = FindById(file_.instances_, archive_.ReadWord());
        archive_.SkipWords(3);
        if (instance != nullptr) {
            layer.instances.push_back(instance);
        }
    }
    archive_.SkipWords(2);
    SkipCurves(3);
    archive_.SkipWords(2);
}

void PyroFileReader::BuildMeshes() {
    for (const std::unique_ptr<PyroInstance>& instance : file_.instances_) {
        // Only instances with a geometry that has faces get a mesh.
        if (instance->geometry != nullptr && !instance->geometry->faces.empty()) {
            BuildMesh(*instance);
        }
    }
}

void PyroFileReader::BuildMesh(PyroInstance& instance) {
    struct MeshVertex {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    // Tied to the device's mesh vertex size: position, packed colour and texture coordinates.
    static_assert(sizeof(MeshVertex) == kPyroMeshVertexSize);

    const PyroGeometry& geometry = *instance.geometry;
    // ReadObject has ensured that group 0 exists and has a triple for each face.
    const PyroTexCoordGroup& group = geometry.groups[0];
    std::vector<MeshVertex> vertices;
    vertices.reserve(geometry.faces.size() * 3);
    for (size_t f = 0; f < geometry.faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const PyroPoint& point = geometry.points[geometry.faces[f][k]];
            const PyroTexCoord& coord = group.coords[group.triples[f][k]];
            // Vertices are not shared: each face adds its own three, so 10 faces give 30. The
            // colour is opaque white.
            vertices.push_back({point.x, point.y, point.z, 0xFFFFFFFFu, coord.u, coord.v});
        }
    }
    const int count = static_cast<int>(vertices.size());
    if (device_.CreateVertexBuffer(instance.mesh, count, kPyroMeshVertexSize, kPyroMeshVertexFormat) < 0 ||
        instance.mesh == nullptr) {
        throw PyroException("Unable to create mesh vertex buffer");
    }
    // The byte count is the vertex count times the vertex size.
    if (instance.mesh->Fill(vertices.data(), 0, count * kPyroMeshVertexSize, false) < 0) {
        throw PyroException("Can't copy buffer data to mesh vertex buffer");
    }
}

void PyroFileReader::ReadTrailer() {
    // The trailer is a fixed thirteen words.
    archive_.SkipWords(1 + 12);
}

PyroCurve PyroFileReader::ReadCurve() {
    PyroCurve curve;
    for (uint32_t i = 0, count = ReadCount(); i < count; ++i) {
        PyroCurve::Key key;
        key.time = ClampCurveNumber(archive_.ReadFloat());
        key.value = ClampCurveNumber(archive_.ReadFloat());
        archive_.SkipWords(kCurveKeyWords - 2);
        curve.keys.push_back(key);
    }
    // The looping flag follows the keys.
    curve.looping = archive_.ReadFlag();
    return curve;
}

void PyroFileReader::SkipCurves(int count) {
    for (int i = 0; i < count; ++i) {
        const uint64_t keys = ReadCount();
        // Each skipped curve is its key count times seven words, plus the looping flag. For
        // example, 3 keys give 22 words. The product is 64-bit so that it cannot wrap, and
        // SkipWords checks each word against the bytes left.
        archive_.SkipWords(keys * kCurveKeyWords + 1);
    }
}

void PyroFileReader::ReadCurvePair(PyroCurve& first, PyroCurve& second) {
    first = ReadCurve();
    second = ReadCurve();
}

PyroIndexTriple PyroFileReader::ReadTriple() {
    PyroIndexTriple triple;
    for (uint32_t& index : triple) {
        // The indices are not checked here. Callers compare them with the array they index.
        index = archive_.ReadWord();
    }
    return triple;
}

}  // namespace host::particles
