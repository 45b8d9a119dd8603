#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/ExclusiveSinkGrab.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TText.h"
#include "game/modes/HighscoresSource.h"
#include "game/modes/RecordsScroll.h"
#include "game/modes/RecordsScrollIndicator.h"

namespace Ombrion {

// The tournament's full highscore list "project/Screens/Records": rows of
// rank, name, time and score clipped to the list area and scrolled by the
// arrows "Up" and "Down", the optional "Slider", the keys, and dragging.
// Only the ranks near the visible rows are fetched from the source. The
// buttons "Today", "Week" and "All" and the optional check box "Scope"
// choose the selection; the active player's rows are highlighted and their
// latest score carries the "CurrentPlayer" effect. An arrow that leads nowhere
// stays in view greyed and takes no click. Any other button closes the screen with its command,
// Escape with no answer.
class OmbrionRecordsScreen : public kol::TModalScreen, public HighscoresSourceEventSink {
public:
    static constexpr const char* kLayoutPath = "project/Screens/Records";

    // Throws the engine's not-found error without "Item", "ItemActive",
    // "ItemBefore" or the row texts "Rank", "Name" and "Score".
    OmbrionRecordsScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                         const kol::RefCounterPtr<HighscoresSource>& source, kol::ProgressInfo progress);
    ~OmbrionRecordsScreen() override;

    void Reload(kol::ProgressInfo progress) override;
    void Update() override;
    void Render() override;

    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    void OnButtonClick(kol::TControl& button) override;
    void OnCheckBoxChanged(kol::TControl& checkBox) override;
    void OnSliderValueChanged(kol::TControl& slider) override;
    void OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseMove(kol::MouseInputEventSource* sender, const kol::MouseInputEvent& event) override;
    void OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseLeave(kol::MouseInputEventSource* sender) override;
    void OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchMove(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchCancel(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;

    // HighscoresSourceEventSink
    void OnHighscoresReset(HighscoresSource& source) override;
    void OnHighscoresCount(HighscoresSource& source, int32_t count) override;
    void OnHighscoresEntries(HighscoresSource& source, const std::vector<HighscoresEntry>& entries) override;

    // Scrolls so that rank x is on the top row, at once or sliding.
    void ScrollTo(float x, bool jump = false);

    const RecordsScroll& GetScroll() const { return scroll_; }
    int32_t GetScope() const { return scope_; }
    int32_t GetPeriod() const { return period_; }
    bool IsDragging() const { return dragging_; }
    // The texts of row i (0 is the top row).
    struct RowTexts {
        kol::RefCounterPtr<kol::TText> rank;
        kol::RefCounterPtr<kol::TText> name;
        kol::RefCounterPtr<kol::TText> score;
        kol::RefCounterPtr<kol::TText> time;  // null without a "Time" template
    };
    const std::vector<RowTexts>& GetRows() const { return rows_; }
    // The list area in the screen's world coordinates.
    const kol::FloatRect& GetListArea() const { return listArea_; }
    // The row that carries the latest score's effect; -1 for none.
    int GetCurrentPlayerRow() const { return currentPlayerRow_; }
    float GetScrollIndicatorAlpha() const { return scrollIndicator_.GetAlpha(); }

protected:
    void OnShow(int parameter) override;

private:
    // The normal, selected and (for the name) empty colours of one column.
    struct ColumnColors {
        kol::Color normal;
        kol::Color selected;
        kol::Color empty;
    };

    void FindObjects();
    void BuildRows();
    void SetUpListArea();
    void ShowRow(size_t row);
    void RefreshRows();
    void UpdateCurrentPlayer(int row);
    void UpdateControls();
    void ApplySelection();
    void AskForRanks(const std::optional<RecordsScroll::RankRange>& ranks);
    bool TakesInput() const;
    void StartDrag(float y);
    void DragTo(float y);
    // Ends a drag where the pointer was let go, rounded to a whole row.
    void EndDrag();
    // Gives the pointer's input back to the window.
    void ReleasePointer();
    void DrawList();
    bool IsActivePlayer(const HighscoresEntry& entry) const { return entry.name == playerName_; }

    kol::RefCounterPtr<HighscoresSource> source_;
    int32_t scope_ = HighscoresSource::kDefaultScope;
    int32_t period_ = HighscoresSource::kDefaultPeriod;
    float itemOffset_;
    RecordsScroll scroll_;
    std::string playerName_;
    RecordsScrollIndicator scrollIndicator_;

    kol::RefCounterPtr<kol::TPackedImage> item_;
    kol::RefCounterPtr<kol::TPackedImage> itemActive_;
    kol::RefCounterPtr<kol::TPackedImage> itemBefore_;
    kol::RefCounterPtr<kol::TButton> up_;
    kol::RefCounterPtr<kol::TButton> down_;
    kol::RefCounterPtr<kol::TSlider> slider_;
    std::array<kol::RefCounterPtr<kol::TButton>, 3> periodButtons_;
    kol::RefCounterPtr<kol::TCheckBox> scopeBox_;
    kol::RefCounterPtr<kol::TParticleEmitter> currentPlayer_;

    std::vector<RowTexts> rows_;
    std::array<ColumnColors, 4> colors_{};
    std::string rankTemplate_;
    std::string nameTemplate_;
    std::vector<kol::RefCounterPtr<kol::TObject>> aboveAllEntries_;
    int currentPlayerRow_ = -1;

    kol::FloatRect listArea_;
    kol::RefCounterPtr<kol::WorldProjection> listProjection_;

    bool dragging_ = false;
    float dragStartY_ = 0.0f;
    float dragStartTarget_ = 1.0f;
    // The window's pointer input, held while the list is dragged.
    kol::ExclusiveSinkGrab mouseGrab_;
    kol::ExclusiveSinkGrab touchGrab_;
    // Set while the screen moves its own controls, which must not answer.
    bool settingControls_ = false;
    // Set while the list follows the slider, which keeps its own value.
    bool followingSlider_ = false;
    kol::EventSubscription sourceSubscription_;
};

}  // namespace Ombrion
