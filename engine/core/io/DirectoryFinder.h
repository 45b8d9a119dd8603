#pragma once

#include <string>

namespace kol {

// The folders the program knows by role. Each answer is UTF-8 text, or empty
// when the system does not give one.
class DirectoryFinder {
public:
    virtual ~DirectoryFinder() = default;

    // The executable's file name without folder and extension.
    virtual std::string GetApplicationName() = 0;
    // The folder that holds the executable.
    virtual std::string GetApplicationFolder() = 0;
    virtual std::string GetDefaultDataFolder() = 0;
    virtual std::string GetUserAppDataFolder() = 0;
    // Where the application data storage builds the user's data location.
    virtual std::string GetUserStorageFolder() = 0;
    virtual std::string GetPicturesFolder() = 0;
    // The application data storage's folder followed by "/Temp", created when
    // missing.
    virtual std::string GetTempFolder() = 0;
    virtual std::string GetDesktopFolder() = 0;
    virtual std::string GetDocumentsFolder() = 0;
};

}  // namespace kol
