#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/tests/BmpFile.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {

// A graphic cache over a recording renderer, reading images from a data folder.
class GraphicCacheTest : public ::testing::Test {
protected:
    explicit GraphicCacheTest(const testing::RecordingDevice& device = {})
        : renderer(MakeRef<testing::RecordingRenderer>(window, device)),
          cache(MakeRef<GraphicCache>(renderer)) {}

    // An image resource "gfx/<name>" (found without its ".bmp").
    void WriteImage(const std::string& name, const std::string& bmp) const {
        data.WriteGameData("gfx/" + name + ".bmp", bmp);
    }
    static ResourceLocator Gfx(const std::string& name) { return ResourceLocator("gfx/" + name); }

    testing::LoaderDataFolder data;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer;
    RefCounterPtr<GraphicCache> cache;
};

}  // namespace kol
