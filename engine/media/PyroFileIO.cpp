/*
 * Feeds the Pyro library reads and seeks from an engine random-access stream, turning engine
 * exceptions into the library's plain return values.
 */
#include "engine/media/PyroFileIO.h"

#include "engine/core/base/Exception.h"

namespace kol::impl {

uint32_t PyroFileIO::Read(void* buffer, uint32_t size) {
    try {
        return stream_->Read(buffer, size);
    } catch (const Exception&) {
        return 0;
    }
}

uint32_t PyroFileIO::Seek(int32_t offset, int origin) {
    // Origins other than current and end count as from the beginning.
    const SeekOrigin engineOrigin = origin == host::particles::kPyroSeekCurrent ? SeekOriginCurrent
                                    : origin == host::particles::kPyroSeekEnd   ? SeekOriginEnd
                                                                                : SeekOriginBegin;
    try {
        stream_->Seek(offset, engineOrigin);
    } catch (const Exception&) {
    }
    // Reports the stream's actual position, so a swallowed seek failure shows up as an unchanged
    // position.
    return stream_->GetPosition();
}

}  // namespace kol::impl
