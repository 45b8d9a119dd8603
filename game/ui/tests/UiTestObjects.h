/*
 * Supplies test-only T-object types and registers them. One type is drawn by a value graphic that
 * takes its placement from its settings. The other uses as its graphic a particle emitter that
 * only records whether it emits and how often it was reset, while the object itself counts updates
 * and draws. RegisterUiTestObjectTypes registers the engine's test types first, then adds a
 * factory for each of the two type names, so screen settings can create these objects by type. A
 * clone is rebuilt from the same screen, settings and parent link, so it gets a fresh graphic and
 * zero counters.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/media/ParticleEffectsFile.h"
#include "engine/media/ParticleEmitter.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/testing/TestTObjectTypes.h"
#include "engine/ui/testing/TimelineTestObjects.h"

namespace Ombrion::testing {

// A T-object drawn by a value graphic placed by the placement keys.
class GraphicObject : public kol::TObject {
public:
    GraphicObject(kol::Screen& screen, const kol::RefCounterPtr<kol::SettingsNode>& settings,
                  kol::TParentObjectLink* parent)
        : TObject(screen, settings, parent) {
        // The graphic member is initialised before this body runs, so the placement keys from the
        // settings land on it.
        kol::ReadPlacementSettings(graphic->GetPlacement(), *settings);
    }

    // Does nothing, so the placement is read only once, at construction.
    void Reload() override {}
    kol::RefCounterPtr<kol::TObject> Clone() override {
        return kol::MakeRef<GraphicObject>(GetScreen(), GetSettings(), GetParentLink());
    }
    void Update(float /*seconds*/) override {}
    void Draw() override {}
    kol::Graphic* GetGraphic() override { return graphic.Get(); }

    // A value graphic made from the point (40, 20); each object owns its own.
    kol::RefCounterPtr<kol::testing::ValueGraphic> graphic =
        kol::MakeRef<kol::testing::ValueGraphic>(kol::FloatPoint{40.0f, 20.0f});
};

// A particle emitter that only keeps whether it emits and how often it was restarted.
class CountingEmitter : public kol::ParticleEmitter {
public:
    // Passes null and the name "Counting" to the base.
    CountingEmitter() : ParticleEmitter(nullptr, "Counting") {}

    void ReadSettings(kol::SettingsNode& /*settings*/) override {}
    void SetScale(float /*scale*/) override {}
    float GetScale() const override { return 1.0f; }
    void SetEmitting(bool on) override { emitting = on; }
    bool IsEmitting() const override { return emitting; }
    // Follows the emitting flag, so an emitter that was switched off reads as not playing.
    bool IsPlaying() const override { return emitting; }
    // Only counts, so a test can tell how often the emitter was restarted.
    void Reset() override { ++resets; }
    void UpdateParticles(float /*elapsed*/, float /*dt*/) override {}
    void RenderParticles() override {}

    bool emitting = false;
    int resets = 0;
};

// A T-object whose graphic is a counting particle emitter.
class EmitterObject : public kol::TObject {
public:
    EmitterObject(kol::Screen& screen, const kol::RefCounterPtr<kol::SettingsNode>& settings,
                  kol::TParentObjectLink* parent)
        : TObject(screen, settings, parent) {}

    void Reload() override {}
    // The clone gets a new emitter, and its counters start at zero.
    kol::RefCounterPtr<kol::TObject> Clone() override {
        return kol::MakeRef<EmitterObject>(GetScreen(), GetSettings(), GetParentLink());
    }
    // Tells a test whether the object list updated this object.
    void Update(float /*seconds*/) override { ++updates; }
    void Draw() override { ++draws; }
    // The emitter is returned as the graphic, so anything that drives the object's graphic reaches
    // the counting emitter.
    kol::Graphic* GetGraphic() override { return emitter.Get(); }

    kol::RefCounterPtr<CountingEmitter> emitter = kol::MakeRef<CountingEmitter>();
    int updates = 0;
    int draws = 0;
};

// These are the type names that settings use to create the two objects.
inline constexpr const char* kGraphicObjectType = "TTestGraphic";
inline constexpr const char* kEmitterObjectType = "TTestEmitter";

// Registers "TTestGraphic" and "TTestEmitter" beside the engine's test types.
inline void RegisterUiTestObjectTypes() {
    // The engine's test types are registered first, with a null argument.
    kol::testing::RegisterTestTObjectTypes(nullptr);
    kol::TObjectRegistry& registry = *kol::TObjectRegistry::GetInstance();
    registry.AddFactory(std::make_unique<kol::testing::FunctionTObjectFactory>(
        kGraphicObjectType, [](kol::Screen& screen, const kol::RefCounterPtr<kol::SettingsNode>& settings,
                               kol::TParentObjectLink* parent, kol::ProgressInfo&) {
            // The object is returned as a TObjectBase pointer, and the progress argument goes
            // unused.
            return kol::RefCounterPtr<kol::TObjectBase>(
                kol::MakeRef<GraphicObject>(screen, settings, parent));
        }));
    registry.AddFactory(std::make_unique<kol::testing::FunctionTObjectFactory>(
        kEmitterObjectType, [](kol::Screen& screen, const kol::RefCounterPtr<kol::SettingsNode>& settings,
                               kol::TParentObjectLink* parent, kol::ProgressInfo&) {
            return kol::RefCounterPtr<kol::TObjectBase>(
                kol::MakeRef<EmitterObject>(screen, settings, parent));
        }));
}

}  // namespace Ombrion::testing
