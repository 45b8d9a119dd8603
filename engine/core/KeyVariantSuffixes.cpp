#include "engine/core/KeyVariantSuffixes.h"

#include <atomic>

namespace kol {

namespace {

// The desktop build is form factor "PC" on operating system "Windows", so the
// data's "_PC" and "_Windows" variants apply.
class DesktopKeyVariantSuffixes : public KeyVariantSuffixes {
public:
    std::string GetFormFactorSuffix() const override { return "_PC"; }
    std::string GetOperatingSystemSuffix() const override { return "_Windows"; }
};

const DesktopKeyVariantSuffixes desktopSuffixes;
std::atomic<const KeyVariantSuffixes*> installedSuffixes{nullptr};

}  // namespace

void SetKeyVariantSuffixes(const KeyVariantSuffixes* suffixes) {
    installedSuffixes.store(suffixes);
}

const KeyVariantSuffixes& GetKeyVariantSuffixes() {
    const KeyVariantSuffixes* suffixes = installedSuffixes.load();
    return suffixes != nullptr ? *suffixes : desktopSuffixes;
}

}  // namespace kol
