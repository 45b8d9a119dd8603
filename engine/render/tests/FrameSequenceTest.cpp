// Both back ends draw one scripted sequence of frames into a window on a private Xvfb twice: once
// redrawing only what changed and once drawing every frame whole. Every presented picture, as the
// X server shows the window, must be the same both ways: exactly on the software device, within
// the scene tolerance on OpenGL.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/WorldProjection.h"
#include "engine/platform/testing/FixedGameTitle.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/Image.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/render/testing/QuadVertices.h"
#include "engine/render/tests/TestScene.h"
#include "engine/render/tests/XWindowTest.h"
#include "host/win/testing/XWindowCover.h"
#include "host/win/testing/XwdImage.h"

namespace kol::testing {
namespace {

// Besides naming the window, the title is what FindXWindow matches exactly and what title_ is
// built from.
constexpr char kTitle[] = "Ombrion Frames";
// Only the width is waited on after the Resize step asks the window for this mode.
constexpr VideoMode kLargerMode{320, 240, 32};

// What the scripted frames show; each step changes one thing and draws a frame.
struct SceneState {
    // Each SmallMove adds 40, so the 16-pixel marker's left edge goes 24, 64, 104 over the two
    // moves in the sequence.
    int markerX = 24;
    Color background{64, 64, 64, 255};
    uint8_t spriteGreen = 0;
    Color targetColor{255, 255, 0, 255};
    // Change clears this before every frame and only TargetDrawn sets it, so only that step's
    // frame draws into the render target.
    bool targetRedrawn = true;
    // Once the Scaled step sets it, it stays set for every frame after.
    bool scaled = false;
};

enum class Step { Still, SmallMove, FullChange, TextureInPlace, TargetDrawn, Expose, Resize, Scaled };

// Labels for SCOPED_TRACE, so a failure names the step whose frame it was.
const char* StepName(Step step) {
    switch (step) {
        case Step::Still:
            return "a still frame";
        case Step::SmallMove:
            return "a small quad moved";
        case Step::FullChange:
            return "the background changed";
        case Step::TextureInPlace:
            return "a texture updated in place";
        case Step::TargetDrawn:
            return "a render target drawn";
        case Step::Expose:
            return "the window exposed";
        case Step::Resize:
            return "the window resized";
        case Step::Scaled:
            return "the world scaled to the window";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

// Still frames follow every change: they are the frames an optimisation skips.
constexpr Step kSequence[] = {
    Step::Still,          Step::Still, Step::SmallMove,   Step::Still, Step::FullChange, Step::Still,
    Step::TextureInPlace, Step::Still, Step::TargetDrawn, Step::Still, Step::Expose,     Step::Still,
    Step::Resize,         Step::Still, Step::Scaled,      Step::Still, Step::SmallMove,  Step::Still,
};

// A 32x32 sprite, opaque red with the given green, with a soft alpha towards its bottom.
RefCounterPtr<Image> MakeSprite(uint8_t green) {
    RefCounterPtr<Image> image = MakeRef<Image>(RGBA8888, 32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* pixel = image->GetPixelAddress(x, y);
            pixel[0] = 255;
            pixel[1] = green;
            // Blue rises by 8 per column, from 0 at the left to 248 at column 31.
            pixel[2] = static_cast<uint8_t>(x * 8);
            // Alpha falls by 4 per row, from 255 on the top row to 131 on row 31.
            pixel[3] = static_cast<uint8_t>(255 - y * 4);
        }
    }
    return image;
}

class FrameSequenceTest : public SdlXServerTest {
protected:
    using Picture = std::vector<uint32_t>;
    // One captured picture: the window's size and its pixels row by row, each the low 24 bits of
    // the dump's pixel.
    struct Shown {
        int width = 0;
        int height = 0;
        Picture pixels;
    };

    // Draws the sequence through a fresh window and renderer and returns what the window showed after each
    // step.
    std::vector<Shown> ShowSequence(bool openGL, bool changesOnly) {
        // Gets one entry per step, in kSequence order, so entries of two runs line up by index.
        std::vector<Shown> shown;
        RefCounterPtr<Window> window = Desktop::GetInstance()->CreateNewWindow(
            nullptr, kTestSceneMode, false, false, kTitle,
            openGL ? host::win::WindowGraphics::OpenGL : host::win::WindowGraphics::Frames);
        RefCounterPtr<Renderer> renderer;
        if (openGL) {
            renderer = MakeRef<impl::GLRenderer>(window);
            KeepOpenGLDriversLoaded();
        } else {
            renderer = impl::CreateDXRenderer(window, false);
        }
        // The only setting that differs between the two runs ExpectSamePictures compares.
        renderer->SetRedrawChangesOnly(changesOnly);
        const std::string xWindow = FindXWindow();
        // A nonfatal check: the run goes on with an empty name if xdotool found nothing.
        EXPECT_FALSE(xWindow.empty());

        GraphicFactory& factory = renderer->GetGraphicFactory();
        // Four vertices of TexturedVertex each, one quad per DrawQuad call.
        factory.CreatePrimitiveRenderer(4, sizeof(TexturedVertex), kTexturedVertexFormat, quads_);
        factory.CreateTexture(0, MakeSprite(0), 1, sprite_);
        // A 48 by 40 target whose content DrawFrame redraws only when the scene says so.
        factory.CreateRenderTarget(false, {48, 40}, target_);
        SceneState scene;
        for (const Step step : kSequence) {
            SCOPED_TRACE(StepName(step));
            // The change is made before the frame is drawn, so each captured picture shows that
            // step's effect.
            Change(step, scene, *window, xWindow);
            const int frame = renderer->GetFrameNumber();
            DrawFrame(*renderer, scene);
            renderer->Present();
            // Presenting must count a frame even when redrawing only changes may leave nothing to
            // draw.
            EXPECT_EQ(renderer->GetFrameNumber(), frame + 1) << "a frame, drawn or not, counts";
            // Lets the window handle pending events before the X server's picture of it is
            // captured.
            PumpMessages(false, false);
            shown.push_back(Capture(xWindow));
        }
        // The graphic objects are members reused by the next run, so they are released here,
        // before the renderer and window they came from.
        quads_.Reset();
        sprite_.Reset();
        target_.Reset();
        renderer.Reset();
        window.Reset();
        return shown;
    }

    void Change(Step step, SceneState& scene, Window& window, const std::string& xWindow) {
        // Cleared first, so only TargetDrawn below redraws the target.
        scene.targetRedrawn = false;
        switch (step) {
            case Step::Still:
                break;
            case Step::SmallMove:
                scene.markerX += 40;
                break;
            case Step::FullChange:
                scene.background = {32, 96, 160, 255};
                break;
            case Step::TextureInPlace:
                scene.spriteGreen = 200;
                // Puts the new pixels into the existing texture, so the same sprite_ is drawn with
                // green 200 from now on.
                EXPECT_TRUE(sprite_->Update(0, *MakeSprite(scene.spriteGreen), 0, 0));
                break;
            case Step::TargetDrawn:
                scene.targetColor = {0, 255, 255, 255};
                scene.targetRedrawn = true;
                break;
            case Step::Expose: {
                // Covering the window for a moment must make it paint again; the step waits until
                // the listener has seen at least one paint.
                const PaintListener listener(window);
                EXPECT_TRUE(host::win::testing::CoverXWindowForAMoment(xWindow));
                EXPECT_TRUE(PumpUntil([&] { return listener.paints > 0; }));
            } break;
            case Step::Resize:
                window.SetVideoMode(kLargerMode, false);
                // Waits for the window to report the new width before the frame is drawn at the
                // new size.
                EXPECT_TRUE(PumpUntil([&] { return window.GetVideoMode().width == kLargerMode.width; }));
                break;
            case Step::Scaled:
                scene.scaled = true;
                break;
        }
    }

    // The background, a blue panel, the sprite, a small white marker and the render target's content, over
    // the scene's 256x192 world; scaled, that world fills the window.
    void DrawFrame(Renderer& renderer, const SceneState& scene) {
        // On failure ASSERT_TRUE returns from DrawFrame, leaving the frame undrawn.
        ASSERT_TRUE(renderer.BeginFrame());
        if (scene.targetRedrawn) {
            // Fills the target first: cleared to its colour, a magenta quad from (8, 8) to (24,
            // 20), presented, then drawing goes back to the window.
            renderer.SetRenderTarget(target_);
            renderer.Clear(scene.targetColor);
            DrawQuad(*quads_, MakeQuad(8, 8, 24, 20, {255, 0, 255, 255}), Plain());
            renderer.Present();
            renderer.SetRenderTarget(nullptr);
        }
        // Keeps the projection that was set so it can be restored after the window's quads are
        // drawn.
        const RefCounterPtr<WorldProjection> previous =
            renderer.SetWorldProjection(scene.scaled ? MakeScaledTestSceneProjection() : nullptr);
        renderer.Clear(scene.background);
        // A 128 by 96 panel from (16, 16) to (144, 112), under the sprite and the marker drawn
        // after it.
        DrawQuad(*quads_, MakeQuad(16, 16, 144, 112, {0, 0, 255, 255}), Plain());
        // The 32 by 32 sprite from (100, 60) to (132, 92), one world unit per texel.
        DrawQuad(*quads_, MakeQuad(100, 60, 132, 92), Plain(sprite_));
        DrawQuad(*quads_, MakeQuad(scene.markerX, 140, scene.markerX + 16, 156, {255, 255, 255, 255}),
                 Plain());
        // Expects target_ to be a TextureRenderTarget, as the factory's CreateRenderTarget made
        // it.
        DrawTargetContent(*quads_, static_cast<TextureRenderTarget&>(*target_));
        renderer.SetWorldProjection(previous);
        renderer.EndFrame();
    }

    static std::string FindXWindow() {
        std::string output;
        // The ^ and $ anchors keep windows whose titles only contain kTitle from matching; --sync
        // waits for the window to appear.
        RunProgram({"xdotool", "search", "--sync", "--name", std::string("^") + kTitle + "$"}, &output);
        // Keeps the first id when several windows match; empty output gives an empty name.
        return output.substr(0, output.find('\n'));
    }

    // The window's pixels once two dumps in a row agree (the server may still be taking the present).
    static Shown Capture(const std::string& xWindow) {
        std::optional<Shown> last;
        // Dumps are retried for up to five seconds before the picture counts as unsettled.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto image = host::win::testing::XwdImage::CaptureWindow(xWindow);
            if (!image) {
                continue;
            }
            Shown shown{image->Width(), image->Height(), {}};
            for (int y = 0; y < shown.height; ++y) {
                for (int x = 0; x < shown.width; ++x) {
                    // The mask keeps the three colour channels and drops the top byte.
                    shown.pixels.push_back(image->Pixel(x, y) & 0xFFFFFF);
                }
            }
            // Equal widths and equal pixel lists also mean equal heights.
            if (last && last->width == shown.width && last->pixels == shown.pixels) {
                return shown;
            }
            last = std::move(shown);
        }
        ADD_FAILURE() << "the window's picture did not settle";
        // Returns the last dump even unsettled, or an empty picture if no dump succeeded.
        return last.value_or(Shown{});
    }

    // The number of pixels whose channels differ by more than the distance.
    static int CountDiffering(const Shown& a, const Shown& b, int distance) {
        // Expects b to hold at least as many pixels as a; ExpectSamePictures checks both sizes
        // first.
        int differing = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int first = static_cast<int>(a.pixels[i] >> shift & 0xFF);
                const int second = static_cast<int>(b.pixels[i] >> shift & 0xFF);
                if (std::abs(first - second) > distance) {
                    ++differing;
                    // A pixel counts once however many channels differ; with distance 4, 0x102030
                    // against 0x102036 counts on its low byte.
                    break;
                }
            }
        }
        return differing;
    }

    void ExpectSamePictures(bool openGL) {
        const std::vector<Shown> changesOnly = ShowSequence(openGL, true);
        const std::vector<Shown> whole = ShowSequence(openGL, false);
        ASSERT_EQ(changesOnly.size(), whole.size());
        for (size_t index = 0; index < whole.size(); ++index) {
            SCOPED_TRACE("after step " + std::to_string(index) + ", " + StepName(kSequence[index]));
            ASSERT_EQ(changesOnly[index].width, whole[index].width);
            ASSERT_EQ(changesOnly[index].height, whole[index].height);
            // The software device must match exactly: no differing pixels at channel distance 0.
            const int allowed = openGL ? kOpenGLSceneTolerance.differingPixels : 0;
            const int distance = openGL ? kOpenGLSceneTolerance.channelDistance : 0;
            EXPECT_LE(CountDiffering(changesOnly[index], whole[index], distance), allowed);
        }
        // The sequence shows what it should: a still frame shows what the frame before it showed.
        EXPECT_EQ(whole[0].pixels, whole[1].pixels);
        // The first move must change the picture, so the captures do follow the frames drawn.
        EXPECT_NE(whole[1].pixels, whole[2].pixels);
    }

    // Held for the whole test so every window made during it gets kTitle.
    FixedGameTitle title_{kTitle};
    RefCounterPtr<PrimitiveRenderer> quads_;
    RefCounterPtr<Texture> sprite_;
    RefCounterPtr<RenderTarget> target_;
};

TEST_F(FrameSequenceTest, TheSoftwareDeviceShowsTheSamePicturesDrawingOnlyChanges) {
    ExpectSamePictures(false);
}

TEST_F(FrameSequenceTest, OpenGLShowsTheSamePicturesDrawingOnlyChanges) {
    ExpectSamePictures(true);
}

}  // namespace
}  // namespace kol::testing
