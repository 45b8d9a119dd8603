/*
 * Opens sound files for the sound library through the resource repository under "sfx/common/".
 * Reads and seeks are served from a random-access stream, either the resource's own or an
 * in-memory copy.
 */
#include "engine/media/FileFactory.h"

#include <algorithm>

#include "engine/core/base/Exception.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol {

RefCounterPtr<host::sound::FileReader> FileFactory::CreateFileReader(const std::string& name) {
    try {
        // A missing file or a bad name throws in the constructor and comes back as no reader.
        return MakeRef<FileReader>(name);
    } catch (const Exception&) {
        return nullptr;
    }
}

// The locator checks the name as data: no "..", no absolute path.
FileReader::FileReader(const std::string& name) {
    const ResourceLocator locator("sfx/common/" + name);
    RefCounterPtr<InputStream> stream;
    if (!ResourceLoader::GetInstance()->GetResourceRepository()->TryOpenResource(locator, stream)) {
        ThrowResourceNotFound(locator.GetPath());
    }
    fileName_ = stream->GetName();
    if (auto* randomAccess = dynamic_cast<InputRandomAccessStream*>(stream.Get())) {
        stream_ = RefCounterPtr<InputRandomAccessStream>(randomAccess);
    } else {
        ReadIntoMemory(stream);
    }
}

void FileReader::ReadIntoMemory(const RefCounterPtr<InputStream>& stream) {
    constexpr uint32_t kLargestBufferedFile = 64u << 20;
    // The copy starts at the stream's position; more than 64 MiB (64 << 20 bytes) throws.
    const uint32_t size = stream->GetSize() - stream->GetPosition();
    if (size > kLargestBufferedFile) {
        ThrowException("Sound file too large: \"" + fileName_ + "\".");
    }
    bytes_.resize(size);
    ReadStreamExactly(*stream, size, bytes_.data());
    // The memory stream reads bytes_ in place; stream_ is declared after bytes_, so it is
    // destroyed first.
    stream_ = MakeRef<MemoryInputStream>(bytes_.data(), size, fileName_);
}

int32_t FileReader::Read(void* buffer, int32_t count) {
    try {
        const uint32_t left = stream_->GetSize() - stream_->GetPosition();
        // A negative count reads nothing, and 4096 asked with 1000 left reads and returns 1000.
        // Errors answer 0.
        const uint32_t wanted = std::min(uint32_t(std::max(count, 0)), left);
        ReadStreamExactly(*stream_, wanted, buffer);
        return int32_t(wanted);
    } catch (const Exception&) {
        return 0;
    }
}

bool FileReader::Seek(int32_t position, bool relative) {
    try {
        // Relative seeks go from the current position and others from the start; a failure answers
        // false.
        stream_->Seek(position, relative ? SeekOriginCurrent : SeekOriginBegin);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

int32_t FileReader::GetSize() {
    return int32_t(stream_->GetSize());
}

int32_t FileReader::GetPosition() {
    return int32_t(stream_->GetPosition());
}

}  // namespace kol
