/*
 * Reads and writes PNG files with stb. Writing encodes the whole file into memory first and only
 * then opens the path, so an encoding failure leaves any existing file untouched. Reading always
 * converts to four channels, which is the layout ArtImage holds.
 */
#include "tools/kolart/PngFiles.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "engine/core/base/Exception.h"

namespace kol::impl {
namespace {

// The stb write callback: each chunk of encoded bytes is appended to the string passed as context.
void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::string*>(context);
    bytes->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

void WritePng(const ArtImage& image, const std::string& path) {
    std::string bytes;
    // This is a global stb setting, set again on each call so the output does not depend on what
    // else ran before.
    stbi_write_png_compression_level = 9;
    // Four channels with a row stride of width times 4 bytes; stb returns 0 when it cannot encode.
    if (stbi_write_png_to_func(AppendBytes, &bytes, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0) {
        throw Exception("Cannot encode the image " + path + ".");
    }
    // Truncates an existing file, so a shorter image leaves no old bytes behind.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that failed to open also ends here, since writing to it sets the stream's fail state.
    if (!file.flush()) {
        throw Exception("Cannot write " + path + ".");
    }
}

ArtImage ReadPng(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 components makes stb return RGBA for every PNG kind; channels receives the
    // file's own count, which is not used.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        throw Exception("Cannot read the image " + path + ".");
    }
    ArtImage image(width, height);
    // Copies as many bytes as the new image holds, then frees stb's buffer.
    std::copy(data, data + image.pixels.size(), image.pixels.begin());
    stbi_image_free(data);
    return image;
}

IntSize ReadPngSize(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // stbi_info reads only the header, so the size is known without decoding the pixels.
    if (stbi_info(path.c_str(), &width, &height, &channels) == 0) {
        throw Exception("Cannot read the image " + path + ".");
    }
    return {width, height};
}

}  // namespace kol::impl
