#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/CellDrawerBlock.h"
#include "game/board/CellDrawerChain.h"
#include "game/board/tests/BoardDrawerTestSupport.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;

constexpr float kFrame = 0.05f;
// Strips of two frames: a chain of one level 8 wide, of two levels 12 wide,
// the stone 10 wide. The closing chains stand still; the breaking ones and
// the crumbling stone run at 4 frames a second, half a second in all.
constexpr const char* kAnimations =
    "<TSpriteAni>"
    "<Chain1In><Source>gfx/board/chain_1</Source><Frames>2</Frames><Loop>false</Loop>"
    "</Chain1In>"
    "<Chain2In><Source>gfx/board/chain_2</Source><Frames>2</Frames><Loop>false</Loop>"
    "</Chain2In>"
    "<Chain1Out><Source>gfx/board/chain_1</Source><Frames>2</Frames><Loop>false</Loop>"
    "<FrameRate>4</FrameRate></Chain1Out>"
    "<Chain2Out><Source>gfx/board/chain_2</Source><Frames>2</Frames><Loop>false</Loop>"
    "<FrameRate>4</FrameRate></Chain2Out>"
    "<Block><Source>gfx/board/building_stone</Source><Frames>2</Frames><Loop>false</"
    "Loop>"
    "<FrameRate>4</FrameRate><Center>0.5,0.5</Center></Block>"
    "</TSpriteAni>";
constexpr const char* kProperties =
    "<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>";

class ChainAndBlockDrawerTest : public ::testing::Test {
protected:
    ChainAndBlockDrawerTest() {
        const kol::testing::DataFolder& data = bed.GetBed().GetEnvironment().GetData();
        for (const auto& [path, width] :
             {std::pair{"gfx/board/chain_1", 16}, std::pair{"gfx/board/chain_2", 24},
              std::pair{"gfx/board/building_stone", 20}}) {
            kol::testing::WriteDataPicture(data, path,
                                           kol::testing::MakeFilledPicture(width, 8, {90, 90, 90, 255}));
        }
    }

    testing::BoardParts MakeParts(const std::string& animations = kAnimations) {
        bed.WriteMatchScreen(kProperties, "<Ids>1</Ids><Source>gfx/board/borders</Source>", animations);
        return testing::BoardParts(bed, testing::MakeMatchLogic(4, 4));
    }

    kol::FloatRect DrawnBounds(CellDrawer& drawer) const {
        const auto quads = testing::RecordDrawnQuads(bed.GetBed(), [&] { drawer.Draw(); });
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? kol::FloatRect{} : testing::QuadBounds(quads[0]);
    }
    size_t DrawCount(CellDrawer& drawer) const {
        return testing::RecordDrawnQuads(bed.GetBed(), [&] { drawer.Draw(); }).size();
    }

    testing::BoardTestBed bed;
};

bool IsHeld(const testing::BoardParts& parts, const CellPosition& cell) {
    return parts.logic->GetField().GetCell(cell)->IsHeld();
}

TEST_F(ChainAndBlockDrawerTest, AChainDrawsNothingUntilShownThenItsLevelAtTheCellsCorner) {
    const testing::BoardParts parts = MakeParts();
    const struct {
        int32_t level;
        float width;
    } cases[] = {{1, 8.0f}, {2, 12.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const CellPosition cell{2, 3};
        const auto chain = MakeRef<CellDrawerChain>(cell, parts.context, c.level);
        EXPECT_EQ(chain->GetCellPosition(), cell);
        EXPECT_TRUE(chain->Update(kFrame));
        EXPECT_EQ(DrawCount(*chain), 0u);

        chain->Show();
        const kol::FloatRect bounds = DrawnBounds(*chain);
        const FloatPoint corner = parts.context->CellToScreen({2.0f, 3.0f});
        EXPECT_EQ((FloatPoint{bounds.left, bounds.top}), corner);
        EXPECT_FLOAT_EQ(bounds.right - bounds.left, c.width);
        EXPECT_FALSE(IsHeld(parts, cell));
    }
}

TEST_F(ChainAndBlockDrawerTest, ABrokenChainHoldsItsCellUntilItsLastLevelHasBroken) {
    const testing::BoardParts parts = MakeParts();
    const CellPosition cell{1, 2};
    const auto chain = MakeRef<CellDrawerChain>(cell, parts.context, 2);
    parts.drawer->Add(chain, 5);
    chain->Show();

    chain->Hit();
    EXPECT_EQ(chain->GetLevel(), 1);
    EXPECT_FALSE(IsHeld(parts, cell)) << "one level still locks the cell";
    parts.drawer->Update(kFrame);
    EXPECT_FLOAT_EQ(DrawnBounds(*chain).right - DrawnBounds(*chain).left, 12.0f) << "the second level breaks";
    for (int frame = 0; frame < 20; ++frame) {
        parts.drawer->Update(kFrame);
    }
    ASSERT_EQ(parts.drawer->GetLayer(5).size(), 1u);
    EXPECT_FLOAT_EQ(DrawnBounds(*chain).right - DrawnBounds(*chain).left, 8.0f) << "the first level remains";
    EXPECT_EQ(chain->GetCurrentAnimation()->GetImageSprite().GetFrameIndex(), 1)
        << "standing at its last frame";

    chain->Hit();
    EXPECT_EQ(chain->GetLevel(), 0);
    EXPECT_TRUE(IsHeld(parts, cell));
    int frames = 0;
    while (!parts.drawer->GetLayer(5).empty()) {
        ASSERT_TRUE(IsHeld(parts, cell));
        parts.drawer->Update(kFrame);
        ASSERT_LT(++frames, 100) << "the chain never ends";
    }
    EXPECT_GE(frames * kFrame, 0.5f - 1e-4f) << "the breaking plays through first";
    EXPECT_FALSE(IsHeld(parts, cell));
}

TEST_F(ChainAndBlockDrawerTest, AChainThatIsNeverShownStillTakesItsHits) {
    const testing::BoardParts parts = MakeParts();
    const auto chain = MakeRef<CellDrawerChain>(CellPosition{1, 1}, parts.context, 1);
    chain->Hit();
    EXPECT_EQ(chain->GetLevel(), 0);
    EXPECT_TRUE(chain->Update(kFrame));
    EXPECT_EQ(DrawCount(*chain), 0u);
    EXPECT_TRUE(IsHeld(parts, {1, 1}));
}

TEST_F(ChainAndBlockDrawerTest, AScreenWithoutAnAnimationIsRefused) {
    for (const char* missing : {"Chain1In", "Chain2Out", "Block"}) {
        SCOPED_TRACE(missing);
        std::string animations = kAnimations;
        const std::string open = std::string("<") + missing + ">";
        animations.replace(animations.find(open), open.size(), "<Other>");
        const std::string close = std::string("</") + missing + ">";
        animations.replace(animations.find(close), close.size(), "</Other>");
        const testing::BoardParts parts = MakeParts(animations);
        if (std::string(missing) == "Block") {
            EXPECT_THROW(MakeRef<CellDrawerBlock>(CellPosition{1, 1}, parts.context), kol::Exception);
        } else {
            EXPECT_THROW(MakeRef<CellDrawerChain>(CellPosition{1, 1}, parts.context, 1), kol::Exception);
        }
    }
}

TEST_F(ChainAndBlockDrawerTest, ACollectedStoneHoldsItsCellWhileItCrumblesThenEnds) {
    const testing::BoardParts parts = MakeParts();
    const CellPosition cell{3, 2};
    const auto block = MakeRef<CellDrawerBlock>(cell, parts.context);
    parts.drawer->Add(block, 4);
    for (int frame = 0; frame < 20; ++frame) {
        parts.drawer->Update(kFrame);
    }
    ASSERT_EQ(parts.drawer->GetLayer(4).size(), 1u) << "a stone lies until collected";
    EXPECT_EQ(block->GetAnimation()->GetImageSprite().GetFrameIndex(), 0);
    const kol::FloatRect bounds = DrawnBounds(*block);
    EXPECT_EQ((FloatPoint{(bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f}),
              parts.context->CellToScreen({3.5f, 2.5f}));
    EXPECT_FALSE(IsHeld(parts, cell));

    block->Collect();
    EXPECT_TRUE(IsHeld(parts, cell));
    int frames = 0;
    while (!parts.drawer->GetLayer(4).empty()) {
        ASSERT_TRUE(IsHeld(parts, cell));
        parts.drawer->Update(kFrame);
        ASSERT_LT(++frames, 100) << "the stone never ends";
    }
    EXPECT_GE(frames * kFrame, 0.5f - 1e-4f);
    EXPECT_FALSE(IsHeld(parts, cell));
    EXPECT_EQ(block->GetAnimation(), nullptr);
}

}  // namespace
}  // namespace Ombrion
