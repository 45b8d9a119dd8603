/*
 * Wraps a C runtime FILE so that one object serves both reading and writing, and turns every
 * failure into a stream error that names the path and errno. Positions go through SeekTo and Tell,
 * which use the 64-bit fseeko and ftello. Tell refuses any position beyond 32 bits, because the
 * stream interface counts in uint32_t.
 */
#include "engine/core/io/FileStreamStdIO.h"

#include <unistd.h>

#include <cerrno>
#include <limits>

#include "engine/core/io/StreamErrors.h"

namespace kol::impl {

FileStreamStdIO::FileStreamStdIO(const std::string& mode, std::string path)
    : file_(std::fopen(path.c_str(), mode.c_str())), path_(std::move(path)) {
    if (file_ == nullptr) {
        ThrowStreamError(kOpenStreamError, path_, errno);
    }
}

FileStreamStdIO::~FileStreamStdIO() {
    // The constructor throws when fopen fails, so file_ is never null here.
    std::fclose(file_);
}

uint32_t FileStreamStdIO::GetSize() {
    // Example: at position 10 in a 300-byte file, this reads 10, seeks to the end, reads 300,
    // seeks back to 10 and returns 300.
    const off_t position = Tell();
    SeekTo(0, SEEK_END);
    const off_t size = Tell();
    SeekTo(position, SEEK_SET);
    return static_cast<uint32_t>(size);
}

uint32_t FileStreamStdIO::GetPosition() {
    return static_cast<uint32_t>(Tell());
}

uint32_t FileStreamStdIO::Read(void* buffer, uint32_t count) {
    const size_t done = std::fread(buffer, 1, count, file_);
    // fread stops short both at the end of the file and on an error; feof tells which of the two
    // happened.
    if (done < count && !std::feof(file_)) {
        ThrowStreamError(kReadStreamError, path_, errno);
    }
    return static_cast<uint32_t>(done);
}

void FileStreamStdIO::Write(const void* data, uint32_t count) {
    if (std::fwrite(data, 1, count, file_) < count) {
        ThrowStreamError(kWriteStreamError, path_, errno);
    }
}

void FileStreamStdIO::Seek(int32_t offset, SeekOrigin origin) {
    int whence = SEEK_SET;
    // The three origins map to SEEK_SET, SEEK_CUR and SEEK_END, with SEEK_SET for any other value.
    if (origin == SeekOriginCurrent) {
        whence = SEEK_CUR;
    } else if (origin == SeekOriginEnd) {
        whence = SEEK_END;
    }
    SeekTo(offset, whence);
}

void FileStreamStdIO::Flush() {
    // fflush only hands the bytes to the system; fsync then waits until the disk has them.
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) {
        ThrowStreamError(kWriteStreamError, path_, errno);
    }
}

void FileStreamStdIO::SeekTo(off_t offset, int whence) {
    if (fseeko(file_, offset, whence) != 0) {
        ThrowStreamPositionError(kSetPositionError, path_, errno);
    }
}

// Positions must fit the streams' 32 bits; a larger one is reported, not cut.
off_t FileStreamStdIO::Tell() {
    const off_t position = ftello(file_);
    if (position == -1) {
        ThrowStreamPositionError(kGetPositionError, path_, errno);
    }
    if (position > std::numeric_limits<uint32_t>::max()) {
        ThrowStreamPositionError(kGetPositionError, path_, EOVERFLOW);
    }
    return position;
}

}  // namespace kol::impl
