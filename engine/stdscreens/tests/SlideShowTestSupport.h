#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/render/Renderer.h"
#include "engine/stdscreens/SlideShowScreen.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/testing/TestArt.h"

namespace kol::testing {

// A slide show's layout "framework/Screens/Intro" with its keys and the
// children of "SlideScreens", and slides that each show one picture.
class SlideShowFixture : public StdScreensFixture {
protected:
    static constexpr const char* kPath = "framework/Screens/Intro";

    SlideShowFixture() {
        for (const char* name : {"gfx/a", "gfx/b", "gfx/c"}) {
            WriteDataPicture(environment.GetData(), name, MakeFilledPicture(20, 20, {200, 100, 50, 255}));
        }
        MakeContext();
    }

    // A standard slide: a screen layout of one image.
    static std::string Slide(const std::string& name, const std::string& picture,
                             const std::string& keys = "") {
        return "<" + name + ">" + keys + "<TImage><Picture><Source>" + picture +
               "</Source></Picture></TImage></" + name + ">";
    }
    static std::string ThreeSlides() {
        return Slide("One", "gfx/a") + Slide("Two", "gfx/b") + Slide("Three", "gfx/c");
    }

    void WriteShow(const std::string& keys, const std::string& slides) const {
        WriteFramework("<Screens><Intro>" + keys + "<SlideScreens>" + slides +
                       "</SlideScreens></Intro></Screens>");
    }
    // Shown and active, its clock past the first present, which no clock counts.
    template <typename Show = SlideShowScreen>
    RefCounterPtr<Show> StartShow() {
        const auto show = MakeRef<Show>(context, kPath);
        show->Show(0);
        show->SetActive(true);
        Step(*show, 0.0f);
        return show;
    }
    // Moves every clock by the seconds, then updates the show.
    void Step(SlideShowScreen& show, float seconds) {
        clock.time += seconds;
        context->GetRenderer()->AdvanceClocks(seconds);
        show.Update();
    }
};

}  // namespace kol::testing
