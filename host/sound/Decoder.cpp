/*
 * Picks a decoder by the file's first four bytes: "RIFF" goes to WAV, "OggS" to Vorbis, and
 * anything else, a null reader or a failed read gives none.
 */
#include "host/sound/Decoder.h"

#include <cstring>

namespace host::sound {

std::unique_ptr<Decoder> OpenDecoder(const kol::RefCounterPtr<FileReader>& reader) {
    char magic[4] = {};
    if (!reader || !reader->Seek(0, false) || reader->Read(magic, sizeof(magic)) != sizeof(magic)) {
        return nullptr;
    }
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        return OpenWavDecoder(reader);
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        return OpenVorbisDecoder(reader);
    }
    return nullptr;
}

}  // namespace host::sound
