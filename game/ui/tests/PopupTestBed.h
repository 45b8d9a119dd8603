#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/Renderer.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "game/ui/PopupTransitionFactory.h"
#include "game/ui/tests/UiTestObjects.h"

namespace Ombrion::testing {

// A turn from 0 to the angle over the frames, one second each.
inline std::string TurningAnimation(const std::string& name, int frames, int angle, bool loop = false) {
    const std::string last = std::to_string(frames);
    return "<Animation><Name>" + name + "</Name><TimelineAnimation><FrameCount>" + last + "</FrameCount>" +
           (loop ? "<Loop>true</Loop>" : "") +
           "<ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
           "<KeyFrame><Type>rotation</Type><Frame>0</Frame><RotationAngle>0</RotationAngle></KeyFrame>"
           "<KeyFrame><Type>rotation</Type><Frame>" +
           last + "</Frame><RotationAngle>" + std::to_string(angle) +
           "</RotationAngle></KeyFrame></ObjectAnimation></TimelineAnimation></Animation>";
}

// Popups on a context without a display, the popup animations in the
// animations document, and a popup transition description at
// "project/Popups/Test/OpenTransition": opening, the background turns by 10,
// frames by 20 and other elements by 30 degrees over two seconds; closing,
// the roles trade those animations round. Its extra object is the emitter
// "Glitter".
class PopupTestBed : public ::testing::Test {
protected:
    // Styler decoration, plain elements, one with animations of its own, a
    // panel, an object without a graphic and an emitter.
    static constexpr const char* kStandardObjects =
        "<TTestGraphic><Styler_Background/><Styler_HeaderLeft/><Styler_CornerTL/><Styler_FrameTop/>"
        "<Styler_Backdrop/><Button/><Badge><OpenTransitionAnimation>Own</OpenTransitionAnimation>"
        "<CloseTransitionAnimation>OwnOut</CloseTransitionAnimation></Badge></TTestGraphic>"
        "<TPanel><Box><TTestGraphic><Inner/></TTestGraphic></Box></TPanel>"
        "<TTestObject><Plain/></TTestObject><TTestEmitter><Sparks/></TTestEmitter>";
    static constexpr const char* kTransition =
        "<OpenTransition><Type>popupfx</Type><Duration>0.5</Duration>"
        "<InAnimations><Background>Bg</Background><Frame>Fr</Frame><Element>El</Element></InAnimations>"
        "<OutAnimations><Background>El</Background><Frame>Bg</Frame><Element>Fr</Element></OutAnimations>"
        "<TObjects><TTestEmitter><Glitter/></TTestEmitter></TObjects></OpenTransition>";
    static constexpr float kFrameSeconds = 0.25f;

    PopupTestBed() {
        RegisterUiTestObjectTypes();
        WriteAnimations(TurningAnimation("Bg", 2, 10) + TurningAnimation("Fr", 2, 20) +
                        TurningAnimation("El", 2, 30) + TurningAnimation("Own", 2, 40) +
                        TurningAnimation("OwnOut", 2, 50) + TurningAnimation("Quick", 1, 5) +
                        TurningAnimation("Spin", 1, 90, true));
        library_ = std::make_unique<kol::AnimationLibrary>(kPopupAnimationsName);
    }

    // The animations document with one entry of the animations.
    void WriteAnimations(const std::string& animations,
                         const std::string& entryName = kPopupAnimationsName) const {
        bed_.GetEnvironment().GetData().WriteGameData(
            "xml/animations.xml", "<Animations><Popup><ScreenName>" + entryName + "</ScreenName>" +
                                      animations + "</Popup></Animations>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
    // A popup of the objects with the standard transition description.
    kol::RefCounterPtr<kol::TScreen> MakePopup(const std::string& objects) const {
        bed_.WriteProjectSettings("<Popups><Test>" + objects + kTransition + "</Test></Popups>");
        return kol::MakeRef<kol::TScreen>(
            bed_.GetContextPtr(),
            kol::ScreenDescription::Find("project/Popups/Test", kol::ScreenKind::Popup, nullptr),
            kol::ProgressInfo());
    }
    static kol::RefCounterPtr<kol::SettingsNode> TransitionSettings() {
        return kol::GetSettings("project/Popups/Test/OpenTransition");
    }
    // A description of its own with the keys, in the document "transitions".
    kol::RefCounterPtr<kol::SettingsNode> WriteTransition(const std::string& keys) const {
        bed_.GetEnvironment().GetData().WriteGameData("xml/transitions.xml",
                                                      "<transitions><Fx>" + keys + "</Fx></transitions>");
        kol::ResourceLoader::GetInstance()->ClearCache();
        return kol::GetSettings("transitions/Fx");
    }

    kol::AnimationLibrary& Library() const { return *library_; }
    const kol::RefCounterPtr<kol::GameContext>& GetContextPtr() const { return bed_.GetContextPtr(); }
    // One presented frame: every clock of the renderer advances.
    void Frame() const { bed_.GetContext().GetRenderer()->AdvanceClocks(kFrameSeconds); }
    void RunUntilFinished(kol::ScreenTransition& transition) const {
        for (int frame = 0; frame < 100 && !transition.IsFinished(); ++frame) {
            Frame();
            transition.Update();
        }
        ASSERT_TRUE(transition.IsFinished());
    }
    template <typename T>
    static T& Find(const kol::TScreen& popup, const std::string& id) {
        kol::RefCounterPtr<T> object;
        if (!popup.GetObjects().FindObjectRecursive(id, object)) {
            ADD_FAILURE() << "no object " << id;
            throw std::runtime_error("missing test object " + id);
        }
        return *object;
    }

private:
    kol::testing::TObjectTestBed bed_;
    std::unique_ptr<kol::AnimationLibrary> library_;
};

}  // namespace Ombrion::testing
