#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/resources/GraphicsSet.h"

namespace kol {

// The platform the game data is chosen for: the operating system and form
// factor of the game edition, which name the data's key and path variants,
// and the graphics set that suits the display.
//
// The current operating system and form factor are process-wide values,
// readable without the singleton; both are 0 ("Windows", "PC") until they are
// detected.
class PlatformSingleton : public FrameworkSingleton {
public:
    struct FormFactor {
        std::string name;
        std::string suffix;
    };

    static PlatformSingleton* GetInstance() { return GetFrameworkSingleton<PlatformSingleton>(); }

    static int GetCurrentOperatingSystem();
    static int GetCurrentFormFactor();

    // Fix the current value from the game edition's "OperatingSystem" or
    // "FormFactor" text: its id, or 0 when it names none. They return the id
    // found, -1 when none, and make XML key lookups use the new suffixes.
    int DetectOperatingSystem();
    int DetectFormFactor();

    // "Windows", "MacOS", "iOS" or "Android"; any unknown id gives "Windows".
    static std::string GetOperatingSystemName(int id);
    // The id or index whose name equals the text exactly; -1 when none.
    static int FindOperatingSystem(const std::string& text);
    static int FindFormFactor(const std::string& text);
    // Index 0 "PC", 1 "M1", 2 "M2"; another index throws.
    static const FormFactor& GetFormFactor(int index);
    static const std::string& GetFormFactorSuffix(int index);

    // The key with its first "{ff}" replaced by the form factor's suffix, and
    // with it removed; false when the key has no "{ff}".
    static bool ExpandFormFactorWildcard(const std::string& key, int formFactor, std::string& withSuffix,
                                         std::string& without);
    // The key with every "{os}" replaced by "_" and the operating system's name.
    static std::string ExpandOperatingSystemWildcard(int operatingSystem, const std::string& key);

    // Chooses the current graphics set: the set the edition names, else the
    // candidate made for the size nearest to the edition's "Resolution" (or,
    // without one, the primary monitor's current mode); the empty set when no
    // set suits the form factor and the size.
    void SelectGraphicsSet();
    GraphicsSet GetCurrentGraphicsSet() const;

    // Detects the operating system and the form factor and selects the
    // graphics set, in that order, on the first call only. The resource
    // loader's first settings store calls it.
    void DetectFromEditionOnce();

private:
    std::atomic<bool> detectedFromEdition_{false};
    mutable std::mutex lock_;
    GraphicsSet currentGraphicsSet_;
};

}  // namespace kol
