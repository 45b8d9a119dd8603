#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TText.h"

namespace kol::testing {

// The engine's screens as the game ships them: the data the build lays out
// beside the game's executable copied into the test's data root, the edition
// and graphics set it names installed, a context on the software Direct3D 8
// device and a screen manager over it. To look at the pictures drawn, name a
// folder for them in KOL_SHIPPED_PICTURES.
class ShippedScreenFixture : public ::testing::Test {
protected:
    ShippedScreenFixture();
    ~ShippedScreenFixture() override;

    // A standard screen of the kind built anew from its shipped layout in the
    // language; the fixture holds it.
    template <typename ScreenClass>
    ScreenClass& MakeStandardScreen(StandardScreenKind kind, const std::string& language) {
        ResourceLoader::GetInstance()->SetLanguageId(language);
        manager->GetStandardScreens().ClearCache();
        EXPECT_TRUE(manager->GetStandardScreens().CreateScreen(kind, ProgressInfo(), screen));
        auto* typed = dynamic_cast<ScreenClass*>(screen.Get());
        if (typed == nullptr) {
            throw std::runtime_error("The standard screen is not of its class.");
        }
        return *typed;
    }

    // Draws the screen over a frame cleared to magenta; with a picture folder
    // named, the picture is kept there under the name.
    Picture Draw(Screen& drawn, const std::string& name) const;
    // No pixel of the picture is left in the colour the frame was cleared to.
    static bool Covers(const Picture& picture);
    static bool IsClearColour(const uint8_t* pixel);
    // The popup lies centred in the window and every drawn object on it;
    // drawn alone, the window's corners keep the colour the frame was cleared
    // to, while the rim along the panel's top edge is opaque.
    void ExpectCentredPopup(TScreen& popup, const std::string& name) const;

    // The text shows what its id names in the text tables, and that is no
    // empty text.
    static void ExpectTextFound(const TText* text);
    // Every button is there with its caption's text, which fits on the button
    // with room to spare at both ends.
    static void ExpectButtons(const TObjectList& objects, const std::vector<std::string>& names);
    template <typename ObjectClass>
    static RefCounterPtr<ObjectClass> Find(const TObjectList& objects, const std::string& name) {
        RefCounterPtr<ObjectClass> object;
        EXPECT_TRUE(objects.FindObject(name, object)) << name;
        return object;
    }

    static bool Contains(const FloatRect& outer, const FloatRect& inner);
    static std::string Describe(const FloatRect& rect);
    // Where the object's graphic lies, moved as its placement says.
    static FloatRect BoundsOf(TObject& object);

    // What was logged above information since the manager was made.
    std::vector<std::string> Problems() const;

    FakeClock clock;
    CapturingLogBackend log;
    GameContextTestEnvironment environment;
    RefCounterPtr<GameContext> context;
    RefCounterPtr<ScreenManager> manager;
    ScreenRefCounterPtr<Screen> screen;

private:
    size_t logBefore_ = 0;
};

}  // namespace kol::testing
