#pragma once

#include <string>
#include <vector>

namespace kol {

// What the resource repository reads of the game edition. The game edition
// installs itself once it is loaded.
class ResourceEditionInfo {
public:
    virtual ~ResourceEditionInfo() = default;
    // The "ExtensionPackages", in their order: further packages, or plain
    // folders, searched for a resource that the data does not hold.
    virtual std::vector<std::string> GetExtensionPackages() const = 0;
};

// Installs the edition the repository reads; null restores the answer of a
// program without an edition (no extension packages). The object must
// outlive its installation.
void SetResourceEditionInfo(const ResourceEditionInfo* edition);
const ResourceEditionInfo& GetResourceEditionInfo();

}  // namespace kol
