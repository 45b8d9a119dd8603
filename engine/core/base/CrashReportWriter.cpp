/*
 * Gives the crash report hook a default writer that writes nothing, so fault guards may call it
 * before the platform installs one.
 */
#include "engine/core/base/CrashReportWriter.h"

namespace kol {

namespace {

class NoCrashReport : public CrashReportWriter {
public:
    void WriteMiniDump(const char*, const FaultRecord&) const noexcept override {}
};

const NoCrashReport noCrashReport;
constinit Hook<const CrashReportWriter> writerHook(noCrashReport);

}  // namespace

Hook<const CrashReportWriter>& GetCrashReportWriterHook() {
    return writerHook;
}

}  // namespace kol
