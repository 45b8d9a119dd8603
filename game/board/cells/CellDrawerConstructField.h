#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Graphic.h"
#include "engine/ui/TimelineAnimation.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/FieldBuildUpTiming.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The board's build-up (kind 0) or take-down (kind 1 solved, 2 lost), as its
// styler's settings section says. Every real cell gets two timeline
// animations, each starting at a random moment within its window: when
// appearing the tile's image first ("FirstAnimation"), then the symbol's
// ("SecondAnimation"); when disappearing the symbol's first, then the tile's.
// The animated images belong to the tile and symbol drawers, which draw them.
//
// A take-down breaks two chain levels of every chain at its start; a
// build-up shows each chain once its cell is built. A cell whose symbol is
// still to come carries the appearing mark, which keeps it from being
// selected; a minigame board is held whole. Once the last cell is done the
// match screen's listeners hear OnFieldAnimationDone with the kind.
//
// Settings ("Duration" D in seconds, "Appear", "FirstStartPercent",
// "FirstEndPercent", "SecondStartPercent", "SecondEndPercent" as fractions
// of D, "Sound", "FirstAnimation", "SecondAnimation"); null settings: the
// defaults, and with no animation every cell is done in the first update.
class CellDrawerConstructField : public CellDrawer {
public:
    // The cells in withoutFirst and withoutSecond get no first or second
    // animation; showChains shows a cell's chain at once when its symbol has
    // no animation to wait for.
    CellDrawerConstructField(const CellPositionSet& withoutFirst, const CellPositionSet& withoutSecond,
                             const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind,
                             const kol::RefCounterPtr<kol::SettingsNode>& settings, bool showChains);
    // No cell left out, chains shown as their cells are done.
    CellDrawerConstructField(const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind,
                             const kol::RefCounterPtr<kol::SettingsNode>& settings);
    // Clears the appearing marks of the cells not yet done.
    ~CellDrawerConstructField() override;

    bool Update(float dt) override;

    // One cell's animations and their starts, in seconds of the build-up.
    struct CellRecord {
        CellPosition cell;
        kol::RefCounterPtr<kol::TimelineAnimation> first;
        kol::RefCounterPtr<kol::TimelineAnimation> second;
        float firstStart = 0.0f;
        float secondStart = 0.0f;
        bool independent = false;
    };

    int32_t GetKind() const { return kind_; }
    bool IsAppearing() const { return appear_; }
    float GetDuration() const { return duration_; }
    // The cells not yet done, in board order.
    const std::vector<CellRecord>& GetRecords() const { return records_; }

private:
    void ReadSettings(const kol::RefCounterPtr<kol::SettingsNode>& settings);
    void BuildRecords(const CellPositionSet& withoutFirst, const CellPositionSet& withoutSecond);
    CellRecord BuildRecord(const CellPosition& cell, bool withFirst, bool withSecond) const;
    kol::RefCounterPtr<kol::TimelineAnimation> BuildAnimation(
        const CellPosition& cell, const kol::RefCounterPtr<kol::CapableGraphic>& graphic,
        const FieldBuildUpAnimationChoice& choice) const;
    void PlaceStart(kol::TimelineAnimation& animation, const CellPosition& cell,
                    const FieldBuildUpAnimationChoice& choice) const;
    void DrawStarts(CellRecord& record) const;
    kol::RefCounterPtr<kol::CapableGraphic> FindTileImage(const CellPosition& cell) const;
    kol::RefCounterPtr<kol::CapableGraphic> FindSymbolImage(const CellPosition& cell) const;
    CellPosition GetCentreCell() const;
    // True once the record's animations are through.
    bool AdvanceRecord(CellRecord& record, float dt) const;
    void FinishRecord(const CellRecord& record);
    void FinishAnimation();
    void SetAppearingMark(const CellPosition& cell, bool on) const;
    void ShowChain(const CellPosition& cell) const;

    int32_t kind_;
    bool showChains_;
    float duration_ = 0.0f;
    bool appear_ = true;
    FieldBuildUpPercents percents_;
    std::string sound_;
    FieldBuildUpAnimationChoice firstChoice_;
    FieldBuildUpAnimationChoice secondChoice_;
    float elapsed_ = 0.0f;
    bool started_ = false;
    bool done_ = false;
    std::vector<CellRecord> records_;
};

}  // namespace Ombrion
