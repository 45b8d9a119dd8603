/*
 * Dresses a layout screen in decoration read from a settings document: a background, border pieces
 * tiled along the edges, corners, animated corner glints, an optional header and a cancel button.
 * The constructor builds the decoration objects once and calls Apply. Apply collects objects into
 * inserted_ and puts them in front of the screen's own objects, after taking back whatever an
 * earlier Apply inserted. The screen's update events drive the glint animations. Two factories
 * make stylers for two decoration documents, and GameScreenStylers registers both for its
 * lifetime.
 */
#include "game/ui/BackgroundScreenStyler.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "engine/ui/TimelineObject.h"
#include "game/ui/PopupTransitionFactory.h"

namespace Ombrion {

namespace {

// When no piece has the name, the returned pointer is left empty, and callers test it to skip or
// reject the piece.
kol::RefCounterPtr<kol::TObject> FindPiece(const kol::TObjectList& decoration, const std::string& name) {
    kol::RefCounterPtr<kol::TObject> piece;
    decoration.FindObject(name, piece);
    return piece;
}

// The picture of a piece whose shown part the styler sets.
kol::SpriteBase& GetPicture(kol::TObject& piece) {
    // Only sprites expose the source rect and placement that the styler changes, so any other
    // graphic throws, naming the piece's settings path.
    auto* sprite = dynamic_cast<kol::SpriteBase*>(piece.GetGraphic());
    if (sprite == nullptr) {
        kol::ThrowException("A screen styler's piece is no picture: " + piece.GetSettingsPath() + ".");
    }
    return *sprite;
}

// Both factories pass the screen through here, so a styler is only ever made for a TScreen.
kol::TScreen& GetLayoutScreen(kol::Screen& screen) {
    auto* layoutScreen = dynamic_cast<kol::TScreen*>(&screen);
    if (layoutScreen == nullptr) {
        kol::ThrowException("The background styler styles only screens built from a layout.");
    }
    return *layoutScreen;
}

}  // namespace

// decoration_ and the subscription must exist before Apply runs at the end, since Apply reads the
// pieces and OnScreenUpdate drives the animations it creates.
BackgroundScreenStyler::BackgroundScreenStyler(const std::string& decorationPath, kol::TScreen& screen)
    : screen_(&screen), animations_(kPopupAnimationsName) {
    const kol::RefCounterPtr<kol::SettingsNode> properties = screen.GetPropertiesNode();
    hideBackground_ = properties->GetBool("HideStylerBackground", false);
    hideCancel_ = properties->GetBool("HideStylerCancel", false);
    const std::string headerTextId = properties->GetString("HeaderTextId");
    if (!headerTextId.empty()) {
        // The popups that set their header themselves read the id as it
        // stands, their document's name first: such an id is kept.
        const std::string document = kol::GetPathHead(properties->GetPath());
        // For a properties path whose head is "Shop", the id "Shop/Title" is kept as is, while
        // "Title" is qualified against the properties path.
        headerText_ = headerTextId.starts_with(document + "/")
                          ? headerTextId
                          : kol::QualifyTextId(properties->GetPath(), headerTextId);
    }
    kol::ProgressInfo progress;
    // The decoration list is built once per styler; every Apply reuses its pieces, and the tiled
    // borders insert clones of them.
    decoration_ =
        kol::TObjectList::CreateFromNode(screen, kol::GetSettings(decorationPath), nullptr, progress);
    screenSubscription_ = kol::EventSubscription(screen.GetEventSource(), this);
    Apply(screen);
}

// Resetting the subscription stops update events from reaching a styler that is being destroyed.
BackgroundScreenStyler::~BackgroundScreenStyler() {
    screenSubscription_.Reset();
}

// Everything is collected first and inserted at the end, so that a run that
// throws leaves the screen without decoration rather than with part of it.
void BackgroundScreenStyler::Apply(kol::Screen& screen) {
    if (&screen != screen_) {
        kol::ThrowException("A background styler applies only to the screen it was made for.");
    }
    // Removing the previous run's objects first means a repeated Apply does not stack a second set
    // of decoration.
    TakeBackInsertedObjects();
    const kol::IntRect bounds = kol::RoundRect(screen_->GetBounds());
    // The rect keeps the screen's size at the origin: bounds from (100, 50) to (900, 650) give {0,
    // 0, 800, 600}.
    const kol::IntRect screenRect{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    if (!hideBackground_) {
        AddBackground(screenRect);
    }
    // The left and right frames run down the height, the top and bottom frames across the width;
    // each moves only its own tiling axis.
    AddTiledBorder("Styler_FrameL", TileDirection::Down, screenRect);
    AddTiledBorder("Styler_FrameR", TileDirection::Down, screenRect);
    AddTiledBorder("Styler_FrameT", TileDirection::Right, screenRect);
    AddTiledBorder("Styler_FrameB", TileDirection::Right, screenRect);
    for (const char* corner : {"Styler_CornerTL", "Styler_CornerTR", "Styler_CornerBL", "Styler_CornerBR"}) {
        AddIfPresent(corner);
    }
    AddLightIfAnimated("Styler_CornerTR_Light");
    AddLightIfAnimated("Styler_CornerBL_Light");
    if (!headerText_.empty()) {
        AddHeader();
    }
    if (!hideCancel_) {
        AddCancel();
    }
    kol::TObjectList& objects = screen_->GetObjects();
    // All collected objects go in ahead of the screen's first object, as one insertion at the end
    // of the run.
    objects.InsertObjectsBefore(inserted_, objects.GetFirstObject());
}

// Only unfinished corner animations advance, each by the elapsed seconds times its own speed
// factor.
void BackgroundScreenStyler::OnScreenUpdate(kol::Screen* /*screen*/, float seconds) {
    for (const kol::RefCounterPtr<kol::TimelineAnimation>& animation : cornerAnimations_) {
        if (!animation->IsFinished()) {
            animation->Update(seconds * animation->GetSpeedFactor());
        }
    }
}

// Drops the animations together with the objects, so updates never drive glints that are no longer
// on the screen.
void BackgroundScreenStyler::TakeBackInsertedObjects() {
    screen_->GetObjects().RemoveObjects(inserted_);
    inserted_.clear();
    cornerAnimations_.clear();
}

void BackgroundScreenStyler::AddBackground(const kol::IntRect& screenRect) {
    const kol::RefCounterPtr<kol::TObject> background = FindPiece(*decoration_, "Styler_Background");
    // Unlike the other pieces, the background is required unless the screen hides it.
    if (!background) {
        kol::RaiseTObjectNotFound<kol::TObject>("Styler_Background");
    }
    // The source rect is set to the screen's size, so the picture covers the whole screen.
    GetPicture(*background).SetSourceRect(screenRect);
    inserted_.push_back(background);
}

// Copies of the piece follow each other from the screen's edge, each moved
// along by the pieces before it; the copy that would reach past the screen
// shows only the part that fits. The piece itself stays a template.
void BackgroundScreenStyler::AddTiledBorder(const std::string& name, TileDirection direction,
                                            const kol::IntRect& screenRect) {
    const kol::RefCounterPtr<kol::TObject> piece = FindPiece(*decoration_, name);
    if (!piece) {
        return;
    }
    const kol::SpriteBase& picture = GetPicture(*piece);
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    // A zero step would never move the loop's offset past the screen, so a sizeless piece throws
    // instead.
    if (width <= 0 || height <= 0) {
        kol::ThrowException("A screen styler's border piece has no size: " + piece->GetSettingsPath() + ".");
    }
    const bool down = direction == TileDirection::Down;
    const int step = down ? height : width;
    const int length = down ? screenRect.bottom : screenRect.right;
    // With length 600 and height 256, copies sit at 0, 256 and 512; the last would reach 768, so
    // it shows only its top 88 rows.
    for (int offset = 0; offset < length; offset += step) {
        const kol::RefCounterPtr<kol::TObject> copy = piece->Clone();
        kol::SpriteBase& copyPicture = GetPicture(*copy);
        kol::FloatPoint& translation = copyPicture.GetPlacement().translations[0];
        (down ? translation.y : translation.x) = static_cast<float>(offset);
        if (offset + step > length) {
            copyPicture.SetSourceRect(down ? kol::IntRect{0, 0, width, length - offset}
                                           : kol::IntRect{0, 0, length - offset, height});
        }
        inserted_.push_back(copy);
    }
}

void BackgroundScreenStyler::AddIfPresent(const std::string& name) {
    if (const kol::RefCounterPtr<kol::TObject> piece = FindPiece(*decoration_, name)) {
        inserted_.push_back(piece);
    }
}

// A glint without its animation would stand still over its corner: it is
// left out instead.
void BackgroundScreenStyler::AddLightIfAnimated(const std::string& name) {
    // The glint is left out when the piece is missing, its graphic cannot carry a timeline, or the
    // animation set has no corner animation.
    const kol::RefCounterPtr<kol::TObject> light = FindPiece(*decoration_, name);
    if (!light) {
        return;
    }
    auto* graphic = dynamic_cast<kol::CapableGraphic*>(light->GetGraphic());
    if (graphic == nullptr) {
        return;
    }
    const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(
        kol::RefCounterPtr<kol::CapableGraphic>(graphic), screen_);
    kol::RefCounterPtr<kol::TimelineAnimation> animation;
    // The animation comes from the popup animation set named in the constructor.
    if (!sprite->CreateAnimation(animations_, kStylerCornerAnimationName, nullptr, animation)) {
        return;
    }
    cornerAnimations_.push_back(animation);
    inserted_.push_back(light);
}

void BackgroundScreenStyler::AddHeader() {
    AddIfPresent("Styler_Header");
    kol::RefCounterPtr<kol::TText> text;
    // The header frame and its text are found independently; the text gets the header string only
    // when its object exists.
    if (decoration_->FindObject("Styler_HeaderText", text)) {
        text->SetText(headerText_);
        inserted_.push_back(text);
    }
}

// The button joins the screen's input with the screen's list: a modal popup
// closes with its name, "Cancel".
void BackgroundScreenStyler::AddCancel() {
    kol::RefCounterPtr<kol::TButton> cancel;
    // Without a Cancel button, the button's corner piece and glint are left out as well.
    if (!decoration_->FindObject("Cancel", cancel)) {
        return;
    }
    AddIfPresent("Styler_Corner_Button");
    AddLightIfAnimated("Styler_Corner_Button_Light");
    inserted_.push_back(cancel);
}

void BackgroundScreenStylerFactory::CreateStyler(kol::Screen& screen,
                                                 kol::RefCounterPtr<kol::ScreenStyler>& out) {
    // The two factories differ only in the decoration document they pass.
    out = kol::MakeRef<BackgroundScreenStyler>(kBackgroundStylerPath, GetLayoutScreen(screen));
}

void TutorialBackgroundScreenStylerFactory::CreateStyler(kol::Screen& screen,
                                                         kol::RefCounterPtr<kol::ScreenStyler>& out) {
    out = kol::MakeRef<BackgroundScreenStyler>(kTutorialBackgroundStylerPath, GetLayoutScreen(screen));
}

GameScreenStylers::GameScreenStylers()
    : factories_{kol::MakeRef<BackgroundScreenStylerFactory>(),
                 kol::MakeRef<TutorialBackgroundScreenStylerFactory>()} {
    // Both factories are registered as soon as the object is constructed.
    kol::ScreenStylerRegistry& registry = *kol::ScreenStylerRegistry::GetInstance();
    for (const kol::RefCounterPtr<kol::ScreenStylerFactory>& factory : factories_) {
        registry.Register(factory);
    }
}

// Only the names that still lead to these factories are taken back; after the
// engine's services are gone there is nothing to take back.
GameScreenStylers::~GameScreenStylers() {
    // The lookup returns null once the engine's services are torn down, and then nothing is
    // unregistered.
    auto* registry = kol::FindFrameworkSingleton<kol::ScreenStylerRegistry>();
    if (registry == nullptr) {
        return;
    }
    for (const kol::RefCounterPtr<kol::ScreenStylerFactory>& factory : factories_) {
        const std::string name = factory->GetName();
        // A name now registered to a different factory is left in place.
        if (registry->Find(name) == factory) {
            registry->Unregister(name);
        }
    }
}

}  // namespace Ombrion
