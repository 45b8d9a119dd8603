#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Hook.h"

namespace kol {

// What the resource repository reads of the game edition.
class ResourceEditionInfo {
public:
    virtual ~ResourceEditionInfo() = default;
    // The "ExtensionPackages", in their order: further packages, or plain
    // folders, searched for a resource that the data does not hold.
    virtual std::vector<std::string> GetExtensionPackages() const = 0;
};

// The program installs the game edition at start-up; the null answer is a
// program without an edition (no extension packages).
Hook<const ResourceEditionInfo>& GetResourceEditionInfoHook();
const ResourceEditionInfo& GetResourceEditionInfo();

}  // namespace kol
