/*
 * Decodes Windows bitmap files into an Image. A BMPReader pulls little-endian fields through a
 * FieldReader, which counts the bytes consumed so the palette and pixel offsets can be reached by
 * skipping forward. Read parses the header first, since header size, bit depth, compression and
 * masks decide whether a palette is read and how rows are unpacked. The row buffer's size is
 * checked against the decoded-image limit and the stream length before it is allocated. Decode
 * then picks the pixel type from the header and the working bytes per pixel, and moves the buffer
 * into the image.
 */
#include "engine/render/ImageFormatDecoderBMP.h"

#include <algorithm>
#include <bit>
#include <new>
#include <sstream>

#include "engine/core/base/ByteOrder.h"
#include "engine/core/base/Exception.h"
#include "engine/render/ImageDataLimits.h"

namespace kol::impl {

namespace {

// The file header is the signature, file size, reserved bytes and pixel data offset; the info
// header whose size is read next follows it.
constexpr uint32_t kFileHeaderSize = 14;
// Standard 8-bit channel positions of a 32-bit pixel, with blue in the low byte; matching them
// allows a plain byte reorder instead of bit-field extraction.
constexpr uint32_t kStandardRedMask = 0xFF0000;
constexpr uint32_t kStandardGreenMask = 0xFF00;
constexpr uint32_t kStandardBlueMask = 0xFF;

[[noreturn]] void Fail(const char* reason) {
    ThrowException(std::string(reason));
}

[[noreturn]] void FailCorrupt() {
    Fail("Corrupt BMP");
}

// Reads the little-endian fields of a file and counts the bytes it has read.
class FieldReader {
public:
    explicit FieldReader(InputStream& stream) : stream_(stream) {}

    // A zero count neither touches the stream nor changes the count.
    void Read(uint8_t* buffer, uint32_t count) {
        if (count > 0) {
            ReadStreamExactly(stream_, count, buffer);
            consumed_ += count;
        }
    }

    uint8_t Byte() {
        uint8_t value = 0;
        Read(&value, 1);
        return value;
    }

    uint16_t U16() {
        uint8_t bytes[2];
        Read(bytes, 2);
        return ReadLittleEndian16(bytes);
    }

    uint32_t U32() {
        uint8_t bytes[4];
        Read(bytes, 4);
        return ReadLittleEndian32(bytes);
    }

    // Skipped bytes are counted too, so consumed_ stays equal to the offset from the file start,
    // which SkipTo relies on.
    void Skip(uint32_t count) {
        SkipStreamBytes(stream_, count);
        consumed_ += count;
    }

    // Skips to an offset from the start of the file; an offset already passed is corrupt.
    void SkipTo(uint32_t offset) {
        // With consumed_ at 1078 (a 40-byte info header and 256 four-byte palette entries), an
        // offset of 1078 skips nothing, and an offset of 1000 is corrupt.
        if (offset < consumed_) {
            FailCorrupt();
        }
        Skip(static_cast<uint32_t>(offset - consumed_));
    }

    InputStream& GetStream() { return stream_; }

private:
    InputStream& stream_;
    uint64_t consumed_ = 0;
};

// paletteSize is derived from pixelOffset rather than read; the masks stay 0 unless the header
// carries them or implies defaults.
struct Header {
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    bool bottomUp = false;
    uint32_t compression = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t pixelOffset = 0;
    uint32_t headerSize = 0;
    int16_t paletteSize = 0;
};

// One colour component of a bit-field pixel, widened to 8 bits.
uint8_t ExtractComponent(uint32_t value, uint32_t mask) {
    // shift moves the mask's top bit to bit 7, and a narrower field is widened by repeating its
    // value into the low bits. For mask 0x1F and value 0x1F, shift is -3, x is 0xF8, and adding x
    // >> 5 = 7 gives 255. For 0xFF0000 the shift is 16 and 8 bits need no repeats. Callers pass
    // only nonzero masks.
    const int shift = (31 - std::countl_zero(mask)) - 7;
    const int bits = std::popcount(mask);
    uint32_t x = value & mask;
    x = shift >= 0 ? x >> shift : x << -shift;
    uint32_t result = x;
    if (shift != 0) {
        for (int z = bits; z < 8; z += bits) {
            result += x >> z;
        }
    }
    return static_cast<uint8_t>(result);
}

// The pixel layouts of files of 16, 24 and 32 bits per pixel.
enum class DirectLayout { BGR, BGRA, BGRX, Copy16, BitFields32 };

class BMPReader {
public:
    BMPReader(InputStream& stream, const ImageSizeLimit& limit) : in_(stream), limit_(limit) {}

    void Read() {
        ReadHeader();
        // Packed bits for 1 bit per pixel, raw 2 bytes for 16 bits, otherwise 4. ReadPalette
        // lowers the value to 1 for a grey palette.
        workingBytesPerPixel_ = header_.bitsPerPixel == 1 ? 1 : header_.bitsPerPixel == 16 ? 2 : 4;
        if (header_.bitsPerPixel < 16) {
            ReadPalette();
            ReadPalettedRows();
        } else {
            ReadDirectRows();
        }
    }

    int GetWorkingBytesPerPixel() const { return workingBytesPerPixel_; }
    const Header& GetHeader() const { return header_; }
    std::vector<uint8_t>& GetPixels() { return pixels_; }

private:
    void ReadHeader() {
        // The 8 skipped bytes are the file size and the reserved words; the pixel offset and the
        // info header size follow.
        if (in_.Byte() != 'B' || in_.Byte() != 'M') {
            FailCorrupt();
        }
        in_.Skip(8);
        header_.pixelOffset = in_.U32();
        header_.headerSize = in_.U32();
        const uint32_t size = header_.headerSize;
        // 12 is the core header with 16-bit sizes. 40, 56 and 108 share the 32-bit layout and
        // differ in the mask and colour-space fields that follow.
        if (size != 12 && size != 40 && size != 56 && size != 108) {
            Fail("BMP type not supported: unknown");
        }
        int64_t width = 0;
        int64_t height = 0;
        if (size == 12) {
            width = static_cast<int16_t>(in_.U16());
            height = static_cast<int16_t>(in_.U16());
        } else {
            width = static_cast<int32_t>(in_.U32());
            height = static_cast<int32_t>(in_.U32());
        }
        // A positive height means the bottom row is stored first, a negative one the top row.
        // Negating the smallest 32-bit value gives 2^31, which the next check refuses as corrupt.
        header_.bottomUp = height > 0;
        height = height < 0 ? -height : height;
        if (width < 0 || height > INT32_MAX) {
            FailCorrupt();
        }
        if (!limit_.Allows(width, height)) {
            Fail(kImageTooLarge);
        }
        header_.width = static_cast<int>(width);
        header_.height = static_cast<int>(height);
        // The plane count must be 1.
        if (in_.U16() != 1) {
            Fail("bad BMP");
        }
        header_.bitsPerPixel = in_.U16();
        // The core header ends after the bit count, so its masks and compression stay 0.
        if (size != 12) {
            ReadCompressionAndMasks();
        }
        ComputePaletteSize();
    }

    void ReadCompressionAndMasks() {
        header_.compression = in_.U32();
        if (header_.compression == 1 || header_.compression == 2) {
            Fail("BMP type not supported: RLE");
        }
        // Skips the image size, both resolutions and both colour counts, leaving consumed_ at 54
        // for a 40-byte header.
        in_.Skip(20);
        const uint32_t size = header_.headerSize;
        const int bits = header_.bitsPerPixel;
        // With compression 0, the file's mask fields of a 56-byte header are skipped and the
        // defaults used. With code 3, the masks follow a 40-byte header or fill a 56-byte one,
        // with alpha only in the latter. Equal colour masks cannot separate channels.
        if ((size == 40 || size == 56) && (bits == 16 || bits == 32)) {
            if (header_.compression == 0) {
                SetDefaultMasks();
                if (size == 56) {
                    in_.Skip(16);
                }
            } else if (header_.compression == 3) {
                header_.redMask = in_.U32();
                header_.greenMask = in_.U32();
                header_.blueMask = in_.U32();
                header_.alphaMask = size == 56 ? in_.U32() : 0;
                if (header_.redMask == header_.greenMask && header_.greenMask == header_.blueMask) {
                    Fail("bad BMP");
                }
            } else {
                Fail("bad BMP");
            }
        } else if (size == 56) {
            in_.Skip(16);
        } else if (size == 108) {
            // The 108-byte header's four masks are read whatever the compression; then 52 bytes of
            // colour-space data are skipped, reaching offset 122.
            header_.redMask = in_.U32();
            header_.greenMask = in_.U32();
            header_.blueMask = in_.U32();
            header_.alphaMask = in_.U32();
            in_.Skip(52);
        }
    }

    // For 16 bits these are 5-5-5 masks, which ChoosePixelType refuses, since only 5-6-5 maps to
    // RGB565.
    void SetDefaultMasks() {
        if (header_.bitsPerPixel == 32) {
            header_.redMask = kStandardRedMask;
            header_.greenMask = kStandardGreenMask;
            header_.blueMask = kStandardBlueMask;
        } else {
            header_.redMask = 0x7C00;
            header_.greenMask = 0x3E0;
            header_.blueMask = 0x1F;
        }
        header_.alphaMask = 0;
    }

    // The palette fills the space between the headers and the pixel data.
    void ComputePaletteSize() {
        // The colours-used field is not consulted. For an 8-bit file with a 40-byte header and
        // pixel offset 1078: (1078 - 40 - 14) / 4 = 256 entries. An offset inside the headers
        // gives a negative count, which ReadPalette refuses.
        const int64_t offset = header_.pixelOffset;
        int64_t entries = 0;
        if (header_.headerSize == 12) {
            if (header_.bitsPerPixel < 24) {
                entries = (offset - kFileHeaderSize - 12) / 3;
            }
        } else if (header_.bitsPerPixel < 16) {
            entries = (offset - header_.headerSize - kFileHeaderSize) / 4;
        }
        header_.paletteSize = static_cast<int16_t>(entries);
    }

    void ReadPalette() {
        if (header_.paletteSize <= 0) {
            FailCorrupt();
        }
        const uint32_t entryBytes = header_.headerSize == 12 ? 3 : 4;
        std::vector<uint8_t> entries(header_.paletteSize * entryBytes);
        in_.Read(entries.data(), static_cast<uint32_t>(entries.size()));
        palette_.resize(header_.paletteSize);
        bool allGrey = true;
        for (size_t i = 0; i < palette_.size(); ++i) {
            const uint8_t* entry = &entries[i * entryBytes];
            // File entries are stored blue, green, red; they are reversed into opaque RGBA.
            palette_[i] = {entry[2], entry[1], entry[0], 255};
            allGrey = allGrey && entry[0] == entry[1] && entry[1] == entry[2];
        }
        // A grey palette lets paletted rows keep one byte per pixel, the red value, and makes the
        // image L8.
        if (allGrey) {
            workingBytesPerPixel_ = 1;
        }
        // The integer division can leave up to three bytes between the palette and the pixels;
        // SkipTo passes over them.
        in_.SkipTo(header_.pixelOffset);
    }

    const PixelRGBA& PaletteEntry(unsigned index) const {
        // A palette shorter than the depth allows is accepted as long as the rows use only its
        // entries.
        if (index >= palette_.size()) {
            FailCorrupt();
        }
        return palette_[index];
    }

    // Sizes the pixel buffer after checking its size, and that of the L8 copy a
    // 1-bit image unpacks to, and that the file can hold the rows it promises:
    // fileRowBytes per row, each but the last followed by its padding.
    void AllocatePixels(uint64_t rowBytes, uint64_t fileRowBytes, uint64_t padding) {
        const uint64_t height = static_cast<uint64_t>(header_.height);
        // For 1 bit per pixel, rowBytes (width + 7) / 8 is below width, so the max covers the
        // width x height L8 copy. Example: width 100, height 10 gives rowBytes 13 and a 1000-byte
        // check. The stream must then hold 13 x 10 + 3 x 9 = 157 bytes.
        CheckDecodedImageSize(std::max<uint64_t>(rowBytes, header_.width) * height);
        // With height 0, height - 1 would wrap, so the stream check is skipped and the buffer
        // stays empty.
        if (height > 0) {
            CheckStreamHolds(in_.GetStream(), fileRowBytes * height + padding * (height - 1));
        }
        rowBytes_ = static_cast<size_t>(rowBytes);
        pixels_.resize(rowBytes_ * static_cast<size_t>(height));
    }

    // The buffer row that the file's row number y fills.
    uint8_t* TargetRow(int y) {
        // In a bottom-up file of height 4, file row 0 fills buffer row 3.
        const int row = header_.bottomUp ? header_.height - 1 - y : y;
        return pixels_.data() + static_cast<size_t>(row) * rowBytes_;
    }

    bool HasNoPixels() const { return header_.width == 0 || header_.height == 0; }

    void ReadPalettedRows() {
        const uint64_t width = static_cast<uint64_t>(header_.width);
        uint64_t fileRowBytes = 0;
        switch (header_.bitsPerPixel) {
            case 1:
                fileRowBytes = (width + 7) / 8;
                break;
            case 4:
                fileRowBytes = (width + 1) / 2;
                break;
            case 8:
                fileRowBytes = width;
                break;
            default:
                FailCorrupt();
        }
        // Rows are padded to a multiple of 4 bytes: (0 - n) & 3 is 3 for a 5-byte row and 0 for an
        // 8-byte one.
        const uint64_t padding = (0 - fileRowBytes) & 3;
        // 1-bit rows stay packed. 4- and 8-bit rows expand to one grey byte or four RGBX bytes per
        // pixel.
        const uint64_t rowBytes = header_.bitsPerPixel == 1 ? (width + 7) / 8 : width * workingBytesPerPixel_;
        AllocatePixels(rowBytes, fileRowBytes, padding);
        if (HasNoPixels()) {
            return;
        }
        std::vector<uint8_t> fileRow(fileRowBytes);
        for (int y = 0; y < header_.height; ++y) {
            in_.Read(fileRow.data(), static_cast<uint32_t>(fileRowBytes));
            DecodePalettedRow(fileRow.data(), TargetRow(y));
            // The last row's padding is not required, matching the length AllocatePixels checked.
            if (y + 1 < header_.height) {
                in_.Skip(static_cast<uint32_t>(padding));
            }
        }
    }

    void DecodePalettedRow(const uint8_t* in, uint8_t* out) const {
        const int width = header_.width;
        if (header_.bitsPerPixel == 1) {
            for (int x = 0; x < width; ++x) {
                // Bits are taken most significant first. The output bit is set for any non-black
                // palette colour, whichever index the file gives black. Bits are only ever set, so
                // this relies on resize having zero-filled pixels_.
                const unsigned index = (in[x / 8] >> (7 - x % 8)) & 1;
                const PixelRGBA& entry = PaletteEntry(index);
                if (entry.red != 0 || entry.green != 0 || entry.blue != 0) {
                    out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
            }
            return;
        }
        for (int x = 0; x < width; ++x) {
            // The high nibble holds the left pixel: byte 0xAB gives indices 10, then 11.
            const unsigned index = header_.bitsPerPixel == 8 ? in[x]
                                   : x % 2 == 0              ? in[x / 2] >> 4
                                                             : in[x / 2] & 15;
            const PixelRGBA& entry = PaletteEntry(index);
            if (workingBytesPerPixel_ == 1) {
                out[x] = entry.red;
            } else {
                uint8_t* pixel = out + static_cast<size_t>(x) * 4;
                pixel[0] = entry.red;
                pixel[1] = entry.green;
                pixel[2] = entry.blue;
                pixel[3] = 255;
            }
        }
    }

    // 24 bits always use BGR order, ignoring masks. 32 bits with standard colour masks are
    // reordered byte by byte: BGRA when alpha is the top byte, BGRX when uncompressed. Every other
    // case needs all three colour masks nonzero before ExtractComponent or the 16-bit copy uses
    // them.
    DirectLayout ChooseDirectLayout() const {
        const int bits = header_.bitsPerPixel;
        const bool standardColourMasks = header_.redMask == kStandardRedMask &&
                                         header_.greenMask == kStandardGreenMask &&
                                         header_.blueMask == kStandardBlueMask;
        if (bits == 24) {
            return DirectLayout::BGR;
        }
        if (bits == 32 && standardColourMasks && header_.alphaMask == 0xFF000000) {
            return DirectLayout::BGRA;
        }
        if (bits == 32 && standardColourMasks && header_.compression == 0) {
            return DirectLayout::BGRX;
        }
        if (header_.redMask == 0 || header_.greenMask == 0 || header_.blueMask == 0) {
            FailCorrupt();
        }
        return bits == 16 ? DirectLayout::Copy16 : DirectLayout::BitFields32;
    }

    void ReadDirectRows() {
        const int bits = header_.bitsPerPixel;
        if (bits != 16 && bits != 24 && bits != 32) {
            FailCorrupt();
        }
        // No palette is read here, so anything between the headers and the pixel offset is
        // skipped.
        in_.SkipTo(header_.pixelOffset);
        const DirectLayout layout = ChooseDirectLayout();
        const uint64_t width = static_cast<uint64_t>(header_.width);
        // For 24 bits and width 3: 9 file bytes, 3 bytes of padding, and 12 buffer bytes per row.
        const uint64_t fileRowBytes = width * static_cast<uint64_t>(bits / 8);
        const uint64_t padding = (0 - fileRowBytes) & 3;
        AllocatePixels(width * workingBytesPerPixel_, fileRowBytes, padding);
        if (HasNoPixels()) {
            return;
        }
        std::vector<uint8_t> fileRow(fileRowBytes);
        for (int y = 0; y < header_.height; ++y) {
            in_.Read(fileRow.data(), static_cast<uint32_t>(fileRowBytes));
            DecodeDirectRow(layout, fileRow.data(), TargetRow(y));
            if (y + 1 < header_.height) {
                in_.Skip(static_cast<uint32_t>(padding));
            }
        }
    }

    void DecodeDirectRow(DirectLayout layout, const uint8_t* in, uint8_t* out) const {
        const int width = header_.width;
        if (layout == DirectLayout::Copy16) {
            // 16-bit pixels keep their little-endian file form.
            std::copy(in, in + static_cast<size_t>(width) * 2, out);
            return;
        }
        for (int x = 0; x < width; ++x, out += 4) {
            switch (layout) {
                case DirectLayout::BGR:
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                    out[3] = 255;
                    in += 3;
                    break;
                case DirectLayout::BGRA:
                case DirectLayout::BGRX:
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                    // The fourth byte is copied in both layouts; BGRX requires compression 0, for
                    // which ChoosePixelType picks RGBX8888.
                    out[3] = in[3];
                    in += 4;
                    break;
                default: {
                    const uint32_t v = ReadLittleEndian32(in);
                    out[0] = ExtractComponent(v, header_.redMask);
                    out[1] = ExtractComponent(v, header_.greenMask);
                    out[2] = ExtractComponent(v, header_.blueMask);
                    // A zero alpha mask means opaque and keeps ExtractComponent from a zero mask.
                    out[3] = header_.alphaMask != 0 ? ExtractComponent(v, header_.alphaMask) : 255;
                    in += 4;
                    break;
                }
            }
        }
    }

    FieldReader in_;
    ImageSizeLimit limit_;
    Header header_;
    std::vector<PixelRGBA> palette_;
    // Read by ChoosePixelType to choose L8 or RGBX8888 for paletted files.
    int workingBytesPerPixel_ = 4;
    // Set by AllocatePixels before TargetRow uses it.
    size_t rowBytes_ = 0;
    std::vector<uint8_t> pixels_;
};

// The pixel type of a decoded file; false for the 16-bit layouts other than 5-6-5 bit fields.
bool ChoosePixelType(const Header& header, int workingBytesPerPixel, PixelType& type) {
    switch (header.bitsPerPixel) {
        case 1:
            type = Bit1;
            return true;
        case 4:
        case 8:
            type = workingBytesPerPixel == 1 ? L8 : RGBX8888;
            return true;
        case 16:
            type = RGB565;
            // Only the masks decide: a 5-5-5 file, with default or explicit masks, is decoded in
            // full and then refused.
            return header.compression == 3 && header.redMask == 0xF800 && header.greenMask == 0x7E0 &&
                   header.blueMask == 0x1F;
        default:
            // Bit-field files carry alpha; plain files have none.
            type = header.compression == 0 ? RGBX8888 : RGBA8888;
            return true;
    }
}

[[noreturn]] void ThrowLoadFailure(const std::string& name, const std::string& detail) {
    std::ostringstream message;
    // Yields, for example, Failed to load image "a.bmp". Reason: Corrupt BMP.
    message << "Failed to load image \"" << name << "\". " << detail << ".";
    ThrowException(message);
}

}  // namespace

void ImageFormatDecoderBMP::Decode(InputStream& stream, Image& image, const ImageSizeLimit& limit) {
    BMPReader reader(stream, limit);
    try {
        // The inner handler turns an allocation failure into an engine exception, so the outer one
        // wraps it with the stream name like any other reading error.
        try {
            reader.Read();
        } catch (const std::bad_alloc&) {
            Fail("Out of memory");
        }
    } catch (const Exception& e) {
        ThrowLoadFailure(stream.GetName(), "Reason: " + e.GetMessage());
    }
    const Header& header = reader.GetHeader();
    PixelType type = Bit1;
    // This check runs outside the try, so its message is wrapped only once; the detail shows 2 for
    // a refused 16-bit file.
    if (!ChoosePixelType(header, reader.GetWorkingBytesPerPixel(), type)) {
        ThrowLoadFailure(stream.GetName(),
                         "Unsupported pixel size: " + std::to_string(reader.GetWorkingBytesPerPixel()));
    }
    // Allocate sets the width, height and type; its buffer is then replaced by the reader's rows,
    // so the image holds the reader's layout, such as packed 1-bit rows of (width + 7) / 8 bytes
    // for Bit1.
    image.Allocate(header.width, header.height, type);
    image.GetPixelBytes() = std::move(reader.GetPixels());
}

}  // namespace kol::impl
