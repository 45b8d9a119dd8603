#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/DataPackageEncoderInputStream.h"
#include "engine/core/io/DataPackageFormat.h"
#include "engine/core/io/Stream.h"

namespace kol::impl {

// An open data package: its directory, read once, and the records' bytes on
// demand. The directory is untrusted: counts, name lengths, offsets and sizes
// are checked against the package before anything is made of them.
class DataPackageReader : public RefCounter {
public:
    // Opens the package file and reads its header and directory; throws on a
    // file that is not a readable package.
    explicit DataPackageReader(std::string path);
    ~DataPackageReader() override;

    const std::string& GetPath() const { return path_; }
    uint32_t GetParameter() const { return parameter_; }
    // 0 before format version 2.
    uint32_t GetResourceVersion() const { return resourceVersion_; }
    // The directory in file order.
    const std::vector<DataPackageEntry>& GetRecords() const { return records_; }

    // The record of that name, ignoring case, or null. A name without an
    // extension finds, among the records named after it with any extension,
    // the one whose lower-case name orders first.
    const DataPackageEntry* Lookup(const std::string& name) const;
    // False when there is no such record. Otherwise a compressed record comes
    // as a zlib stream, a stored record of a random-access type as a
    // random-access stream, and any other stored record as an input-only view.
    bool OpenRecord(const std::string& name, RefCounterPtr<InputStream>& out) const;

private:
    void ReadDirectory();
    DataPackageEntry ReadEntry();

    const std::string path_;
    RefCounterPtr<DataPackageEncoderInputStream> stream_;
    uint32_t parameter_ = 0;
    uint32_t resourceVersion_ = 0;
    std::vector<DataPackageEntry> records_;
    // Lower-case record names to their place in the list.
    std::map<std::string, size_t> index_;
};

// Reads and checks the header from a stream at the start of a package file and
// leaves the stream after it.
void ReadDataPackageHeader(InputStream& stream, uint32_t& resourceVersion, uint32_t& parameter);

// The path of the package file "<package name>.pak" in the folder, whatever
// the letter case of the file's name (an exact match first, else the first
// match in the folder's sorted listing); empty when there is none.
std::string FindDataPackageFile(const std::string& folder, const std::string& packageName);

}  // namespace kol::impl
