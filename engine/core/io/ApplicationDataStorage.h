#pragma once

#include <mutex>
#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/io/ApplicationDataStorageEventSink.h"

namespace kol {

// The folder where the program keeps everything it writes: the log, the
// players and their data, the run guard and the temporary folder. It starts
// beside the executable and moves once at start-up into the user's folder.
// The location may be read from any thread.
class ApplicationDataStorage : public FrameworkSingleton,
                               public EventSourceT<ApplicationDataStorageEventSink> {
public:
    static ApplicationDataStorage* GetInstance() { return GetFrameworkSingleton<ApplicationDataStorage>(); }

    // Starts at the application folder, "/", the application name and
    // ".ApplicationData".
    ApplicationDataStorage();

    // The folder, without a separator at its end.
    std::string GetLocation() const;
    // The location, "/" and the name (which may hold "/" itself).
    std::string GetFilePath(const std::string& name) const;
    // Moves the storage: unless the folder is the current one, the listeners
    // are told first and the move is logged after. The folder is not created.
    void SetLocation(const std::string& folder);
    // The user's storage folder, "/", the company name, "/" and the product
    // folder name, or the application name when that is empty.
    std::string MakeUserLocation(const std::string& productFolderName, const std::string& companyName) const;

private:
    mutable std::mutex mutex_;
    std::string location_;
};

}  // namespace kol
