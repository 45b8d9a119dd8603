#include "tools/koldatacheck/LayoutChecker.h"

#include <map>
#include <tuple>

#include "engine/core/app/GameEdition.h"
#include "engine/core/app/PersistLocaleImpl.h"
#include "engine/core/base/Exception.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/graphics/LegacyFontLoader.h"
#include "engine/ui/FontSetting.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TextLookup.h"
#include "tools/koldatacheck/ConstructionScreenObjectCheck.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"
#include "tools/koldatacheck/StoredResource.h"

namespace kol::impl {

namespace {

// The folder the engine opens FreeType fonts from (engine/graphics' BitmapFontLoading).
constexpr const char kFreeTypeFontFolder[] = "xgfx/common/fonts/";

// The layout, object, key, kind, name and where an image stored under a name
// of another letter case lies.
using MissingKey =
    std::tuple<std::string, std::string, std::string, NamedResourceKind, std::string, std::string>;

// An image file stored under exactly that name; where one of another letter
// case lies goes to storedAs.
bool ImageExists(const std::string& name, std::string& storedAs) {
    const StoredResource stored = FindStoredResource(name);
    if (stored.name == StoredName::CaseDiffers) {
        storedAs = stored.storedAs;
    }
    return stored.name == StoredName::Exact;
}

// A file the engine found, stored under exactly that name; where one of
// another letter case lies goes to storedAs.
bool StoredExactly(const std::string& path, std::string& storedAs) {
    const StoredResource stored = FindStoredResource(path);
    if (stored.name == StoredName::CaseDiffers) {
        storedAs = stored.storedAs;
        return false;
    }
    return true;
}

// A font as the engine finds it (its FreeType file, else its older form),
// whose file is stored under exactly the name the engine asks for.
bool FontExists(const std::string& name, std::string& storedAs) {
    const std::string freeTypePath = std::string(kFreeTypeFontFolder) + name;
    if (ResourceLoader::GetInstance()->GetResourceRepository()->ResourceExists(
            ResourceLocator(freeTypePath))) {
        return StoredExactly(freeTypePath, storedAs);
    }
    std::string legacyPath;
    return FindLegacyFontPath(legacyPath, name) && StoredExactly(legacyPath + ".txt", storedAs);
}

// A packed image whose atlas picture is stored under exactly the name its
// index gives, or else an image file of that name.
bool PackedImageExists(const std::string& name, std::string& storedAs) {
    std::string atlasPath;
    if (FindPackedImage(name, &atlasPath)) {
        return StoredExactly(atlasPath, storedAs);
    }
    return ImageExists(name, storedAs);
}

bool TextExists(const std::string& qualifiedId) {
    bool found = false;
    GetTextByQualifiedId(qualifiedId, &found);
    return found;
}

// The name that the key's reader looks up for the value.
std::string GetLookupName(const TObjectResourceKey& key, const SettingsNode& object,
                          const std::string& value) {
    switch (key.kind) {
        case NamedResourceKind::Font:
            return ParseFontSetting(value).name;
        case NamedResourceKind::TextId:
            return QualifyTextId(object.GetPath(), value);
        default:
            return value + key.suffix;
    }
}

bool Resolves(NamedResourceKind kind, const std::string& name, std::string& storedAs) {
    switch (kind) {
        case NamedResourceKind::Image:
            return ImageExists(name, storedAs);
        case NamedResourceKind::PackedImage:
            return PackedImageExists(name, storedAs);
        case NamedResourceKind::Font:
            return FontExists(name, storedAs);
        case NamedResourceKind::TextId:
        case NamedResourceKind::QualifiedId:
            return TextExists(name);
    }
    return false;
}

const char* DescribeKind(NamedResourceKind kind) {
    switch (kind) {
        case NamedResourceKind::Image:
            return "image";
        case NamedResourceKind::PackedImage:
            return "packed image";
        case NamedResourceKind::Font:
            return "font";
        case NamedResourceKind::TextId:
        case NamedResourceKind::QualifiedId:
            return "text id";
    }
    return "resource";
}

// Walks the layouts in one language and gathers what is missing in it.
class LanguageCheck {
public:
    LanguageCheck(std::string language, std::map<MissingKey, std::vector<std::string>>& missing)
        : language_(std::move(language)), missing_(missing) {}

    void CheckLayout(const std::string& layoutPath, SettingsNode& layout) {
        layoutPath_ = layoutPath;
        CheckObjectsOf(layout);
        CheckSlides(layout);
    }

private:
    void CheckObjectsOf(SettingsNode& list) {
        WalkLayoutObjects(list, [this](const std::string& typeName, SettingsNode& object) {
            CheckObject(typeName, object);
        });
    }

    // The pages of a slide show that are screen layouts of their own (those
    // without "SlideSource"), checked as part of the show's layout. Nothing
    // fills in a page's texts, so a text that names none by "Text" or
    // "TextId" must have one under its own path.
    void CheckSlides(SettingsNode& layout) {
        ForEachSlidePage(layout, [this](SettingsNode& page) {
            inSlide_ = true;
            CheckObjectsOf(page);
            inSlide_ = false;
        });
    }

    void CheckObject(const std::string& typeName, SettingsNode& object) {
        for (const TObjectResourceKey& key : GetTObjectResourceKeys()) {
            if (key.typeName != typeName) {
                continue;
            }
            const std::string value = object.GetString(key.key);
            if (value.empty() || IsCompletedByCode(key, object)) {
                continue;
            }
            const std::string name = GetLookupName(key, object, value);
            std::string storedAs;
            if (!Resolves(key.kind, name, storedAs)) {
                missing_[{layoutPath_, object.GetPath(), key.key, key.kind, name, storedAs}].push_back(
                    language_);
            }
        }
        if (inSlide_ && typeName == "TText") {
            CheckOwnText(object);
        }
        if (HoldsTObjectList(typeName)) {
            CheckObjectsOf(object);
        }
    }

    void CheckOwnText(const SettingsNode& text) {
        bool noText = false;
        bool noId = false;
        text.GetString("Text{ff}", std::string(), &noText);
        text.GetString("TextId{ff}", std::string(), &noId);
        if (noText && noId && !TextExists(text.GetPath())) {
            missing_[{layoutPath_, text.GetPath(), "TextId{ff}", NamedResourceKind::TextId, text.GetPath(),
                      ""}]
                .push_back(language_);
        }
    }

    // A text id that the code completes before it shows the text.
    bool IsCompletedByCode(const TObjectResourceKey& key, const SettingsNode& object) const {
        return key.kind == NamedResourceKind::TextId && std::string_view(key.typeName) == "TText" &&
               IsBenefitTextPrefix(layoutPath_, object);
    }

    const std::string language_;
    std::map<MissingKey, std::vector<std::string>>& missing_;
    std::string layoutPath_;
    bool inSlide_ = false;
};

}  // namespace

std::vector<std::string> ReadOfferedLanguages() {
    PersistLocaleImpl locale("framework/Locale");
    std::vector<std::string> languages;
    std::string standard;
    bool perPlayer = false;
    locale.ReadLanguageConfiguration(languages, standard, perPlayer);
    return languages.empty() ? std::vector<std::string>{standard} : languages;
}

std::vector<std::string> GetLayoutListPaths() {
    return {"framework/Screens", "framework/Popups", "project/Screens", "project/Panels", "project/Popups"};
}

std::vector<std::string> GetSingleLayoutPaths() {
    return {"project/BackgroundStyler", "project/TutorialBackgroundStyler"};
}

std::vector<std::pair<std::string, RefCounterPtr<SettingsNode>>> ListLayouts(
    const std::vector<std::string>& listPaths, const std::vector<std::string>& singleLayoutPaths) {
    std::vector<std::pair<std::string, RefCounterPtr<SettingsNode>>> layouts;
    ForEachLayout(listPaths, singleLayoutPaths, [&](const std::string& path, SettingsNode& layout) {
        layouts.emplace_back(path, RefCounterPtr<SettingsNode>(&layout));
    });
    return layouts;
}

LayoutCheckReport CheckLayouts(const std::vector<std::string>& listPaths,
                               const std::vector<std::string>& singleLayoutPaths) {
    const auto layouts = ListLayouts(listPaths, singleLayoutPaths);
    std::map<MissingKey, std::vector<std::string>> missing;
    std::map<std::string, std::string> unreadable;
    for (const std::string& language : ReadOfferedLanguages()) {
        ResourceLoader::GetInstance()->SetLanguageId(language);
        LanguageCheck check(language, missing);
        for (const auto& [layoutPath, layout] : layouts) {
            try {
                check.CheckLayout(layoutPath, *layout);
            } catch (const Exception& failure) {
                unreadable.emplace(layoutPath, layoutPath + ": " + failure.GetMessage());
            }
        }
    }
    LayoutCheckReport report;
    for (const auto& layout : layouts) {
        report.layoutPaths.push_back(layout.first);
    }
    for (const auto& [id, languages] : missing) {
        const auto& [layoutPath, objectPath, key, kind, name, storedAs] = id;
        report.missing.push_back({layoutPath, objectPath, key, kind, name, languages, storedAs});
    }
    for (const auto& entry : unreadable) {
        report.unreadable.push_back(entry.second);
    }
    return report;
}

LayoutCheckReport CheckDataRoot(const std::string& dataRoot) {
    ResourceLoader::GetInstance()->SetDataDirectory(dataRoot);
    GameEdition::GetInstance()->Install();
    PlatformSingleton::GetInstance()->SelectGraphicsSet();
    return CheckLayouts(GetLayoutListPaths(), GetSingleLayoutPaths());
}

std::string DescribeMissing(const MissingResource& missing) {
    std::string languages;
    for (const std::string& language : missing.languages) {
        languages += (languages.empty() ? "" : ", ") + language;
    }
    const std::string what = missing.storedAs.empty()
                                 ? std::string("missing ") + DescribeKind(missing.kind)
                                 : std::string("letter case differs: ") + DescribeKind(missing.kind);
    const std::string stored = missing.storedAs.empty() ? "" : " stored as " + missing.storedAs;
    return missing.layoutPath + ": " + missing.objectPath + " " + missing.key + ": " + what + " \"" +
           missing.name + "\"" + stored + " (" + languages + ")";
}

}  // namespace kol::impl
