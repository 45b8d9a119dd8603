/*
 * Runs the settings popup, which applies each change at once: full screen, video mode, cursor and
 * effects modes, and volumes. OnShow takes a snapshot of these that Cancel restores, while Accept
 * copies the left-handed flag, ends any music fade and saves. Every update the popup makes to its
 * own controls runs with refreshing_ set, so the change events it causes return early instead of
 * applying again. The resolution dropdown, the video-mode confirmation and the language popup run
 * modally from the click handlers, and Update steps a music fade started by the music check box.
 */
#include "engine/stdscreens/SettingsScreen.h"

#include <algorithm>
#include <utility>

#include "engine/core/app/Locale.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/PlatformServices.h"
#include "engine/stdscreens/FlagScope.h"
#include "engine/stdscreens/LanguageScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "engine/stdscreens/VideoModeTexts.h"
#include "engine/ui/TSound.h"

namespace kol {
namespace {

// The music fades between silence and the user's usual volume.
constexpr float kMusicFadeTop = 0.7f;

// Ties a layout button name to the integer mode it selects, which also indexes the screen's button
// arrays.
struct NamedMode {
    const char* name;
    int mode;
};

// By the value each button selects.
constexpr NamedMode kCursorButtons[] = {{"CursorOff", 0}, {"CursorAuto", 1}, {"CursorOn", 2}};
constexpr NamedMode kEffectsButtons[] = {{"EffectsOn", 0}, {"EffectsAuto", 1}, {"EffectsOff", 2}};
// kVolumeNames and kVolumeChannels are indexed by the same VolumeControl value, and
// OnSliderValueChanged turns an index back into one, so both keep one order.
constexpr const char* kVolumeNames[] = {"MusicVolume", "SoundVolume", "EnvironmentVolume"};
constexpr int32_t kVolumeChannels[] = {SoundChannelMusic, SoundChannelEffects, SoundChannelBackground};

// Changes the flag only when it differs, then lets the button show it.
void SetGrayed(TButton* button, bool grayed) {
    // A null button, for a control missing from the layout, is allowed.
    if (button == nullptr || button->GetCore().IsGrayed() == grayed) {
        return;
    }
    button->GetCore().SetGrayed(grayed);
    button->GetCore().UpdateStateAtCursor();
}

void ShowLabel(TText* label, const std::string& text) {
    if (label != nullptr) {
        label->ShowText(text);
    }
}

// "framework/Popups/Settings" gives "framework".
std::string FirstComponent(const std::string& path) {
    // A path without '/' is kept whole.
    return path.substr(0, path.find('/'));
}

}  // namespace

SettingsScreen::SettingsScreen(ScreenManager& manager, const std::string& layoutPath, ProgressInfo progress)
    : TModalScreen(manager.GetContextPtr(), ScreenDescription::Find(layoutPath, ScreenKind::Popup, nullptr),
                   progress),
      manager_(manager),
      layoutPath_(layoutPath) {
    // FindControls comes first: BuildSubPopups needs the resolution button, and the fade rate
    // comes from the music check box.
    FindControls();
    BuildSubPopups(layoutPath, progress);
    if (volumeBoxes_[kMusicVolume]) {
        // The value is used as volume per second: 0.5 takes the music from silence to 0.7 in 1.4
        // s.
        musicFadeRate_ = volumeBoxes_[kMusicVolume]->GetSettings()->GetFloat("MusicFadeTime", 0.5f);
    }
    RefreshControls();
    // Names in "KnownButtons" keep the popup open when clicked; empty names from doubled commas
    // are skipped.
    for (const std::string& name : SplitString(GetPropertiesNode()->GetString("KnownButtons"), ',')) {
        if (!name.empty()) {
            knownButtons_.push_back(name);
        }
    }
}

void SettingsScreen::FindControls() {
    const TObjectList& objects = GetObjects();
    objects.FindObject("Fullscreen", fullScreenBox_);
    objects.FindObject("Cursor", cursorBox_);
    objects.FindObject("LeftHanded", leftHandedBox_);
    objects.FindObject("EffectsOff", effectsOffBox_);
    for (int control = 0; control < kVolumeControlCount; ++control) {
        // A slider and a check box may share a name: each lookup asks for its own type.
        objects.FindObject(kVolumeNames[control], volumeSliders_[control]);
        objects.FindObject(kVolumeNames[control], volumeBoxes_[control]);
    }
    objects.FindObject("Language", languageButton_);
    for (const NamedMode& button : kCursorButtons) {
        // Each button is stored at the mode it selects, so cursor index 0 holds "CursorOff".
        objects.FindObject(button.name, cursorButtons_[button.mode]);
    }
    for (const NamedMode& button : kEffectsButtons) {
        objects.FindObject(button.name, effectsButtons_[button.mode]);
    }
    objects.FindObject("Resolution", resolutionButton_);
    objects.FindObject("Review", reviewButton_);
    // The labels show texts of their own that a language change must keep.
    if (objects.FindObject("ResolutionLabel", resolutionLabel_)) {
        resolutionLabel_->SetFixedText(true);
    }
    if (objects.FindObject("ResolutionRatioLabel", ratioLabel_)) {
        ratioLabel_->SetFixedText(true);
    }
}

void SettingsScreen::BuildSubPopups(const std::string& layoutPath, ProgressInfo& progress) {
    if (resolutionButton_) {
        // The dropdown exists only with a "Resolution" button, and its layout lies below this
        // popup's.
        dropdown_ = MakeRef<impl::ResolutionDropdown>(manager_, layoutPath + "/ResolutionDropdown", progress);
    }
    const std::string root = FirstComponent(layoutPath);
    // Both layouts live under the path's first component: "framework/Popups/Settings" gives
    // "framework/Popups/ConfirmVideoMode".
    confirmation_ = MakeRef<impl::ConfirmVideoModeScreen>(
        root + "/Popups/Message", root + "/Popups/ConfirmVideoMode", GetContextPtr(), ProgressInfo());
}

void SettingsScreen::Reload(ProgressInfo progress) {
    const auto rebuilt = MakeRef<SettingsScreen>(manager_, layoutPath_, std::move(progress));
    // The snapshot of the state before this popup was shown moves to the rebuilt one.
    rebuilt->saved_ = saved_;
    ReplaceWith(rebuilt);
}

void SettingsScreen::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    GameContext& context = GetContext();
    WindowModeController& modes = context.GetWindowModeController();
    // Each showing takes a new snapshot, which Cancel restores.
    saved_.volumes = SoundVolumeSnapshot::Create(GetContext().GetSound());
    saved_.videoMode = modes.GetVideoMode();
    saved_.fullScreen = context.GetWindow()->IsFullScreen();
    saved_.effectsMode = context.GetEffectsMode();
    saved_.cursorMode = context.GetCursorMode();
    // A fade left from an earlier showing stops.
    musicFadeDirection_ = 0;
    if (resolutionButton_) {
        // Choosing a resolution needs more than one mode.
        resolutionButton_->SetEnabled(modes.GetAvailableVideoModes().size() > 1);
    }
    RefreshControls();
}

void SettingsScreen::RefreshControls() {
    // The scope keeps refreshing_ set while the controls are set, so their change events return
    // early.
    const impl::FlagScope refreshing(refreshing_);
    GameContext& context = GetContext();
    if (fullScreenBox_) {
        fullScreenBox_->SetChecked(context.GetWindow()->IsFullScreen());
    }
    RefreshModeButtons();
    if (leftHandedBox_) {
        leftHandedBox_->SetChecked(PlayerManager::GetInstance()->GetActivePlayer()->IsLeftHanded());
    }
    RefreshVolumes();
    if (languageButton_) {
        const Locale& locale = *Locale::GetInstance();
        // The language button is enabled and ungrayed only for per-player languages with more than
        // one to choose.
        const bool offered = locale.IsPerPlayer() && locale.GetAvailableLanguages().size() > 1;
        languageButton_->SetEnabled(offered);
        SetGrayed(languageButton_.Get(), !offered);
    }
    RefreshLabels();
    if (reviewButton_) {
        const InfoMailProvider* provider = InfoMailCenter::GetInstance()->GetMailProvider();
        // Review is grayed only when a mail provider exists and turns rating off.
        SetGrayed(reviewButton_.Get(), provider != nullptr && provider->IsRateGameDisabled());
    }
}

void SettingsScreen::RefreshModeButtons() {
    const int effects = static_cast<int>(GetContext().GetEffectsMode());
    const int cursor = static_cast<int>(GetContext().GetCursorMode());
    if (effectsOffBox_) {
        effectsOffBox_->SetChecked(effects == static_cast<int>(EffectsMode::Off));
    }
    if (cursorBox_) {
        // Any cursor mode but Off checks the box.
        cursorBox_->SetChecked(cursor != static_cast<int>(CursorMode::Off));
    }
    for (int mode = 0; mode < 3; ++mode) {
        // The button of the mode in force is grayed, and the other two are ungrayed.
        SetGrayed(effectsButtons_[mode].Get(), mode == effects);
        SetGrayed(cursorButtons_[mode].Get(), mode == cursor);
    }
}

void SettingsScreen::RefreshVolumes() {
    const Sound& sound = GetContext().GetSound();
    const bool soundOn = sound.IsEnabled();
    for (int control = 0; control < kVolumeControlCount; ++control) {
        const float volume = sound.GetChannelFactor(0, kVolumeChannels[control]);
        if (const RefCounterPtr<TSlider>& slider = volumeSliders_[control]) {
            slider->SetValue(volume);
            // With sound off the controls still show the volume, with their thumbs and boxes
            // grayed.
            slider->GetThumb().SetState(soundOn ? kButtonStateNormal : kButtonStateGrayed);
        }
        if (const RefCounterPtr<TCheckBox>& box = volumeBoxes_[control]) {
            // A box is checked for any volume above zero.
            box->SetChecked(volume > 0.0f);
            box->GetCore().SetGrayed(!soundOn);
        }
    }
}

void SettingsScreen::RefreshLabels() {
    const VideoModeTexts texts = FormatVideoModeTexts(GetContext().GetWindowModeController().GetVideoMode());
    // With a ratio label the two texts are split; otherwise the resolution label shows them
    // joined.
    if (ratioLabel_) {
        ShowLabel(resolutionLabel_.Get(), texts.resolution);
        ShowLabel(ratioLabel_.Get(), texts.ratio);
    } else {
        ShowLabel(resolutionLabel_.Get(), JoinVideoModeTexts(texts));
    }
}

void SettingsScreen::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    if (key == kKeyEscape) {
        Cancel();
    } else if (key == kKeyAnyEnter && (sender == nullptr || !sender->IsKeyDown(kKeyAlt))) {
        Accept();
    }
}

// A click outside neither accepts nor cancels.
void SettingsScreen::OnClickOutside(const MouseButtonEvent& /*event*/) {}

void SettingsScreen::OnButtonClick(TControl& button) {
    const std::string name = button.GetId();
    if (name == "OK") {
        Accept();
    } else if (name == "Cancel") {
        Cancel();
    } else if (name == "Resolution" && resolutionButton_) {
        // The button looks pressed while the dropdown runs, since ShowModal returns only after it.
        resolutionButton_->GetCore().SetDepressed(true);
        ChooseResolution();
        resolutionButton_->GetCore().SetDepressed(false);
    } else if (const auto* cursor = std::ranges::find(kCursorButtons, name, &NamedMode::name);
               cursor != std::end(kCursorButtons)) {
        // The cursor mode changes at once, without a question; only its three buttons are
        // regrayed.
        GetContext().SetCursorMode(static_cast<CursorMode>(cursor->mode));
        for (int mode = 0; mode < 3; ++mode) {
            SetGrayed(cursorButtons_[mode].Get(), mode == cursor->mode);
        }
    } else if (const auto* effects = std::ranges::find(kEffectsButtons, name, &NamedMode::name);
               effects != std::end(kEffectsButtons)) {
        ChangeEffects(static_cast<EffectsMode>(effects->mode));
    } else if (name != "Language" || !OpenLanguage()) {
        CopyLeftHanded();
        if (std::ranges::find(knownButtons_, name) == knownButtons_.end()) {
            CloseWithCommand(button);
        }
    }
}

// False without a language popup.
bool SettingsScreen::OpenLanguage() {
    RefCounterPtr<LanguageScreen> language;
    if (!manager_.GetStandardScreens().CreateLanguagePopup(language)) {
        return false;
    }
    manager_.ShowModal(language, true, 0.0);
    return true;
}

// The controls' own events while the popup sets them are no choices of the
// player: the state they show is the one in force already.
void SettingsScreen::OnCheckBoxChanged(TControl& checkBox) {
    if (refreshing_) {
        return;
    }
    const std::string name = checkBox.GetId();
    const bool checked = static_cast<TCheckBox&>(checkBox).IsChecked();
    if (name == "Fullscreen") {
        SwitchFullScreen(checked);
    } else if (name == "Cursor") {
        // The box only switches between Auto and Off; On is reached only by the "CursorOn" button.
        GetContext().SetCursorMode(checked ? CursorMode::Auto : CursorMode::Off);
    } else if (name == "EffectsOff") {
        // Unchecking returns to Auto; checking asks first, through ChangeEffects.
        ChangeEffects(checked ? EffectsMode::Off : EffectsMode::Auto);
    } else if (name == "MusicVolume") {
        // The music box starts a fade that Update steps, rather than setting the volume.
        musicFadeDirection_ = checked ? 1 : -1;
    } else if (name == "SoundVolume") {
        // The box sets full or no volume; the slider sets any value between.
        ChangeVolume(kSoundVolume, checked ? 1.0f : 0.0f);
        if (checked) {
            PlaySoundTest();
        }
    } else if (name == "EnvironmentVolume") {
        ChangeVolume(kEnvironmentVolume, checked ? 1.0f : 0.0f);
    }
}

void SettingsScreen::OnSliderValueChanged(TControl& slider) {
    if (refreshing_) {
        return;
    }
    // The slider's position in kVolumeNames gives its VolumeControl.
    const auto* control = std::ranges::find(kVolumeNames, slider.GetId());
    if (control != std::end(kVolumeNames)) {
        ChangeVolume(static_cast<VolumeControl>(control - std::begin(kVolumeNames)),
                     static_cast<TSlider&>(slider).GetValue());
    }
}

void SettingsScreen::OnSliderReleased(TControl& slider) {
    // The test sound plays once on release, not on every move of the thumb.
    if (!refreshing_ && slider.GetId() == kVolumeNames[kSoundVolume]) {
        PlaySoundTest();
    }
}

// The effects volume stands for the background too when the layout offers
// no control of the background's own.
void SettingsScreen::ChangeVolume(VolumeControl control, float value) {
    Sound& sound = GetContext().GetSound();
    sound.SetChannelFactor(0, kVolumeChannels[control], value);
    if (control == kSoundVolume && !volumeSliders_[kEnvironmentVolume] && !volumeBoxes_[kEnvironmentVolume]) {
        sound.SetChannelFactor(0, SoundChannelBackground, value);
    }
}

void SettingsScreen::PlaySoundTest() {
    RefCounterPtr<TSound> test;
    if (GetObjects().FindObject("SoundVolumeTest", test)) {
        // Plays only when the layout has a "SoundVolumeTest" sound.
        GetContext().GetSoundEngine().Play(test->GetEvent());
    }
}

void SettingsScreen::SwitchFullScreen(bool fullScreen) {
    WindowModeController& modes = GetContext().GetWindowModeController();
    // A failed switch shows an error and returns.
    if (!modes.ChangeVideoMode(fullScreen)) {
        manager_.ShowAttention(GetText("Errors/FullScreenSwitch"));
        return;
    }
    // Going windowed needs no confirmation; going full screen is kept only after a yes.
    if (!fullScreen || ConfirmVideoMode()) {
        return;
    }
    // On a no, the window returns, and the box is unchecked under refreshing_ so the change does
    // not switch again.
    modes.ChangeVideoMode(false);
    const impl::FlagScope refreshing(refreshing_);
    if (fullScreenBox_) {
        fullScreenBox_->SetChecked(false);
    }
}

// True when the player keeps the mode, or when there is no one to ask.
bool SettingsScreen::ConfirmVideoMode() {
    // With no confirmation popup, or while this popup is not active, the new mode is kept.
    if (!confirmation_ || !IsActive()) {
        return true;
    }
    // refreshing_ stays set through the question, so a window resize during it does not reset the
    // full-screen box.
    const impl::FlagScope refreshing(refreshing_);
    const RefCounterPtr<impl::ConfirmVideoModeScreen> confirmation = confirmation_.Hold();
    manager_.ShowModal(confirmation, true, 0.0);
    return confirmation->GetResult().kind == ModalResult::kYes;
}

void SettingsScreen::ChangeEffects(EffectsMode mode) {
    GameContext& context = GetContext();
    if (mode != EffectsMode::Off) {
        context.SetEffectsMode(mode);
    } else {
        MessageDescription question;
        GetObjects().GetMessageDescription("ChangeEffects", question);
        // Off is set only after a yes to the "ChangeEffects" question.
        if (manager_.ShowMessage(question, 0.0) == ModalResult::kYes) {
            context.SetEffectsMode(mode);
        }
    }
    const impl::FlagScope refreshing(refreshing_);
    // The box and the buttons follow the mode in force, so a no puts them back.
    RefreshModeButtons();
}

void SettingsScreen::ChooseResolution() {
    if (!dropdown_) {
        return;
    }
    const RefCounterPtr<impl::ResolutionDropdown> dropdown = dropdown_.Hold();
    manager_.ShowModal(dropdown, false, 0.0);
    if (dropdown->GetResult().kind != ModalResult::kOk) {
        return;
    }
    WindowModeController& modes = GetContext().GetWindowModeController();
    const VideoMode chosen = dropdown->GetChosenMode();
    const VideoMode previous = modes.GetVideoMode();
    // Choosing the current mode changes nothing.
    if (chosen == previous) {
        return;
    }
    const Window& window = *GetContext().GetWindow();
    modes.SetVideoMode(chosen, window.IsFullScreen());
    // Only a full-screen change asks; a no goes back to the previous mode.
    if (window.IsFullScreen() && !ConfirmVideoMode()) {
        modes.SetVideoMode(previous, window.IsFullScreen());
        return;
    }
    // The labels change only for a kept mode.
    RefreshLabels();
}

void SettingsScreen::Update() {
    TModalScreen::Update();
    StepMusicFade(GetClock().delta);
}

// The fade moves the music's own volume, whatever the other factors of the
// channel are.
void SettingsScreen::StepMusicFade(float seconds) {
    if (musicFadeDirection_ == 0) {
        return;
    }
    Sound& sound = GetContext().GetSound();
    // At rate 0.5 with a 0.1 s frame, a rising fade adds 0.05.
    const float volume = sound.GetChannelFactor(0, SoundChannelMusic) +
                         musicFadeRate_ * static_cast<float>(musicFadeDirection_) * seconds;
    const float clamped = std::clamp(volume, 0.0f, kMusicFadeTop);
    sound.SetChannelFactor(0, SoundChannelMusic, clamped);
    // The fade ends at the top or at silence.
    if ((musicFadeDirection_ > 0 && clamped >= kMusicFadeTop) ||
        (musicFadeDirection_ < 0 && clamped <= 0.0f)) {
        musicFadeDirection_ = 0;
    }
}

void SettingsScreen::FinishMusicFade() {
    if (musicFadeDirection_ != 0) {
        // An unfinished fade jumps to its end, 0.7 or silence.
        GetContext().GetSound().SetChannelFactor(0, SoundChannelMusic,
                                                 musicFadeDirection_ > 0 ? kMusicFadeTop : 0.0f);
        musicFadeDirection_ = 0;
    }
}

void SettingsScreen::CopyLeftHanded() {
    if (leftHandedBox_) {
        PlayerManager::GetInstance()->GetActivePlayer()->SetLeftHanded(leftHandedBox_->IsChecked());
    }
}

void SettingsScreen::Accept() {
    CopyLeftHanded();
    FinishMusicFade();
    // Only Accept saves; Cancel closes without saving.
    SaveFrameworkUserSettings(GetContext());
    CloseWithResult({ModalResult::kOk, std::string()});
}

// The left-handed flag and a language kept in the language popup stay.
void SettingsScreen::Cancel() {
    GameContext& context = GetContext();
    musicFadeDirection_ = 0;
    // The video mode and full screen go back to their snapshot together; the volumes only when a
    // snapshot was taken.
    context.GetWindowModeController().SetVideoMode(saved_.videoMode, saved_.fullScreen);
    context.SetEffectsMode(saved_.effectsMode);
    context.SetCursorMode(saved_.cursorMode);
    if (saved_.volumes) {
        saved_.volumes->Restore();
    }
    CloseWithResult({});
}

void SettingsScreen::OnWindowResized(Window* /*sender*/, uint8_t changes) {
    // Keeps the box in step with full-screen changes made elsewhere; the popup's own refreshes are
    // skipped.
    if ((changes & kWindowFullScreenChanged) == 0 || refreshing_ || !fullScreenBox_) {
        return;
    }
    const impl::FlagScope refreshing(refreshing_);
    fullScreenBox_->SetChecked(GetContext().GetWindow()->IsFullScreen());
}

void RegisterSettingsScreen(StandardScreenRegistry& registry) {
    registry.SetMaker(StandardScreenKind::Settings, &MakeStandardScreen<SettingsScreen>);
}

}  // namespace kol
