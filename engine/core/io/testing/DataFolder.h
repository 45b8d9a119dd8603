#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/DataPackageWriter.h"
#include "engine/core/io/testing/StreamDoubles.h"

namespace kol::testing {

// A data root, the folder "root" of a temporary folder: plain files below
// "GameData", packages and other files in the root itself, and room for files
// beside the root ("../name").
class DataFolder {
public:
    struct Record {
        std::string name;
        std::string content;
    };

    DataFolder() { std::filesystem::create_directories(root_); }

    const std::string& Root() const { return root_; }

    // A plain data file, such as "xml/project.xml".
    void WriteGameData(const std::string& relativePath, const std::string& content) const {
        WriteRootFile("GameData/" + relativePath, content);
    }

    void WriteRootFile(const std::string& relativePath, const std::string& content) const {
        const std::filesystem::path path = std::filesystem::path(root_) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        WriteFileText(path.string(), content);
    }

    // A package file "<file name>" in the root; records are named below the
    // package's folder ("project.xml" for "xml/project.xml").
    void WritePackage(const std::string& fileName, const std::vector<Record>& records, uint8_t version = 2,
                      uint32_t resourceVersion = 0) const {
        impl::DataPackageWriter writer(version, 0x1234, resourceVersion);
        for (const Record& record : records) {
            writer.AddRecord(record.name, std::vector<uint8_t>(record.content.begin(), record.content.end()),
                             true);
        }
        RefCounterPtr<MemoryOutputStream> out = MakeRef<MemoryOutputStream>();
        writer.Write(*out);
        WriteRootFile(fileName, std::string(out->bytes.begin(), out->bytes.end()));
    }

private:
    TemporaryFolder folder_;
    std::string root_ = (folder_.Path() / "root").string();
};

}  // namespace kol::testing
