#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/media/Sound.h"
#include "engine/platform/VideoMode.h"
#include "engine/stdscreens/ConfirmVideoModeScreen.h"
#include "engine/stdscreens/ResolutionDropdown.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TText.h"

namespace kol {

class ScreenManager;

// The engine's options popup. While it is open the player changes, with
// immediate effect: full screen, the display mode (through the resolution
// drop-down, confirmed in full screen), the effects and cursor modes, the
// volumes of the three sound channels, left-handed play and the language
// (through the language popup). "OK" or Enter stores the choices in the
// active player's "framework" file (kind 1); "Cancel" or Escape puts back
// what was in force when the popup was shown (kind 0); any other button
// closes with its name as the command unless "Properties/KnownButtons"
// (names parted by ",") lists it. A click outside does nothing.
//
// Every control is optional; a feature whose control is missing is not
// offered. Check boxes "Fullscreen", "Cursor", "LeftHanded", "EffectsOff",
// "MusicVolume", "SoundVolume", "EnvironmentVolume"; sliders of the same
// three volume names; buttons "Language", "CursorAuto", "CursorOn",
// "CursorOff", "EffectsAuto", "EffectsOn", "EffectsOff", "Resolution",
// "Review"; texts "ResolutionLabel" and "ResolutionRatioLabel". The
// "MusicVolume" check box fades the music in or out at its "MusicFadeTime"
// (volume per second, 0.5). The message "ChangeEffects" asks before
// effects go off, the sound "SoundVolumeTest" plays when the effects
// volume is set.
class SettingsScreen : public TModalScreen {
public:
    SettingsScreen(ScreenManager& manager, const std::string& layoutPath, ProgressInfo progress);

    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    // A new popup of the layout that still restores the state saved here.
    void Reload(ProgressInfo progress) override;
    // Runs the music fade after the base update.
    void Update() override;
    void OnClickOutside(const MouseButtonEvent& event) override;
    void OnButtonClick(TControl& button) override;
    void OnCheckBoxChanged(TControl& checkBox) override;
    void OnSliderValueChanged(TControl& slider) override;
    void OnSliderReleased(TControl& slider) override;
    // A full-screen switch made elsewhere shows in the "Fullscreen" box.
    void OnWindowResized(Window* sender, uint8_t changes) override;

    // Sets every control from the state in force, acting on none of them.
    void RefreshControls();
    // Null without a "Resolution" button.
    impl::ResolutionDropdown* GetDropdown() const { return dropdown_.Get(); }
    impl::ConfirmVideoModeScreen* GetConfirmation() const { return confirmation_.Get(); }

protected:
    // Saves the state for Cancel and refreshes the controls.
    void OnShow(int parameter) override;

private:
    // What Cancel puts back.
    struct SavedState {
        RefCounterPtr<SoundVolumeSnapshot> volumes;
        VideoMode videoMode;
        bool fullScreen = false;
        EffectsMode effectsMode = EffectsMode::Auto;
        CursorMode cursorMode = CursorMode::Auto;
    };

    // The three volume channels in the order of their controls.
    enum VolumeControl { kMusicVolume, kSoundVolume, kEnvironmentVolume, kVolumeControlCount };

    void FindControls();
    void BuildSubPopups(const std::string& layoutPath, ProgressInfo& progress);
    void RefreshModeButtons();
    void RefreshVolumes();
    void RefreshLabels();
    void SwitchFullScreen(bool fullScreen);
    void ChangeEffects(EffectsMode mode);
    void ChooseResolution();
    bool ConfirmVideoMode();
    void ChangeVolume(VolumeControl control, float value);
    void PlaySoundTest();
    void StepMusicFade(float seconds);
    void FinishMusicFade();
    bool OpenLanguage();
    void CopyLeftHanded();
    void Accept();
    void Cancel();

    ScreenManager& manager_;
    std::string layoutPath_;
    RefCounterPtr<TCheckBox> fullScreenBox_;
    RefCounterPtr<TCheckBox> cursorBox_;
    RefCounterPtr<TCheckBox> leftHandedBox_;
    RefCounterPtr<TCheckBox> effectsOffBox_;
    std::array<RefCounterPtr<TSlider>, kVolumeControlCount> volumeSliders_;
    std::array<RefCounterPtr<TCheckBox>, kVolumeControlCount> volumeBoxes_;
    RefCounterPtr<TButton> languageButton_;
    // In the order of the cursor and effects modes: off/on, auto, on/off.
    std::array<RefCounterPtr<TButton>, 3> cursorButtons_;
    std::array<RefCounterPtr<TButton>, 3> effectsButtons_;
    RefCounterPtr<TButton> resolutionButton_;
    RefCounterPtr<TButton> reviewButton_;
    RefCounterPtr<TText> resolutionLabel_;
    RefCounterPtr<TText> ratioLabel_;
    ScreenRefCounterPtr<impl::ResolutionDropdown> dropdown_;
    ScreenRefCounterPtr<impl::ConfirmVideoModeScreen> confirmation_;
    bool refreshing_ = false;
    SavedState saved_;
    std::vector<std::string> knownButtons_;
    float musicFadeRate_ = 0.5f;
    int musicFadeDirection_ = 0;
};

}  // namespace kol
