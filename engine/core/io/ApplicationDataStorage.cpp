/*
 * Keeps the application data folder as a string guarded by a mutex, seeded from the directory
 * finder, and notifies the registered listeners when SetLocation changes it.
 */
#include "engine/core/io/ApplicationDataStorage.h"

#include "engine/core/base/Log.h"
#include "engine/core/io/FileSystem.h"

namespace kol {

ApplicationDataStorage::ApplicationDataStorage() : EventSourceT(true) {
    DirectoryFinder& finder = FileSystem::GetInstance()->GetDirectoryFinder();
    location_ = finder.GetApplicationFolder() + "/" + finder.GetApplicationName() + ".ApplicationData";
}

std::string ApplicationDataStorage::GetLocation() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return location_;
}

std::string ApplicationDataStorage::GetFilePath(const std::string& name) const {
    return GetLocation() + "/" + name;
}

void ApplicationDataStorage::SetLocation(const std::string& folder) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Setting the same folder again fires and logs nothing.
        if (location_ == folder) {
            return;
        }
        location_ = folder;
    }
    Fire(&ApplicationDataStorageEventSink::OnApplicationDataStorageChanged, *this);
    GetDebugLog(LogSeverityInfo) << "Application data storage location changed: " << folder;
}

std::string ApplicationDataStorage::MakeUserLocation(const std::string& productFolderName,
                                                     const std::string& companyName) const {
    DirectoryFinder& finder = FileSystem::GetInstance()->GetDirectoryFinder();
    // E.g. ("", "Studio") gives the user storage folder, "/Studio/" and the application name.
    const std::string product = productFolderName.empty() ? finder.GetApplicationName() : productFolderName;
    return finder.GetUserStorageFolder() + "/" + companyName + "/" + product;
}

}  // namespace kol
