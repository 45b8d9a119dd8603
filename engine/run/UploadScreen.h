#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TText.h"

namespace kol {

class ScreenManager;

}  // namespace kol

namespace kol::impl {

// The engine's popup for an upload: a waiting panel "Wait" with a progress
// bar that swings back and forth ("ProgressDone" inside "ProgressEmpty"), a
// success panel "Success" and a failure panel "Fail" with the reason
// ("Reason") and two other ways to send, the web page ("UseWeb") and a mail
// ("SendMail"). It knows nothing of what is sent: the derived screen does the
// work. An upload starts only when the player asks for it with the "Upload"
// button (or Enter); a layout without that button never sends and offers the
// other ways at once. Buttons: "OK" and "Cancel" close, "TryAgain" goes back
// to waiting; the test buttons "Fail" and "Success" show the failed state (the
// reason "Just a test") and the succeeded state for a look at the layout.
// Every way of closing drops a running upload.
class UploadScreen : public TModalScreen {
public:
    enum class State {
        Waiting,
        Succeeded,
        Failed,
    };

    // The popup of the layout over the manager's context; the manager, which
    // shows the fallbacks' errors, outlives it. Throws the T-object list's
    // not-found error for a missing required object.
    UploadScreen(ScreenManager& manager, const ScreenDescription& description, ProgressInfo progress);

    // Moves the bar and polls the upload while waiting.
    void Update() override;
    void OnButtonClick(TControl& button) override;
    // Enter without Alt: tries again after a failure, starts the upload while
    // waiting, closes after a success. Escape closes.
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;

    State GetState() const;
    // The text of the last failure.
    const std::string& GetReason() const { return reason_; }

protected:
    virtual void StartUpload() = 0;
    // True once the upload finished; throws kol::Exception when it failed.
    virtual bool PollUpload() = 0;
    virtual void AbortUpload() = 0;
    virtual bool IsUploading() const = 0;
    virtual bool HasWebFallback() const = 0;
    virtual void OpenWebFallback() = 0;
    virtual bool HasMailFallback() const = 0;
    virtual void SendMailFallback() = 0;

    // Back to waiting whenever the popup becomes active.
    void OnActivated() override;
    void OnClose() override;

private:
    void Reset();
    void StartUploading();
    void ShowSuccess();
    void ShowFailure(const std::string& reason);
    void RunFallback(void (UploadScreen::*fallback)());
    void MoveBar(float seconds);
    void PlaceBar(float left);
    FloatRect GetBarTrack() const;

    ScreenManager& manager_;
    RefCounterPtr<TPanel> wait_;
    RefCounterPtr<TPanel> fail_;
    RefCounterPtr<TPanel> success_;
    RefCounterPtr<TButton> upload_;
    RefCounterPtr<TButton> useWeb_;
    RefCounterPtr<TButton> sendMail_;
    RefCounterPtr<TImage> progressEmpty_;
    RefCounterPtr<TImage> progressDone_;
    RefCounterPtr<TText> reasonText_;
    std::string reason_;
    float barMargin_ = 5.0f;
    // World units per second.
    float barSpeed_ = 65.0f;
    float barVelocity_ = 0.0f;
};

}  // namespace kol::impl
