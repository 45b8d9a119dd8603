#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePieces.h"

namespace kol::testing {

class RecordingRenderer;

// A texture of the recording back end. Each device texture is an image of its
// extent's size in the device's channel order, so tests can look at what was
// uploaded; GetTextureImage reads it back in RGB order.
class RecordingTexture : public Texture {
public:
    // One pixel write into a device texture.
    struct Upload {
        int deviceTexture = 0;
        IntRect rect;

        friend bool operator==(const Upload&, const Upload&) = default;
    };

    RecordingTexture(RecordingRenderer& renderer, int flags, const RefCounterPtr<Image>& image,
                     int frameCount);
    RecordingTexture(RecordingRenderer& renderer, int flags, const RefCounterPtr<Image>& image,
                     const IntRect& rect);
    RecordingTexture(RecordingRenderer& renderer, int flags, const IntSize& size, PixelType pixelType);

    // The pixels of a device texture as the device holds them.
    const Image& GetDeviceImage(int deviceTexture) const;
    // The rectangle of the source image that a device texture holds.
    IntRect GetDeviceExtent(int deviceTexture) const;
    const std::vector<Upload>& GetUploads() const { return uploads_; }

protected:
    bool WriteDevicePixels(int deviceTexture, int x, int y, const Image& image) override;
    bool ReadDevicePixels(int deviceTexture, const IntRect& rect, RefCounterPtr<Image>& out) override;

private:
    TextureLimits GetLimits(int flags) const;
    void CreateDeviceTextures(const std::string& name);

    ChannelOrder deviceOrder_;
    int maxTextureSize_;
    std::vector<RefCounterPtr<Image>> deviceImages_;
    std::vector<Upload> uploads_;
};

}  // namespace kol::testing
