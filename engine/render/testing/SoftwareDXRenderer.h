#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/DXRenderer.h"

namespace kol::testing {

// The back buffer of a Direct3D 8 renderer as a picture of red, green and blue.
Picture ReadDXBackBuffer(impl::DXRenderer& renderer);

// The Direct3D 8 back end over the software device, for picture tests of the
// subsystems above the renderer: it draws the same pixels on every machine.
// It runs on a scripted desktop of one monitor, keeps the application data in
// a temporary folder and draws into a window of the given size, whose world is
// the window's pixels.
//
//   SoftwareDXRenderer dx(160, 120);
//   dx.GetRenderer()->BeginFrame(); ... Clear, draw, EndFrame ...
//   ExpectReferencePicture(path, dx.ReadBackBuffer());
class SoftwareDXRenderer {
public:
    SoftwareDXRenderer(int width, int height);
    ~SoftwareDXRenderer();
    SoftwareDXRenderer(const SoftwareDXRenderer&) = delete;
    SoftwareDXRenderer& operator=(const SoftwareDXRenderer&) = delete;

    const RefCounterPtr<impl::DXRenderer>& GetRenderer() const { return renderer_; }
    Picture ReadBackBuffer() const { return ReadDXBackBuffer(*renderer_); }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    TemporaryFolder folder_;
    int width_;
    int height_;
    RefCounterPtr<TestWindow> window_;
    RefCounterPtr<impl::DXRenderer> renderer_;
};

}  // namespace kol::testing
