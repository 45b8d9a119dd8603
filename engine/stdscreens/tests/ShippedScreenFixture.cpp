#include "engine/stdscreens/tests/ShippedScreenFixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/core/app/GameEdition.h"
#include "engine/core/base/Log.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/ui/TextLookup.h"

namespace kol::testing {
namespace {

constexpr Color kClearColor{255, 0, 255, 255};

}  // namespace

ShippedScreenFixture::ShippedScreenFixture() {
    const std::filesystem::path root = environment.GetData().Root();
    std::filesystem::remove_all(root);
    std::filesystem::copy(KOL_SHIPPED_DATA_ROOT, root, std::filesystem::copy_options::recursive);
    ResourceLoader::GetInstance()->ClearCache();
    GameEdition::GetInstance()->Install();
    PlatformSingleton::GetInstance()->SelectGraphicsSet();
    context = environment.CreateContext(TestRenderer::SoftwareDirect3D8);
    manager = MakeRef<ScreenManager>(context);
    // What the context and the manager log of their own settings is not the screens' business.
    logBefore_ = log.Entries().size();
}

ShippedScreenFixture::~ShippedScreenFixture() {
    manager->ReleaseScreens();
    manager.Reset();
    context.Reset();
}

Picture ShippedScreenFixture::Draw(Screen& drawn, const std::string& name) const {
    auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
    EXPECT_TRUE(renderer.BeginFrame());
    renderer.Clear(kClearColor);
    drawn.Render();
    renderer.EndFrame();
    Picture picture = ReadDXBackBuffer(renderer);
    if (const char* folder = std::getenv("KOL_SHIPPED_PICTURES")) {
        std::filesystem::create_directories(folder);
        WritePng(std::string(folder) + "/" + name + ".png", picture);
    }
    return picture;
}

bool ShippedScreenFixture::Covers(const Picture& picture) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* pixel = picture.At(x, y);
            if (pixel[0] == kClearColor.red && pixel[1] == kClearColor.green &&
                pixel[2] == kClearColor.blue) {
                return false;
            }
        }
    }
    return !picture.pixels.empty();
}

void ShippedScreenFixture::ExpectTextFound(const TText* text) {
    ASSERT_NE(text, nullptr);
    bool found = false;
    const std::string expected = GetTextByQualifiedId(text->GetTextId(), &found);
    EXPECT_TRUE(found) << text->GetTextId();
    EXPECT_FALSE(expected.empty()) << text->GetTextId();
    EXPECT_EQ(text->GetDisplayText(), expected) << text->GetTextId();
}

std::vector<std::string> ShippedScreenFixture::Problems() const {
    std::vector<std::string> problems;
    const std::vector<CapturingLogBackend::Entry> entries = log.Entries();
    for (size_t i = logBefore_; i < entries.size(); ++i) {
        if (entries[i].severity != LogSeverityInfo) {
            problems.push_back(entries[i].message);
        }
    }
    return problems;
}

}  // namespace kol::testing
