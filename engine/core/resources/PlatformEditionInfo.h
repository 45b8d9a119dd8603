#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/Hook.h"
#include "engine/core/resources/GraphicsSet.h"

namespace kol {

// What the platform singleton reads of the game edition.
class PlatformEditionInfo {
public:
    virtual ~PlatformEditionInfo() = default;
    // The "OperatingSystem" text.
    virtual std::string GetOperatingSystem() const = 0;
    // The "FormFactor" text.
    virtual std::string GetFormFactor() const = 0;
    // The "Resolution"; 0 by 0 when the edition prescribes none.
    virtual IntSize GetResolution() const = 0;
    // The "GraphicsSets", in their order.
    virtual std::vector<GraphicsSet> GetGraphicsSets() const = 0;
    // The set that "GraphicsSet" names, when the name matched one of the list.
    virtual std::optional<GraphicsSet> GetNamedGraphicsSet() const = 0;
};

// The program installs the game edition at start-up; the null answer is a
// program without an edition (empty texts, no resolution, no sets).
Hook<const PlatformEditionInfo>& GetPlatformEditionInfoHook();
const PlatformEditionInfo& GetPlatformEditionInfo();

}  // namespace kol
