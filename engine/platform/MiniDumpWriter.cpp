/*
 * Connects the host's crash report writer to the engine's crash report writer hook through one
 * object of static lifetime that forwards to WriteMiniDump.
 */
#include "engine/platform/MiniDumpWriter.h"

#include "host/system/CrashReport.h"

namespace kol {

namespace {

class PlatformCrashReportWriter : public CrashReportWriter {
public:
    void WriteMiniDump(const char* path, const FaultRecord& fault) const noexcept override {
        kol::WriteMiniDump(path, fault);
    }
};

const PlatformCrashReportWriter platformWriter;

}  // namespace

void WriteMiniDump(const char* path, const FaultRecord& fault) {
    host::system::WriteCrashReport(path, fault.signal, fault.info, fault.context);
}

void InstallMiniDumpWriter() {
    // Preparation comes first, so no guard can reach the writer before the process is ready for
    // it.
    host::system::PrepareCrashReports();
    GetCrashReportWriterHook().Install(platformWriter);
}

}  // namespace kol
