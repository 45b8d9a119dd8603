#pragma once

#include <string>

#include "engine/core/io/DirectoryFinder.h"

namespace kol::impl {

// The desktop's folders: the executable from /proc/self/exe, the user's data
// folder from XDG_DATA_HOME (else ~/.local/share), pictures, desktop and
// documents from the XDG user folders (else ~/Pictures, ~/Desktop, ~/Documents).
class DirectoryFinderWin32 : public DirectoryFinder {
public:
    std::string GetApplicationName() override;
    std::string GetApplicationFolder() override;
    std::string GetDefaultDataFolder() override;
    std::string GetUserAppDataFolder() override;
    std::string GetUserStorageFolder() override;
    std::string GetPicturesFolder() override;
    std::string GetTempFolder() override;
    std::string GetDesktopFolder() override;
    std::string GetDocumentsFolder() override;
};

}  // namespace kol::impl
