// Loads the input as "xml/animations" and plays it: the entry of a screen of
// test objects through a screen-animation player (shown, opening transition,
// code and animation-over starts, screen updates and engine ticks, stops by
// name), and the animation library of the first entry for sprites of one and
// of several frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventJunction.h"
#include "engine/core/base/Exception.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/ScreenAnimationPlayer.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestTObjectTypes.h"
#include "engine/ui/testing/TimelineTestObjects.h"

namespace {

// The one settings path shared by the written project settings, the screen and the object list, so
// all three read the same node.
constexpr const char* kScreenPath = "project/Screens/Fuzz";

// A test screen that reports kScreenPath as its settings path, matching the node its objects are
// loaded from.
class FuzzScreen : public kol::testing::TestScreen {
public:
    using TestScreen::TestScreen;

    std::string GetSettingsPath() const override { return kScreenPath; }
};

// One context and screen of test objects for the whole run.
class Fixture {
public:
    Fixture() {
        // The test types must be registered before the list is read, so the TTestObject and
        // TTestContainer elements become objects.
        kol::testing::RegisterTestTObjectTypes(nullptr);
        // Two top-level objects and a container holding one more, so the list has both plain and
        // nested objects.
        bed_.WriteProjectSettings(
            "<Screens><Fuzz><TTestObject><Star/><Moon/></"
            "TTestObject><TTestContainer><Box><TTestObject><Inner/>"
            "</TTestObject></Box></TTestContainer></Fuzz></Screens>");
        screen_ = kol::MakeRef<FuzzScreen>(bed_.GetContextPtr());
        kol::ProgressInfo progress;
        objects_ =
            kol::TObjectList::CreateFromNode(*screen_, kol::GetSettings(kScreenPath), nullptr, progress);
    }

    // Each input replaces the animations file, and the cache is cleared so the new bytes are read
    // instead of an earlier input's document. Engine exceptions are caught per stage, so a
    // document that fails to play still reaches the library stage; other exception types reach the
    // fuzzer.
    void Run(const std::string& document) {
        bed_.GetEnvironment().GetData().WriteGameData("xml/animations.xml", document);
        kol::ResourceLoader::GetInstance()->ClearCache();
        try {
            Play();
        } catch (const kol::Exception&) {
        }
        try {
            UseLibrary();
        } catch (const kol::Exception&) {
        }
    }

private:
    void Play() {
        // A fresh player for each input. Every animation is started by code with its own condition
        // parameter, and its name is kept for the stops at the end.
        kol::ScreenAnimationPlayer player(objects_);
        std::vector<std::string> names;
        for (const kol::RefCounterPtr<kol::ScreenAnimation>& animation : player.GetList().GetAnimations()) {
            names.push_back(animation->GetBaseName());
            player.StartByCondition(kol::ScreenAnimation::kStartByCode, animation->GetStartConditionParam());
        }
        // Events in the order a screen goes through them: shown, then an opening transition, then
        // updates.
        screen_->GetEventSource().Fire(&kol::ScreenEventSink::OnScreenShown, screen_.Get());
        const kol::RefCounterPtr<kol::ScreenTransition> opening =
            kol::MakeRef<kol::ScreenTransition>(kol::RefCounterPtr<kol::Screen>(screen_), true);
        screen_->GetEventSource().Fire(&kol::ScreenEventSink::OnTransitionStarted, screen_.Get(), *opening);
        // Short and long steps alternate; each step goes to both the screen update and the
        // engine-wide tick with the same seconds.
        for (float seconds : {0.016f, 0.5f, 0.016f, 3.0f}) {
            screen_->GetEventSource().Fire(&kol::ScreenEventSink::OnScreenUpdate, screen_.Get(), seconds);
            kol::impl::EventJunction::GetInstance()->Fire(&kol::impl::EventJunctionEventSink::OnUpdate,
                                                          nullptr, seconds);
        }
        for (const std::string& name : names) {
            player.StopByName(name);
        }
    }

    void UseLibrary() {
        kol::RefCounterPtr<kol::XmlNode> document;
        // When the document cannot be loaded, the library stage ends without an exception.
        if (!kol::ResourceLoader::GetInstance()->GetXmlResourceCache()->TryLoadDocument(
                kol::ResourceLocator(kol::kAnimationsResource), document)) {
            return;
        }
        const kol::RefCounterPtr<kol::XmlNode> entry = document->GetFirstChildElement();
        if (!entry) {
            return;
        }
        // Only the first entry is used, named by its ScreenName key; each of its child elements is
        // tried as an animation by its Name.
        kol::AnimationLibrary library(entry->GetString("ScreenName"));
        for (kol::RefCounterPtr<kol::XmlNode> animation = entry->GetFirstChildElement(); animation;
             animation = animation->GetNextSiblingElement()) {
            const std::string name = animation->GetString("Name");
            // One-frame sprites are tried twice and a four-frame sprite once, so the same name is
            // created more than once from one library; a created timeline is advanced half a
            // second and asked its duration.
            for (int frames : {1, 1, 4}) {
                const kol::RefCounterPtr<kol::testing::FramedSprite> sprite =
                    kol::MakeRef<kol::testing::FramedSprite>(frames);
                kol::RefCounterPtr<kol::TimelineAnimation> timeline;
                if (sprite->CreateAnimation(library, name, kol::MakeRef<kol::testing::RecordingEffect>(),
                                            timeline) &&
                    timeline) {
                    timeline->Update(0.5f);
                    timeline->GetDuration();
                }
            }
        }
    }

    kol::testing::TObjectTestBed bed_;
    kol::RefCounterPtr<FuzzScreen> screen_;
    kol::RefCounterPtr<kol::TObjectList> objects_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and reused, so every input shares the context, screen and objects;
    // only the animations file changes between runs.
    static Fixture fixture;
    fixture.Run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
