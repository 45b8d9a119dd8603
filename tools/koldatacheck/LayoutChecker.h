#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TObjectResourceKeys.h"

namespace kol::impl {

// A name that a layout's object gives under a key and that does not resolve
// in the languages listed.
struct MissingResource {
    std::string layoutPath;
    std::string objectPath;
    std::string key;
    NamedResourceKind kind;
    std::string name;
    std::vector<std::string> languages;
    // For an image file that the engine finds only under a name of another
    // letter case: where it is stored (see StoredResource.h); empty otherwise.
    std::string storedAs = std::string();
};

// What a check of every layout found.
struct LayoutCheckReport {
    std::vector<std::string> layoutPaths;
    std::vector<MissingResource> missing;
    // Layouts whose objects could not be walked, each with the reason.
    std::vector<std::string> unreadable;

    bool Passed() const { return missing.empty() && unreadable.empty(); }
};

// The languages the settings "framework/Locale" offer: the list, or the
// standard language alone when there is no list.
std::vector<std::string> ReadOfferedLanguages();

// The layout lists the engine's screens are taken from: each child of
// "framework/Screens", "framework/Popups" and "project/Popups" (where the
// engine's text input popup lives beside the game's popups) is one layout.
std::vector<std::string> GetLayoutListPaths();

// The layouts that stand alone: the decorations of the game's screen
// stylers, whose objects a styler puts into the screens that name it.
std::vector<std::string> GetSingleLayoutPaths();

// Each layout of the lists and each single layout the settings hold, by its
// settings path.
std::vector<std::pair<std::string, RefCounterPtr<SettingsNode>>> ListLayouts(
    const std::vector<std::string>& listPaths, const std::vector<std::string>& singleLayoutPaths);

// Checks every layout of the lists, and each single layout the settings
// hold, over the resource loader's current data, in each language the
// settings "framework/Locale" offer: every image, font and text id that a
// T-object key names must resolve as the engine resolves it. The pages of a
// slide show ("SlideScreens") that are layouts of their own are checked with
// their show, and each of their texts that names none must have its own. The
// game edition and the graphics set must be in place.
LayoutCheckReport CheckLayouts(const std::vector<std::string>& listPaths,
                               const std::vector<std::string>& singleLayoutPaths = {});

// Reads the game data from the root (the folder holding GameData and the
// packages) from now on, with its edition's graphics set, and checks the
// layouts of the engine's layout lists and the single layouts.
LayoutCheckReport CheckDataRoot(const std::string& dataRoot);

// One line for a missing name: the layout, the object and key, what is
// missing (or stored under a name of another letter case) and in which
// languages.
std::string DescribeMissing(const MissingResource& missing);

}  // namespace kol::impl
