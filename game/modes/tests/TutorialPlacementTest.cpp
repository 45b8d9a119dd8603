/*
 * Tests the helpers that place the tutorial popup. A cell point is mapped to the screen, and the
 * popup's arrow direction is chosen from where the target sits and whether the popup fits beside
 * it. Three helpers make positioned copies of a loaded TutorialPopup template for a board cell, a
 * first move or a panel binding. The fixture writes a small data folder from which the template
 * loads.
 */
#include "game/modes/TutorialPlacement.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/ui/testing/TestArt.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion {
namespace {

TEST(TutorialPlacement, CellPointIsScaledByTheCellSizeAndMovedByTheField) {
    // 2.5 × 40 + 100 + 5 = 205 and 3.5 × 30 + 50 − 5 = 150: the cell point is scaled by the cell
    // size, then moved by the field origin and then by the field offset.
    EXPECT_EQ(CellPointOnScreen({2.5f, 3.5f}, {40.0f, 30.0f}, {100.0f, 50.0f}, {5.0f, -5.0f}),
              (kol::FloatPoint{205.0f, 150.0f}));
}

// On the 1000 × 800 screen, x is −1 left of the centre line at 500 and 1 from it on. y is −1
// within the top quarter (below 200), 1 within the bottom quarter (above 600) and 0 between. x
// falls to 0 when the popup fits on neither side: 499 + 501 reaches exactly 1000 and still fits,
// 450 + 600 overshoots and 550 − 600 goes below 0. On the moved screen the quarters and the centre
// are measured from its own edges: 50 + 200 = 250 and 850 − 200 = 650.
TEST(TutorialPlacement, ArrowComesFromTheSideThatKeepsThePopupOnTheScreen) {
    const kol::FloatRect screen{0.0f, 0.0f, 1000.0f, 800.0f};
    const kol::FloatRect movedScreen{100.0f, 50.0f, 1100.0f, 850.0f};
    const struct {
        const char* name;
        kol::FloatRect screen;
        kol::FloatPoint target;
        float width;
        ArrowDirection direction;
    } cases[] = {
        {"upper left, near the top", screen, {100.0f, 100.0f}, 100.0f, {-1, -1}},
        {"upper left", screen, {100.0f, 300.0f}, 100.0f, {-1, 0}},
        {"upper right, near the top", screen, {900.0f, 100.0f}, 100.0f, {1, -1}},
        {"lower right", screen, {900.0f, 500.0f}, 100.0f, {1, 0}},
        {"lower left, near the bottom", screen, {100.0f, 700.0f}, 100.0f, {-1, 1}},
        {"lower right, near the bottom", screen, {900.0f, 700.0f}, 100.0f, {1, 1}},
        {"on the centre line counts as right and lower", screen, {500.0f, 400.0f}, 100.0f, {1, 0}},
        {"left, popup just fits", screen, {499.0f, 300.0f}, 501.0f, {-1, 0}},
        {"left, popup too wide", screen, {450.0f, 100.0f}, 600.0f, {0, -1}},
        {"right, popup too wide", screen, {550.0f, 700.0f}, 600.0f, {0, 1}},
        {"moved screen, inside the top quarter", movedScreen, {200.0f, 240.0f}, 100.0f, {-1, -1}},
        {"moved screen, below the top quarter", movedScreen, {200.0f, 260.0f}, 100.0f, {-1, 0}},
        {"moved screen, right of its centre", movedScreen, {650.0f, 840.0f}, 100.0f, {1, 1}},
    };
    for (const auto& c : cases) {
        // Names the failing case in the test output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseArrowDirection(c.target, c.screen, c.width), c.direction);
    }
}

}  // namespace
}  // namespace Ombrion

namespace Ombrion {
namespace {

// A binding at a fixed window point.
class FixedBinding : public UIBinding {
public:
    // Gives the panel popup a fixed point without any panel behind it.
    kol::FloatPoint GetPosition() const override { return {300.0f, 200.0f}; }
    int Attach() override { return 1; }
    void Detach(int /*token*/) override {}
};

// The tutorial popup's template over a layout 240 wide with its eight arrows,
// on a context without a display.
class TutorialPopupMakingTest : public ::testing::Test {
protected:
    // One arrow image per direction other than (0, 0). Each starts disabled, pinned to the
    // layout's left and top.
    static constexpr const char* kArrowNames[] = {"ArrowMM", "ArrowM0", "ArrowMP", "Arrow0M",
                                                  "Arrow0P", "ArrowPM", "ArrowP0", "ArrowPP"};

    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        data.WriteFrameworkSettings("");
        // The message text needs a font; Box draws the printable ASCII characters at 10 × 10.
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        kol::testing::WriteDataPicture(data, "gfx/arrow",
                                       kol::testing::MakeFilledPicture(30, 20, {200, 60, 40, 255}));
        // The checkbox's source gfx/check is backed by these two pictures.
        for (const char* look : {"gfx/check_true_s", "gfx/check_false_s"}) {
            kol::testing::WriteDataPicture(data, look,
                                           kol::testing::MakeFilledPicture(20, 20, {60, 60, 200, 255}));
        }
        std::string arrows;
        for (const char* name : kArrowNames) {
            arrows += std::string("<") + name +
                      "><Source>gfx/arrow</Source><Enabled>false</Enabled><Position>left,top</Position></" +
                      name + ">";
        }
        data.WriteGameData("xml/project.xml",
                           "<project><Popups><Tutorial><Width>240</Width><Height>100</Height>"
                           "<TText><Message><Source>Box</Source><Width>200</Width><Position>center,top+20</"
                           "Position></Message>"
                           "</TText><TImage>" +
                               arrows +
                               "</TImage><TCheckBox><DontShow><Source>gfx/check</"
                               "Source><Position>left+10,bottom-30</Position>"
                               "</DontShow></TCheckBox></Tutorial></Popups></project>");
        data.WriteGameData("xml/text_project.xml",
                           "<Texts><Tutorial><howtoplay_tile1><EN>Clear the tiles.</EN></howtoplay_tile1>"
                           "</Tutorial></Texts>");
        // Stops the loader from serving a resource cached by an earlier test in place of the files
        // just written.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    // Declared before pattern and board because the template is built from the bed's context and
    // state, and members are constructed in declaration order.
    testing::PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    kol::RefCounterPtr<TutorialPopup> pattern =
        kol::MakeRef<TutorialPopup>(bed.GetContextPtr(), bed.GetStatePtr(), kol::ProgressInfo());
    // Cells of 40 × 30 from (100, 50); a screen of 1000 × 800.
    BoardOnScreen board{
        {40.0f, 30.0f}, {90.0f, 60.0f}, {10.0f, -10.0f}, {0.0f, 0.0f, 1000.0f, 800.0f}, 240.0f};
};

TEST_F(TutorialPopupMakingTest, PopupWidthComesFromTheLayout) {
    // Read from the Width element of the layout written above.
    EXPECT_FLOAT_EQ(ReadTutorialPopupWidth(), 240.0f);
}

TEST_F(TutorialPopupMakingTest, CellPopupPointsAtTheCellFromAThirdOfACellAway) {
    const struct {
        kol::FloatPoint cellPoint;
        ArrowDirection direction;
    } cases[] = {
        {{1.5f, 1.5f}, {-1, -1}},  // (160, 95): upper left, near the top
        {{20.5f, 10.5f}, {1, 0}},  // (920, 365): upper right
        {{1.5f, 22.5f}, {-1, 1}},  // (160, 725): lower left, near the bottom
        {{12.5f, 15.5f}, {0, 1}},  // (600, 515) with a popup too wide for either side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cellPoint.x) + "," + std::to_string(c.cellPoint.y));
        BoardOnScreen placed = board;
        // At 600 a popup 700 wide overshoots 1000 to the right and goes below 0 to the left, so
        // these cases need the wider popup.
        if (c.direction.x == 0) {
            placed.popupWidth = 700.0f;
        }
        const kol::RefCounterPtr<TutorialPopup> popup =
            MakeCellTutorialPopup(*pattern, "howtoplay_tile1", c.cellPoint, placed);
        EXPECT_EQ(popup->GetTutorialId(), "howtoplay_tile1");
        EXPECT_EQ(popup->GetDirection(), c.direction);
        const kol::ObjectPlacement& placement = popup->GetPlacement();
        EXPECT_EQ(placement.positions[0],
                  CellPointOnScreen(c.cellPoint, board.cellSize, board.fieldOrigin, board.fieldOffset));
        // The popup is pushed against its arrow by a third of a cell: for (−1, −1) it moves by
        // (+13.33, +10).
        EXPECT_FLOAT_EQ(placement.translations[0].x, -static_cast<float>(c.direction.x) * 40.0f / 3.0f);
        EXPECT_FLOAT_EQ(placement.translations[0].y, -static_cast<float>(c.direction.y) * 10.0f);
        EXPECT_EQ(placement.horizontalAnchor, kol::kAnchorNone);
        EXPECT_EQ(placement.verticalAnchor, kol::kAnchorNone);
        // Cell popups hold a fixed screen point and do not follow any binding.
        EXPECT_EQ(popup->GetBinding(), nullptr);
    }
}

TEST_F(TutorialPopupMakingTest, FirstMovePopupPutsTheArrowOnThePoint) {
    kol::FloatPoint target;
    const kol::RefCounterPtr<TutorialPopup> popup =
        MakeFirstMoveTutorialPopup(*pattern, "howtoplay_match", {20.5f, 20.0f}, board, target);
    // 20.5 × 40 + 100 = 920 and 20 × 30 + 50 = 650. That point lies right of the centre and in the
    // bottom quarter, hence direction (1, 1). Unlike a cell popup, no third-of-a-cell translation
    // is applied.
    EXPECT_EQ(target, (kol::FloatPoint{920.0f, 650.0f}));
    EXPECT_EQ(popup->GetDirection(), (ArrowDirection{1, 1}));
    EXPECT_EQ(popup->GetPlacement().positions[0], target);
    EXPECT_EQ(popup->GetPlacement().translations[0], (kol::FloatPoint{0.0f, 0.0f}));
}

TEST_F(TutorialPopupMakingTest, PanelPopupFollowsTheBindingFromTheLowerRight) {
    const kol::RefCounterPtr<UIBinding> binding = kol::MakeRef<FixedBinding>();
    const kol::RefCounterPtr<TutorialPopup> popup =
        MakePanelTutorialPopup(*pattern, "howtoplay_match3", binding);
    EXPECT_EQ(popup->GetDirection(), (ArrowDirection{-1, -1}));
    // The popup keeps the binding it was given, so its position comes from the binding rather than
    // from a computed screen point.
    EXPECT_EQ(popup->GetBinding(), binding.Get());
    EXPECT_EQ(popup->GetPlacement().translations[0], (kol::FloatPoint{0.0f, 0.0f}));
}

}  // namespace
}  // namespace Ombrion
