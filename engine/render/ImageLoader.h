#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ImageResourceSource.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFormatDecoder.h"
#include "engine/render/ImageSizeLimit.h"

namespace kol {

// Turns image files into images: picks a decoder by the file extension of the
// stream's name, names the image after the file and adds up the decoding time.
class ImageLoader : public FrameworkSingleton {
public:
    static ImageLoader* GetInstance() { return GetFrameworkSingleton<ImageLoader>(); }

    // Registers the PNG and JPEG, PGF, BMP and PVR decoders, in this order.
    ImageLoader();
    // Logs the total decoding time.
    ~ImageLoader() override;

    // Throws kol::Exception when no decoder takes the extension, decoding fails
    // or the file declares a picture beyond the limit; the image may then be
    // partly filled.
    void LoadImage(InputStream& stream, Image& image, const ImageSizeLimit& limit = {});

private:
    impl::ImageFormatDecoder& ChooseDecoder(const std::string& extension) const;

    std::vector<impl::ImageFormatDecoder*> decoders_;
    // Seconds; the loader thread of the graphic cache adds to it too.
    std::atomic<float> loadingTime_{0.0f};
};

// Sets image to the decoded resource. An absent resource gives a 100 x 100
// placeholder (a white frame and cross on black) and an error in the log;
// placeholderUsed, when given, tells which happened. Decoding errors, and a
// picture beyond the limit, are thrown.
void LoadImageResource(ImageResourceSource& source, RefCounterPtr<Image>& image,
                       const ResourceLocator& locator, bool* placeholderUsed = nullptr,
                       const ImageSizeLimit& limit = {});

// Sets image to the decoded resource and returns true; returns false and leaves
// image as it was when the resource is absent. Decoding errors are thrown.
bool TryLoadImageResource(ImageResourceSource& source, const ResourceLocator& locator,
                          RefCounterPtr<Image>& image);

}  // namespace kol
