#pragma once

#include "host/particles/PyroArchive.h"
#include "host/particles/PyroFile.h"

namespace host::particles {

// Reads a ".pyro" file into a PyroFile in one pass, in the order of the
// layout, resolving every id against the records already read.
class PyroFileReader {
public:
    PyroFileReader(PyroFile& file, PyroFileInput& input, PyroDevice& device)
        : file_(file), archive_(input), device_(device) {}

    void Read();

private:
    void ReadHeader();
    void ReadImage();
    void ReadMaterial();
    const PyroFile::Image* ReadMap();
    void ReadObject();
    void ReadTexCoordGroup(PyroTexCoordGroup& group);
    void ReadInstance();
    void ReadShape();
    std::unique_ptr<PyroEmitterDefinition> ReadEmitter(int depth);
    void ReadLayer(PyroLayerDefinition& layer, int depth);
    void BuildMeshes();
    void BuildMesh(PyroInstance& instance);
    void ReadTrailer();

    PyroCurve ReadCurve();
    void SkipCurves(int count);
    void ReadCurvePair(PyroCurve& first, PyroCurve& second);
    PyroIndexTriple ReadTriple();
    // A count word; the records that follow are read one by one, so a large
    // count only fails once the bytes run out.
    uint32_t ReadCount() { return archive_.ReadWord(); }

    PyroFile& file_;
    PyroArchive archive_;
    PyroDevice& device_;
    uint32_t layerCount_ = 0;  // of the whole file
};

}  // namespace host::particles
