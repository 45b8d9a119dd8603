/*
 * Builds a data package in memory and writes it out. AddRecord checks the name and the size
 * limits, compresses with zlib when asked, and keeps the stored bytes. Write then emits the plain
 * header and, through ScramblingOutputStream, the directory with offsets assigned in insertion
 * order, followed by the records' bytes in that same order.
 */
#include "engine/core/io/DataPackageWriter.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"

namespace kol::impl {

namespace {

// The scrambled part and every offset and size in it are 32-bit, so none may exceed the largest
// 32-bit value.
constexpr uint64_t kLargestPackagePart = std::numeric_limits<uint32_t>::max();

std::vector<uint8_t> Compress(const std::string& name, const std::vector<uint8_t>& plain) {
    // compressBound gives room for the worst case; the buffer is cut to the actual size after
    // compression.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> compressed(size);
    const int result = compress2(compressed.data(), &size, plain.data(), static_cast<uLong>(plain.size()),
                                 Z_DEFAULT_COMPRESSION);
    if (result != Z_OK) {
        std::ostringstream message;
        message << "Error compressing data package record \"" << name << "\". " << zError(result);
        ThrowException(message);
    }
    compressed.resize(size);
    return compressed;
}

// The scrambled part of the package on its way out; positions count from the
// end of the header.
class ScramblingOutputStream : public OutputStream {
public:
    ScramblingOutputStream(OutputStream& destination, uint32_t parameter)
        : destination_(destination), parameter_(parameter) {}

    std::string GetName() const override { return destination_.GetName(); }
    uint32_t GetSize() override { return position_; }
    uint32_t GetPosition() override { return position_; }

    void Write(const void* data, uint32_t count) override {
        constexpr uint32_t kPieceSize = 65536;
        const auto* bytes = static_cast<const uint8_t*>(data);
        while (count > 0) {
            const uint32_t size = std::min(count, kPieceSize);
            // Copies into a buffer of at most 64 KiB because the caller's data is const, and
            // scrambles by the running position so that the pieces join up exactly.
            piece_.assign(bytes, bytes + size);
            ScrambleDataPackageBytes(parameter_, position_, piece_.data(), size);
            destination_.Write(piece_.data(), size);
            position_ += size;
            bytes += size;
            count -= size;
        }
    }

private:
    OutputStream& destination_;
    const uint32_t parameter_;
    uint32_t position_ = 0;
    std::vector<uint8_t> piece_;
};

}  // namespace

DataPackageWriter::DataPackageWriter(uint8_t version, uint32_t parameter, uint32_t resourceVersion)
    : version_(version), parameter_(parameter), resourceVersion_(resourceVersion) {
    // Only version 2 has a field for the resource version, so a nonzero one for an older version
    // would be lost.
    if (version > kDataPackageNewestVersion || (version < 2 && resourceVersion != 0)) {
        ThrowInvalidArgument("kol::impl::DataPackageWriter::DataPackageWriter");
    }
}

void DataPackageWriter::AddRecord(const std::string& name, const std::vector<uint8_t>& bytes, bool compress) {
    std::string lowerCaseName = ToLowerUtf8(name);
    // The reader indexes records by lower-case name, so names equal apart from case could not both
    // be found.
    if (lowerCaseNames_.contains(lowerCaseName)) {
        std::ostringstream message;
        message << "Data package record names must differ in more than letter case \"" << name << "\".";
        ThrowException(message);
    }
    std::vector<uint8_t> stored = compress ? Compress(name, bytes) : bytes;
    // The package as it would be with this record: the directory with the new entry plus every
    // stored byte. E.g. one record "a.txt" of 100 stored bytes, then adding "b.txt" of 50: 4 + 20
    // + 5 + 20 + 5 + 100 + 50 = 204.
    const uint64_t packageSize =
        GetDirectorySize() + kDataPackageEntryFixedSize + name.size() + recordsSize_ + stored.size();
    // The plain size is checked too, because it is stored in 32 bits.
    if (bytes.size() > kLargestPackagePart || packageSize > kLargestPackagePart) {
        std::ostringstream message;
        message << "Data package too large to add record \"" << name << "\". A package holds at most "
                << kLargestPackagePart << " bytes.";
        ThrowException(message);
    }

    // The offset stays 0 here; Write computes it.
    Record record;
    record.entry.name = name;
    record.entry.compressed = compress;
    record.entry.plainSize = static_cast<uint32_t>(bytes.size());
    record.entry.storedSize = static_cast<uint32_t>(stored.size());
    record.stored = std::move(stored);
    lowerCaseNames_.insert(std::move(lowerCaseName));
    namesSize_ += name.size();
    recordsSize_ += record.stored.size();
    records_.push_back(std::move(record));
}

uint64_t DataPackageWriter::GetDirectorySize() const {
    // Four bytes for the record count, plus each entry's fixed fields and name.
    return 4 + records_.size() * uint64_t{kDataPackageEntryFixedSize} + namesSize_;
}

void DataPackageWriter::Write(OutputStream& destination) const {
    destination.Write(kDataPackageMagic.data(), static_cast<uint32_t>(kDataPackageMagic.size()));
    destination.Write(&version_, 1);
    WriteLittleEndian32(destination, parameter_);
    // Must match ReadDataPackageHeader, which reads this field only for version 2.
    if (version_ == 2) {
        WriteLittleEndian32(destination, resourceVersion_);
    }

    ScramblingOutputStream body(destination, parameter_);
    WriteLittleEndian32(body, static_cast<uint32_t>(records_.size()));
    // Records start right after the directory: with the two records above, at 54 and 154.
    // AddRecord keeps the total within 32 bits, so the cast and the running offset fit.
    auto offset = static_cast<uint32_t>(GetDirectorySize());
    for (const Record& record : records_) {
        WriteLittleEndian32(body, static_cast<uint32_t>(record.entry.name.size()));
        body.Write(record.entry.name.data(), static_cast<uint32_t>(record.entry.name.size()));
        WriteLittleEndian32(body, record.entry.compressed ? 1 : 0);
        WriteLittleEndian32(body, record.entry.plainSize);
        WriteLittleEndian32(body, offset);
        WriteLittleEndian32(body, record.entry.storedSize);
        offset += record.entry.storedSize;
    }
    for (const Record& record : records_) {
        body.Write(record.stored.data(), record.entry.storedSize);
    }
}

}  // namespace kol::impl
