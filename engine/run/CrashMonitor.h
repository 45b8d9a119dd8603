#pragma once

#include <string>

#include "engine/core/base/FrameworkSingleton.h"

namespace kol {

class ScreenManager;

// The text of the guard file; only its existence matters.
inline constexpr const char* kRunGuardText =
    "If you see this file then program is either running or stopped incorrectly.";

// Notices that the previous run did not end in order: Start writes a guard
// file and Stop deletes it, so a guard file found by Start means the previous
// run crashed or was killed. Main thread.
class CrashMonitor : public FrameworkSingleton {
public:
    static CrashMonitor* GetInstance() { return GetFrameworkSingleton<CrashMonitor>(); }

    // "RunGuard" in the application data's "ProgramData" folder.
    static std::string GetGuardFilePath();

    // Reads whether the guard file exists, then writes it (folders made as
    // needed; a failure to write is not an error). Only the first call does
    // anything.
    void Start();
    // Deletes the guard file; a failure is logged. Nothing unless started.
    void Stop();
    // Valid after Start.
    bool PreviousRunCrashed() const { return previousRunCrashed_; }

    // When "CrashHandling/Enable" of the engine settings is on, makes the
    // crash-handling popup the main screen and runs it until it closes. The
    // game calls it when the previous run crashed.
    static void OfferCrashReport(ScreenManager& manager);

private:
    bool started_ = false;
    bool previousRunCrashed_ = false;
};

}  // namespace kol
