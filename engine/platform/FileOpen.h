#pragma once

#include <span>
#include <string>

namespace kol {

class Window;

// Opens web addresses and folders with the programs the desktop associates with
// them. Only absolute http and https addresses and existing local folders are
// opened: the texts may come from data. Failures throw kol::Exception with the
// texts of impl::CheckShellOpenResult. The window, when given, is the one the
// request comes from; the desktop's programs open windows of their own.
class FileOpen {
public:
    // The shell-open service, made on first use.
    static FileOpen* GetInstance();

    virtual ~FileOpen() = default;

    // Does what Open does.
    virtual void OpenDefault(const std::string& text, Window* window) = 0;
    // Opens the folder part of the path: everything before its last "/" or backslash.
    virtual void Explore(const std::string& path, Window* window) = 0;
    // Opens a web address in the browser.
    virtual void Open(const std::string& text, Window* window) = 0;
};

namespace impl {

// A failure result of a shell-open request and the text of the exception that reports it.
struct ShellOpenError {
    int result;
    const char* text;
};

// The failures with a text of their own; CheckShellOpenResult reports any other with a general text.
std::span<const ShellOpenError> GetShellOpenErrors();

// Returns when the result of a shell-open request is above 32 (success);
// otherwise throws the exception whose text names the failure.
void CheckShellOpenResult(int result);

}  // namespace impl

}  // namespace kol
