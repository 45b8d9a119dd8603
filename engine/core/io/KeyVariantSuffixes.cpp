/*
 * Supplies the suffixes that replace the "{ff}" and "{os}" wildcards of XML keys, and expands
 * those wildcards in a key. A hook starts out holding the desktop's suffix set.
 * GetKeyVariantSuffixes reads through the hook on every call, so a set installed later applies to
 * every lookup after it.
 */
#include "engine/core/io/KeyVariantSuffixes.h"

#include <string_view>

namespace kol {

namespace {

constexpr std::string_view kFormFactorWildcard = "{ff}";
constexpr std::string_view kOperatingSystemWildcard = "{os}";

// The desktop build is form factor "PC" on operating system "Windows", so the
// data's "_PC" and "_Windows" variants apply.
class DesktopKeyVariantSuffixes : public KeyVariantSuffixes {
public:
    std::string GetFormFactorSuffix() const override { return "_PC"; }
    std::string GetOperatingSystemSuffix() const override { return "_Windows"; }
};

const DesktopKeyVariantSuffixes desktopSuffixes;
// constinit requires constant initialization, so the hook is ready before any dynamic
// initialization runs. Another static initializer that asks for the suffixes therefore finds the
// desktop set.
constinit Hook<const KeyVariantSuffixes> suffixesHook(desktopSuffixes);

}  // namespace

Hook<const KeyVariantSuffixes>& GetKeyVariantSuffixesHook() {
    return suffixesHook;
}

const KeyVariantSuffixes& GetKeyVariantSuffixes() {
    return suffixesHook.Get();
}

bool ExpandFormFactorWildcard(const std::string& key, const std::string& suffix, std::string& withSuffix,
                              std::string& without) {
    const size_t found = key.find(kFormFactorWildcard);
    if (found == std::string::npos) {
        return false;
    }
    withSuffix = key;
    // Only the first "{ff}" is replaced: "Button{ff}/Size" with "_PC" gives "Button_PC/Size" and
    // "Button/Size".
    withSuffix.replace(found, kFormFactorWildcard.size(), suffix);
    without = key;
    without.erase(found, kFormFactorWildcard.size());
    return true;
}

std::string ExpandOperatingSystemWildcard(const std::string& key, const std::string& suffix) {
    std::string expanded = key;
    for (size_t found = expanded.find(kOperatingSystemWildcard); found != std::string::npos;
         found = expanded.find(kOperatingSystemWildcard, found + suffix.size())) {
        expanded.replace(found, kOperatingSystemWildcard.size(), suffix);
    }
    return expanded;
}

}  // namespace kol
