/*
 * Shows one building on the map: a built image, a gold image, a building animation, a builder
 * animation and a particle effect. Each is made from the map's templates at the building's
 * position and dropped when not needed. SetState picks which parts exist for a state and, with
 * animate, starts the builder, the effect and the construction sound. Update advances the animated
 * parts and, as each ends, brings in the lasting images and the completion sound.
 */
#include "game/construction/BuildingView.h"

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TObjectList.h"
#include "game/construction/PlacedImage.h"
#include "game/state/BuildingsState.h"

namespace Ombrion {

namespace {

constexpr int kFormFactorM2 = 2;

}  // namespace

// An index at or past the count of buildings is a super building. Zoom positions are read only on
// this form factor; elsewhere they equal the map position.
BuildingView::BuildingView(kol::TScreen& mapScreen, const kol::RefCounterPtr<GameState>& state, int32_t index)
    : mapScreen_(mapScreen),
      state_(state),
      index_(index),
      super_(index >= state->GetBuildings().GetBuildingsCount()),
      mapPosition_(ReadPosition("BuildingPositions")),
      zoomPosition_(kol::PlatformSingleton::GetCurrentFormFactor() == kFormFactorM2
                        ? ReadPosition("BuildingZoomPositions")
                        : mapPosition_) {}

kol::FloatPoint BuildingView::ReadPosition(const std::string& group) const {
    // For index_ 0 and "BuildingPositions" the key is "BuildingPositions/Building_1{ff}"; only the
    // offset of the anchored vector is kept.
    const std::string key = group + "/Building_" + std::to_string(index_ + 1) + "{ff}";
    return kol::ParseAnchoredVector(mapScreen_.GetPropertiesNode()->GetString(key)).offset;
}

kol::RefCounterPtr<kol::TImage> BuildingView::MakeImage(const std::string& templateName,
                                                        const std::string& suffix) const {
    const kol::RefCounterPtr<kol::SettingsNode> imageTemplate =
        mapScreen_.GetDescription().node->GetChildRequired(templateName);
    // For index_ 3 and suffix "_built", the source is the template's source followed by "4_built".
    const std::string source = imageTemplate->GetString("Source{ff}") + std::to_string(index_ + 1) + suffix;
    return MakePlacedImage(mapScreen_, imageTemplate, source, mapPosition_);
}

int32_t BuildingView::GetState() const {
    return state_->GetBuildings().GetBuilding(index_).state;
}

void BuildingView::SetBuilt(bool show) {
    // Hiding drops the image rather than disabling it; showing it again builds a new one.
    builtImage_ = show ? MakeImage("BuildingTemplate", "_built") : nullptr;
}

void BuildingView::SetGold(bool show) {
    goldImage_ = show ? MakeImage("BuildingGoldTemplate", "_gold") : nullptr;
}

void BuildingView::SetBuildingAnimation(bool on) {
    buildingAnimation_ = on ? kol::MakeRef<FrameAnimation>(mapScreen_, "BuildingAniTemplate",
                                                           std::to_string(index_ + 1), mapPosition_)
                            : nullptr;
}

void BuildingView::SetEmitters(bool on) {
    const std::string number = std::to_string(index_ + 1);
    const std::string goldBalls = "building" + number + "_goldballs";
    const std::string twinkle = "building" + number + "_twinkle";
    // Only the map's top-level objects are searched, matched by the end of their settings path,
    // such as "building3_twinkle" for index_ 2.
    for (const kol::RefCounterPtr<kol::TObjectBase>& object : mapScreen_.GetObjects().GetObjects()) {
        auto* emitter = dynamic_cast<kol::TParticleEmitter*>(object.Get());
        const std::string path = object->GetSettingsPath();
        if (emitter != nullptr && (path.ends_with(goldBalls) || path.ends_with(twinkle))) {
            emitter->SetEnabled(on);
        }
    }
}

void BuildingView::StartConstruction() {
    builderAnimation_ = kol::MakeRef<FrameAnimation>(mapScreen_, "BuilderAniTemplate", "", mapPosition_);
    kol::RefCounterPtr<kol::TParticleEmitter> pattern;
    if (!mapScreen_.GetObjects().FindObjectRecursive("BuildingBuilt", pattern)) {
        kol::RaiseTObjectNotFound<kol::TParticleEmitter>("BuildingBuilt");
    }
    // Each construction gets its own copy of the "BuildingBuilt" emitter, detached from the
    // pattern's parent, placed at the building and restarted with Reset.
    builtEffect_ = kol::MakeRef<kol::TParticleEmitter>(*pattern);
    builtEffect_->SetParentLink(nullptr);
    PlaceOnMap(builtEffect_->GetEmitter().GetPlacement(), mapPosition_);
    builtEffect_->SetEnabled(true);
    builtEffect_->Reset();
    PlaySound("constr_building");
}

void BuildingView::PlaySound(const std::string& event) {
    // The engine keeps the sound while it plays; the view keeps it to stop it.
    sound_ = kol::RefCounterPtr<kol::CadiSound>(mapScreen_.GetContext().GetSoundEngine().Play(event));
}

void BuildingView::StopSound() {
    if (sound_) {
        sound_->Stop();
        sound_.Reset();
    }
}

void BuildingView::SetState(int32_t state, bool animate) {
    switch (state) {
        case Built:
            // Built with animate: the built image waits for the building animation, which
            // UpdateBuildingAnimation replaces with it when it finishes.
            SetBuilt(!animate);
            SetBuildingAnimation(animate);
            SetGold(false);
            SetEmitters(false);
            break;
        case Complete:
            if (super_) {
                SetBuilt(!animate);
                SetBuildingAnimation(animate);
                // A super building has no gold image.
                SetGold(false);
            } else {
                // An upgrade keeps the built image under the builder; the gold
                // image comes when the builder ends.
                SetBuilt(animate);
                SetBuildingAnimation(false);
                SetGold(!animate);
            }
            SetEmitters(true);
            break;
        default:
            SetBuilt(false);
            SetBuildingAnimation(false);
            SetGold(false);
            SetEmitters(false);
            break;
    }
    if (animate) {
        StartConstruction();
    }
}

void BuildingView::Update(float seconds) {
    UpdateBuilderAnimation(seconds);
    UpdateBuildingAnimation(seconds);
    UpdateBuiltEffect(seconds);
}

void BuildingView::UpdateBuilderAnimation(float seconds) {
    if (!builderAnimation_) {
        return;
    }
    builderAnimation_->Update(seconds);
    if (!builderAnimation_->IsFinished()) {
        return;
    }
    builderAnimation_.Reset();
    if (sound_) {
        // The construction sound is stopped but stays in sound_ until PlaySound replaces it.
        sound_->Stop();
    }
    // The state is read now, so gold appears only if the building is still Complete when the
    // builder ends.
    if (!super_ && GetState() == Complete) {
        SetGold(true);
    }
    PlaySound("building_complete");
}

void BuildingView::UpdateBuildingAnimation(float seconds) {
    if (!buildingAnimation_) {
        return;
    }
    buildingAnimation_->Update(seconds);
    if (!buildingAnimation_->IsFinished()) {
        return;
    }
    buildingAnimation_.Reset();
    // A super building also ends its animation on the built image in the Complete state.
    if (GetState() == Built || super_) {
        SetBuilt(true);
    }
}

void BuildingView::UpdateBuiltEffect(float seconds) {
    if (!builtEffect_) {
        return;
    }
    builtEffect_->Update(seconds);
    // The effect is dropped once its emitter stops playing.
    if (!builtEffect_->GetEmitter().IsPlaying()) {
        builtEffect_.Reset();
    }
}

void BuildingView::Draw() {
    // The drawing order sets the layering: the built image at the bottom, the building animation
    // and gold image over it, then the builder and the effect on top.
    if (builtImage_) {
        builtImage_->Draw();
    }
    if (buildingAnimation_) {
        buildingAnimation_->Draw();
    }
    if (goldImage_) {
        goldImage_->Draw();
    }
    if (builderAnimation_) {
        builderAnimation_->Draw();
    }
    if (builtEffect_) {
        builtEffect_->Draw();
    }
}

}  // namespace Ombrion
