/*
 * Picks a decoder for each stream by the lower-cased extension of its file name, runs it, and
 * names the image after the file. It adds the time taken to a running total that the destructor
 * logs. LoadImageResource and TryLoadImageResource open a resource through the source and feed the
 * stream to the singleton loader. The first substitutes a placeholder for an absent resource, and
 * the second reports absence by returning false.
 */
#include "engine/render/ImageLoader.h"

#include <iomanip>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/base/SystemInfo.h"
#include "engine/render/ImageFormatDecoderBMP.h"
#include "engine/render/ImageFormatDecoderPGF.h"
#include "engine/render/ImageFormatDecoderPVR.h"
#include "engine/render/ImageFormatDecoderSTBI.h"

namespace kol {

namespace {

constexpr int kPlaceholderSize = 100;

// A white frame with a cross on black.
RefCounterPtr<Image> MakePlaceholderImage() {
    // A grey 100 x 100 image with 255 on the outer border and on the cross lines, and 0 elsewhere.
    RefCounterPtr<Image> image(new Image(L8, kPlaceholderSize, kPlaceholderSize));
    const int last = kPlaceholderSize - 1;
    for (int y = 0; y < kPlaceholderSize; ++y) {
        uint8_t* row = image->GetPixelAddress(0, y);
        for (int x = 0; x < kPlaceholderSize; ++x) {
            const bool frame = x == 0 || x == last || y == 0 || y == last;
            const bool cross = x == y || x + y == kPlaceholderSize;
            row[x] = frame || cross ? 255 : 0;
        }
    }
    return image;
}

}  // namespace

ImageLoader::ImageLoader() {
    // Order matters, because ChooseDecoder takes the first decoder whose CanDecode accepts the
    // extension.
    decoders_ = {impl::ImageFormatDecoderSTBI::GetInstance(), impl::ImageFormatDecoderPGF::GetInstance(),
                 impl::ImageFormatDecoderBMP::GetInstance(), impl::ImageFormatDecoderPVR::GetInstance()};
}

ImageLoader::~ImageLoader() {
    std::ostringstream total;
    // Without fixed notation this gives two significant digits, so 12.345 s logs as 12.
    total << std::setprecision(2) << loadingTime_.load();
    GetDebugLog(LogSeverityInfo) << "ImageLoader loading time: " << total.str() << " s.";
}

impl::ImageFormatDecoder& ImageLoader::ChooseDecoder(const std::string& extension) const {
    // An empty extension goes straight to stb_image, which tells formats apart by the file
    // content.
    if (extension.empty()) {
        return *impl::ImageFormatDecoderSTBI::GetInstance();
    }
    // Lower-casing makes "PNG" and "png" pick the same decoder.
    const std::string lowerCase = ToLowerUtf8(extension);
    for (impl::ImageFormatDecoder* decoder : decoders_) {
        if (decoder->CanDecode(lowerCase)) {
            return *decoder;
        }
    }
    std::ostringstream message;
    message << "No decoder for image format \"" << extension << "\".";
    ThrowException(message);
}

void ImageLoader::LoadImage(InputStream& stream, Image& image, const ImageSizeLimit& limit) {
    const double start = SystemInfo::GetInstance()->GetTime();
    std::string fileName;
    // Only the last path component names the image, so "ui/icons.png" gives the name "icons.png";
    // the extension is taken from that name.
    SplitPathAtLastSeparator(stream.GetName(), &fileName, nullptr);
    std::string extension;
    SplitFileExtension(fileName, &extension, nullptr);

    ChooseDecoder(extension).Decode(stream, image, limit);
    image.SetName(fileName);

    // A decoder that throws skips this, so failed loads are neither timed nor logged.
    loadingTime_ += static_cast<float>(SystemInfo::GetInstance()->GetTime() - start);
    GetDebugLog(LogSeverityInfo) << "Image loaded: " << fileName;
}

void LoadImageResource(ImageResourceSource& source, RefCounterPtr<Image>& image,
                       const ResourceLocator& locator, bool* placeholderUsed, const ImageSizeLimit& limit) {
    RefCounterPtr<InputStream> stream;
    const bool found = source.TryOpenResource(locator, stream);
    // placeholderUsed is written before loading, so it stays false for a found resource even when
    // decoding then throws.
    if (placeholderUsed != nullptr) {
        *placeholderUsed = !found;
    }
    if (!found) {
        image = MakePlaceholderImage();
        GetDebugLog(LogSeverityError) << "Absent image: " << locator.GetPath();
        return;
    }
    // image is set to the new image before decoding, so after a throw it points to that partly
    // filled image.
    image = MakeRef<Image>();
    ImageLoader::GetInstance()->LoadImage(*stream, *image, limit);
}

bool TryLoadImageResource(ImageResourceSource& source, const ResourceLocator& locator,
                          RefCounterPtr<Image>& image) {
    RefCounterPtr<InputStream> stream;
    if (!source.TryOpenResource(locator, stream)) {
        return false;
    }
    image = MakeRef<Image>();
    // No limit is passed, so the default limit applies.
    ImageLoader::GetInstance()->LoadImage(*stream, *image);
    return true;
}

}  // namespace kol
