#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/run/UploadTransfer.h"

namespace kol::impl {

// The files of a crash report: those of the previous run's log folder (with
// its crash report), then those of the active player's folder; sub-folders
// are left out, and a folder that cannot be listed gives the files found so far.
std::vector<std::string> ListCrashReportFiles();

// Sends the crash report to "CrashHandling/AutoURL" of the engine settings
// ("{os}" expanded) as one form post with the parts "dataFile1",
// "dataFile2", ... in the order of ListCrashReportFiles. The transfer starts
// with the first Poll and is aborted when the sender goes.
class CrashDataSender : public RefCounter {
public:
    // Throws what the transfer throws for the address.
    CrashDataSender();

    const std::string& GetUrl() const { return transfer_.GetUrl(); }
    bool IsUnderWay() const { return transfer_.IsUnderWay(); }

    // False while the transfer runs; true once the server answered "SUCCESS".
    // Throws kol::Exception "Server error: " with the shown reply for any
    // other answer, and the transfer's errors.
    bool Poll();

private:
    UploadTransfer transfer_;
};

}  // namespace kol::impl
