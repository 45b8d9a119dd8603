/*
 * Opens and reads data packages. The header is read from the plain file stream; the rest of the
 * file is then wrapped in a DataPackageEncoderInputStream, from which the directory is read entry
 * by entry under size checks, and a lower-case name index is built over the entries. OpenRecord
 * finds a name through that index and hands out a DataPackageRecordStream over the shared encoder
 * stream, wrapped for decompression or for random access. FindDataPackageFile locates the package
 * file in a folder whatever its letter case.
 */
#include "engine/core/io/DataPackageReader.h"

#include <cstring>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/DataPackageRecordStream.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/RandomAccessStreamSentry.h"
#include "engine/core/io/ZlibInputStream.h"

namespace kol::impl {

namespace {

[[noreturn]] void ThrowNotAPackage(const std::string& name) {
    std::ostringstream message;
    message << "Specified stream is not a data package"
            << " \"" << name << "\".";
    ThrowException(message);
}

[[noreturn]] void ThrowUnsupportedVersion(const std::string& name, int version) {
    std::ostringstream message;
    message << "Unsupported data package version"
            << " \"" << name << "\"."
            << " Version=" << version << ".";
    ThrowException(message);
}

[[noreturn]] void ThrowDamagedDirectory(const std::string& name, const std::string& detail) {
    std::ostringstream message;
    message << "Damaged data package directory"
            << " \"" << name << "\". " << detail << ".";
    ThrowException(message);
}

}  // namespace

void ReadDataPackageHeader(InputStream& stream, uint32_t& resourceVersion, uint32_t& parameter) {
    char magic[kDataPackageMagic.size()];
    // A read shorter than the five magic bytes counts as "not a package", not as a read error.
    if (stream.Read(magic, sizeof(magic)) < sizeof(magic) ||
        std::memcmp(magic, kDataPackageMagic.data(), sizeof(magic)) != 0) {
        ThrowNotAPackage(stream.GetName());
    }
    uint8_t version = 0;
    ReadStreamExactly(stream, 1, &version);
    if (version > kDataPackageNewestVersion) {
        ThrowUnsupportedVersion(stream.GetName(), version);
    }
    parameter = ReadLittleEndian32(stream);
    // Versions 0 and 1 have no resource version field, so the next byte already belongs to the
    // scrambled part.
    resourceVersion = version == 2 ? ReadLittleEndian32(stream) : 0;
}

std::string FindDataPackageFile(const std::string& folder, const std::string& packageName) {
    FileSystem& fileSystem = *FileSystem::GetInstance();
    const std::string fileName = packageName + ".pak";
    const std::string exactPath = folder + "/" + fileName;
    // The exact name is tried first, so the folder is listed only when the case differs.
    if (fileSystem.Exists(exactPath) && !fileSystem.IsDirectory(exactPath)) {
        return exactPath;
    }
    // A missing folder gives empty instead of opening an enumerator on it.
    if (!fileSystem.Exists(folder)) {
        return "";
    }
    const std::string wanted = ToLowerUtf8(fileName);
    RefCounterPtr<DirectoryEnumerator> entries = fileSystem.OpenDirectoryEnumerator(folder);
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->Next(entry)) {
        if (!entry->IsDirectory() && ToLowerUtf8(entry->GetName()) == wanted) {
            return entry->GetPath();
        }
    }
    return "";
}

DataPackageReader::DataPackageReader(std::string path) : path_(std::move(path)) {
    RefCounterPtr<InputStream> file = FileSystem::GetInstance()->OpenInputStream(path_);
    ReadDataPackageHeader(*file, resourceVersion_, parameter_);
    // The encoder stream takes the file's position after the header as its position 0, so the
    // header must be read first.
    stream_ =
        MakeRef<DataPackageEncoderInputStream>(InputStream::GetRandomAccessStream(file).Get(), parameter_);
    ReadDirectory();
    for (size_t i = 0; i < records_.size(); ++i) {
        // Lookup relies on this lower-case index; two records whose names differ only in case
        // would share one key, and the later one wins.
        index_[ToLowerUtf8(records_[i].name)] = i;
    }
    GetDebugLog(LogSeverityInfo) << "Game data package opened. Path: " << path_;
}

DataPackageReader::~DataPackageReader() {
    // Record streams opened from this package hold their own reference to the encoder stream, so
    // releasing it here does not cut off records still in use.
    stream_.Reset();
    index_.clear();
    records_.clear();
    GetDebugLog(LogSeverityInfo) << "Game data package closed. Path: " << path_;
}

void DataPackageReader::ReadDirectory() {
    const uint32_t count = ReadLittleEndian32(*stream_);
    // Every entry takes its fixed fields at least, so the package's size bounds
    // the count before a single entry is read.
    const uint32_t remaining = stream_->GetSize() - stream_->GetPosition();
    if (count > remaining / kDataPackageEntryFixedSize) {
        ThrowDamagedDirectory(path_, "Record count=" + std::to_string(count) + " exceeds the package size");
    }
    for (uint32_t i = 0; i < count; ++i) {
        records_.push_back(ReadEntry());
    }
}

DataPackageEntry DataPackageReader::ReadEntry() {
    const uint32_t nameLength = ReadLittleEndian32(*stream_);
    const uint32_t remaining = stream_->GetSize() - stream_->GetPosition();
    const uint32_t fieldsAfterName = kDataPackageEntryFixedSize - 4;
    // The first test keeps the subtraction in the second from wrapping; e.g. 30 bytes left after
    // the length allow a name of at most 14 bytes, leaving 16 for the four fields that follow.
    if (remaining < fieldsAfterName || nameLength > remaining - fieldsAfterName) {
        ThrowDamagedDirectory(
            path_, "Record name length=" + std::to_string(nameLength) + " exceeds the package size");
    }
    DataPackageEntry entry;
    ReadStreamToString(entry.name, *stream_, nameLength);
    entry.compressed = ReadLittleEndian32(*stream_) != 0;
    entry.plainSize = ReadLittleEndian32(*stream_);
    entry.offset = ReadLittleEndian32(*stream_);
    entry.storedSize = ReadLittleEndian32(*stream_);
    // Summed in 64 bits so that a huge offset plus size cannot wrap below the limit; the bound is
    // the whole scrambled part, directory included.
    if (static_cast<uint64_t>(entry.offset) + entry.storedSize > stream_->GetSize()) {
        ThrowDamagedDirectory(path_, "Record \"" + entry.name + "\" lies outside the package");
    }
    return entry;
}

const DataPackageEntry* DataPackageReader::Lookup(const std::string& name) const {
    const std::string key = ToLowerUtf8(name);
    if (!HasFileExtension(key)) {
        const std::string prefix = key + ".";
        // In the sorted map, the first key at or after "name." is the smallest one with that
        // prefix, if any: "intro" finds "intro.ogg" before "intro.wav".
        const auto first = index_.lower_bound(prefix);
        if (first != index_.end() && first->first.starts_with(prefix)) {
            return &records_[first->second];
        }
    }
    // Also reached when no key carries the prefix, so a record whose name has no extension still
    // matches exactly.
    const auto found = index_.find(key);
    return found != index_.end() ? &records_[found->second] : nullptr;
}

bool DataPackageReader::OpenRecord(const std::string& name, RefCounterPtr<InputStream>& out) const {
    const DataPackageEntry* entry = Lookup(name);
    if (entry == nullptr) {
        return false;
    }
    // The record stream shares the encoder stream and keeps it alive.
    RefCounterPtr<DataPackageRecordStream> record = MakeRef<DataPackageRecordStream>(stream_.Get(), *entry);
    if (entry->compressed) {
        // plainSize tells the zlib stream the decompressed length.
        CreateZlibInputStream(out, record, entry->plainSize);
        return true;
    }
    RandomAccessStreamSentry::MakeResourceStream(out, record.Get(), entry->name);
    return true;
}

}  // namespace kol::impl
