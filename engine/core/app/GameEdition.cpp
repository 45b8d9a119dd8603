/*
 * Reads the "edition" settings document once into a cached descriptor and serves it to the
 * platform, resource and title layers through the edition hooks. Install registers the singleton
 * with the three hooks and the destructor takes it out again. Every getter goes through GetField,
 * which takes the recursive lock, calls Load and copies one field. Load creates the settings store
 * before it marks the edition loaded, then reads the descriptor with ReadDescriptor. The graphics
 * sets are read last, together with the world size from "framework/GameContext/GameWorld", which
 * their margins are measured against.
 */
#include "engine/core/app/GameEdition.h"

#include "engine/core/base/Log.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceRepository.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"

namespace kol {

namespace {

// Used for a set whose "Resolution" is missing or is not two integers.
constexpr IntSize kDefaultSetResolution{1024, 768};

// The game world's size, which the graphics sets' margins are measured against.
struct WorldSize {
    float width = 1024.0f;
    float height = 768.0f;
};

// The margins divide by the world's sizes and by a set's scale: a value that
// is not above 0 is refused with a warning, and the default used.
float ReadPositiveFloat(const SettingsNode& node, const std::string& key, float defaultValue,
                        const std::string& owner) {
    const float value = node.GetFloat(key, defaultValue);
    if (value > 0.0f) {
        return value;
    }
    // The warning quotes the key's text as written, not the parsed number.
    GetDebugLog(LogSeverityWarning) << owner << ": \"" << key << "\" " << node.GetString(key)
                                    << " is not above 0; " << FloatToString(defaultValue) << " is used.";
    return defaultValue;
}

// Both sizes come back above 0, so the margin divisions in ReadGraphicsSet never divide by a zero
// world size.
WorldSize ReadWorldSize() {
    const RefCounterPtr<SettingsNode> world = GetSettings("framework/GameContext/GameWorld");
    const WorldSize defaults;
    return {ReadPositiveFloat(*world, "Width", defaults.width, "GameWorld"),
            ReadPositiveFloat(*world, "Height", defaults.height, "GameWorld")};
}

// Compared in lower case, so "F2P" and "f2p" both give FreeToPlay; any other text, including an
// empty one, gives Standard.
EditionType ParseType(const std::string& text) {
    const std::string type = ToLowerUtf8(text);
    if (type == "collectors") {
        return EditionType::Collectors;
    }
    if (type == "freemium") {
        return EditionType::Freemium;
    }
    if (type == "f2p") {
        return EditionType::FreeToPlay;
    }
    return EditionType::Standard;
}

bool HoldsData(ResourceRepository& repository, const std::string& name) {
    return repository.PackageExists(name) || repository.DataFileExists(name);
}

// Two integers separated by a comma; the default for any other text.
IntSize ReadSize(const SettingsNode& node, const std::string& key, IntSize defaultSize) {
    const std::vector<std::string> parts = SplitString(node.GetString(key), ',');
    IntSize size;
    // "1280,720" gives 1280 by 720; "1280" or "1280,x" gives the default, even though the first
    // number may already have been written into size.
    if (parts.size() != 2 || !StringToInt(parts[0], size.width) || !StringToInt(parts[1], size.height)) {
        return defaultSize;
    }
    return size;
}

// "minimum-maximum", or one number for both; a part that is no number gives 0.
void ReadRange(const std::string& text, int32_t& minimum, int32_t& maximum) {
    // "800-1600" gives 800 and 1600; "1024" gives 1024 for both; "abc-900" gives 0 and 900.
    const std::vector<std::string> parts = SplitString(text, '-');
    minimum = parts.empty() ? 0 : StringToIntOr(parts[0], 0);
    maximum = parts.size() < 2 ? minimum : StringToIntOr(parts[1], 0);
}

GraphicsSet ReadGraphicsSet(const SettingsNode& node, const WorldSize& world) {
    GraphicsSet set;
    set.name = node.GetName();
    set.source = node.GetString("Source");
    set.scale = ReadPositiveFloat(node, "Scale", 1.0f, "Graphics set \"" + set.name + "\"");
    set.resolution = ReadSize(node, "Resolution", kDefaultSetResolution);
    const std::vector<std::string> ranges = SplitString(node.GetString("Resolutions"), ',');
    // Limits are read only for exactly two comma-separated ranges, the widths first and then the
    // heights, as in "800-1600,600-1200"; otherwise hasLimits is never set here.
    if (ranges.size() == 2) {
        set.hasLimits = true;
        ReadRange(ranges[0], set.minimumWidth, set.maximumWidth);
        ReadRange(ranges[1], set.minimumHeight, set.maximumHeight);
    }
    set.formFactors = SplitString(node.GetString("FormFactor"), ',');
    // The share of the world the set's scaled resolution leaves uncovered. With a 1024 by 768
    // world, resolution 1280 by 720 and scale 1.25, the scaled size is 1024 by 576, so marginX is
    // 0 and marginY is (768 - 576) / 768 = 0.25. A negative margin means the set covers more than
    // the world.
    set.marginX = (world.width - set.resolution.width / set.scale) / world.width;
    set.marginY = (world.height - set.resolution.height / set.scale) / world.height;
    return set;
}

std::vector<std::string> ReadExtensionPackages(const SettingsNode& edition, ResourceRepository& repository) {
    std::vector<std::string> packages;
    // Names are kept in document order; a name the repository lacks is dropped with a warning.
    for (const std::string& name : SplitString(edition.GetString("ExtensionPackages"), ',')) {
        if (HoldsData(repository, name)) {
            packages.push_back(name);
        } else {
            GetDebugLog(LogSeverityWarning)
                << "Extension package \"" << name << "\" is not in the game data.";
        }
    }
    return packages;
}

}  // namespace

GameEdition::~GameEdition() {
    // Each hook is asked to drop this edition only if it is the one currently installed there.
    GetPlatformEditionInfoHook().UninstallIfCurrent(*this);
    GetResourceEditionInfoHook().UninstallIfCurrent(*this);
    GetTitleEditionInfoHook().UninstallIfCurrent(*this);
}

void GameEdition::Install() {
    // The hooks hold this object, so it must stay alive while installed; the destructor undoes
    // this.
    GetPlatformEditionInfoHook().Install(*this);
    GetResourceEditionInfoHook().Install(*this);
    GetTitleEditionInfoHook().Install(*this);
}

void GameEdition::Load() const {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (loaded_) {
        return;
    }
    // The process's first settings store fixes the platform from the
    // installed edition. The store is made before this edition counts as
    // loaded, so that the platform's questions to it load it.
    ResourceLoader::GetInstance()->GetSettingsStore();
    // Making the store can ask this edition for the platform on the same thread, and that nested
    // Load may already have read the descriptor.
    if (loaded_) {
        return;
    }
    // Set before reading: a question asked while the document is read (the
    // repository searching the extension packages) gets the empty descriptor.
    loaded_ = true;
    descriptor_ = ReadDescriptor();
}

GameEdition::Descriptor GameEdition::ReadDescriptor() {
    const RefCounterPtr<SettingsNode> edition = GetSettings("edition");
    const RefCounterPtr<ResourceRepository> repository =
        ResourceLoader::GetInstance()->GetResourceRepository();
    Descriptor descriptor;
    bool typeMissing = false;
    // The "ce" probe runs only when the key is absent; a present but empty "Type" goes through
    // ParseType and gives Standard.
    const std::string type = edition->GetString("Type", "", &typeMissing);
    if (!typeMissing) {
        descriptor.type = ParseType(type);
    } else if (HoldsData(*repository, "ce")) {
        descriptor.type = EditionType::Collectors;
    }
    descriptor.operatingSystem = edition->GetString("OperatingSystem");
    descriptor.formFactor = edition->GetString("FormFactor");
    descriptor.resolution = ReadSize(*edition, "Resolution", {});
    descriptor.extensionPackages = ReadExtensionPackages(*edition, *repository);

    RefCounterPtr<SettingsNode> sets;
    // Without "GraphicsSets" the world size is never read, and both the set list and the named set
    // stay empty.
    if (!edition->GetChild("GraphicsSets", false, sets)) {
        return descriptor;
    }
    const std::string named = edition->GetString("GraphicsSet");
    const WorldSize world = ReadWorldSize();
    const RefCounterPtr<SettingsNodeEnumerator> children = sets->GetEnumerator();
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        descriptor.graphicsSets.push_back(ReadGraphicsSet(*child, world));
        // When several sets share the named name, the last one in document order becomes the named
        // set.
        if (descriptor.graphicsSets.back().name == named) {
            descriptor.namedGraphicsSet = descriptor.graphicsSets.back();
        }
    }
    return descriptor;
}

template <typename T>
T GameEdition::GetField(T Descriptor::*field) const {
    // Load takes the same lock again on this thread, which the recursive mutex allows.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    Load();
    return descriptor_.*field;
}

EditionType GameEdition::GetType() const {
    return GetField(&Descriptor::type);
}

bool GameEdition::IsCollectorsEdition() const {
    return GetType() == EditionType::Collectors;
}

std::string GameEdition::GetOperatingSystem() const {
    return GetField(&Descriptor::operatingSystem);
}

std::string GameEdition::GetFormFactor() const {
    return GetField(&Descriptor::formFactor);
}

IntSize GameEdition::GetResolution() const {
    return GetField(&Descriptor::resolution);
}

std::vector<std::string> GameEdition::GetExtensionPackages() const {
    return GetField(&Descriptor::extensionPackages);
}

std::vector<GraphicsSet> GameEdition::GetGraphicsSets() const {
    return GetField(&Descriptor::graphicsSets);
}

std::optional<GraphicsSet> GameEdition::GetNamedGraphicsSet() const {
    return GetField(&Descriptor::namedGraphicsSet);
}

GraphicsSet GameEdition::GetSelectedGraphicsSet() const {
    // A default-constructed GraphicsSet when no set has the name from "GraphicsSet".
    return GetNamedGraphicsSet().value_or(GraphicsSet());
}

}  // namespace kol
