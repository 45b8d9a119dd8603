#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Image.h"

namespace kol::impl {

// The hit test of a UI control: a rectangle or the black pixels of a mask image.
class TControlMask : public RefCounter {
public:
    virtual bool HitTest(int x, int y) const = 0;
};

class TControlRectMask : public TControlMask {
public:
    explicit TControlRectMask(const IntRect& rect) : rect_(rect) {}

    bool HitTest(int x, int y) const override;

private:
    IntRect rect_;
};

// An L8 mask image whose top-left corner lies at the offset; a pixel of 0 is a hit.
class TControlImageMask : public TControlMask {
public:
    // Throws "Unsupported button mask pixel format. "<name>"." unless the
    // image's uncompressed form is L8.
    TControlImageMask(int offsetX, int offsetY, const RefCounterPtr<Image>& image);

    bool HitTest(int x, int y) const override;

private:
    int offsetX_;
    int offsetY_;
    RefCounterPtr<Image> image_;
};

}  // namespace kol::impl
