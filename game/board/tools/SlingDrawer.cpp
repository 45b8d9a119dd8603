/*
 * Draws and moves the slingshot from the aim to the ball's flight. Aim clamps the band's end to
 * the reach and calls PrepareRopes, which sorts the band's four sides into those behind and in
 * front of the ball and places the ball just inside the end. Shoot plays the shot sound and starts
 * a trailing emitter. Step runs the spring phase, StepTension, until the ball is within half the
 * peg span of the sling, and then the free flight, StepFlight. Draw layers the pegs, the back
 * sides, the ball, the trail and the front sides, and leaves out the pegs and band after the
 * release; each band side is one textured quad sent through the renderer built in the constructor.
 */
#include "game/board/tools/SlingDrawer.h"

#include <cmath>
#include <cstring>

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/render/GraphicFactory.h"
#include "engine/screens/GameContext.h"
#include "engine/ui/FloatPair.h"
#include "engine/ui/TImage.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/field/ScaleByWorldFactor.h"
#include "game/ui/SettingRect.h"

namespace Ombrion {

namespace {

constexpr const char* kPegsName = "ToolSlingshotPegs";
constexpr const char* kRopesName = "ToolSlingshotRopes";
// Fallbacks for missing settings; the distance and diameter defaults pass through
// ScaleByGraphicsSet just as read values do.
constexpr float kDefaultMaxDistance = 10.0f;
constexpr float kDefaultBallDiameter = 10.0f;
constexpr float kDefaultTensionForceMax = 10.0f;
// The renderer is built for this format, and DrawRope copies RopeVertex records straight into its
// buffer, so the struct's layout must match this format's vertex size.
constexpr int kRopeFormat = kol::kVertexPosition | kol::kVertexTexCoords0;
constexpr int kQuadVertices = 4;

float Length(const kol::FloatPoint& v) {
    return std::hypot(v.x, v.y);
}

// Searches the whole object tree of the screen and raises the not-found error rather than
// returning an empty pointer.
kol::RefCounterPtr<kol::TImage> RequireImage(const MatchResourceScreen& screen, const char* name) {
    kol::RefCounterPtr<kol::TImage> image;
    if (!screen.GetObjects().FindObjectRecursive(name, image)) {
        kol::RaiseTObjectNotFound<kol::TImage>(name);
    }
    return image;
}

kol::FloatPoint ReadFloatPair(const kol::SettingsNode& settings, const char* key) {
    kol::FloatPoint pair;
    kol::ParseFloatPair(settings.GetString(key), pair);
    return pair;
}

// The side of the pegs rectangle the band leaves from in front of the ball,
// by where the ball lies from the sling.
int FrontSide(const kol::FloatPoint& v) {
    // Horizontal wins ties: v = (3, -3) gives kRopeRight, while v = (1, -4) takes the vertical
    // branch and gives kRopeAbove, since y grows downwards here.
    if (std::abs(v.y) <= std::abs(v.x)) {
        return v.x >= 0.0f ? SlingDrawer::kRopeRight : SlingDrawer::kRopeLeft;
    }
    return v.y >= 0.0f ? SlingDrawer::kRopeBelow : SlingDrawer::kRopeAbove;
}

}  // namespace

// Keeps the pegs as a sprite of their own, takes only the ropes sprite's render state, texture,
// local quad and texture coordinates for building band quads, then reads the settings and creates
// a renderer sized for one four-vertex quad.
SlingDrawer::SlingDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                         const kol::RefCounterPtr<kol::CapableGraphic>& ball, bool upgraded)
    : context_(context), upgraded_(upgraded), ball_(ball) {
    const MatchResourceScreen& screen = context_->GetScreen();
    const kol::RefCounterPtr<kol::TImage> pegs = RequireImage(screen, kPegsName);
    const kol::RefCounterPtr<kol::TImage> ropes = RequireImage(screen, kRopesName);
    pegsImage_ = kol::MakeRef<kol::Sprite>(pegs->GetImageSprite());
    const kol::Sprite& ropesSprite = ropes->GetImageSprite();
    ropesState_ = ropesSprite.GetRenderState();
    ropesState_.texture0 = ropesSprite.GetTexture();
    ropesState_.piece0 = 0;
    ropesQuad_ = ropesSprite.GetLocalQuad();
    ropesTexCoords_ = ropesSprite.GetTexCoords();
    ReadSettings(*ropes->GetSettings());
    screen.GetContext().GetRenderer()->GetGraphicFactory().CreatePrimitiveRenderer(
        kQuadVertices, kol::GetVertexSize(kRopeFormat), kRopeFormat, renderer_);
    // The ball moves by fractions of a unit each frame, so its placement is kept from using
    // integer positions.
    ball_->GetPlacement().integerPositions = false;
}

void SlingDrawer::ReadSettings(const kol::SettingsNode& settings) {
    pegs_ = ReadSettingRect(settings, "PegsRect{ff}");
    // The sling centre is scaled by the world factor and the pegs rectangle is read as it stands;
    // the tension force and the weight below are used unscaled.
    ropeTexel_ = ScaleByWorldFactor(ReadFloatPair(settings, "SlingCenter{ff}"));
    maxDistance_ = kol::ScaleByGraphicsSet(settings.GetFloat("SlingMaxDistance{ff}", kDefaultMaxDistance));
    ballDiameter_ = kol::ScaleByGraphicsSet(settings.GetFloat("BallDiameter{ff}", kDefaultBallDiameter));
    tensionForceMax_ = settings.GetFloat("TensionForceMax", kDefaultTensionForceMax);
    weightForce_ = ReadFloatPair(settings, "WeightForce");
}

void SlingDrawer::Aim(const kol::FloatPoint& pointer) {
    const kol::FloatPoint sling = GetPosition();
    ropeEnd_ = pointer;
    const kol::FloatPoint pull{pointer.x - sling.x, pointer.y - sling.y};
    const float distance = Length(pull);
    // Example: a reach of 10 and a pull of (30, 40), which has length 50, give a scale of 0.2,
    // putting the band's end at the sling plus (6, 8).
    if (distance > maxDistance_) {
        const float scale = maxDistance_ / distance;
        ropeEnd_ = {sling.x + pull.x * scale, sling.y + pull.y * scale};
    }
    // The elastic sounds once each time the pull passes half the reach.
    if (distance > maxDistance_ * 0.5f && !elasticPlayed_) {
        elasticPlayed_ = true;
        context_->GetScreen().GetContext().GetSoundEngine().Play("tool_5_elastic");
    } else if (distance < maxDistance_ * 0.5f) {
        elasticPlayed_ = false;
    }
    PrepareRopes();
}

void SlingDrawer::Shoot() {
    // A second call neither replays the shot sound nor copies another trail emitter.
    if (shooting_) {
        return;
    }
    shooting_ = true;
    const MatchResourceScreen& screen = context_->GetScreen();
    screen.GetContext().GetSoundEngine().Play("tool_5_shoot");
    // The upgraded tool trails a different emitter; when the copy is empty the flight goes without
    // a trail.
    speedEffect_ = CopyEmitter(screen, upgraded_ ? "ToolSlingshotSpeedUp" : "ToolSlingshotSpeed");
    if (speedEffect_) {
        speedEffect_->GetEmitter().SetEmitting(true);
    }
}

bool SlingDrawer::Step(float dt) {
    if (!released_) {
        StepTension(dt);
    }
    // Checked again rather than with else, so the frame in which StepTension releases the ball
    // also runs its first flight step.
    if (!released_) {
        return true;
    }
    StepFlight(dt);
    // Only leaving past the bottom ends the shot: this stays true until the ball's top edge is at
    // or below the screen's bottom edge.
    return context_->GetScreen().GetBounds().bottom > ball_->GetBounds(true).top;
}

// The spring pulls the ball toward the sling, harder the further it is; the
// ball flies free once the next step would bring it within half the peg span.
void SlingDrawer::StepTension(float dt) {
    const kol::FloatPoint sling = GetPosition();
    const kol::FloatPoint toSling{sling.x - ropeEnd_.x, sling.y - ropeEnd_.y};
    // This estimates the distance left after this frame's move. With 40 units to the sling, a
    // speed of 300 and dt 0.1 it is 10, so pegs 24 apart, a half span of 12, release the ball now.
    const float remaining = Length(toSling) - Length(velocity_) * dt;
    if (remaining <= GetHalfPegSpan()) {
        released_ = true;
        // The band's end snaps to the sling, where StepFlight keeps it, and the ball keeps the
        // velocity it has built up.
        ropeEnd_ = sling;
        return;
    }
    // The pull grows linearly with distance and equals tensionForceMax_ at the full reach; a zero
    // reach gives no pull instead of a division by zero.
    const float stiffness = maxDistance_ > 0.0f ? tensionForceMax_ / maxDistance_ : 0.0f;
    // The velocity is updated before the position, so this frame's pull already moves the end.
    velocity_.x += toSling.x * stiffness * dt;
    velocity_.y += toSling.y * stiffness * dt;
    ropeEnd_.x += velocity_.x * dt;
    ropeEnd_.y += velocity_.y * dt;
    PrepareRopes();
}

void SlingDrawer::StepFlight(float dt) {
    // After the release the ball's own placement moves, not the band's end, which stays at the
    // sling so that GetRopeEnd reports the sling.
    ropeEnd_ = GetPosition();
    velocity_.x += weightForce_.x * dt;
    velocity_.y += weightForce_.y * dt;
    kol::FloatPoint& ball = ball_->GetPlacement().positions[0];
    ball.x += velocity_.x * dt;
    ball.y += velocity_.y * dt;
    if (speedEffect_) {
        PlaceOnBoard(speedEffect_->GetEmitter().GetPlacement(), ball);
        speedEffect_->Update(dt);
    }
}

// Chooses which sides of the band pass in front of the ball and puts the ball
// just inside the band's end.
void SlingDrawer::PrepareRopes() {
    const kol::FloatPoint sling = GetPosition();
    const kol::FloatPoint v{ropeEnd_.x - sling.x, ropeEnd_.y - sling.y};
    const float distance = Length(v);
    const float halfSpan = GetHalfPegSpan();
    float radius = ballDiameter_ * 0.5f;
    // Outside the pegs, FrontSide picks one side to cross in front of the ball, and the other
    // three go behind it.
    if (halfSpan <= distance) {
        const int front = FrontSide(v);
        frontSides_ = {front};
        backSides_.clear();
        for (int side = kRopeRight; side <= kRopeAbove; ++side) {
            if (side != front) {
                backSides_.push_back(side);
            }
        }
    } else {
        // Between the pegs the band wraps the ball, which shrinks toward the centre.
        radius = halfSpan > 0.0f ? radius * distance / halfSpan : 0.0f;
        frontSides_ = {kRopeRight, kRopeLeft, kRopeBelow, kRopeAbove};
        backSides_.clear();
    }
    // The ball's centre sits one radius back from the end, toward the sling: an end at sling +
    // (20, 0) with radius 5 gives sling + (15, 0); at distance 0 it stays on the end, avoiding a
    // division by zero.
    kol::FloatPoint ball = ropeEnd_;
    if (distance > 0.0f) {
        ball = {ropeEnd_.x - v.x * (radius / distance), ropeEnd_.y - v.y * (radius / distance)};
    }
    PlaceOnBoard(ball_->GetPlacement(), ball);
}

float SlingDrawer::GetHalfPegSpan() const {
    // The absolute value makes the result independent of which peg is stored as left.
    return std::abs(pegs_.right - pegs_.left) * 0.5f;
}

kol::FloatPoint SlingDrawer::GetBallPosition() const {
    return ball_->GetPlacement().GetAnchoredPosition();
}

// The back sides are drawn before the ball and the front sides after it, which gives the band its
// depth; after the release only the ball and its trail are drawn.
void SlingDrawer::Draw() {
    RecordDraw(*context_->GetScreen().GetContext().GetRenderer());
    if (!released_) {
        // The pegs are placed at the sling again each frame, so moving the sling moves them too.
        PlaceOnBoard(pegsImage_->GetPlacement(), GetPosition());
        pegsImage_->Draw();
        DrawRopes(backSides_);
    }
    ball_->Draw();
    if (speedEffect_) {
        speedEffect_->Draw();
    }
    if (!released_) {
        DrawRopes(frontSides_);
    }
}

kol::FloatRect SlingDrawer::GetBounds(bool withTranslations) const {
    // Before the release the pegs image stands for the sling's bounds; after it, the flying ball's
    // bounds are used.
    if (released_) {
        return ball_->GetBounds(withTranslations);
    }
    return pegsImage_->GetBounds(withTranslations);
}

void SlingDrawer::DrawRopes(const std::vector<int>& sides) {
    for (const int side : sides) {
        DrawRope(side);
    }
}

// One side of the band: the part of the ropes image between the side's edge
// of the pegs rectangle and the two-by-two patch around the band's end,
// stretched between the pegs and the ball.
void SlingDrawer::DrawRope(int side) {
    const kol::FloatPoint sling = GetPosition();
    const float tx = ropeTexel_.x;
    const float ty = ropeTexel_.y;
    // dx and dy shift ropes-image pixels into the world so that ropeTexel_ lands on the sling; l,
    // r, t and b are then the pegs rectangle in world coordinates.
    const float dx = sling.x - tx;
    const float dy = sling.y - ty;
    const float l = dx + pegs_.left;
    const float r = dx + pegs_.right;
    const float t = dy + pegs_.top;
    const float b = dy + pegs_.bottom;
    const float ex = ropeEnd_.x;
    const float ey = ropeEnd_.y;
    RopeVertex quad[kQuadVertices];
    switch (side) {
        // Each quad runs from a two-unit edge at the band's end, textured from the patch around
        // ropeTexel_, to an edge of the pegs rectangle widened by one unit at each end; this side,
        // picked when the ball lies right of the sling, leaves from the left edge.
        case kRopeRight:
            quad[0] = MakeVertex({ex + 1, ey - 1}, {tx + 1, ty - 1});
            quad[1] = MakeVertex({ex + 1, ey + 1}, {tx + 1, ty + 1});
            quad[2] = MakeVertex({l, b + 1}, {pegs_.left, pegs_.bottom + 1});
            quad[3] = MakeVertex({l, t - 1}, {pegs_.left, pegs_.top - 1});
            break;
        case kRopeLeft:
            quad[0] = MakeVertex({ex - 1, ey - 1}, {tx - 1, ty - 1});
            quad[1] = MakeVertex({ex - 1, ey + 1}, {tx - 1, ty + 1});
            quad[2] = MakeVertex({r, b + 1}, {pegs_.right, pegs_.bottom + 1});
            quad[3] = MakeVertex({r, t - 1}, {pegs_.right, pegs_.top - 1});
            break;
        // The side picked for a ball below the sling leaves from the pegs' top edge, widened
        // sideways, and reaches the end's lower edge.
        case kRopeBelow:
            quad[0] = MakeVertex({ex - 1, ey + 1}, {tx - 1, ty + 1});
            quad[1] = MakeVertex({ex + 1, ey + 1}, {tx + 1, ty + 1});
            quad[2] = MakeVertex({r + 1, t}, {pegs_.right + 1, pegs_.top});
            quad[3] = MakeVertex({l - 1, t}, {pegs_.left - 1, pegs_.top});
            break;
        // kRopeAbove, and any other value, leaves from the pegs' bottom edge and reaches the end's
        // upper edge.
        default:
            quad[0] = MakeVertex({ex - 1, ey - 1}, {tx - 1, ty - 1});
            quad[1] = MakeVertex({ex + 1, ey - 1}, {tx + 1, ty - 1});
            quad[2] = MakeVertex({r + 1, b}, {pegs_.right + 1, pegs_.bottom});
            quad[3] = MakeVertex({l - 1, b}, {pegs_.left - 1, pegs_.bottom});
            break;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(quad);
    renderer_->PrepareVertices(bytes, kQuadVertices, ropesState_, kol::kColorOrderRGBA);
    uint8_t* target = renderer_->LockVertices(0, kQuadVertices, false);
    // When the vertex buffer cannot be locked, this side is skipped for the frame.
    if (target == nullptr) {
        return;
    }
    std::memcpy(target, quad, sizeof(quad));
    renderer_->UnlockVertices();
    renderer_->DrawPrimitives(0, kQuadVertices, ropesState_);
}

// The texture coordinates follow the ropes sprite's own quad, so that an image
// packed into an atlas lends the right part of its page.
SlingDrawer::RopeVertex SlingDrawer::MakeVertex(const kol::FloatPoint& world,
                                                const kol::FloatPoint& image) const {
    const float width = ropesQuad_.right - ropesQuad_.left;
    const float height = ropesQuad_.bottom - ropesQuad_.top;
    // Example: a ropes quad of 0..64 by 0..32 with texture coordinates of 0.5..0.75 by 0..0.25
    // maps the image point (32, 8) to fx 0.5 and fy 0.25, so u = 0.625 and v = 0.0625; a zero-size
    // quad maps to the corner instead of dividing by zero.
    const float fx = width > 0.0f ? (image.x - ropesQuad_.left) / width : 0.0f;
    const float fy = height > 0.0f ? (image.y - ropesQuad_.top) / height : 0.0f;
    return {world.x, world.y, 0.0f,
            ropesTexCoords_.left + fx * (ropesTexCoords_.right - ropesTexCoords_.left),
            ropesTexCoords_.top + fy * (ropesTexCoords_.bottom - ropesTexCoords_.top)};
}

}  // namespace Ombrion
