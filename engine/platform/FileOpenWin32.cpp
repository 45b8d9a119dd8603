/*
 * Implements the shell-open service on Windows by passing each request to host/system's
 * ShellExecute with the explore or open verb. Every result then goes through CheckShellOpenResult,
 * which returns on success and otherwise throws either the text of a matching entry in the failure
 * table or the general text. GetInstance hands out the framework singleton of FileOpenWin32.
 */
#include "engine/platform/FileOpenWin32.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "host/system/ShellExecute.h"

namespace kol {

FileOpen* FileOpen::GetInstance() {
    return GetFrameworkSingleton<impl::FileOpenWin32>();
}

namespace impl {

namespace {

constexpr ShellOpenError kShellOpenErrors[] = {
    {0, "The operating system is out of memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied access to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .exe file is invalid (non-Microsoft Win32 .exe or error in .exe image)."},
    {26, "A sharing violation occurred."},
    {27, "The file name association is incomplete or invalid."},
    {28, "The DDE transaction could not be completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30,
     "The Dynamic Data Exchange (DDE) transaction could not be completed because other DDE transactions were "
     "being processed."},
    {31,
     "There is no application associated with the given file name extension. This error will also be "
     "returned "
     "if you attempt to print a file that is not printable."},
    {32, "The specified DLL was not found."},
};

}  // namespace

std::span<const ShellOpenError> GetShellOpenErrors() {
    return kShellOpenErrors;
}

void CheckShellOpenResult(int result) {
    if (result > 32) {
        return;
    }
    for (const ShellOpenError& error : kShellOpenErrors) {
        if (error.result == result) {
            ThrowException(error.text);
        }
    }
    ThrowException("Failed to process operation.");
}

// OpenDefault adds nothing of its own, so both names share Open's result check and failure texts.
void FileOpenWin32::OpenDefault(const std::string& text, Window* window) {
    Open(text, window);
}

void FileOpenWin32::Explore(const std::string& path, Window*) {
    std::string folder;
    // Only the part before the last separator is kept, so for "games/save/slot1.dat" the folder
    // "games/save" is opened.
    SplitPathAtLastSeparator(path, nullptr, &folder);
    CheckShellOpenResult(host::system::ShellExecute(host::system::kVerbExplore, folder));
}

void FileOpenWin32::Open(const std::string& text, Window*) {
    CheckShellOpenResult(host::system::ShellExecute(host::system::kVerbOpen, text));
}

}  // namespace impl

}  // namespace kol
