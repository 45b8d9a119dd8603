#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/media/CadiSound.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/ui/TObject.h"
#include "game/state/GameState.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

// The side of a tutorial popup's arrow: -1, 0 or 1 across and down; (0, 0)
// for no arrow.
struct ArrowDirection {
    int x = 0;
    int y = 0;

    friend bool operator==(const ArrowDirection&, const ArrowDirection&) = default;
};

// A how-to-play message that points at what it explains: a message box of
// the layout "project/Popups/Tutorial" with an arrow on one of its eight
// sides, a place that follows a target (a binding in window pixels), the
// voice of the tutorial text (the sound event of the tutorial's id) and the
// check box "DontShow", which switches the player's tutorial off when the
// popup goes.
//
// A screen that shows tutorials builds one template popup; ShowTutorialPopup
// makes each shown popup from it. Layout properties: "BlankFrame{ff}" and
// "BlankFrameDiagonal{ff}" (the transparent insets around the visible frame,
// left, right, top, bottom, for arrows on a side and at a corner) and
// "YCenterShift{ff}" (moves popups without a vertical arrow down by that
// much); the arrow images are named "Arrow" + a letter for x and y: "M" for
// -1, "0", "P" for 1.
class TutorialPopup : public kol::MessageScreen {
public:
    static constexpr const char* kLayoutPath = "project/Popups/Tutorial";
    static constexpr const char* kDontShowName = "DontShow";

    // The template. Throws what the layout's loader throws.
    TutorialPopup(const kol::RefCounterPtr<kol::GameContext>& context,
                  const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress);
    // A new popup of the template's layout with its game state and insets,
    // without binding.
    TutorialPopup(const TutorialPopup& pattern, kol::ProgressInfo progress);
    ~TutorialPopup() override;

    // The name of the arrow image of the direction.
    static std::string GetArrowName(const ArrowDirection& direction);

    // Shows the tutorial's text with the sound, shows the arrow of the
    // direction at its side, and centres the popup so that the arrow's tip
    // lies on the place the popup is put at. Throws for a direction with a
    // step other than -1, 0 or 1.
    //
    // Wherever it is put, the popup stays inside the window:
    // a popup that would reach past an edge moves back in, and an arrow on a
    // side slides along that side, as far as the side reaches, so that it
    // still points at its target.
    void ShowTutorial(const std::string& sound, const ArrowDirection& direction,
                      const std::string& tutorialId);
    // Puts the popup at the binding's target, moved by the offset, and
    // follows the target from then on; the popup keeps the binding.
    void PlaceAtBinding(const kol::RefCounterPtr<UIBinding>& binding, const kol::FloatPoint& offset);
    // Sets the first translation and position of the placement and its
    // anchor codes; no binding.
    void PlaceAt(const kol::FloatPoint& translation, const kol::FloatPoint& position, int horizontalAnchor,
                 int verticalAnchor);

    // Follows the binding's target and keeps inside the window, then the
    // message box's update.
    void Update() override;
    // Only while the loop for this popup runs and the popup is shown: a
    // second close does nothing.
    void CloseWithResult(const kol::ModalResult& result) override;
    // Answers kind 1 (ModalResult::kOk).
    void OnClickInside(const kol::MouseButtonEvent& event) override;
    // A new popup of the same tutorial at the same place.
    void Reload(kol::ProgressInfo progress) override;

    const kol::FloatRect& GetBlankFrame() const { return blankFrame_; }
    const kol::FloatRect& GetBlankFrameDiagonal() const { return blankFrameDiagonal_; }
    float GetYCenterShift() const { return yCenterShift_; }
    const ArrowDirection& GetDirection() const { return direction_; }
    const std::string& GetTutorialId() const { return tutorialId_; }
    // Null when the popup was not placed by a binding, or once it was deactivated.
    UIBinding* GetBinding() const { return binding_.Get(); }
    // Null while no voice plays.
    kol::CadiSound* GetVoiceSound() const { return voiceSound_.Get(); }

protected:
    // Attaches to the binding and starts the voice.
    void OnActivated() override;
    // Detaches and lets go of the binding, stores "DontShow" in the game
    // state and cuts the voice off.
    void OnDeactivated() override;

private:
    void ReadProperties();
    bool IsDiagonal() const;
    void CentreOnArrowTip(float arrowWidth, float arrowHeight);
    void FollowBinding();
    void KeepInsideWindow();
    void SlideArrow(const kol::FloatPoint& shift);
    void StopVoice();

    kol::RefCounterPtr<GameState> gameState_;
    kol::RefCounterPtr<UIBinding> binding_;
    int bindingToken_ = 0;
    kol::FloatRect blankFrame_;
    kol::FloatRect blankFrameDiagonal_;
    float yCenterShift_ = 0.0f;
    ArrowDirection direction_;
    // Null when the popup shows no arrow.
    kol::RefCounterPtr<kol::TObject> arrow_;
    std::string tutorialId_;
    kol::RefCounterPtr<kol::CadiSound> voiceSound_;
};

// A new popup from the template for the tutorial: its text is the project
// text "Tutorial/" + the id, with the sound, no header and no buttons; a
// click outside closes it. The caller places it and shows it modally.
kol::RefCounterPtr<TutorialPopup> ShowTutorialPopup(const std::string& sound, const ArrowDirection& direction,
                                                    const TutorialPopup& pattern,
                                                    const std::string& tutorialId);

}  // namespace Ombrion
