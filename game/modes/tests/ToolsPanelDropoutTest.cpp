/*
 * Checks how a tools panel slides out and back in, pins, holds, fades its caption and takes
 * clicks, all on a screen written by the fixture for each case. Each test writes the screen,
 * builds it through PanelBed and wraps its "Tools" panel in a ToolsPanelDropout. It then runs
 * frames that first advance the renderer's clocks and then call Update with a play state. Clicks
 * go through the window's mouse source and releases through its touch relay, so the dropout gets
 * them the way it gets a player's input. A picture fixture draws with a software renderer so that
 * clipping can be checked pixel by pixel.
 */
#include "game/modes/ToolsPanelDropout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/testing/TestArt.h"
#include "game/ui/PopupTransitionFactory.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using Direction = ToolsPanelDropout::Direction;

// Play-state values passed to Update; the out-of-play cases also pass 0 to mean a level not yet in
// play.
constexpr int32_t kPlaying = 1;
constexpr int32_t kSolved = 2;

// The objects of the tools panel but those named in left out, and its properties.
std::string ToolsPanel(const std::vector<std::string>& leftOut = {}, const std::string& properties = "") {
    // keep is false for any name listed in leftOut, and element then returns an empty string, so
    // that object is missing from the screen; the error test uses this to leave out each required
    // object in turn.
    const auto keep = [&](const std::string& name) {
        return std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end();
    };
    const auto element = [&](const std::string& name, const std::string& keys) {
        return keep(name) ? "<" + name + ">" + keys + "</" + name + ">" : std::string();
    };
    // Background sits inside MainPart's TImage, so it moves with MainPart when MainPart slides.
    const std::string background =
        element("Background", "<Source>gfx/back</Source><Position>left+0,top+0</Position>");
    const std::string mainPart = element("MainPart",
                                         "<Width>200</Width><Height>200</Height>"
                                         "<Position>left+100,top+0</Position><TImage>" +
                                             background + "</TImage>");
    // At the panel's (0, 100) this covers world x 0 to 319 and y 100 to 299, the edges the
    // click-area test probes.
    const std::string clickArea =
        element("ClickArea",
                "<Width>320</Width><Height>200</Height><Position>left+0,top+0</Position>"
                "<ClickArea>true</ClickArea>");
    // Both buttons share one source and one position, so they cover the same world rectangle (340,
    // 100) to (439, 129); only the visible one should take the click.
    const std::string button = "<Source>gfx/button</Source><Position>left+340,top+0</Position>";
    // properties are inserted before the child lists, so a DropoutTime given here is read as the
    // panel's own property; the caption's top+250 puts it below the panel's 200 rows.
    return "<Tools><Width>400</Width><Height>200</Height><Position>left+0,top+100</Position>" + properties +
           "<TPanel>" + mainPart + clickArea + "</TPanel><TButton>" + element("BonusOut", button) +
           element("BonusIn", button) + "</TButton><TText>" +
           element("CaptionText",
                   "<Source>Box</Source><Text>Tools</Text><Width>100</Width><Position>left+0,top+250</"
                   "Position>") +
           "</TText></Tools>";
}

// A screen "test/Screens/Dropout" of 800 x 600 whose tools panel stands at
// (0, 100): MainPart (200 x 200) at (100, 100) with its 200 x 100
// Background at its top left, the click area (320 x 200) over the panel's
// top left, the buttons BonusOut and BonusIn (100 x 30) both at (340, 100)
// and the caption below. A whole slide takes half a second. The caption's
// "background_out" fades it in over one second.
class ToolsPanelDropoutTest : public ::testing::Test {
protected:
    // With the shift equal to (progress - 1) * width, slid in is -200 and fully out is 0; progress
    // 0.6 gives -80.
    static constexpr float kMainPartWidth = 200.0f;

    // Recording by default; the picture fixture passes a software renderer so it can read pixels.
    explicit ToolsPanelDropoutTest(
        kol::testing::TestRenderer renderer = kol::testing::TestRenderer::Recording)
        : bed(WriteData, renderer) {}

    // Releases the dropout before the screen whose panel it wraps.
    ~ToolsPanelDropoutTest() override {
        dropout.Reset();
        screen.Reset();
    }

    // Resets any earlier dropout first, so loops that rebuild per case start each case from a
    // fresh, slid-in panel.
    void MakeDropout(const std::string& tools = ToolsPanel({}, kHalfSecondSlide)) {
        dropout.Reset();
        bed.WriteScreens("<Dropout><TPanel>" + tools + "</TPanel></Dropout>");
        screen = bed.MakeScreen("Dropout");
        dropout = kol::MakeRef<ToolsPanelDropout>(Find<kol::TPanel>("Tools"));
        // A new clock does not advance at its first present; hits need a drawn frame.
        Renderer().Present();
        screen->Render();
    }
    // The clocks advance before Update, so Update sees this frame's time; at a half-second slide a
    // 0.1 s frame moves progress by 0.2.
    void Frame(float seconds, int32_t playState = kPlaying) const {
        Renderer().AdvanceClocks(seconds);
        dropout->Update(playState);
    }
    // Frames of a tenth of a second.
    void Frames(int count, int32_t playState = kPlaying) const {
        for (int frame = 0; frame < count; ++frame) {
            Frame(0.1f, playState);
        }
    }
    // A pointer not yet inside the window is first brought in at the target with no buttons down,
    // then moved there and given a full left press and release.
    void ClickAt(const kol::FloatPoint& world) const {
        const kol::WindowPoint point = WindowPointOf(world);
        kol::MouseInputEventSource& mouse = bed.GetContext().GetWindow()->GetInput().GetMouse();
        if (!mouse.IsInside()) {
            mouse.UpdateButtons({}, point.x, point.y);
        }
        mouse.Move(point.x, point.y);
        mouse.SendButtonDown(kol::kMouseButtonLeft);
        mouse.SendButtonUp(kol::kMouseButtonLeft);
    }
    // (390, 115) lies inside the shared button rectangle but right of the click area (x < 320) and
    // of MainPart (x 100 to 299).
    void ClickButton() const { ClickAt({390.0f, 115.0f}); }
    // Goes straight to the touch relay with a chosen hitName, so a release can name an object the
    // screen does not have, such as "Board", or no object at all.
    void TouchEnd(const std::string& hitName) const {
        kol::TouchInputEvent touch;
        touch.hitDepth = {1, 0, 0};
        touch.hitName = hitName;
        bed.GetContext().GetWindow()->GetTouchRelay().OnTouchEnd(nullptr, {touch});
    }
    kol::WindowPoint WindowPointOf(const kol::FloatPoint& world) const {
        return kol::MapWorldToWindow(world,
                                     screen->GetWorldProjection()->GetMapping(*bed.GetContext().GetWindow()));
    }
    // Pinned open and fully out.
    void SlideOut() const {
        // At a half-second slide, five tenth-second frames reach progress 1; the asserts stop the
        // test if the click did not pin or the slide fell short.
        ClickButton();
        ASSERT_TRUE(dropout->IsPinned());
        Frames(5);
        ASSERT_EQ(dropout->GetProgress(), 1.0f);
    }

    // Records a non-fatal failure and returns an empty pointer when no object by that name exists
    // anywhere on the screen.
    template <typename T>
    RefCounterPtr<T> Find(const std::string& name) const {
        RefCounterPtr<T> object;
        if (!screen->GetObjects().FindObjectRecursive(name, object)) {
            ADD_FAILURE() << "missing " << name;
        }
        return object;
    }
    bool IsShown(const std::string& name) const { return Find<kol::TObject>(name)->IsEnabled(); }
    // The first translation of MainPart's placement carries the slide offset.
    float MainPartShift() const {
        return Find<kol::TPanel>("MainPart")->GetPanelGraphic().GetPlacement().translations[0].x;
    }
    // Reads the same alpha slot that the caption test clears with SetAlpha(0.0f, 1).
    float CaptionAlpha() const { return Find<kol::TText>("CaptionText")->GetTextGraphic().GetAlpha(1); }
    kol::Renderer& Renderer() const { return *bed.GetContext().GetRenderer(); }

    static constexpr const char* kHalfSecondSlide = "<Properties><DropoutTime>0.5</DropoutTime></Properties>";

    testing::PanelBed bed;
    RefCounterPtr<kol::TScreen> screen;
    RefCounterPtr<ToolsPanelDropout> dropout;

private:
    // The button picture is written as "gfx/button_s" and the background as a 200 x 100 fill. The
    // popup "background_out" animation ramps alpha from 0 to 1 over one frame. The cache is
    // cleared so that later loads read these files and not pictures cached by earlier tests.
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        kol::testing::WriteSmallWindowWithBoxFont(data);
        kol::testing::WriteDataPicture(data, "gfx/back",
                                       kol::testing::MakeFilledPicture(200, 100, {40, 90, 160, 255}));
        kol::testing::WriteDataPicture(data, "gfx/button_s",
                                       kol::testing::MakeFilledPicture(100, 30, {90, 140, 60, 255}));
        data.WriteGameData(
            "xml/animations.xml",
            "<Animations><Popup><ScreenName>" + std::string(kPopupAnimationsName) +
                "</ScreenName><Animation><Name>background_out</Name><TimelineAnimation>"
                "<FrameCount>1</FrameCount><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
                "<KeyFrame><Type>alpha</Type><Frame>0</Frame><Alpha>0</Alpha></KeyFrame>"
                "<KeyFrame><Type>alpha</Type><Frame>1</Frame><Alpha>1</Alpha></KeyFrame>"
                "</ObjectAnimation></TimelineAnimation></Animation></Popup></Animations>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

// A new dropout is slid in, unpinned and showing BonusOut, and a frame without a pin keeps
// MainPart a full width to the left.
TEST_F(ToolsPanelDropoutTest, StartsSlidIn) {
    MakeDropout();
    EXPECT_EQ(dropout->GetProgress(), 0.0f);
    EXPECT_EQ(dropout->GetDirection(), Direction::In);
    EXPECT_FALSE(dropout->IsPinned());
    EXPECT_TRUE(IsShown("BonusOut"));
    EXPECT_FALSE(IsShown("BonusIn"));
    EXPECT_EQ(CaptionAlpha(), 0.0f);

    Frame(0.1f);
    EXPECT_EQ(dropout->GetProgress(), 0.0f);
    EXPECT_EQ(MainPartShift(), -kMainPartWidth);
}

// The pin button slides MainPart out over the slide time, by the renderer's
// frame time, and the other button slides it back.
TEST_F(ToolsPanelDropoutTest, PinButtonSlidesOutAndTheOtherSlidesIn) {
    MakeDropout();
    ClickButton();
    EXPECT_TRUE(dropout->IsPinned());
    EXPECT_EQ(dropout->GetDirection(), Direction::Out);
    EXPECT_FALSE(IsShown("BonusOut"));
    EXPECT_TRUE(IsShown("BonusIn"));

    // Each 0.1 s frame adds 0.1 / 0.5 = 0.2, and the sixth frame holds at 1; for example, 0.4
    // gives a shift of (0.4 - 1) * 200 = -120.
    const std::vector<float> out = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float expected : out) {
        Frame(0.1f);
        EXPECT_FLOAT_EQ(dropout->GetProgress(), expected);
        EXPECT_FLOAT_EQ(MainPartShift(), (expected - 1.0f) * kMainPartWidth);
    }

    ClickButton();
    EXPECT_FALSE(dropout->IsPinned());
    EXPECT_EQ(dropout->GetDirection(), Direction::In);
    EXPECT_TRUE(IsShown("BonusOut"));
    EXPECT_FALSE(IsShown("BonusIn"));
    // Sliding in from 1, 0.25 s removes 0.25 / 0.5 = 0.5.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(dropout->GetProgress(), 0.5f);
    EXPECT_FLOAT_EQ(MainPartShift(), -0.5f * kMainPartWidth);
    // A further 0.3 s would take it to -0.1, so progress stops at 0.
    Frame(0.3f);
    EXPECT_EQ(dropout->GetProgress(), 0.0f);
    EXPECT_EQ(MainPartShift(), -kMainPartWidth);
}

// Without properties a 0.25 s frame gives 0.25, so a full slide takes one second.
TEST_F(ToolsPanelDropoutTest, TheSlideTimeDefaultsToOneSecond) {
    MakeDropout(ToolsPanel());
    ClickButton();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(dropout->GetProgress(), 0.25f);
}

// Half way back in, the pin button shows but does not pin.
TEST_F(ToolsPanelDropoutTest, ThePinButtonWaitsUntilTheSlideEnds) {
    MakeDropout();
    SlideOut();
    // After unpinning, 0.25 s brings progress to 0.5 with BonusOut already shown, and a click on
    // it then neither pins nor turns the slide.
    dropout->Unpin();
    Frame(0.25f);
    ASSERT_TRUE(IsShown("BonusOut"));
    ClickButton();
    EXPECT_FALSE(dropout->IsPinned());
    EXPECT_EQ(dropout->GetDirection(), Direction::In);
}

// Holds are counted, so two BeginHold calls need two EndHold calls before the panel heads back in.
TEST_F(ToolsPanelDropoutTest, AHoldKeepsItOutUntilTheLastHoldEnds) {
    MakeDropout();
    dropout->BeginHold();
    dropout->BeginHold();
    EXPECT_EQ(dropout->GetDirection(), Direction::Out);
    EXPECT_TRUE(IsShown("BonusIn"));
    Frames(5);
    EXPECT_EQ(dropout->GetProgress(), 1.0f);

    // Neither Unpin nor a click outside the click area brings it in while a hold remains.
    dropout->Unpin();
    ClickAt({600.0f, 500.0f});
    dropout->EndHold();
    EXPECT_EQ(dropout->GetHoldCount(), 1);
    EXPECT_EQ(dropout->GetDirection(), Direction::Out);
    dropout->EndHold();
    EXPECT_EQ(dropout->GetDirection(), Direction::In);
    EXPECT_TRUE(IsShown("BonusOut"));

    // An EndHold at a count of zero leaves the count at 0.
    dropout->EndHold();
    EXPECT_EQ(dropout->GetHoldCount(), 0);
    {
        // ScopedHold adds a hold for its lifetime and removes it when it goes out of scope.
        const ToolsPanelDropout::ScopedHold hold(*dropout);
        EXPECT_EQ(dropout->GetHoldCount(), 1);
        EXPECT_EQ(dropout->GetDirection(), Direction::Out);
    }
    EXPECT_EQ(dropout->GetHoldCount(), 0);
    EXPECT_EQ(dropout->GetDirection(), Direction::In);
}

// Out of play, or while the screen is inactive, only a hold keeps it out.
TEST_F(ToolsPanelDropoutTest, OutOfPlayTheHoldAloneDecides) {
    struct Case {
        const char* name;
        int32_t playState;
        bool active;
        bool held;
        Direction direction;
    };
    const std::vector<Case> cases = {
        {"playing", kPlaying, true, false, Direction::Out},
        {"solved", kSolved, true, false, Direction::In},
        {"before play", 0, true, false, Direction::In},
        {"solved, held", kSolved, true, true, Direction::Out},
        {"inactive screen", kPlaying, false, false, Direction::In},
        {"inactive screen, held", kPlaying, false, true, Direction::Out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDropout();
        ClickButton();
        if (c.held) {
            dropout->BeginHold();
        }
        screen->SetActive(c.active);
        Frame(0.1f, c.playState);
        // The pin lasts only through a frame that is playing on an active screen; any other frame
        // drops it.
        EXPECT_EQ(dropout->IsPinned(), c.playState == kPlaying && c.active);
        EXPECT_EQ(dropout->GetDirection(), c.direction);
        EXPECT_EQ(IsShown("BonusIn"), c.direction == Direction::Out);
        EXPECT_EQ(IsShown("BonusOut"), c.direction == Direction::In);
        // One 0.1 s frame at a half-second slide gives 0.2 when heading out, while a panel heading
        // in stays at 0.
        EXPECT_FLOAT_EQ(dropout->GetProgress(), c.direction == Direction::Out ? 0.2f : 0.0f);
    }
}

TEST_F(ToolsPanelDropoutTest, TheCaptionFadesInWhenItLeavesTheFullyOutPlace) {
    MakeDropout();
    SlideOut();
    // Fully out, the caption has not started its fade.
    EXPECT_EQ(CaptionAlpha(), 0.0f);
    dropout->Unpin();
    // The fade runs on the clock from the moment the panel leaves progress 1: 0.25 s in, alpha is
    // 0.25, and five more tenths make it 0.75.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(CaptionAlpha(), 0.25f);
    Frames(5);
    EXPECT_FLOAT_EQ(CaptionAlpha(), 0.75f);
    Frames(10);
    EXPECT_NEAR(CaptionAlpha(), 1.0f, 1e-4f);

    // Turned back half way out, it does not start again.
    Find<kol::TText>("CaptionText")->GetTextGraphic().SetAlpha(0.0f, 1);
    ClickButton();
    Frame(0.25f);
    dropout->Unpin();
    Frames(5);
    EXPECT_EQ(dropout->GetProgress(), 0.0f);
    EXPECT_EQ(CaptionAlpha(), 0.0f);
}

// A release on the click area or the pin button keeps the pin; one anywhere
// else (another object too) unpins.
TEST_F(ToolsPanelDropoutTest, AReleaseOffTheClickAreaUnpins) {
    struct Case {
        const char* hitName;
        bool pinned;
    };
    // Releases on ClickArea or on the visible BonusOut keep the pin; releases on BonusIn, on an
    // unknown name or on an empty name unpin and send the panel back in.
    const std::vector<Case> cases = {
        {"ClickArea", true}, {"BonusOut", true}, {"BonusIn", false}, {"Board", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitName);
        MakeDropout();
        SlideOut();
        TouchEnd(c.hitName);
        EXPECT_EQ(dropout->IsPinned(), c.pinned);
        EXPECT_EQ(dropout->GetDirection(), c.pinned ? Direction::Out : Direction::In);
    }

    MakeDropout();
    SlideOut();
    // (10, 150) lies inside the click area and (600, 500) lies outside every object on the screen.
    ClickAt({10.0f, 150.0f});
    EXPECT_TRUE(dropout->IsPinned());
    ClickAt({600.0f, 500.0f});
    EXPECT_FALSE(dropout->IsPinned());
}

TEST_F(ToolsPanelDropoutTest, TheClickAreaHoldsItsLeftAndTopEdges) {
    MakeDropout();
    struct Case {
        kol::FloatPoint world;
        bool inside;
    };
    // The area includes x 0 and y 100 and excludes x 320, y 300 and y 99, so its left and top
    // edges are inside and its right and bottom edges are not.
    const std::vector<Case> cases = {{{0.0f, 100.0f}, true},
                                     {{319.0f, 299.0f}, true},
                                     {{320.0f, 150.0f}, false},
                                     {{100.0f, 300.0f}, false},
                                     {{100.0f, 99.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.world.x) + "," + ::testing::PrintToString(c.world.y));
        EXPECT_EQ(dropout->IsInsideClickArea(WindowPointOf(c.world)), c.inside);
    }

    // With no ClickArea object nothing counts as inside, so a click at a point that was inside
    // before now unpins.
    MakeDropout(ToolsPanel({"ClickArea"}));
    EXPECT_FALSE(dropout->IsInsideClickArea(WindowPointOf({10.0f, 150.0f})));
    ClickButton();
    ASSERT_TRUE(dropout->IsPinned());
    ClickAt({10.0f, 150.0f});
    EXPECT_FALSE(dropout->IsPinned());
}

TEST_F(ToolsPanelDropoutTest, EachMissingRequiredObjectIsNamedInTheError) {
    // Each name is left out alone, and the constructor's thrown message must contain "ObjectName =
    // " followed by that name.
    for (const char* name : {"MainPart", "Background", "BonusOut", "BonusIn", "CaptionText"}) {
        SCOPED_TRACE(name);
        bed.WriteScreens("<Dropout><TPanel>" + ToolsPanel({name}) + "</TPanel></Dropout>");
        screen = bed.MakeScreen("Dropout");
        const std::string message =
            kol::testing::ThrownMessage([&] { kol::MakeRef<ToolsPanelDropout>(Find<kol::TPanel>("Tools")); });
        EXPECT_NE(message.find("ObjectName = " + std::string(name)), std::string::npos) << message;
    }
}

TEST_F(ToolsPanelDropoutTest, ASlideTimeThatIsNoPositiveNumberIsRefused) {
    // Both zero and a negative slide time make the constructor throw the same message.
    for (const char* time : {"0", "-1"}) {
        SCOPED_TRACE(time);
        bed.WriteScreens(
            "<Dropout><TPanel>" +
            ToolsPanel({}, "<Properties><DropoutTime>" + std::string(time) + "</DropoutTime></Properties>") +
            "</TPanel></Dropout>");
        screen = bed.MakeScreen("Dropout");
        const std::string message =
            kol::testing::ThrownMessage([&] { kol::MakeRef<ToolsPanelDropout>(Find<kol::TPanel>("Tools")); });
        EXPECT_NE(message.find("DropoutTime must be a positive number"), std::string::npos) << message;
    }
}

class ToolsPanelDropoutPictureTest : public ToolsPanelDropoutTest {
protected:
    ToolsPanelDropoutPictureTest() : ToolsPanelDropoutTest(kol::testing::TestRenderer::SoftwareDirect3D8) {}
};

// Half out, MainPart's background (200 pixels wide at home from x = 100)
// stands from x = 0, and shows only from its home's left edge on.
TEST_F(ToolsPanelDropoutPictureTest, MainPartShowsOnlyRightOfItsBackgroundsHome) {
    MakeDropout();
    ClickButton();
    Frame(0.25f);
    ASSERT_FLOAT_EQ(dropout->GetProgress(), 0.5f);
    // At progress 0.5 the shift is -100, so the 200-pixel background is placed from x 0 to 199.
    const kol::testing::Picture picture = bed.Draw([&] { screen->Render(); });
    ASSERT_EQ(picture.width, 800);
    const auto colourAt = [&](int x, int y) {
        const uint8_t* pixel = picture.At(x, y);
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };
    const std::vector<int> clear = {19, 26, 69};
    const std::vector<int> background = {40, 90, 160};
    struct Case {
        int x;
        const std::vector<int>& colour;
    };
    // Sampled on row 150: x 0 and 99 fall left of the background's home and must not show it; x
    // 100 and 199 show its fill; x 200 lies past its shifted right end.
    for (const Case& c :
         std::vector<Case>{{0, clear}, {99, clear}, {100, background}, {199, background}, {200, clear}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(colourAt(c.x, 150), c.colour);
    }
}

}  // namespace
}  // namespace Ombrion
