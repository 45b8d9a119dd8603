#pragma once

#include <string>

namespace kol {

// The file services the second particle library asks of its host.
class MP_Platform {
public:
    virtual ~MP_Platform() = default;
    // The folder for the library's temporary files; empty when there is none.
    virtual std::string GetTemporaryFolder() = 0;
    // Errors are ignored.
    virtual void DeleteFile(const std::string& name) = 0;
    virtual bool FileExists(const std::string& name) = 0;
};

// The engine's file services. The temporary folder is a private folder of its
// own (mode 0700, made with mkdtemp) inside the file system's temporary folder,
// made on first use and removed with everything in it when the platform object
// goes, so that no other user can predict, plant or read the state files kept there.
class MP_Platform_WRAP : public MP_Platform {
public:
    MP_Platform_WRAP() = default;
    ~MP_Platform_WRAP() override;
    MP_Platform_WRAP(const MP_Platform_WRAP&) = delete;
    MP_Platform_WRAP& operator=(const MP_Platform_WRAP&) = delete;

    std::string GetTemporaryFolder() override;
    void DeleteFile(const std::string& name) override;
    bool FileExists(const std::string& name) override;

private:
    std::string folder_;
};

}  // namespace kol
