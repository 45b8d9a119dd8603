#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/field/CellDrawerTimer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/rules/CellPosition.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

class FieldDrawer;

// One symbol on the board, drawn in the look its marks choose: plain,
// hovered, selected, selected and hovered. The swap and move drawers rewrite
// its cell and draw offset; a removal detaches it from its cell and then
// removes it. The stone shakes now and then, in step with the other stones.
//
// Stone settings, from the board screen's "Properties": "StoneShakeDuration"
// (1 s, out and back), "MaxStoneShakeRotation" (20) and "MaxStoneShakeShift" (5).
class CellDrawerBall : public CellDrawerSymbol {
public:
    // Symbol 0 makes a ball without images, which draws nothing. Throws the
    // invalid-argument error for another symbol the screen has no images of.
    CellDrawerBall(const CellPosition& position, const kol::RefCounterPtr<FieldDrawContext>& context,
                   SymbolCode symbol);

    // kNoCellPosition once detached.
    CellPosition GetCellPosition() const override;
    // False once removed.
    bool Update(float dt) override;
    void Draw() override;
    void OnTimelineEvent(const std::string& name) override;
    // The plain look.
    kol::RefCounterPtr<kol::CapableGraphic> GetSymbolImage() const override { return images_[0]; }

    // The cell the ball belongs to, detached or not.
    const CellPosition& GetBallPosition() const { return position_; }
    void SetCellPosition(const CellPosition& position) { position_ = position; }
    SymbolCode GetSymbol() const { return symbol_; }

    // In cells, added to the cell position where the ball is drawn.
    const kol::FloatPoint& GetDrawOffset() const { return drawOffset_; }
    void SetDrawOffset(const kol::FloatPoint& offset) { drawOffset_ = offset; }
    // Time the last finished move did not use, until the ball's next update.
    float GetLeftoverTime() const { return leftoverTime_; }
    void SetLeftoverTime(float seconds) { leftoverTime_ = seconds; }

    // Cleared at every update while the ball's cell is busy or missing.
    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }
    bool IsHovered() const { return hovered_; }
    void SetHovered(bool hovered) { hovered_ = hovered; }

    bool IsRemoved() const { return removed_; }
    void SetRemoved() { removed_ = true; }
    bool IsDetached() const { return detached_; }
    void SetDetached() { detached_ = true; }

    // The look the marks choose: 2 x selected + hovered.
    int GetLookIndex() const { return (selected_ ? 2 : 0) + (hovered_ ? 1 : 0); }
    const BallImages& GetImages() const { return images_; }
    bool IsShaking() const { return shake_.shaking; }

private:
    struct StoneShake {
        bool shaking = false;
        float duration = 1.0f;
        float elapsed = 0.0f;
        // +1 going out, -1 coming back.
        float direction = 1.0f;
        float maxRotation = 20.0f;
        float rotationRate = 0.0f;
        float maxShift = 5.0f;
        float shiftXRate = 0.0f;
        float shiftYRate = 0.0f;
    };

    void ClearMarksOnBusyCell();
    void StartShake();
    // Turns the image and sets the shift for this frame of a shake.
    void ApplyShake(kol::CapableGraphic& image, float dt);
    // At the centre of the ball's cell, moved by the draw offset and the shake's shift.
    void PlaceImage(kol::Sprite& image) const;

    CellPosition position_;
    SymbolCode symbol_;
    BallImages images_;
    bool removed_ = false;
    bool detached_ = false;
    bool selected_ = false;
    bool hovered_ = false;
    kol::FloatPoint drawOffset_;
    float leftoverTime_ = 0.0f;
    StoneShake shake_;
    // In pixels, for this frame.
    kol::FloatPoint shakeShift_;
    TimerSubscription shakeTimer_;
};

// The ball standing at the position, in the ball layer; false when none does.
bool FindBallDrawer(const FieldDrawer& field, const CellPosition& position,
                    kol::RefCounterPtr<CellDrawerBall>& out);

}  // namespace Ombrion
