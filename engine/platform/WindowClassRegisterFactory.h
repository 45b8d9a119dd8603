#pragma once

#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"

namespace kol::impl {

// The window classes the engine registered with its window procedure; they are
// unregistered when the factory goes.
class WindowClassRegisterFactory : public FrameworkSingleton {
public:
    static WindowClassRegisterFactory* GetInstance() {
        return GetFrameworkSingleton<WindowClassRegisterFactory>();
    }

    WindowClassRegisterFactory() = default;
    ~WindowClassRegisterFactory() override;

    // Registers the class and remembers it. A class the system refuses is remembered all
    // the same: making a window of it fails then.
    void Register(const std::string& className);
    bool IsRegistered(const std::string& className) const;

private:
    std::vector<std::string> classNames_;
};

}  // namespace kol::impl
