/*
 * Binds the analytics library at run time through dlopen and dlsym. Every public call goes through
 * Call, which loads the library if needed, looks up the named symbol, converts text arguments with
 * Utf8ToWide and maps a failed load or a throw to 0 and a missing symbol to -1. The handle opens
 * at most once and is closed in the destructor.
 */
#include "engine/core/app/DeskmetricsLibrary.h"

#include <dlfcn.h>

#include "engine/core/base/StringUtils.h"
#include "engine/core/io/FileSystem.h"

namespace kol::impl {

namespace {

using StartFunction = int (*)(const char16_t*, const char16_t*);
using TrackEventFunction = int (*)(const char16_t*, const char16_t*);
using StopFunction = int (*)();

}  // namespace

DeskmetricsLibrary::DeskmetricsLibrary(std::string path) : path_(std::move(path)) {}

DeskmetricsLibrary::~DeskmetricsLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

bool DeskmetricsLibrary::Load() {
    // A failed load leaves the handle null, so each later call tries dlopen again; a path not
    // starting with "/" is never opened.
    if (handle_ == nullptr && path_.starts_with("/")) {
        handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return handle_ != nullptr;
}

int DeskmetricsLibrary::Start(const std::string& applicationId, const std::string& version) {
    // The converted strings are temporaries that live until the end of this full expression, so
    // their pointers stay valid for the whole library call.
    return Call<StartFunction>("DeskMetricsStart", Utf8ToWide(applicationId).c_str(),
                               Utf8ToWide(version).c_str());
}

int DeskmetricsLibrary::TrackEvent(const std::string& category, const std::string& json) {
    return Call<TrackEventFunction>("DeskMetricsTrackEvent", Utf8ToWide(category).c_str(),
                                    Utf8ToWide(json).c_str());
}

int DeskmetricsLibrary::Stop() {
    return Call<StopFunction>("DeskMetricsStop");
}

template <typename Function, typename... Args>
int DeskmetricsLibrary::Call(const char* name, Args... arguments) {
    if (!Load()) {
        return 0;
    }
    // The symbol is looked up again on each call; nothing is cached.
    const auto function = reinterpret_cast<Function>(dlsym(handle_, name));
    if (function == nullptr) {
        return -1;
    }
    try {
        return function(arguments...);
    } catch (...) {
        return 0;
    }
}

std::string GetDeskmetricsLibraryPath() {
    return FileSystem::GetInstance()->GetDirectoryFinder().GetApplicationFolder() + "/level.so";
}

}  // namespace kol::impl
