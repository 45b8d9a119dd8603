#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/WorldProjection.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TText.h"
#include "engine/ui/TooltipController.h"
#include "game/construction/ChooserScroll.h"
#include "game/state/GameState.h"

namespace Ombrion {

// Where a tutorial popup that points at a chooser entry stands: the point in
// the screen's world and the arrow's direction (each -1, 0 or 1).
struct ChooserAnchor {
    kol::FloatPoint point;
    int32_t dx = 0;
    int32_t dy = 0;
};

// The building chooser of the construction screen: a vertical strip of
// thumbnails, one per building (normal and super, in index order), between
// the "Up" and "Down" buttons of the panel "DisplaySelection". Each entry
// shows its building in the look of its state with a sample over it that
// tells what can be done, marks the selected entry, cross-fades to the
// blueprint when its building is unlocked, and the strip scrolls smoothly.
// Only the strip between the two buttons is drawn.
//
// Settings of the panel: "Properties/ShowBuildingNum" (entries in view, 5),
// "ThumbHeight{ff}" (100), "SlideSpeed" (1), "ClipRectangleLeft" (0) and
// "ClipRectangleRight" (100), sizes scaled by the graphics set; the children
// "Samples" (the objects BluePrint, Build, BuildUnavailable, Upgrade,
// UpgradeUnavailable, AllDone, Overlay, Lock, Marker, TextOverlay and Effect)
// and "SelectionBuildingSample" (the thumbnails' image settings, whose
// "Source" S gives building N's pictures S + N, S + N + "_blueprint" and,
// for a normal building, S + N + "_gold"). The effect "Unlock" is found
// anywhere in the screen.
class ChooseBuildingPanelController : public kol::RefCounter, public kol::TooltipControllerListener {
public:
    // Finds the panel, the unlock effect and the buttons, builds the entries
    // and lays them out. Throws the engine's object-not-found or
    // missing-child error when an object or a settings child named above is
    // missing. The screen outlives the chooser.
    ChooseBuildingPanelController(kol::TScreen& screen, const kol::RefCounterPtr<GameState>& state);
    ~ChooseBuildingPanelController() override;
    ChooseBuildingPanelController(const ChooseBuildingPanelController&) = delete;
    ChooseBuildingPanelController& operator=(const ChooseBuildingPanelController&) = delete;

    // Fits the panel and the strip to the screen's bounds and places the
    // entries; again whenever the screen is shown.
    void Layout();
    void Update(float seconds);
    void Draw();

    // The entry whose thumbnail lies under the window point, among those in
    // view; -1 for none.
    int32_t HitTest(const kol::WindowPoint& point) const;
    // Marks the entry and scrolls it into view; -1 does nothing. Throws
    // kol::Exception for another index outside the entries.
    void Select(int32_t index);
    // Clears the mark.
    void Deselect();
    // Moves the strip by whole entries (+1 up, -1 down) within the entries.
    void ScrollBy(int32_t entries);
    // Scrolls back to the first entry.
    void ResetScroll();

    // Every entry gets its building's availability and the look of its state.
    void Refresh();
    // The look of the state for the entry; the unlocked state (1)
    // cross-fades from the building to its blueprint over a second.
    void SetStateLook(int32_t state, int32_t index);
    // Plays the unlock effect over the entry and cross-fades it to the
    // blueprint.
    void UnlockEntry(int32_t index);
    // Grays "Up" while the first entry is in view and "Down" while the last is.
    void GradeScrollButtons();
    // The right edge of the entry's thumbnail at its middle; the arrow points
    // left, and up or down for the first or the last entry in view.
    ChooserAnchor GetAnchor(int32_t index) const;

    bool HasTooltipAt(const kol::FloatPoint& world) override;
    void GetTooltipText(const kol::FloatPoint& world, std::string& text, std::string& header) override;

    const ChooserScroll& GetScroll() const { return scroll_; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }
    // The selected entry; -1 when none is marked.
    int32_t GetMarkedEntry() const;
    float GetGap() const { return gap_; }
    float GetStep() const { return step_; }
    const kol::RefCounterPtr<kol::WorldProjection>& GetClipProjection() const { return clipProjection_; }
    const kol::TParticleEmitter& GetUnlockEffect() const { return *unlockEffect_; }

    struct Entry {
        kol::RefCounterPtr<kol::TImage> blueprint;
        kol::RefCounterPtr<kol::TImage> normal;
        kol::RefCounterPtr<kol::TImage> done;
        // A copy of the "Effect" sample of its own.
        kol::RefCounterPtr<kol::TParticleEmitter> effect;
        bool marked = false;
        bool available = false;
        float y = 0.0f;
        // Seconds left of the cross-fade to the blueprint.
        float fadeTimer = 0.0f;
        int32_t drawRule = 0;
    };
    const Entry& GetEntry(int32_t index) const { return entries_.at(static_cast<size_t>(index)); }

private:
    // The samples every entry shares.
    struct Samples {
        kol::RefCounterPtr<kol::TObjectList> list;
        kol::RefCounterPtr<kol::TImage> blueprint;
        kol::RefCounterPtr<kol::TImage> build;
        kol::RefCounterPtr<kol::TImage> buildUnavailable;
        kol::RefCounterPtr<kol::TImage> upgrade;
        kol::RefCounterPtr<kol::TImage> upgradeUnavailable;
        kol::RefCounterPtr<kol::TImage> allDone;
        kol::RefCounterPtr<kol::TImage> overlay;
        kol::RefCounterPtr<kol::TImage> lock;
        kol::RefCounterPtr<kol::TImage> marker;
        kol::RefCounterPtr<kol::TText> textOverlay;
        kol::RefCounterPtr<kol::TParticleEmitter> effect;
    };

    static ChooserScroll ReadScroll(const kol::TPanel& panel, int32_t entryCount);
    void LoadSamples();
    void MakeEntries();
    Entry MakeEntry(int32_t index, const kol::RefCounterPtr<kol::SettingsNode>& thumbnail,
                    const std::string& source) const;
    void MakeClipProjection(const kol::FloatRect& bounds, float upHeight, float downHeight);
    void PlaceEntries();
    void FollowPanelSlide();
    void AdvanceFades(float seconds);
    void DrawEntry(const Entry& entry) const;
    static void DrawSample(kol::TObject& sample, const Entry& entry);
    // Samples and effects stand where the entry's building picture stands.
    static void PlaceOnThumbnail(kol::TObject& object, const Entry& entry);
    Entry& GetEntryAt(int32_t index);

    kol::TScreen* screen_;
    kol::RefCounterPtr<GameState> state_;
    kol::RefCounterPtr<kol::TPanel> panel_;
    float thumbHeight_ = 0.0f;
    float gap_ = 0.0f;
    float step_ = 0.0f;
    ChooserScroll scroll_;
    int32_t markedEntry_ = 0;
    Samples samples_;
    std::vector<Entry> entries_;
    kol::RefCounterPtr<kol::TParticleEmitter> unlockEffect_;
    kol::RefCounterPtr<kol::TButton> upButton_;
    kol::RefCounterPtr<kol::TButton> downButton_;
    kol::RefCounterPtr<kol::WorldProjection> clipProjection_;
};

}  // namespace Ombrion
