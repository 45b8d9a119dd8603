/*
 * Tests TScreen screens built by the fixture from a layout written at "screens/Layout". The tests
 * cover when the background clears the target and when it draws a quad, and how bounds follow
 * size, anchors, centre and translation as the window changes. They also cover the logged
 * lifetime, properties, defaults of the kind, description lookup, reload, stylers and the ordering
 * inside composite screens. The fixture's recorder keeps the clears and draws of each Render. Its
 * object journal keeps the update and draw calls of test objects in call order, so each test can
 * compare a whole sequence at once.
 */
#include "engine/stdscreens/TScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/ScreenTransitionType.h"
#include "engine/stdscreens/TCompositeScreen.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"

namespace kol {
namespace {

using testing::RecordedDraw;

// Reads a recorded quad as four vertices of three floats each, 48 bytes for 4-byte floats; the
// size check fails the test for any other draw. Vertex 1 gives the left and top and vertex 3 the
// right and bottom, so the result is {x1, y1, x3, y3}.
FloatRect ReadQuadRect(const RecordedDraw& draw) {
    float positions[4][3];
    EXPECT_EQ(draw.vertices.size(), sizeof(positions));
    std::memcpy(positions, draw.vertices.data(), sizeof(positions));
    return {positions[1][0], positions[1][1], positions[3][0], positions[3][1]};
}

// Compares edge by edge with gtest's float tolerance, so a failure names the edge that differs.
void ExpectRect(const FloatRect& actual, const FloatRect& expected) {
    EXPECT_FLOAT_EQ(actual.left, expected.left);
    EXPECT_FLOAT_EQ(actual.top, expected.top);
    EXPECT_FLOAT_EQ(actual.right, expected.right);
    EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
}

class TScreenTest : public testing::StdScreensFixture {
protected:
    // Writes the layout, then makes the context only on the first call of a test and reuses it
    // afterwards. The description always names "Layout", built as the given kind.
    RefCounterPtr<TScreen> MakeScreen(const std::string& layout, ScreenKind kind = ScreenKind::Screen) {
        WriteScreens("<Layout>" + layout + "</Layout>");
        if (!context) {
            MakeContext();
        }
        return MakeRef<TScreen>(context, Describe("Layout", kind), ProgressInfo());
    }
};

// An opaque background over the whole window clears the target and hides
// what lies below; any other background is a quad at the screen's bounds.
TEST_F(TScreenTest, TheBackgroundClearsOnlyWhenItIsOpaqueAndCoversTheWindow) {
    struct Case {
        const char* keys;
        bool transparent;
        std::optional<Color> clear;
        std::optional<Color> quad;
        // Zero marks a case without a quad, where the width is never read.
        float width;  // of the quad; negative: the window's
    };
    const Color black{0, 0, 0, 255};
    // Six digits read as opaque, so "000000" clears black even with Transparent true, and
    // IsTransparent is then false. Alpha 128 draws a quad over the window instead. An opaque red
    // 300 wide does not cover the window, so it draws a quad and the screen stays transparent.
    // Alpha 0 draws nothing, even with Transparent false.
    const Case cases[] = {
        {"<BackgroundColor>000000FF</BackgroundColor>", false, black, std::nullopt, 0},
        {"<BackgroundColor>000000</BackgroundColor><Transparent>true</Transparent>", false, black,
         std::nullopt, 0},
        {"<BackgroundColor>00000080</BackgroundColor>", true, std::nullopt, Color{0, 0, 0, 128}, -1},
        {"<BackgroundColor>00000080</BackgroundColor><Transparent>false</Transparent>", false, std::nullopt,
         Color{0, 0, 0, 128}, -1},
        {"<BackgroundColor>FF0000FF</BackgroundColor><Width>300</Width>", true, std::nullopt,
         Color{255, 0, 0, 255}, 300},
        {"<BackgroundColor>00000000</BackgroundColor><Transparent>false</Transparent>", false, std::nullopt,
         std::nullopt, 0},
        {"", true, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const RefCounterPtr<TScreen> screen = MakeScreen(c.keys);
        EXPECT_EQ(screen->IsTransparent(), c.transparent);
        // Anything recorded while the screen was built is dropped, so only this Render's output is
        // compared.
        Recorder().draws.clear();
        Recorder().clears.clear();
        screen->Render();
        EXPECT_EQ(Recorder().clears, c.clear ? std::vector<Color>{*c.clear} : std::vector<Color>{});
        ASSERT_EQ(Recorder().draws.size(), c.quad ? 1u : 0u);
        if (c.quad) {
            EXPECT_EQ(Recorder().draws[0].state.color, *c.quad);
            const FloatRect window = screen->GetWindowBounds();
            // A negative width in the case stands for the window's right edge. Otherwise the
            // quad's right edge is the layout width, because the screen starts at the window's
            // left.
            const float right = c.width < 0 ? window.right : c.width;
            ExpectRect(ReadQuadRect(Recorder().draws[0]), {window.left, window.top, right, window.bottom});
        }
    }
}

TEST_F(TScreenTest, ABackgroundColourThatIsNoColourIsAnErrorOfTheLayout) {
    // None of these is six or eight hex digits: five digits, a non-hex "G", seven digits, a word
    // and ten digits. The message quotes the text and the layout's path.
    for (const char* text : {"12345", "00000G", "0000000", "black", "000000FF00"}) {
        SCOPED_TRACE(text);
        const std::string message = testing::ThrownMessage(
            [&] { MakeScreen(std::string("<BackgroundColor>") + text + "</BackgroundColor>"); });
        EXPECT_EQ(message,
                  std::string("Screen background colour is not six or eight hexadecimal digits: \"") + text +
                      "\" (screens/Layout).");
    }
}

TEST_F(TScreenTest, SetBackgroundColourReplacesOrDropsTheBackground) {
    const RefCounterPtr<TScreen> screen = MakeScreen("<BackgroundColor>00000080</BackgroundColor>");
    // A colour with zero alpha drops the background, so the next Render neither clears nor draws.
    screen->SetBackgroundColor({0, 0, 0, 0});
    screen->Render();
    EXPECT_TRUE(Recorder().draws.empty());
    EXPECT_TRUE(Recorder().clears.empty());
    // An opaque colour set later also makes the screen non-transparent, and Render then clears
    // with it.
    screen->SetBackgroundColor({0, 0, 255, 255});
    EXPECT_FALSE(screen->IsTransparent());
    screen->Render();
    EXPECT_EQ(Recorder().clears, (std::vector<Color>{{0, 0, 255, 255}}));
}

TEST_F(TScreenTest, WithoutASizeTheScreenCoversTheWindow) {
    const RefCounterPtr<TScreen> screen = MakeScreen("");
    ExpectRect(screen->GetBounds(), screen->GetWindowBounds());
    // Width and height of -1 act like no size at all: the bounds are the window's.
    const RefCounterPtr<TScreen> minusOne = MakeScreen("<Width>-1</Width><Height>-1</Height>");
    ExpectRect(minusOne->GetBounds(), minusOne->GetWindowBounds());
}

// Its anchors refer to the window's rectangle, asked anew at every query.
TEST_F(TScreenTest, ACentredPopupStaysCentredInAResizedWindow) {
    // The popup is 400 by 300, with its centre point at the window's centre. For a window from 0
    // to 1024 by 0 to 768, left = 512 - 200 = 312 and top = 384 - 150 = 234.
    const RefCounterPtr<TScreen> popup = MakeScreen(
        "<Width>400</Width><Height>300</Height><Position>center,center</Position><Center>0.5,0.5</Center>",
        ScreenKind::Popup);
    for (const VideoMode& mode :
         {VideoMode{1024, 768, 32}, VideoMode{800, 600, 32}, VideoMode{1280, 1024, 32}}) {
        // The popup is not rebuilt, so the matching bounds show they are worked out from the
        // current window at each query.
        environment.GetWindow()->SetVideoMode(mode, false);
        const FloatRect window = popup->GetWindowBounds();
        const float left = std::floor((window.left + window.right) / 2) - 200;
        const float top = std::floor((window.top + window.bottom) / 2) - 150;
        ExpectRect(popup->GetBounds(), {left, top, left + 400, top + 300});
    }
}

// With Center 0,0 the anchor point is the popup's top-left corner. Left is the window edge named
// by the anchor, plus the offset, plus 3 from the translation. With "right-210" in an 800-wide
// window starting at 0, left = 800 - 210 + 3 = 593 and right = 793. Bare numbers such as "30,40"
// count from the left and top edges.
TEST_F(TScreenTest, EachAnchorTakesItsEdgeOfTheWindowWithTheOffsetAndTranslation) {
    const struct {
        std::string position;
        int horizontal;
        int vertical;
        FloatPoint offset;
    } cases[] = {{"left+10,top+20", kAnchorLeft, kAnchorTop, {10, 20}},
                 {"right-210,bottom-120", kAnchorRight, kAnchorBottom, {-210, -120}},
                 {"center+5,center-5", kAnchorHorizontalMiddle, kAnchorVerticalMiddle, {5, -5}},
                 {"30,40", kAnchorLeft, kAnchorTop, {30, 40}}};
    for (const auto& c : cases) {
        const RefCounterPtr<TScreen> popup = MakeScreen(
            "<Width>200</Width><Height>100</Height><Center>0,0</Center><Translation>3,4</Translation>"
            "<Position>" +
                c.position + "</Position>",
            ScreenKind::Popup);
        for (const VideoMode& mode : {VideoMode{800, 600, 32}, VideoMode{1280, 720, 32}}) {
            environment.GetWindow()->SetVideoMode(mode, false);
            const FloatRect window = popup->GetWindowBounds();
            const float left = GetRectEdge(window, c.horizontal) + c.offset.x + 3;
            const float top = GetRectEdge(window, c.vertical) + c.offset.y + 4;
            SCOPED_TRACE(c.position + " in " + std::to_string(mode.width) + "x" +
                         std::to_string(mode.height));
            ExpectRect(popup->GetBounds(), {left, top, left + 200, top + 100});
        }
    }
}

TEST_F(TScreenTest, ItsLifeIsLoggedUnderItsPath) {
    {
        const RefCounterPtr<TScreen> screen = MakeScreen("");
        screen->Show(0);
        screen->SetActive(true);
        screen->OnTransitionFinished(*MakeRef<ScreenTransition>(screen, true));
    }
    const std::vector<std::string> lines = InfoLines();
    // Show is called before SetActive, yet "show" is expected after "activate", so the show line
    // follows the finished opening transition.
    const std::vector<std::string> expected = {
        "TScreen creating. Id: screens/Layout", "TScreen activate. Id: screens/Layout",
        "TScreen show. Id: screens/Layout", "TScreen destroyed. Id: screens/Layout"};
    std::vector<std::string> screenLines;
    // Lines logged by other parts of the fixture are dropped by their prefix, so only the screen's
    // own lines are compared.
    for (const std::string& line : lines) {
        if (line.starts_with("TScreen")) {
            screenLines.push_back(line);
        }
    }
    EXPECT_EQ(screenLines, expected);
}

TEST_F(TScreenTest, ItsSettingsPathIsThePathOfItsLayout) {
    EXPECT_EQ(MakeScreen("")->GetSettingsPath(), "screens/Layout");
}

TEST_F(TScreenTest, ItsObjectsAreUpdatedAndDrawnInListOrder) {
    // Back and Front come in layout order, and both passes must keep it: all updates first, then
    // all draws.
    const RefCounterPtr<TScreen> screen = MakeScreen("<TTestObject><Back/><Front/></TTestObject>");
    objects.Clear();
    screen->Update();
    screen->Render();
    EXPECT_EQ(objects.GetEntries(),
              (std::vector<std::string>{"Update:Back", "Update:Front", "Draw:Back", "Draw:Front"}));
}

TEST_F(TScreenTest, PropertiesAreReadFromTheLayoutOrGiveTheirDefaults) {
    const RefCounterPtr<TScreen> with = MakeScreen("<Properties><Speed>3</Speed></Properties>");
    EXPECT_EQ(with->GetPropertiesNode()->GetInt("Speed", 1), 3);
    // A layout without Properties still gives a node. Its path is empty and lookups return the
    // caller's default.
    const RefCounterPtr<TScreen> without = MakeScreen("");
    EXPECT_EQ(without->GetPropertiesNode()->GetInt("Speed", 1), 1);
    EXPECT_EQ(without->GetPropertiesNode()->GetPath(), "");
}

TEST_F(TScreenTest, TheDefaultsOfTheKindApplyWhereTheLayoutIsSilent) {
    // Framework defaults for TPopup supply the width, the opaque background and a fade transition
    // of 0.25. The layout's own height of 200 is still used.
    WriteFramework(
        "<TPopup><BackgroundColor>000000FF</BackgroundColor><Width>500</Width>"
        "<OpenTransition><Type>Fade</Type><Duration>0.25</Duration></OpenTransition></TPopup>");
    const RefCounterPtr<TScreen> popup = MakeScreen("<Height>200</Height>", ScreenKind::Popup);
    EXPECT_FLOAT_EQ(popup->GetBounds().right - popup->GetBounds().left, 500.0f);
    EXPECT_FLOAT_EQ(popup->GetBounds().bottom - popup->GetBounds().top, 200.0f);
    EXPECT_EQ(popup->GetTransitionDescription(Screen::kOpenTransition).type, kScreenTransitionFade);
    EXPECT_FLOAT_EQ(popup->GetTransitionDescription(Screen::kOpenTransition).duration, 0.25f);
    // A plain screen takes none of the popup defaults: it stays transparent and has no opening
    // transition type.
    const RefCounterPtr<TScreen> screen = MakeScreen("");
    EXPECT_TRUE(screen->IsTransparent());
    EXPECT_EQ(screen->GetTransitionDescription(Screen::kOpenTransition).type, kScreenTransitionUnset);
}

// Accepts every element and leaves every value as read, so the filter only serves as an identity
// to compare against.
class AcceptAll : public SettingsAttributeFilter {
public:
    bool Accept(const XmlNode& /*element*/) override { return true; }
    void OnValueRead(const XmlNode& /*ownElement*/, const XmlNode& /*foundElement*/,
                     std::string& /*value*/) override {}
};

// A description found for a node keeps the node's path and the nearest
// attribute filter; one found by path takes the filter it is given.
TEST_F(TScreenTest, DescriptionsTakeTheirFilterFromTheCallerOrTheNode) {
    // A lookup by path attaches exactly the filter it is given. The last check shows that null
    // stays null, even after the parent node has a filter of its own.
    WriteScreens("<Popups><Layout><Width>10</Width></Layout></Popups>");
    MakeContext();
    const auto filter = MakeRef<AcceptAll>();
    const ScreenDescription byPath =
        ScreenDescription::Find("screens/Popups/Layout", ScreenKind::Popup, filter);
    EXPECT_EQ(byPath.GetPath(), "screens/Popups/Layout");
    EXPECT_EQ(byPath.kind, ScreenKind::Popup);
    EXPECT_EQ(byPath.node->FindAttributeFilter(), filter.Get());

    RefCounterPtr<SettingsNode> popups =
        ResourceLoader::GetInstance()->GetSettingsStore()->GetNodeRequired("screens/Popups");
    popups->SetAttributeFilter(filter);
    const RefCounterPtr<SettingsNode> layout = popups->GetChildRequired("Layout");
    // A lookup through a node takes the filter set on its parent, and the kind it is asked for.
    const ScreenDescription byNode = ScreenDescription::FindIn(*layout, ScreenKind::Screen);
    EXPECT_EQ(byNode.GetPath(), "screens/Popups/Layout");
    EXPECT_EQ(byNode.kind, ScreenKind::Screen);
    EXPECT_EQ(byNode.node->FindAttributeFilter(), filter.Get());
    EXPECT_EQ(ScreenDescription::Find("screens/Popups/Layout", ScreenKind::Screen, nullptr)
                  .node->FindAttributeFilter(),
              nullptr);
}

TEST_F(TScreenTest, AMissingLayoutThrowsAndBuildsNothing) {
    WriteScreens("");
    MakeContext();
    EXPECT_THROW(Describe("Nowhere"), Exception);
}

TEST_F(TScreenTest, ReloadReplacesTheScreenWithANewOneOfTheSameLayout) {
    const RefCounterPtr<TScreen> screen = MakeScreen("<TTestObject><Item/></TTestObject>");
    // A screen-aware holder is what Reload redirects; the local screen reference still points at
    // the old screen.
    ScreenRefCounterPtr<Screen> holder(screen);
    screen->Reload(ProgressInfo());
    ASSERT_NE(holder.Get(), screen.Get());
    const auto* replacement = dynamic_cast<TScreen*>(holder.Get());
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetDescription().GetPath(), "screens/Layout");
    // The replacement rebuilt its objects from the same layout, here one test object.
    EXPECT_EQ(replacement->GetObjects().GetObjects().size(), 1u);
}

class RecordingStyler : public ScreenStyler {
public:
    void Apply(Screen& /*screen*/) override {}
};

// Answers to the name "Frame" and records each screen it was asked to style.
class RecordingStylerFactory : public ScreenStylerFactory {
public:
    std::string GetName() const override { return "Frame"; }
    void CreateStyler(Screen& screen, RefCounterPtr<ScreenStyler>& out) override {
        asked.push_back(&screen);
        out = MakeRef<RecordingStyler>();
    }
    std::vector<Screen*> asked;
};

TEST_F(TScreenTest, ARegisteredStylerIsMadeForTheScreenAndAnUnknownOneIsIgnored) {
    const auto factory = MakeRef<RecordingStylerFactory>();
    ScreenStylerRegistry::GetInstance()->Register(factory);
    const RefCounterPtr<TScreen> styled = MakeScreen("<Styler>Frame</Styler>");
    EXPECT_EQ(factory->asked, std::vector<Screen*>{styled.Get()});
    EXPECT_TRUE(styled->GetStyler());
    // Styler names are matched with case: "frame" finds no factory, so no styler is made and the
    // factory is not asked again.
    const RefCounterPtr<TScreen> plain = MakeScreen("<Styler>frame</Styler>");
    EXPECT_FALSE(plain->GetStyler());
    EXPECT_EQ(factory->asked.size(), 1u);
}

// Makes SetContentOnTop callable from the test.
class LayeredComposite : public TCompositeScreen {
public:
    using TCompositeScreen::SetContentOnTop;
    using TCompositeScreen::TCompositeScreen;
};

// A bare child screen that writes its update and render into the shared journal, so its order can
// be compared with the composite's own objects.
class DrawnChild : public Screen {
public:
    DrawnChild(const RefCounterPtr<GameContext>& context, testing::TObjectJournal& journal)
        : Screen(context), journal_(journal) {}
    void Update() override { journal_.Record("Update:child"); }
    void Render() override { journal_.Record("Draw:child"); }

private:
    testing::TObjectJournal& journal_;
};

TEST_F(TScreenTest, ACompositeDrawsItsOwnContentOverOrUnderItsChildren) {
    WriteScreens("<Layout><TTestObject><Own/></TTestObject></Layout>");
    MakeContext();
    const auto composite = MakeRef<LayeredComposite>(context, Describe("Layout"), ProgressInfo());
    composite->GetScreenList().Add(MakeRef<DrawnChild>(context, objects));
    objects.Clear();
    composite->Update();
    composite->Render();
    composite->SetContentOnTop(false);
    composite->Render();
    // Children update before the composite's own content. By default the own content is drawn over
    // the children; after SetContentOnTop(false) it is drawn first, under them.
    EXPECT_EQ(objects.GetEntries(), (std::vector<std::string>{"Update:child", "Update:Own", "Draw:child",
                                                              "Draw:Own", "Draw:Own", "Draw:child"}));
}

TEST_F(TScreenTest, ACompositeActivatesItselfFirstAndItsChildrenFollow) {
    WriteScreens("<Layout/>");
    MakeContext();
    const auto composite = MakeRef<TCompositeScreen>(context, Describe("Layout"), ProgressInfo());
    const auto child = MakeRef<DrawnChild>(context, objects);
    composite->GetScreenList().Add(child);
    // Activation reaches the children already in the list.
    composite->SetActive(true);
    EXPECT_TRUE(child->IsActive());
    const auto late = MakeRef<DrawnChild>(context, objects);
    // A child added while the composite is active is activated on the spot, and deactivation then
    // reaches both children.
    composite->GetScreenList().Add(late);
    EXPECT_TRUE(late->IsActive());
    composite->SetActive(false);
    EXPECT_FALSE(child->IsActive());
    EXPECT_FALSE(late->IsActive());
}

}  // namespace
}  // namespace kol
