/*
 * Packs a folder into one data package file. Build makes a DataPackageWriter from the options'
 * versions and parameter, then AddFolder walks the folder depth first and hands each file that is
 * not hidden to AddFile. AddFile names the record by its path below the folder, joined with "/",
 * reads the whole file and adds it as one record. ShouldCompress picks stored or compressed bytes
 * per record. Once all records are in the writer, the file system saves its output to the package
 * path.
 */
#include "tools/kolpack/DataPackageBuilder.h"

#include <zlib.h>

#include <sstream>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/io/RandomAccessStreamSentry.h"
#include "engine/core/resources/ResourceLocator.h"

namespace kol::impl {

void DataPackageBuilder::Build(const std::string& folder, const std::string& packagePath) const {
    DataPackageWriter writer(options_.formatVersion, options_.parameter, options_.resourceVersion);
    AddFolder(writer, folder, "");
    // Nothing is written until every record has been read and added, so a file that cannot be read
    // stops the build before the package is saved.
    FileSystem::GetInstance()->SaveFile(packagePath, [&writer](OutputStream& file) { writer.Write(file); });
}

uint32_t DataPackageBuilder::MakeDefaultParameter(const std::string& packagePath) {
    std::string name;
    // Only the part after the last separator counts: "out/data.pak" and "data.pak" get the same
    // parameter.
    SplitPathAtLastSeparator(packagePath, &name, nullptr);
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size())));
}

void DataPackageBuilder::AddFolder(DataPackageWriter& writer, const std::string& folder,
                                   const std::string& prefix) const {
    RefCounterPtr<DirectoryEnumerator> entries = FileSystem::GetInstance()->OpenDirectoryEnumerator(folder);
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->Next(entry)) {
        // A hidden folder is skipped whole; its contents are never visited.
        if (entry->IsHidden()) {
            continue;
        }
        const std::string name = prefix + entry->GetName();
        if (entry->IsDirectory()) {
            // The prefix grows one folder at a time, so a file "b.xml" in "a" becomes record
            // "a/b.xml".
            AddFolder(writer, entry->GetPath(), name + "/");
        } else {
            AddFile(writer, entry->GetPath(), name);
        }
    }
}

void DataPackageBuilder::AddFile(DataPackageWriter& writer, const std::string& path,
                                 const std::string& name) const {
    // The package's own folder name does not matter for the form of the rest.
    if (!ResourceLocator::IsValidForm("package/" + name)) {
        std::ostringstream message;
        message << "File name cannot be reached by a resource path \"" << path << "\".";
        ThrowException(message);
    }
    RefCounterPtr<InputStream> file = FileSystem::GetInstance()->OpenInputStream(path);
    std::vector<uint8_t> bytes;
    // The whole file is read into memory at once, sized by the stream's reported size.
    ReadStreamBytes(bytes, *file, file->GetSize());
    writer.AddRecord(name, bytes, ShouldCompress(name));
}

bool DataPackageBuilder::ShouldCompress(const std::string& name) const {
    switch (options_.storage) {
        case RecordStorage::Stored:
            return false;
        case RecordStorage::Compressed:
            return true;
        case RecordStorage::ByType:
            break;
    }
    // With ByType, random-access types stay stored and all other files are compressed.
    return !RandomAccessStreamSentry::IsRandomAccessType(name);
}

}  // namespace kol::impl
