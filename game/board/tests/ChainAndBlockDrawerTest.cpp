/*
 * Tests the chain and stone drawers on cells. A chain draws nothing until Show, then its level's
 * closing strip at the cell's top-left corner. A Hit drops one level and plays that level's
 * breaking strip. When the last level goes, the chain takes one hold on its cell until the
 * breaking ends; hits past zero change nothing. A stone lies at its first frame until Collect,
 * which holds the cell while it crumbles. The cell is given back when the crumbling ends, and the
 * stone stays in its layer while dust particles remain. Its glow is lit by the shared BlockGlow
 * timer. Frames are 0.05 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/cells/CellDrawerBlock.h"
#include "game/board/cells/CellDrawerChain.h"
#include "game/board/tests/BoardDrawerTestSupport.h"
#include "game/board/tests/BoardTestBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;

// At 0.05 s a frame, the half second of a breaking strip is ten frames.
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
// 40 pixel cells around a fixed centre, and a BlockGlow timer that fires after exactly 0.5 s.
constexpr const char* kProperties =
    "<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>"
    "<BlockGlow><DelayMin>0.5</DelayMin><DelayMax>0.5</DelayMax></BlockGlow>";
// The stone's dust emits for 0.6 s, longer than it crumbles; its glow for 0.2 s.
// Their particles live 0.2 s.
constexpr const char* kDust =
    "<SymbolDestroy><Enabled>false</Enabled><Source>fx/board.ptc</Source><EmitterName>Dust</EmitterName>"
    "</SymbolDestroy>";
// The stone's glow entry, taking the Glow emitter from the same file.
constexpr const char* kGlow =
    "<BlockGlow><Enabled>false</Enabled><Source>fx/board.ptc</Source><EmitterName>Glow</EmitterName>"
    "</BlockGlow>";

// kAnimations plus the given entries; an empty string gives an emitter section with no entries.
std::string WithEmitters(const std::string& emitters) {
    return kAnimations + ("<TParticleEmitter>" + emitters + "</TParticleEmitter>");
}

class ChainAndBlockDrawerTest : public ::testing::Test {
protected:
    // Each strip is 8 pixels high and holds two frames side by side, so the widths 16, 24 and 20
    // give frames 8, 12 and 10 wide. The particle file holds Dust emitting for 0.6 s and Glow for
    // 0.2 s, both of one particle type.
    ChainAndBlockDrawerTest() {
        const kol::testing::DataFolder& data = bed.GetBed().GetEnvironment().GetData();
        for (const auto& [path, width] :
             {std::pair{"gfx/board/chain_1", 16}, std::pair{"gfx/board/chain_2", 24},
              std::pair{"gfx/board/building_stone", 20}}) {
            kol::testing::WriteDataPicture(data, path,
                                           kol::testing::MakeFilledPicture(width, 8, {90, 90, 90, 255}));
        }
        const host::particles::PtcParticleType type =
            kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 255});
        host::particles::PtcFolder root;
        root.entries = {kol::testing::EmitterEntry("Dust", kol::testing::SampleEmitter(type, 0.6f)),
                        kol::testing::EmitterEntry("Glow", kol::testing::SampleEmitter(type, 0.2f))};
        data.WriteGameData("fx/board.ptc", host::particles::WritePtcFile(root));
    }

    // Writes the screen anew and builds new board parts on a 4 by 4 field, so each case starts
    // with fresh cells and busy counts.
    testing::BoardParts MakeParts(const std::string& animations = kAnimations) {
        bed.WriteMatchScreen(kProperties, "<Ids>1</Ids><Source>gfx/board/borders</Source>", animations);
        return testing::BoardParts(bed, testing::MakeMatchLogic(4, 4));
    }

    // A drawer is expected to draw one quad here; with none, it returns an empty rectangle so the
    // test can go on past the failure.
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

// Whether the logic field's cell counts as held.
bool IsHeld(const testing::BoardParts& parts, const CellPosition& cell) {
    return parts.logic->GetField().GetCell(cell)->IsHeld();
}

// The raw hold count. Tests compare it with the count read before, to see how many holds a drawer
// added.
int32_t BusyCount(const testing::BoardParts& parts, const CellPosition& cell) {
    return parts.logic->GetField().GetCell(cell)->busy;
}

// Another animation on the cell: holds it from the start and gives it back
// when it ends, after the given number of frames.
class HoldingDrawer : public CellDrawer {
public:
    // Holds the cell from construction. With frames 1, the first Update decrements to 0 and
    // returns false, so it ends in its first frame.
    HoldingDrawer(const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& cell, int frames)
        : CellDrawer(context), framesLeft_(frames) {
        HoldCell(cell);
    }
    bool Update(float /*dt*/) override { return --framesLeft_ > 0; }

private:
    int framesLeft_;
};

// The animations a chain shows from now until it ends or the frames run out,
// each named once when it comes on show.
struct ChainRun {
    // A name is added only when it differs from the last one, so a strip on show for many frames
    // appears once.
    std::vector<std::string> shown;
    // The highest hold count seen in any frame, counting the count at the start.
    int32_t mostBusy = 0;
    bool ended = false;
};

// The current animation is read before checking whether the layer has emptied, so the strip on
// show in the chain's last frame is still recorded. It gives up after 100 frames, 5 s, leaving
// ended false.
ChainRun RunChain(const testing::BoardParts& parts, const CellDrawerChain& chain, const CellPosition& cell) {
    ChainRun run;
    run.mostBusy = BusyCount(parts, cell);
    for (int frame = 0; frame < 100; ++frame) {
        const kol::TSpriteAni* animation = chain.GetCurrentAnimation();
        if (animation != nullptr && (run.shown.empty() || run.shown.back() != animation->GetId())) {
            run.shown.push_back(animation->GetId());
        }
        if (parts.drawer->GetLayer(CellDrawerChain::kFieldLayer).empty()) {
            run.ended = true;
            break;
        }
        parts.drawer->Update(kFrame);
        run.mostBusy = std::max(run.mostBusy, BusyCount(parts, cell));
    }
    return run;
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
        // Before Show the chain keeps running but draws nothing.
        EXPECT_TRUE(chain->Update(kFrame));
        EXPECT_EQ(DrawCount(*chain), 0u);

        chain->Show();
        const kol::FloatRect bounds = DrawnBounds(*chain);
        const FloatPoint corner = parts.context->CellToScreen({2.0f, 3.0f});
        // Drawn from the cell's corner, CellToScreen of (2,3) itself, not its centre.
        EXPECT_EQ((FloatPoint{bounds.left, bounds.top}), corner);
        EXPECT_FLOAT_EQ(bounds.right - bounds.left, c.width);
        // Showing does not hold the cell.
        EXPECT_FALSE(IsHeld(parts, cell));
    }
}

TEST_F(ChainAndBlockDrawerTest, ABrokenChainHoldsItsCellUntilItsLastLevelHasBroken) {
    const testing::BoardParts parts = MakeParts();
    const CellPosition cell{1, 2};
    const auto chain = MakeRef<CellDrawerChain>(cell, parts.context, 2);
    parts.drawer->Add(chain, 5);
    chain->Show();

    // Level 2 drops to 1; with a level left, the cell is not held.
    chain->Hit();
    EXPECT_EQ(chain->GetLevel(), 1);
    EXPECT_FALSE(IsHeld(parts, cell)) << "one level still locks the cell";
    parts.drawer->Update(kFrame);
    // During the breaking, the 12 pixel wide two-level strip is drawn.
    EXPECT_FLOAT_EQ(DrawnBounds(*chain).right - DrawnBounds(*chain).left, 12.0f) << "the second level breaks";
    // 20 more frames, 1 s, outlast the half second breaking strip.
    for (int frame = 0; frame < 20; ++frame) {
        parts.drawer->Update(kFrame);
    }
    ASSERT_EQ(parts.drawer->GetLayer(5).size(), 1u);
    EXPECT_FLOAT_EQ(DrawnBounds(*chain).right - DrawnBounds(*chain).left, 8.0f) << "the first level remains";
    EXPECT_EQ(chain->GetCurrentAnimation()->GetImageSprite().GetFrameIndex(), 1)
        << "standing at its last frame";

    // The last level goes: the hold is taken at the hit itself.
    chain->Hit();
    EXPECT_EQ(chain->GetLevel(), 0);
    EXPECT_TRUE(IsHeld(parts, cell));
    int frames = 0;
    while (!parts.drawer->GetLayer(5).empty()) {
        ASSERT_TRUE(IsHeld(parts, cell));
        parts.drawer->Update(kFrame);
        ASSERT_LT(++frames, 100) << "the chain never ends";
    }
    // The hold lasts at least the half second the breaking strip plays.
    EXPECT_GE(frames * kFrame, 0.5f - 1e-4f) << "the breaking plays through first";
    EXPECT_FALSE(IsHeld(parts, cell));
}

TEST_F(ChainAndBlockDrawerTest, AChainBreaksLevelByLevelAndGivesItsCellBackOnce) {
    // Each case gives the start level, the number of hits, the strips expected on show, the level
    // left, and whether the chain ends within 100 frames.
    const struct {
        int32_t level;
        int hits;
        std::vector<std::string> shown;
        int32_t levelLeft;
        bool ends;
    } cases[] = {
        {1, 1, {"Chain1In", "Chain1Out"}, 0, true},
        {2, 1, {"Chain2In", "Chain2Out", "Chain1In"}, 1, false},
        {2, 2, {"Chain2In", "Chain2Out", "Chain1In", "Chain1Out"}, 0, true},
        // The field's take-down hits every chain twice; further hits change nothing.
        {1, 2, {"Chain1In", "Chain1Out"}, 0, true},
        {2, 3, {"Chain2In", "Chain2Out", "Chain1In", "Chain1Out"}, 0, true},
        {1, 0, {"Chain1In"}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", hits " << c.hits);
        const testing::BoardParts parts = MakeParts();
        const CellPosition cell{1, 2};
        const auto chain = MakeRef<CellDrawerChain>(cell, parts.context, c.level);
        parts.drawer->Add(chain, CellDrawerChain::kFieldLayer);
        chain->Show();
        const int32_t busyBefore = BusyCount(parts, cell);
        for (int hit = 0; hit < c.hits; ++hit) {
            chain->Hit();
        }
        EXPECT_EQ(chain->GetLevel(), c.levelLeft);
        // The hold is added at the hit only when the level reaches 0.
        EXPECT_EQ(BusyCount(parts, cell), busyBefore + (c.levelLeft == 0 ? 1 : 0));

        const ChainRun run = RunChain(parts, *chain, cell);
        EXPECT_EQ(run.shown, c.shown);
        EXPECT_EQ(run.ended, c.ends);
        // Extra hits past zero add no second hold.
        EXPECT_LE(run.mostBusy, busyBefore + 1) << "one hold at most";
        if (c.ends) {
            // Once the chain ends, the count is back to its value before the hits.
            EXPECT_EQ(BusyCount(parts, cell), busyBefore);
        }
    }
}

TEST_F(ChainAndBlockDrawerTest, AChainBreakingAsAnotherAnimationGivesTheCellBackKeepsTheCountRight) {
    // The other animation ends in the frame of the hit, before the chain or after it.
    for (const int otherLayer : {CellDrawerChain::kFieldLayer - 1, CellDrawerChain::kFieldLayer + 1}) {
        SCOPED_TRACE(otherLayer);
        const testing::BoardParts parts = MakeParts();
        const CellPosition cell{2, 1};
        const int32_t busyBefore = BusyCount(parts, cell);
        const auto chain = MakeRef<CellDrawerChain>(cell, parts.context, 1);
        parts.drawer->Add(chain, CellDrawerChain::kFieldLayer);
        // Ends at its first update, which is the frame of the hit.
        parts.drawer->Add(MakeRef<HoldingDrawer>(parts.context, cell, 1), otherLayer);
        chain->Show();
        // The extra hold is the other drawer's; the shown chain itself holds nothing yet.
        EXPECT_EQ(BusyCount(parts, cell), busyBefore + 1);

        chain->Hit();
        parts.drawer->Update(kFrame);
        // The other drawer's hold is gone, and the hold taken by the hit remains, so the count is
        // still one above.
        EXPECT_EQ(BusyCount(parts, cell), busyBefore + 1) << "the chain's own hold remains";
        const ChainRun run = RunChain(parts, *chain, cell);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(BusyCount(parts, cell), busyBefore);
        EXPECT_TRUE(parts.drawer->GetLayer(otherLayer).empty());
    }
}

TEST_F(ChainAndBlockDrawerTest, AChainThatIsNeverShownStillTakesItsHits) {
    const testing::BoardParts parts = MakeParts();
    const auto chain = MakeRef<CellDrawerChain>(CellPosition{1, 1}, parts.context, 1);
    // Without Show the hit still drops the level and holds the cell, but nothing is drawn.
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
        // Renames one animation's tags to Other, so the screen has no animation by that id.
        animations.replace(animations.find(open), open.size(), "<Other>");
        const std::string close = std::string("</") + missing + ">";
        animations.replace(animations.find(close), close.size(), "</Other>");
        const testing::BoardParts parts = MakeParts(animations);
        // The stone's strip is checked through the stone, the others through a level 1 chain,
        // which is refused even for the second level's breaking strip.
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
    // 20 frames, 1 s: an uncollected stone stays in its layer and never leaves its first frame.
    for (int frame = 0; frame < 20; ++frame) {
        parts.drawer->Update(kFrame);
    }
    ASSERT_EQ(parts.drawer->GetLayer(4).size(), 1u) << "a stone lies until collected";
    EXPECT_EQ(block->GetAnimation()->GetImageSprite().GetFrameIndex(), 0);
    const kol::FloatRect bounds = DrawnBounds(*block);
    // The strip's centre setting of 0.5,0.5 puts the drawn centre on the cell's centre (3.5, 2.5).
    EXPECT_EQ((FloatPoint{(bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f}),
              parts.context->CellToScreen({3.5f, 2.5f}));
    EXPECT_FALSE(IsHeld(parts, cell));

    block->Collect();
    // Collecting holds the cell at once.
    EXPECT_TRUE(IsHeld(parts, cell));
    int frames = 0;
    while (!parts.drawer->GetLayer(4).empty()) {
        ASSERT_TRUE(IsHeld(parts, cell));
        parts.drawer->Update(kFrame);
        ASSERT_LT(++frames, 100) << "the stone never ends";
    }
    EXPECT_GE(frames * kFrame, 0.5f - 1e-4f);
    EXPECT_FALSE(IsHeld(parts, cell));
    // The crumbled stone drops its animation.
    EXPECT_EQ(block->GetAnimation(), nullptr);
}

// Returns the frames run, up to a cap of 200 frames (10 s), even when the layer never empties.
int FramesUntilEmpty(const testing::BoardParts& parts, int layer) {
    int frames = 0;
    while (!parts.drawer->GetLayer(layer).empty() && frames < 200) {
        parts.drawer->Update(kFrame);
        ++frames;
    }
    return frames;
}

TEST_F(ChainAndBlockDrawerTest, ACollectedStoneEndsOnceItHasCrumbledAndItsDustHasSettled) {
    // Without dust, the stone lasts as long as the 0.5 s crumble, with up to one frame over
    // (0.55). With dust, it lasts at least the dust's 0.6 s of emission and no more than 1.0 s,
    // which leaves room for the 0.2 s particle life.
    const struct {
        const char* emitters;
        float shortestLife;
        float longestLife;
    } cases[] = {
        {"", 0.5f, 0.55f},
        {kGlow, 0.5f, 0.55f},
        {kDust, 0.6f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emitters);
        const testing::BoardParts parts = MakeParts(WithEmitters(c.emitters));
        const CellPosition cell{1, 3};
        const auto block = MakeRef<CellDrawerBlock>(cell, parts.context);
        parts.drawer->Add(block, CellDrawerBlock::kFieldLayer);
        const int32_t busyBefore = BusyCount(parts, cell);
        block->Collect();
        // A second Collect adds no second hold.
        block->Collect();
        EXPECT_EQ(BusyCount(parts, cell), busyBefore + 1);

        int crumbleFrames = 0;
        // The animation goes to null when the crumble ends; the hold must last until then.
        while (block->GetAnimation() != nullptr && crumbleFrames < 100) {
            ASSERT_EQ(BusyCount(parts, cell), busyBefore + 1);
            parts.drawer->Update(kFrame);
            ++crumbleFrames;
        }
        EXPECT_EQ(BusyCount(parts, cell), busyBefore) << "the cell goes back when the stone has crumbled";
        EXPECT_EQ(block->GetSymbolImage(), nullptr);
        // Frames spent crumbling plus frames still in the layer afterwards, at 0.05 s each.
        const float life = (crumbleFrames + FramesUntilEmpty(parts, CellDrawerBlock::kFieldLayer)) * kFrame;
        EXPECT_GE(life, c.shortestLife - 1e-4f);
        EXPECT_LE(life, c.longestLife);
        EXPECT_EQ(BusyCount(parts, cell), busyBefore);
    }
}

TEST_F(ChainAndBlockDrawerTest, TheStonesDustStartsWhenCollectedAndFollowsTheStone) {
    const testing::BoardParts parts = MakeParts(WithEmitters(std::string(kDust) + kGlow));
    const auto block = MakeRef<CellDrawerBlock>(CellPosition{2, 1}, parts.context);
    parts.drawer->Add(block, CellDrawerBlock::kFieldLayer);
    ASSERT_NE(block->GetDestroyEmitter(), nullptr);
    ASSERT_NE(block->GetGlowEmitter(), nullptr);
    for (int frame = 0; frame < 5; ++frame) {
        parts.drawer->Update(kFrame);
    }
    // Five frames, 0.25 s, come before the glow timer's 0.5 s delay, and the dust waits for
    // Collect.
    EXPECT_FALSE(block->GetDestroyEmitter()->GetEmitter().IsPlaying());
    EXPECT_FALSE(block->GetGlowEmitter()->GetEmitter().IsPlaying()) << "before the timer fires";
    // While the stone lies, its symbol image is the strip's own sprite.
    EXPECT_EQ(block->GetSymbolImage().Get(), &block->GetAnimation()->GetImageSprite());

    block->Collect();
    parts.drawer->Update(kFrame);
    // The dust plays from the first update after Collect.
    EXPECT_TRUE(block->GetDestroyEmitter()->GetEmitter().IsPlaying());
    // Both emitters sit on the cell's centre, (2,1) plus half a cell each way.
    const FloatPoint centre = parts.context->CellToScreen({2.5f, 1.5f});
    for (const kol::TParticleEmitter* emitter : {block->GetDestroyEmitter(), block->GetGlowEmitter()}) {
        EXPECT_EQ(emitter->GetEmitter().GetPlacement().GetAnchoredPosition(), centre);
    }
}

TEST_F(ChainAndBlockDrawerTest, TheGlowTimerLightsTheStoneWhichGlowsOnWhileItCrumbles) {
    const testing::BoardParts parts = MakeParts(WithEmitters(kGlow));
    const auto block = MakeRef<CellDrawerBlock>(CellPosition{0, 0}, parts.context);
    parts.drawer->Add(block, CellDrawerBlock::kFieldLayer);
    const kol::ParticleEmitter& glow = block->GetGlowEmitter()->GetEmitter();
    int frames = 0;
    while (!glow.IsPlaying()) {
        parts.drawer->Update(kFrame);
        // 20 frames, 1 s, give the 0.5 s timer ample room to fire.
        ASSERT_LT(++frames, 20) << "the timer never lit the stone";
    }
    // At least ten frames, the timer's 0.5 s delay.
    EXPECT_GE(frames * kFrame, 0.5f - 1e-4f) << "not before the timer's delay";

    block->Collect();
    parts.drawer->Update(kFrame);
    // The crumble is still running, and the glow plays on through it.
    EXPECT_TRUE(glow.IsPlaying()) << "collecting leaves the glow alone";
    EXPECT_NE(block->GetAnimation(), nullptr);
}

TEST_F(ChainAndBlockDrawerTest, AStoneThatGoesLeavesTheGlowTimerToTheOthers) {
    const testing::BoardParts parts = MakeParts(WithEmitters(kGlow));
    auto gone = MakeRef<CellDrawerBlock>(CellPosition{0, 0}, parts.context);
    const auto staying = MakeRef<CellDrawerBlock>(CellPosition{1, 0}, parts.context);
    // The shared timer both stones subscribed to; neither stone is in a layer, so the loop below
    // drives the timer and the stone directly.
    const auto timer = parts.context->GetTimer("BlockGlow");
    gone = nullptr;
    // A listener left behind would be reached after it has gone.
    int frames = 0;
    while (!staying->GetGlowEmitter()->GetEmitter().IsPlaying()) {
        // The timer first, so a firing reaches the stone before the stone's own update in the same
        // frame.
        timer->Update(kFrame);
        staying->Update(kFrame);
        ASSERT_LT(++frames, 20) << "the timer never lit the stone that stayed";
    }
}

}  // namespace
}  // namespace Ombrion
