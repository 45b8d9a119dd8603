/*
 * Registers window classes with WindowProc as their procedure and records each name; the
 * destructor unregisters every recorded name, and IsRegistered answers from that record.
 */
#include "engine/platform/WindowClassRegisterFactory.h"

#include <algorithm>

#include "engine/platform/WindowProc.h"
#include "host/win/Window.h"

namespace kol::impl {

WindowClassRegisterFactory::~WindowClassRegisterFactory() {
    for (const std::string& className : classNames_) {
        host::win::UnregisterClass(className);
    }
}

void WindowClassRegisterFactory::Register(const std::string& className) {
    host::win::RegisterClass(className, WindowProc);
    classNames_.push_back(className);
}

bool WindowClassRegisterFactory::IsRegistered(const std::string& className) const {
    // A linear search; registering a name twice records it twice, so it is also unregistered
    // twice.
    return std::find(classNames_.begin(), classNames_.end(), className) != classNames_.end();
}

}  // namespace kol::impl
