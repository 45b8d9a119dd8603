#pragma once

#include <string>

#include "engine/core/io/Stream.h"

namespace kol::impl {

// Hands out a random-access stream as a plain input stream, so that a consumer
// cannot seek in a resource whose type is not meant for random access.
class RandomAccessStreamSentry {
public:
    // An input-only view: forwards reading, name, size and position to the
    // wrapped stream and holds one reference to it.
    class SentryInputStream : public InputStream {
    public:
        explicit SentryInputStream(InputRandomAccessStream* stream) : stream_(stream) {}

        std::string GetName() const override { return stream_->GetName(); }
        uint32_t GetSize() override { return stream_->GetSize(); }
        uint32_t GetPosition() override { return stream_->GetPosition(); }
        uint32_t Read(void* buffer, uint32_t count) override { return stream_->Read(buffer, count); }

    private:
        RefCounterPtr<InputRandomAccessStream> stream_;
    };

    static void MakeInputStream(RefCounterPtr<InputStream>& out, InputRandomAccessStream* stream);

    // True when the name's extension is one of the types that readers seek in
    // (png, jpg, jpeg, jp2, jpc, j2c, pgf, ogg, ogv, pyro), ignoring case.
    static bool IsRandomAccessType(const std::string& name);
    // Hands out a resource's stream: the stream itself for a random-access
    // type, the input-only view for any other.
    static void MakeResourceStream(RefCounterPtr<InputStream>& out, InputRandomAccessStream* stream,
                                   const std::string& name);
};

}  // namespace kol::impl
