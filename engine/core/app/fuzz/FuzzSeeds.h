#pragma once

// A copy of the XML reader's fuzz helper: a module's fuzz programs keep their own.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kol::fuzz {

// Writes seeds into the corpus folders of fuzz programs: <corpus root>/<program>/<name>.
class SeedWriter {
public:
    explicit SeedWriter(std::filesystem::path root) : root_(std::move(root)) {}

    void Write(const std::string& program, const std::string& name, std::string_view bytes) const {
        const std::filesystem::path folder = root_ / program;
        std::filesystem::create_directories(folder);
        std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Every file of the source tree's folder (not below it) whose name ends with the extension.
    void CopyFiles(const std::string& program, const std::string& folder,
                   const std::string& extension) const {
        for (const std::filesystem::path& path : ListFiles(folder, extension)) {
            std::ifstream file(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            Write(program, path.parent_path().filename().string() + "_" + path.filename().string(), bytes);
        }
    }

    // The files CopyFiles copies, in sorted order.
    static std::vector<std::filesystem::path> ListFiles(const std::string& folder,
                                                        const std::string& extension) {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(KOL_SOURCE_DIR) + "/" + folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.size() >= extension.size() &&
                name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
                paths.push_back(entry.path());
            }
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

private:
    std::filesystem::path root_;
};

}  // namespace kol::fuzz
