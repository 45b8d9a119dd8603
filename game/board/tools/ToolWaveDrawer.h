#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/tools/SweepingWave.h"
#include "game/rules/CellPosition.h"
#include "game/rules/Field.h"

namespace Ombrion {

// The Wave tool: waves sweep across the screen while random pairs of the
// board's movable symbols change places, half of them (rounded down to an
// even count, or up when there is one to spare) for the normal tool and all
// of them (rounded down to an even count) for the upgraded one.
//
// Every chosen cell is held from the drop; as the drawer's progress grows
// ("SpeedMultiplier" a second, default 0.3) the pairs go in order, all of
// them by progress 0.5: each pair is given back, its symbols change places
// and the exchange is reported as a completed swap, so that the board
// animates it as a swap and the match rules remove what it lines up.
//
// Settings, "project/Game/Tools/Wave": "SpeedMultiplier", "StartPos",
// "EndPos" and the waves' elements "NormalWaveFront", "NormalWaveBack" and,
// for the upgraded tool, "UpgradeWaveFront", "UpgradeWaveBack" (SweepingWave.h).
// Sounds: "tool_7_normal", "tool_7_upgrade".
class ToolWaveDrawer : public CellDrawer {
public:
    static constexpr int kFieldLayer = 7;
    static constexpr const char* kSettingsPath = "project/Game/Tools/Wave";
    static constexpr float kDefaultSpeed = 0.3f;

    // The tool needs no target: it always runs.
    static kol::RefCounterPtr<ToolWaveDrawer> Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                     bool upgraded);

    // Throws when a wave's element or a setting it requires is missing, or
    // the screen lacks the wave's image or emitters.
    ToolWaveDrawer(const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded);

    // False once every pair has been exchanged and every wave has ended.
    bool Update(float dt) override;
    void Draw() override;

    // The cells to exchange, taken in pairs (0 with 1, 2 with 3, ...).
    const std::vector<CellPosition>& GetCells() const { return cells_; }
    // The number of listed cells already exchanged.
    size_t GetExchanged() const { return exchanged_; }
    float GetProgress() const { return progress_; }
    const std::vector<kol::RefCounterPtr<SweepingWave>>& GetWaves() const { return waves_; }

    // The free movable symbols of the board but the stone 403, column by column.
    static std::vector<CellPosition> FindMovableSymbols(const Field& field);
    // How many of n movable symbols the tool exchanges: n or n / 2, made even.
    static size_t CountToExchange(size_t movable, bool upgraded);

private:
    void ExchangeNextPair();

    bool upgraded_ = false;
    std::vector<CellPosition> cells_;
    float progress_ = 0.0f;
    float speed_ = kDefaultSpeed;
    size_t exchanged_ = 0;
    std::vector<kol::RefCounterPtr<SweepingWave>> waves_;
};

}  // namespace Ombrion
