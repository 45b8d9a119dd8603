/*
 * Decodes Ogg Vorbis files through vorbisfile, reading them from a FileReader by way of stdio-like
 * callbacks. Open checks that the stream has one or two channels at a supported rate, and fixes
 * that as the format for every later read. Output is always signed 16-bit little-endian.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>

#include "host/sound/Decoder.h"

namespace host::sound {

namespace {

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
    if (size == 0) {
        return 0;
    }
    // The reader takes an int32 count, so larger requests are capped; the answer counts whole
    // items of the given size.
    const size_t bytes = std::min<size_t>(size * count, INT32_MAX);
    const int32_t arrived = static_cast<FileReader*>(source)->Read(buffer, int32_t(bytes));
    return arrived > 0 ? size_t(arrived) / size : 0;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    FileReader& reader = *static_cast<FileReader*>(source);
    int64_t position = offset;
    if (whence == SEEK_CUR) {
        position += reader.GetPosition();
    } else if (whence == SEEK_END) {
        position += reader.GetSize();
    }
    // The target is checked against the file's size before it is narrowed to int32.
    if (position < 0 || position > reader.GetSize()) {
        return -1;
    }
    return reader.Seek(int32_t(position), false) ? 0 : -1;
}

long TellCallback(void* source) {
    return static_cast<FileReader*>(source)->GetPosition();
}

bool IsPlayable(const vorbis_info* info) {
    return info != nullptr && (info->channels == 1 || info->channels == 2) && info->rate >= kMinSampleRate &&
           info->rate <= kMaxSampleRate;
}

class VorbisDecoder : public Decoder {
public:
    explicit VorbisDecoder(const kol::RefCounterPtr<FileReader>& reader) : reader_(reader) {}
    ~VorbisDecoder() override {
        if (open_) {
            ov_clear(&file_);
        }
    }
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    bool Open() {
        // No close callback is given, so ov_clear leaves the reader to its counted reference.
        const ov_callbacks callbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};
        if (!reader_->Seek(0, false) ||
            ov_open_callbacks(reader_.Get(), &file_, nullptr, 0, callbacks) != 0) {
            return false;
        }
        // Set as soon as vorbisfile holds the file, so the destructor clears it even when the
        // format check below fails.
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        if (!IsPlayable(info)) {
            return false;
        }
        // ov_read is asked below for little-endian, signed 16-bit words, hence 16 bits here.
        format_ = {info->channels, 16, int(info->rate)};
        const ogg_int64_t total = ov_pcm_total(&file_, -1);
        // A negative total, as from a stream that cannot be measured, becomes -1, meaning the
        // length is unknown.
        length_ = total >= 0 ? total : -1;
        return true;
    }

    PcmFormat GetFormat() const override { return format_; }
    int64_t GetLengthFrames() const override { return length_; }

    // Stops at a damaged page, and where a chained stream changes its format.
    size_t Read(void* buffer, size_t bytes) override {
        const size_t frameBytes = size_t(format_.FrameBytes());
        size_t filled = 0;
        while (bytes - filled >= frameBytes) {
            int section = 0;
            // Each request is capped at 64 KiB and kept to what still fits in the buffer.
            const int request = int(std::min<size_t>(bytes - filled, 1 << 16));
            const long arrived =
                ov_read(&file_, static_cast<char*>(buffer) + filled, request, 0, 2, 1, &section);
            // A negative answer is a decode error; a section whose channels or rate differ from
            // the opened format also ends the read.
            if (arrived <= 0 || !HasFormat(ov_info(&file_, section))) {
                break;
            }
            filled += size_t(arrived);
        }
        // Only whole frames are returned.
        return filled - filled % frameBytes;
    }

    bool Rewind() override { return ov_pcm_seek(&file_, 0) == 0; }

private:
    bool HasFormat(const vorbis_info* info) const {
        return info != nullptr && info->channels == format_.channels && info->rate == format_.sampleRate;
    }

    kol::RefCounterPtr<FileReader> reader_;
    OggVorbis_File file_{};
    bool open_ = false;
    PcmFormat format_;
    int64_t length_ = -1;
};

}  // namespace

std::unique_ptr<Decoder> OpenVorbisDecoder(const kol::RefCounterPtr<FileReader>& reader) {
    if (!reader) {
        return nullptr;
    }
    auto decoder = std::make_unique<VorbisDecoder>(reader);
    if (!decoder->Open()) {
        return nullptr;
    }
    return decoder;
}

}  // namespace host::sound
