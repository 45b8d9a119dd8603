#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/core/resources/PlatformSingleton.h"

namespace kol::testing {

// Makes the set the platform's current graphics set, as an edition that names
// it would. The set stays current until the framework singletons are reset
// at the end of the test.
inline void SetCurrentGraphicsSet(const GraphicsSet& set) {
    class NamingEdition : public PlatformEditionInfo {
    public:
        explicit NamingEdition(const GraphicsSet& set) : set_(set) {}
        std::string GetOperatingSystem() const override { return {}; }
        std::string GetFormFactor() const override { return {}; }
        IntSize GetResolution() const override { return {}; }
        std::vector<GraphicsSet> GetGraphicsSets() const override { return {set_}; }
        std::optional<GraphicsSet> GetNamedGraphicsSet() const override { return set_; }

    private:
        GraphicsSet set_;
    };
    const NamingEdition edition(set);
    const ScopedHook<const PlatformEditionInfo> installed(GetPlatformEditionInfoHook(), edition);
    PlatformSingleton::GetInstance()->SelectGraphicsSet();
}

// Makes the form factor of the name ("PC", "M1", "M2") the platform's
// current one, as an edition that names it would.
inline void SetCurrentFormFactor(const std::string& name) {
    class NamingEdition : public PlatformEditionInfo {
    public:
        explicit NamingEdition(std::string formFactor) : formFactor_(std::move(formFactor)) {}
        std::string GetOperatingSystem() const override { return {}; }
        std::string GetFormFactor() const override { return formFactor_; }
        IntSize GetResolution() const override { return {}; }
        std::vector<GraphicsSet> GetGraphicsSets() const override { return {}; }
        std::optional<GraphicsSet> GetNamedGraphicsSet() const override { return std::nullopt; }

    private:
        std::string formFactor_;
    };
    const NamingEdition edition(name);
    const ScopedHook<const PlatformEditionInfo> installed(GetPlatformEditionInfoHook(), edition);
    PlatformSingleton::GetInstance()->DetectFormFactor();
}

// The form factor of the name while it lives, then the desktop's ("PC").
class ScopedFormFactor {
public:
    explicit ScopedFormFactor(const std::string& name) { SetCurrentFormFactor(name); }
    ~ScopedFormFactor() { SetCurrentFormFactor("PC"); }
    ScopedFormFactor(const ScopedFormFactor&) = delete;
    ScopedFormFactor& operator=(const ScopedFormFactor&) = delete;
};

// A current graphics set "Scaled" of the scale.
inline void SetCurrentGraphicsSetScale(float scale) {
    GraphicsSet set;
    set.name = "Scaled";
    set.scale = scale;
    SetCurrentGraphicsSet(set);
}

}  // namespace kol::testing
