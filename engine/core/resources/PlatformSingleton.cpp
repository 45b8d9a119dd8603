/*
 * Keeps the detected operating system and form factor as process-wide atomic indices into two
 * fixed tables, and the chosen graphics set in the singleton under its mutex.
 * DetectFromEditionOnce detects the system, then the form factor, then selects the set; that order
 * matters because ChooseGraphicsSet filters sets by the current form factor. Each detection
 * installs one suffix object that reads the atomics at every call, so XML key variants follow the
 * latest stored values.
 */
#include "engine/core/resources/PlatformSingleton.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/io/KeyVariantSuffixes.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/core/resources/PrimaryMonitorInfo.h"

namespace kol {

namespace {

// The position in this array is the operating system id; id 0 is also the fallback.
constexpr std::array<std::string_view, 4> kOperatingSystemNames = {"Windows", "MacOS", "iOS", "Android"};

// The position is the form factor index stored in currentFormFactor.
const std::array<PlatformSingleton::FormFactor, 3> kFormFactors = {{
    {"PC", "_PC"},
    {"M1", "_M1"},
    {"M2", "_M2"},
}};

// Detection stores 0 for unmatched text, so these never hold -1, and GetFormFactor never throws
// when given them.
std::atomic<int> currentOperatingSystem{0};
std::atomic<int> currentFormFactor{0};

// The suffixes of XML key variants for the detected platform.
class DetectedKeyVariantSuffixes : public KeyVariantSuffixes {
public:
    std::string GetFormFactorSuffix() const override {
        return PlatformSingleton::GetFormFactorSuffix(currentFormFactor.load());
    }
    std::string GetOperatingSystemSuffix() const override {
        return "_" + PlatformSingleton::GetOperatingSystemName(currentOperatingSystem.load());
    }
};

const DetectedKeyVariantSuffixes detectedSuffixes;

// Either non-zero dimension makes the edition's resolution the target; only 0 by 0 falls back to
// the monitor.
IntSize GetTargetSize(const PlatformEditionInfo& edition) {
    const IntSize resolution = edition.GetResolution();
    if (resolution.width != 0 || resolution.height != 0) {
        return resolution;
    }
    return GetPrimaryMonitorInfo().GetCurrentModeSize();
}

bool IsMeantForFormFactor(const GraphicsSet& set, const std::string& formFactor) {
    return set.formFactors.empty() || std::ranges::find(set.formFactors, formFactor) != set.formFactors.end();
}

// Both bounds are inclusive: limits 800x600 to 1280x1024 accept 1280x720 but reject 1366x768.
bool FitsLimits(const GraphicsSet& set, IntSize target) {
    if (!set.hasLimits) {
        return true;
    }
    return set.minimumWidth <= target.width && target.width <= set.maximumWidth &&
           set.minimumHeight <= target.height && target.height <= set.maximumHeight;
}

// Subtracting in 64 bits keeps the difference of two extreme int32 values from overflowing, and
// its absolute value fits in uint64.
uint64_t Distance(int32_t a, int32_t b) {
    const int64_t difference = static_cast<int64_t>(a) - b;
    return static_cast<uint64_t>(difference < 0 ? -difference : difference);
}

// The product of the two distances, so a set that matches either dimension
// exactly scores 0.
uint64_t Score(const GraphicsSet& set, IntSize target) {
    // Each factor is below 2^32, so the product fits in uint64. For target 1280x720, a 1280x800
    // set scores 0*80=0 and a 1366x768 set scores 86*48=4128, so the first wins.
    return Distance(set.resolution.width, target.width) * Distance(set.resolution.height, target.height);
}

GraphicsSet ChooseGraphicsSet(const PlatformEditionInfo& edition) {
    // A named set is taken without the form factor, limits or score checks.
    if (std::optional<GraphicsSet> named = edition.GetNamedGraphicsSet()) {
        return *named;
    }
    const IntSize target = GetTargetSize(edition);
    // The already detected form factor is read here, so DetectFormFactor must run before this for
    // the filter to use the edition's value.
    const std::string& formFactor = PlatformSingleton::GetFormFactor(currentFormFactor.load()).name;
    // The list is kept in a local so that best can point into it until the copy at the return.
    const std::vector<GraphicsSet> sets = edition.GetGraphicsSets();
    const GraphicsSet* best = nullptr;
    uint64_t bestScore = 0;
    for (const GraphicsSet& set : sets) {
        if (!IsMeantForFormFactor(set, formFactor) || !FitsLimits(set, target)) {
            continue;
        }
        // On a tie the earlier set stays.
        const uint64_t score = Score(set, target);
        if (best == nullptr || score < bestScore) {
            best = &set;
            bestScore = score;
        }
    }
    // With no candidate the default GraphicsSet is returned, which has scale 1, no margins and no
    // limits.
    return best != nullptr ? *best : GraphicsSet{};
}

}  // namespace

int PlatformSingleton::GetCurrentOperatingSystem() {
    return currentOperatingSystem.load();
}

int PlatformSingleton::GetCurrentFormFactor() {
    return currentFormFactor.load();
}

int PlatformSingleton::DetectOperatingSystem() {
    const int found = FindOperatingSystem(GetPlatformEditionInfo().GetOperatingSystem());
    // Unmatched text stores 0 but returns -1, so the caller can tell a fallback from a match.
    currentOperatingSystem.store(found < 0 ? 0 : found);
    GetKeyVariantSuffixesHook().Install(detectedSuffixes);
    return found;
}

int PlatformSingleton::DetectFormFactor() {
    const int found = FindFormFactor(GetPlatformEditionInfo().GetFormFactor());
    currentFormFactor.store(found < 0 ? 0 : found);
    GetKeyVariantSuffixesHook().Install(detectedSuffixes);
    return found;
}

std::string PlatformSingleton::GetOperatingSystemName(int id) {
    // An id out of range falls back to "Windows" instead of throwing, unlike GetFormFactor.
    if (id < 0 || id >= static_cast<int>(kOperatingSystemNames.size())) {
        return std::string(kOperatingSystemNames[0]);
    }
    return std::string(kOperatingSystemNames[id]);
}

int PlatformSingleton::FindOperatingSystem(const std::string& text) {
    for (size_t id = 0; id < kOperatingSystemNames.size(); ++id) {
        // The comparison is exact and case-sensitive: "windows" gives -1.
        if (kOperatingSystemNames[id] == text) {
            return static_cast<int>(id);
        }
    }
    return -1;
}

int PlatformSingleton::FindFormFactor(const std::string& text) {
    for (size_t index = 0; index < kFormFactors.size(); ++index) {
        if (kFormFactors[index].name == text) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

const PlatformSingleton::FormFactor& PlatformSingleton::GetFormFactor(int index) {
    if (index < 0 || index >= static_cast<int>(kFormFactors.size())) {
        ThrowInvalidArgument("kol::PlatformSingleton::GetFormFactor");
    }
    return kFormFactors[index];
}

const std::string& PlatformSingleton::GetFormFactorSuffix(int index) {
    return GetFormFactor(index).suffix;
}

bool PlatformSingleton::ExpandFormFactorWildcard(const std::string& key, int formFactor,
                                                 std::string& withSuffix, std::string& without) {
    // GetFormFactorSuffix throws for an index outside 0 to 2 before any expansion happens.
    return kol::ExpandFormFactorWildcard(key, GetFormFactorSuffix(formFactor), withSuffix, without);
}

std::string PlatformSingleton::ExpandOperatingSystemWildcard(int operatingSystem, const std::string& key) {
    return kol::ExpandOperatingSystemWildcard(key, "_" + GetOperatingSystemName(operatingSystem));
}

void PlatformSingleton::DetectFromEditionOnce() {
    // exchange sets the flag and returns the old value, so only the first call runs detection;
    // later callers return at once without waiting for it to finish.
    if (detectedFromEdition_.exchange(true)) {
        return;
    }
    DetectOperatingSystem();
    DetectFormFactor();
    SelectGraphicsSet();
}

void PlatformSingleton::SelectGraphicsSet() {
    // The choice, which calls the edition and monitor hooks, runs without lock_; only the
    // assignment is guarded.
    GraphicsSet chosen = ChooseGraphicsSet(GetPlatformEditionInfo());
    std::lock_guard<std::mutex> lock(lock_);
    currentGraphicsSet_ = std::move(chosen);
}

GraphicsSet PlatformSingleton::GetCurrentGraphicsSet() const {
    // A copy is returned, so a later selection does not change a set the caller already holds.
    std::lock_guard<std::mutex> lock(lock_);
    return currentGraphicsSet_;
}

}  // namespace kol
