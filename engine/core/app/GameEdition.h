#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/core/resources/ResourceEditionInfo.h"
#include "engine/core/resources/TitleEditionInfo.h"

namespace kol {

enum class EditionType : int32_t {
    Standard = 0,
    Freemium = 1,
    Collectors = 2,
    FreeToPlay = 3,
};

// The edition descriptor, the settings document "edition": which edition this
// is, the operating system and form factor its data was made for, the design
// resolution, the extension packages and the graphics sets. The program
// installs it as the answer to the edition questions of the lower layers.
//
// The descriptor is read once, on the first Load; every reader loads it, so
// the edition reads itself when it is first asked. Missing keys take their
// defaults; nothing here throws for missing data.
class GameEdition : public FrameworkSingleton,
                    public PlatformEditionInfo,
                    public ResourceEditionInfo,
                    public TitleEditionInfo {
public:
    static GameEdition* GetInstance() { return GetFrameworkSingleton<GameEdition>(); }

    GameEdition() = default;
    // Takes the edition out of the hooks it answers.
    ~GameEdition() override;

    // Makes this edition the answer of the platform, resource and title
    // edition hooks until it is destroyed.
    void Install();

    // Reads the descriptor on the first call; later calls do nothing.
    void Load() const;

    // "Type" without regard to case; without the key, Collectors when the
    // data holds a package or a plain file "ce", else Standard.
    EditionType GetType() const;
    bool IsCollectorsEdition() const override;
    std::string GetOperatingSystem() const override;
    std::string GetFormFactor() const override;
    // "Resolution", two integers separated by a comma; 0 by 0 otherwise.
    IntSize GetResolution() const override;
    // The names of "ExtensionPackages" (split at commas, in order) that the
    // data holds as a package or as a plain folder.
    std::vector<std::string> GetExtensionPackages() const override;
    // One set per child element of "GraphicsSets", in document order.
    std::vector<GraphicsSet> GetGraphicsSets() const override;
    // The set whose name is "GraphicsSet"; none when no set has that name.
    std::optional<GraphicsSet> GetNamedGraphicsSet() const override;
    // The set that "GraphicsSet" names; an empty set of scale 1 when no set has that name.
    GraphicsSet GetSelectedGraphicsSet() const;

private:
    struct Descriptor {
        EditionType type = EditionType::Standard;
        std::string operatingSystem;
        std::string formFactor;
        IntSize resolution;
        std::vector<std::string> extensionPackages;
        std::vector<GraphicsSet> graphicsSets;
        std::optional<GraphicsSet> namedGraphicsSet;
    };

    static Descriptor ReadDescriptor();
    // A copy of one field of the loaded descriptor.
    template <typename T>
    T GetField(T Descriptor::*field) const;

    // Recursive: while the descriptor is read, the process's first settings
    // store asks this edition for the platform on the same thread.
    mutable std::recursive_mutex lock_;
    // Loading is reading fixed data, so the readers may do it.
    mutable bool loaded_ = false;
    mutable Descriptor descriptor_;
};

}  // namespace kol
