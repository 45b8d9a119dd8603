#pragma once

#include <string>

namespace kol::impl {

// The analytics library's three calls, bound at run time. The library is
// loaded from an absolute path only, never through the library search path,
// and on first use of any call; texts go to it as null-terminated UTF-16.
class DeskmetricsLibrary {
public:
    explicit DeskmetricsLibrary(std::string path);
    ~DeskmetricsLibrary();
    DeskmetricsLibrary(const DeskmetricsLibrary&) = delete;
    DeskmetricsLibrary& operator=(const DeskmetricsLibrary&) = delete;

    // False when the path is not absolute or the library does not load.
    bool Load();

    // Each call answers 0 when the library does not load or the call throws,
    // and -1 when the library lacks the function; else the function's result.
    // "DeskMetricsStart" answers -1 when tracking did not start.
    int Start(const std::string& applicationId, const std::string& version);
    int TrackEvent(const std::string& category, const std::string& json);
    int Stop();

private:
    template <typename Function, typename... Args>
    int Call(const char* name, Args... arguments);

    const std::string path_;
    void* handle_ = nullptr;
};

// The analytics library of this program: "level.so" in the program's folder.
std::string GetDeskmetricsLibraryPath();

}  // namespace kol::impl
