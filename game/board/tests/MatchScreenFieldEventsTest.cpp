/*
 * Tests what the match screen does when a field animation ends. It passes the end on to its
 * listeners as one of three events chosen by the animation's kind. Once the board has appeared, it
 * sorts the tile drawers and starts the idle effects and glows. The fixture subscribes a
 * FieldEvents recorder to the screen's events after building the screen. EndFieldAnimation then
 * fires OnFieldAnimationDone on those same events, with the first object the bed's styler made as
 * the drawer, so a screen must be made before it is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/cells/CellDrawerCrystalTwinkle.h"
#include "game/board/cells/CellDrawerMinigameMarker.h"
#include "game/board/cells/CellDrawerParticleEffect.h"
#include "game/board/cells/CellDrawerRandomGlow.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/tests/MatchScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// The field layer these tests read the appear effects from and add the build-up drawer to.
constexpr int kEffectLayer = 7;

// Records each field event's kind and sender at the same index of two vectors, so a test can check
// both together.
class FieldEvents : public MatchScreenEventSink {
public:
    void OnFieldAppeared(MatchResourceScreen& sender) override { Record(sender, kFieldAppear); }
    void OnFieldSolvedDisappeared(MatchResourceScreen& sender) override {
        Record(sender, kFieldSolvedDisappear);
    }
    void OnFieldLostDisappeared(MatchResourceScreen& sender) override { Record(sender, kFieldLostDisappear); }

    std::vector<int32_t> kinds;
    std::vector<const MatchResourceScreen*> senders;

private:
    void Record(const MatchResourceScreen& sender, int32_t kind) {
        kinds.push_back(kind);
        senders.push_back(&sender);
    }
};

class MatchScreenFieldEventsTest : public ::testing::Test {
protected:
    MatchScreenFieldEventsTest() : logic(testing::MakeMatchLogic(4, 4)) {}

    // Only a screen made here is listened to; the subscription is made again with each new screen.
    void MakeScreen() {
        screen = bed.MakeScreen(logic);
        subscription = kol::EventSubscription(screen->GetMatchScreenEvents(), &events);
    }
    void EndFieldAnimation(int32_t kind) const {
        screen->GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnFieldAnimationDone, *bed.styler.made[0],
                                            kind);
    }
    Cell& CellAt(const CellPosition& position) const { return *logic->GetField().GetCellAt(position); }

    testing::MatchScreenTestBed bed;
    RefCounterPtr<MatchLogic> logic;
    RefCounterPtr<MatchScreen> screen;
    FieldEvents events;
    kol::EventSubscription subscription;
};

TEST_F(MatchScreenFieldEventsTest, TheEndOfEachFieldAnimationIsToldAsItsOwnEvent) {
    const struct {
        int32_t kind;
        std::vector<int32_t> told;
    } cases[] = {{kFieldAppear, {kFieldAppear}},
                 {kFieldSolvedDisappear, {kFieldSolvedDisappear}},
                 {kFieldLostDisappear, {kFieldLostDisappear}},
                 {3, {}},
                 {-1, {}}};
    MakeScreen();
    // Kinds 3 and -1 are outside the three known kinds, so they must tell nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        events.kinds.clear();
        events.senders.clear();
        EndFieldAnimation(c.kind);
        EXPECT_EQ(events.kinds, c.told);
        // The sender must be the screen itself, not the drawer the end was fired with.
        for (const MatchResourceScreen* sender : events.senders) {
            EXPECT_EQ(sender, screen.Get());
        }
    }
}

TEST_F(MatchScreenFieldEventsTest, OnceTheBoardHasAppearedTilesAreSortedAndJokersAndCrystalsLyingThereGlow) {
    CellAt({2, 1}).symbol = Symbol::JokerM5;
    CellAt({4, 2}).symbol = 400;
    CellAt({1, 3}).symbol = Symbol::JokerM4;
    CellAt({3, 2}).tile = 2;
    CellAt({3, 3}).tile = 1;
    CellAt({4, 4}).symbol = Symbol::JokerM4;
    MakeScreen();
    FieldDrawer& field = screen->GetFieldDrawer();
    // A joker whose ball drawer has gone gets no glow.
    RefCounterPtr<CellDrawerBall> withoutDrawer;
    ASSERT_TRUE(FindBallDrawer(field, {4, 4}, withoutDrawer));
    // Removing this ball drawer leaves the joker at (4, 4) in the logic with nothing drawn, so it
    // must get no glow.
    field.Remove(*withoutDrawer);
    const size_t effects = field.GetLayer(kEffectLayer).size();

    EndFieldAnimation(kFieldAppear);

    const FieldDrawer::Layer& layer = field.GetLayer(kEffectLayer);
    // Four drawers are expected: a crystal twinkle first and three particle effects after it.
    ASSERT_EQ(layer.size(), effects + 4);
    EXPECT_NE(dynamic_cast<const CellDrawerCrystalTwinkle*>(layer[effects].Get()), nullptr);
    for (size_t index = effects + 1; index < layer.size(); ++index) {
        EXPECT_NE(dynamic_cast<const CellDrawerParticleEffect*>(layer[index].Get()), nullptr);
    }
    std::vector<int32_t> levels;
    for (const RefCounterPtr<CellDrawer>& drawer : field.GetLayer(CellDrawerTile::kFieldLayer)) {
        levels.push_back(dynamic_cast<const CellDrawerTile&>(*drawer).GetTileLevel());
    }
    // The tile layer must end up sorted by ascending level, so the level 2 tile at (3, 2) comes
    // last.
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    EXPECT_EQ(levels.back(), 2);
}

// The glow waves and the crystals' twinkles run from the moment the board
// has appeared; a minigame board gets its marker too.
TEST_F(MatchScreenFieldEventsTest, OnceTheBoardHasAppearedItsIdleEffectsAndTheMinigameMarkerStart) {
    for (const bool minigame : {false, true}) {
        SCOPED_TRACE(minigame);
        // Logic and screen are rebuilt for each flag, so the counts of one pass do not carry into
        // the next.
        logic = testing::MakeMatchLogic(4, 4, minigame);
        MakeScreen();
        const FieldDrawer& field = screen->GetFieldDrawer();
        // The null pointer only carries a type into the generic lambda. It counts the drawers in
        // the layer whose dynamic type is that type.
        const auto count = [&field](int layer, auto* type) {
            using Type = std::remove_pointer_t<decltype(type)>;
            const FieldDrawer::Layer& drawers = field.GetLayer(layer);
            return std::count_if(drawers.begin(), drawers.end(), [](const RefCounterPtr<CellDrawer>& drawer) {
                return dynamic_cast<const Type*>(drawer.Get()) != nullptr;
            });
        };
        // Before the board has appeared no random glow may be running.
        EXPECT_EQ(count(CellDrawerRandomGlow::kFieldLayer, static_cast<CellDrawerRandomGlow*>(nullptr)), 0);

        EndFieldAnimation(kFieldAppear);

        EXPECT_EQ(count(CellDrawerRandomGlow::kFieldLayer, static_cast<CellDrawerRandomGlow*>(nullptr)), 1);
        EXPECT_EQ(
            count(CellDrawerCrystalTwinkle::kFieldLayer, static_cast<CellDrawerCrystalTwinkle*>(nullptr)), 1);
        EXPECT_EQ(
            count(CellDrawerMinigameMarker::kFieldLayer, static_cast<CellDrawerMinigameMarker*>(nullptr)),
            minigame ? 1 : 0);
    }
}

TEST_F(MatchScreenFieldEventsTest, TheBuildUpDrawerEndingInAFrameTellsTheBoardHasAppeared) {
    MakeScreen();
    screen->GetFieldDrawer().Add(
        MakeRef<CellDrawerConstructField>(screen->GetFieldDrawContextPtr(), kFieldAppear, nullptr),
        kEffectLayer);
    // A single update is enough for the build-up drawer to end and tell its kind as the appear
    // event.
    screen->Update();
    EXPECT_EQ(events.kinds, (std::vector<int32_t>{kFieldAppear}));
}

}  // namespace
}  // namespace Ombrion
