/*
 * Shows the highscore list as a fixed set of text rows, with a scroll offset that slides over
 * them. The constructor finds the layout objects, clones the row texts, builds the clipped list
 * area, subscribes to the source and sends the first request through ApplySelection. The source's
 * answers come back through the sink methods: a reset leads to a count request, the count sizes
 * the scroll and asks for the first ranks, and stored entries refresh the rows. Keys, buttons, the
 * slider and dragging all end in ScrollTo. ScrollTo asks for any ranks the scroll still lacks,
 * then refreshes the rows and the controls. settingControls_ and followingSlider_ stop the
 * screen's own control changes from feeding back into it.
 */
#include "game/modes/OmbrionRecordsScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TPanel.h"

namespace Ombrion {
namespace {

// Optional buttons can be null, and a button already in the wanted state is left alone.
// UpdateStateAtCursor makes the new state show at once under the cursor.
void SetGrayed(kol::TButton* button, bool grayed) {
    if (button == nullptr || button->GetCore().IsGrayed() == grayed) {
        return;
    }
    button->GetCore().SetGrayed(grayed);
    button->GetCore().UpdateStateAtCursor();
}

// The indices match periodButtons_ and the period_ values 0, 1 and 2 that OnButtonClick sets.
constexpr const char* kPeriodNames[] = {"Today", "Week", "All"};
// Column indices into colors_, in the same order as the templates array in BuildRows.
constexpr size_t kRankColumn = 0;
constexpr size_t kNameColumn = 1;
constexpr size_t kScoreColumn = 2;
constexpr size_t kTimeColumn = 3;
// The translation slot that moves the list's rows while they are drawn.
constexpr size_t kScrollTranslation = kol::kPlacementOffsetCount - 1;

// A name is the player's own input: braces must not turn into placeholders
// or colour tags, nor control characters into line breaks.
std::string MakePlainName(std::string name) {
    // Braces are removed and bytes below 0x20 become spaces. For example, "a\tb{x}" becomes "a
    // bx".
    std::erase_if(name, [](char c) { return c == '{' || c == '}'; });
    std::replace_if(
        name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return name;
}

void ShowIfChanged(kol::TText& text, const std::string& shown) {
    // Comparing first means a refresh that changes nothing does not reset the text.
    if (text.GetTextGraphic().GetText() != shown) {
        text.ShowText(shown);
    }
}

void SetColorIfChanged(kol::TText& text, const kol::Color& color) {
    kol::Text& graphic = text.GetTextGraphic();
    if (graphic.GetColor() != color) {
        graphic.SetColor(color, kol::kColorModulate);
    }
}

// Draws the object moved down by dy, then puts it back.
void DrawShifted(kol::TObject& object, float dy) {
    kol::Graphic* graphic = object.GetGraphic();
    // Only the y of the last translation slot is used. Setting it back to zero leaves the object
    // at its layout position for the next row.
    graphic->GetPlacement().translations[kScrollTranslation].y = dy;
    object.Draw();
    graphic->GetPlacement().translations[kScrollTranslation].y = 0.0f;
}

}  // namespace

OmbrionRecordsScreen::OmbrionRecordsScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                                           const kol::RefCounterPtr<HighscoresSource>& source,
                                           kol::ProgressInfo progress)
    : TModalScreen(context, kol::ScreenDescription::Find(kLayoutPath, kol::ScreenKind::Screen, nullptr),
                   std::move(progress)),
      source_(source),
      itemOffset_(kol::ReadSettingFloatScaled(*GetPropertiesNode(), "ItemOffset", 0.0f)),
      scroll_(GetPropertiesNode()->GetInt("VisibleItems{ff}", 0),
              GetPropertiesNode()->GetFloat("SlideTime", 0.5f)),
      playerName_(kol::PlayerManager::GetInstance()->GetActivePlayer()->GetName()),
      scrollIndicator_(GetObjects()) {
    // The order matters. BuildRows needs itemOffset_ and the visible row count, and SetUpListArea
    // needs item_ from FindObjects. The subscription must exist before ApplySelection so that the
    // source's answers reach this screen.
    FindObjects();
    BuildRows();
    SetUpListArea();
    sourceSubscription_ = kol::EventSubscription(*source_, static_cast<HighscoresSourceEventSink*>(this));
    ApplySelection();
}

OmbrionRecordsScreen::~OmbrionRecordsScreen() {
    // Unsubscribing first stops the source from calling into the screen while its members are
    // destroyed.
    sourceSubscription_.Reset();
}

void OmbrionRecordsScreen::Reload(kol::ProgressInfo progress) {
    // The replacement screen shares the same source but starts with the default scope and period.
    ReplaceWith(kol::MakeRef<OmbrionRecordsScreen>(GetContextPtr(), source_, std::move(progress)));
}

void OmbrionRecordsScreen::FindObjects() {
    kol::TObjectList& objects = GetObjects();
    item_ = kol::FindRequiredObject<kol::TPackedImage>(objects, "Item");
    itemActive_ = kol::FindRequiredObject<kol::TPackedImage>(objects, "ItemActive");
    itemBefore_ = kol::FindRequiredObject<kol::TPackedImage>(objects, "ItemBefore");
    // The list draws the row backgrounds itself, clipped to its area.
    objects.Remove(*item_);
    objects.Remove(*itemActive_);
    objects.Remove(*itemBefore_);
    up_ = kol::FindOptionalObject<kol::TButton>(objects, "Up");
    down_ = kol::FindOptionalObject<kol::TButton>(objects, "Down");
    slider_ = kol::FindOptionalObject<kol::TSlider>(objects, "Slider");
    for (size_t period = 0; period < periodButtons_.size(); ++period) {
        periodButtons_[period] = kol::FindOptionalObject<kol::TButton>(objects, kPeriodNames[period]);
    }
    scopeBox_ = kol::FindOptionalObject<kol::TCheckBox>(objects, "Scope");
    // Without scopes the check box stays visible but takes no input.
    if (scopeBox_ && !source_->SupportsScopes()) {
        scopeBox_->SetEnabled(false);
    }
    currentPlayer_ = kol::FindOptionalObject<kol::TParticleEmitter>(objects, "CurrentPlayer");
    if (currentPlayer_) {
        // The effect is taken out of the list so that only Update and Render drive it. It stays
        // off until a row carries the latest score.
        objects.Remove(*currentPlayer_);
        currentPlayer_->GetEmitter().SetEmitting(false);
    }
    for (const kol::RefCounterPtr<kol::TObjectBase>& base : objects.GetObjects()) {
        kol::TObject* object = base->AsTObject();
        // These objects stay in the list and are drawn once more in Render after the rows, so they
        // appear above them.
        if (object != nullptr && object->GetSettings()->GetBool("AboveAllEntries", false)) {
            aboveAllEntries_.emplace_back(object);
        }
    }
}

// Row 0 is made of the templates; row i is their clone i offsets lower.
void OmbrionRecordsScreen::BuildRows() {
    kol::TObjectList& objects = GetObjects();
    // "Time" is optional; a missing required text throws.
    RowTexts first{kol::FindRequiredObject<kol::TText>(objects, "Rank"),
                   kol::FindRequiredObject<kol::TText>(objects, "Name"),
                   kol::FindRequiredObject<kol::TText>(objects, "Score"),
                   kol::FindOptionalObject<kol::TText>(objects, "Time")};
    const std::array<kol::TText*, 4> templates{first.rank.Get(), first.name.Get(), first.score.Get(),
                                               first.time.Get()};
    // A missing "Time" template is skipped, and its colors_ entry keeps its default value.
    for (size_t column = 0; column < templates.size(); ++column) {
        if (templates[column] == nullptr) {
            continue;
        }
        kol::TText& text = *templates[column];
        objects.Remove(text);
        const kol::SettingsNode& settings = *text.GetSettings();
        const kol::Color normal = text.GetTextGraphic().GetColor();
        // The time column reads its selected colour from a different key than the other columns.
        const char* selectedKey = column == kTimeColumn ? "SelectedColor" : "SelectedColor{ff}";
        // Missing keys fall back to the template's own colour.
        colors_[column] = {normal, settings.GetColor(selectedKey, normal),
                           settings.GetColor("EmptyColor", normal)};
        text.SetFixedText(true);
    }
    // The template texts are kept so that rows without an entry can show them again.
    rankTemplate_ = first.rank->GetDisplayText();
    nameTemplate_ = first.name->GetDisplayText();

    // rows_ holds one row more than is visible. For example, 5 visible rows give rows 0 to 5. The
    // extra row fills the bottom while DrawList shifts the list up by part of a row.
    rows_.push_back(first);
    for (int32_t row = 1; row <= scroll_.GetVisibleRows(); ++row) {
        const auto clone = [&](const kol::RefCounterPtr<kol::TText>& text) -> kol::RefCounterPtr<kol::TText> {
            if (!text) {
                return nullptr;
            }
            const kol::RefCounterPtr<kol::TObject> copy = text->Clone();
            kol::ObjectPlacement& placement = copy->GetGraphic()->GetPlacement();
            // The clone's position offsets are folded into slot 0 at the template's origin, plus
            // row times itemOffset_. With an offset of 40, row 3 sits 120 lower.
            const kol::FloatPoint origin =
                kol::SumPlacementOffsets(text->GetGraphic()->GetPlacement().positions);
            placement.positions = {};
            placement.positions[0] = {origin.x, origin.y + static_cast<float>(row) * itemOffset_};
            auto* copied = static_cast<kol::TText*>(copy.Get());
            copied->SetFixedText(true);
            return kol::RefCounterPtr<kol::TText>(copied);
        };
        rows_.push_back({clone(first.rank), clone(first.name), clone(first.score), clone(first.time)});
    }
}

// The bounds of "Item" stretched over the visible rows, less a pixel at the
// top and at the bottom so that neighbouring rows do not bleed in.
void OmbrionRecordsScreen::SetUpListArea() {
    const kol::FloatRect bounds = item_->GetGraphic()->GetBounds(true);
    // With an Item from 100 to 140 and 5 visible rows, the area runs from 101 to 140 + 4 * 40 - 1
    // = 299. max keeps it at one item's height when no rows are visible.
    const float rows = static_cast<float>(std::max(scroll_.GetVisibleRows() - 1, 0));
    listArea_ = {bounds.left, bounds.top + 1.0f, bounds.right,
                 bounds.bottom + rows * (bounds.bottom - bounds.top) - 1.0f};
    listProjection_ = kol::MakeClippedProjection(GetWorldProjection(), listArea_);
}

void OmbrionRecordsScreen::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    // Positions are ranks and start at 1, so showing the screen jumps to the top of the list.
    ScrollTo(1.0f, true);
}

void OmbrionRecordsScreen::ScrollTo(float x, bool jump) {
    // The scroll returns a range only when the new position needs ranks it does not hold.
    AskForRanks(scroll_.ScrollTo(x, jump));
    RefreshRows();
    UpdateControls();
}

void OmbrionRecordsScreen::AskForRanks(const std::optional<RecordsScroll::RankRange>& ranks) {
    if (ranks) {
        source_->RequestRange(ranks->first, ranks->second);
    }
}

void OmbrionRecordsScreen::Update() {
    TModalScreen::Update();
    const float seconds = GetClock().delta;
    // Every text and both highlight images follow the top rank text's alpha, so clones outside the
    // object list fade with the screen.
    const float alpha = rows_.front().rank->GetTextGraphic().GetAlpha(0);
    for (const RowTexts& row : rows_) {
        for (kol::TText* text : {row.rank.Get(), row.name.Get(), row.score.Get(), row.time.Get()}) {
            if (text != nullptr) {
                text->GetTextGraphic().SetAlpha(alpha, 0);
                text->Update(seconds);
            }
        }
    }
    itemActive_->GetSprite()->SetAlpha(alpha, 0);
    itemBefore_->GetSprite()->SetAlpha(alpha, 0);
    // The effect only runs once the screen is fully faded in.
    if (currentPlayer_ && alpha >= 1.0f) {
        currentPlayer_->Update(seconds);
    }
    // Rows are refreshed only when sliding has moved the offset.
    if (scroll_.Advance(seconds)) {
        RefreshRows();
    }
    scrollIndicator_.Fade(seconds, dragging_);
}

void OmbrionRecordsScreen::RefreshRows() {
    int effectRow = -1;
    for (size_t row = 0; row < rows_.size(); ++row) {
        ShowRow(row);
        const HighscoresEntry* entry =
            scroll_.Find(static_cast<int32_t>(scroll_.GetOffset()) + static_cast<int32_t>(row));
        if (entry != nullptr && (entry->flags & HighscoresEntry::kLatestOfActivePlayer) != 0 &&
            effectRow < 0 && row < static_cast<size_t>(std::max(scroll_.GetVisibleRows(), 1))) {
            effectRow = static_cast<int>(row);
        }
    }
    UpdateCurrentPlayer(effectRow);
}

void OmbrionRecordsScreen::ShowRow(size_t row) {
    const RowTexts& texts = rows_[row];
    const HighscoresEntry* entry =
        scroll_.Find(static_cast<int32_t>(scroll_.GetOffset()) + static_cast<int32_t>(row));
    // No entry means the rank is not loaded or does not exist. The row then shows the template
    // rank and name and an empty score and time.
    if (entry != nullptr) {
        ShowIfChanged(*texts.rank, kol::IntToString(entry->rank));
        const std::string name = MakePlainName(entry->name);
        if (texts.name->GetTextGraphic().GetText() != name) {
            // Names are fitted to the text's width instead of shown as they are.
            texts.name->SetTextFitted(name);
        }
        ShowIfChanged(*texts.score, kol::FormatPoints(entry->score));
        if (texts.time) {
            ShowIfChanged(*texts.time, kol::FormatRelativeDate(entry->time));
        }
    } else {
        ShowIfChanged(*texts.rank, rankTemplate_);
        ShowIfChanged(*texts.name, nameTemplate_);
        ShowIfChanged(*texts.score, std::string());
        if (texts.time) {
            ShowIfChanged(*texts.time, std::string());
        }
    }
    // A row of the active player takes the selected colour in every column. Only the name of an
    // empty row takes the empty colour.
    const bool selected = entry != nullptr && IsActivePlayer(*entry);
    const auto colorOf = [&](size_t column) {
        if (selected) {
            return colors_[column].selected;
        }
        return entry == nullptr && column == kNameColumn ? colors_[column].empty : colors_[column].normal;
    };
    SetColorIfChanged(*texts.rank, colorOf(kRankColumn));
    SetColorIfChanged(*texts.name, colorOf(kNameColumn));
    SetColorIfChanged(*texts.score, colorOf(kScoreColumn));
    if (texts.time) {
        SetColorIfChanged(*texts.time, colorOf(kTimeColumn));
    }
}

void OmbrionRecordsScreen::UpdateCurrentPlayer(int row) {
    // The row is stored before the early return, so GetCurrentPlayerRow reports it even without an
    // effect object.
    currentPlayerRow_ = row;
    if (!currentPlayer_) {
        return;
    }
    kol::ParticleEmitter& emitter = currentPlayer_->GetEmitter();
    if (row < 0) {
        if (emitter.IsEmitting()) {
            emitter.SetEmitting(false);
        }
        return;
    }
    if (!emitter.IsEmitting()) {
        // Resetting when emission starts makes the effect begin afresh instead of carrying on its
        // old particles.
        currentPlayer_->Reset();
        emitter.SetEmitting(true);
    }
    // The effect's layout places it on the top row.
    const float fraction = scroll_.GetOffset() - std::floor(scroll_.GetOffset());
    currentPlayer_->GetGraphic()->GetPlacement().translations[kScrollTranslation] = {
        0.0f, (static_cast<float>(row) - fraction) * itemOffset_};
}

// At the ends of the list the arrows stay in view, greyed: a greyed button
// takes no click.
void OmbrionRecordsScreen::UpdateControls() {
    SetGrayed(up_.Get(), !scroll_.CanScrollUp());
    SetGrayed(down_.Get(), !scroll_.CanScrollDown());
    const float share = scroll_.GetSliderValue();
    // The slider is not moved while it drives the list. settingControls_ makes
    // OnSliderValueChanged ignore this programmatic change.
    if (slider_ && !followingSlider_) {
        settingControls_ = true;
        slider_->SetValue(share);
        settingControls_ = false;
    }
    scrollIndicator_.Place(share);
}

void OmbrionRecordsScreen::ApplySelection() {
    // Guards against OnCheckBoxChanged answering SetChecked and calling ApplySelection again.
    settingControls_ = true;
    for (size_t period = 0; period < periodButtons_.size(); ++period) {
        if (periodButtons_[period]) {
            kol::impl::TButtonCore& core = periodButtons_[period]->GetCore();
            core.SetDepressed(static_cast<int32_t>(period) == period_);
            core.UpdateStateAtCursor();
        }
    }
    if (scopeBox_) {
        // Checked means scope 0, as OnCheckBoxChanged reads it.
        scopeBox_->SetChecked(scope_ == 0);
    }
    settingControls_ = false;
    // The scroll is reset and jumped to rank 1 before the new scope and period are requested from
    // the source.
    scroll_.Reset();
    ScrollTo(1.0f, true);
    source_->Request(scope_, period_);
}

void OmbrionRecordsScreen::OnHighscoresReset(HighscoresSource& /*source*/) {
    source_->RequestCount();
}

void OmbrionRecordsScreen::OnHighscoresCount(HighscoresSource& /*source*/, int32_t count) {
    // The indicator is sized from the visible rows against the new total before the first ranks
    // are requested.
    const std::optional<RecordsScroll::RankRange> first = scroll_.SetTotal(count);
    scrollIndicator_.Size(scroll_.GetVisibleRows(), scroll_.GetTotal());
    UpdateControls();
    AskForRanks(first);
}

void OmbrionRecordsScreen::OnHighscoresEntries(HighscoresSource& /*source*/,
                                               const std::vector<HighscoresEntry>& entries) {
    scroll_.Store(entries);
    RefreshRows();
}

bool OmbrionRecordsScreen::TakesInput() const {
    // The highlight image follows the screen's fade, so input waits until the fade-in is complete.
    return itemActive_->GetSprite()->GetAlpha(0) >= 1.0f;
}

void OmbrionRecordsScreen::OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) {
    // Escape always reaches the base screen, even during the fade.
    if (key == kol::kKeyEscape) {
        TModalScreen::OnKeyDown(sender, key);
        return;
    }
    if (!TakesInput()) {
        return;
    }
    // Steps start from the target, not the current offset, so presses add up while the list
    // slides. Two Down presses from target 5 give 7.
    const float target = scroll_.GetTarget();
    switch (key) {
        case kol::kKeyPageUp:
            // Without jump, ScrollTo slides to the new position.
            ScrollTo(scroll_.PageUpTarget());
            break;
        case kol::kKeyPageDown:
            ScrollTo(scroll_.PageDownTarget());
            break;
        case kol::kKeyHome:
            ScrollTo(1.0f);
            break;
        case kol::kKeyEnd:
            ScrollTo(scroll_.EndTarget());
            break;
        case kol::kKeyUp:
            ScrollTo(target - 1.0f);
            break;
        case kol::kKeyDown:
            ScrollTo(target + 1.0f);
            break;
        default:
            break;
    }
}

void OmbrionRecordsScreen::OnButtonClick(kol::TControl& button) {
    if (!TakesInput()) {
        return;
    }
    const std::string& id = button.GetId();
    if (id == "Up") {
        ScrollTo(scroll_.GetTarget() - 1.0f);
    } else if (id == "Down") {
        ScrollTo(scroll_.GetTarget() + 1.0f);
    } else if (id == "Today" || id == "Week" || id == "All") {
        // The index matches kPeriodNames and periodButtons_.
        period_ = id == "Today" ? 0 : (id == "Week" ? 1 : 2);
        ApplySelection();
    } else {
        // Any other button goes to the base screen.
        TModalScreen::OnButtonClick(button);
    }
}

void OmbrionRecordsScreen::OnCheckBoxChanged(kol::TControl& checkBox) {
    if (settingControls_ || !TakesInput() || checkBox.GetId() != "Scope") {
        return;
    }
    scope_ = static_cast<kol::TCheckBox&>(checkBox).IsChecked() ? 0 : 1;
    ApplySelection();
}

void OmbrionRecordsScreen::OnSliderValueChanged(kol::TControl& slider) {
    if (settingControls_ || !TakesInput() || slider.GetId() != "Slider") {
        return;
    }
    const float value = static_cast<kol::TSlider&>(slider).GetValue();
    // Keeps UpdateControls from writing the scroll's value back into the slider the user is
    // moving.
    followingSlider_ = true;
    ScrollTo(scroll_.OffsetForSliderValue(value));
    followingSlider_ = false;
}

void OmbrionRecordsScreen::OnMouseDown(kol::MouseInputEventSource* sender,
                                       const kol::MouseButtonEvent& event) {
    TModalScreen::OnMouseDown(sender, event);
    // A left press is ignored while the middle or right button is held. Only presses inside the
    // list area start a drag.
    const bool otherButtons = sender != nullptr && (sender->IsButtonDown(kol::kMouseButtonMiddle) ||
                                                    sender->IsButtonDown(kol::kMouseButtonRight));
    if (event.button != kol::kMouseButtonLeft || otherButtons || !TakesInput()) {
        return;
    }
    const kol::FloatPoint point = MapToWorld(event.event);
    if (kol::IsPointInRect(point, listArea_)) {
        StartDrag(point.y);
    }
}

void OmbrionRecordsScreen::OnMouseMove(kol::MouseInputEventSource* /*sender*/,
                                       const kol::MouseInputEvent& event) {
    if (dragging_) {
        DragTo(MapToWorld(event).y);
    }
}

void OmbrionRecordsScreen::OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) {
    // Releasing the left button ends the drag and is not passed on; any other release goes to the
    // base screen.
    if (dragging_ && event.button == kol::kMouseButtonLeft) {
        EndDrag();
        return;
    }
    TModalScreen::OnMouseUp(sender, event);
}

void OmbrionRecordsScreen::OnMouseLeave(kol::MouseInputEventSource* /*sender*/) {
    EndDrag();
}

void OmbrionRecordsScreen::OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    TModalScreen::OnTouchBegin(sender, touches);
    // Only the first touch is used.
    if (touches.empty() || !TakesInput()) {
        return;
    }
    const kol::FloatPoint point = MapToWorld(touches.front());
    if (kol::IsPointInRect(point, listArea_)) {
        StartDrag(point.y);
    }
}

void OmbrionRecordsScreen::OnTouchMove(kol::TouchInputEventSource* /*sender*/,
                                       const kol::TouchList& touches) {
    if (dragging_ && !touches.empty()) {
        DragTo(MapToWorld(touches.front()).y);
    }
}

void OmbrionRecordsScreen::OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    if (dragging_) {
        // The end of a dragging touch is swallowed, as with the mouse.
        EndDrag();
        return;
    }
    TModalScreen::OnTouchEnd(sender, touches);
}

void OmbrionRecordsScreen::OnTouchCancel(kol::TouchInputEventSource* /*sender*/,
                                         const kol::TouchList& /*touches*/) {
    EndDrag();
}

void OmbrionRecordsScreen::StartDrag(float y) {
    dragging_ = true;
    dragStartY_ = y;
    // The drag moves the list relative to the target it started from.
    dragStartTarget_ = scroll_.GetTarget();
    kol::Window& window = *GetContext().GetWindow();
    // The grabs route the window's pointer input to this screen until ReleasePointer resets them.
    mouseGrab_ = kol::ExclusiveSinkGrab(window.GetMouseRelay(), &GetMouseRelay());
    touchGrab_ = kol::ExclusiveSinkGrab(window.GetTouchRelay(), &GetTouchRelay());
}

void OmbrionRecordsScreen::DragTo(float y) {
    // A zero or negative row offset would break the division below.
    if (itemOffset_ <= 0.0f) {
        return;
    }
    // Moving up scrolls down the list. With an offset of 40 and a start target of 3, moving up 100
    // jumps to 3 + 2.5 = 5.5.
    ScrollTo(dragStartTarget_ + (dragStartY_ - y) / itemOffset_, true);
}

void OmbrionRecordsScreen::EndDrag() {
    if (!dragging_) {
        return;
    }
    ReleasePointer();
    // The list then slides to the nearest whole rank, so 5.5 becomes 6.
    ScrollTo(std::round(scroll_.GetTarget()));
}

void OmbrionRecordsScreen::ReleasePointer() {
    dragging_ = false;
    mouseGrab_.Reset();
    touchGrab_.Reset();
}

void OmbrionRecordsScreen::Render() {
    // The base screen is drawn first. The list is drawn in the clipped projection, whose scope
    // closes before the world projection is set.
    TModalScreen::Render();
    kol::Renderer& renderer = *GetContext().GetRenderer();
    {
        const kol::impl::ProjectionScope projection(renderer, listProjection_);
        DrawList();
    }
    const kol::impl::ProjectionScope projection(renderer, GetWorldProjection());
    scrollIndicator_.Draw();
    // The effect is drawn only while its emitter reports that it is playing.
    if (currentPlayer_ && currentPlayer_->GetEmitter().IsPlaying()) {
        currentPlayer_->Draw();
    }
    for (const kol::RefCounterPtr<kol::TObject>& object : aboveAllEntries_) {
        if (object->IsEnabled()) {
            object->Draw();
        }
    }
}

// Every row is drawn a fraction of a row higher while the list slides.
void OmbrionRecordsScreen::DrawList() {
    // Offset 3.4 with an offset of 40 gives a shift of -16, so row 0's background is drawn at -16
    // and row 1's at 24. The texts move only by the shift, because each clone already sits at its
    // own row.
    const float shift = -(scroll_.GetOffset() - std::floor(scroll_.GetOffset())) * itemOffset_;
    const auto topRank = static_cast<int32_t>(scroll_.GetOffset());
    for (size_t row = 0; row < rows_.size(); ++row) {
        const float y = shift + static_cast<float>(row) * itemOffset_;
        DrawShifted(*item_, y);
        const HighscoresEntry* entry = scroll_.Find(topRank + static_cast<int32_t>(row));
        // Rows of the active player get a second background: ItemActive for the latest score,
        // ItemBefore for the others.
        if (entry != nullptr && IsActivePlayer(*entry)) {
            const bool latest = (entry->flags & HighscoresEntry::kLatestOfActivePlayer) != 0;
            DrawShifted(latest ? *itemActive_ : *itemBefore_, y);
        }
        const RowTexts& texts = rows_[row];
        for (kol::TText* text : {texts.rank.Get(), texts.name.Get(), texts.score.Get(), texts.time.Get()}) {
            if (text != nullptr) {
                DrawShifted(*text, shift);
            }
        }
    }
}

}  // namespace Ombrion
