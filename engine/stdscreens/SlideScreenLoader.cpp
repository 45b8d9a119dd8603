/*
 * Builds the slides of a slide show from settings definitions. The standard loader turns a whole
 * definition into one layout screen and holds that slide until none of its videos is playing. The
 * pure loader scans the resources once, in its constructor, for a numbered run of pictures and
 * makes one transparent screen per picture, each drawing a tiled image. Picture names go through
 * ResolvePicture, which tries variants with language and form-factor suffixes before the bare
 * name. Failures while making a slide come back as false, not as exceptions, so the show can skip
 * that slide.
 */
#include "engine/stdscreens/SlideScreenLoader.h"

#include <algorithm>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TVideo.h"

namespace kol::impl {
namespace {

bool ResourceExists(const std::string& name) {
    return ResourceLoader::GetInstance()->GetResourceRepository()->ResourceExists(ResourceLocator(name));
}

// The first existing variant of the name; empty when none exists.
std::string ResolvePicture(const std::string& name) {
    // With language L and form factor F, the name "intro" is tried as "intro_L_F", "intro_F_L",
    // "intro_F", "intro_L" and then "intro".
    const std::string language = "_" + ResourceLoader::GetInstance()->GetLanguageId();
    const std::string formFactor =
        "_" + PlatformSingleton::GetFormFactor(PlatformSingleton::GetCurrentFormFactor()).name;
    for (const std::string& candidate : {name + language + formFactor, name + formFactor + language,
                                         name + formFactor, name + language, name}) {
        if (ResourceExists(candidate)) {
            return candidate;
        }
    }
    // The empty result means no variant exists; FindSlidePictures stops its numbered scan on it.
    return {};
}

}  // namespace

bool StandardSlideScreenLoader::CreateSlide(const RefCounterPtr<GameContext>& context, int /*index*/,
                                            RefCounterPtr<Screen>& out) const {
    // A missing screen description or a failing build becomes false; the index is ignored because
    // this loader always has exactly one slide.
    try {
        out =
            MakeRef<TScreen>(context, ScreenDescription::FindIn(*node_, ScreenKind::Screen), ProgressInfo());
    } catch (const Exception&) {
        return false;
    }
    return true;
}

bool StandardSlideScreenLoader::IsSlideDone(const Screen& slide) const {
    return !HasPlayingVideo(slide);
}

PureSlideScreenLoader::PureSlideScreenLoader(const RefCounterPtr<SettingsNode>& node) : node_(node) {
    const std::string source = node->GetString("SlideSource");
    if (source.empty()) {
        node->RaiseMissingChild("SlideSource");
    }
    pictures_ = FindSlidePictures(source);
}

bool PureSlideScreenLoader::CreateSlide(const RefCounterPtr<GameContext>& context, int index,
                                        RefCounterPtr<Screen>& out) const {
    // Guards the pictures_ lookup below, since any index may be asked for.
    if (index < 0 || index >= GetSlideCount()) {
        return false;
    }
    try {
        const auto slide = MakeRef<PureSlideScreen>(context);
        slide->SetImage(MakeRef<TTiledImage>(*slide, node_, nullptr, pictures_[static_cast<size_t>(index)]));
        out = slide;
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void PureSlideScreen::Render() {
    // The base render comes first; the picture is then drawn under the world projection, which
    // holds only while the projection object lives.
    Screen::Render();
    if (image_) {
        const ProjectionScope projection(*GetContext().GetRenderer(), GetWorldProjection());
        image_->Draw();
    }
}

std::vector<std::string> FindSlidePictures(const std::string& source) {
    std::vector<std::string> pictures;
    // S and S"0" are each optional and are both kept when present, so S, S0 and S1 give three
    // slides in that order.
    for (const std::string& optional : {source, source + "0"}) {
        const std::string picture = ResolvePicture(optional);
        if (!picture.empty()) {
            pictures.push_back(picture);
        }
    }
    // The numbered scan stops at the first gap: with S1, S2 and S4 present, only S1 and S2 are
    // taken, and without S1 nothing numbered is taken.
    for (int number = 1;; ++number) {
        const std::string picture = ResolvePicture(AppendNumber(source, number));
        if (picture.empty()) {
            return pictures;
        }
        pictures.push_back(picture);
    }
}

bool HasPlayingVideo(const Screen& screen) {
    // A screen that is not a TScreen has no T-objects, so it never counts as playing a video.
    const auto* xmlScreen = dynamic_cast<const TScreen*>(&screen);
    if (xmlScreen == nullptr) {
        return false;
    }
    const TObjectVector& objects = xmlScreen->GetObjects().GetObjects();
    return std::ranges::any_of(objects, [](const RefCounterPtr<TObjectBase>& object) {
        const auto* video = dynamic_cast<const TVideo*>(object.Get());
        return video != nullptr && video->GetVideo().IsPlaying() && !video->GetVideo().IsFinished();
    });
}

}  // namespace kol::impl
