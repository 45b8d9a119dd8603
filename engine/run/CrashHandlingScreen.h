#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/run/CrashDataSender.h"
#include "engine/run/UploadScreen.h"

namespace kol::impl {

// The crash report's upload popup, the layout "framework/Screens/CrashHandling":
// the upload is a CrashDataSender, the web page is "CrashHandling/ManualURL"
// of the engine settings ("{os}" expanded) and the mail goes to
// "CrashHandling/SendTo" with the report's files attached. A reload leaves it
// as it is.
class CrashHandlingScreen : public UploadScreen {
public:
    CrashHandlingScreen(ScreenManager& manager, ProgressInfo progress);

    void Reload(ProgressInfo progress) override;

protected:
    void StartUpload() override;
    bool PollUpload() override;
    void AbortUpload() override;
    bool IsUploading() const override { return sender_.Get() != nullptr; }
    bool HasWebFallback() const override { return !manualUrl_.empty(); }
    void OpenWebFallback() override;
    // Also needs a mail program.
    bool HasMailFallback() const override;
    void SendMailFallback() override;

private:
    std::string manualUrl_;
    std::string sendTo_;
    RefCounterPtr<CrashDataSender> sender_;
};

}  // namespace kol::impl
