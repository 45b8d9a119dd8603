#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "host/sound/FileReader.h"

namespace kol {

// Hands the sound engine the resource loader's streams of "sfx/common/", so
// that sound files come from the data folder or the data packages and never
// from a plain path.
class FileFactory : public host::sound::FileFactory {
public:
    // None when the name is not a valid data name or nothing is found.
    RefCounterPtr<host::sound::FileReader> CreateFileReader(const std::string& name) override;
};

// A resource of a type the loader hands out for random access (".ogg") is
// read in place; any other (".wav") is read into memory first, up to 64 MiB.
class FileReader : public host::sound::FileReader {
public:
    // Throws the loader's not-found error, or the locator's for a bad name.
    explicit FileReader(const std::string& name);

    int32_t Read(void* buffer, int32_t count) override;
    bool Seek(int32_t position, bool relative) override;
    int32_t GetSize() override;
    int32_t GetPosition() override;
    std::string GetFileName() const override { return fileName_; }

private:
    void ReadIntoMemory(const RefCounterPtr<InputStream>& stream);

    std::vector<uint8_t> bytes_;
    RefCounterPtr<InputRandomAccessStream> stream_;
    std::string fileName_;
};

}  // namespace kol
