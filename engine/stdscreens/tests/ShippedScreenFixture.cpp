/*
 * Builds each test's world from the shipped data and judges the screens drawn in it. The
 * constructor replaces the test's data root with a fresh copy of the shipped data, then installs
 * the edition and graphics set from that copy and makes a context on the software Direct3D 8
 * renderer with a screen manager over it. It also notes how long the log already is, so that
 * Problems reports only what is logged afterwards. Draw clears the frame to magenta before a
 * screen renders, and Covers, IsClearColour and ExpectCentredPopup read the picture against that
 * colour. The destructor releases the manager's screens while the manager and context still exist.
 */
#include "engine/stdscreens/tests/ShippedScreenFixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/app/GameEdition.h"
#include "engine/core/base/Log.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TextLookup.h"

namespace kol::testing {
namespace {

// Any pixel still in this colour after a render was left undrawn. Only red, green and blue are
// compared, so alpha plays no part.
constexpr Color kClearColor{255, 0, 255, 255};

}  // namespace

ShippedScreenFixture::ShippedScreenFixture() {
    const std::filesystem::path root = environment.GetData().Root();
    // Without this, files from an earlier test would stay, and the recursive copy would fail on
    // files that already exist because no overwrite option is given.
    std::filesystem::remove_all(root);
    std::filesystem::copy(KOL_SHIPPED_DATA_ROOT, root, std::filesystem::copy_options::recursive);
    // Resources cached by an earlier test are dropped so that they are read again from the fresh
    // copy.
    ResourceLoader::GetInstance()->ClearCache();
    GameEdition::GetInstance()->Install();
    PlatformSingleton::GetInstance()->SelectGraphicsSet();
    // The software Direct3D 8 choice is what lets Draw cast the renderer to DXRenderer and read
    // back its buffer.
    context = environment.CreateContext(TestRenderer::SoftwareDirect3D8);
    manager = MakeRef<ScreenManager>(context);
    // What the context and the manager log of their own settings is not the screens' business.
    logBefore_ = log.Entries().size();
}

ShippedScreenFixture::~ShippedScreenFixture() {
    // Screens go first while the manager and context they were made with are still alive. The
    // manager is then dropped before the context it was made over.
    manager->ReleaseScreens();
    manager.Reset();
    context.Reset();
}

Picture ShippedScreenFixture::Draw(Screen& drawn, const std::string& name) const {
    // This cast holds only because the constructor picked the software Direct3D 8 renderer.
    auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
    EXPECT_TRUE(renderer.BeginFrame());
    renderer.Clear(kClearColor);
    drawn.Render();
    renderer.EndFrame();
    Picture picture = ReadDXBackBuffer(renderer);
    // With the variable unset no file is written; with it set, the folder is created if needed and
    // the picture is saved as name.png.
    if (const char* folder = std::getenv("KOL_SHIPPED_PICTURES")) {
        std::filesystem::create_directories(folder);
        WritePng(std::string(folder) + "/" + name + ".png", picture);
    }
    return picture;
}

// Returns false at the first pixel still in the clear colour. An empty picture has no pixels to
// scan, so the last line makes it fail rather than pass.
bool ShippedScreenFixture::Covers(const Picture& picture) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (IsClearColour(picture.At(x, y))) {
                return false;
            }
        }
    }
    return !picture.pixels.empty();
}

// The edges are inclusive, so an object flush with the popup's border counts as inside.
bool ShippedScreenFixture::Contains(const FloatRect& outer, const FloatRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

std::string ShippedScreenFixture::Describe(const FloatRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom);
}

FloatRect ShippedScreenFixture::BoundsOf(TObject& object) {
    return object.GetGraphic()->GetBounds(true);
}

// The pixel must point at least at three bytes in red, green, blue order.
bool ShippedScreenFixture::IsClearColour(const uint8_t* pixel) {
    return pixel[0] == kClearColor.red && pixel[1] == kClearColor.green && pixel[2] == kClearColor.blue;
}

// The centres must agree within 1 unit on each axis, and the popup must be strictly smaller than
// the window. Objects without a graphic are skipped. pictureY scales a world y to a picture row,
// for example window 0..600 with a 600 row picture and a panel top at 100 samples row 108 at the
// middle column. The two corners sampled two pixels in must stay clear, so a popup that fills the
// window fails.
void ShippedScreenFixture::ExpectCentredPopup(TScreen& popup, const std::string& name) const {
    SCOPED_TRACE(name);
    const FloatRect bounds = popup.GetBounds();
    const FloatRect window = popup.GetWindowBounds();
    EXPECT_NEAR((bounds.left + bounds.right) / 2.0f, (window.left + window.right) / 2.0f, 1.0f);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2.0f, (window.top + window.bottom) / 2.0f, 1.0f);
    EXPECT_LT(bounds.right - bounds.left, window.right - window.left);
    EXPECT_LT(bounds.bottom - bounds.top, window.bottom - window.top);
    for (const auto& object : popup.GetObjects().GetObjects()) {
        auto* drawn = dynamic_cast<TObject*>(object.Get());
        if (drawn != nullptr && drawn->GetGraphic() != nullptr) {
            const FloatRect placed = BoundsOf(*drawn);
            EXPECT_TRUE(Contains(bounds, placed))
                << drawn->GetId() << " " << Describe(placed) << " outside " << Describe(bounds);
        }
    }
    const Picture picture = Draw(popup, name);
    ASSERT_FALSE(picture.pixels.empty());
    const auto pictureY = [&](float worldY) {
        return static_cast<int>((worldY - window.top) / (window.bottom - window.top) * picture.height);
    };
    EXPECT_FALSE(IsClearColour(picture.At(picture.width / 2, pictureY(bounds.top + 8.0f))));
    EXPECT_TRUE(IsClearColour(picture.At(2, 2)));
    EXPECT_TRUE(IsClearColour(picture.At(picture.width - 3, picture.height - 3)));
}

void ShippedScreenFixture::ExpectTextFound(const TText* text) {
    // A failed assertion returns only from this helper, and the calling test goes on.
    ASSERT_NE(text, nullptr);
    bool found = false;
    const std::string expected = GetTextByQualifiedId(text->GetTextId(), &found);
    EXPECT_TRUE(found) << text->GetTextId();
    EXPECT_FALSE(expected.empty()) << text->GetTextId();
    EXPECT_EQ(text->GetDisplayText(), expected) << text->GetTextId();
}

// A caption must be at least 32 units narrower than its button; for example a button 120 wide
// allows a caption up to 88 wide. A missing button ends the helper, and the names after it go
// unchecked.
void ShippedScreenFixture::ExpectButtons(const TObjectList& objects, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const RefCounterPtr<TButton> button = Find<TButton>(objects, name);
        ASSERT_TRUE(button) << name;
        TText* caption = button->GetCaption();
        ExpectTextFound(caption);
        const FloatRect bounds = button->GetBounds();
        EXPECT_LE(caption->GetTextGraphic().GetLayout().GetWidth(), bounds.right - bounds.left - 32.0f)
            << caption->GetDisplayText();
    }
}

std::vector<std::string> ShippedScreenFixture::Problems() const {
    std::vector<std::string> problems;
    const std::vector<CapturingLogBackend::Entry> entries = log.Entries();
    // Every entry past the length noted in the constructor whose severity is anything but info
    // counts, kept in log order.
    for (size_t i = logBefore_; i < entries.size(); ++i) {
        if (entries[i].severity != LogSeverityInfo) {
            problems.push_back(entries[i].message);
        }
    }
    return problems;
}

}  // namespace kol::testing
