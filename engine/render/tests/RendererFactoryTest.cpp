#include "engine/render/RendererFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/GLDriverOverride.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/render/tests/TestScene.h"
#include "engine/render/tests/XWindowTest.h"

namespace kol {
namespace {

using kol::testing::CapturingLogBackend;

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
        renderer_.Reset();
        XWindowTest::TearDown();
    }

    RefCounterPtr<Renderer> renderer_;
    kol::testing::TemporaryFolder dataFolder_;
};

TEST_F(RendererFactoryTest, OptionZeroBuildsTheOpenGLRendererAndLogsItsDescription) {
    const CapturingLogBackend log;
    RendererFactory::GetInstance()->CreateRenderer(window_, {kRendererOptionOpenGL}, renderer_);
    kol::testing::KeepOpenGLDriversLoaded();
    ASSERT_TRUE(renderer_);
    EXPECT_EQ(renderer_->GetName(), "OpenGL");
    EXPECT_TRUE(HasEntry(log, LogSeverityInfo, renderer_->GetDescription()));
}

TEST_F(RendererFactoryTest, WithoutOptionZeroTheDirect3D8RendererIsBuilt) {
    for (const std::set<int>& options :
         {std::set<int>{}, std::set<int>{kRendererOptionDirect3D8}, std::set<int>{kRendererOptionThreadSafe},
          std::set<int>{kRendererOptionDirect3D8, kRendererOptionThreadSafe}}) {
        const CapturingLogBackend log;
        RendererFactory::GetInstance()->CreateRenderer(window_, options, renderer_);
        ASSERT_TRUE(renderer_);
        EXPECT_EQ(renderer_->GetName(), "Direct3D8") << options.size() << " options";
        EXPECT_TRUE(HasEntry(log, LogSeverityInfo, renderer_->GetDescription()));
    }
}

TEST_F(RendererFactoryTest, AnOpenGLRendererThatCannotBeBuiltGivesWayToDirect3D8) {
    const impl::ScopedGLDriverOverride failing({}, true);
    const CapturingLogBackend log;
    RendererFactory::GetInstance()->CreateRenderer(window_, {kRendererOptionOpenGL}, renderer_);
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
    kol::testing::ExpectPictureMatches(
        kol::testing::ReadDXBackBuffer(static_cast<impl::DXRenderer&>(*renderer_)),
        kol::testing::LoadReferencePicture("dx_scene.png"), "dx_scene.png");
    renderer_->Present();
}

}  // namespace
}  // namespace kol
