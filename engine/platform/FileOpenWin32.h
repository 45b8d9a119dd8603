/*
 * Declares the Windows shell-open service, which joins the FileOpen interface with
 * FrameworkSingleton so that GetFrameworkSingleton can create and hold its instance.
 */
#pragma once

#include <string>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/platform/FileOpen.h"

namespace kol::impl {

// The shell-open service over host/system's ShellExecute.
class FileOpenWin32 : public FileOpen, public FrameworkSingleton {
public:
    void OpenDefault(const std::string& text, Window* window) override;
    void Explore(const std::string& path, Window* window) override;
    void Open(const std::string& text, Window* window) override;
};

}  // namespace kol::impl
