#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/screen/MatchScreenStyler.h"
#include "game/rules/CellPosition.h"
#include "game/rules/Field.h"

namespace Ombrion {

// What the tournament's styler asks of its screen.
class TournamentStylerScreen {
public:
    virtual ~TournamentStylerScreen() = default;
    // True while the clock runs (the board has appeared, the level has not ended).
    virtual bool IsRunning() const = 0;
    // The screen's properties, below which the field animations lie.
    virtual kol::RefCounterPtr<kol::SettingsNode> GetProperties() const = 0;
    // The board being played, and the solved one still taking itself down;
    // null when there is none.
    virtual MatchScreen* GetCurrentBoard() const = 0;
    virtual MatchScreen* GetPreviousBoard() const = 0;
};

// The tournament's look of the board: the next level's board grows out of
// the solved one. Where both boards hold the same symbol on a real cell the
// new board's symbol does not appear again (nor its tile, when that is the
// same too), and the solved board leaves in place every cell that is real on
// both. The timing is the screen's sections "FieldAppears",
// "FieldSolvedDisappears" and "FieldLostDisappears".
class MatchScreenTournamentStyler : public MatchScreenStyler {
public:
    // The screen outlives the styler.
    explicit MatchScreenTournamentStyler(const TournamentStylerScreen& screen) : screen_(screen) {}

    bool IsLevelRunning() const override { return screen_.IsRunning(); }
    kol::RefCounterPtr<CellDrawer> StartFieldAnimation(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                       int32_t kind) override;
    kol::RefCounterPtr<CellDrawer> CreateFrameDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                     int32_t kind) override;

    // The cells a board of the kind leaves in place: without its first
    // animation (withoutFirst) and without its second (withoutSecond).
    struct KeptCells {
        CellPositionSet withoutFirst;
        CellPositionSet withoutSecond;
    };
    // Kind 0: the new board over the previous one; kind 1: the solved board
    // under the current one; anything else, or a missing board: nothing kept.
    static KeptCells FindKeptCells(int32_t kind, const Field& animated, const Field* other);

private:
    kol::RefCounterPtr<kol::SettingsNode> FindSection(int32_t kind) const;

    const TournamentStylerScreen& screen_;
};

}  // namespace Ombrion
