/*
 * Tests WindowModeController on a simulated desktop of two monitors, whose driver can be told to
 * refuse window creation. The fixture installs a primary 1920x1080 monitor with a classic mode
 * list and a 1280x1024 monitor to its right. Each test builds a controller through Make from
 * resolution rules, a preferred mode, a monitor id and a full-screen flag. The cases check how
 * rules are parsed, which monitor modes become available, how a mode is picked, how a windowed
 * mode is shrunk to the largest client area, and how refusals by the driver or by a window
 * listener are handled. Desktop changes reach the controller when messages are pumped.
 */
#include "engine/platform/WindowModeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/testing/FixedGameTitle.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/MessagePump.h"

namespace kol {
namespace {

using host::win::DisplayMode;

// The fake desktop, refusing full-screen windows (or every window) on request.
class RefusingDriver : public host::win::FakeDriver {
public:
    bool CreatePlatformWindow(host::win::WindowHandle window, const std::string& title,
                              host::win::WindowStyle style, const IntRect& client,
                              host::win::WindowGraphics graphics) override {
        // Refusal looks only at the requested style, so with refuseFullScreen alone a windowed
        // request of the same size still goes through.
        if (refuseAll || (refuseFullScreen && style == host::win::WindowStyle::FullScreen)) {
            return false;
        }
        return FakeDriver::CreatePlatformWindow(window, title, style, client, graphics);
    }

    bool refuseFullScreen = false;
    bool refuseAll = false;
};

// Refuses every mode change of a window it listens to.
class ModeChangeRefuser : public WindowEventSink {
public:
    void OnWindowModeChanged(Window* /*sender*/, const WindowModeRecord& /*mode*/) override {
        // Throwing from the sink makes the mode change fail; the tests expect the controller to
        // answer false and keep its previous mode.
        ThrowException(std::string("The mode is refused."));
    }
};

std::vector<DisplayMode> ToDisplayModes(const std::vector<VideoMode>& modes) {
    std::vector<DisplayMode> result;
    for (const VideoMode& mode : modes) {
        // Width, height and colour bits come from the VideoMode; every mode gets a refresh rate of
        // 60.
        result.push_back(DisplayMode{mode.width, mode.height, mode.colorBits, 60});
    }
    return result;
}

// The six modes of a classic monitor, a few of them twice, and modes that never serve.
const std::vector<VideoMode> kClassicModes = {
    {640, 480, 16},  {640, 480, 32},   {768, 1024, 32},  {800, 600, 16},   {800, 600, 32},
    {1024, 768, 32}, {1280, 1024, 32}, {1600, 1200, 32}, {1920, 1080, 32}, {2560, 1080, 32},
};

// A primary monitor with a 1920x1080 desktop, and to its right a 1280x1024 one
// whose largest client area is 1256x968.
class WindowModeControllerTest : public ::testing::Test {
protected:
    static constexpr IntRect kPrimaryBounds{0, 0, 1920, 1080};
    // Rects are left, top, right, bottom. The small monitor spans x 1920 to 3200, which is 1280
    // pixels, and its work area stops 12 pixels above its bottom.
    static constexpr IntRect kSmallBounds{1920, 0, 3200, 1024};
    static constexpr IntRect kSmallWork{1920, 0, 3200, 1012};

    void SetUp() override {
        auto driver = std::make_unique<RefusingDriver>();
        // The driver is set up completely through fake_ before StartDriver takes ownership; tests
        // keep using fake_ to change monitors and refusals later.
        fake_ = driver.get();
        primary_ = fake_->AddMonitor({"Primary",
                                      kPrimaryBounds,
                                      {0, 0, 1920, 1040},
                                      ToDisplayModes(kClassicModes),
                                      {1920, 1080, 32, 60}});
        small_ = fake_->AddMonitor({"Small",
                                    kSmallBounds,
                                    kSmallWork,
                                    ToDisplayModes({{1024, 768, 32}, {1256, 900, 32}, {1280, 1024, 32}}),
                                    {1280, 1024, 32, 60}});
        fake_->SetFrameExtents({4, 24, 4, 4});
        host::win::StartDriver(std::move(driver));
    }

    // The controller goes first, then the framework singletons, and the driver last.
    void TearDown() override {
        controller_.Reset();
        ResetFrameworkSingletons();
        host::win::StopDriver();
    }

    // An unknown id fails the test but returns the primary monitor, so the test can continue.
    RefCounterPtr<Monitor> FindMonitor(const std::string& id) const {
        for (const RefCounterPtr<Monitor>& monitor : Desktop::GetInstance()->GetMonitors()) {
            if (monitor->GetId() == id) {
                return monitor;
            }
        }
        ADD_FAILURE() << "no monitor " << id;
        return Desktop::GetInstance()->GetPrimaryMonitor();
    }

    // Each call replaces controller_, and the previous controller is released once the new one is
    // assigned; if the constructor throws, controller_ keeps the earlier one. The final false
    // appears in the creation log as CooperativeMode: false.
    WindowModeController& Make(const ResolutionRules& rules, const VideoMode& preferred = {},
                               const std::string& monitor = "Primary", bool fullScreen = false) {
        controller_ =
            MakeRef<WindowModeController>(rules, preferred, *FindMonitor(monitor), fullScreen, false);
        return *controller_;
    }

    // Replaces only the primary's mode list; bounds, work area and current mode stay as in SetUp.
    void SetPrimaryModes(const std::vector<VideoMode>& modes) {
        ASSERT_TRUE(fake_->ChangeMonitor(
            primary_,
            {"Primary", kPrimaryBounds, {0, 0, 1920, 1040}, ToDisplayModes(modes), {1920, 1080, 32, 60}}));
    }

    Window& GetWindow() const { return *controller_->GetWindow(); }

    // Rules made of a fixed list alone, at 32 bits.
    static ResolutionRules FixedModes(const std::vector<VideoMode>& modes) {
        ResolutionRules rules;
        rules.fixedModes = modes;
        rules.colorBits = 32;
        return rules;
    }

    RefusingDriver* fake_ = nullptr;
    host::win::MonitorHandle primary_{};
    host::win::MonitorHandle small_{};
    testing::FixedGameTitle title_{"Blue Lagoon"};
    RefCounterPtr<WindowModeController> controller_;
    // Widths 800 to 1280 and heights 600 to 1024 at 32 bits, with no fixed modes.
    const ResolutionRules classicRules_ = ParseResolutionSettings("800x1280", "600x1024", "", 32);
};

TEST(ResolutionRulesTest, RangesNeedBothPairsFixedModesSkipBadItemsAndReversedRangesAreRepaired) {
    // Fields read: fixed modes, minimum and maximum width, minimum and maximum height, colour
    // bits, and a last field left empty here. A single range pair, or a pair that does not parse,
    // leaves all four limits at 0. The fixed list keeps only entries that parse, each taking the
    // given colour bits. A reversed range yields the defaults, 32 bits included; when a fixed list
    // is given, the parsed limits stay as they are.
    const ResolutionRules defaults{{}, 480, 1280, 320, 1024, 32, {}};
    const struct {
        const char* rangeX;
        const char* rangeY;
        const char* fixed;
        ResolutionRules expected;
    } cases[] = {
        {"800x1280", "600x1024", "", {{}, 800, 1280, 600, 1024, 24, {}}},
        {"800x1280", "", "", {{}, 0, 0, 0, 0, 24, {}}},
        {"800x1280", "600", "", {{}, 0, 0, 0, 0, 24, {}}},
        {"", "", "1024x768,bad,,0x5, 640x480", {{{1024, 768, 24}, {640, 480, 24}}, 0, 0, 0, 0, 24, {}}},
        {"1280x480", "600x1024", "", defaults},
        {"800x1280", "1024x600", "", defaults},
        {"1280x480", "600x1024", "1024x768", {{{1024, 768, 24}}, 1280, 480, 600, 1024, 24, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseResolutionSettings(c.rangeX, c.rangeY, c.fixed, 24), c.expected)
            << c.rangeX << " / " << c.rangeY << " / " << c.fixed;
    }
}

TEST(ResolutionRulesTest, TheBestModeHasTheWantedSizeElseTheNearerAspectElseTheLargerArea) {
    const VideoMode none{};
    const float wide = 1920.0f / 1080.0f;
    // With no wanted size, the desktop's 1920/1080, about 1.78, decides: 1280x720 matches it and
    // beats 1024x768 at 1.33. 1280x768 at about 1.67 against 1280x720 falls under the area rule.
    // Equal sizes keep the current best even when the candidate has other colour bits.
    const struct {
        VideoMode best;
        VideoMode candidate;
        VideoMode wanted;
        bool candidateWins;
    } cases[] = {
        {{1280, 720, 32}, {1024, 768, 32}, {1024, 768, 32}, true},
        {{1024, 768, 32}, {1280, 720, 32}, {1024, 768, 32}, false},
        {{1024, 768, 32}, {1280, 720, 32}, none, true},
        {{1280, 720, 32}, {1024, 768, 32}, none, false},
        // Aspects within 0.12 of each other: the larger area wins.
        {{1280, 720, 32}, {1280, 768, 32}, none, true},
        {{1280, 768, 32}, {1280, 720, 32}, none, false},
        {{1280, 768, 32}, {1280, 768, 16}, none, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickBestMode(c.best, c.candidate, c.wanted, wide), c.candidateWins)
            << FormatVideoMode(c.best) << " against " << FormatVideoMode(c.candidate);
    }
    // The area from 12 to 1268 and from 32 to 1000 is 1256x968. Scaling 1280x1024 to that height
    // gives 1280 * 968 / 1024 = 1210 wide, which fits.
    EXPECT_EQ(FitModeInArea({1280, 1024, 32}, {12, 32, 1268, 1000}), (VideoMode{1210, 968, 32}));
}

TEST_F(WindowModeControllerTest, TheRulesAcceptCandidatesOfTheMonitorWithinTheRangesOrAmongTheFixedModes) {
    const testing::CapturingLogBackend log;
    WindowModeController& controller = Make(classicRules_);
    const RefCounterPtr<Monitor> primary = FindMonitor("Primary");

    // Candidates hold one entry per size: the 16-bit one for 640x480 and the 32-bit one for
    // 800x600. The portrait 768x1024 and the 2560x1080 modes are not among them.
    EXPECT_EQ(controller.ListCandidateModes(*primary), (std::vector<VideoMode>{{640, 480, 16},
                                                                               {800, 600, 32},
                                                                               {1024, 768, 32},
                                                                               {1280, 1024, 32},
                                                                               {1600, 1200, 32},
                                                                               {1920, 1080, 32}}));
    // The ranges keep three candidates: 640x480 is too small, while 1600x1200 and 1920x1080 are
    // too large.
    const std::vector<VideoMode> accepted{{800, 600, 32}, {1024, 768, 32}, {1280, 1024, 32}};
    EXPECT_EQ(controller.ListModes(*primary), accepted);
    EXPECT_EQ(controller.GetAvailableVideoModes(), accepted);

    // Fixed modes are matched against candidates by size. The reported 640x480 is the monitor's
    // 16-bit entry, and the list comes out sorted.
    controller.SetResolutionRules(FixedModes({{1920, 1080, 32}, {640, 480, 32}}));
    EXPECT_EQ(controller.GetAvailableVideoModes(),
              (std::vector<VideoMode>{{640, 480, 16}, {1920, 1080, 32}}));

    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().front().message,
              "WindowModeController created. Monitor: Primary (Primary: Primary) FullScreen: false "
              "CooperativeMode: false PreferredMode: 0x0x0 WindowedDisplayMode: 1920x1080x32");
    // The enumeration entry lists every monitor mode, duplicates and unusable ones included,
    // unlike the candidate list.
    bool enumerated = false;
    for (const auto& entry : log.Entries()) {
        enumerated |= entry.message ==
                      "WindowModeController enumerate video modes. Monitor: Primary All Modes: 640x480x16, "
                      "640x480x32, 768x1024x32, 800x600x16, 800x600x32, 1024x768x32, 1280x1024x32, "
                      "1600x1200x32, 1920x1080x32, 2560x1080x32";
    }
    EXPECT_TRUE(enumerated);
}

TEST_F(WindowModeControllerTest, LongListsAreThinnedAndThe1366ModeIsAlwaysDropped) {
    // These ranges admit every mode set below, so only the thinning and the 1366 rule remove any.
    WindowModeController& controller = Make(ParseResolutionSettings("640x1920", "480x1200", "", 32));
    const RefCounterPtr<Monitor> primary = FindMonitor("Primary");

    SetPrimaryModes({{800, 600, 32}, {1024, 768, 32}, {1366, 768, 32}});
    EXPECT_EQ(controller.ListModes(*primary), (std::vector<VideoMode>{{800, 600, 32}, {1024, 768, 32}}));

    // Eight modes: 1152x864 goes, after which seven are left and 1280x720 stays.
    SetPrimaryModes({{800, 600, 32},
                     {1024, 768, 32},
                     {1152, 864, 32},
                     {1280, 720, 32},
                     {1280, 800, 32},
                     {1280, 1024, 32},
                     {1440, 900, 32},
                     {1600, 900, 32}});
    EXPECT_EQ(controller.ListModes(*primary), (std::vector<VideoMode>{{800, 600, 32},
                                                                      {1024, 768, 32},
                                                                      {1280, 720, 32},
                                                                      {1280, 800, 32},
                                                                      {1280, 1024, 32},
                                                                      {1440, 900, 32},
                                                                      {1600, 900, 32}}));
}

TEST_F(WindowModeControllerTest, AnEditionsResolutionIsTheOnlyMode) {
    class PrescribingEdition : public PlatformEditionInfo {
    public:
        std::string GetOperatingSystem() const override { return {}; }
        std::string GetFormFactor() const override { return {}; }
        // The prescribed 1024x600 becomes the sole available mode and the window's mode, although
        // the monitor offers no such mode. Its colour bits come out 16, not the rules' 32.
        IntSize GetResolution() const override { return {1024, 600}; }
        std::vector<GraphicsSet> GetGraphicsSets() const override { return {}; }
        std::optional<GraphicsSet> GetNamedGraphicsSet() const override { return std::nullopt; }
    };
    const PrescribingEdition edition;
    // The hook is installed before Make, so the controller sees the edition when it is built.
    const ScopedHook<const PlatformEditionInfo> installed(GetPlatformEditionInfoHook(), edition);
    WindowModeController& controller = Make(classicRules_);
    EXPECT_EQ(controller.GetAvailableVideoModes(), (std::vector<VideoMode>{{1024, 600, 16}}));
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1024, 600, 16}));
}

TEST_F(WindowModeControllerTest, TheChoiceFollowsThePreferenceElseTheDesktopsShape) {
    SetPrimaryModes({{1024, 768, 32}, {1280, 720, 32}, {1280, 768, 32}});
    WindowModeController& controller = Make(FixedModes({{1024, 768, 32}, {1280, 720, 32}}));
    const RefCounterPtr<Monitor> primary = FindMonitor("Primary");
    // Without a preference, the desktop's 16:9 shape picks 1280x720; a preference for 1024x768 is
    // honoured. ChooseMode only answers, and the window keeps the mode chosen at construction.
    EXPECT_EQ(controller.ChooseMode(*primary, {}), (VideoMode{1280, 720, 32}));
    EXPECT_EQ(controller.ChooseMode(*primary, {1024, 768, 32}), (VideoMode{1024, 768, 32}));
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1280, 720, 32}));

    // New rules are applied to the window at once. Between 1280x720 and 1280x768, whose aspects
    // are close, the larger area wins.
    controller.SetResolutionRules(FixedModes({{1280, 720, 32}, {1280, 768, 32}}));
    EXPECT_EQ(controller.ChooseMode(*primary, {}), (VideoMode{1280, 768, 32}));
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1280, 768, 32}));

    // Nothing acceptable.
    controller.SetResolutionRules(ResolutionRules{});
    // With empty rules the result is 800x600 at 32 bits, and the window takes it.
    EXPECT_EQ(controller.ChooseMode(*primary, {}), (VideoMode{800, 600, 32}));
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{800, 600, 32}));
}

// Desktops whose one mode the rules refuse (a single-mode X server, some
// virtual machines): the window takes the largest size the rules allow in the
// art's shape, fitted to the desktop; full screen takes it as it is.
TEST_F(WindowModeControllerTest, WithoutAnAcceptableModeTheLargestAllowedSizeOfTheArtsShapeServes) {
    ResolutionRules shipped = ParseResolutionSettings("800x1024", "600x768", "", 32);
    shipped.artSize = {1024, 768};
    ResolutionRules wide = ParseResolutionSettings("800x1280", "600x1024", "", 32);
    wide.artSize = {1024, 768};
    const struct {
        const char* name;
        IntRect bounds;
        IntRect work;
        ResolutionRules rules;
        VideoMode window;
        VideoMode fullScreen;
    } cases[] = {
        {"1280x1024", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, shipped, {1024, 768, 32}, {1024, 768, 32}},
        {"1920x1080", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, shipped, {1024, 768, 32}, {1024, 768, 32}},
        // The largest client area is 1342x684.
        {"1366x768", {0, 0, 1366, 768}, {0, 0, 1366, 728}, shipped, {912, 684, 32}, {1024, 768, 32}},
        // Ranges up to 1280x1024 hold the art's shape up to 1280x960.
        {"1920x1080, wider rules",
         {0, 0, 1920, 1080},
         {0, 0, 1920, 1040},
         wide,
         {1280, 960, 32},
         {1280, 960, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gives the primary a single mode equal to its desktop size, which the rules
        // refuse. shipped allows up to 1024x768, so the art size serves as it is on the larger
        // desktops. On 1366x768 the window is fitted to 684 rows, 1024 * 684 / 768 = 912 wide,
        // while full screen keeps 1024x768.
        const DisplayMode only{c.bounds.Width(), c.bounds.Height(), 32, 60};
        ASSERT_TRUE(fake_->ChangeMonitor(primary_, {"Primary", c.bounds, c.work, {only}, only}));
        WindowModeController& controller = Make(c.rules);
        // No mode is available, yet GetVideoMode reports the full-screen size, and
        // ChangeVideoMode(true) switches the window to it.
        EXPECT_TRUE(controller.GetAvailableVideoModes().empty());
        EXPECT_EQ(GetWindow().GetVideoMode(), c.window);
        EXPECT_EQ(controller.GetVideoMode(), c.fullScreen);
        ASSERT_TRUE(controller.ChangeVideoMode(true));
        EXPECT_EQ(GetWindow().GetVideoMode(), c.fullScreen);
    }
}

TEST_F(WindowModeControllerTest, AWindowIsShrunkToFitTheDesktopAndFullScreenIsNot) {
    const ResolutionRules rules = ParseResolutionSettings("800x1280", "600x1024", "", 32);
    // On the small monitor 1280x1024 is scaled to the 968-row client area: 1280 * 968 / 1024 =
    // 1210 wide. The controller still reports the requested mode.
    Make(rules, {1280, 1024, 32}, "Small");
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1210, 968, 32}));
    EXPECT_FALSE(GetWindow().IsFullScreen());
    EXPECT_EQ(controller_->GetVideoMode(), (VideoMode{1280, 1024, 32}));

    // Exactly as wide as the largest client area and less tall: used as it is.
    Make(rules, {1256, 900, 32}, "Small");
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1256, 900, 32}));

    // Full screen takes the monitor's whole 1280x1024 without fitting.
    Make(rules, {1280, 1024, 32}, "Small", true);
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1280, 1024, 32}));
    EXPECT_TRUE(GetWindow().IsFullScreen());
}

TEST_F(WindowModeControllerTest, ARefusedFullScreenWindowIsMadeWindowedAndARefusedWindowIsAnError) {
    // With full-screen windows refused, the controller falls back to a window of the same mode.
    fake_->refuseFullScreen = true;
    Make(classicRules_, {1024, 768, 32}, "Primary", true);
    EXPECT_FALSE(GetWindow().IsFullScreen());
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1024, 768, 32}));

    // With every window refused there is no fallback, and construction throws whether or not full
    // screen was asked for.
    fake_->refuseAll = true;
    EXPECT_THROW(Make(classicRules_, {1024, 768, 32}, "Primary", true), Exception);
    EXPECT_THROW(Make(classicRules_, {1024, 768, 32}, "Primary", false), Exception);
}

TEST_F(WindowModeControllerTest, AChosenModeBecomesTheAcceptableModeNearestToItAndARefusalKeepsTheOldOne) {
    const testing::CapturingLogBackend log;
    WindowModeController& controller = Make(classicRules_, {1024, 768, 32});
    EXPECT_EQ(controller.GetVideoMode(), (VideoMode{1024, 768, 32}));

    // Not offered: on a wide desktop the largest of the similar shapes.
    EXPECT_TRUE(controller.SetVideoMode({1000, 750, 24}, false));
    EXPECT_EQ(controller.GetVideoMode(), (VideoMode{1280, 1024, 32}));
    // Too tall for the primary monitor's client area of 1896x996.
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1245, 996, 32}));

    // Full screen is not fitted, so 800x600 is used as it is, and the log's last entry records the
    // preferred and resulting modes.
    EXPECT_TRUE(controller.SetVideoMode({800, 600, 32}, true));
    EXPECT_TRUE(GetWindow().IsFullScreen());
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{800, 600, 32}));
    EXPECT_EQ(log.Entries().back().message,
              "WindowModeController change video mode. FullScreen: true PreferredMode: 800x600x32 "
              "BestMode: 800x600x32");

    // While the refuser listens, both a new mode and a switch to windowed fail, and the controller
    // stays at 800x600 in full screen.
    ModeChangeRefuser refuser;
    GetWindow().AddSink(&refuser);
    EXPECT_FALSE(controller.SetVideoMode({1024, 768, 32}, false));
    EXPECT_FALSE(controller.ChangeVideoMode(false));
    GetWindow().RemoveSink(&refuser);
    EXPECT_EQ(controller.GetVideoMode(), (VideoMode{800, 600, 32}));
    EXPECT_TRUE(GetWindow().IsFullScreen());

    // Without the refuser the same switch succeeds; 800x600 needs no fitting in a window.
    EXPECT_TRUE(controller.ChangeVideoMode(false));
    EXPECT_FALSE(GetWindow().IsFullScreen());
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{800, 600, 32}));
}

TEST_F(WindowModeControllerTest, AWindowIsFittedAgainWhenTheDesktopChanges) {
    // Starts as in AWindowIsShrunkToFitTheDesktopAndFullScreenIsNot: 1280x1024 fitted to 1210x968
    // on the small monitor.
    Make(classicRules_, {1280, 1024, 32}, "Small");
    ASSERT_EQ(GetWindow().GetVideoMode(), (VideoMode{1210, 968, 32}));

    // The panel grows: the largest client area becomes 1256x868.
    ASSERT_TRUE(fake_->ChangeMonitor(small_, {"Small",
                                              kSmallBounds,
                                              {1920, 0, 3200, 912},
                                              ToDisplayModes({{1280, 1024, 32}}),
                                              {1280, 1024, 32, 60}}));
    // The change reaches the controller only through the message pump. The new client height of
    // 868 gives 1280 * 868 / 1024 = 1085 wide.
    host::win::BroadcastDisplayChange();
    PumpMessages(false, false);
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1085, 868, 32}));

    // A full-screen window stays as it is.
    ASSERT_TRUE(controller_->ChangeVideoMode(true));
    // After ChangeVideoMode(true), the same broadcast leaves the full-screen 1280x1024 untouched.
    host::win::BroadcastDisplayChange();
    PumpMessages(false, false);
    EXPECT_EQ(GetWindow().GetVideoMode(), (VideoMode{1280, 1024, 32}));
    EXPECT_TRUE(GetWindow().IsFullScreen());
}

}  // namespace
}  // namespace kol
