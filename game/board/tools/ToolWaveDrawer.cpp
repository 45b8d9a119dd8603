/*
 * Runs the Wave tool. The constructor builds the sweeping waves, picks an even number of movable
 * symbol cells at random, holds them and plays the tool's sound. Update turns the growing progress
 * into a number of exchanged pairs and advances every wave; Draw draws only the waves. An exchange
 * releases both cells, swaps their symbols and fires OnSwapDone as a completed swap.
 */
#include "game/board/tools/ToolWaveDrawer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/base/Random.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/GameContext.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolStrike.h"
#include "game/rules/CellTest.h"
#include "game/rules/MatchList.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

namespace {

// Places the first count cells at random: each place in turn takes one of
// the cells not yet placed.
void ChooseRandomCells(std::vector<CellPosition>& cells, size_t count) {
    // A partial Fisher-Yates shuffle: with 5 cells, place 0 swaps with one of indices 0 to 4 and
    // place 1 with one of 1 to 4. CountToExchange keeps count within the size, so the divisor
    // stays positive.
    for (size_t place = 0; place < count; ++place) {
        const size_t other = place + static_cast<size_t>(kol::Random()) % (cells.size() - place);
        std::swap(cells[place], cells[other]);
    }
    cells.resize(count);
}

std::vector<std::string> WaveNames(bool upgraded) {
    std::vector<std::string> names = {"NormalWaveFront", "NormalWaveBack"};
    if (upgraded) {
        names.insert(names.end(), {"UpgradeWaveFront", "UpgradeWaveBack"});
    }
    return names;
}

}  // namespace

std::vector<CellPosition> ToolWaveDrawer::FindMovableSymbols(const Field& field) {
    std::vector<CellPosition> cells;
    for (int32_t x = 0; x < field.GetWidth(); ++x) {
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            const Cell* cell = field.FindCellIf({x, y}, CellTestTile());
            if (cell != nullptr && cell->IsMovable() && cell->symbol != Symbol::Stone) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

// With 7 movable symbols, normal gives 3, which is odd, and 4 fits, so 4; upgraded gives 7, and 8
// does not fit, so 6. With 1 movable symbol, normal gives 0.
size_t ToolWaveDrawer::CountToExchange(size_t movable, bool upgraded) {
    size_t count = upgraded ? movable : movable / 2;
    if (count % 2 != 0) {
        count = count + 1 <= movable ? count + 1 : count - 1;
    }
    return count;
}

kol::RefCounterPtr<ToolWaveDrawer> ToolWaveDrawer::Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                          bool upgraded) {
    return kol::MakeRef<ToolWaveDrawer>(context, upgraded);
}

ToolWaveDrawer::ToolWaveDrawer(const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded)
    : CellDrawer(context), upgraded_(upgraded) {
    const kol::RefCounterPtr<kol::SettingsNode> settings = kol::GetSettings(kSettingsPath);
    MatchResourceScreen& screen = context->GetScreen();
    // The waves first: a setting they lack refuses the tool before a cell is held.
    speed_ = settings->GetFloat("SpeedMultiplier", kDefaultSpeed);
    for (const std::string& name : WaveNames(upgraded)) {
        waves_.push_back(kol::MakeRef<SweepingWave>(screen, *settings, *settings->GetChildRequired(name)));
    }
    cells_ = FindMovableSymbols(context->GetField());
    ChooseRandomCells(cells_, CountToExchange(cells_.size(), upgraded));
    for (const CellPosition& cell : cells_) {
        HoldCell(cell);
    }
    screen.GetContext().GetSoundEngine().Play(ToolSoundName("tool_7_", upgraded));
}

bool ToolWaveDrawer::Update(float dt) {
    progress_ += speed_ * dt;
    // Pairs fall due in proportion to progress, all of them at 0.5: with 4 cells, speed 0.3 and 1
    // second, progress 0.3 gives due 2.4, target 2 and one pair.
    const float due = progress_ * 2.0f * static_cast<float>(cells_.size());
    const size_t target = due >= static_cast<float>(cells_.size()) ? cells_.size() : static_cast<size_t>(due);
    // exchanged_ stays even and the cell count is even, so the last pair never reads past cells_.
    while (exchanged_ < target) {
        ExchangeNextPair();
    }
    bool alive = exchanged_ < cells_.size();
    for (const kol::RefCounterPtr<SweepingWave>& wave : waves_) {
        // The wave is updated before the or, so every wave advances even once alive is already
        // true.
        alive = wave->Update(dt) || alive;
    }
    return alive;
}

void ToolWaveDrawer::ExchangeNextPair() {
    MatchLogic& logic = GetContext()->GetMatchLogic();
    const CellPosition from = cells_[exchanged_];
    const CellPosition to = cells_[exchanged_ + 1];
    exchanged_ += 2;
    Cell& a = *logic.GetField().GetCellAt(from);
    Cell& b = *logic.GetField().GetCellAt(to);
    ReleaseCell(a);
    ReleaseCell(b);
    std::swap(a.symbol, b.symbol);
    b.ClearFlag(CellFlag::Matched);
    // noMatches lives on the stack, so the SwapResult's pointer to it holds only during Fire.
    const MatchList noMatches(logic.GetField());
    logic.Fire(&MatchLogicEventSink::OnSwapDone, logic, SwapResult{from, to, &noMatches});
}

void ToolWaveDrawer::Draw() {
    for (const kol::RefCounterPtr<SweepingWave>& wave : waves_) {
        wave->Draw();
    }
}

}  // namespace Ombrion
