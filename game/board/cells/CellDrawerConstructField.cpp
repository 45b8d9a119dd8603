/*
 * Runs the board's build-up or take-down. At construction it reads the settings, then gives each
 * cell that passes the tile test a record with up to two timeline animations and randomly drawn
 * start times. Each Update advances every record against one shared elapsed time. A record is
 * erased once its animations are through; at that point its chain is shown and its appearing mark
 * cleared. When no record is left, it releases held cells, stops the sound and fires
 * OnFieldAnimationDone, and every later Update returns false. Settings are read before records are
 * built, because appear_ and the animation choices decide which image each animation moves.
 */
#include "game/board/cells/CellDrawerConstructField.h"

#include "engine/core/base/Random.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/ui/KeyFrameKinds.h"
#include "engine/ui/TimelineObject.h"
#include "game/board/cells/CellDrawerChain.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/cells/CellTimelineEffect.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/FindCellDrawerAt.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/rules/CellTest.h"

namespace Ombrion {

namespace {

// Random() divided by the generator's kMax; while Random() stays within 0 to kMax, this lies
// between 0 and 1.
float DrawFraction() {
    return static_cast<float>(kol::Random()) / static_cast<float>(kol::RandomGenerator::kMax);
}

// A missing animation counts as zero seconds long when the start windows are computed.
float DurationOf(const kol::RefCounterPtr<kol::TimelineAnimation>& animation) {
    return animation ? animation->GetDuration() : 0.0f;
}

// A missing animation counts as already through, so nothing ever waits on it.
bool IsThrough(const kol::RefCounterPtr<kol::TimelineAnimation>& animation) {
    return !animation || animation->IsFinished();
}

// A finished animation is left alone; a running one moves by dt scaled by its own speed factor.
void Advance(kol::TimelineAnimation& animation, float dt) {
    if (!animation.IsFinished()) {
        animation.Update(dt * animation.GetSpeedFactor());
    }
}

// The middle of the cell in cell units: cell (2, 3) gives (2.5, 3.5).
kol::FloatPoint CellCentre(const CellPosition& cell) {
    return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f};
}

}  // namespace

CellDrawerConstructField::CellDrawerConstructField(const CellPositionSet& withoutFirst,
                                                   const CellPositionSet& withoutSecond,
                                                   const kol::RefCounterPtr<FieldDrawContext>& context,
                                                   int32_t kind,
                                                   const kol::RefCounterPtr<kol::SettingsNode>& settings,
                                                   bool showChains)
    : CellDrawer(context), kind_(kind), showChains_(showChains) {
    ReadSettings(settings);
    BuildRecords(withoutFirst, withoutSecond);
}

// Delegates with empty exclusion sets, so every real cell gets both animations, and with
// showChains false, so chains wait for FinishRecord.
CellDrawerConstructField::CellDrawerConstructField(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                   int32_t kind,
                                                   const kol::RefCounterPtr<kol::SettingsNode>& settings)
    : CellDrawerConstructField({}, {}, context, kind, settings, false) {}

// Records still alive at destruction may have a symbol that never arrived; clearing their marks
// keeps those cells from staying unselectable.
CellDrawerConstructField::~CellDrawerConstructField() {
    for (const CellRecord& record : records_) {
        if (record.second) {
            SetAppearingMark(record.cell, false);
        }
    }
}

void CellDrawerConstructField::ReadSettings(const kol::RefCounterPtr<kol::SettingsNode>& settings) {
    // Null settings keep the member defaults: zero duration, appearing, full windows, no sound, no
    // named animations.
    if (!settings) {
        return;
    }
    duration_ = settings->GetFloat("Duration", 0.0f);
    appear_ = settings->GetBool("Appear", true);
    percents_.firstStart = settings->GetFloat("FirstStartPercent", 0.0f);
    percents_.firstEnd = settings->GetFloat("FirstEndPercent", 1.0f);
    percents_.secondStart = settings->GetFloat("SecondStartPercent", 0.0f);
    percents_.secondEnd = settings->GetFloat("SecondEndPercent", 1.0f);
    sound_ = settings->GetString("Sound");
    firstChoice_ = FieldBuildUpAnimationChoice::Parse(settings->GetString("FirstAnimation"));
    secondChoice_ = FieldBuildUpAnimationChoice::Parse(settings->GetString("SecondAnimation"));
}

void CellDrawerConstructField::BuildRecords(const CellPositionSet& withoutFirst,
                                            const CellPositionSet& withoutSecond) {
    const Field& field = GetContext()->GetField();
    // Only cells that pass this tile test get a record; all other cells are skipped.
    const CellTestTile real;
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const CellPosition position{x, y};
            const Cell* cell = field.GetCellAt(position);
            if (cell == nullptr || !real.Test(*cell, field)) {
                continue;
            }
            // In a take-down, two hits break both levels a chain can have, so no chain is left
            // over the disappearing cell.
            if (!appear_) {
                kol::RefCounterPtr<CellDrawerChain> chain;
                if (FindCellDrawerAt(GetContext()->GetFieldDrawer(), position, chain)) {
                    chain->Hit();
                    chain->Hit();
                }
            }
            // A cell in withoutFirst or withoutSecond gets no animation of that kind; its slot
            // stays null and counts as through.
            records_.push_back(
                BuildRecord(position, !withoutFirst.contains(position), !withoutSecond.contains(position)));
            // The appearing mark is set only while a second animation is pending. Without one, a
            // build-up with showChains shows the chain now, since nothing will be waited for.
            if (records_.back().second) {
                SetAppearingMark(position, true);
            } else if (appear_ && showChains_) {
                ShowChain(position);
            }
        }
    }
    // A minigame board is held cell by cell; FinishAnimation releases these holds.
    if (field.IsMinigame()) {
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            for (int32_t x = 0; x < field.GetWidth(); ++x) {
                HoldCell({x, y});
            }
        }
    }
}

CellDrawerConstructField::CellRecord CellDrawerConstructField::BuildRecord(const CellPosition& cell,
                                                                           bool withFirst,
                                                                           bool withSecond) const {
    CellRecord record;
    record.cell = cell;
    // When appearing, the first animation moves the tile's image and the second the symbol's; a
    // take-down swaps them, so the symbol goes first.
    if (withFirst) {
        record.first =
            BuildAnimation(cell, appear_ ? FindTileImage(cell) : FindSymbolImage(cell), firstChoice_);
    }
    if (withSecond) {
        record.second =
            BuildAnimation(cell, appear_ ? FindSymbolImage(cell) : FindTileImage(cell), secondChoice_);
    }
    // If either choice is independent, the second animation may start at its own time without
    // waiting for the first to end.
    record.independent = firstChoice_.independent || secondChoice_.independent;
    // Starts are drawn last, because the timing depends on the durations of both built animations.
    DrawStarts(record);
    return record;
}

kol::RefCounterPtr<kol::TimelineAnimation> CellDrawerConstructField::BuildAnimation(
    const CellPosition& cell, const kol::RefCounterPtr<kol::CapableGraphic>& graphic,
    const FieldBuildUpAnimationChoice& choice) const {
    kol::RefCounterPtr<kol::TimelineAnimation> animation;
    // No tile or symbol drawer at the cell, or no animation name, yields a null animation, which
    // the record treats as done.
    if (!graphic || choice.name.empty()) {
        return animation;
    }
    const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(graphic, &GetContext()->GetScreen());
    kol::RefCounterPtr<kol::TimelineEffect> effect;
    if (!choice.withoutEffect) {
        effect = kol::MakeRef<CellTimelineEffect>(GetContext(), sprite);
    }
    // The start is only repositioned when the named animation was created from the library.
    if (sprite->CreateAnimation(GetContext()->GetAnimationLibrary(), choice.name, effect, animation)) {
        PlaceStart(*animation, cell, choice);
    }
    return animation;
}

// Moves the animation's first position key frame, so that the graphic starts
// from the middle of the field or from above it.
void CellDrawerConstructField::PlaceStart(kol::TimelineAnimation& animation, const CellPosition& cell,
                                          const FieldBuildUpAnimationChoice& choice) const {
    if (!choice.fromCentre && !choice.verticalZigzag) {
        return;
    }
    const FieldDrawContext& context = *GetContext();
    kol::FloatPoint start;
    // fromCentre wins over verticalZigzag. The start is the offset from this cell's centre to the
    // board's centre cell on screen: centre at (300, 300) and this cell at (100, 300) give (200,
    // 0).
    if (choice.fromCentre) {
        const kol::FloatPoint centre = context.CellToScreen(CellCentre(GetCentreCell()));
        const kol::FloatPoint here = context.CellToScreen(CellCentre(cell));
        start = {centre.x - here.x, centre.y - here.y};
    } else {
        const Field& field = context.GetField();
        // Negative y lifts the start by VerticalZigzagLift cells times the cell height.
        start = {0.0f,
                 -VerticalZigzagLift(cell, field.GetWidth(), field.GetHeight()) * context.GetCellSize().y};
    }
    // Only the first object animation that has position key frames is changed; the loop returns
    // right after it.
    for (const kol::RefCounterPtr<kol::TimelineObjectAnimation>& objectAnimation :
         animation.GetObjectAnimations()) {
        const kol::KeyFrameVector& track = objectAnimation->GetTrack(kol::kPositionTrack);
        if (track.empty()) {
            continue;
        }
        auto& first = static_cast<kol::PositionKeyFrame&>(*track.front());
        first.SetValue(start);
        first.NotifyChanged();
        return;
    }
}

void CellDrawerConstructField::DrawStarts(CellRecord& record) const {
    // Each animation gets its own random fraction of its window, so cells start scattered over the
    // build-up.
    const FieldBuildUpTiming timing = FieldBuildUpTiming::Compute(
        duration_, percents_, DurationOf(record.first), DurationOf(record.second));
    const float firstFraction = DrawFraction();
    const float secondFraction = DrawFraction();
    record.firstStart = timing.FirstStart(firstFraction);
    record.secondStart = timing.SecondStart(secondFraction);
    // The centre cell, where from-centre graphics set out, gets the earliest starts instead of
    // random ones.
    if (record.cell != GetCentreCell()) {
        return;
    }
    if (firstChoice_.fromCentre || secondChoice_.fromCentre) {
        record.firstStart = timing.firstEarliest;
    }
    if (secondChoice_.fromCentre) {
        record.secondStart = timing.secondEarliest;
    }
}

kol::RefCounterPtr<kol::CapableGraphic> CellDrawerConstructField::FindTileImage(
    const CellPosition& cell) const {
    kol::RefCounterPtr<CellDrawerTile> tile;
    // Null when no tile drawer is at the cell; otherwise the tile drawer's own image is wrapped,
    // not copied.
    if (!FindCellDrawerAt(GetContext()->GetFieldDrawer(), cell, tile)) {
        return nullptr;
    }
    return kol::RefCounterPtr<kol::CapableGraphic>(&tile->GetImage());
}

kol::RefCounterPtr<kol::CapableGraphic> CellDrawerConstructField::FindSymbolImage(
    const CellPosition& cell) const {
    kol::RefCounterPtr<CellDrawerSymbol> symbol;
    if (!FindCellDrawerAt(GetContext()->GetFieldDrawer(), cell, symbol)) {
        return nullptr;
    }
    return symbol->GetSymbolImage();
}

CellPosition CellDrawerConstructField::GetCentreCell() const {
    const Field& field = GetContext()->GetField();
    // Integer halves: a 7 by 8 field gives centre cell (3, 4).
    return {field.GetWidth() / 2, field.GetHeight() / 2};
}

bool CellDrawerConstructField::Update(float dt) {
    if (done_) {
        return false;
    }
    // The sound plays on the first update, not at construction.
    if (!started_) {
        started_ = true;
        if (!sound_.empty()) {
            GetContext()->GetScreen().GetContext().GetSoundEngine().Play(sound_);
        }
    }
    // Elapsed time grows before records advance, so start times are compared with the time
    // including this frame.
    elapsed_ += dt;
    for (auto record = records_.begin(); record != records_.end();) {
        if (!AdvanceRecord(*record, dt)) {
            ++record;
            continue;
        }
        FinishRecord(*record);
        record = records_.erase(record);
    }
    // With null settings no animation exists, so every record is through on the first update and
    // the drawer ends then.
    if (!records_.empty()) {
        return true;
    }
    FinishAnimation();
    return false;
}

// A record is through once both its animations are: the second waits for its
// start and, unless independent, for the end of the first; a missing one
// waits for nothing.
bool CellDrawerConstructField::AdvanceRecord(CellRecord& record, float dt) const {
    // Example: firstStart 0.2 and secondStart 0.5, not independent. The first runs from 0.2 s; the
    // second starts at 0.5 s or when the first ends, whichever is later.
    if (record.first && elapsed_ >= record.firstStart) {
        Advance(*record.first, dt);
    }
    if (!record.second) {
        return IsThrough(record.first);
    }
    if (elapsed_ < record.secondStart || !(record.independent || IsThrough(record.first))) {
        return false;
    }
    Advance(*record.second, dt);
    return IsThrough(record.second) && IsThrough(record.first);
}

void CellDrawerConstructField::FinishRecord(const CellRecord& record) {
    // A build-up shows the chain once its cell is built; a take-down already broke the chains in
    // BuildRecords.
    if (appear_) {
        ShowChain(record.cell);
    }
    if (record.second) {
        SetAppearingMark(record.cell, false);
    }
}

void CellDrawerConstructField::FinishAnimation() {
    // done_ is set first, so every later Update returns false without touching records.
    done_ = true;
    ReleaseHeldCells();
    if (!sound_.empty()) {
        GetContext()->GetScreen().GetContext().GetSoundEngine().StopEvent(sound_);
    }
    // Listeners get this drawer and its kind: 0 build-up, 1 solved, 2 lost.
    GetContext()->GetScreen().GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnFieldAnimationDone, *this,
                                                          kind_);
}

void CellDrawerConstructField::SetAppearingMark(const CellPosition& cell, bool on) const {
    // A position without a cell is ignored.
    Cell* found = GetContext()->GetField().GetCellAt(cell);
    if (found == nullptr) {
        return;
    }
    if (on) {
        found->SetFlag(CellFlag::Appearing);
    } else {
        found->ClearFlag(CellFlag::Appearing);
    }
}

void CellDrawerConstructField::ShowChain(const CellPosition& cell) const {
    kol::RefCounterPtr<CellDrawerChain> chain;
    // Only a cell with a chain drawer has a chain to show.
    if (FindCellDrawerAt(GetContext()->GetFieldDrawer(), cell, chain)) {
        chain->Show();
    }
}

}  // namespace Ombrion
