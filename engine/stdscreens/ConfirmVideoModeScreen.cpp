/*
 * Asks whether to keep a new video mode. The message and the display time are read from the
 * settings at the confirmation path, and the count-down restarts at each showing. Each update
 * lowers the remaining time by the clock's delta and rewrites the message with the whole seconds
 * left. At zero the box closes with an empty result; a button closes it with yes only for "Yes".
 */
#include "engine/stdscreens/ConfirmVideoModeScreen.h"

#include <cmath>
#include <utility>

#include "engine/core/app/Locale.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/TControl.h"
#include "engine/ui/TText.h"

namespace kol::impl {
namespace {

float ReadDisplayTime(const std::string& confirmPath) {
    RefCounterPtr<SettingsNode> node;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(confirmPath, node)) {
        // A missing node gives the same 10 seconds as a node without "DisplayTime".
        return 10.0f;
    }
    return node->GetFloat("DisplayTime", 10.0f);
}

// "framework/Popups/ConfirmVideoMode" is the text "Popups/ConfirmVideoMode/Message"
// of the section "framework".
std::string LookUpMessageText(const std::string& confirmPath) {
    const size_t slash = confirmPath.find('/');
    if (slash == std::string::npos) {
        // A path without a slash is the section itself, with the key "Message".
        return GetSectionText(confirmPath, "Message");
    }
    return GetSectionText(confirmPath.substr(0, slash), confirmPath.substr(slash + 1) + "/Message");
}

}  // namespace

ConfirmVideoModeScreen::ConfirmVideoModeScreen(const std::string& messageLayoutPath,
                                               const std::string& confirmPath,
                                               const RefCounterPtr<GameContext>& context,
                                               ProgressInfo progress)
    : MessageScreen(context, messageLayoutPath, std::move(progress)),
      messageLayoutPath_(messageLayoutPath),
      confirmPath_(confirmPath) {
    MessageDescription message;
    MessageDescription::ReadFromPath(confirmPath_, message, this);
    SetMessage(message, kClaimHitsInside);
    displayTime_ = ReadDisplayTime(confirmPath_);
    remainingTime_ = displayTime_;
    localeSubscription_ = EventSubscription(Locale::GetInstance()->GetListeners(), this);
}

void ConfirmVideoModeScreen::Reload(ProgressInfo progress) {
    // A fresh box of the same paths, so its count-down starts again at the full display time.
    ReplaceWith(MakeRef<ConfirmVideoModeScreen>(messageLayoutPath_, confirmPath_, GetContextPtr(),
                                                std::move(progress)));
}

void ConfirmVideoModeScreen::OnShow(int parameter) {
    MessageScreen::OnShow(parameter);
    ReadTexts();
    ClearResult();
    remainingTime_ = displayTime_;
}

void ConfirmVideoModeScreen::Update() {
    remainingTime_ -= GetClock().delta;
    // The close comes before the text is rebuilt and before MessageScreen::Update, so a closing
    // box skips the rest of that update.
    if (remainingTime_ <= 0.0f) {
        CloseWithResult({});
        return;
    }
    std::string text = LookUpMessageText(confirmPath_);
    // The seconds round up: 9.2 left shows 10 and 0.3 shows 1, so the text never shows 0.
    ReplaceAll(text, "{time}", std::to_string(static_cast<int>(std::ceil(remainingTime_))));
    ShowMessageText(text);
    MessageScreen::Update();
}

void ConfirmVideoModeScreen::OnButtonClick(TControl& button) {
    CloseWithResult({button.GetId() == "Yes" ? ModalResult::kYes : ModalResult::kNone, std::string()});
}

void ConfirmVideoModeScreen::OnLanguageChanged(Locale& /*locale*/, bool temporary) {
    if (!temporary) {
        // A temporary change of language leaves the texts as they are.
        ReadTexts();
    }
}

void ConfirmVideoModeScreen::ReadTexts() {
    MessageDescription message;
    MessageDescription::ReadFromPath(confirmPath_, message, nullptr);
    ShowTexts(message.header, message.message);
}

void ConfirmVideoModeScreen::ShowMessageText(const std::string& text) {
    RefCounterPtr<TText> message;
    if (GetObjects().FindObject("Message", message)) {
        message->ShowText(text);
        message->SetFixedText(true);
    }
}

}  // namespace kol::impl
