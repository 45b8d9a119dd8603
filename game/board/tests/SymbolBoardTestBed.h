#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/ResourceLoader.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/tests/BallTestBed.h"
#include "game/board/tests/BoardTestBed.h"
#include "game/rules/MatchLogicEventSink.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion::testing {

using Cells = std::set<CellPosition>;

// A line of the board from y = 1: "." plain symbol 100, "o" plain symbol 101,
// "_" empty, "S" the stone 403, "4" and "5" the jokers, "B" a building stone,
// "L" a chained 100, "H" a 100 held by another animation, "M" a 100 marked as
// matched, "T" a 100 on a tile.
using Board = std::vector<std::string>;

// The rules' events that the board view causes.
class BoardEvents : public MatchLogicEventSink {
public:
    void OnSymbolDestroyed(MatchLogic& /*logic*/, const DestroyedSymbol& destroyed) override {
        destroyedAt.push_back({destroyed.x, destroyed.y});
        destroyedSymbols.push_back(destroyed.symbol);
    }
    void OnJokerRunHit(MatchLogic& /*logic*/, SymbolCode symbol) override { hits.push_back(symbol); }

    std::vector<CellPosition> destroyedAt;
    std::vector<SymbolCode> destroyedSymbols;
    std::vector<SymbolCode> hits;
};

// "fx/trail.ptc": one emitter "Trail" that emits for a second, its particles
// living a tenth of a second.
inline void WriteTrailEffect(const kol::testing::DataFolder& data) {
    host::particles::PtcFolder root;
    root.entries = {kol::testing::EmitterEntry(
        "Trail",
        kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.1f, {255, 255, 255, 255}), 1.0f))};
    data.WriteGameData("fx/trail.ptc", host::particles::WritePtcFile(root));
}

// Settles the board from inside the rules' report of a destroyed symbol, as a
// listener may: a strike's settle guard must keep the board as it is.
class SettleOnDestroy : public MatchLogicEventSink {
public:
    void OnSymbolDestroyed(MatchLogic& logic, const DestroyedSymbol& destroyed) override {
        logic.Settle();
        symbolsAfterSettle.push_back(logic.GetField().GetCell({destroyed.x, destroyed.y})->symbol);
    }

    std::vector<SymbolCode> symbolsAfterSettle;
};

// A board of 5 x 5 real cells (1 to 5 in each direction) whose symbols the
// test writes, on a screen with the images of the symbols 100, 101, the
// bonus symbol 300 (the last in play), the jokers and the stone, and the
// changes' animations (the joker's and the bonus swallow's) and the tools' blast
// wave, of four frames of 0.125 s.
class SymbolBoardTestBed {
public:
    // The data writer adds the files the screen keys need before the screen is
    // made; the project keys are further project settings ("<Game>...</Game>").
    explicit SymbolBoardTestBed(const std::string& properties = "", const std::string& screenKeys = "",
                                const std::function<void(const kol::testing::DataFolder&)>& writeData = {},
                                const std::string& projectKeys = "") {
        board_.WriteAtlas(BoardTestBed::kSymbolAtlas, {{"symbol_1", 4},
                                                       {"symbol_2", 3},
                                                       {"bonus_1", 6},
                                                       {"symbol_joker_1", 7},
                                                       {"symbol_joker_2", 8},
                                                       {"stone", 9}});
        const kol::testing::DataFolder& data = board_.GetBed().GetEnvironment().GetData();
        data.WriteGameData("xml/animations.xml",
                           std::string("<Animations><Match><ScreenName>") +
                               FieldDrawContext::kAnimationsName + "</ScreenName>" +
                               FadeAnimation("joker_M5_disappear", 4) + FadeAnimation("joker_M5_appear", 4) +
                               FadeAnimation("bonus_swallow_disappear", 4) +
                               FadeAnimation("bonus_swallow_appear", 4) +
                               FadeAnimation("bonus_1_blastwave", 4) + "</Match></Animations>");
        WriteTrailEffect(data);
        if (writeData) {
            writeData(data);
        }
        kol::ResourceLoader::GetInstance()->ClearCache();
        board_.WriteMatchScreen("<CellSize>40,30</CellSize>" + properties,
                                "<Ids>1</Ids><Source>gfx/board/borders</Source>", screenKeys, projectKeys);
        parts_ = std::make_unique<BoardParts>(board_, MakeMatchLogic(5, 5));
        subscription_ = kol::EventSubscription(*parts_->logic, &events_);
    }

    // Writes the board and puts a ball on every symbol of 100 or more.
    void SetBoard(const Board& rows) {
        for (int32_t y = 1; y <= 5; ++y) {
            for (int32_t x = 1; x <= 5; ++x) {
                SetCell({x, y}, rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)]);
            }
        }
    }

    Cell& CellAt(const CellPosition& position) const {
        return *parts_->logic->GetField().GetCellAt(position);
    }
    // The cells held by anyone.
    Cells HeldCells() const {
        Cells held;
        for (int32_t y = 0; y < parts_->logic->GetField().GetHeight(); ++y) {
            for (int32_t x = 0; x < parts_->logic->GetField().GetWidth(); ++x) {
                if (const Cell* cell = parts_->logic->GetField().GetCell({x, y}); cell && cell->IsHeld()) {
                    held.insert({x, y});
                }
            }
        }
        return held;
    }

    const kol::RefCounterPtr<FieldDrawContext>& Context() const { return parts_->context; }
    FieldDrawer& Field() const { return *parts_->drawer; }
    MatchLogic& Logic() const { return *parts_->logic; }
    BoardEvents& Events() { return events_; }

private:
    void SetCell(const CellPosition& position, char code) {
        Cell& cell = CellAt(position);
        cell.symbol = 100;
        cell.lock = 0;
        cell.tile = 0;
        cell.flags = 0;
        switch (code) {
            case '_':
                cell.symbol = Symbol::Empty;
                break;
            case 'o':
                cell.symbol = 101;
                break;
            case 'S':
                cell.symbol = Symbol::Stone;
                break;
            case '4':
                cell.symbol = Symbol::JokerM4;
                break;
            case '5':
                cell.symbol = Symbol::JokerM5;
                break;
            case 'B':
                cell.symbol = Symbol::BuildingStone;
                break;
            case 'L':
                cell.lock = 1;
                break;
            case 'H':
                parts_->logic->HoldCell(position);
                break;
            case 'M':
                cell.SetFlag(CellFlag::Matched);
                break;
            case 'T':
                cell.tile = 1;
                break;
            default:
                break;
        }
        if (IsSymbol(cell.symbol)) {
            parts_->drawer->Add(kol::MakeRef<CellDrawerBall>(position, parts_->context, cell.symbol),
                                CellDrawerSymbol::kFieldLayer);
        }
    }

    BoardTestBed board_;
    std::unique_ptr<BoardParts> parts_;
    BoardEvents events_;
    kol::EventSubscription subscription_;
};

}  // namespace Ombrion::testing
