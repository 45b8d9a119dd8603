// Frames drawn through a device that redraws only what changed, side by side with a device
// that draws every frame whole: every picture presented must be the same, and the window is
// sent no more than what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/d3d8/Device.h"
#include "host/d3d8/testing/DeviceFixture.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/Window.h"

namespace host::d3d8 {
namespace {

using testing::DeviceFixture;

// Window class registered in SetUp and used by every Scene's window.
constexpr const char* kClass = "Frames";
// Back buffer size of each DeviceFixture; Background and ShadedBackground cover exactly this area.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
// Side of the sprite texture and of a default Sprite quad; Around relies on it.
constexpr int kSpriteSide = 16;
// Side of the texture render target made by DrawIntoTarget.
constexpr int kTargetSide = 32;

// Opaque texels of a pattern that changes at every texel.
std::vector<std::uint32_t> Pattern(int width, int height, std::uint32_t seed) {
    // Each channel mixes x, y and the seed, so neighbouring texels differ and seeds 1 and 2 give
    // different backgrounds; at (0, 0) with seed 1 the channels are 50, 90 and 20, giving
    // 0xFF325A14.
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto u = static_cast<std::uint32_t>(x);
            const auto v = static_cast<std::uint32_t>(y);
            texels.push_back(0xFF000000 | ((u * 37 + v * 11 + seed * 50) & 255) << 16 |
                             ((u * 5 + v * 29 + seed * 90) & 255) << 8 | ((u * v + seed * 20) & 255));
        }
    }
    return texels;
}

// A disc of the colour whose alpha falls towards its rim, transparent in the corners.
std::vector<std::uint32_t> Disc(int side, std::uint32_t color) {
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // dx and dy are twice the offset from the disc's centre: for side 16, x = 0 gives -15
            // and x = 7 gives -1. So a corner texel gets 255 - 448, clamped to 0, and a centre
            // texel gets 255 - 1 = 254.
            const int dx = 2 * x - side + 1;
            const int dy = 2 * y - side + 1;
            const int alpha = std::max(0, 255 - (dx * dx + dy * dy) * 255 / (side * side));
            // XOR with x * 8 varies the colour along each row, so a sprite shifted sideways does
            // not give the same pixels.
            const std::uint32_t rgb = (color & 0xFFFFFF) ^ static_cast<std::uint32_t>(x * 8);
            texels.push_back(static_cast<std::uint32_t>(alpha) << 24 | rgb);
        }
    }
    return texels;
}

// A device presenting into a window of its own, and what the frames draw with.
class Scene {
public:
    // Members are initialised in declaration order, so window_ exists before the DeviceFixture
    // that presents into it is made.
    Scene(host::win::FakeDriver& fake, bool redrawChangesOnly)
        : fake_(fake),
          redrawChangesOnly_(redrawChangesOnly),
          window_(host::win::CreateWindow(kClass, "Frames", host::win::WindowStyle::Captioned,
                                          {0, 0, 200, 200}, nullptr, host::win::WindowGraphics::Frames)),
          fixture_(std::make_unique<DeviceFixture>(kWidth, kHeight, window_)) {
        // Set before any frame is drawn, so the first present already follows the chosen mode.
        fixture_->Device().SetRedrawChangesOnly(redrawChangesOnly);
        background_ = fixture_->MakeTexture(64, 48, Pattern(64, 48, 1));
        otherBackground_ = fixture_->MakeTexture(64, 48, Pattern(64, 48, 2));
        sprite_ = fixture_->MakeTexture(kSpriteSide, kSpriteSide, Disc(kSpriteSide, 0x3080F0));
    }

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Releases the render target, then destroys the device fixture before the window it presents
    // into.
    ~Scene() {
        if (target_ != nullptr) {
            target_->Release();
        }
        fixture_.reset();
        host::win::DestroyWindow(window_);
    }

    DeviceFixture& Fixture() { return *fixture_; }
    IDirect3DDevice8& Device() { return fixture_->Device(); }
    // Dereferences what the fake driver holds for this window, so it is only valid while the
    // window exists.
    host::win::FakeDriver::Window Shown() const { return *fake_.GetWindow(window_); }

    // The whole back buffer, as the engine clears it first in every frame.
    void Clear(D3DCOLOR color = 0xFF202020) { Device().Clear(0, nullptr, D3DCLEAR_TARGET, color, 1, 0); }

    // A 64x48 texture over the whole back buffer, magnified and filtered.
    void Background(bool other = false) {
        // Blending off, so the opaque background replaces everything the clear left.
        fixture_->UseTexture(other ? otherBackground_ : background_, true);
        Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        fixture_->DrawQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
    }

    // The background shaded by a colour of each corner, which changes along every row.
    void ShadedBackground() {
        fixture_->UseTexture(background_, true);
        Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        // Positions are offset by half a pixel so that texel and pixel centres line up for
        // pretransformed vertices.
        const float right = kWidth - 0.5f;
        const float bottom = kHeight - 0.5f;
        // Two triangles with a different colour at each corner; the shared corners repeat the same
        // colour, so the shading is continuous across the diagonal.
        fixture_->DrawTriangles({{-0.5f, -0.5f, 0, 0xFFFF4020, 0, 0},
                                 {right, -0.5f, 0, 0xFF20A0FF, 1, 0},
                                 {-0.5f, bottom, 0, 0xFF60FF40, 0, 1},
                                 {right, -0.5f, 0, 0xFF20A0FF, 1, 0},
                                 {right, bottom, 0, 0xFFFFFFFF, 1, 1},
                                 {-0.5f, bottom, 0, 0xFF60FF40, 0, 1}});
    }

    // A blended, filtered disc with its top left corner at (x, y), side pixels wide.
    void Sprite(float x, float y, float side = kSpriteSide, D3DCOLOR tint = 0xFFFFFFFF) {
        fixture_->UseTexture(sprite_, true);
        fixture_->UseAlphaBlending();
        // Blending is switched off after each sprite, so a later draw is opaque unless it enables
        // blending itself.
        fixture_->DrawQuad(x, y, x + side, y + side, tint);
        Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }

    // A sprite of a texture made for it and let go of at once, before the frame is presented.
    void PassingSprite(float x, float y) {
        IDirect3DTexture8* texture = nullptr;
        // A new managed texture on every call, so each frame draws with a texture that no earlier
        // frame used.
        ASSERT_EQ(Device().CreateTexture(kSpriteSide, kSpriteSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                         &texture),
                  D3D_OK);
        const std::vector<std::uint32_t> texels = Disc(kSpriteSide, 0xC04010);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        // Copied row by row because Pitch may be wider than 16 texels of 4 bytes.
        for (int row = 0; row < kSpriteSide; ++row) {
            std::memcpy(
                static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(row) * locked.Pitch,
                texels.data() + row * kSpriteSide, kSpriteSide * 4);
        }
        texture->UnlockRect(0);
        fixture_->UseTexture(texture, true);
        fixture_->UseAlphaBlending();
        fixture_->DrawQuad(x, y, x + kSpriteSide, y + kSpriteSide, 0xFFFFFFFF);
        Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        // Unbound from stage 0 and released before Present, so the frame's draw refers to a
        // texture the test no longer holds.
        Device().SetTexture(0, nullptr);
        texture->Release();
    }

    // Sprites of the disc in one draw.
    void Sprites(const std::vector<testing::SpriteVertex>& vertices) {
        fixture_->UseTexture(sprite_, true);
        fixture_->UseAlphaBlending();
        fixture_->DrawTriangles(vertices);
        Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }

    // New texels for the sprite's texture, written in place.
    void RepaintSprite(std::uint32_t color) {
        // Same disc shape in a new colour: only the texels change, while the draws that use the
        // texture stay identical.
        const std::vector<std::uint32_t> texels = Disc(kSpriteSide, color);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(sprite_->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < kSpriteSide; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                        texels.data() + y * kSpriteSide, kSpriteSide * 4);
        }
        sprite_->UnlockRect(0);
    }

    // Clears a texture render target and draws a sprite into it, then draws into the back buffer again.
    void DrawIntoTarget(D3DCOLOR color) {
        // Made on the first call only and kept for the Scene's lifetime; the destructor releases
        // it.
        if (target_ == nullptr) {
            ASSERT_EQ(Device().CreateTexture(kTargetSide, kTargetSide, 1, D3DUSAGE_RENDERTARGET,
                                             D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target_),
                      D3D_OK);
        }
        IDirect3DSurface8* surface = nullptr;
        target_->GetSurfaceLevel(0, &surface);
        // Binds level 0 of the target with no depth surface; the local reference from
        // GetSurfaceLevel is released right after.
        Device().SetRenderTarget(surface, nullptr);
        surface->Release();
        // Clear and Sprite now act on the texture target, not the back buffer; the 40-wide sprite
        // at x = 20 runs past the 32-texel target's edge.
        Clear(color);
        Sprite(20, 10, 40);
        // Back to the back buffer before the rest of the frame is drawn.
        fixture_->UseBackBuffer();
    }

    // The render target drawn as a sprite, unblended.
    void TargetSprite(float x, float y) {
        // Uses target_, so DrawIntoTarget must already have run in this Scene.
        fixture_->UseTexture(target_, false);
        fixture_->DrawQuad(x, y, x + kTargetSide, y + kTargetSide, 0xFFFFFFFF);
    }

    // Reads the back buffer in the middle of a frame.
    void ReadBackBuffer() { readings_.push_back(fixture_->ReadBackBuffer()); }
    // Every mid-frame read so far, in order; Run compares both scenes' lists after each frame.
    const std::vector<std::vector<std::uint32_t>>& GetReadings() const { return readings_; }

    // Writes a grey square into the back buffer through a lock.
    void WriteBackBuffer() {
        IDirect3DSurface8* back = nullptr;
        // Back buffer 0, written directly rather than drawn to.
        Device().GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
        D3DLOCKED_RECT locked;
        const RECT square{30, 20, 50, 40};
        ASSERT_EQ(back->LockRect(&locked, &square, 0), D3D_OK);
        // 20 rows of 20 pixels at 4 bytes each, every byte 0x77, so each pixel becomes 0x77777777.
        for (int y = 0; y < 20; ++y) {
            std::memset(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                        0x77, 20 * 4);
        }
        back->UnlockRect();
        back->Release();
    }

    // Another window covered this one and went.
    void Expose() { fake_.ExposeWindow(window_); }

    // The switch of the device that redraws changes only; the other keeps drawing every frame whole.
    void SetRedrawChangesOnly(bool on) {
        // Only the scene built to redraw changes follows the switch; the reference scene keeps
        // drawing every frame whole, so Run still compares against full frames.
        if (redrawChangesOnly_) {
            Device().SetRedrawChangesOnly(on);
        }
    }

private:
    host::win::FakeDriver& fake_;
    // Whether this scene's device is switched by SetRedrawChangesOnly.
    bool redrawChangesOnly_;
    host::win::WindowHandle window_;
    std::unique_ptr<DeviceFixture> fixture_;
    IDirect3DTexture8* background_ = nullptr;
    IDirect3DTexture8* otherBackground_ = nullptr;
    IDirect3DTexture8* sprite_ = nullptr;
    // Null until DrawIntoTarget first runs.
    IDirect3DTexture8* target_ = nullptr;
    // Back buffer contents read mid-frame, appended by ReadBackBuffer.
    std::vector<std::vector<std::uint32_t>> readings_;
};

// What the window of the device that redraws changes only is sent by a present.
enum class Sent { Nothing, Part, Whole };

// One frame of a sequence: what both scenes draw, and what the changes-only window must be sent
// when that frame is presented.
struct Frame {
    std::function<void(Scene&)> draw;
    Sent sent;
};

struct Sequence {
    std::string name;
    std::vector<Frame> frames;
};

// Gives every test a fake window driver with one monitor and the window class that Scenes need,
// and stops the driver after each test.
class FrameRedraw : public ::testing::Test {
protected:
    void SetUp() override {
        auto driver = std::make_unique<host::win::FakeDriver>();
        // Non-owning pointer: StartDriver takes the driver, which lives until StopDriver in
        // TearDown.
        fake_ = driver.get();
        fake_->AddMonitor(
            {"Screen", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {{1280, 1024, 32, 60}}, {1280, 1024, 32, 60}});
        host::win::StartDriver(std::move(driver));
        ASSERT_TRUE(host::win::RegisterClass(kClass, host::win::DefWindowProc));
    }

    void TearDown() override { host::win::StopDriver(); }

    // Compares the first three bytes of every four-byte pixel and reports only the first
    // difference, turning its index into (x, y): with width 96, pixel 200 is (8, 2).
    static void ExpectSamePicture(const host::win::FakeDriver::Window& shown,
                                  const host::win::FakeDriver::Window& expected) {
        // The sizes must match before the byte loop, which indexes both frames by the expected
        // one's size.
        ASSERT_EQ(shown.frameWidth, expected.frameWidth);
        ASSERT_EQ(shown.frameHeight, expected.frameHeight);
        for (std::size_t pixel = 0; pixel * 4 < expected.frame.size(); ++pixel) {
            if (std::memcmp(&shown.frame[pixel * 4], &expected.frame[pixel * 4], 3) != 0) {
                ADD_FAILURE() << "the window shows another picture, first at ("
                              << pixel % static_cast<std::size_t>(expected.frameWidth) << ", "
                              << pixel / static_cast<std::size_t>(expected.frameWidth) << ")";
                return;
            }
        }
    }

    // Nothing means no rectangle was copied. Part means some area, summed over the rectangles, but
    // less than the whole frame's. Whole means exactly one rectangle, the whole frame.
    static void ExpectSent(const host::win::FakeDriver::Window& shown, Sent sent) {
        const kol::IntRect whole{0, 0, shown.frameWidth, shown.frameHeight};
        std::int64_t area = 0;
        for (const kol::IntRect& rect : shown.copiedRects) {
            // Summed in 64 bits.
            area += static_cast<std::int64_t>(rect.Width()) * rect.Height();
        }
        switch (sent) {
            case Sent::Nothing:
                EXPECT_TRUE(shown.copiedRects.empty()) << shown.copiedRects.size() << " rectangles";
                break;
            case Sent::Part:
                EXPECT_GT(area, 0);
                EXPECT_LT(area, static_cast<std::int64_t>(whole.Width()) * whole.Height());
                break;
            case Sent::Whole:
                EXPECT_EQ(shown.copiedRects, std::vector<kol::IntRect>{whole});
                break;
        }
    }

    // Draws every frame on both devices and presents it: both windows show the same picture,
    // the back buffers and whatever the frame read of them hold the same pixels, and the first
    // window was sent what the frame expects.
    void Run(const Sequence& sequence) {
        // Two scenes on the same fake driver, each with its own window: one redraws changes only,
        // the other draws every frame whole and serves as the reference.
        Scene changes(*fake_, true);
        Scene whole(*fake_, false);
        for (std::size_t index = 0; index < sequence.frames.size(); ++index) {
            // Names the sequence and the frame in every failure raised during this iteration.
            SCOPED_TRACE(sequence.name + ", frame " + std::to_string(index));
            const Frame& frame = sequence.frames[index];
            frame.draw(changes);
            frame.draw(whole);
            // Both scenes draw the frame before either presents; then windows, mid-frame readings
            // and back buffers are compared.
            ASSERT_EQ(changes.Fixture().Present(), D3D_OK);
            ASSERT_EQ(whole.Fixture().Present(), D3D_OK);
            ExpectSamePicture(changes.Shown(), whole.Shown());
            EXPECT_EQ(changes.GetReadings(), whole.GetReadings());
            // The back buffers must match after the present as well as the pictures sent to the
            // windows.
            EXPECT_TRUE(changes.Fixture().ReadBackBuffer() == whole.Fixture().ReadBackBuffer());
            // Only the changes-only window is checked for how much it was sent.
            ExpectSent(changes.Shown(), frame.sent);
        }
    }

    host::win::FakeDriver* fake_ = nullptr;
};

// Background plus sprites at (10, 10) and (40, 20); Moved differs only in that the second sprite
// is at (60, 36).
void Still(Scene& scene) {
    scene.Clear();
    scene.Background();
    scene.Sprite(10, 10);
    scene.Sprite(40, 20);
}

void Moved(Scene& scene) {
    scene.Clear();
    scene.Background();
    scene.Sprite(10, 10);
    scene.Sprite(60, 36);
}

// Fractional positions and sides, so the filtered sprites straddle pixel edges; x places the
// second sprite.
void Scaled(Scene& scene, float x) {
    scene.Clear();
    scene.Background();
    scene.Sprite(10.3f, 10.6f, 15);
    scene.Sprite(x, 20.5f, 17.5f);
}

// Sprites in two opposite corners, of the tint, and one between them.
void Corners(Scene& scene, D3DCOLOR tint = 0xFFFFFFFF) {
    scene.Clear();
    scene.Background();
    scene.Sprite(2, 2, kSpriteSide, tint);
    scene.Sprite(40, 24);
    scene.Sprite(78, 46, kSpriteSide, tint);
}

// Each sequence runs on a fresh pair of scenes; every first frame expects the whole picture sent,
// and later frames expect nothing, part or the whole as their Sent says.
TEST_F(FrameRedraw, EveryPresentedPictureIsTheOneDrawingEveryFrameWholeGives) {
    const Sequence sequences[] = {
        {"still frames", {{Still, Sent::Whole}, {Still, Sent::Nothing}, {Still, Sent::Nothing}}},
        {"a small change",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               s.Clear();
               s.Background();
               s.Sprite(10, 10);
               // Only the second sprite's tint differs from Still, so part is sent; going back to
               // Still in the next frame is a change again.
               s.Sprite(40, 20, kSpriteSide, 0xFFFF8080);
           },
           Sent::Part},
          {Still, Sent::Part}}},
        {"a sprite moved", {{Still, Sent::Whole}, {Moved, Sent::Part}, {Still, Sent::Part}}},
        {"a full change",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               s.Clear();
               // The other background covers the whole back buffer, so the whole frame is
               // expected.
               s.Background(true);
               s.Sprite(10, 10);
               s.Sprite(40, 20);
           },
           Sent::Whole}}},
        {"a texture updated in place, same draws",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // The texels change but the draw calls do not; the sprites' places still have to be
               // sent, and the next identical frame sends nothing.
               s.RepaintSprite(0xF0A020);
               Still(s);
           },
           Sent::Part},
          {Still, Sent::Nothing}}},
        {"a render target drawn, then drawn from",
         {{[](Scene& s) {
               // In the second frame the target is cleared to another colour, so where
               // TargetSprite draws it changes although the draw calls are the same.
               s.DrawIntoTarget(0xFF00FF00);
               Still(s);
               s.TargetSprite(50, 8);
           },
           Sent::Whole},
          {[](Scene& s) {
               s.DrawIntoTarget(0xFFFF0000);
               Still(s);
               s.TargetSprite(50, 8);
           },
           Sent::Part}}},
        {"an expose",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // After the expose the whole frame is expected to be sent, though nothing drawn
               // changed, and the frame after sends nothing.
               s.Expose();
               Still(s);
           },
           Sent::Whole},
          {Still, Sent::Nothing}}},
        {"a reset to a new size",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // Reset to a larger back buffer: this frame is sent whole, and the next identical
               // frame sends nothing.
               ASSERT_EQ(s.Fixture().Reset(kWidth + 16, kHeight + 8), D3D_OK);
               Still(s);
           },
           Sent::Whole},
          {Still, Sent::Nothing}}},
        {"a reset at the same size",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // A reset to the same size also expects the whole frame.
               ASSERT_EQ(s.Fixture().Reset(kWidth, kHeight), D3D_OK);
               Still(s);
           },
           Sent::Whole}}},
        {"a device lost and reset",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // A device that was lost and then reset expects the whole frame sent, as the other
               // resets do.
               s.Device().ForceDeviceLost();
               s.Device().ForceDeviceNotReset();
               ASSERT_EQ(s.Fixture().Reset(kWidth, kHeight), D3D_OK);
               Still(s);
           },
           Sent::Whole}}},
        {"changes right of a background shaded along its rows",
         {{[](Scene& s) {
               // The shading changes along every row, so a sprite moving on the right must still
               // give the same pixels as a full redraw there.
               s.Clear();
               s.ShadedBackground();
               s.Sprite(61.5f, 30.25f, 13);
           },
           Sent::Whole},
          {[](Scene& s) {
               s.Clear();
               s.ShadedBackground();
               s.Sprite(70.75f, 33.5f, 13);
           },
           Sent::Part}}},
        {"two changes apart, a sprite between them the same",
         {{[](Scene& s) { Corners(s); }, Sent::Whole},
          {[](Scene& s) { Corners(s, 0xFF80FF80); }, Sent::Part},
          {[](Scene& s) { Corners(s); }, Sent::Part}}},
        {"scaled drawing, filtered",
         {{[](Scene& s) { Scaled(s, 40.25f); }, Sent::Whole},
          {[](Scene& s) { Scaled(s, 57.75f); }, Sent::Part},
          {[](Scene& s) { Scaled(s, 57.75f); }, Sent::Nothing}}},
        {"the back buffer read in the middle of a frame",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // A read of the back buffer in the middle of the frame expects the whole frame
               // sent, while the following identical frame sends nothing.
               s.Clear();
               s.Background();
               s.Sprite(10, 10);
               s.ReadBackBuffer();
               s.Sprite(40, 20);
           },
           Sent::Whole},
          {Still, Sent::Nothing}}},
        {"the back buffer written after a present",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // Written through a lock before drawing, then drawn over by Still; the whole frame
               // is expected.
               s.WriteBackBuffer();
               Still(s);
           },
           Sent::Whole}}},
        {"a texture written after a draw sampled it",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // The sprite texture is repainted between two draws that sample it, so the first
               // sprite uses the old texels and the second the new; the whole frame is expected.
               s.Clear();
               s.Background();
               s.Sprite(10, 10);
               s.RepaintSprite(0x10F060);
               s.Sprite(40, 20);
           },
           Sent::Whole}}},
        {"the same vertices through another transform",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // The world transform moves the same vertices by (5, 3); both setting it and
               // restoring the identity expect the whole frame.
               D3DMATRIX moved;
               D3DXMatrixTranslation(&moved, 5, 3, 0);
               s.Device().SetTransform(D3DTS_WORLD, &moved);
               Still(s);
           },
           Sent::Whole},
          {[](Scene& s) {
               D3DMATRIX identity;
               D3DXMatrixIdentity(&identity);
               s.Device().SetTransform(D3DTS_WORLD, &identity);
               Still(s);
           },
           Sent::Whole}}},
        {"a texture let go of before the present",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // A sprite of a texture released within the frame, at (70, 40); the frames after
               // the first expect part sent, even when drawn the same again.
               Still(s);
               s.PassingSprite(70, 40);
           },
           Sent::Part},
          {[](Scene& s) {
               Still(s);
               s.PassingSprite(70, 40);
           },
           Sent::Part}}},
        {"the switch turned off and on again",
         {{Still, Sent::Whole},
          {[](Scene& s) {
               // Only the changes scene is switched. With it off the frame is sent whole, and
               // switching it back on sends the whole frame once more. Only the frame after that
               // sends nothing.
               s.SetRedrawChangesOnly(false);
               Moved(s);
           },
           Sent::Whole},
          {[](Scene& s) {
               s.SetRedrawChangesOnly(true);
               Still(s);
           },
           Sent::Whole},
          {Still, Sent::Nothing}}},
    };
    for (const Sequence& sequence : sequences) {
        Run(sequence);
    }
}

// Where the sprite's pixels lie, grown by a margin.
kol::IntRect Around(int x, int y, int margin) {
    // The 16x16 sprite at (x, y) grown by the margin on each side: Around(40, 20, 2) is {38, 18,
    // 58, 38}.
    return {x - margin, y - margin, x + kSpriteSide + margin, y + kSpriteSide + margin};
}

// True when inner lies entirely within outer; shared edges count as inside.
bool Contains(const kol::IntRect& outer, const kol::IntRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Each of the two sent rectangles must hold the sprite's full 16x16 place yet stay within two
// pixels of it.
TEST_F(FrameRedraw, OneMovedSpriteSendsOnlyItsOldAndItsNewPlace) {
    Scene scene(*fake_, true);
    Still(scene);
    scene.Fixture().Present();
    Moved(scene);
    scene.Fixture().Present();
    const host::win::FakeDriver::Window shown = scene.Shown();
    ASSERT_EQ(shown.copiedRects.size(), 2u);
    const kol::IntRect& old = shown.copiedRects[0];
    const kol::IntRect& now = shown.copiedRects[1];
    EXPECT_TRUE(Contains(old, Around(40, 20, 0)) && Contains(Around(40, 20, 2), old))
        << old.left << ", " << old.top << ", " << old.right << ", " << old.bottom;
    EXPECT_TRUE(Contains(now, Around(60, 36, 0)) && Contains(Around(60, 36, 2), now))
        << now.left << ", " << now.top << ", " << now.right << ", " << now.bottom;
    // One present per frame, two in this scene.
    EXPECT_EQ(shown.presents, 2);
}

TEST_F(FrameRedraw, ASpriteMovedWithinABatchSendsOnlyItsPlaces) {
    Scene scene(*fake_, true);
    // Six sprites on a diagonal at x = 14i, y = 7i, all in one draw; sprite 3 is put at movedX,
    // and 42 is its place in the pattern anyway.
    auto batch = [&scene](int movedX) {
        std::vector<testing::SpriteVertex> vertices;
        for (int i = 0; i < 6; ++i) {
            // The half-pixel offset lines the 16-pixel quad up with pixel edges.
            const float left = (i == 3 ? static_cast<float>(movedX) : static_cast<float>(i * 14)) - 0.5f;
            const float top = static_cast<float>(i * 7) - 0.5f;
            const float right = left + kSpriteSide;
            const float bottom = top + kSpriteSide;
            vertices.insert(vertices.end(), {{left, top, 0, 0xFFFFFFFF, 0, 0},
                                             {right, top, 0, 0xFFFFFFFF, 1, 0},
                                             {left, bottom, 0, 0xFFFFFFFF, 0, 1},
                                             {right, top, 0, 0xFFFFFFFF, 1, 0},
                                             {right, bottom, 0, 0xFFFFFFFF, 1, 1},
                                             {left, bottom, 0, 0xFFFFFFFF, 0, 1}});
        }
        scene.Clear();
        scene.Background();
        scene.Sprites(vertices);
        scene.Fixture().Present();
    };
    // First the regular layout, then sprite 3 moved from x = 42 to 70; its top stays at 21, so the
    // old and the new place are the two rectangles expected.
    batch(42);
    batch(70);
    const host::win::FakeDriver::Window shown = scene.Shown();
    ASSERT_EQ(shown.copiedRects.size(), 2u);
    EXPECT_TRUE(Contains(Around(42, 21, 2), shown.copiedRects[0]));
    EXPECT_TRUE(Contains(Around(70, 21, 2), shown.copiedRects[1]));
}

// The middle sprite at (40, 24) is unchanged while both corner tints change, so two separate
// rectangles are expected rather than one spanning the middle.
TEST_F(FrameRedraw, ChangesInOppositeCornersSendOnlyTheirPlaces) {
    Scene scene(*fake_, true);
    Corners(scene);
    scene.Fixture().Present();
    Corners(scene, 0xFF80FF80);
    scene.Fixture().Present();
    const host::win::FakeDriver::Window shown = scene.Shown();
    ASSERT_EQ(shown.copiedRects.size(), 2u);
    EXPECT_TRUE(Contains(Around(2, 2, 2), shown.copiedRects[0]));
    // Around(78, 46, 2) is {76, 44, 96, 64}, ending at the back buffer's edge.
    EXPECT_TRUE(Contains(Around(78, 46, 2), shown.copiedRects[1]));
}

}  // namespace
}  // namespace host::d3d8
