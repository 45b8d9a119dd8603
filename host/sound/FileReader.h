#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"

namespace host::sound {

// The bytes of one sound file, handed to the sound engine by a file factory.
// The engine reads sound files only through readers, never by a path.
class FileReader : public kol::RefCounter {
public:
    // Reads up to count bytes; answers how many arrived (0 at the end or on an error).
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Moves to the position, counted from the start or, when relative, from
    // the current position; false on an error.
    virtual bool Seek(int32_t position, bool relative) = 0;
    virtual int32_t GetSize() = 0;
    virtual int32_t GetPosition() = 0;
    virtual std::string GetFileName() const = 0;
};

// Opens the files the sound engine is asked to play.
class FileFactory : public kol::RefCounter {
public:
    // None when there is no such file.
    virtual kol::RefCounterPtr<FileReader> CreateFileReader(const std::string& name) = 0;
};

}  // namespace host::sound
