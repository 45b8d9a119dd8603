/*
 * Feeds Ogg pages into one logical stream's assembler and pulls packets out. Header packets go to
 * the codec until it is ready; after that, packets wait for callers of TakePacket.
 */
#include "engine/media/BasicDecoder.h"

namespace kol::impl {

BasicDecoder::BasicDecoder(int serial) {
    ogg_stream_init(&stream_, serial);
}

BasicDecoder::~BasicDecoder() {
    ogg_stream_clear(&stream_);
}

bool BasicDecoder::FeedPage(ogg_page& page) {
    if (ogg_stream_pagein(&stream_, &page) != 0) {
        return false;
    }
    // Once ready, a page is only stored, and its data packets wait for TakePacket.
    return IsReady() || TakeHeaderPackets();
}

bool BasicDecoder::DrainPackets() {
    Init();
    return TakeHeaderPackets();
}

bool BasicDecoder::TakePacket(ogg_packet& packet) {
    // A hole in the data (-1) is passed over: the next packet follows.
    int result = 0;
    while ((result = ogg_stream_packetout(&stream_, &packet)) < 0) {
    }
    return result > 0;
}

bool BasicDecoder::TakeHeaderPackets() {
    ogg_packet packet;
    while (!IsReady() && TakePacket(packet)) {
        if (!DecodeHeaderPacket(packet)) {
            return false;
        }
    }
    return true;
}

}  // namespace kol::impl
