#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/PrimitiveState.h"
#include "engine/ui/TParticleEmitter.h"

namespace Ombrion {

class FieldDrawContext;

// The slingshot's sling: two pegs, an elastic band stretched from them to the
// ball, and the ball itself. The player aims by pulling the ball; once shot, a
// spring pulls it back through the pegs and it flies on under a constant force
// until it has left the bottom of the screen.
//
// The sling stands at its placement's anchored position. Objects among the
// match screen's: the images "ToolSlingshotPegs" (drawn centred on the sling)
// and "ToolSlingshotRopes" (required; it is never drawn itself but lends its
// texture to the band's quads), and the optional emitters "ToolSlingshotSpeed"
// and "ToolSlingshotSpeedUp" that trail the flying ball. Settings of the ropes
// image: "PegsRect{ff}" (left peg x, right peg x, pegs y, bottom, in image
// pixels), "SlingCenter{ff}" (the image point that lies on the sling),
// "SlingMaxDistance{ff}" (how far the ball may be pulled, default 10),
// "BallDiameter{ff}" (default 10), "TensionForceMax" (the spring's
// acceleration at the full pull, default 10) and "WeightForce" (the constant
// acceleration of the free flight, default 0,0). Sounds: "tool_5_elastic" when
// the pull passes half the reach, "tool_5_shoot" on the shot.
class SlingDrawer : public kol::Graphic {
public:
    // The sides of the band, by the edge of the pegs rectangle they leave from.
    enum RopeSide : int { kRopeRight = 0, kRopeLeft = 1, kRopeBelow = 2, kRopeAbove = 3 };

    // Throws the T-object-not-found error when the screen lacks one of the two images.
    SlingDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                const kol::RefCounterPtr<kol::CapableGraphic>& ball, bool upgraded);

    // Follows the pointer (world coordinates) while the player aims: the ball
    // stays within the reach of the sling.
    void Aim(const kol::FloatPoint& pointer);
    // Lets go of the ball: from now on Step moves it.
    void Shoot();
    // Advances the shot by dt seconds; false once the ball has left the bottom of the screen.
    bool Step(float dt);

    void Draw();
    kol::FloatRect GetBounds(bool withTranslations) const override;

    bool IsShooting() const { return shooting_; }
    // True once the ball has passed the pegs and flies free.
    bool IsReleased() const { return released_; }
    // Where the band holds the ball; the sling's position after the release.
    const kol::FloatPoint& GetRopeEnd() const { return ropeEnd_; }
    const kol::FloatPoint& GetVelocity() const { return velocity_; }
    // The ball's centre.
    kol::FloatPoint GetBallPosition() const;
    kol::FloatPoint GetPosition() const { return GetPlacement().GetAnchoredPosition(); }
    float GetMaxDistance() const { return maxDistance_; }
    // Half the distance between the pegs.
    float GetHalfPegSpan() const;
    const std::vector<int>& GetFrontSides() const { return frontSides_; }
    const std::vector<int>& GetBackSides() const { return backSides_; }
    const kol::RefCounterPtr<kol::TParticleEmitter>& GetSpeedEffect() const { return speedEffect_; }

private:
    struct RopeVertex {
        float x, y, z;
        float u, v;
    };

    void ReadSettings(const kol::SettingsNode& settings);
    void StepTension(float dt);
    void StepFlight(float dt);
    void PrepareRopes();
    void DrawRopes(const std::vector<int>& sides);
    void DrawRope(int side);
    // The world point and the texture coordinates of a point of the ropes image.
    RopeVertex MakeVertex(const kol::FloatPoint& world, const kol::FloatPoint& image) const;

    kol::RefCounterPtr<FieldDrawContext> context_;
    bool upgraded_ = false;
    kol::RefCounterPtr<kol::PrimitiveRenderer> renderer_;
    kol::PrimitiveState ropesState_;
    // The ropes image's quad in its own pixels and the texture coordinates of its corners.
    kol::FloatRect ropesQuad_;
    kol::FloatRect ropesTexCoords_;
    // Left and right peg x, the pegs' y (top) and the bottom, in pixels of the ropes image.
    kol::FloatRect pegs_;
    kol::FloatPoint ropeTexel_;
    float ballDiameter_ = 0.0f;
    float maxDistance_ = 0.0f;
    float tensionForceMax_ = 0.0f;
    kol::FloatPoint weightForce_;
    bool shooting_ = false;
    bool released_ = false;
    bool elasticPlayed_ = false;
    kol::FloatPoint ropeEnd_;
    std::vector<int> frontSides_;
    std::vector<int> backSides_;
    kol::FloatPoint velocity_;
    kol::RefCounterPtr<kol::CapableGraphic> ball_;
    kol::RefCounterPtr<kol::Sprite> pegsImage_;
    kol::RefCounterPtr<kol::TParticleEmitter> speedEffect_;
};

}  // namespace Ombrion
