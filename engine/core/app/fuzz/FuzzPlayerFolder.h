#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/io/ApplicationDataStorage.h"

namespace kol::fuzz {

// A data folder of the process's own, made on first use and removed at exit:
// the user's folders and the application data storage point into it, as the
// tests' do.
class PlayerDataFolder {
public:
    PlayerDataFolder()
        : path_(std::filesystem::temp_directory_path() / ("kol_fuzz_players_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
        setenv("HOME", path_.c_str(), 1);
        setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
        ApplicationDataStorage::GetInstance()->SetLocation((path_ / "storage").string());
    }
    ~PlayerDataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& GetPath() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& PlayerDataRoot() {
    static const PlayerDataFolder folder;
    return folder.GetPath();
}

inline void WriteInputFile(const std::string& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace kol::fuzz
