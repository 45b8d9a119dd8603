// Draws the screen manager's layers through the Direct3D 8 back end over the
// software device and compares the pictures byte for byte with the
// references in tests/data. After a change to the drawing on purpose,
// rewrite them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/stdscreens/kol_stdscreens_tests
//   --gtest_filter='ScreenManagerPicture*'
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/stdscreens/tests/ScreenManagerTestSupport.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

using testing::FrameClock;
using testing::ScriptedPopup;

// A main screen of a steel blue background with a half-transparent yellow
// band across its middle (a second XML screen it draws over itself), an
// ivory popup in the middle of the window, and the drawn cursor.
constexpr const char* kLayouts =
    "<Main><BackgroundColor>3C78B4FF</BackgroundColor></Main>"
    "<Band><BackgroundColor>F0C83280</BackgroundColor><Height>200</Height><Position>0,center</Position>"
    "<Center>0,0.5</Center></Band>"
    "<Popup><BackgroundColor>FAF5E1FF</BackgroundColor><Width>300</Width><Height>180</Height>"
    "<Position>center,center</Position><Center>0.5,0.5</Center></Popup>";

class MainScreen : public TScreen {
public:
    MainScreen(const RefCounterPtr<GameContext>& context, const ScreenDescription& description,
               const ScreenDescription& band)
        : TScreen(context, description, ProgressInfo()),
          band_(MakeRef<TScreen>(context, band, ProgressInfo())) {}

    void Update() override {
        script.RunUpdate();
        TScreen::Update();
    }
    void Render() override {
        TScreen::Render();
        band_->Render();
    }

    testing::UpdateScript script;

private:
    RefCounterPtr<TScreen> band_;
};

class ScreenManagerPictureTest : public testing::StdScreensFixture {};

// A white arrow with a black edge, its tip at the top-left corner.
testing::Picture MakeArrow() {
    return testing::MakePicture(16, 24, [](int x, int y) {
        const int edge = y * 2 / 3;
        if (y >= 22 || x > edge) {
            return Color{0, 0, 0, 0};
        }
        const bool border = x == 0 || x == edge || y == 21;
        return border ? Color{0, 0, 0, 255} : Color{255, 255, 255, 255};
    });
}

// The popup is fully open and its shade half way in: the main screen shows
// at three quarters of its brightness around the popup.
TEST_F(ScreenManagerPictureTest, AShadedPopupHalfWayThroughItsShadesFadeIn) {
    testing::WriteDataPicture(environment.GetData(), "gfx/arrow", MakeArrow());
    WriteFramework(std::string(kWindowed800x600) +
                   "<TCursor><CursorStd><Source>gfx/arrow</Source></CursorStd></TCursor>");
    WriteScreens(kLayouts);
    MakeContext(testing::TestRenderer::SoftwareDirect3D8);
    // The pointer rests on the popup's lower right corner.
    context->GetWindow()->GetInput().GetMouse().UpdateButtons({}, 530, 375);
    FrameClock frameClock(clock);
    const EventSubscription frameSubscription(*context->GetRenderer(), &frameClock);
    const auto manager = MakeRef<ScreenManager>(context);
    frameClock.runner = manager->GetLoopRunner();
    const auto main = MakeRef<MainScreen>(context, Describe("Main"), Describe("Band"));
    manager->ShowScreen(main, false, 0.0);
    const auto popup = MakeRef<ScriptedPopup>(context, Describe("Popup", ScreenKind::Popup), ProgressInfo());
    bool drawn = false;
    for (int update = 2; update < 30; ++update) {
        popup->script.At(update, [&] {
            ScreenList& popups = manager->GetPopupLayer()->GetScreenList();
            const auto* shadeSequence =
                dynamic_cast<impl::TransitionSequence*>(popups.Find(popups.GetIds().front()));
            const auto& shade = static_cast<const impl::ScreenShade&>(
                shadeSequence->GetNewestNode()->GetTransition()->GetScreen());
            if (drawn || std::fabs(shade.GetEffectiveOpacity() - 0.25f) > 1e-4f) {
                return;
            }
            drawn = true;
            auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
            ASSERT_TRUE(renderer.BeginFrame());
            manager->GetRootScreen()->Render();
            renderer.EndFrame();
            testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/shaded_popup.png",
                                            testing::ReadDXBackBuffer(renderer));
            popup->CloseWithResult({});
        });
    }
    main->script.At(1, [&] { manager->ShowModal(popup, true, 0.0); });
    context->Fire(&GameContextEventSink::OnStepRequested, *context, 0.05f);
    EXPECT_TRUE(drawn);
    manager->ReleaseScreens();
}

}  // namespace
}  // namespace kol
