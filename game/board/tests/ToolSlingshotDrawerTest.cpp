#include "game/board/tools/ToolSlingshotDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/CadiSoundEventSink.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/GameContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tests/SymbolBoardTestBed.h"
#include "game/board/tests/ToolTestBed.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::RefCounterPtr;

// The sling's images are symbols of the test atlas; the ropes image carries
// the sling's settings: pegs 16 pixels apart (half span 8), a reach of 40
// pixels, a ball of 20, a spring whose acceleration equals the pull (factor 1
// per second squared, times 40) and a weight pulling down.
std::string SlingObjects(const std::string& ropeSettings) {
    return "<TImage><ToolSlingshotPegs><Enabled>false</Enabled><Source>gfx/board/symbols</Source>"
           "<Sprite>stone</Sprite><Center>0.5,0.5</Center></ToolSlingshotPegs>"
           "<ToolSlingshotRopes><Enabled>false</Enabled><Source>gfx/board/symbols</Source>"
           "<Sprite>stone</Sprite>" +
           ropeSettings + "</ToolSlingshotRopes></TImage>" + "<TParticleEmitter>" +
           testing::TrailEmitterObject("ToolSlingshotSpeed") + "</TParticleEmitter>";
}

constexpr const char* kRopeSettings =
    "<PegsRect>2,18,4,20</PegsRect><SlingCenter>10,10</SlingCenter><SlingMaxDistance>40</SlingMaxDistance>"
    "<BallDiameter>20</BallDiameter><TensionForceMax>1600</TensionForceMax><WeightForce>0,600</WeightForce>";

const std::vector<std::string> kSounds = {"tool_5_normal", "tool_5_upgrade", "tool_5_elastic",
                                          "tool_5_shoot"};

class SoundNames : public kol::CadiSoundEventSink {
public:
    void OnCadiSoundStarted(kol::CadiSound* sound) override { names.push_back(sound->GetEventName()); }
    void OnCadiSoundStopped(kol::CadiSound* /*sound*/) override {}

    std::vector<std::string> names;
};

// Hears the window's keyboard as the screens do: while the slingshot has the
// input, nothing arrives.
class KeyProbe : public kol::KeyboardInputEventSink {
public:
    void OnKeyUp(kol::KeyboardInputEventSource* /*sender*/, kol::EngineKeyCode /*key*/) override { ++heard; }

    int heard = 0;
};

// The symbol board with the sling's images and settings, the slingshot's
// sounds and a game state for the drag flag.
class SlingshotBed {
public:
    explicit SlingshotBed(const std::string& toolSettings = "",
                          const std::string& ropeSettings = kRopeSettings)
        : board_(
              "", SlingObjects(ropeSettings),
              [](const kol::testing::DataFolder& data) { data.WriteGameData("xml/sfx.xml", SoundLibrary()); },
              "<Game><Tools><Slingshot>" + toolSettings + "</Slingshot></Tools></Game>"),
          state_(testing::MakeTestGameState()) {
        kol::CadiSoundEngine& sounds = board_.Context()->GetScreen().GetContext().GetSoundEngine();
        // The engine read its library before the test's sounds were written.
        sounds.GetLibrary() =
            kol::CadiSoundLibrary(kol::RefCounterPtr<kol::AudioFactory>(&sounds.GetLibrary().GetFactory()));
        soundSubscription_ = kol::EventSubscription(sounds, static_cast<kol::CadiSoundEventSink*>(&sounds_));
        probeSubscription_ = kol::EventSubscription(Window().GetKeyboardRelay(), &probe_);
    }

    testing::SymbolBoardTestBed& Board() { return board_; }
    GameState& State() const { return *state_; }
    kol::Window& Window() const { return *board_.Context()->GetScreen().GetContext().GetWindow(); }
    const std::vector<std::string>& Sounds() const { return sounds_.names; }
    MatchResourceScreen& Screen() const { return board_.Context()->GetScreen(); }

    // Drops the slingshot on the cell; the drawer joins the tools' layer.
    RefCounterPtr<ToolSlingshotDrawer> Drop(const CellPosition& cell, bool upgraded = false) {
        RefCounterPtr<ToolSlingshotDrawer> sling =
            ToolSlingshotDrawer::Create(board_.Context(), state_, cell, upgraded);
        if (sling) {
            board_.Field().Add(sling, ToolSlingshotDrawer::kFieldLayer);
        }
        return sling;
    }
    bool IsToolRunning() const { return !board_.Field().GetLayer(ToolSlingshotDrawer::kFieldLayer).empty(); }
    // Runs the board in frames of dt until the slingshot has ended; false when it never did.
    bool RunUntilEnd(float dt) {
        for (int frame = 0; frame < 100000 && IsToolRunning(); ++frame) {
            board_.Field().Update(dt);
        }
        return !IsToolRunning();
    }
    // Whether the screens hear the window's keyboard.
    bool ScreensHearInput() {
        const int before = probe_.heard;
        Window().GetKeyboardRelay().OnKeyUp(nullptr, 5);
        return probe_.heard > before;
    }
    // The world point under a window pixel.
    FloatPoint ToWorld(const kol::WindowPoint& point) const {
        return kol::MapWindowToWorld(point, Screen().GetWorldProjection()->GetMapping(Window()));
    }

private:
    static std::string SoundLibrary() {
        std::string sfx = "<sfx>";
        for (const std::string& event : kSounds) {
            sfx += "<" + event + "><Volume>1</Volume></" + event + ">";
        }
        return sfx + "</sfx>";
    }

    testing::SymbolBoardTestBed board_;
    RefCounterPtr<GameState> state_;
    SoundNames sounds_;
    KeyProbe probe_;
    kol::EventSubscription soundSubscription_;
    kol::EventSubscription probeSubscription_;
};

const testing::Board kFullBoard = {".....", ".....", ".....", ".....", "....."};

float Distance(const FloatPoint& a, const FloatPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Pulls the ball from the sling by the offset (world pixels) and shoots.
void PullAndShoot(ToolSlingshotDrawer& drawer, const FloatPoint& offset) {
    SlingDrawer& sling = *drawer.GetSling();
    const FloatPoint centre = sling.GetPosition();
    sling.Aim({centre.x + offset.x, centre.y + offset.y});
    drawer.Shoot();
}

TEST(ToolSlingshotDrawerTest, TheSlingTakesOnlyAPlainOrJokerSymbolOffTheBoard) {
    SlingshotBed bed;
    bed.Board().SetBoard({".....", ".S_HL", ".B4..", ".....", "....."});
    const struct {
        const char* name;
        CellPosition cell;
        bool accepted;
    } cases[] = {
        {"a plain symbol", {1, 2}, true},     {"a joker", {3, 3}, true},
        {"a chained symbol", {5, 2}, false},  {"a building stone", {2, 3}, false},
        {"the stone 403", {2, 2}, false},     {"an empty cell", {3, 2}, false},
        {"a held cell", {4, 2}, false},       {"a border cell", {0, 2}, false},
        {"outside the grid", {-1, 2}, false}, {"beyond the grid", {7, 7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolSlingshotDrawer::Create(bed.Board().Context(), testing::MakeTestGameState(), c.cell,
                                              false) != nullptr,
                  c.accepted);
    }
}

TEST(ToolSlingshotDrawerTest, TheDropTakesTheSymbolIntoTheSlingAndTheInputFromTheScreens) {
    SlingshotBed bed;
    bed.Board().SetBoard(kFullBoard);
    const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3}, true);
    ASSERT_TRUE(drawer);
    ASSERT_TRUE(drawer->GetSling());
    EXPECT_EQ(bed.Board().CellAt({3, 3}).symbol, Symbol::Empty);
    EXPECT_EQ(bed.Board().HeldCells(), (testing::Cells{{3, 3}}));
    // Taken off, not destroyed: no symbol counts as destroyed.
    EXPECT_TRUE(bed.Board().Events().destroyedAt.empty());
    RefCounterPtr<CellDrawerBall> ball;
    EXPECT_FALSE(FindBallDrawer(bed.Board().Field(), {3, 3}, ball));
    EXPECT_TRUE(bed.State().IsToolDragged());
    EXPECT_TRUE(drawer->HasInput());
    EXPECT_FALSE(bed.ScreensHearInput());
    EXPECT_EQ(bed.Sounds(), (std::vector<std::string>{"tool_5_upgrade"}));
}

TEST(ToolSlingshotDrawerTest, TheToleranceComesFromTheToolsSettings) {
    const struct {
        const char* name;
        std::string settings;
        bool upgraded;
        float tolerance;
    } cases[] = {
        {"the default", "", false, 1.0f},
        {"the upgraded default", "", true, 1.0f},
        {"normal",
         "<DestroyTolerance>0.5</DestroyTolerance><UpgradeDestroyTolerance>2</UpgradeDestroyTolerance>",
         false, 0.5f},
        {"upgraded",
         "<DestroyTolerance>0.5</DestroyTolerance><UpgradeDestroyTolerance>2</UpgradeDestroyTolerance>", true,
         2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlingshotBed bed(c.settings);
        bed.Board().SetBoard(kFullBoard);
        const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3}, c.upgraded);
        ASSERT_TRUE(drawer);
        EXPECT_FLOAT_EQ(drawer->GetDestroyTolerance(), c.tolerance);
    }
}

// The ball follows the pointer, through the screen's projection, but never
// further than the reach from the sling.
TEST(ToolSlingshotDrawerTest, TheAimFollowsThePointerWithinTheReach) {
    SlingshotBed bed;
    bed.Board().SetBoard(kFullBoard);
    const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3});
    ASSERT_TRUE(drawer);
    kol::MouseInputEventSource& mouse = bed.Window().GetInput().GetMouse();
    mouse.UpdateButtons({}, 0, 0);
    bed.Board().Field().Update(0.0f);
    const SlingDrawer& sling = *drawer->GetSling();
    const FloatPoint centre = sling.GetPosition();
    EXPECT_EQ(centre, bed.Board().Context()->CellToScreen({3.5f, 3.5f}));

    const kol::WindowPoint near{static_cast<int32_t>(centre.x) + 12, static_cast<int32_t>(centre.y) + 5};
    mouse.Move(near.x, near.y);
    bed.Board().Field().Update(0.02f);
    const FloatPoint nearWorld = bed.ToWorld(near);
    EXPECT_EQ(sling.GetRopeEnd(), nearWorld);

    const kol::WindowPoint far{static_cast<int32_t>(centre.x) - 300, static_cast<int32_t>(centre.y) + 400};
    mouse.Move(far.x, far.y);
    bed.Board().Field().Update(0.02f);
    const FloatPoint farWorld = bed.ToWorld(far);
    EXPECT_NEAR(Distance(sling.GetRopeEnd(), centre), sling.GetMaxDistance(), 1e-3f);
    // On the line from the sling to the pointer.
    const float along = Distance(farWorld, centre);
    EXPECT_NEAR(sling.GetRopeEnd().x - centre.x, (farWorld.x - centre.x) * 40.0f / along, 1e-3f);
    EXPECT_NEAR(sling.GetRopeEnd().y - centre.y, (farWorld.y - centre.y) * 40.0f / along, 1e-3f);
    // The ball hangs a radius inside the band's end, toward the sling.
    EXPECT_NEAR(Distance(sling.GetBallPosition(), centre), 30.0f, 1e-3f);
    EXPECT_FALSE(sling.IsShooting());
}

// The elastic sounds once each time the pull passes half the reach (20 pixels).
TEST(ToolSlingshotDrawerTest, TheElasticSoundsEachTimeThePullPassesHalfTheReach) {
    SlingshotBed bed;
    bed.Board().SetBoard(kFullBoard);
    const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3});
    ASSERT_TRUE(drawer);
    SlingDrawer& sling = *drawer->GetSling();
    const FloatPoint centre = sling.GetPosition();
    for (const float pull : {10.0f, 25.0f, 60.0f, 22.0f, 15.0f, 30.0f}) {
        sling.Aim({centre.x, centre.y + pull});
    }
    EXPECT_EQ(bed.Sounds(), (std::vector<std::string>{"tool_5_normal", "tool_5_elastic", "tool_5_elastic"}));
}

// Which side of the band passes in front of the ball, by where it is pulled.
TEST(ToolSlingshotDrawerTest, TheBandPassesInFrontOfTheBallOnTheSideItIsPulledTo) {
    SlingshotBed bed;
    bed.Board().SetBoard(kFullBoard);
    const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3});
    ASSERT_TRUE(drawer);
    SlingDrawer& sling = *drawer->GetSling();
    const FloatPoint centre = sling.GetPosition();
    const struct {
        const char* name;
        FloatPoint pull;
        std::vector<int> front;
        std::vector<int> back;
    } cases[] = {
        {"right", {30.0f, 10.0f}, {0}, {1, 2, 3}},
        {"left", {-30.0f, -10.0f}, {1}, {0, 2, 3}},
        {"below", {5.0f, 30.0f}, {2}, {0, 1, 3}},
        {"above", {5.0f, -30.0f}, {3}, {0, 1, 2}},
        {"within the pegs", {3.0f, 3.0f}, {0, 1, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sling.Aim({centre.x + c.pull.x, centre.y + c.pull.y});
        EXPECT_EQ(sling.GetFrontSides(), c.front);
        EXPECT_EQ(sling.GetBackSides(), c.back);
    }
}

// Mouse up, a touch's end, Escape and the window losing the focus shoot; any
// other key does not.
TEST(ToolSlingshotDrawerTest, TheReleaseOfThePointerEscapeOrTheLostFocusShoot) {
    const struct {
        const char* name;
        std::function<void(SlingshotBed&)> act;
        bool shoots;
    } cases[] = {
        {"mouse up", [](SlingshotBed& bed) { bed.Window().GetMouseRelay().OnMouseUp(nullptr, {}); }, true},
        {"a touch ends", [](SlingshotBed& bed) { bed.Window().GetTouchRelay().OnTouchEnd(nullptr, {}); },
         true},
        {"Escape",
         [](SlingshotBed& bed) { bed.Window().GetKeyboardRelay().OnKeyDown(nullptr, kol::kKeyEscape); },
         true},
        {"the focus lost", [](SlingshotBed& bed) { bed.Window().SetActive(false); }, true},
        {"another key", [](SlingshotBed& bed) { bed.Window().GetKeyboardRelay().OnKeyDown(nullptr, 5); },
         false},
        {"mouse down", [](SlingshotBed& bed) { bed.Window().GetMouseRelay().OnMouseDown(nullptr, {}); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlingshotBed bed;
        bed.Board().SetBoard(kFullBoard);
        const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3});
        ASSERT_TRUE(drawer);
        c.act(bed);
        EXPECT_EQ(drawer->GetSling()->IsShooting(), c.shoots);
        const bool shotSounded = bed.Sounds().back() == "tool_5_shoot";
        EXPECT_EQ(shotSounded, c.shoots);
    }
}

// The spring pulls with an acceleration equal to the pull (TensionForceMax
// equals the reach times 40 here: factor 40), and lets the ball go on the step
// that would bring it within half the peg span of the sling.
TEST(ToolSlingshotDrawerTest, TheSpringReleasesTheBallWithinHalfThePegSpan) {
    SlingshotBed bed("",
                     "<PegsRect>2,18,4,20</PegsRect><SlingCenter>10,10</SlingCenter>"
                     "<SlingMaxDistance>40</SlingMaxDistance><BallDiameter>20</BallDiameter>"
                     "<TensionForceMax>40</TensionForceMax>");
    bed.Board().SetBoard(kFullBoard);
    const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3});
    ASSERT_TRUE(drawer);
    SlingDrawer& sling = *drawer->GetSling();
    EXPECT_FLOAT_EQ(sling.GetHalfPegSpan(), 8.0f);
    PullAndShoot(*drawer, {0.0f, 40.0f});
    const FloatPoint centre = sling.GetPosition();
    constexpr float dt = ToolSlingshotDrawer::kStepTime;

    bed.Board().Field().Update(dt);
    // Acceleration (0, -40) for one step: velocity first, then position.
    EXPECT_FLOAT_EQ(sling.GetVelocity().y, -40.0f * dt);
    EXPECT_FLOAT_EQ(sling.GetRopeEnd().y, centre.y + 40.0f - 40.0f * dt * dt);

    int steps = 1;
    while (!sling.IsReleased() && steps < 100000) {
        const float remaining = Distance(centre, sling.GetRopeEnd()) -
                                std::hypot(sling.GetVelocity().x, sling.GetVelocity().y) * dt;
        bed.Board().Field().Update(dt);
        ++steps;
        EXPECT_EQ(sling.IsReleased(), remaining <= 8.0f) << "step " << steps;
    }
    ASSERT_TRUE(sling.IsReleased());
    EXPECT_EQ(sling.GetRopeEnd(), centre);
    // Released: the ball flies up, the cell and the input are given back.
    EXPECT_LT(sling.GetVelocity().y, 0.0f);
    EXPECT_FALSE(drawer->HasInput());
    EXPECT_TRUE(bed.ScreensHearInput());
    EXPECT_FALSE(bed.State().IsToolDragged());
    EXPECT_TRUE(bed.Board().HeldCells().empty());
}

// Shot straight down through its column: the cells whose centres come within
// the tolerance of the ball are hit, each once; held cells, stones and empty
// cells are passed over.
TEST(ToolSlingshotDrawerTest, TheBallHitsTheCellsWithinTheToleranceOfItsPath) {
    const struct {
        const char* name;
        std::string tolerance;
        testing::Board board;
        std::set<CellPosition> hit;
    } cases[] = {
        {"half a cell: the column below", "0.5", kFullBoard, {{3, 4}, {3, 5}}},
        {"a cell and a tenth: the neighbouring columns too",
         "1.1",
         kFullBoard,
         {{3, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}, {2, 5}, {3, 5}, {4, 5}}},
        {"a stone and a held cell are passed over", "0.5", {".....", ".....", ".....", "..S..", "..H.."}, {}},
        {"an empty cell is passed over", "0.5", {".....", ".....", ".....", ".._..", "....."}, {{3, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlingshotBed bed("<DestroyTolerance>" + c.tolerance + "</DestroyTolerance>");
        bed.Board().SetBoard(c.board);
        const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3});
        ASSERT_TRUE(drawer);
        PullAndShoot(*drawer, {0.0f, -40.0f});
        ASSERT_TRUE(bed.RunUntilEnd(1.0f / 60.0f));
        const std::vector<CellPosition>& destroyed = bed.Board().Events().destroyedAt;
        EXPECT_EQ(std::set<CellPosition>(destroyed.begin(), destroyed.end()), c.hit);
        EXPECT_EQ(destroyed.size(), c.hit.size());
    }
}

// The shot ends on the frame the ball's top passes the bottom of the screen.
TEST(ToolSlingshotDrawerTest, TheShotEndsWhenTheBallHasLeftTheBottomOfTheScreen) {
    SlingshotBed bed;
    bed.Board().SetBoard(kFullBoard);
    const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3});
    ASSERT_TRUE(drawer);
    // Pulled down: the ball flies up first, and the weight brings it down.
    PullAndShoot(*drawer, {10.0f, 40.0f});
    const float bottom = bed.Screen().GetBounds().bottom;
    float lastTop = 0.0f;
    int frames = 0;
    while (bed.IsToolRunning() && frames < 10000) {
        lastTop = drawer->GetSling()->GetBounds(true).top;
        bed.Board().Field().Update(1.0f / 60.0f);
        ++frames;
    }
    ASSERT_FALSE(bed.IsToolRunning());
    EXPECT_LE(lastTop, bottom);
    EXPECT_GE(drawer->GetSling()->GetBounds(true).top, bottom);
    EXPECT_GT(frames, 30);
}

// The same shot at 30 and at 144 frames a second takes the same path and hits
// the same cells in the same order.
TEST(ToolSlingshotDrawerTest, TheCellsHitDoNotDependOnTheFrameRate) {
    std::vector<std::vector<CellPosition>> hits;
    for (const float fps : {30.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        SlingshotBed bed("<DestroyTolerance>0.8</DestroyTolerance>");
        bed.Board().SetBoard(kFullBoard);
        const RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({2, 4});
        ASSERT_TRUE(drawer);
        PullAndShoot(*drawer, {-25.0f, 30.0f});
        ASSERT_TRUE(bed.RunUntilEnd(1.0f / fps));
        hits.push_back(bed.Board().Events().destroyedAt);
    }
    EXPECT_GE(hits[0].size(), 3u);
    EXPECT_EQ(hits[0], hits[1]);
}

// However the aim ends, the screens hear the window again and the target cell
// is free: the ball flown, the screen gone inactive, the drawer gone with its
// screen.
TEST(ToolSlingshotDrawerTest, TheInputGoesBackHoweverTheShotEnds) {
    const struct {
        const char* name;
        std::function<void(SlingshotBed&, RefCounterPtr<ToolSlingshotDrawer>&)> end;
    } cases[] = {
        {"the ball has flown",
         [](SlingshotBed& bed, RefCounterPtr<ToolSlingshotDrawer>& drawer) {
             bed.Window().GetMouseRelay().OnMouseUp(nullptr, {});
             ASSERT_TRUE(bed.RunUntilEnd(1.0f / 60.0f));
             drawer = nullptr;
         }},
        {"the window lost the focus",
         [](SlingshotBed& bed, RefCounterPtr<ToolSlingshotDrawer>& /*drawer*/) {
             bed.Window().SetActive(false);
             bed.Board().Field().Update(0.5f);
         }},
        {"the screen went inactive",
         [](SlingshotBed& bed, RefCounterPtr<ToolSlingshotDrawer>& /*drawer*/) {
             bed.Screen().SetActive(true);
             bed.Screen().SetActive(false);
         }},
        {"the drawer went in the middle of the aim",
         [](SlingshotBed& bed, RefCounterPtr<ToolSlingshotDrawer>& drawer) {
             bed.Board().Field().Remove(*drawer);
             drawer = nullptr;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlingshotBed bed;
        bed.Board().SetBoard(kFullBoard);
        RefCounterPtr<ToolSlingshotDrawer> drawer = bed.Drop({3, 3});
        ASSERT_TRUE(drawer);
        ASSERT_FALSE(bed.ScreensHearInput());
        c.end(bed, drawer);
        EXPECT_TRUE(bed.ScreensHearInput());
        EXPECT_FALSE(bed.State().IsToolDragged());
        if (!drawer) {
            EXPECT_TRUE(bed.Board().HeldCells().empty());
        }
    }
}

}  // namespace
}  // namespace Ombrion
