// Writes a few valid WAV files into the WAV fuzzer's corpus folder, so that
// fuzzing starts from files that pass the header checks.
//
//   host_sound_seeds <corpus root>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void Put(Bytes& out, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

// A short PCM file of a rising ramp.
Bytes Wav(int channels, int bits, uint32_t frames) {
    const uint32_t blockAlign = uint32_t(channels * bits / 8);
    Bytes out = {'R', 'I', 'F', 'F'};
    Put(out, 36 + frames * blockAlign, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, uint32_t(channels), 2);
    Put(out, 8000, 4);
    Put(out, 8000 * blockAlign, 4);
    Put(out, blockAlign, 2);
    Put(out, uint32_t(bits), 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, frames * blockAlign, 4);
    for (uint32_t i = 0; i < frames * blockAlign; ++i) {
        out.push_back(uint8_t(i * 7));
    }
    return out;
}

void WriteSeed(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const fs::path wav = fs::path(argv[1]) / "host_sound_fuzz_DecodeWav";
    for (int channels : {1, 2}) {
        for (int bits : {8, 16}) {
            WriteSeed(wav, "ramp" + std::to_string(channels) + "x" + std::to_string(bits) + ".wav",
                      Wav(channels, bits, 64));
        }
    }
    return 0;
}
