#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/io/DataPackageFormat.h"
#include "engine/core/io/Stream.h"

namespace kol::impl {

// Makes a data package from records held in memory. The game only reads
// packages; the package builder makes them with this class.
class DataPackageWriter {
public:
    // Throws for a version above 2, or a resource version other than 0 for a
    // version that has no room for one.
    DataPackageWriter(uint8_t version, uint32_t parameter, uint32_t resourceVersion);

    // Adds a record whose bytes are stored as they are, or zlib-compressed.
    // Throws for a name that differs from an earlier one only in letter case
    // (the reader finds records by their lower-case names), and when the
    // package would outgrow the format's 32-bit offsets.
    void AddRecord(const std::string& name, const std::vector<uint8_t>& bytes, bool compress);

    // Writes the whole package.
    void Write(OutputStream& destination) const;

private:
    struct Record {
        DataPackageEntry entry;
        std::vector<uint8_t> stored;
    };

    // The record count and the directory entries.
    uint64_t GetDirectorySize() const;

    const uint8_t version_;
    const uint32_t parameter_;
    const uint32_t resourceVersion_;
    std::vector<Record> records_;
    std::set<std::string> lowerCaseNames_;
    uint64_t namesSize_ = 0;
    uint64_t recordsSize_ = 0;
};

}  // namespace kol::impl
