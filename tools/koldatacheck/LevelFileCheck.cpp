#include "tools/koldatacheck/LevelFileCheck.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/DataPackageReader.h"
#include "engine/core/io/FileSystem.h"
#include "engine/core/resources/DataPathLookup.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/ResourceRepository.h"
#include "game/state/GameStateTuning.h"

namespace kol::impl {

namespace {

constexpr const char kGameDataFolder[] = "GameData";

// A stored name without its extension, as the game asks for it.
std::string WithoutExtension(const std::string& name) {
    if (!HasFileExtension(name)) {
        return name;
    }
    std::string base;
    SplitFileExtension(name, nullptr, &base);
    return base;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return ToLowerUtf8(a) == ToLowerUtf8(b);
}

std::string RelativeTo(const std::string& root, const std::string& path) {
    return path.starts_with(root + "/") ? path.substr(root.size() + 1) : path;
}

// A stored file or record that the resource name finds: the name the game
// would have to ask for to match it exactly, and where it is stored.
struct StoredCopy {
    std::string name;
    std::string storedAs;
};

// The plain files that stand for the resource: in its folder below "GameData"
// (found ignoring case), every file named like it with any extension.
std::vector<StoredCopy> FindPlainCopies(const std::string& root, const std::string& resource) {
    std::vector<StoredCopy> copies;
    std::string name;
    std::string folder;
    SplitPathAtLastSeparator(resource, &name, &folder);
    const std::string gameData = FindDataPath(root, kGameDataFolder);
    const std::string folderPath = gameData.empty() ? std::string() : FindDataPath(gameData, folder);
    FileSystem& fileSystem = *FileSystem::GetInstance();
    if (folderPath.empty() || !fileSystem.IsDirectory(folderPath)) {
        return copies;
    }
    const RefCounterPtr<DirectoryEnumerator> entries = fileSystem.OpenDirectoryEnumerator(folderPath);
    RefCounterPtr<DirectoryEntry> entry;
    while (entries->Next(entry)) {
        if (!entry->IsDirectory() && SameIgnoringCase(WithoutExtension(entry->GetName()), name)) {
            const std::string path = RelativeTo(gameData, entry->GetPath());
            copies.push_back({WithoutExtension(path), RelativeTo(root, entry->GetPath())});
        }
    }
    return copies;
}

// The records of the resource's package named like it with any extension.
std::vector<StoredCopy> FindPackageCopies(const std::string& root, const ResourceLocator& locator) {
    std::vector<StoredCopy> copies;
    const std::string packageFile = FindDataPackageFile(root, locator.GetPackageName());
    if (packageFile.empty()) {
        return copies;
    }
    std::string packageName;
    SplitPathAtLastSeparator(WithoutExtension(packageFile), &packageName, nullptr);
    const RefCounterPtr<DataPackageReader> package = MakeRef<DataPackageReader>(packageFile);
    for (const DataPackageEntry& record : package->GetRecords()) {
        if (SameIgnoringCase(WithoutExtension(record.name), locator.GetRecordName())) {
            copies.push_back({packageName + "/" + WithoutExtension(record.name),
                              RelativeTo(root, packageFile) + ": " + record.name});
        }
    }
    return copies;
}

void CheckNameCase(const std::string& resource, const std::string& root, GameDataFailures& failures) {
    std::vector<StoredCopy> copies = FindPlainCopies(root, resource);
    for (StoredCopy& copy : FindPackageCopies(root, ResourceLocator(resource))) {
        copies.push_back(std::move(copy));
    }
    for (const StoredCopy& copy : copies) {
        if (copy.name != resource) {
            failures.push_back({GameDataRule::LevelFileNameCase, resource, "stored as " + copy.storedAs});
        }
    }
}

}  // namespace

bool CheckLevelFiles(int32_t levelCount, GameDataFailures& failures) {
    const RefCounterPtr<ResourceRepository> repository =
        ResourceLoader::GetInstance()->GetResourceRepository();
    const std::string& root = repository->GetDataRoot();
    for (int64_t fileNumber = 1; fileNumber <= static_cast<int64_t>(levelCount) + 1; ++fileNumber) {
        const std::string resource = Ombrion::GetLevelResourceName(static_cast<int32_t>(fileNumber));
        if (!repository->ResourceExists(ResourceLocator(resource))) {
            failures.push_back({GameDataRule::LevelFileMissing, resource,
                                "\"LevelCount\" " + IntToString(levelCount) + " asks for files 1 to " +
                                    std::to_string(static_cast<int64_t>(levelCount) + 1)});
            return false;
        }
        CheckNameCase(resource, root, failures);
    }
    return true;
}

}  // namespace kol::impl
