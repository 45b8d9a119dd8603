#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/media/CadiSound.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/construction/FrameAnimation.h"
#include "game/state/GameState.h"

namespace Ombrion {

// One building on the construction map: its built image, the gold image of a
// complete normal building, the animation of the building rising, the builder
// animation over it while it is built or upgraded, the one-shot "BuildingBuilt"
// effect, the building sounds and the building's gold-ball and twinkle
// emitters of the map's layout. Building N (the index plus 1) takes its images
// from the layout's "BuildingTemplate", "BuildingGoldTemplate",
// "BuildingAniTemplate" and "BuilderAniTemplate" and its place from the
// layout's properties "BuildingPositions/Building_N{ff}" (and
// "BuildingZoomPositions/Building_N{ff}" on the M2 form factor).
class BuildingView : public kol::RefCounter {
public:
    // The map screen outlives the view.
    BuildingView(kol::TScreen& mapScreen, const kol::RefCounterPtr<GameState>& state, int32_t index);

    // The layout lookups below raise the missing-child error for a template
    // the layout lacks.
    void SetBuilt(bool show);
    void SetGold(bool show);
    void SetBuildingAnimation(bool on);
    // Shows or hides the map's emitters of this building.
    void SetEmitters(bool on);
    // The builder animation, the "BuildingBuilt" effect (required anywhere in
    // the map's objects) and the "constr_building" sound.
    void StartConstruction();
    // Shows the building in the state code; with animate, as just built or
    // upgraded into it.
    void SetState(int32_t state, bool animate);
    // Stops the kept building sound and lets it go.
    void StopSound();

    void Update(float seconds);
    void Draw();

    int32_t GetIndex() const { return index_; }
    bool IsSuper() const { return super_; }
    const kol::FloatPoint& GetMapPosition() const { return mapPosition_; }
    const kol::FloatPoint& GetZoomPosition() const { return zoomPosition_; }
    const kol::RefCounterPtr<kol::TImage>& GetBuiltImage() const { return builtImage_; }
    const kol::RefCounterPtr<kol::TImage>& GetGoldImage() const { return goldImage_; }
    const kol::RefCounterPtr<FrameAnimation>& GetBuildingAnimation() const { return buildingAnimation_; }
    const kol::RefCounterPtr<FrameAnimation>& GetBuilderAnimation() const { return builderAnimation_; }
    const kol::RefCounterPtr<kol::TParticleEmitter>& GetBuiltEffect() const { return builtEffect_; }
    const kol::RefCounterPtr<kol::CadiSound>& GetSound() const { return sound_; }

private:
    kol::FloatPoint ReadPosition(const std::string& group) const;
    kol::RefCounterPtr<kol::TImage> MakeImage(const std::string& templateName,
                                              const std::string& suffix) const;
    int32_t GetState() const;
    void PlaySound(const std::string& event);
    void UpdateBuilderAnimation(float seconds);
    void UpdateBuildingAnimation(float seconds);
    void UpdateBuiltEffect(float seconds);

    kol::TScreen& mapScreen_;
    kol::RefCounterPtr<GameState> state_;
    int32_t index_;
    bool super_;
    kol::FloatPoint mapPosition_;
    kol::FloatPoint zoomPosition_;
    kol::RefCounterPtr<kol::TImage> builtImage_;
    kol::RefCounterPtr<FrameAnimation> buildingAnimation_;
    kol::RefCounterPtr<kol::TImage> goldImage_;
    kol::RefCounterPtr<FrameAnimation> builderAnimation_;
    kol::RefCounterPtr<kol::TParticleEmitter> builtEffect_;
    kol::RefCounterPtr<kol::CadiSound> sound_;
};

}  // namespace Ombrion
