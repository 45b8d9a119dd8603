/*
 * Tests how RendererFactory chooses between the OpenGL and Direct3D 8 renderers for an X window
 * under Xvfb. Each test creates its log capture just before calling the factory, so only the
 * messages of that call are seen. It then checks the renderer's name and the logged reasons. Where
 * a fallback happened, it also checks that the window left cooperative mode and that the shared
 * test scene matches the Direct3D 8 reference picture.
 */
#include "engine/render/RendererFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/GLDriverOverride.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/render/tests/TestScene.h"
#include "engine/render/tests/XWindowTest.h"

namespace kol {
namespace {

using kol::testing::CapturingLogBackend;

// Returns true when any captured entry matches both the severity and the whole message exactly. A
// substring is not enough, which is why the software-rasteriser test searches the entries itself.
bool HasEntry(const CapturingLogBackend& log, int severity, const std::string& message) {
    const auto entries = log.Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const CapturingLogBackend::Entry& entry) {
        return entry.severity == severity && entry.message == message;
    });
}

// The system data, where the Direct3D 8 renderer keeps its verdicts, lie in a temporary folder.
class RendererFactoryTest : public kol::testing::XWindowTest {
protected:
    void SetUp() override {
        XWindowTest::SetUp();
        ApplicationDataStorage::GetInstance()->SetLocation(dataFolder_.Path());
    }

    void TearDown() override {
        // The renderer is released before the window fixture tears down, so it never outlives the
        // window it was created for.
        renderer_.Reset();
        XWindowTest::TearDown();
    }

    RefCounterPtr<Renderer> renderer_;
    kol::testing::TemporaryFolder dataFolder_;
};

// The OpenGL renderer on Mesa's software rasteriser, which Xvfb offers, is allowed by option three.
TEST_F(RendererFactoryTest, OptionZeroBuildsTheOpenGLRendererAndLogsItsDescription) {
    const CapturingLogBackend log;
    RendererFactory::GetInstance()->CreateRenderer(
        window_, {kRendererOptionOpenGL, kRendererOptionSoftwareOpenGL}, renderer_);
    kol::testing::KeepOpenGLDriversLoaded();
    ASSERT_TRUE(renderer_);
    EXPECT_EQ(renderer_->GetName(), "OpenGL");
    EXPECT_TRUE(HasEntry(log, LogSeverityInfo, renderer_->GetDescription()));
}

TEST_F(RendererFactoryTest, WithoutOptionZeroTheDirect3D8RendererIsBuilt) {
    // None of these option sets holds kRendererOptionOpenGL, and each must still give Direct3D 8.
    // Thread safety alone does not change the choice.
    for (const std::set<int>& options :
         {std::set<int>{}, std::set<int>{kRendererOptionDirect3D8}, std::set<int>{kRendererOptionThreadSafe},
          std::set<int>{kRendererOptionDirect3D8, kRendererOptionThreadSafe}}) {
        // A fresh capture for each iteration stops one case's logged description from satisfying
        // the next case.
        const CapturingLogBackend log;
        RendererFactory::GetInstance()->CreateRenderer(window_, options, renderer_);
        ASSERT_TRUE(renderer_);
        EXPECT_EQ(renderer_->GetName(), "Direct3D8") << options.size() << " options";
        EXPECT_TRUE(HasEntry(log, LogSeverityInfo, renderer_->GetDescription()));
    }
}

TEST_F(RendererFactoryTest, AnOpenGLRendererThatCannotBeBuiltGivesWayToDirect3D8) {
    // While this override lives, the OpenGL renderer cannot start. The expected warning below
    // carries the failure text in parentheses, ahead of the fallback.
    const impl::ScopedGLDriverOverride failing({}, true);
    const CapturingLogBackend log;
    RendererFactory::GetInstance()->CreateRenderer(
        window_, {kRendererOptionOpenGL, kRendererOptionSoftwareOpenGL}, renderer_);
    kol::testing::KeepOpenGLDriversLoaded();
    ASSERT_TRUE(renderer_);
    ASSERT_EQ(renderer_->GetName(), "Direct3D8");
    EXPECT_TRUE(HasEntry(log, LogSeverityWarning,
                         "The OpenGL renderer cannot be used (Failed to start the OpenGL extension loader: "
                         "Missing GL version.); falling back to Direct3D 8."));
    EXPECT_TRUE(HasEntry(log, LogSeverityInfo, renderer_->GetDescription()));
    // The window is not left in the cooperative mode that the OpenGL renderer asked for.
    EXPECT_FALSE(window_->IsCooperativeMode());

    // It draws the test scene as the Direct3D 8 reference shows.
    kol::testing::DrawTestScene(*renderer_);
    // The static_cast to impl::DXRenderer holds only because the name check above stops the test
    // unless the Direct3D 8 renderer was built. The back buffer is read before Present.
    kol::testing::ExpectPictureMatches(
        kol::testing::ReadDXBackBuffer(static_cast<impl::DXRenderer&>(*renderer_)),
        kol::testing::LoadReferencePicture("dx_scene.png"), "dx_scene.png");
    renderer_->Present();
}

// Under Xvfb OpenGL runs on Mesa's software rasteriser: the driver names it.
TEST_F(RendererFactoryTest, AnOpenGLRendererOnASoftwareRasteriserGivesWayToDirect3D8AndSaysWhy) {
    const CapturingLogBackend log;
    // Without kRendererOptionSoftwareOpenGL a software rasteriser is not accepted, so the factory
    // falls back even though OpenGL could start.
    RendererFactory::GetInstance()->CreateRenderer(window_, {kRendererOptionOpenGL}, renderer_);
    kol::testing::KeepOpenGLDriversLoaded();
    ASSERT_TRUE(renderer_);
    ASSERT_EQ(renderer_->GetName(), "Direct3D8");
    const std::string head = "OpenGL would run on \"";
    const std::string tail = "\": drawing through the software Direct3D 8 device instead.";
    const auto entries = log.Entries();
    const auto said =
        std::find_if(entries.begin(), entries.end(), [&](const CapturingLogBackend::Entry& entry) {
            return entry.message.starts_with(head) && entry.message.ends_with(tail);
        });
    ASSERT_NE(said, entries.end()) << "no line says why OpenGL was left";
    EXPECT_EQ(said->severity, LogSeverityInfo);
    // The driver name is whatever lies between head and tail. For "OpenGL would run on
    // \"llvmpipe\": drawing…" the 21-character head is skipped, and the length is the message size
    // minus head and tail, leaving llvmpipe.
    const std::string driver =
        said->message.substr(head.size(), said->message.size() - head.size() - tail.size());
    EXPECT_TRUE(driver.find("llvmpipe") != std::string::npos || driver.find("softpipe") != std::string::npos)
        << driver;
    EXPECT_TRUE(HasEntry(log, LogSeverityInfo, renderer_->GetDescription()));
    EXPECT_FALSE(window_->IsCooperativeMode());

    // The window made for OpenGL shows the software device's picture.
    kol::testing::DrawTestScene(*renderer_);
    renderer_->Present();
    // Here the picture is read from the window after Present. This shows that the window prepared
    // for OpenGL displays the software Direct3D 8 device's output.
    kol::testing::ExpectPictureMatches(ReadWindowPicture(),
                                       kol::testing::LoadReferencePicture("dx_scene.png"), "dx_scene.png");
}

// Xvfb offers neither DRI3 nor DRI2: the window need not be made for OpenGL at all.
TEST_F(RendererFactoryTest, TheSystemShowsASoftwareRasteriserBeforeAnyOpenGLDriverIsLoaded) {
    // Both Mesa variables are set with nullptr for the length of the test, so the cases do not
    // depend on how the test runner set them.
    kol::testing::ScopedEnvironment mesa;
    mesa.Set("LIBGL_ALWAYS_SOFTWARE", nullptr);
    mesa.Set("GALLIUM_DRIVER", nullptr);
    // OpenGL is dropped, with one info line, only when it was asked for without the software
    // option. With kRendererOptionSoftwareOpenGL the set comes back unchanged and silent. A set
    // without OpenGL is returned as it is.
    const struct {
        std::set<int> requested;
        std::set<int> checked;
        bool logged;
    } cases[] = {
        {{kRendererOptionOpenGL, kRendererOptionThreadSafe}, {kRendererOptionThreadSafe}, true},
        {{kRendererOptionOpenGL, kRendererOptionSoftwareOpenGL},
         {kRendererOptionOpenGL, kRendererOptionSoftwareOpenGL},
         false},
        {{kRendererOptionThreadSafe}, {kRendererOptionThreadSafe}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested.size());
        const CapturingLogBackend log;
        // CheckOpenGLOption is called directly, without creating a renderer, so the verdict comes
        // before any OpenGL driver is loaded.
        EXPECT_EQ(RendererFactory::GetInstance()->CheckOpenGLOption(c.requested), c.checked);
        EXPECT_EQ(
            HasEntry(log, LogSeverityInfo,
                     "OpenGL would run on Mesa's software rasteriser (the X server offers neither DRI3 nor "
                     "DRI2 nor a vendor GLX): drawing through the software Direct3D 8 device instead."),
            c.logged);
        // Exactly one entry is expected when the line is logged and none otherwise, so the check
        // logs nothing else.
        EXPECT_EQ(log.Entries().size(), c.logged ? 1u : 0u);
    }
}

}  // namespace
}  // namespace kol
