#pragma once

#include <cstdint>
#include <string>

#include "engine/core/io/DataPackageWriter.h"

namespace kol::impl {

// How the builder keeps the records' bytes.
enum class RecordStorage {
    // Records of the random-access types stored, so that the engine reads them
    // straight from the package; all others compressed.
    ByType,
    Stored,
    Compressed,
};

struct DataPackageBuildOptions {
    uint8_t formatVersion = 2;
    uint32_t resourceVersion = 0;
    uint32_t parameter = 0;
    RecordStorage storage = RecordStorage::ByType;
};

// Packs every file below a folder, hidden ones excepted, into a package whose
// record names are the files' paths relative to the folder.
class DataPackageBuilder {
public:
    explicit DataPackageBuilder(DataPackageBuildOptions options) : options_(options) {}

    // Writes the package file safely: a failure leaves an old file as it was.
    // Throws for a folder that cannot be read, a file name that no resource
    // path can reach, names that differ only in letter case, and packages
    // beyond the format's size.
    void Build(const std::string& folder, const std::string& packagePath) const;

    // The CRC-32 of the package file's name, so that packages differ.
    static uint32_t MakeDefaultParameter(const std::string& packagePath);

private:
    void AddFolder(DataPackageWriter& writer, const std::string& folder, const std::string& prefix) const;
    void AddFile(DataPackageWriter& writer, const std::string& path, const std::string& name) const;
    bool ShouldCompress(const std::string& name) const;

    const DataPackageBuildOptions options_;
};

}  // namespace kol::impl
