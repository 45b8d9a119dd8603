// Opens the input as a data package file and reads every record it lists,
// stored and compressed, to its end.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/io/DataPackageReader.h"

namespace {

// The reader opens packages by path; each fuzzing process has a file of its
// own, removed at exit.
class PackageFile {
public:
    PackageFile()
        : path_((std::filesystem::temp_directory_path() / ("kol_fuzz_" + std::to_string(getpid()) + ".pak"))
                    .string()) {}
    ~PackageFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    const std::string& GetPath() const { return path_; }

private:
    std::string path_;
};

const std::string& PackagePath() {
    static const PackageFile file;
    return file.GetPath();
}

void ReadToEnd(kol::InputStream& stream) {
    std::vector<uint8_t> buffer(4096);
    while (stream.Read(buffer.data(), static_cast<uint32_t>(buffer.size())) == buffer.size()) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file(PackagePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const kol::RefCounterPtr<kol::impl::DataPackageReader> reader =
            kol::MakeRef<kol::impl::DataPackageReader>(PackagePath());
        for (const kol::impl::DataPackageEntry& entry : reader->GetRecords()) {
            kol::RefCounterPtr<kol::InputStream> record;
            try {
                if (reader->OpenRecord(entry.name, record)) {
                    ReadToEnd(*record);
                }
            } catch (const kol::Exception&) {
                // A damaged record leaves the others readable.
            }
        }
    } catch (const kol::Exception&) {
    }
    return 0;
}
