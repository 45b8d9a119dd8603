// Writes a few valid sound files into the fuzzers' corpus folders, so that
// fuzzing starts from files that pass the headers.
//
//   host_sound_seeds <corpus root>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/sound/testing/SoundFiles.h"

namespace {

namespace fs = std::filesystem;
using host::sound::testing::Tone;

void WriteSeed(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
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
    const fs::path root = argv[1];
    for (int channels : {1, 2}) {
        for (int bits : {8, 16}) {
            const Tone tone{.seconds = 0.02, .sampleRate = 8000, .channels = channels, .bitsPerSample = bits};
            WriteSeed(root / "host_sound_fuzz_DecodeWav",
                      "tone" + std::to_string(channels) + "x" + std::to_string(bits) + ".wav",
                      host::sound::testing::MakeWav(tone));
        }
        const Tone tone{.seconds = 0.05, .sampleRate = 8000, .channels = channels};
        WriteSeed(root / "host_sound_fuzz_DecodeVorbis", "tone" + std::to_string(channels) + ".ogg",
                  host::sound::testing::MakeOgg(tone));
    }
    return 0;
}
