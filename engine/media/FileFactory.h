#pragma once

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
    RefCounterPtr<InputRandomAccessStream> stream_;
    std::string fileName_;
};

}  // namespace kol
