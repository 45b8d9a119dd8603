#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TSpriteBase.h"
#include "engine/ui/TimelineAnimation.h"
#include "engine/ui/TooltipController.h"
#include "game/rules/SymbolCode.h"
#include "game/state/GameState.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

// The level's resource targets on the panel "Resources" of a level screen:
// per resource of the board (three, one on the minigame board) an icon, a bar
// that fills from below toward the collected share of the target, bubbles
// that start as the share grows, and a done mark with the sound "restock" and
// an effect once the target is reached. The screen makes a new panel for
// every board, updates it every frame and aims the trails of collected
// symbols at its icons.
//
// Keys of the "Resources" panel: "Properties/BubblesLow" and
// "Properties/BubblesHigh" (shares of the target from which the low, and
// instead the high, bubbles run; 0), "Properties/ProgressChangeSpeed" (share
// per second the bar moves; 0.5), "ResourceIconSample" (the icon template of
// ordinary boards: "Source", followed by the symbol's number, and
// "IconOffset{ff}", the distance between icons) and "MinigameResourceIcon"
// (the minigame's icon).
class ResourcePanelController : public kol::RefCounter, public kol::TooltipControllerListener {
public:
    // Throws the object-not-found error when the screen has no panel
    // "Resources" or the panel lacks a bar or a done mark the board needs,
    // the missing-child error for a minigame board without
    // "MinigameResourceIcon", and an error for an ordinary board with fewer
    // than three resource symbols. The screen outlives the panel.
    ResourcePanelController(kol::TScreen& screen, const kol::RefCounterPtr<GameState>& state);
    // Takes the icons out of the panel's list.
    ~ResourcePanelController() override;
    ResourcePanelController(const ResourcePanelController&) = delete;
    ResourcePanelController& operator=(const ResourcePanelController&) = delete;

    // At the level's start: the bars show the collected shares at once, and
    // the targets already reached raise no sound.
    void ResetProgress();
    void Update(float seconds);
    // The screen position of the icon of a resource symbol of the current
    // board; false for any other symbol.
    bool GetIconPosition(SymbolCode symbol, kol::FloatPoint& out) const;
    // A binding at the last icon; null on a panel without icons.
    kol::RefCounterPtr<UIBinding> MakeBinding() const;
    // Once the board has appeared: the tooltip covers the bars from then on.
    void ComputeTooltipRect();

    bool HasTooltipAt(const kol::FloatPoint& world) override;
    void GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) override;

    // Drawn by the screen after its panels; null on the form factor M2.
    kol::TooltipController* GetTooltipController() const { return tooltipController_.Get(); }
    bool IsMinigame() const { return minigame_; }
    // The resources with a bar: 3, 1 on the minigame board, 0 without an icon template.
    int GetResourceCount() const { return static_cast<int>(resources_.size()); }
    // The share the bar of a resource shows now.
    float GetShownFill(int index) const { return resources_.at(static_cast<size_t>(index)).shownFill; }
    bool IsDoneMarked(int index) const { return resources_.at(static_cast<size_t>(index)).doneMark; }
    const kol::RefCounterPtr<kol::TPackedImage>& GetIcon(int index) const {
        return resources_.at(static_cast<size_t>(index)).icon;
    }

private:
    struct Resource {
        kol::RefCounterPtr<kol::TSpriteBase> progress;
        // The bar's whole picture, of which the source rectangle shows the lower part.
        kol::IntSize progressSize;
        // None on the minigame board.
        kol::RefCounterPtr<kol::TObject> done;
        kol::RefCounterPtr<kol::TPackedImage> icon;
        // Each of the emitters may be missing.
        kol::RefCounterPtr<kol::TObject> bubblesLow;
        kol::RefCounterPtr<kol::TObject> bubblesHigh;
        kol::RefCounterPtr<kol::TObject> filledEffect;
        // Null when the library has none of the name.
        kol::RefCounterPtr<kol::TimelineAnimation> appear;
        kol::RefCounterPtr<kol::TimelineAnimation> filled;
        float shownFill = 0.0f;
        float doneAlpha = 0.0f;
        bool doneMark = false;
    };

    void ReadSettings();
    void HidePanelObjects() const;
    void BuildOrdinaryBars(kol::AnimationLibrary& library);
    void BuildMinigameBar(kol::AnimationLibrary& library);
    Resource MakeBar(const std::string& progressId, const std::string& lowId,
                     const std::string& highId) const;
    void BuildTimelines(Resource& resource, kol::AnimationLibrary& library) const;
    void PlaceIcons(const std::string& beforeId) const;
    void MakeTooltipController();

    // The collected share of the target; a target of 0 or below counts as reached.
    float ComputeFill(int index) const;
    void UpdateResource(size_t index, float seconds);
    void MoveBar(Resource& resource, float fill, float seconds) const;
    static void ShowBar(const Resource& resource);
    void CelebrateFilled(const Resource& resource) const;
    static void FadeInDoneMark(Resource& resource, bool done, float seconds);
    void RunBubbles(const Resource& resource, float fill) const;

    template <typename T>
    kol::RefCounterPtr<T> FindOptional(const std::string& id) const;
    template <typename T>
    kol::RefCounterPtr<T> FindRequired(const std::string& id) const;

    kol::TScreen& screen_;
    kol::RefCounterPtr<GameState> state_;
    bool minigame_ = false;
    float bubblesLow_ = 0.0f;
    float bubblesHigh_ = 0.0f;
    float progressChangeSpeed_ = 0.5f;
    kol::RefCounterPtr<kol::TPanel> panel_;
    std::vector<Resource> resources_;
    kol::FloatRect tooltipRect_;
    bool tooltipRectComputed_ = false;
    kol::RefCounterPtr<kol::TooltipController> tooltipController_;
};

}  // namespace Ombrion
