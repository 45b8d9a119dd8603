#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "host/particles/PyroHost.h"

namespace kol::impl {

// The ".pyro" library's file input over an engine stream.
class PyroFileIO : public host::particles::PyroFileInput {
public:
    explicit PyroFileIO(const RefCounterPtr<InputRandomAccessStream>& stream) : stream_(stream) {}

    // 0 when the stream throws.
    uint32_t Read(void* buffer, uint32_t size) override;
    // The position after the seek; a seek the stream refuses leaves it where it was.
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() override { return stream_->GetPosition(); }

private:
    RefCounterPtr<InputRandomAccessStream> stream_;
};

}  // namespace kol::impl
