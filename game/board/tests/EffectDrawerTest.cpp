/*
 * Checks drawers that play effects on the board, using a test bed that builds a match screen and a
 * 4 by 4 match logic. The hint drawer is checked for where it puts its looping emitter, and for
 * staying in its layer until a symbol in one of its cells is destroyed. A screen without the
 * hint's emitter must make its constructor throw. The field construction animation is run for
 * three kinds; each must set the chain drawers' level and visibility, and tell match-screen
 * listeners of its end exactly once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Exception.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/cells/CellDrawerChain.h"
#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/cells/CellDrawerHelp.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;
using kol::RefCounterPtr;

// Fixed time step passed to every Update; the hint test runs ten of them, half a second, to show
// the hint keeps going.
constexpr float kFrame = 0.05f;
// Field centred at 500,350 with square 40-pixel cells; used both by MakeParts and by the settings
// the chain test writes itself.
constexpr const char* kProperties =
    "<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>";

// Builds one disabled emitter entry named after the screen object, taking the named effect from
// fx/board.ptc and looping forever.
std::string Emitter(const std::string& object, const std::string& emitterName) {
    return "<" + object + "><Enabled>false</Enabled><Source>fx/board.ptc</Source><EmitterName>" +
           emitterName + "</EmitterName><LoopMode>forever</LoopMode></" + object + ">";
}

// The hint, looping for as long as it emits.
const std::string kEmitters = "<TParticleEmitter>" + Emitter("Help", "Sparks") + "</TParticleEmitter>";

class EffectDrawerTest : public ::testing::Test {
protected:
    // Writes fx/board.ptc with the Sparks and Glow effects before any screen loads, so emitters
    // named in the screen keys can find their effect.
    EffectDrawerTest() {
        testing::WriteSparkEffects(bed.GetBed().GetEnvironment().GetData(), "fx/board.ptc",
                                   {"Sparks", "Glow"});
    }

    // Writes the match screen with the given objects and one border set, then builds fresh parts
    // on a 4 by 4 logic from it.
    testing::BoardParts MakeParts(const std::string& objects) {
        bed.WriteMatchScreen(kProperties, "<Ids>1</Ids><Source>gfx/board/borders</Source>", objects);
        return testing::BoardParts(bed, testing::MakeMatchLogic(4, 4));
    }

    testing::BoardTestBed bed;
};

// The anchored placement of the emitter is the point compared with the context's screen
// coordinates.
FloatPoint EmitterPosition(const kol::TParticleEmitter& emitter) {
    return emitter.GetEmitter().GetPlacement().GetAnchoredPosition();
}

TEST_F(EffectDrawerTest, TheHintSparklesOnTheCommonEdgeOfItsCellsUntilASymbolIsDestroyed) {
    const testing::BoardParts parts = MakeParts(kEmitters);
    // Each edge is in cell units: cells (2,3) and (3,3) meet on the line x = 3 and the hint sits
    // at its middle, y = 3.5; cells (1,1) and (1,2) give x = 1.5, y = 2.
    const struct {
        CellPosition a;
        CellPosition b;
        FloatPoint edge;
    } cases[] = {{{2, 3}, {3, 3}, {3.0f, 3.5f}}, {{1, 1}, {1, 2}, {1.5f, 2.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " " + c.b.ToString());
        const auto help = MakeRef<CellDrawerHelp>(parts.context, c.a, c.b);
        // Both cases share one set of parts, so the first hint must have left layer 8 for the
        // second case's size check of 1 to hold.
        parts.drawer->Add(help, 8);
        // Ten updates show the hint neither finishes on its own nor moves its emitter while it
        // runs.
        for (int frame = 0; frame < 10; ++frame) {
            parts.drawer->Update(kFrame);
        }
        ASSERT_EQ(parts.drawer->GetLayer(8).size(), 1u);
        EXPECT_EQ(EmitterPosition(help->GetEmitter()), parts.context->CellToScreen(c.edge));
        EXPECT_TRUE(help->GetEmitter().GetEmitter().IsPlaying());

        // Destroying the symbol in the hint's first cell is what ends it: a single further update
        // empties layer 8.
        parts.logic->DestroySymbol(*parts.logic->GetField().GetCell(c.a));
        parts.drawer->Update(kFrame);
        EXPECT_TRUE(parts.drawer->GetLayer(8).empty());
    }
}

// The screen is written with no objects, so the Help emitter is absent and construction throws
// kol::Exception.
TEST_F(EffectDrawerTest, AScreenWithoutTheHintsEmitterIsRefused) {
    const testing::BoardParts parts = MakeParts("");
    EXPECT_THROW(MakeRef<CellDrawerHelp>(parts.context, CellPosition{1, 1}, CellPosition{2, 1}),
                 kol::Exception);
}

// Records the field animations the match screen's listeners hear of.
class FieldAnimationListener : public MatchScreenEventSink {
public:
    // Records each call in order, so the test can demand exactly one call with the right sender
    // and kind.
    void OnFieldAnimationDone(CellDrawer& sender, int32_t kind) override {
        senders.push_back(&sender);
        kinds.push_back(kind);
    }
    std::vector<CellDrawer*> senders;
    std::vector<int32_t> kinds;
};

// Four sprite animations for the chain drawers, all from one picture the chain test writes as an 8
// by 8 grey fill.
constexpr const char* kChains =
    "<TSpriteAni>"
    "<Chain1In><Source>gfx/board/chain</Source></Chain1In><Chain2In><Source>gfx/board/chain</Source></"
    "Chain2In>"
    "<Chain1Out><Source>gfx/board/chain</Source></Chain1Out><Chain2Out><Source>gfx/board/chain</Source>"
    "</Chain2Out></TSpriteAni>";

// The picture is written once; each case then rewrites the project settings and builds its own
// parts.
TEST_F(EffectDrawerTest, TheFieldAnimationShowsTheChainsOrBreaksThemAndToldItsEndOnce) {
    kol::testing::WriteDataPicture(bed.GetBed().GetEnvironment().GetData(), "gfx/board/chain",
                                   kol::testing::MakeFilledPicture(8, 8, {90, 90, 90, 255}));
    // Kind 0 with default Appear settings leaves the chain at level 2 and shows it at the end;
    // kinds 1 and 2 with Appear false drop it to level 0 and leave it hidden.
    const struct {
        int32_t kind;
        const char* settings;
        bool shown;
        int32_t levelLeft;
    } cases[] = {
        {0, "", true, 2},
        {1, "<Appear>false</Appear>", false, 0},
        {2, "<Appear>false</Appear>", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Settings are rewritten per case because each kind needs its own Appear node under
        // Properties.
        bed.GetBed().WriteProjectSettings(
            std::string("<Screens><Match><Symbol><Source>") + testing::BoardTestBed::kSymbolAtlas +
            "</Source></Symbol><Border><Ids>1</Ids><Source>gfx/board/borders</Source>"
            "</Border><Properties>" +
            kProperties + "<Appear>" + c.settings + "</Appear></Properties>" + kChains +
            "</Match></Screens>");
        const testing::BoardParts parts(bed, testing::MakeMatchLogic(4, 4));
        // A chain of level 2 at cell (2,2) in layer 5, the drawer the animation acts on.
        const auto chain = MakeRef<CellDrawerChain>(CellPosition{2, 2}, parts.context, 2);
        parts.drawer->Add(chain, 5);
        FieldAnimationListener listener;
        // The subscription ends with the loop body, so the listener only hears this case's
        // animation.
        const kol::EventSubscription subscription(parts.screen->GetMatchScreenEvents(), &listener);

        const auto animation = MakeRef<CellDrawerConstructField>(
            parts.context, c.kind, parts.screen->GetPropertiesNode()->GetChildRequired("Appear"));
        parts.drawer->Add(animation, 7);
        // Adding the animation alone already sets the chain's level and hides it, before any
        // update.
        EXPECT_EQ(chain->GetLevel(), c.levelLeft);
        EXPECT_FALSE(chain->IsShown());
        // Two updates are enough for the animation to finish, report once and leave layer 7.
        parts.drawer->Update(kFrame);
        parts.drawer->Update(kFrame);

        EXPECT_EQ(listener.kinds, (std::vector<int32_t>{c.kind}));
        EXPECT_EQ(listener.senders, (std::vector<CellDrawer*>{animation.Get()}));
        EXPECT_TRUE(parts.drawer->GetLayer(7).empty());
        EXPECT_EQ(chain->IsShown(), c.shown);
    }
}

}  // namespace
}  // namespace Ombrion
