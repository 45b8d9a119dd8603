/*
 * Draws one board symbol as one of four sprites, picked by its selected and hovered marks and
 * placed at its cell's centre plus its draw offset and shake shift. Update clears the marks on a
 * held or missing cell, resets the leftover time and the shift, and runs any shake. Draw places
 * the image again right before drawing, because other drawers change the offset or marks between
 * the two calls. A stone subscribes to a shared timer, and each event starts a shake with fresh
 * random rates that swings out for half the duration and back for the other half.
 */
#include "game/board/cells/CellDrawerBall.h"

#include <algorithm>

#include "engine/core/base/Random.h"
#include "engine/core/resources/SettingsNode.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FindCellDrawerAt.h"

namespace Ombrion {

namespace {

// The name is both the timer the context shares among stones and the event name OnTimelineEvent
// checks for.
constexpr const char* kStoneShakeTimer = "StoneShake";

// The generator's range bounds the rates it can draw.
constexpr float kLargestShakeRate = 16383.0f;

// A whole number from -m to m + 1, m the truncated maximum; 0 for a maximum
// below 0.
float DrawShakeRate(float maximum) {
    // Written as a negated test so that a NaN maximum also yields 0.
    if (!(maximum >= 0.0f)) {
        return 0.0f;
    }
    // The maximum is capped first, then truncated: 5.7 gives a bound of 5.
    const int bound = static_cast<int>(std::min(maximum, kLargestShakeRate));
    // With bound 5, Random() % 12 gives 0 to 11, and subtracting 5 gives -5 to 6.
    return static_cast<float>(kol::Random() % (2 * bound + 2) - bound);
}

}  // namespace

CellDrawerBall::CellDrawerBall(const CellPosition& position,
                               const kol::RefCounterPtr<FieldDrawContext>& context, SymbolCode symbol)
    : CellDrawerSymbol(context), position_(position), symbol_(symbol) {
    // An empty symbol loads no images, so Update and Draw find a null image and place nothing.
    if (symbol_ != Symbol::Empty) {
        context->GetScreen().GetBallImages(symbol_, images_);
    }
    // Only stones read the shake settings and subscribe to the timer.
    if (symbol_ != Symbol::Stone) {
        return;
    }
    const kol::RefCounterPtr<kol::SettingsNode> properties = context->GetScreen().GetPropertiesNode();
    shake_.duration = properties->GetFloat("StoneShakeDuration", 1.0f);
    shake_.maxRotation = properties->GetFloat("MaxStoneShakeRotation", 20.0f);
    shake_.maxShift = properties->GetFloat("MaxStoneShakeShift", 5.0f);
    shakeTimer_ = TimerSubscription(context->GetTimer(kStoneShakeTimer), *this);
}

CellPosition CellDrawerBall::GetCellPosition() const {
    return detached_ ? kNoCellPosition : position_;
}

bool CellDrawerBall::Update(float dt) {
    if (removed_) {
        return false;
    }
    ClearMarksOnBusyCell();
    // Leftover time is reset on every update, so a value set by a move lasts until the next update
    // only.
    leftoverTime_ = 0.0f;
    // The shift is cleared every frame, so a ball that stopped shaking is not left displaced.
    shakeShift_ = {};
    const kol::RefCounterPtr<kol::Sprite>& image = images_[static_cast<size_t>(GetLookIndex())];
    if (!image) {
        return true;
    }
    if (shake_.shaking) {
        ApplyShake(*image, dt);
    }
    PlaceImage(*image);
    return true;
}

void CellDrawerBall::PlaceImage(kol::Sprite& image) const {
    kol::ObjectPlacement& placement = image.GetPlacement();
    placement.anchorProvider = nullptr;
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    const kol::FloatPoint centre =
        GetContext()->CellToScreen({static_cast<float>(position_.x) + drawOffset_.x + 0.5f,
                                    static_cast<float>(position_.y) + drawOffset_.y + 0.5f});
    placement.positions[0] = {centre.x + shakeShift_.x, centre.y + shakeShift_.y};
}

void CellDrawerBall::ClearMarksOnBusyCell() {
    const Cell* cell = GetContext()->GetField().GetCellAt(position_);
    if (cell == nullptr || cell->IsHeld()) {
        selected_ = false;
        hovered_ = false;
    }
}

void CellDrawerBall::ApplyShake(kol::CapableGraphic& image, float dt) {
    // Rotation accumulates: the out half adds direction times dt times rate each frame, and the
    // back half subtracts at the same rate for the same time.
    image.SetRotation(image.GetRotation(0) + shake_.direction * dt * shake_.rotationRate, 0);
    // The shift runs from 0 up to half the duration going out, then back down to 0: with duration
    // 1, elapsed 0.2 gives 0.2 going out and -0.2 + 0.5 = 0.3 coming back.
    const float shift =
        shake_.elapsed * shake_.direction + (shake_.direction < 0.0f ? shake_.duration / 2.0f : 0.0f);
    shakeShift_ = {shift * shake_.shiftXRate, shift * shake_.shiftYRate};
    shake_.elapsed += dt;
    // The elapsed time is compared after it has advanced, so a phase ends on the frame that
    // crosses half the duration.
    if (shake_.elapsed < shake_.duration / 2.0f) {
        return;
    }
    if (shake_.direction < 0.0f) {
        shake_.shaking = false;
        return;
    }
    // Going out ends by restarting the clock for the way back; the way back ends the shake.
    shake_.elapsed = 0.0f;
    shake_.direction = -1.0f;
}

// The swap and move drawers come after the balls in their layer and write the
// offset after the ball's update, and the marks may have chosen another look
// since: the image is placed again where the ball stands now.
void CellDrawerBall::Draw() {
    const kol::RefCounterPtr<kol::Sprite>& image = images_[static_cast<size_t>(GetLookIndex())];
    if (!image) {
        return;
    }
    PlaceImage(*image);
    image->Draw();
}

void CellDrawerBall::OnTimelineEvent(const std::string& name) {
    // Only stones react, even though every ball receives timeline events.
    if (name == kStoneShakeTimer && symbol_ == Symbol::Stone) {
        StartShake();
    }
}

void CellDrawerBall::StartShake() {
    shake_.shaking = true;
    shake_.elapsed = 0.0f;
    shake_.direction = 1.0f;
    // Each shake draws new rates, so successive shakes of one stone differ.
    shake_.rotationRate = DrawShakeRate(shake_.maxRotation);
    shake_.shiftXRate = DrawShakeRate(shake_.maxShift);
    shake_.shiftYRate = DrawShakeRate(shake_.maxShift);
}

bool FindBallDrawer(const FieldDrawer& field, const CellPosition& position,
                    kol::RefCounterPtr<CellDrawerBall>& out) {
    return FindCellDrawerAt(field, position, out);
}

}  // namespace Ombrion
