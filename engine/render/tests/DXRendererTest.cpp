/*
 * Tests the Direct3D 8 renderer on a scripted one-monitor desktop. Full-screen, windowed and
 * cooperative windows decide whether frames go through a middle texture or straight into a back
 * buffer of the game's mode. A saved verdict or a slow GPU turns that middle buffer off. The tests
 * also cover how lost and refused resets are handled, including while loader threads make
 * textures, and how vertices, render states and textures reach the device. Most tests make their
 * renderer through MakeRenderer; the half-pixel test uses SoftwareDXRenderer.
 */
#include "engine/render/DXRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/SystemDataStorage.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/WorldProjection.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/DXPrimitiveRenderer.h"
#include "engine/render/DXTexture.h"
#include "engine/render/DXWindowRenderTarget.h"
#include "engine/render/testing/QuadVertices.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "host/d3d8/TestHooks.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"

namespace kol::impl {
namespace {

using namespace host::d3d8;
using kol::testing::TestWindow;
using kol::testing::ThrownMessage;

// The display is 1280 x 1024 and the game asks for 1024 x 768. Tests therefore tell the
// middle-buffer path from the direct path by the back buffer's size.
constexpr host::win::DisplayMode kDisplay{1280, 1024, 32, 60};
constexpr VideoMode kGameMode{1024, 768, 32};

// A scripted desktop of one 1280 x 1024 monitor, the system data in a
// temporary folder, and a window that tests put into the mode they need.
class DXRendererTest : public ::testing::Test {
protected:
    // The renderers of each test are locals or members of locals, so they are released before the
    // destructor resets the singletons and stops the driver.
    DXRendererTest() {
        auto driver = std::make_unique<host::win::FakeDriver>();
        driver->AddMonitor({"Primary", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {kDisplay}, kDisplay});
        host::win::StartDriver(std::move(driver));
        ApplicationDataStorage::GetInstance()->SetLocation(folder.Path());
    }
    ~DXRendererTest() override {
        ResetFrameworkSingletons();
        host::win::StopDriver();
    }

    // The mode and the cooperative flag are set on the shared window before the renderer is
    // constructed over it. Every renderer of a test reuses this one window.
    RefCounterPtr<DXRenderer> MakeRenderer(bool fullScreen = false, bool cooperative = false) {
        window->SetVideoMode(kGameMode, fullScreen);
        window->cooperative = cooperative;
        return MakeRef<DXRenderer>(RefCounterPtr<Window>(window), false);
    }

    // GetBackBuffer returns a counted reference; it is released as soon as the description is
    // read.
    static IntSize BackBufferSize(DXRenderer& renderer) {
        IDirect3DSurface8* back = nullptr;
        renderer.GetDevice().GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
        D3DSURFACE_DESC description;
        back->GetDesc(&description);
        back->Release();
        return {static_cast<int>(description.Width), static_cast<int>(description.Height)};
    }

    // The reference dynamic_cast throws std::bad_cast if the target is of another type. A null
    // result is how the tests see that frames go straight into the back buffer.
    static IDirect3DTexture8* MiddleTexture(DXRenderer& renderer) {
        return dynamic_cast<DXWindowRenderTarget&>(*renderer.GetRenderTarget()).GetMiddleTexture();
    }

    class CooperativeWindow : public TestWindow {
    public:
        // Reports the plain flag that MakeRenderer sets before each renderer is made.
        bool IsCooperativeMode() const override { return cooperative; }
        bool cooperative = false;
    };

    kol::testing::TemporaryFolder folder;
    RefCounterPtr<CooperativeWindow> window = MakeRef<CooperativeWindow>();
};

TEST_F(DXRendererTest, FullScreenKeepsTheDisplayModeAndDrawsIntoAMiddleTexture) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer(true);
    // In full screen the back buffer keeps the display's size, while the middle texture below has
    // the game's size.
    EXPECT_EQ(BackBufferSize(*renderer), (IntSize{1280, 1024}));
    IDirect3DTexture8* middle = MiddleTexture(*renderer);
    ASSERT_NE(middle, nullptr);
    D3DSURFACE_DESC level;
    middle->GetLevelDesc(0, &level);
    EXPECT_EQ(level.Width, 1024u);
    EXPECT_EQ(level.Height, 768u);
    EXPECT_FALSE(renderer->GetPresentParameters().Windowed);
}

TEST_F(DXRendererTest, WithoutTheMiddleBufferTheBackBufferTakesTheGameMode) {
    struct Case {
        const char* name;
        bool fullScreen;
        bool cooperative;
        bool disabledInSystemData;
    };
    // Each case gives a different reason for having no middle buffer. Only the first sets the
    // system-data flag, and IsMiddleBufferOff is expected to follow that flag alone, not the
    // window's kind.
    for (const Case& c : {Case{"disabled in the system data", true, false, true},
                          Case{"windowed", false, false, false}, Case{"cooperative", true, true, false}}) {
        SCOPED_TRACE(c.name);
        // The flag is written in every case, before that case's renderer is made, so a true value
        // from the first case does not carry over into the others.
        SystemDataStorage::GetInstance()->GetDocument().SetBool("DXMiddleBufferDisabled",
                                                                c.disabledInSystemData);
        RefCounterPtr<DXRenderer> renderer = MakeRenderer(c.fullScreen, c.cooperative);
        EXPECT_EQ(BackBufferSize(*renderer), (IntSize{1024, 768}));
        EXPECT_EQ(MiddleTexture(*renderer), nullptr);
        EXPECT_EQ(renderer->IsMiddleBufferOff(), c.disabledInSystemData);
    }
}

TEST_F(DXRendererTest, AFailingCheckDisablesTheMiddleBufferForGoodAndSavesTheVerdict) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer(true);
    kol::testing::CapturingLogBackend log;
    renderer->DisableMiddleBuffer();
    // The second call is expected to log nothing: exactly one matching line is counted below.
    renderer->DisableMiddleBuffer();
    int lines = 0;
    for (const auto& entry : log.Entries()) {
        lines += entry.message == "Middle buffer is disabled because of slow GPU." ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    // The singletons are dropped and the storage is pointed at the same folder again before the
    // flag is read, so the check is on the saved verdict.
    ResetFrameworkSingletons();
    ApplicationDataStorage::GetInstance()->SetLocation(folder.Path());
    EXPECT_TRUE(SystemDataStorage::GetInstance()->GetDocument().GetBool("DXMiddleBufferDisabled", false));
    // The pending reset takes the display to the game's mode.
    renderer->ResetDeviceIfNeeded();
    // After the reset the back buffer takes the game's 1024 x 768.
    EXPECT_EQ(BackBufferSize(*renderer), (IntSize{1024, 768}));
}

// Frames as the main loop runs them: drawn, updated and presented, then recorded by
// the profiler. The first slowFrames of each 30 take longer than 1/60 s to present.
void RunFrameWindow(DXRenderer& renderer, int slowFrames, double& now) {
    PerformanceProfiler& profiler = renderer.GetProfiler();
    // One window of frames, PerformanceProfiler::kFramesPerWindow long, which the comment above
    // puts at 30.
    for (int i = 0; i < PerformanceProfiler::kFramesPerWindow; ++i) {
        profiler.StartFrame(now);
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.Clear({0, 0, 0, 255});
        renderer.EndFrame();
        // Draw ends 1 ms after the start and update 1 ms later. The frame ends 20 ms after that
        // when slow and 10 ms when not, so a slow frame lasts 22 ms and a fast one 12 ms.
        profiler.SetDrawEnd(now += 0.001);
        profiler.SetUpdateEnd(now += 0.001);
        renderer.Present();
        // FinishFrame's result decides whether this frame is recorded.
        if (profiler.FinishFrame(now += i < slowFrames ? 0.020 : 0.010)) {
            profiler.RecordFrame();
        }
    }
}

TEST_F(DXRendererTest, ASlowGpuTurnsTheMiddleBufferOffAtPresentAndTheNextFrameDrawsInTheGameMode) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer(true);
    ASSERT_NE(MiddleTexture(*renderer), nullptr);
    kol::testing::CapturingLogBackend log;
    // now starts at 100 s and every frame of every window advances it, so the windows follow one
    // another in time.
    double now = 100.0;
    // Six troubled windows are not yet enough.
    for (int window = 0; window < 6; ++window) {
        // Three slow frames at the start of each window.
        RunFrameWindow(*renderer, 3, now);
    }
    EXPECT_FALSE(renderer->IsMiddleBufferOff());
    EXPECT_NE(MiddleTexture(*renderer), nullptr);

    // The seventh ends with the trouble level at its top; the next present turns the middle buffer off.
    RunFrameWindow(*renderer, 3, now);
    // The level must be at its top for the rest of the test, so this is an assertion.
    ASSERT_EQ(renderer->GetProfiler().GetTroubleLevel(), PerformanceProfiler::kMaxTroubleLevel);
    // Reaching the top level alone does not switch the buffer off; that waits for the present
    // below.
    EXPECT_FALSE(renderer->IsMiddleBufferOff());
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->EndFrame();
    renderer->Present();
    EXPECT_TRUE(renderer->IsMiddleBufferOff());
    EXPECT_TRUE(SystemDataStorage::GetInstance()->GetDocument().GetBool("DXMiddleBufferDisabled", false));
    const auto entries = log.Entries();
    // The message is logged exactly once.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const auto& entry) {
                                return entry.message == "Middle buffer is disabled because of slow GPU.";
                            }),
              1);

    // The pending reset takes the device to the game's mode; frames then draw straight into the back buffer.
    renderer->ResetDeviceIfNeeded();
    ASSERT_TRUE(renderer->BeginFrame());
    EXPECT_EQ(BackBufferSize(*renderer), (IntSize{1024, 768}));
    EXPECT_EQ(MiddleTexture(*renderer), nullptr);
    renderer->Clear({0, 200, 0, 255});
    renderer->EndFrame();
    renderer->Present();
    const kol::testing::Picture picture = kol::testing::ReadDXBackBuffer(*renderer);
    // Byte 1 is green. The bottom-right pixel of the 1024 x 768 back buffer shows the clear
    // colour's 200.
    EXPECT_EQ(picture.At(1023, 767)[1], 200);
}

// Counts the device events it hears; loader threads subscribe and unsubscribe one.
class DeviceEventCounter : public DXRendererEventSink {
public:
    // Each device loss and reset the sink hears adds one. The test compares the two counts at the
    // end.
    void OnDeviceLost(DXRenderer*) override { ++lost; }
    void OnDeviceReset(DXRenderer*) override { ++reset; }

    std::atomic<int> lost{0};
    std::atomic<int> reset{0};
};

TEST_F(DXRendererTest,
       LoaderThreadsMakeTexturesAndHearDeviceEventsWhileTheMainThreadLosesAndResetsTheDevice) {
    window->SetVideoMode(kGameMode, false);
    // Built over the window directly, with true as the last argument where MakeRenderer passes
    // false.
    const RefCounterPtr<DXRenderer> renderer = MakeRef<DXRenderer>(RefCounterPtr<Window>(window), true);
    DeviceEventCounter mainSink;
    renderer->GetDeviceEvents().AddSink(&mainSink);
    // stop ends the loader loops. made counts the textures finished by both loaders together.
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::vector<std::thread> loaders;
    for (int i = 0; i < 2; ++i) {
        // Each pass subscribes a local sink, makes a 16 x 16 texture, writes a 4 x 4 patch at (4,
        // 4), releases the texture and unsubscribes the sink before it leaves scope.
        loaders.emplace_back([&] {
            while (!stop) {
                DeviceEventCounter sink;
                renderer->GetDeviceEvents().AddSink(&sink);
                RefCounterPtr<Texture> texture;
                renderer->GetGraphicFactory().CreateTexture(0, MakeRef<Image>(RGBA8888, 16, 16), 1, texture);
                texture->Update(0, *MakeRef<Image>(RGBA8888, 4, 4), 4, 4);
                texture.Reset();
                renderer->GetDeviceEvents().RemoveSink(&sink);
                ++made;
            }
        });
    }
    RefCounterPtr<PrimitiveRenderer> primitives;
    renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(kol::testing::TexturedVertex),
                                                          kol::testing::kTexturedVertexFormat, primitives);
    // The loop runs at least 20 frames and keeps going until the loaders have made at least 20
    // textures, so both conditions hold when it ends.
    for (int frame = 0; frame < 20 || made < 20; ++frame) {
        // A frame is drawn only when BeginFrame succeeds, so frames that fail to begin skip the
        // drawing.
        if (renderer->BeginFrame()) {
            auto quad = kol::testing::MakeQuad(0, 0, 64, 64, {255, 255, 255, 255});
            std::memcpy(primitives->LockVertices(0, 4, false), quad.data(), sizeof(quad));
            primitives->UnlockVertices();
            primitives->DrawPrimitives(0, 4, PrimitiveState{});
            renderer->EndFrame();
            renderer->Present();
        }
        // The device is forced into its not-reset state at frames 4, 9, 14, 19 and every fifth
        // frame after. Within the first 20 frames that happens four times; at least three resets
        // are expected below.
        if (frame % 5 == 4) {
            renderer->GetDevice().ForceDeviceNotReset();
        }
    }
    // stop must be set before joining, or the loaders never leave their loops.
    stop = true;
    for (std::thread& loader : loaders) {
        loader.join();
    }
    // The main sink is unsubscribed before it leaves scope, and the primitives are released while
    // the renderer is still alive.
    renderer->GetDeviceEvents().RemoveSink(&mainSink);
    primitives.Reset();
    EXPECT_GE(made.load(), 20);
    EXPECT_GE(mainSink.reset.load(), 3);
    // Every loss the main sink heard must be matched by a reset.
    EXPECT_EQ(mainSink.lost.load(), mainSink.reset.load());
}

TEST_F(DXRendererTest, FailuresReadWithTheDevicesText) {
    EXPECT_EQ(ThrownMessage([] { CheckDXResult(MakeResult(0x8876086C), "X"); }),
              "X Error: 0x8876086c (Invalid call).");
    // A success code throws nothing; ThrownMessage then reports "(nothing thrown)".
    EXPECT_EQ(ThrownMessage([] { CheckDXResult(D3D_OK, "X"); }), "(nothing thrown)");
}

TEST_F(DXRendererTest, DescribesTheAdapterAndItsCapabilities) {
    // The override is declared before the renderer, so it outlives the renderer for the whole
    // test.
    ScopedAdapterOverride adapter("Test Adapter", D3DPTEXTURECAPS_POW2);
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    const std::string description = renderer->GetDescription();
    // "Test Adapter" is 12 characters; with the newline the first 13 characters are the name line.
    EXPECT_EQ(description.substr(0, 13), "Test Adapter\n");
    // The lines follow the override's caps: POW2 is set and answers Yes, NONPOW2CONDITIONAL is not
    // set and answers No.
    EXPECT_NE(description.find("D3DDEVTYPE_HAL: Yes\nD3DPTEXTURECAPS_POW2: Yes\n"
                               "D3DPTEXTURECAPS_NONPOW2CONDITIONAL: No\nPixel Shader: 0.0\n"),
              std::string::npos);
    EXPECT_EQ(renderer->GetName(), "Direct3D8");
}

TEST_F(DXRendererTest, PixelShadersCanOnlyBeTurnedOff) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    // Null asks for shaders to be turned off, which succeeds.
    EXPECT_TRUE(renderer->CompilePixelShader(nullptr));
    auto shader = MakeRef<PixelShader>("ps.1.1\ntex t0\nmov r0, t0\n");
    // A real shader is refused and gets no compiled data.
    EXPECT_FALSE(renderer->CompilePixelShader(shader.Get()));
    EXPECT_FALSE(shader->GetCompiledData());
}

TEST_F(DXRendererTest, ALostDeviceSkipsFramesAndDeactivatesTheWindow) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->EndFrame();
    renderer->GetDevice().ForceDeviceLost();
    EXPECT_FALSE(renderer->BeginFrame());
    // While the device is lost, frames fail and the window is reported inactive.
    EXPECT_FALSE(window->IsActive());
    renderer->GetDevice().ForceDeviceNotReset();
    EXPECT_TRUE(renderer->BeginFrame());
    // Once the device can be reset, the next frame begins and the window is active again.
    EXPECT_TRUE(window->IsActive());
    renderer->EndFrame();
}

TEST_F(DXRendererTest, AResetThatKeepsFailingRaisesAfterSixtySeconds) {
    // Time starts at 100 s and is stepped through clock.time.
    kol::testing::FakeClock clock;
    clock.time = 100.0;
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    renderer->GetDevice().ForceDeviceNotReset();
    // The device now needs a reset and refuses every reset, so each BeginFrame fails.
    renderer->GetDevice().RefuseResets(true);
    EXPECT_FALSE(renderer->BeginFrame());
    clock.time = 160.0;
    // Sixty seconds after the first failure, from 100 to 160, BeginFrame still only fails.
    EXPECT_FALSE(renderer->BeginFrame());
    EXPECT_FALSE(window->IsActive());
    clock.time = 160.5;
    // At 160.5, past sixty seconds, BeginFrame throws. rfind at position 0 equals 0 only when the
    // message starts with the quoted text.
    EXPECT_EQ(ThrownMessage([&] {
                  renderer->BeginFrame();
              }).rfind("Failed to change device parameters (IDirect3DDevice8::Reset). Error: 0x88760868", 0),
              0u);
}

// Vertex formats and the primitive renderer.

TEST_F(DXRendererTest, VertexFormatsMapOntoTheDevicesFormatWithTheEnginesStride) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    struct Case {
        int flags;
        DWORD format;
    };
    // The cases mix raw flag values with named combinations; each is compared with the device
    // format the primitive renderer chose.
    for (const Case& c : {Case{27, 0x242}, Case{11, 0x142}, Case{kVertexPosition | kVertexNormal, 0x012},
                          Case{kVertexPosition | kVertexNormal | kVertexColor | kVertexTexCoords0, 0x152}}) {
        SCOPED_TRACE(c.flags);
        RefCounterPtr<PrimitiveRenderer> primitives;
        // The stride comes from GetVertexSize, the engine's size for these flags.
        renderer->GetGraphicFactory().CreatePrimitiveRenderer(8, GetVertexSize(c.flags), c.flags, primitives);
        EXPECT_EQ(static_cast<DXPrimitiveRenderer&>(*primitives).GetFlexibleVertexFormat(), c.format);
    }
    EXPECT_EQ(GetVertexSize(27), 32);
}

TEST_F(DXRendererTest, VerticesKeepTheirPositionsAndTakeTheDevicesColourOrder) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    RefCounterPtr<PrimitiveRenderer> primitives;
    renderer->GetGraphicFactory().CreatePrimitiveRenderer(8, 24, testing::kTexturedVertexFormat, primitives);
    auto quad = testing::MakeQuad(10, 20, 30, 40, Color{10, 20, 30, 40});
    // PrepareVertices rewrites the four vertices in place, into the colour order the device uses.
    primitives->PrepareVertices(reinterpret_cast<uint8_t*>(quad.data()), 4, {}, kColorOrderRGBA);
    EXPECT_FLOAT_EQ(quad[0].x, 10.0f);
    EXPECT_FLOAT_EQ(quad[0].y, 20.0f);
    // Colour {10, 20, 30, 40} becomes 30, 20, 10 in its first three bytes: red and blue swap
    // places, positions stay as they were.
    EXPECT_EQ(quad[0].color[0], 30);  // blue first, as the device keeps colours
    EXPECT_EQ(quad[0].color[2], 10);
}

// Direct3D's pixel centres lie on whole coordinates, half a pixel of the
// target from OpenGL's, at any scale of the world. An edge on a pixel's centre
// takes the pixel into the shape right of and below it.
TEST(DXHalfPixelTest, TheShiftOntoTheDevicesPixelCentresIsHalfATargetPixelAtAnyScale) {
    // The quad always covers the same target pixels. At worldSize 10, edges 1 and 4 lie on pixels
    // 1 and 4 and shift to 0.5 and 3.5, so columns 1 to 3 are covered. At 20 and 40, edges 3 and 9
    // or 6 and 18 scale to 1.5 and 4.5 and shift onto the centres of pixels 1 and 4. The left edge
    // takes pixel 1 and the right edge leaves pixel 4 out, so again 1 to 3.
    const struct {
        float worldSize;
        float left;
        float right;
        int firstCovered;
        int lastCovered;
    } cases[] = {{10.0f, 1.0f, 4.0f, 1, 3}, {20.0f, 3.0f, 9.0f, 1, 3}, {40.0f, 6.0f, 18.0f, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldSize);
        // A 10 x 10 window; the world square of each case is projected over it.
        kol::testing::SoftwareDXRenderer dx(10, 10);
        DXRenderer& renderer = *dx.GetRenderer();
        renderer.SetWorldProjection(MakeRef<WorldProjection>(FloatRect{0, 0, c.worldSize, c.worldSize}));
        RefCounterPtr<PrimitiveRenderer> quads;
        renderer.GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(testing::TexturedVertex),
                                                             testing::kTexturedVertexFormat, quads);
        PrimitiveState state;
        InitPrimitiveRenderState(1, state);
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.Clear({0, 0, 0, 255});
        auto quad = testing::MakeQuad(c.left, c.left, c.right, c.right, {255, 255, 255, 255});
        uint8_t* vertices = quads->LockVertices(0, 4, false);
        std::memcpy(vertices, quad.data(), sizeof(quad));
        // The colours are prepared in the locked buffer before unlocking. Because the quad is
        // white, the channel order does not change the result.
        quads->PrepareVertices(vertices, 4, state, kColorOrderRGBA);
        quads->UnlockVertices();
        quads->DrawPrimitives(0, 4, state);
        renderer.EndFrame();
        const testing::Picture picture = dx.ReadBackBuffer();
        // Row 2 and column 2 lie inside the quad in every case, so one scan checks the left and
        // right edges and the other the top and bottom.
        for (int i = 0; i < 10; ++i) {
            const bool covered = i >= c.firstCovered && i <= c.lastCovered;
            EXPECT_EQ(picture.At(i, 2)[0], covered ? 255 : 0) << "column " << i;
            EXPECT_EQ(picture.At(2, i)[0], covered ? 255 : 0) << "row " << i;
        }
    }
}

TEST_F(DXRendererTest, TheStateColourAndGlobalAlphaBecomeTheTextureFactor) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    RefCounterPtr<PrimitiveRenderer> primitives;
    const int flags = kVertexPosition;
    renderer->GetGraphicFactory().CreatePrimitiveRenderer(8, GetVertexSize(flags), flags, primitives);
    // The global alpha is set before the frame in which the state colour is applied.
    renderer->SetAlpha(0.5f);
    ASSERT_TRUE(renderer->BeginFrame());
    uint8_t* vertices = primitives->LockVertices(0, 4, false);
    ASSERT_NE(vertices, nullptr);
    std::memset(vertices, 0, 4 * 12);
    primitives->UnlockVertices();
    PrimitiveState state;
    state.color = Color{255, 0, 0, 128};
    primitives->DrawPrimitives(0, 4, state);
    DWORD factor = 0;
    renderer->GetDevice().GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    // The factor's top byte, 0x40, is 64: the state alpha 128 times the global 0.5. Red 255 sits
    // in the red byte and green and blue are 0.
    EXPECT_EQ(factor, 0x40FF0000u);
    renderer->EndFrame();
}

TEST_F(DXRendererTest, TheCrossFadeIsOffOnlyForTheOneAdapterFamily) {
    struct Case {
        const char* adapter;
        bool crossFade;
    };
    // Only the first, full adapter name turns cross-fade off. The same name without its suffix and
    // an unrelated name keep it.
    for (const Case& c : {Case{"ATI RADEON XPRESS 200M Series", false}, Case{"ATI RADEON XPRESS 200", true},
                          Case{"Software", true}}) {
        SCOPED_TRACE(c.adapter);
        ScopedAdapterOverride adapter(c.adapter, 0);
        RefCounterPtr<DXRenderer> renderer = MakeRenderer();
        RefCounterPtr<PrimitiveRenderer> primitives;
        renderer->GetGraphicFactory().CreatePrimitiveRenderer(8, 40, 27, primitives);
        EXPECT_EQ(static_cast<DXPrimitiveRenderer&>(*primitives).IsCrossFadeAllowed(), c.crossFade);
    }
}

// Textures.

TEST_F(DXRendererTest, UniChromeAdaptersGetPowerOfTwoSides) {
    ScopedAdapterOverride adapter("VIA UniChrome Pro", 0);
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    RefCounterPtr<Texture> texture;
    renderer->GetGraphicFactory().CreateTexture(kTextureKeepWholeRect, MakeRef<Image>(RGBA8888, 100, 50), 1,
                                                texture);
    // The 100 x 50 image gets texture sides rounded up to the next powers of two, 128 x 64.
    EXPECT_EQ(texture->GetPieceTextureSize(0), (IntSize{128, 64}));
}

TEST_F(DXRendererTest, ACompressedImageMustHaveSidesInWholeBlocks) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    auto image = MakeRef<Image>();
    image->Allocate(30, 32, DXT5);
    // The byte count is 8 by 8 blocks of 16 bytes each, 1024 bytes, the size a 32 x 32 DXT5
    // picture needs.
    image->GetPixelBytes().resize(8 * 8 * 16);
    image->SetName("glow.dds");
    RefCounterPtr<Texture> texture;
    const std::string message =
        ThrownMessage([&] { renderer->GetGraphicFactory().CreateTexture(0, image, 1, texture); });
    // The message names the rejected size 30 x 32.
    EXPECT_NE(message.find("is not divisible by 4 (30x32)."), std::string::npos) << message;
}

TEST_F(DXRendererTest, AnRgbImageWithTheCompressFlagBecomesDxt1) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    for (int flags : {kTextureKeepWholeRect, kTextureKeepWholeRect | kTextureCompress}) {
        RefCounterPtr<Texture> texture;
        renderer->GetGraphicFactory().CreateTexture(flags, MakeRef<Image>(RGB888, 16, 16), 1, texture);
        D3DSURFACE_DESC level;
        DXTexture::GetDeviceTexture(*texture, 0)->GetLevelDesc(0, &level);
        // The same 16 x 16 RGB image becomes an R8G8B8 texture without the compress flag and DXT1
        // with it.
        EXPECT_EQ(level.Format, flags & kTextureCompress ? D3DFMT_DXT1 : D3DFMT_R8G8B8);
        EXPECT_EQ(texture->GetInfo().compressed, (flags & kTextureCompress) != 0);
    }
}

TEST_F(DXRendererTest, UpdatesWriteTheDeviceAndLeaveTheCallersImageAlone) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    for (PixelType type : {RGBA8888, RGBA4444}) {
        SCOPED_TRACE(type);
        RefCounterPtr<Texture> texture;
        renderer->GetGraphicFactory().CreateTexture(kTextureKeepWholeRect | kTextureReadable,
                                                    MakeRef<Image>(type, 8, 8), 1, texture);
        Image patch(type, 2, 2);
        for (size_t i = 0; i < patch.GetPixelBytes().size(); ++i) {
            // The values wrap modulo 256, so the patch bytes vary without repeating early.
            patch.GetPixelBytes()[i] = static_cast<uint8_t>(0x12 + 0x31 * i);
        }
        const std::vector<uint8_t> before = patch.GetPixelBytes();
        // The 2 x 2 patch goes to column 3, row 4 of the 8 x 8 texture.
        ASSERT_TRUE(texture->Update(0, patch, 3, 4));
        EXPECT_EQ(patch.GetPixelBytes(), before);
        if (type == RGBA8888) {
            RefCounterPtr<Image> back;
            // {3, 4, 5, 6} is the 2 x 2 area the patch was written to; reading it back gives the
            // patch's bytes.
            ASSERT_TRUE(texture->GetTextureImage(0, back, {3, 4, 5, 6}));
            EXPECT_EQ(back->GetPixelBytes(), before);
        }
    }
}

// Four-byte pictures go straight into the device's texture, red and blue
// swapped; the device holds them in its own byte order (blue first) and they
// read back as they were.
TEST_F(DXRendererTest, FourBytePicturesReachTheDeviceInItsByteOrder) {
    RefCounterPtr<DXRenderer> renderer = MakeRenderer();
    for (PixelType type : {RGBA8888, RGBX8888}) {
        SCOPED_TRACE(type);
        auto image = MakeRef<Image>(type, 8, 4);
        for (size_t i = 0; i < image->GetPixelBytes().size(); ++i) {
            // Each byte differs from its neighbours, so any swapped channel shows.
            image->GetPixelBytes()[i] = static_cast<uint8_t>(11 + 37 * i);
        }
        RefCounterPtr<Texture> texture;
        renderer->GetGraphicFactory().CreateTexture(kTextureKeepWholeRect | kTextureReadable, image, 1,
                                                    texture);
        IDirect3DTexture8* device = DXTexture::GetDeviceTexture(*texture, 0);
        ASSERT_NE(device, nullptr);
        D3DSURFACE_DESC level;
        device->GetLevelDesc(0, &level);
        ASSERT_EQ(level.Width, 8u);
        ASSERT_EQ(level.Height, 4u);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(device->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Row 3 of the locked level; bytes 20 to 23 of that row are pixel 5 at four bytes a pixel.
        const auto* row = static_cast<const uint8_t*>(locked.pBits) + 3 * static_cast<size_t>(locked.Pitch);
        const uint8_t* source = image->GetPixelAddress(5, 3);
        // The device holds source bytes 2, 1, 0 and then 3: red and blue swapped, the fourth byte
        // kept.
        EXPECT_EQ((std::vector<uint8_t>(row + 20, row + 24)),
                  (std::vector<uint8_t>{source[2], source[1], source[0], source[3]}));
        // The level is unlocked before the texture reads itself back.
        device->UnlockRect(0);

        RefCounterPtr<Image> back;
        ASSERT_TRUE(texture->GetTextureImage(0, back, {0, 0, 8, 4}));
        // Reading back the whole 8 x 4 texture restores the source bytes exactly, the fourth byte
        // of RGBX pixels included.
        EXPECT_EQ(back->GetPixelBytes(), image->GetPixelBytes());
    }
}

}  // namespace
}  // namespace kol::impl
