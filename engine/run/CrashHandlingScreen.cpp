/*
 * Fills in UploadScreen's hooks for the crash report. Upload starts, polls and aborts through a
 * CrashDataSender held in sender_, which exists only between StartUpload and AbortUpload. The web
 * and mail fallbacks use an address and a recipient read from the engine settings when the screen
 * is made. Each step writes an info line to the debug log.
 */
#include "engine/run/CrashHandlingScreen.h"

#include <algorithm>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/platform/FileOpen.h"
#include "engine/platform/Mail.h"
#include "engine/run/WebAddress.h"
#include "engine/stdscreens/ScreenDescription.h"

namespace kol::impl {

namespace {

constexpr const char* kLayoutPath = "framework/Screens/CrashHandling";

}  // namespace

CrashHandlingScreen::CrashHandlingScreen(ScreenManager& manager, ProgressInfo progress)
    : UploadScreen(manager, ScreenDescription::Find(kLayoutPath, ScreenKind::Popup, nullptr),
                   std::move(progress)) {
    // Read once here, so settings changed while the popup is open are not seen.
    const RefCounterPtr<SettingsNode> settings = GetFrameworkSettings();
    manualUrl_ = PlatformSingleton::ExpandOperatingSystemWildcard(
        PlatformSingleton::GetCurrentOperatingSystem(), settings->GetString("CrashHandling/ManualURL"));
    sendTo_ = settings->GetString("CrashHandling/SendTo");
}

// Doing nothing keeps a running upload and the addresses already read.
void CrashHandlingScreen::Reload(ProgressInfo /*progress*/) {}

void CrashHandlingScreen::StartUpload() {
    // A new sender replaces any earlier one, and its construction can throw before anything is
    // logged.
    sender_ = MakeRef<CrashDataSender>();
    GetDebugLog(LogSeverityInfo) << "Crash log start uploading. URL: " << MakeShownAddress(sender_->GetUrl());
}

bool CrashHandlingScreen::PollUpload() {
    // Before StartUpload or after AbortUpload there is no sender, so the upload reads as
    // unfinished; exceptions from Poll pass to the caller.
    if (!sender_ || !sender_->Poll()) {
        return false;
    }
    GetDebugLog(LogSeverityInfo) << "Crash log uploaded successfully.";
    return true;
}

void CrashHandlingScreen::AbortUpload() {
    // The abort is logged only when a transfer was actually running, but the sender is dropped
    // either way.
    if (sender_ && sender_->IsUnderWay()) {
        GetDebugLog(LogSeverityInfo) << "Crash log transition aborted.";
    }
    sender_.Reset();
}

void CrashHandlingScreen::OpenWebFallback() {
    FileOpen::GetInstance()->Open(manualUrl_, GetContext().GetWindow().Get());
    GetDebugLog(LogSeverityInfo) << "Crash log uploaded manually. URL: " << MakeShownAddress(manualUrl_);
}

bool CrashHandlingScreen::HasMailFallback() const {
    return !sendTo_.empty() && Mail::GetInstance()->IsAvailable();
}

void CrashHandlingScreen::SendMailFallback() {
    Mail& mail = *Mail::GetInstance();
    MailMessage& message = mail.GetMessage();
    // Clearing first keeps an earlier message's fields and attachments out of this one.
    message.Clear();
    message.recipientAddress = sendTo_;
    message.subject = "Game crash log";
    for (const std::string& file : ListCrashReportFiles()) {
        // A path already attached is not added again.
        if (std::find(message.attachments.begin(), message.attachments.end(), file) ==
            message.attachments.end()) {
            message.attachments.push_back(file);
        }
    }
    SendMail(mail, GetContext().GetWindow().Get());
    GetDebugLog(LogSeverityInfo) << "Crash log sent by mail. Address: " << sendTo_;
}

}  // namespace kol::impl
