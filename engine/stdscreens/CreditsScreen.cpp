/*
 * The credits screen loads its layout as a modal screen. At construction its "Logo" image is
 * swapped for the language-neutral picture when the current language's picture is missing but the
 * neutral one exists. Wildcards in a picture path are expanded with a language, the operating
 * system and the form factor before the resource repository is asked whether the picture exists.
 */
#include "engine/stdscreens/CreditsScreen.h"

#include <utility>

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/ResourceWildcardInfo.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "engine/ui/TImage.h"

namespace kol {
namespace {

std::string ExpandResourceWildcards(std::string path, const std::string& language) {
    const ResourceWildcardInfo wildcards(language, PlatformSingleton::GetCurrentOperatingSystem(),
                                         PlatformSingleton::GetCurrentFormFactor());
    ExpandMacros(path, wildcards);
    return path;
}

bool PictureExists(const std::string& path) {
    return ResourceLoader::GetInstance()->GetResourceRepository()->ResourceExists(ResourceLocator(path));
}

}  // namespace

CreditsScreen::CreditsScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                             ProgressInfo progress)
    : TModalScreen(context, ScreenDescription::Find(layoutPath, ScreenKind::Screen, nullptr),
                   std::move(progress)) {
    FixLogoLanguage();
}

void CreditsScreen::Reload(ProgressInfo progress) {
    // Rebuilt from the same layout path, so the logo check runs again for the language now in use.
    ReplaceWith(MakeRef<CreditsScreen>(GetContextPtr(), GetDescription().GetPath(), std::move(progress)));
}

// The image object throws for a missing picture, so the neutral picture is
// looked up before a new logo is made of it.
void CreditsScreen::FixLogoLanguage() {
    TObjectList& objects = GetObjects();
    RefCounterPtr<TImage> logo;
    if (!objects.FindObject("Logo", logo)) {
        return;
    }
    const std::string source = logo->GetSettings()->GetString("Source{ff}");
    const std::string language = ResourceLoader::GetInstance()->GetLanguageId();
    if (PictureExists(ExpandResourceWildcards(source, language))) {
        return;
    }
    // An empty language gives the neutral path; when that picture is missing too, the logo is left
    // as it is.
    const std::string neutral = ExpandResourceWildcards(source, std::string());
    if (!PictureExists(neutral)) {
        return;
    }
    const auto replacement = MakeRef<TImage>(*this, logo->GetSettings(), logo->GetParentLink(), neutral);
    // The replacement goes in before the old logo, so it keeps the logo's place in the object
    // order, and only then is the old one removed.
    objects.InsertObjectsBefore({replacement}, logo.Get());
    objects.Remove(*logo);
}

void GetAboutText(int gameMajor, int gameMinor, int gameBuild, std::string* title, std::string* text) {
    // Either pointer may be null, and that part is then skipped.
    if (title != nullptr) {
        *title = FormatGameTitle();
    }
    if (text != nullptr) {
        *text = ExpandGameTextMacros(GetText("AboutText"), gameMajor, gameMinor, gameBuild);
    }
}

void RegisterCreditsScreen(StandardScreenRegistry& registry) {
    registry.SetMaker(StandardScreenKind::Credits, &MakeStandardScreen<CreditsScreen>);
}

}  // namespace kol
