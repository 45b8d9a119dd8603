#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/io/Stream.h"

namespace kol::impl {

// A file on disk through the C runtime. It is both an input and an output
// stream; the file system hands out the side that the open mode allows.
// Other readers and writers may share the file.
class FileStreamStdIO : public InputRandomAccessStream, public OutputRandomAccessStream {
public:
    // Opens the file at the UTF-8 path with an fopen mode ("rb", "wb", "ab", ...).
    FileStreamStdIO(const std::string& mode, std::string path);
    ~FileStreamStdIO() override;

    std::string GetName() const override { return path_; }
    uint32_t GetSize() override;
    uint32_t GetPosition() override;

    // A short read is an error only before the end of the file.
    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* data, uint32_t count) override;
    void Seek(int32_t offset, SeekOrigin origin) override;

    // Hands the written bytes to the disk and waits until they are there, so
    // that a full disk is reported here rather than lost when the file closes.
    void Flush();

private:
    void SeekTo(off_t offset, int whence);
    off_t Tell();

    std::FILE* file_;
    std::string path_;
};

}  // namespace kol::impl
