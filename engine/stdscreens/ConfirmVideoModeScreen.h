#pragma once

#include <string>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/MessageScreen.h"

namespace kol::impl {

// The question after a change of the display mode: keep it? A message box
// that counts its seconds down in the message text ("{time}") and answers
// no by itself when the time is up, so that a mode the display cannot show
// reverts without the player's help. Only its "Yes" button answers yes
// (kind 2); the caller reverts on every other answer.
//
// The message is the description at the confirmation path, whose
// "DisplayTime" gives the seconds (10 by default). Its texts are read again
// at every showing and after every change of language.
class ConfirmVideoModeScreen : public MessageScreen, public LocaleEventSink {
public:
    // The message box of the layout at the message path, asking the question
    // described at the confirmation path (such as
    // "framework/Popups/ConfirmVideoMode").
    ConfirmVideoModeScreen(const std::string& messageLayoutPath, const std::string& confirmPath,
                           const RefCounterPtr<GameContext>& context, ProgressInfo progress);

    void Reload(ProgressInfo progress) override;
    // Counts down; at zero the box closes with no answer, else the message
    // shows the whole seconds left.
    void Update() override;
    void OnButtonClick(TControl& button) override;
    void OnLanguageChanged(Locale& locale, bool temporary) override;

    float GetRemainingTime() const { return remainingTime_; }

protected:
    // Starts the count-down afresh.
    void OnShow(int parameter) override;

private:
    // The header and the message text of the description, in the current language.
    void ReadTexts();
    void ShowMessageText(const std::string& text);

    std::string messageLayoutPath_;
    std::string confirmPath_;
    float displayTime_ = 10.0f;
    float remainingTime_ = 10.0f;
    EventSubscription localeSubscription_;
};

}  // namespace kol::impl
