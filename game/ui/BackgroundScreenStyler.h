#pragma once

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenStyler.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TimelineAnimation.h"

namespace Ombrion {

// The names under which the game registers the two styler factories, as a
// screen's "Styler" names them, and the settings nodes their decoration
// objects come from.
inline constexpr const char* kBackgroundStylerName = "BackgroundStyler";
inline constexpr const char* kBackgroundStylerPath = "project/BackgroundStyler";
inline constexpr const char* kTutorialBackgroundStylerName = "TutorialBackgroundStyler";
inline constexpr const char* kTutorialBackgroundStylerPath = "project/TutorialBackgroundStyler";
// The glint of the light corners, in the popup animations' library.
inline constexpr const char* kStylerCornerAnimationName = "ani_Corner";

// Decorates a screen built from a layout with the objects of a decoration
// node, put into the screen's object list under the screen's own objects: a
// background stretched over the screen ("Styler_Background", required unless
// the screen hides it), borders tiled along the four edges with the last
// piece cut at the screen's edge ("Styler_FrameL", "_FrameR" downwards,
// "_FrameT", "_FrameB" to the right), the four corners, two glinting light
// corners ("Styler_CornerTR_Light", "_CornerBL_Light", animated by
// "ani_Corner"), a header plate and text when the screen names a header text,
// and the decoration's "Cancel" button with its plate and glint
// ("Styler_Corner_Button", "_Corner_Button_Light"). Every piece but the
// background is optional.
//
// The screen's "Properties" choose: "HideStylerBackground" (false),
// "HideStylerCancel" (false) and "HeaderTextId" (a text id as a layout's
// "TextId" names it, within the layout's document, or the id already led by
// the document's name, as the level-solved popup reads it; empty: no header).
class BackgroundScreenStyler final : public kol::ScreenStyler, public kol::ScreenEventSink {
public:
    // Reads the screen's choices and the popup animations' library, creates
    // the decoration objects for the screen, listens to its updates and
    // styles it at once. Throws what Apply throws, what the object loader
    // throws and when the animations document lacks the library.
    BackgroundScreenStyler(const std::string& decorationPath, kol::TScreen& screen);
    ~BackgroundScreenStyler() override;

    // Takes back what the last run inserted, then inserts the decoration for
    // the screen's present size before the screen's first object. Throws the
    // engine's "T-object was not found" error without "Styler_Background"
    // unless the background is hidden, and names the piece when a background
    // or border piece is no picture or a border piece has no size. The screen
    // must be the one the styler was made for.
    void Apply(kol::Screen& screen) override;

    // Advances the running light corners' glints by the step times their speed.
    void OnScreenUpdate(kol::Screen* screen, float seconds) override;

    const kol::TObjectVector& GetInsertedObjects() const { return inserted_; }
    const std::vector<kol::RefCounterPtr<kol::TimelineAnimation>>& GetCornerAnimations() const {
        return cornerAnimations_;
    }
    const kol::TObjectList& GetDecorationObjects() const { return *decoration_; }

private:
    // Along which edge a border runs, and so which way its pieces are tiled.
    enum class TileDirection { Down, Right };

    void TakeBackInsertedObjects();
    void AddBackground(const kol::IntRect& screenRect);
    void AddTiledBorder(const std::string& name, TileDirection direction, const kol::IntRect& screenRect);
    void AddIfPresent(const std::string& name);
    void AddLightIfAnimated(const std::string& name);
    void AddHeader();
    void AddCancel();

    kol::TScreen* screen_;
    bool hideBackground_;
    bool hideCancel_;
    // Qualified; empty without a header.
    std::string headerText_;
    kol::RefCounterPtr<kol::TObjectList> decoration_;
    kol::TObjectVector inserted_;
    kol::AnimationLibrary animations_;
    std::vector<kol::RefCounterPtr<kol::TimelineAnimation>> cornerAnimations_;
    kol::EventSubscription screenSubscription_;
};

// Makes the stylers of "BackgroundStyler", decorated from
// "project/BackgroundStyler".
class BackgroundScreenStylerFactory final : public kol::ScreenStylerFactory {
public:
    std::string GetName() const override { return kBackgroundStylerName; }
    // Throws for a screen that is not built from a layout, and what the styler throws.
    void CreateStyler(kol::Screen& screen, kol::RefCounterPtr<kol::ScreenStyler>& out) override;
};

// Makes the stylers of "TutorialBackgroundStyler", decorated from
// "project/TutorialBackgroundStyler".
class TutorialBackgroundScreenStylerFactory final : public kol::ScreenStylerFactory {
public:
    std::string GetName() const override { return kTutorialBackgroundStylerName; }
    // Throws for a screen that is not built from a layout, and what the styler throws.
    void CreateStyler(kol::Screen& screen, kol::RefCounterPtr<kol::ScreenStyler>& out) override;
};

// Registers the game's two styler factories for as long as it lives, so that
// the layouts that name "BackgroundStyler" or "TutorialBackgroundStyler" are
// decorated: the game's root holds one, and so does every program and test
// that shows the game's screens and popups without the root. A name that was
// registered before keeps its first factory and is left registered at the end.
class GameScreenStylers final {
public:
    GameScreenStylers();
    ~GameScreenStylers();
    GameScreenStylers(const GameScreenStylers&) = delete;
    GameScreenStylers& operator=(const GameScreenStylers&) = delete;

private:
    std::vector<kol::RefCounterPtr<kol::ScreenStylerFactory>> factories_;
};

}  // namespace Ombrion
