#pragma once

#include <ogg/ogg.h>

namespace kol::impl {

// The decoder of one logical Ogg stream: it owns the stream's packet assembler
// and takes header packets until it is ready, then data packets.
class BasicDecoder {
public:
    explicit BasicDecoder(int serial);
    virtual ~BasicDecoder();
    BasicDecoder(const BasicDecoder&) = delete;
    BasicDecoder& operator=(const BasicDecoder&) = delete;

    // All header packets taken.
    virtual bool IsReady() const = 0;
    // Seconds of the last decoded data.
    virtual double GetTime() const = 0;
    virtual void ResetStream() = 0;
    // Resets the stream and starts the codec's header records afresh.
    virtual void Init() = 0;
    virtual bool DecodeDataPacket(ogg_packet& packet) = 0;
    virtual bool DecodeHeaderPacket(ogg_packet& packet) = 0;

    // Puts a page of this stream in (a page of another stream is refused);
    // while not ready, its header packets are taken at once.
    bool FeedPage(ogg_page& page);
    // Init, then header packets while not ready and the stream has one; stops
    // at the first that fails and answers whether none failed.
    bool DrainPackets();
    // The next assembled packet; false when the stream needs another page.
    bool TakePacket(ogg_packet& packet);

protected:
    // Header packets while the stream has one and the decoder is not ready.
    bool TakeHeaderPackets();

private:
    ogg_stream_state stream_{};
};

}  // namespace kol::impl
