/*
 * Lays out a runnable copy of a built game program in a temporary folder, with a fresh home folder
 * beside it that the environment names. The constructor links or copies the executable, then
 * copies its ResourceLoader.xml and data folder next to it. The getters derive every path from
 * that one folder. The log readers look in the user folder the program writes to, and
 * ReplaceInDataFile edits only the copy's data.
 */
#include "game/shell/testing/ProgramInstallation.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/base/testing/FileContent.h"

namespace Ombrion::testing {

namespace {

namespace fs = std::filesystem;

// A hard link where the file system allows one: the sanitized executable is large.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
    // The error_code overload reports a refused link (across file systems, for one) instead of
    // throwing, so the copy takes over; copy_file still throws when it fails too.
    std::error_code linkError;
    fs::create_hard_link(from, to, linkError);
    if (linkError) {
        fs::copy_file(from, to);
    }
}

}  // namespace

ProgramInstallation::ProgramInstallation(const std::string& builtProgram)
    : programName_(fs::path(builtProgram).filename().string()) {
    const fs::path built(builtProgram);
    const fs::path program = folder_.Path() / "program";
    fs::create_directories(program);
    LinkOrCopy(built, program / programName_);
    fs::copy_file(built.parent_path() / "ResourceLoader.xml", program / "ResourceLoader.xml");
    fs::copy(built.parent_path() / "data", program / "data", fs::copy_options::recursive);

    const fs::path home = folder_.Path() / "home";
    const fs::path runtime = folder_.Path() / "run";
    fs::create_directories(home);
    fs::create_directories(runtime);
    // The XDG base-directory rules ask for a runtime folder that only its owner may enter, hence
    // mode 0700.
    chmod(runtime.c_str(), 0700);
    environment_.Set("HOME", home.c_str());
    // XDG_DATA_HOME is given no value here, while GetUserFolder looks for the program's data under
    // home/.local/share.
    environment_.Set("XDG_DATA_HOME", nullptr);
    environment_.Set("XDG_RUNTIME_DIR", runtime.c_str());
}

std::string ProgramInstallation::GetProgramPath() const {
    return (folder_.Path() / "program" / programName_).string();
}

std::string ProgramInstallation::GetDataRoot() const {
    return (folder_.Path() / "program/data").string();
}

std::string ProgramInstallation::GetUserFolder() const {
    return (folder_.Path() / "home/.local/share/Ombrion Studio/Ombrion").string();
}

std::string ProgramInstallation::ReadLog(const std::string& channel) const {
    return ReadLogFrom(0, channel);
}

std::string ProgramInstallation::ReadLogFrom(size_t offset, const std::string& channel) const {
    // A log that cannot be opened leaves the stream failed, so the seek fails and the answer is an
    // empty string rather than an error.
    std::ifstream file(GetUserFolder() + "/ProgramLog/Current/" + channel + ".log", std::ios::binary);
    if (!file.seekg(static_cast<std::streamoff>(offset))) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> ProgramInstallation::ListLogFiles() const {
    std::vector<std::string> files;
    // With the error_code overload, a log folder that does not exist yet yields an empty list
    // instead of throwing.
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(GetUserFolder() + "/ProgramLog/Current", error)) {
        if (entry.path().extension() == ".log") {
            files.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified, so the list is sorted to give callers the same order on
    // every run.
    std::sort(files.begin(), files.end());
    return files;
}

void ProgramInstallation::ReplaceInDataFile(const std::string& file, const std::string& text,
                                            const std::string& replacement) {
    const fs::path path = fs::path(GetDataRoot()) / file;
    std::string content = kol::testing::ReadFileText(path.string());
    // Only the first occurrence is replaced; later ones stay as they are.
    const size_t at = content.find(text);
    if (at == std::string::npos) {
        throw std::runtime_error(path.string() + " no longer says " + text);
    }
    content.replace(at, text.size(), replacement);
    fs::remove(path);  // the copy may share the build's file through a link
    kol::testing::WriteFileText(path.string(), content);
}

}  // namespace Ombrion::testing
