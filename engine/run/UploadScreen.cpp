/*
 * Runs the upload popup, whose state is just which of its three panels is enabled; ShowOnly
 * enables one and disables the other two. Activation and TryAgain go through Reset, which aborts
 * any upload, returns to Wait and parks the bar at the track's left margin. The Upload button or
 * Enter starts the derived screen's upload. While waiting and uploading, each Update moves the bar
 * and polls. A start or poll exception switches to the failure panel with its message; fallback
 * exceptions go to the manager's attention box instead.
 */
#include "engine/run/UploadScreen.h"

#include "engine/core/base/Exception.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/ScreenManager.h"

namespace kol::impl {

namespace {

// A missing object throws the not-found error; "Upload" and "ProgressEmpty" are looked up directly
// instead and may stay null.
template <typename T>
RefCounterPtr<T> FindRequired(const TObjectList& objects, const std::string& name) {
    RefCounterPtr<T> object;
    if (!objects.FindObjectRecursive(name, object)) {
        kol::RaiseTObjectNotFound<T>(name);
    }
    return object;
}

void SetGrayed(TButton& button, bool grayed) {
    button.GetCore().SetGrayed(grayed);
    button.GetCore().UpdateStateAtCursor();
}

void ShowOnly(TPanel& shown, TPanel& hidden, TPanel& alsoHidden) {
    shown.SetEnabled(true);
    hidden.SetEnabled(false);
    alsoHidden.SetEnabled(false);
}

}  // namespace

UploadScreen::UploadScreen(ScreenManager& manager, const ScreenDescription& description,
                           ProgressInfo progress)
    : TModalScreen(manager.GetContextPtr(), description, std::move(progress)), manager_(manager) {
    const TObjectList& objects = GetObjects();
    wait_ = FindRequired<TPanel>(objects, "Wait");
    fail_ = FindRequired<TPanel>(objects, "Fail");
    success_ = FindRequired<TPanel>(objects, "Success");
    // Optional: without it Reset goes straight to the failure panel and nothing is sent.
    objects.FindObjectRecursive("Upload", upload_);
    useWeb_ = FindRequired<TButton>(objects, "UseWeb");
    sendMail_ = FindRequired<TButton>(objects, "SendMail");
    objects.FindObjectRecursive("ProgressEmpty", progressEmpty_);
    progressDone_ = FindRequired<TImage>(objects, "ProgressDone");
    reasonText_ = FindRequired<TText>(objects, "Reason");
}

UploadScreen::State UploadScreen::GetState() const {
    if (success_->IsEnabled()) {
        return State::Succeeded;
    }
    // Success is checked first, so it wins if both panels are enabled.
    return fail_->IsEnabled() ? State::Failed : State::Waiting;
}

void UploadScreen::OnActivated() {
    TModalScreen::OnActivated();
    Reset();
}

void UploadScreen::OnClose() {
    AbortUpload();
    TModalScreen::OnClose();
}

void UploadScreen::Reset() {
    AbortUpload();
    ShowOnly(*wait_, *fail_, *success_);
    if (progressEmpty_) {
        progressEmpty_->SetEnabled(false);
    }
    progressDone_->SetEnabled(false);
    // With the track's left at 100 and the margin at 5, the bar's left is put at 105 and it starts
    // moving right at 65 units per second.
    PlaceBar(GetBarTrack().left + barMargin_);
    barVelocity_ = barSpeed_;
    if (upload_) {
        SetGrayed(*upload_, false);
    } else {
        // Nothing is ever sent without the player's word: the other ways are offered.
        ShowFailure(std::string());
    }
}

void UploadScreen::StartUploading() {
    try {
        if (upload_) {
            // Greyed so the upload cannot be started twice; the Enter key checks this flag before
            // starting.
            SetGrayed(*upload_, true);
        }
        if (progressEmpty_) {
            progressEmpty_->SetEnabled(true);
        }
        progressDone_->SetEnabled(true);
        // Runs after the progress images are shown; a throw here switches to the failure panel
        // with the error's message.
        StartUpload();
    } catch (const Exception& error) {
        ShowFailure(error.GetMessage());
    }
}

void UploadScreen::Update() {
    TModalScreen::Update();
    // Nothing moves after success or failure, or while no upload is running.
    if (GetState() != State::Waiting || !IsUploading()) {
        return;
    }
    try {
        MoveBar(GetClock().delta);
        // True moves to the success panel; a thrown Exception moves to the failure panel with its
        // message.
        if (PollUpload()) {
            ShowSuccess();
        }
    } catch (const Exception& error) {
        ShowFailure(error.GetMessage());
    }
}

void UploadScreen::ShowSuccess() {
    ShowOnly(*success_, *wait_, *fail_);
}

void UploadScreen::ShowFailure(const std::string& reason) {
    ShowOnly(*fail_, *wait_, *success_);
    // Kept for GetReason; it is empty when the layout has no Upload button.
    reason_ = reason;
    reasonText_->ShowText(reason);
    // Each fallback button is greyed when the derived screen says that way is not available.
    SetGrayed(*useWeb_, !HasWebFallback());
    SetGrayed(*sendMail_, !HasMailFallback());
}

void UploadScreen::RunFallback(void (UploadScreen::*fallback)()) {
    try {
        (this->*fallback)();
    } catch (const Exception& error) {
        // A failing fallback shows its message in the manager's attention box; the popup stays on
        // the failure panel.
        manager_.ShowAttention(error.GetMessage());
    }
}

void UploadScreen::OnButtonClick(TControl& button) {
    const std::string name = button.GetId();
    if (name == "OK" || name == "Cancel") {
        // Closing runs OnClose, which aborts a running upload.
        CloseWithResult({});
    } else if (name == "TryAgain") {
        Reset();
    } else if (name == "UseWeb") {
        RunFallback(&UploadScreen::OpenWebFallback);
    } else if (name == "SendMail") {
        RunFallback(&UploadScreen::SendMailFallback);
    } else if (name == "Upload") {
        StartUploading();
    } else if (name == "Fail") {
        ShowFailure("Just a test");
    } else if (name == "Success") {
        ShowSuccess();
    }
}

void UploadScreen::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    if (key == kKeyEscape) {
        CloseWithResult({});
        return;
    }
    // Alt+Enter is left alone, since the engine uses it to toggle full screen.
    if (key != kKeyAnyEnter || (sender != nullptr && sender->IsKeyDown(kKeyAlt))) {
        return;
    }
    switch (GetState()) {
        case State::Failed:
            Reset();
            break;
        case State::Waiting:
            if (upload_ && !upload_->GetCore().IsGrayed()) {
                StartUploading();
            }
            break;
        case State::Succeeded:
            CloseWithResult({});
            break;
    }
}

// The bounds the bar swings in: the empty bar's, else the bar's own.
FloatRect UploadScreen::GetBarTrack() const {
    return progressEmpty_ ? progressEmpty_->GetBounds() : progressDone_->GetBounds();
}

void UploadScreen::PlaceBar(float left) {
    ObjectPlacement& placement = progressDone_->GetSprite()->GetPlacement();
    // Shifts the sprite by the gap between the wanted and the current left: current left 120 and
    // wanted 105 move x by -15.
    placement.positions[0].x += left - progressDone_->GetBounds().left;
}

void UploadScreen::MoveBar(float seconds) {
    // A frame of 0.1 seconds at 65 units per second moves the bar 6.5 units.
    progressDone_->GetSprite()->GetPlacement().positions[0].x += barVelocity_ * seconds;
    const FloatRect track = GetBarTrack();
    const FloatRect bar = progressDone_->GetBounds();
    // With the track's right at 300, a margin of 5 and a bar 40 wide, a right edge past 295 puts
    // the left at 255 and turns the bar left.
    if (barVelocity_ > 0.0f && bar.right > track.right - barMargin_) {
        PlaceBar(track.right - barMargin_ - (bar.right - bar.left));
        barVelocity_ = -barSpeed_;
    } else if (barVelocity_ < 0.0f && bar.left < track.left + barMargin_) {
        // The same turn at the left side: the left edge is put back at the margin and the bar
        // moves right again.
        PlaceBar(track.left + barMargin_);
        barVelocity_ = barSpeed_;
    }
}

}  // namespace kol::impl
