// Opens hostile bytes as a video and plays through them: the demuxer must fail
// or end its streams without a crash, a hang or an unbounded allocation.
#include <cstdint>
#include <vector>

#include "engine/core/io/MemoryInputStream.h"
#include "engine/media/OggDemuxer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kol::RefCounterPtr<kol::InputStream> stream =
        kol::MakeRef<kol::MemoryInputStream>(data, uint32_t(size), "fuzz.ogv");
    const std::unique_ptr<kol::impl::OggDemuxer> demuxer = kol::impl::OggDemuxer::Create(stream);
    if (demuxer == nullptr) {
        return 0;
    }
    kol::impl::AudioFormat format;
    std::vector<int16_t> sound;
    if (demuxer->GetAudioFormat(format)) {
        sound.resize(format.capacity);
    }
    for (int step = 0; step < 200 && demuxer->HasMoreData(); ++step) {
        const double time = step * 0.04;
        demuxer->DecodeUntil(time + 0.04);
        kol::RefCounterPtr<kol::Image> image;
        double frameTime = 0.0;
        if (demuxer->GetFrame(time, 0.04, image, frameTime)) {
            demuxer->RecycleFrame(image);
        }
        uint32_t count = 0;
        demuxer->TakeAudio(sound.data(), count);
        demuxer->SetOutputFormat(step % 2 == 0 ? kol::RGBX8888 : kol::L8);
    }
    return 0;
}
