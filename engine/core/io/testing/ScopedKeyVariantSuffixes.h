#pragma once

#include <string>
#include <utility>

#include "engine/core/base/Hook.h"
#include "engine/core/io/KeyVariantSuffixes.h"

namespace kol::testing {

// Stands in for another platform's form factor and operating system in XML
// key lookups while it is alive.
class ScopedKeyVariantSuffixes : public KeyVariantSuffixes {
public:
    ScopedKeyVariantSuffixes(std::string formFactor, std::string operatingSystem)
        : formFactor_(std::move(formFactor)), operatingSystem_(std::move(operatingSystem)) {}

    std::string GetFormFactorSuffix() const override { return formFactor_; }
    std::string GetOperatingSystemSuffix() const override { return operatingSystem_; }

private:
    std::string formFactor_;
    std::string operatingSystem_;
    ScopedHook<const KeyVariantSuffixes> installation_{GetKeyVariantSuffixesHook(), *this};
};

}  // namespace kol::testing
