// Writes a few valid files of every format into the fuzzers' corpus folders,
// so that fuzzing starts from real images: libpgf is not instrumented for
// coverage, so its fuzzer would hardly get past the header on its own.
//
//   kol_render_seeds <corpus root>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <libpgf/PGFimage.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits little-endian, low byte first, so 0x1234 becomes 0x34, 0x12; higher bits
// are dropped by the casts.
void Put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Writes two little-endian halves, low half first, so 40 becomes 28 00 00 00.
void Put32(Bytes& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Pixel bytes with some structure: gradients that differ per channel.
Bytes Pattern(int width, int height, int channels) {
    Bytes bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The value wraps modulo 256: x = 2, y = 1, c = 1 gives 32 + 16 + 60 = 108.
                bytes.push_back(static_cast<uint8_t>(x * 16 + y * 8 * (c + 1) + c * 60));
            }
        }
    }
    return bytes;
}

// The stb write callback: each chunk stb emits is appended, in order, to the Bytes passed as
// context.
void AppendToBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

Bytes StbPNG(int width, int height, int channels) {
    Bytes file;
    const Bytes pixels = Pattern(width, height, channels);
    // A stride of width * channels means the rows are packed, with no padding.
    stbi_write_png_to_func(AppendToBytes, &file, width, height, channels, pixels.data(), width * channels);
    return file;
}

Bytes StbJPEG(int width, int height) {
    Bytes file;
    const Bytes pixels = Pattern(width, height, 3);
    // 80 is the JPEG quality, and the pixels always have three channels.
    stbi_write_jpg_to_func(AppendToBytes, &file, width, height, 3, pixels.data(), 80);
    return file;
}

Bytes StbBMP(int width, int height, int channels) {
    Bytes file;
    const Bytes pixels = Pattern(width, height, channels);
    stbi_write_bmp_to_func(AppendToBytes, &file, width, height, channels, pixels.data());
    return file;
}

// A paletted bitmap with a 40-byte header.
Bytes PalettedBMP(int width, int height, int bitsPerPixel) {
    const int entries = 1 << bitsPerPixel;
    // Rows are rounded up to a multiple of 4 bytes: at width 9, 1 bit gives 2 bytes and then 4, 4
    // bits gives 5 bytes and then 8, and 8 bits gives 9 bytes and then 12.
    const int rowBytes = ((width * bitsPerPixel + 7) / 8 + 3) & ~3;
    Bytes file = {'B', 'M'};
    // The file size and the reserved field are left at zero.
    Put32(file, 0);
    Put32(file, 0);
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry: 1078 for 8 bits.
    Put32(file, static_cast<uint32_t>(14 + 40 + entries * 4));
    Put32(file, 40);
    Put32(file, static_cast<uint32_t>(width));
    Put32(file, static_cast<uint32_t>(height));
    // One plane, then the bits per pixel.
    Put16(file, 1);
    Put16(file, static_cast<uint32_t>(bitsPerPixel));
    // Six zero 32-bit fields fill the rest of the 40-byte header: 4 + 4 + 4 + 2 + 2 + 24.
    for (int i = 0; i < 6; ++i) {
        Put32(file, 0);
    }
    for (int i = 0; i < entries; ++i) {
        // The palette ramps from 0 to 255; entries is at least 2 for any bit count of 1 or more,
        // so the division never divides by zero.
        const uint8_t level = static_cast<uint8_t>(i * 255 / (entries - 1));
        file.insert(file.end(), {level, static_cast<uint8_t>(255 - level), level, 0});
    }
    // Pattern bytes one channel wide cover whole padded rows, padding included.
    const Bytes pixels = Pattern(rowBytes, height, 1);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// The leading field, 52, is the header length: eleven 32-bit fields, the four magic bytes and the
// field after them. Height is written before width. The payload is dataSize pattern bytes.
Bytes PVR(int width, int height, uint32_t formatCode, uint32_t alphaMask, size_t dataSize) {
    Bytes file;
    for (uint32_t field : {52u, static_cast<uint32_t>(height), static_cast<uint32_t>(width), 0u, formatCode,
                           0u, 0u, 0u, 0u, 0u, alphaMask}) {
        Put32(file, field);
    }
    file.insert(file.end(), {'P', 'V', 'R', '!'});
    Put32(file, 1);
    // dataSize pattern bytes, built as one row of one channel.
    const Bytes data = Pattern(static_cast<int>(dataSize), 1, 1);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Builds a PGF header, imports pattern pixels with a row stride of width * channels and writes the
// image to a memory stream. The bytes up to the stream's position after the write are returned.
Bytes PGF(int width, int height, int channels, int mode) {
    CPGFImage pgf;
    PGFHeader header;
    header.width = static_cast<UINT32>(width);
    header.height = static_cast<UINT32>(height);
    header.bpp = static_cast<UINT8>(channels * 8);
    header.channels = static_cast<UINT8>(channels);
    header.mode = static_cast<UINT8>(mode);
    header.quality = 0;
    pgf.SetHeader(header);
    Bytes pixels = Pattern(width, height, channels);
    pgf.ImportBitmap(width * channels, pixels.data(), static_cast<BYTE>(channels * 8));
    // The stream starts with 1 MiB; after Write, GetPos gives the number of bytes written.
    CPGFMemoryStream stream(1 << 20);
    pgf.Write(&stream);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetPos());
}

// Writes the file unless the corpus already has it.
void WriteSeed(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    fs::create_directories(folder);
    const fs::path path = folder / name;
    // An existing file is kept even if its content differs, so a rerun leaves corpus entries as
    // they are.
    if (fs::exists(path)) {
        return;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is required; otherwise the usage is printed and the exit code is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];

    // Each folder is named after the fuzzer whose corpus it seeds.
    const fs::path bmp = root / "kol_render_fuzz_DecodeBMP";
    WriteSeed(bmp, "rgb24.bmp", StbBMP(7, 5, 3));
    WriteSeed(bmp, "rgba32.bmp", StbBMP(5, 3, 4));
    // 1, 4 and 8 bits per pixel, each at 9 by 3, so every row needs padding.
    for (int bits : {1, 4, 8}) {
        WriteSeed(bmp, "paletted" + std::to_string(bits) + ".bmp", PalettedBMP(9, 3, bits));
    }

    const fs::path png = root / "kol_render_fuzz_DecodeSTBI";
    for (int channels = 1; channels <= 4; ++channels) {
        WriteSeed(png, "channels" + std::to_string(channels) + ".png", StbPNG(6, 5, channels));
    }
    WriteSeed(png, "rgb.jpg", StbJPEG(16, 8));

    const fs::path pvr = root / "kol_render_fuzz_DecodePVR";
    WriteSeed(pvr, "rgba8888.pvr", PVR(2, 2, 5, 0, 16));
    WriteSeed(pvr, "rgba4444.pvr", PVR(2, 2, 16, 0, 8));
    WriteSeed(pvr, "rgb888.pvr", PVR(2, 2, 21, 0, 12));
    WriteSeed(pvr, "pvrtc2.pvr", PVR(16, 8, 24, 1, 32));
    WriteSeed(pvr, "pvrtc4.pvr", PVR(8, 8, 25, 0, 32));
    WriteSeed(pvr, "dxt1.pvr", PVR(8, 4, 32, 0, 16));
    WriteSeed(pvr, "dxt3.pvr", PVR(4, 4, 34, 0, 16));
    WriteSeed(pvr, "dxt5.pvr", PVR(4, 8, 36, 0, 32));
    WriteSeed(pvr, "bit1.pvr", PVR(16, 2, 124, 0, 4));

    const fs::path pgf = root / "kol_render_fuzz_DecodePGF";
    // Odd sizes such as 20 by 17 and 33 by 16 cover partial blocks at the image edges.
    WriteSeed(pgf, "grey.pgf", PGF(16, 16, 1, ImageModeGrayScale));
    WriteSeed(pgf, "rgb.pgf", PGF(20, 17, 3, ImageModeRGBColor));
    WriteSeed(pgf, "rgba.pgf", PGF(33, 16, 4, ImageModeRGBA));
    return 0;
}
