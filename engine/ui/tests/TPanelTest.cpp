/*
 * Tests for TPanel and TScrollPanel, built either through the object registry from screen settings
 * or straight from one settings node. They cover parent links, enabling, alpha, mouse hits,
 * control events, viewport projections, backgrounds and sizes, and for scroll panels, stacking,
 * scroll offsets and clipping. DrawProbe records the renderer's alpha and projection at each draw,
 * so a test can see what a panel set up around its children. The fixture registers the TDrawProbe
 * type and writes two white pictures, gfx/dot at 10 x 10 and gfx/tall at 10 x 200, whose heights
 * the scroll tests count on. MakePanel and MakeScroll overwrite the test screen each time they are
 * called.
 */
#include "engine/ui/TPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/ui/TControlList.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/TScrollPanel.h"
#include "engine/ui/TText.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/testing/TestControl.h"
#include "engine/ui/testing/TestTObjectTypes.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

// Notes, at every draw, the renderer's alpha and projection; counts resets.
class DrawProbe : public TObject {
public:
    DrawProbe(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
        : TObject(screen, settings, parent) {}

    void Reload() override {}
    RefCounterPtr<TObject> Clone() override {
        return MakeRef<DrawProbe>(GetScreen(), GetSettings(), GetParentLink());
    }
    void Reset() override { ++resets; }
    void Update(float /*seconds*/) override {}
    // Keeps the projection pointer, not a copy, so tests can check whether two draws saw the same
    // projection object and whether it was the screen's own.
    void Draw() override {
        const Renderer& renderer = *GetScreen().GetContext().GetRenderer();
        alphas.push_back(renderer.GetAlpha());
        projections.push_back(renderer.GetWorldProjection().Get());
    }
    Graphic* GetGraphic() override { return nullptr; }

    // Each vector gains one entry per Draw call, in call order, so index n belongs to the (n+1)th
    // draw.
    std::vector<float> alphas;
    std::vector<const WorldProjection*> projections;
    int resets = 0;
};

// Writes "Click:<id>" for each button click it hears.
class ClickSink : public TControlListEventSink {
public:
    // The prefix lets a test compare the whole sequence of clicks against a list of expected
    // strings.
    void OnButtonClick(TControl& button) override { clicks.push_back("Click:" + button.GetId()); }

    std::vector<std::string> clicks;
};

class TPanelTest : public testing::UiObjectTest {
protected:
    TPanelTest() {
        // Registering TDrawProbe lets the screen markup create DrawProbe children by tag, the same
        // way as the engine's own types.
        TObjectRegistry::GetInstance()->AddFactory(std::make_unique<testing::FunctionTObjectFactory>(
            "TDrawProbe", [](Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                             TParentObjectLink* parent, ProgressInfo&) {
                return RefCounterPtr<TObjectBase>(MakeRef<DrawProbe>(screen, settings, parent));
            }));
        testing::RegisterTestTObjectTypes(nullptr);
        testing::WriteDataPicture(Data(), "gfx/dot",
                                  testing::MakeFilledPicture(10, 10, {255, 255, 255, 255}));
        testing::WriteDataPicture(Data(), "gfx/tall",
                                  testing::MakeFilledPicture(10, 200, {255, 255, 255, 255}));
        WriteBoxFontAndTexts();
    }

    RefCounterPtr<TPanel> MakePanel(const std::string& keys) const {
        // The panel is built directly from the Box node with no parent, so it belongs to no object
        // list and only this test holds it.
        WriteScreen("<TPanel><Box>" + keys + "</Box></TPanel>");
        ProgressInfo progress;
        return MakeRef<TPanel>(bed.GetScreen(), GetSettings("project/Screens/Test/TPanel/Box"), nullptr,
                               progress);
    }

    // The window's mouse claims a hit at the window point.
    MouseInputEvent HitTest(int x, int y) const {
        // The hit test starts with an empty event, and whichever object claims the point fills in
        // the hit type, name and depth; an unclaimed event keeps its defaults.
        MouseInputEvent event;
        event.x = x;
        event.y = y;
        bed.GetContext().GetWindow()->GetMouseRelay().OnMouseHitTest(nullptr, event);
        return event;
    }
};

TEST_F(TPanelTest, ChildrenAnchorToThePanelAndAreEnabledOnlyWithIt) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TPanel><Box><Position>100,50</Position><Width>200</Width><Height>80</Height>"
        "<TImage><Dot><Source>gfx/dot</Source><Position>right-10,bottom</Position><Center>0,1</Center></Dot>"
        "</TImage></Box></TPanel>");
    const RefCounterPtr<TPanel> box = Find<TPanel>(*list, "Box");
    const RefCounterPtr<TImage> dot = Find<TImage>(*list, "Dot");
    ASSERT_TRUE(box && dot);
    // Position 100,50 and size 200 x 80 give right 300 and bottom 130.
    EXPECT_EQ(box->GetBounds(), (FloatRect{100.0f, 50.0f, 300.0f, 130.0f}));
    EXPECT_EQ(dot->GetParentLink(), box.Get());
    // The anchor right-10,bottom is 290,130 and Center 0,1 puts the dot's bottom-left corner
    // there, so the 10 x 10 dot covers 290..300 by 120..130.
    EXPECT_EQ(dot->GetBounds(), (FloatRect{290.0f, 120.0f, 300.0f, 130.0f}));
    EXPECT_TRUE(dot->IsEnabled());

    Renderer().draws.clear();
    list->Draw();
    Renderer().EndFrame();
    // The single draw is the dot's; a panel with no background color has nothing of its own to
    // draw.
    EXPECT_EQ(Renderer().draws.size(), 1u);

    WriteScreen("");
    const RefCounterPtr<TObjectList> disabled = Load(
        "<TPanel><Box><Enabled>false</Enabled><Width>200</Width><Height>80</Height>"
        "<TImage><Dot><Source>gfx/dot</Source></Dot></TImage></Box></TPanel>");
    const RefCounterPtr<TImage> hidden = Find<TImage>(*disabled, "Dot");
    ASSERT_TRUE(hidden);
    // The child keeps its own settings, but it reports disabled because its panel is disabled, and
    // so nothing is drawn.
    EXPECT_FALSE(hidden->IsEnabled());
    Renderer().draws.clear();
    disabled->Draw();
    Renderer().EndFrame();
    EXPECT_TRUE(Renderer().draws.empty());
}

TEST_F(TPanelTest, ChildrenAddedOrRemovedLaterGetOrLoseThePanelAsParent) {
    const RefCounterPtr<TPanel> box = MakePanel("<TImage><Dot><Source>gfx/dot</Source></Dot></TImage>");
    const RefCounterPtr<TObjectList> other = Load("<TImage><Late><Source>gfx/dot</Source></Late></TImage>");
    const RefCounterPtr<TImage> late = Find<TImage>(*other, "Late");
    ASSERT_TRUE(late);

    // Both adding and removing update the child's parent link, so a child never keeps pointing at
    // a panel it has left.
    box->GetChildList().InsertObjectsBefore({late}, nullptr);
    EXPECT_EQ(late->GetParentLink(), box.Get());
    box->GetChildList().Remove(*late);
    EXPECT_EQ(late->GetParentLink(), nullptr);
}

TEST_F(TPanelTest, APanelInAPanelMultipliesTheirAlphas) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TPanel><Outer><TPanel><Inner><TDrawProbe><Probe/></TDrawProbe></Inner></TPanel></Outer></TPanel>");
    const RefCounterPtr<TPanel> outer = Find<TPanel>(*list, "Outer");
    const RefCounterPtr<TPanel> inner = Find<TPanel>(*list, "Inner");
    const RefCounterPtr<DrawProbe> probe = Find<DrawProbe>(*list, "Probe");
    ASSERT_TRUE(outer && inner && probe);
    // Component 0 of each panel is set to 0.5; the probe sees their product, and the renderer is
    // back to 1 after the draw.
    outer->GetPanelGraphic().SetAlpha(0.5f, 0);
    inner->GetPanelGraphic().SetAlpha(0.5f, 0);

    list->Draw();
    ASSERT_EQ(probe->alphas.size(), 1u);
    EXPECT_FLOAT_EQ(probe->alphas[0], 0.25f);
    EXPECT_FLOAT_EQ(Renderer().GetAlpha(), 1.0f);

    // Components multiply and are kept within 0 and 1.
    inner->GetPanelGraphic().SetAlpha(0.5f, 3);
    // The inner panel now has 0.5 in components 0 and 3, and 4 is clamped to 1, so the combined
    // value is 0.5 x 0.5 x 1 = 0.25.
    inner->GetPanelGraphic().SetAlpha(4.0f, 1);
    EXPECT_FLOAT_EQ(inner->GetPanelGraphic().GetAlpha(1), 1.0f);
    EXPECT_FLOAT_EQ(inner->GetPanelGraphic().GetAlpha(kCombinedComponent), 0.25f);
    // A negative value clamps to 0, which makes the whole product 0 for the next draw.
    inner->GetPanelGraphic().SetAlpha(-1.0f, 4);
    list->Draw();
    EXPECT_FLOAT_EQ(probe->alphas[1], 0.0f);
}

// The test window is 800 x 600 pixels over a world of 1024 x 768: window
// pixel (100, 50) is the world point (128, 64), (300, 150) is (384, 192).
TEST_F(TPanelTest, AClickAreaClaimsHitsOverItsRectangle) {
    // Dividing the world size by the window size gives 1.28, so world 128..384 by 64..192 maps to
    // window 100..300 by 50..150.
    bed.GetScreen().SetActive(true);
    const RefCounterPtr<TPanel> area = MakePanel(
        "<Position>128,64</Position><Width>256</Width><Height>128</Height><ClickArea>true</ClickArea>");
    ASSERT_TRUE(area->IsClickArea());
    // A claim wins with the depth of a drawn frame.
    Renderer().Present();
    // The stamp is read after the draw, because the claim reports the depth of the frame just
    // drawn.
    area->Draw();
    const DrawStamp stamp = area->GetPanelGraphic().GetDepth();
    const struct {
        int x;
        int y;
        bool claimed;
    } cases[] = {
        {100, 50, true},   {299, 149, true}, {300, 100, false},
        {150, 150, false}, {99, 60, false},  {150, 49, false},
    };
    for (const auto& c : cases) {
        const MouseInputEvent event = HitTest(c.x, c.y);
        EXPECT_EQ(event.hitType, c.claimed ? "TPanel" : "") << c.x << "," << c.y;
        EXPECT_EQ(event.hitName, c.claimed ? "Box" : "") << c.x << "," << c.y;
        const MouseHitDepth depth =
            c.claimed ? MouseHitDepth{stamp.frame, stamp.layer, stamp.sequence} : MouseHitDepth{};
        EXPECT_EQ(event.hitDepth, depth) << c.x << "," << c.y;
    }
}

TEST_F(TPanelTest, APanelWithoutClickAreaOrDisabledClaimsNothing) {
    bed.GetScreen().SetActive(true);
    Renderer().Present();
    // Both cases test (150, 60), which lies inside the rectangle: one panel has no ClickArea key,
    // and the other has ClickArea but is disabled.
    for (const char* keys : {"", "<ClickArea>true</ClickArea><Enabled>false</Enabled>"}) {
        const RefCounterPtr<TPanel> panel = MakePanel(
            std::string("<Position>128,64</Position><Width>256</Width><Height>128</Height>") + keys);
        panel->Draw();
        EXPECT_EQ(HitTest(150, 60).hitType, "") << keys;
    }
    const RefCounterPtr<TPanel> disabled =
        MakePanel("<Width>200</Width><Height>80</Height><Enabled>false</Enabled>");
    MouseInputEvent event;
    event.x = 10;
    event.y = 10;
    // The point lies inside the panel's 200 x 80 size, so the refusal comes from the disabled
    // state alone.
    EXPECT_FALSE(disabled->ContainsMouse(event));
}

TEST_F(TPanelTest, ChildControlEventsLeaveThroughAnEnabledPanel) {
    bed.GetScreen().SetActive(true);
    const struct {
        const char* keys;
        std::vector<std::string> clicks;
    } cases[] = {
        {"", {"Click:Play"}},
        {"<Enabled>false</Enabled>", {}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TObjectList> list = Load("<TPanel><Box>" + std::string(c.keys) +
                                                     "<TTestControl><Play/></TTestControl></Box></TPanel>");
        ClickSink sink;
        // The subscription is scoped to one loop pass, so each case only records clicks from its
        // own list.
        const EventSubscription subscription(list->GetControlList().GetControlEvents(),
                                             static_cast<TControlListEventSink*>(&sink));
        // The same empty mouse-up is sent in both cases; only the panel's Enabled key decides
        // whether the Play click reaches the sink.
        bed.GetContext().GetWindow()->GetMouseRelay().OnMouseUp(nullptr, MouseButtonEvent{});
        EXPECT_EQ(sink.clicks, c.clicks) << c.keys;
    }
}

TEST_F(TPanelTest, AViewportProjectionShowsItsRectangleWhileThePanelDraws) {
    const RefCounterPtr<TPanel> box = MakePanel("<TDrawProbe><Probe/></TDrawProbe>");
    RefCounterPtr<DrawProbe> probe;
    ASSERT_TRUE(box->GetChildList().FindObject("Probe", probe));
    const WorldProjection* before = Renderer().GetWorldProjection().Get();
    // This first draw has no viewport set, so the child sees the renderer's current projection
    // unchanged.
    box->Draw();
    box->SetViewport({40.0f, 30.0f, 240.0f, 130.0f});
    box->Draw();

    ASSERT_EQ(probe->projections.size(), 2u);
    EXPECT_EQ(probe->projections[0], before);
    const WorldProjection* viewport = probe->projections[1];
    ASSERT_NE(viewport, before);
    // The viewport projection shows exactly the viewport rectangle and maps it onto the same area
    // of the screen's projection.
    EXPECT_EQ(viewport->GetWorldView().GetVisibleRect(), (FloatRect{40.0f, 30.0f, 240.0f, 130.0f}));
    EXPECT_EQ(viewport->GetViewport().GetParentProjection(), bed.GetScreen().GetWorldProjection());
    EXPECT_EQ(viewport->GetViewport().GetParentArea(), (FloatRect{40.0f, 30.0f, 240.0f, 130.0f}));
    // The panel puts back the previous projection after drawing, so siblings drawn later are not
    // affected.
    EXPECT_EQ(Renderer().GetWorldProjection().Get(), before);
}

TEST_F(TPanelTest, TheBackgroundFillsThePanelAndFollowsIt) {
    // No BackgroundColor key gives no background object, and neither does a fully transparent
    // color.
    EXPECT_EQ(MakePanel("<Width>50</Width>")->GetBackground(), nullptr);
    EXPECT_EQ(MakePanel("<BackgroundColor>00000000</BackgroundColor>")->GetBackground(), nullptr);

    const RefCounterPtr<TPanel> box = MakePanel(
        "<Position>10,20</Position><Width>50</Width><Height>40</Height><BackgroundColor>FF000080</"
        "BackgroundColor>");
    ASSERT_NE(box->GetBackground(), nullptr);
    EXPECT_EQ(box->GetBackground()->GetBounds(true), (FloatRect{10.0f, 20.0f, 60.0f, 60.0f}));
    // Placement entry 1 adds an offset of (5, 5). The background only moves after Update, which
    // moves 10,20..60,60 to 15,25..65,65.
    box->GetPanelGraphic().GetPlacement().positions[1] = {5.0f, 5.0f};
    box->Update(0.0f);
    EXPECT_EQ(box->GetBackground()->GetBounds(true), (FloatRect{15.0f, 25.0f, 65.0f, 65.0f}));

    Renderer().draws.clear();
    box->Draw();
    Renderer().EndFrame();
    ASSERT_EQ(Renderer().draws.size(), 1u);
    // Eight digits read red first.
    EXPECT_EQ(Renderer().draws[0].state.color, (Color{255, 0, 0, 128}));

    // A transparent color removes the background object and an opaque one creates it again, so
    // GetBackground can go back and forth between null and non-null.
    box->SetBackgroundColor({0, 0, 0, 0});
    EXPECT_EQ(box->GetBackground(), nullptr);
    box->SetBackgroundColor({0, 255, 0, 255});
    ASSERT_NE(box->GetBackground(), nullptr);
}

TEST_F(TPanelTest, ANewHeightResizesThePanelAndItsBackground) {
    const RefCounterPtr<TPanel> box = MakePanel(
        "<Position>10,20</Position><Width>50</Width><Height>40</Height><BackgroundColor>FF000080</"
        "BackgroundColor>");
    // The new height moves the bottom to 20 + 100 = 120, and the existing background is resized to
    // match.
    box->SetHeight(100.0f);
    EXPECT_EQ(box->GetBounds(), (FloatRect{10.0f, 20.0f, 60.0f, 120.0f}));
    ASSERT_NE(box->GetBackground(), nullptr);
    EXPECT_EQ(box->GetBackground()->GetBounds(true), (FloatRect{10.0f, 20.0f, 60.0f, 120.0f}));

    const RefCounterPtr<TPanel> bare = MakePanel("<Width>50</Width><Height>40</Height>");
    bare->SetHeight(10.0f);
    EXPECT_FLOAT_EQ(bare->GetHeight(), 10.0f);
    // Resizing a panel without a background does not create one.
    EXPECT_EQ(bare->GetBackground(), nullptr);
}

TEST_F(TPanelTest, SizesAreScaledAndRefusedWhenNotFinite) {
    GraphicsSet set;
    // With a graphics scale of 2, sizes read from settings are doubled: 50 x 40 becomes 100 x 80.
    set.scale = 2.0f;
    testing::SetCurrentGraphicsSet(set);
    const RefCounterPtr<TPanel> scaled = MakePanel("<Width>50</Width><Height>40</Height>");
    EXPECT_FLOAT_EQ(scaled->GetWidth(), 100.0f);
    EXPECT_FLOAT_EQ(scaled->GetHeight(), 80.0f);
    // 3e38 is a float, twice that is not.
    const RefCounterPtr<TPanel> huge = MakePanel("<Width>3e38</Width><Height>1e39</Height>");
    // A size that is not finite once scaled is replaced by 0, not kept.
    EXPECT_FLOAT_EQ(huge->GetWidth(), 0.0f);
    EXPECT_FLOAT_EQ(huge->GetHeight(), 0.0f);
}

TEST_F(TPanelTest, ResetAndCloneReachTheChildren) {
    const RefCounterPtr<TPanel> box = MakePanel("<Width>50</Width><TDrawProbe><A/><B/></TDrawProbe>");
    // Reset on the panel reaches each child once.
    box->Reset();
    for (const char* id : {"A", "B"}) {
        RefCounterPtr<DrawProbe> probe;
        ASSERT_TRUE(box->GetChildList().FindObject(id, probe));
        EXPECT_EQ(probe->resets, 1) << id;
    }
    // The clone is a TPanel that has both children and the same width.
    const RefCounterPtr<TObject> clone = box->Clone();
    auto* cloned = dynamic_cast<TPanel*>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetChildList().GetObjects().size(), 2u);
    EXPECT_FLOAT_EQ(cloned->GetWidth(), 50.0f);
}

class TScrollPanelTest : public TPanelTest {
protected:
    RefCounterPtr<TScrollPanel> MakeScroll(const std::string& keys) const {
        // Builds the Roll node with no parent, the same way MakePanel builds Box.
        WriteScreen("<TScrollPanel><Roll>" + keys + "</Roll></TScrollPanel>");
        ProgressInfo progress;
        return MakeRef<TScrollPanel>(bed.GetScreen(), GetSettings("project/Screens/Test/TScrollPanel/Roll"),
                                     nullptr, progress);
    }

    std::string MissingKeyError(const std::string& key) const {
        const RefCounterPtr<SettingsNode> settings = GetSettings("project/Screens/Test/TScrollPanel/Roll");
        // The expected text is whatever RaiseMissingChild throws for the key on the Roll node, so
        // the tests do not depend on the message wording.
        return testing::ThrownMessage([&] { settings->RaiseMissingChild(key); });
    }

    // Texts of two, three and four lines: 20, 30 and 40 high.
    static std::string StackedTexts(const std::string& secondKeys) {
        // secondKeys is inserted inside Two's settings only, so a test can change the middle text
        // and leave the other two as they are.
        return "<TText><One><Source>Box</Source><Width>100</Width><Text>1{br}2</Text></One>"
               "<Two><Source>Box</Source><Width>100</Width><Text>1{br}2{br}3</Text>" +
               secondKeys +
               "</Two><Three><Source>Box</Source><Width>100</Width><Text>1{br}2{br}3{br}4</Text></Three></"
               "TText>";
    }
};

TEST_F(TScrollPanelTest, WidthAndHeightAreRequired) {
    const struct {
        const char* keys;
        const char* missing;
    } cases[] = {
        {"<Height>100</Height>", "Width{ff}"},
        {"<Width>0</Width><Height>100</Height>", "Width{ff}"},
        {"<Width>100</Width>", "Height{ff}"},
        {"<Width>100</Width><Height>0</Height>", "Height{ff}"},
        {"<Width>100</Width><Height>nan</Height>", "Height{ff}"},
        {"<Width>3e38</Width><Height>100</Height>", "Width{ff}"},
    };
    // The scale of 2 is set before the loop so that a width of 3e38 overflows once scaled. A zero,
    // NaN or overflowing size is reported the same way as an absent key.
    GraphicsSet set;
    set.scale = 2.0f;
    testing::SetCurrentGraphicsSet(set);
    for (const auto& c : cases) {
        const std::string thrown = testing::ThrownMessage([&] { MakeScroll(c.keys); });
        EXPECT_EQ(thrown, MissingKeyError(c.missing)) << c.keys;
    }
}

TEST_F(TScrollPanelTest, ASpeedOrGapThatIsNotFiniteIsRefused) {
    GraphicsSet set;
    set.scale = 2.0f;
    testing::SetCurrentGraphicsSet(set);
    // A ScrollSpeed of 3e38 doubles to a value that is not finite and falls back to 0. The gap
    // does the same and falls back to its default.
    const RefCounterPtr<TScrollPanel> roll = MakeScroll(
        "<Width>100</Width><Height>100</Height><ScrollSpeed>3e38</ScrollSpeed>"
        "<ObjectsAutoOffset>3e38</ObjectsAutoOffset>" +
        StackedTexts(""));
    // The stacked height is 20 + 10 + 30 + 10 + 40 = 110.
    EXPECT_FLOAT_EQ(roll->GetScrollSpeed(), 0.0f);
    // The default gap of 10, unscaled.
    EXPECT_FLOAT_EQ(TScrollPanel::ArrangeObjects(*roll, *roll), 110.0f);
    // A finite speed is scaled like the sizes: -3 becomes -6.
    EXPECT_FLOAT_EQ(
        MakeScroll("<Width>100</Width><Height>100</Height><ScrollSpeed>-3</ScrollSpeed>")->GetScrollSpeed(),
        -6.0f);
}

TEST_F(TScrollPanelTest, StackingPlacesEnabledChildrenOneBelowTheOther) {
    const RefCounterPtr<TScrollPanel> roll =
        MakeScroll("<Width>100</Width><Height>100</Height>" + StackedTexts(""));
    // Each child starts where the one above it ends plus the gap of 10: One at 0, Two at 20 + 10 =
    // 30, Three at 30 + 30 + 10 = 70.
    EXPECT_FLOAT_EQ(TScrollPanel::ArrangeObjects(*roll, *roll), 110.0f);
    const struct {
        const char* id;
        float y;
    } expected[] = {{"One", 0.0f}, {"Two", 30.0f}, {"Three", 70.0f}};
    for (const auto& e : expected) {
        RefCounterPtr<TText> text;
        ASSERT_TRUE(roll->GetChildList().FindObject(e.id, text));
        const ObjectPlacement& placement = text->GetTextGraphic().GetPlacement();
        EXPECT_FLOAT_EQ(placement.positions[0].y, e.y) << e.id;
        // Stacked children are anchored at the top and keep fractional positions.
        EXPECT_EQ(placement.verticalAnchor, kAnchorTop) << e.id;
        EXPECT_FALSE(placement.integerPositions) << e.id;
        EXPECT_FLOAT_EQ(text->GetBounds().top - roll->GetBounds().top, e.y) << e.id;
    }
}

TEST_F(TScrollPanelTest, AChildsTranslationReplacesTheGapAndDisabledChildrenStay) {
    // Two's translation of 5 takes the place of the gap of 10, so Two sits at 20 + 5 = 25 and
    // Three at 25 + 30 + 10 = 65.
    const RefCounterPtr<TScrollPanel> roll =
        MakeScroll("<Width>100</Width><Height>100</Height><AutoArrange>true</AutoArrange>" +
                   StackedTexts("<Translation>0,5</Translation>") +
                   "<TImage><Off><Source>gfx/dot</Source><Enabled>false</Enabled><Position>0,500</Position></"
                   "Off></TImage>");
    const struct {
        const char* id;
        float y;
    } expected[] = {{"One", 0.0f}, {"Two", 25.0f}, {"Three", 65.0f}};
    for (const auto& e : expected) {
        RefCounterPtr<TText> text;
        ASSERT_TRUE(roll->GetChildList().FindObject(e.id, text));
        EXPECT_FLOAT_EQ(text->GetTextGraphic().GetPlacement().positions[0].y, e.y) << e.id;
        // The translation is used up by the arranging, so it reads 0 afterwards.
        EXPECT_FLOAT_EQ(text->GetTextGraphic().GetPlacement().translations[0].y, 0.0f) << e.id;
    }
    RefCounterPtr<TImage> off;
    ASSERT_TRUE(roll->GetChildList().FindObject("Off", off));
    // The disabled image is left out of the stack and keeps its own position of 500.
    EXPECT_FLOAT_EQ(off->GetSprite()->GetPlacement().positions[0].y, 500.0f);
}

TEST_F(TScrollPanelTest, NestedPanelsStackTheirChildrenAndSpritesCountScaled) {
    // The dot's vertical scale of -3 counts by its size, 10 x 3 = 30, and the nested group's two
    // images are stacked inside it with the same gap of 4.
    const RefCounterPtr<TScrollPanel> roll = MakeScroll(
        "<Width>100</Width><Height>100</Height><ObjectsAutoOffset>4</ObjectsAutoOffset>"
        "<TImage><Dot><Source>gfx/dot</Source><Scale>1,-3</Scale></Dot></TImage>"
        "<TPanel><Group><TImage><A><Source>gfx/dot</Source></A><B><Source>gfx/dot</Source></B></TImage>"
        "</Group></TPanel>");
    // 30 for the dot, 4, then the group of 10, 4 and 10.
    EXPECT_FLOAT_EQ(TScrollPanel::ArrangeObjects(*roll, *roll), 58.0f);
    RefCounterPtr<TPanel> group;
    ASSERT_TRUE(roll->GetChildList().FindObject("Group", group));
    // The group starts after the dot and the gap: 30 + 4 = 34.
    EXPECT_FLOAT_EQ(group->GetPanelGraphic().GetPlacement().positions[0].y, 34.0f);
    RefCounterPtr<TImage> b;
    ASSERT_TRUE(group->GetChildList().FindObject("B", b));
    // B's 14 is measured inside the group: A's 10 plus the gap of 4.
    EXPECT_FLOAT_EQ(b->GetSprite()->GetPlacement().positions[0].y, 14.0f);
}

TEST_F(TScrollPanelTest, AnUpwardRollStartsBelowThePanelAndRestartsAfterItHasPassed) {
    const RefCounterPtr<TScrollPanel> roll = MakeScroll(
        "<Position>50,60</Position><Width>100</Width><Height>100</Height><ScrollSpeed>-30</ScrollSpeed>"
        "<TImage><Tall><Source>gfx/tall</Source></Tall></TImage>");
    RefCounterPtr<TImage> tall;
    ASSERT_TRUE(roll->GetChildList().FindObject("Tall", tall));
    EXPECT_FLOAT_EQ(roll->GetContentHeight(), 200.0f);
    // For an upward roll, the start offset equals the panel height of 100, so the content starts
    // just under the panel.
    EXPECT_FLOAT_EQ(roll->GetStartOffset(), 100.0f);
    // The content's top starts at the panel's bottom edge.
    EXPECT_FLOAT_EQ(tall->GetBounds().top, 160.0f);

    // Forty steps of 0.25 s at 30 units per second move the content 300, from +100 to -200.
    for (int step = 0; step < 40; ++step) {
        roll->Update(0.25f);
    }
    EXPECT_FLOAT_EQ(roll->GetScrollOffset(), -200.0f);
    EXPECT_FLOAT_EQ(tall->GetBounds().top, 60.0f - 200.0f);
    // Exactly 300 units on is not yet past.
    roll->Update(0.25f);
    // The restart is seen on the update after the offset has gone beyond -200, not on the update
    // that reaches -200.
    EXPECT_FLOAT_EQ(roll->GetScrollOffset(), -207.5f);
    roll->Update(0.25f);
    EXPECT_FLOAT_EQ(roll->GetScrollOffset(), 100.0f);
}

TEST_F(TScrollPanelTest, ADownwardRollStartsAboveThePanelAndTheScreenRestartsIt) {
    const RefCounterPtr<TScrollPanel> roll = MakeScroll(
        "<Width>100</Width><Height>100</Height><ScrollSpeed>20</ScrollSpeed>"
        "<TImage><Tall><Source>gfx/tall</Source><Position>0,10</Position></Tall></TImage>");
    EXPECT_FLOAT_EQ(roll->GetContentHeight(), 200.0f);
    // Starting at -210 puts the image, placed 10 down, from -200 to 0, which is just above the
    // panel.
    EXPECT_FLOAT_EQ(roll->GetStartOffset(), -210.0f);
    roll->Update(1.0f);
    // One second at 20 units per second moves it from -210 to -190.
    EXPECT_FLOAT_EQ(roll->GetScrollOffset(), -190.0f);
    bed.GetScreen().SetActive(true);
    // Activating the screen puts the offset back to the start, and so does deactivating it after a
    // further update.
    EXPECT_FLOAT_EQ(roll->GetScrollOffset(), -210.0f);
    roll->Update(1.0f);
    bed.GetScreen().SetActive(false);
    EXPECT_FLOAT_EQ(roll->GetScrollOffset(), -210.0f);
}

TEST_F(TScrollPanelTest, ARollDrawsClippedToThePanelAndAStillPanelPlainly) {
    const RefCounterPtr<TScrollPanel> roll = MakeScroll(
        "<Position>50,60</Position><Width>100</Width><Height>80</Height><ScrollSpeed>-30</ScrollSpeed>"
        "<TDrawProbe><Probe/></TDrawProbe><TImage><Tall><Source>gfx/tall</Source></Tall></TImage>");
    RefCounterPtr<DrawProbe> probe;
    ASSERT_TRUE(roll->GetChildList().FindObject("Probe", probe));
    const WorldProjection* screenProjection = Renderer().GetWorldProjection().Get();
    // The first draw happens before any Update and already uses the clip, because the speed is not
    // zero.
    roll->Draw();
    roll->Update(1.0f);
    roll->Draw();
    ASSERT_EQ(probe->projections.size(), 2u);
    const WorldProjection* clip = probe->projections[0];
    ASSERT_NE(clip, screenProjection);
    // Made once while the rectangle stays; the rectangle does not scroll.
    EXPECT_EQ(probe->projections[1], clip);
    // The clip covers the panel's own rectangle, 50,60 by 100 x 80, not the scrolled content.
    EXPECT_EQ(clip->GetWorldView().GetVisibleRect(), (FloatRect{50.0f, 60.0f, 150.0f, 140.0f}));
    EXPECT_EQ(clip->GetViewport().GetParentArea(), (FloatRect{50.0f, 60.0f, 150.0f, 140.0f}));
    EXPECT_EQ(Renderer().GetWorldProjection().Get(), screenProjection);

    roll->GetPanelGraphic().GetPlacement().positions[0] = {70.0f, 60.0f};
    // Moving the panel gives a new clip rectangle that follows the panel's position.
    roll->Draw();
    EXPECT_EQ(probe->projections[2]->GetWorldView().GetVisibleRect(),
              (FloatRect{70.0f, 60.0f, 170.0f, 140.0f}));

    const RefCounterPtr<TScrollPanel> still = MakeScroll(
        "<Width>100</Width><Height>80</Height><TDrawProbe><Probe/></TDrawProbe>"
        "<TImage><Tall><Source>gfx/tall</Source></Tall></TImage>");
    RefCounterPtr<DrawProbe> stillProbe;
    ASSERT_TRUE(still->GetChildList().FindObject("Probe", stillProbe));
    // A panel with no scroll speed keeps offset 0 and draws its children under the screen's
    // projection, with no clip.
    still->Update(1.0f);
    still->Draw();
    EXPECT_FLOAT_EQ(still->GetScrollOffset(), 0.0f);
    EXPECT_EQ(stillProbe->projections, std::vector<const WorldProjection*>{screenProjection});
}

TEST_F(TScrollPanelTest, TheRegistryMakesPanelsAndScrollPanels) {
    // Both types are made through the registry, and the scroll panel's own children are loaded and
    // found in the list.
    const RefCounterPtr<TObjectList> list = Load(
        "<TPanel><Box><Width>10</Width></Box></TPanel>"
        "<TScrollPanel><Roll><Width>100</Width><Height>50</Height><ScrollSpeed>-5</ScrollSpeed>"
        "<TText><Line><Source>Box</Source><Text>a</Text></Line></TText></Roll></TScrollPanel>");
    ASSERT_TRUE(Find<TPanel>(*list, "Box"));
    const RefCounterPtr<TScrollPanel> roll = Find<TScrollPanel>(*list, "Roll");
    ASSERT_TRUE(roll);
    ASSERT_TRUE(Find<TText>(*list, "Line"));
    EXPECT_FLOAT_EQ(roll->GetScrollSpeed(), -5.0f);
    const RefCounterPtr<TObject> clone = roll->Clone();
    // Cloning a scroll panel keeps its type.
    EXPECT_NE(dynamic_cast<TScrollPanel*>(clone.Get()), nullptr);
}

}  // namespace
}  // namespace kol
