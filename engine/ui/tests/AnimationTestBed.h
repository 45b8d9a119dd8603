/*
 * Builds a game context over a temporary data folder, with a screen and extra T-object types, for
 * the animation and T-object tests. The bed's constructor writes empty framework settings and a
 * sound table with a tone file before it creates the context, then creates the screen from that
 * context, then registers the shared test types and two types defined here. LoadObjects and
 * WriteAnimations rewrite whole data files and clear the resource loader's cache, so each call
 * replaces what the last one wrote. Teardown releases the screen before the context it was made
 * from. FakeEmitter holds only two flags the test sets, and the two test objects place their
 * graphics from the placement keys of their settings.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/ParticleEffectsFile.h"
#include "engine/media/ParticleEmitter.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestTObjectTypes.h"
#include "engine/ui/testing/TimelineTestObjects.h"
#include "host/sound/testing/SoundFiles.h"

namespace kol::testing {

// A particle emitter whose state the test sets.
class FakeEmitter : public ParticleEmitter {
public:
    FakeEmitter() : ParticleEmitter(nullptr, "Fake") {}

    void ReadSettings(SettingsNode& /*settings*/) override {}
    void SetScale(float /*scale*/) override {}
    float GetScale() const override { return 1.0f; }
    void SetEmitting(bool on) override { emitting = on; }
    bool IsEmitting() const override { return emitting; }
    // Playing lasts while emitting or while particles remain, so a test can stop emission but keep
    // the effect alive by leaving particlesAlive set.
    bool IsPlaying() const override { return emitting || particlesAlive; }
    void Reset() override {}
    void UpdateParticles(float /*elapsed*/, float /*dt*/) override {}
    void RenderParticles() override {}

    bool emitting = false;
    bool particlesAlive = false;
};

// A T-object whose graphic is a fake particle emitter placed by the
// placement keys; its clones are made from its settings.
class TestEmitterObject : public TObject {
public:
    TestEmitterObject(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
        : TObject(screen, settings, parent) {
        // Placement keys are applied once, at construction, so the emitter is already placed
        // before any update.
        ReadPlacementSettings(emitter->GetPlacement(), *settings);
    }

    void Reload() override {}
    // A clone is built anew from the same settings node and parent link: it gets its own emitter,
    // placed from the settings, not from any later change made to the original's emitter.
    RefCounterPtr<TObject> Clone() override {
        return MakeRef<TestEmitterObject>(GetScreen(), GetSettings(), GetParentLink());
    }
    void Update(float /*seconds*/) override {}
    void Draw() override {}
    Graphic* GetGraphic() override { return emitter.Get(); }

    RefCounterPtr<FakeEmitter> emitter = MakeRef<FakeEmitter>();
};

// A T-object drawn by a value graphic placed by the placement keys.
class TestGraphicObject : public TObject {
public:
    TestGraphicObject(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
        : TObject(screen, settings, parent) {
        ReadPlacementSettings(graphic->GetPlacement(), *settings);
        // The graphic asks this object for anchors; the destructor clears the link because the
        // ref-counted graphic can outlive the object.
        graphic->GetPlacement().anchorProvider = this;
    }
    ~TestGraphicObject() override { graphic->GetPlacement().anchorProvider = nullptr; }

    void Reload() override {}
    RefCounterPtr<TObject> Clone() override {
        return MakeRef<TestGraphicObject>(GetScreen(), GetSettings(), GetParentLink());
    }
    void Update(float /*seconds*/) override {}
    void Draw() override {}
    Graphic* GetGraphic() override { return graphic.Get(); }

    // Bounds of 40 x 20 at its placement, the same size as the 40 x 20 pictures the tests write.
    RefCounterPtr<ValueGraphic> graphic = MakeRef<ValueGraphic>(FloatPoint{40.0f, 20.0f});
};

// A screen whose description path the test chooses.
class AnimatedScreen : public TestScreen {
public:
    using TestScreen::TestScreen;

    // The same node that LoadObjects writes into "xml/project.xml".
    std::string GetSettingsPath() const override { return "project/Screens/Test"; }
};

// A context without a display whose sound events "Ding" and "Hum" play
// tones, a screen of the path "project/Screens/Test", and the test T-object
// types "TTestEmitter" and "TTestGraphic" besides those of TestTObjectTypes.h.
class AnimationTestBed {
public:
    AnimationTestBed() {
        const LoaderDataFolder& data = environment_.GetData();
        data.WriteFrameworkSettings("");
        // Both events play the same file, so one tone serves the music and the sound checks.
        data.WriteGameData("xml/sfx.xml",
                           "<sfx><Ding><File>tone.wav</File></Ding><Hum><File>tone.wav</File></Hum></sfx>");
        // Two seconds of tone, so a sound started by a test is still playing when a check follows
        // shortly after.
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 2.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        // The context is created only after the data above is written, so it reads these files.
        context_ = environment_.CreateContext();
        screen_ = MakeRef<AnimatedScreen>(context_);
        // The shared test types are registered first, then the two types defined here, each under
        // its own name.
        RegisterTestTObjectTypes(nullptr);
        Register<TestEmitterObject>("TTestEmitter");
        Register<TestGraphicObject>("TTestGraphic");
    }
    ~AnimationTestBed() {
        // The screen was made from the context, so it is released first.
        screen_.Reset();
        context_.Reset();
    }
    AnimationTestBed(const AnimationTestBed&) = delete;
    AnimationTestBed& operator=(const AnimationTestBed&) = delete;

    GameContext& GetContext() const { return *context_; }
    AnimatedScreen& GetScreen() const { return *screen_; }
    const LoaderDataFolder& GetData() const { return environment_.GetData(); }

    // The screen's objects from the elements of its node "project/Screens/Test".
    RefCounterPtr<TObjectList> LoadObjects(const std::string& elements) const {
        // Each call overwrites the whole project file; clearing the cache makes the next read
        // parse the new text instead of reusing the old one.
        GetData().WriteGameData("xml/project.xml",
                                "<project><Screens><Test>" + elements + "</Test></Screens></project>");
        ResourceLoader::GetInstance()->ClearCache();
        ProgressInfo progress;
        // The list is built from the freshly written node with no parent object.
        return TObjectList::CreateFromNode(*screen_, GetSettings("project/Screens/Test"), nullptr, progress);
    }
    // The entries of "xml/animations"; the elements go below its root.
    void WriteAnimations(const std::string& entries) const {
        GetData().WriteGameData("xml/animations.xml", "<Animations>" + entries + "</Animations>");
        ResourceLoader::GetInstance()->ClearCache();
    }
    // True when the sound engine holds at least one sound for the event, whether it is still
    // playing or has only been started.
    bool IsSoundPlaying(const std::string& event) const {
        std::vector<RefCounterPtr<CadiSound>> sounds;
        context_->GetSoundEngine().FindSounds(CadiSoundPredicateForEvent(event), sounds);
        return !sounds.empty();
    }

private:
    template <typename Object>
    static void Register(const char* typeName) {
        // The factory builds Object from the screen, settings and parent and ignores the progress
        // object.
        TObjectRegistry::GetInstance()->AddFactory(std::make_unique<FunctionTObjectFactory>(
            typeName,
            [](Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
               ProgressInfo& /*progress*/) -> RefCounterPtr<TObjectBase> {
                return MakeRef<Object>(screen, settings, parent);
            }));
    }

    // Declared before the context and screen, so it is destroyed after them.
    GameContextTestEnvironment environment_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<AnimatedScreen> screen_;
};

}  // namespace kol::testing
