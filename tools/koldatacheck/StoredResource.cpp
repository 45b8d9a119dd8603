#include "tools/koldatacheck/StoredResource.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceRepository.h"

namespace kol::impl {

namespace {

constexpr const char kGameDataFolder[] = "gamedata/";
constexpr const char kPackageEnd[] = ".pak/";

std::string WithoutExtension(const std::string& name) {
    if (!HasFileExtension(name)) {
        return name;
    }
    std::string base;
    SplitFileExtension(name, nullptr, &base);
    return base;
}

// The copy's place below the data root, as the stream that reads it names it
// (a plain file by its path, a package's record by the package's path and the
// record's name), turned into the resource name it is stored under and the
// place to report.
struct StoredCopy {
    std::string resourceName;
    std::string storedAs;
};

bool ReadStoredCopy(const std::string& root, const std::string& streamName, StoredCopy& copy) {
    if (!streamName.starts_with(root + "/")) {
        return false;
    }
    const std::string relative = streamName.substr(root.size() + 1);
    const std::string lower = ToLowerUtf8(relative);
    if (lower.starts_with(kGameDataFolder)) {
        copy = {relative.substr(std::char_traits<char>::length(kGameDataFolder)), relative};
        return true;
    }
    const size_t packageEnd = lower.find(kPackageEnd);
    if (packageEnd == std::string::npos) {
        return false;
    }
    const std::string package = relative.substr(0, packageEnd);
    const std::string record = relative.substr(packageEnd + std::char_traits<char>::length(kPackageEnd));
    copy = {package + "/" + record, package + ".pak: " + record};
    return true;
}

}  // namespace

StoredResource FindStoredResource(const std::string& name) {
    const RefCounterPtr<ResourceRepository> repository =
        ResourceLoader::GetInstance()->GetResourceRepository();
    std::string opened;
    RefCounterPtr<InputStream> stream;
    try {
        const ResourceLocator locator(name);
        if (!repository->TryOpenResource(locator, stream)) {
            return {};
        }
        opened = repository->GetOpenedLocator(locator).GetPath();
    } catch (const Exception&) {
        return {};
    }
    StoredCopy copy;
    if (!ReadStoredCopy(repository->GetDataRoot(), stream->GetName(), copy)) {
        // Not below the data root (an absolute name): nothing to compare.
        return {StoredName::Exact, stream->GetName()};
    }
    // A name without extension finds a file with any; an extension package
    // holds the resource below a folder of its own.
    const std::string stored =
        HasFileExtension(opened) ? copy.resourceName : WithoutExtension(copy.resourceName);
    const bool exact = stored == opened || stored.ends_with("/" + opened);
    return {exact ? StoredName::Exact : StoredName::CaseDiffers, copy.storedAs};
}

bool CheckStoredResource(const std::string& name, GameDataRule missingRule, const std::string& where,
                         const std::string& missingDetail, GameDataFailures& failures) {
    const StoredResource stored = FindStoredResource(name);
    switch (stored.name) {
        case StoredName::Exact:
            return true;
        case StoredName::CaseDiffers:
            failures.push_back(
                {GameDataRule::ResourceNameCase, where, "\"" + name + "\" stored as " + stored.storedAs});
            return false;
        case StoredName::Missing:
            break;
    }
    failures.push_back({missingRule, where, missingDetail});
    return false;
}

}  // namespace kol::impl
