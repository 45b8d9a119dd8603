#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/CadiSoundEventSink.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldProjection.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/tests/MatchScreenTestBed.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion::testing {

// The names of the sound events that start, in order.
class SoundRecorder : public kol::CadiSoundEventSink {
public:
    void OnCadiSoundStarted(kol::CadiSound* sound) override { started.push_back(sound->GetEventName()); }
    void OnCadiSoundStopped(kol::CadiSound* /*sound*/) override {}

    std::vector<std::string> started;
};

// What the match screen tells its listeners about selections and moves, one text per event.
class SelectionEvents : public MatchScreenEventSink {
public:
    void OnCellSelected(MatchResourceScreen& /*sender*/, const CellPosition& cell) override {
        events.push_back("selected " + cell.ToString());
    }
    void OnSelectionCleared(MatchResourceScreen& /*sender*/, const CellPosition& clicked) override {
        events.push_back("cleared " + clicked.ToString());
    }
    void OnMoveHint(MatchResourceScreen& /*sender*/, const CellPositionPair& move) override {
        moveHints.push_back(move.from.ToString() + " > " + move.to.ToString());
    }

    std::vector<std::string> events;
    std::vector<std::string> moveHints;
};

// An interface object over part of the window: it claims the mouse's hit
// test wherever the pointer lies in its window rectangle.
class InterfaceObjectStandIn : public kol::MouseInputEventSink {
public:
    void OnMouseHitTest(kol::MouseInputEventSource* /*sender*/, kol::MouseInputEvent& event) override {
        if (event.x >= area.left && event.x < area.right && event.y >= area.top && event.y < area.bottom) {
            event.ClaimHit({1, 0, 0}, "Panel", "TPanel");
        }
    }

    kol::IntRect area{0, 0, 0, 0};
};

// A match screen over a painted board of 4 x 4 real cells (x and y from 1),
// active, so that the window's input reaches it, with the board's sound events (silent) and "HelpTime" 0.5 s.
// The one possible move of the board is (2, 1) with (2, 2), which lines up three D; the A at (4, 4) is
// chained.
class MatchScreenControllerTestBed {
public:
    static constexpr float kHelpTime = 0.5f;
    static inline const std::vector<std::string> kBoard{"BDBC", "CADD", "DCAD", "DBCa"};

    MatchScreenControllerTestBed() : bed_("", "<HelpTime>" + std::to_string(kHelpTime) + "</HelpTime>") {
        WriteSoundEvents();
    }
    ~MatchScreenControllerTestBed() {
        subscriptions_.clear();
        screen_.Reset();
    }
    MatchScreenControllerTestBed(const MatchScreenControllerTestBed&) = delete;
    MatchScreenControllerTestBed& operator=(const MatchScreenControllerTestBed&) = delete;

    // A new screen over the board, painted with the rows (kBoard unless given).
    MatchScreen& MakeScreen(const std::vector<std::string>& rows = kBoard) {
        subscriptions_.clear();
        screen_.Reset();
        random_.Seed(kol::RandomGenerator::kStartSeed);
        logic_ = kol::MakeRef<MatchLogic>(MakePlayingField(4, 4), true, true, kTestTuning, random_);
        Paint(logic_->GetField(), rows);
        screen_ = bed_.MakeScreen(logic_);
        screen_->SetActive(true);
        logicEvents = RecordingSink();
        screenEvents = SelectionEvents();
        sounds = SoundRecorder();
        subscriptions_.emplace_back(*logic_, &logicEvents);
        subscriptions_.emplace_back(screen_->GetMatchScreenEvents(), &screenEvents);
        subscriptions_.emplace_back(GetContext().GetSoundEngine(), &sounds);
        return *screen_;
    }

    MatchScreen& GetScreen() const { return *screen_; }
    MatchLogic& GetLogic() const { return *logic_; }
    kol::GameContext& GetContext() const { return bed_.GetBed().GetContext(); }
    kol::Window& GetWindow() const { return *GetContext().GetWindow(); }
    kol::MouseInputEventSource& GetMouse() const { return GetWindow().GetInput().GetMouse(); }
    Cell& CellAt(const CellPosition& position) const { return *logic_->GetField().GetCellAt(position); }

    // The window pixel of a point of the board (in cells).
    kol::WindowPoint WindowPointOf(const kol::FloatPoint& boardPoint) const {
        const kol::FloatPoint world = screen_->GetFieldDrawContext().CellToScreen(boardPoint);
        return kol::MapWorldToWindow(world, screen_->GetWorldProjection()->GetMapping(GetWindow()));
    }
    kol::WindowPoint CentreOf(const CellPosition& cell) const {
        return WindowPointOf({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
    }
    // The window rectangle of a cell.
    kol::IntRect WindowRectOf(const CellPosition& cell) const {
        const kol::WindowPoint topLeft =
            WindowPointOf({static_cast<float>(cell.x), static_cast<float>(cell.y)});
        const kol::WindowPoint bottomRight =
            WindowPointOf({static_cast<float>(cell.x + 1), static_cast<float>(cell.y + 1)});
        return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }

    // The ball drawn at the cell; fails the test when there is none.
    CellDrawerBall& BallAt(const CellPosition& cell) const {
        kol::RefCounterPtr<CellDrawerBall> ball;
        EXPECT_TRUE(FindBallDrawer(screen_->GetFieldDrawer(), cell, ball)) << cell.ToString();
        return *ball;
    }
    // The cells whose balls carry the selected, or else the hovered, mark; cells without a ball are left out.
    std::vector<std::string> MarkedBalls(bool selected) const {
        std::vector<std::string> marked;
        for (int32_t y = 1; y <= 4; ++y) {
            for (int32_t x = 1; x <= 4; ++x) {
                kol::RefCounterPtr<CellDrawerBall> ball;
                if (!FindBallDrawer(screen_->GetFieldDrawer(), {x, y}, ball)) {
                    continue;
                }
                if (selected ? ball->IsSelected() : ball->IsHovered()) {
                    marked.push_back(CellPosition{x, y}.ToString());
                }
            }
        }
        return marked;
    }
    // The swaps the logic reported.
    std::vector<std::string> Swaps() const { return Select(logicEvents.events, "Swap"); }

    RecordingSink logicEvents;
    SelectionEvents screenEvents;
    SoundRecorder sounds;

private:
    // The board's events without files: each plays a silent sound, which is
    // all the recorder needs.
    void WriteSoundEvents() const {
        std::vector<std::string> names{"symbol_select", "joker_appear", "dead_chain"};
        for (int size = 3; size <= 6; ++size) {
            for (int level = 1; level <= 6; ++level) {
                names.push_back("dead_combo" + std::to_string(size) + "_" + std::to_string(level));
            }
        }
        std::string events;
        for (const std::string& name : names) {
            events += "<" + name + "><Volume>1</Volume></" + name + ">";
        }
        bed_.GetBed().GetEnvironment().GetData().WriteGameData("xml/sfx.xml", "<sfx>" + events + "</sfx>");
        kol::ResourceLoader::GetInstance()->ClearCache();
        kol::CadiSoundEngine& engine = GetContext().GetSoundEngine();
        engine.GetLibrary() =
            kol::CadiSoundLibrary(kol::RefCounterPtr<kol::AudioFactory>(&engine.GetLibrary().GetFactory()));
    }

    MatchScreenTestBed bed_;
    // The board's own generator: the symbols that refill it do not depend on
    // what else draws random numbers.
    kol::RandomGenerator random_;
    kol::RefCounterPtr<MatchLogic> logic_;
    kol::RefCounterPtr<MatchScreen> screen_;
    std::vector<kol::EventSubscription> subscriptions_;
};

}  // namespace Ombrion::testing
