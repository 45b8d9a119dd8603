/*
 * Draws one highscore line as clones of its style's templates, appended to the panel's "Entries"
 * list, and animates them frame by frame. Update first lets a start delay run out. Slide then
 * moves the fractional position toward the front queued move, or toward the line's own index once
 * the queue is empty. Fade raises the alpha, or lowers it while the line is leaving, and
 * PlaceObjects writes both to every cloned graphic only when they changed. MoveTo, QueueMove,
 * Remove and FadeIn only set state that the next Update acts on, and climb effects wait, disabled,
 * until the line has stopped.
 */
#include "game/modes/HighscoresLineDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/PlacementSettings.h"
#include "engine/ui/TPackedImage.h"
#include "game/ui/ProjectText.h"

namespace Ombrion {

namespace {

// SetRank shows ranks above this as ">", so 1000 shows ">" while 999 still shows its digits.
constexpr int32_t kHighestShownRank = 999;
// The translation that places a line; the layout keeps its positions.
constexpr int kLineTranslation = 0;
// The transparency component the fade writes; the layout's own alpha stays in component 0.
constexpr int kFadeComponent = 1;
// The first update that puts a new line's objects in place.
constexpr float kPlacingStep = 0.001f;

// The style picks which set of templates the line clones. An empty name wins over every flag, and
// the current-line flag wins over the active-player flag.
std::string GetStyleName(const HighscoresEntry& entry) {
    if (entry.name.empty()) {
        return "Empty";
    }
    if ((entry.flags & HighscoresEntry::kCurrentLine) != 0) {
        return "Current";
    }
    if ((entry.flags & HighscoresEntry::kActivePlayer) != 0) {
        return "Before";
    }
    return "Normal";
}

// Finds the named template anywhere under "Entries" and enables the clone, so the line shows even
// when the template itself is disabled. The static cast assumes Clone returns an object of the
// template's own type.
template <typename T>
kol::RefCounterPtr<T> CloneTemplate(const kol::TPanel& entries, const std::string& name) {
    const auto pattern = kol::FindRequiredObjectRecursive<T>(entries.GetChildList(), name);
    const kol::RefCounterPtr<kol::TObject> copy = pattern->Clone();
    copy->SetEnabled(true);
    return kol::RefCounterPtr<T>(static_cast<T*>(copy.Get()));
}

}  // namespace

// The line starts at rest on its own index, because position_ equals basePosition_, so the first
// Update below only places the objects. Inserting before null appends the objects after every
// existing child of "Entries".
HighscoresLineDrawer::HighscoresLineDrawer(const HighscoresEntry& entry,
                                           const kol::RefCounterPtr<kol::TPanel>& panel, int32_t line)
    : entries_(kol::FindRequiredObjectRecursive<kol::TPanel>(panel->GetChildList(), "Entries")),
      basePosition_(line),
      position_(static_cast<float>(line)),
      style_(GetStyleName(entry)) {
    ReadSpeed(*panel);
    // PlaceObjects multiplies the position by this vertical offset, so with 40 a line at position
    // 2 is translated by 80.
    lineHeight_ = kol::ParseAnchoredVector(
                      entries_->GetSettings()->GetString("TPackedImage/ScoreBackCurrent/Translation{ff}"))
                      .offset.y;
    CloneTemplates();
    ShowEntry(entry);
    entries_->GetChildList().InsertObjectsBefore(objects_, nullptr);
    // The step must be nonzero because Update passes dt != 0 as setFade, and with 0 the first
    // alpha would not be written. The NaN placed values make this first call write both the
    // translation and the alpha.
    Update(kPlacingStep);
}

// The slot of an effect that was never played is null, so it is skipped.
HighscoresLineDrawer::~HighscoresLineDrawer() {
    kol::TObjectVector owned = objects_;
    for (const auto& effect : effects_) {
        if (effect) {
            owned.push_back(effect);
        }
    }
    entries_->GetChildList().RemoveObjects(owned);
}

void HighscoresLineDrawer::ReadSpeed(const kol::TPanel& panel) {
    const float changeTime = panel.GetSettings()->GetFloat("ChangeTime", 1.0f);
    // The negated comparison also rejects NaN, which fails every comparison. Infinity is checked
    // separately because it would give a speed of 0.
    if (!(changeTime > 0.0f) || !std::isfinite(changeTime)) {
        kol::ThrowException("The highscores panel's ChangeTime must be a positive number of seconds: " +
                            panel.GetSettingsPath() + ".");
    }
    // Speed is measured in lines, and in whole fades, per second: a ChangeTime of 0.5 gives 2, so
    // sliding one line takes half a second.
    speed_ = 1.0f / changeTime;
}

void HighscoresLineDrawer::CloneTemplates() {
    // The background must come first because StartEffects reads the bounds of objects_.front().
    objects_.push_back(CloneTemplate<kol::TPackedImage>(*entries_, "ScoreBack" + style_));
    rank_ = CloneTemplate<kol::TText>(*entries_, "Rank" + style_);
    player_ = CloneTemplate<kol::TText>(*entries_, "Player" + style_);
    score_ = CloneTemplate<kol::TText>(*entries_, "Score" + style_);
    for (const auto& text : {rank_, player_, score_}) {
        // The texts are the line's own: a language reload of the object keeps them.
        text->SetFixedText(true);
        objects_.push_back(text);
    }
    // graphics_ stays parallel to objects_, with one fading graphic per object. A template whose
    // graphic cannot fade throws instead of being skipped.
    for (const auto& object : objects_) {
        auto* graphic = dynamic_cast<kol::CapableGraphic*>(object->AsTObject()->GetGraphic());
        if (graphic == nullptr) {
            kol::ThrowException("A highscores line template cannot fade: " + object->GetSettingsPath() + ".");
        }
        graphics_.push_back(graphic);
    }
}

void HighscoresLineDrawer::ShowEntry(const HighscoresEntry& entry) {
    SetRank(entry.rank);
    // A line with no rank and no score that is not the current line is an empty line. Its score
    // cell stays blank instead of showing 0 points.
    const bool scored =
        entry.rank != 0 || entry.score != 0 || (entry.flags & HighscoresEntry::kCurrentLine) != 0;
    score_->ShowText(scored ? kol::FormatPoints(entry.score) : std::string());
    player_->SetTextFitted(entry.name.empty() ? FindProjectText("EmptyHighscoresEntry") : entry.name);
}

void HighscoresLineDrawer::SetRank(int32_t rank) {
    if (rank == 0) {
        rank_->ShowText("-");
    } else if (rank > kHighestShownRank) {
        rank_->ShowText(">");
    } else {
        rank_->ShowText(std::to_string(rank));
    }
}

void HighscoresLineDrawer::SetScore(int64_t score) {
    score_->ShowText(kol::FormatPoints(score));
}

// A missing pattern is not an error; the effect is simply not played.
void HighscoresLineDrawer::PlayClimbEffect(bool top) {
    const char* name = top ? "PlayerTop" : "PlayerUp";
    const auto pattern =
        kol::FindOptionalObjectRecursive<kol::TParticleEmitter>(entries_->GetChildList(), name);
    if (!pattern) {
        return;
    }
    // Playing the same effect again first takes its previous copy out of the list, so at most one
    // copy of each effect exists.
    kol::RefCounterPtr<kol::TParticleEmitter>& slot = effects_[top ? 1 : 0];
    if (slot) {
        entries_->GetChildList().Remove(*slot);
    }
    slot = kol::MakeRef<kol::TParticleEmitter>(*pattern);
    // The copy stays disabled until StartEffects enables it. Its anchors, positions and
    // translations are cleared so that the position StartEffects writes is not offset by the
    // pattern's layout.
    slot->SetEnabled(false);
    kol::ObjectPlacement& placement = slot->GetEmitter().GetPlacement();
    placement.anchorProvider = nullptr;
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    placement.positions = {};
    placement.translations = {};
    entries_->GetChildList().InsertObjectsBefore({slot}, nullptr);
}

void HighscoresLineDrawer::BringToFront() {
    kol::TObjectList& list = entries_->GetChildList();
    // Each object is brought forward in list order, background first, and the effects are brought
    // forward last.
    for (const auto& object : objects_) {
        list.BringToFront(*object);
    }
    for (const auto& effect : effects_) {
        if (effect) {
            list.BringToFront(*effect);
        }
    }
}

void HighscoresLineDrawer::MoveTo(int32_t line, bool removeThere) {
    basePosition_ = line;
    if (removeThere) {
        // A removing move is queued even past the two-move limit, because only such a move ends
        // the line.
        removing_ = true;
        moves_.push_back({static_cast<float>(line), true});
    } else if (moves_.size() < 2) {
        moves_.push_back({static_cast<float>(line), false});
    }
}

// basePosition_ is left as it is, so once the queued position is reached Slide brings the line
// back to its own index.
void HighscoresLineDrawer::QueueMove(float position) {
    moves_.push_back({position, false});
}

void HighscoresLineDrawer::Remove(float delay) {
    removing_ = true;
    delay_ = delay;
    // With nothing queued, a move to where the line already belongs carries the removal, so the
    // fade-out starts as soon as the delay ends. Otherwise the fade waits until the last queued
    // move reaches the front.
    if (moves_.empty()) {
        moves_.push_back({static_cast<float>(basePosition_), true});
    } else {
        moves_.back().removeAtEnd = true;
    }
}

void HighscoresLineDrawer::FadeIn(float delay) {
    fade_ = 0.0f;
    delay_ = delay;
    // The zero alpha is written at once because Update returns early while the delay runs and
    // would otherwise leave the line fully visible.
    PlaceObjects(true);
}

bool HighscoresLineDrawer::Update(float dt) {
    // The delay holds back sliding, fading and removal alike. A delay of 0.1 with a frame of 0.25
    // leaves 0.15 for this frame's slide and fade.
    if (delay_ > 0.0f) {
        delay_ -= dt;
        if (delay_ > 0.0f) {
            return true;
        }
        // The frame's time beyond the delay already moves the line.
        dt = -delay_;
        delay_ = 0.0f;
    }
    const bool arrived = Slide(dt);
    Fade(dt);
    // A frame without time can still write a changed position, but it never writes the alpha.
    PlaceObjects(dt != 0.0f);
    // Effects start only once the last queued move is done, not at a stop between two moves.
    StartEffects(arrived && moves_.empty());
    // fade_ can reach exactly 0 because Fade clamps it there.
    return !(removing_ && fade_ <= 0.0f);
}

bool HighscoresLineDrawer::Slide(float dt) {
    // At most one target is reached per frame: on arrival the front move is popped, but the rest
    // of the frame's step is not carried into the next move.
    const float target = moves_.empty() ? static_cast<float>(basePosition_) : moves_.front().target;
    const float step = speed_ * dt;
    // Snapping to the target when the remaining distance fits in one step makes the equality test
    // below exact. At speed 2 and dt 0.1 the step is 0.2, so a line going from 3 toward 1 moves to
    // 2.8, and one at 1.15 snaps to 1.
    if (std::abs(target - position_) <= step) {
        position_ = target;
    } else {
        position_ += target > position_ ? step : -step;
    }
    const bool arrived = position_ == target;
    if (arrived && !moves_.empty()) {
        moves_.pop_front();
    }
    return arrived;
}

void HighscoresLineDrawer::Fade(float dt) {
    // The line fades out only during the move that ends in removal, or once the queue has drained.
    // During earlier queued moves it fades toward full visibility.
    const bool leaving = removing_ && (moves_.empty() || moves_.front().removeAtEnd);
    const float step = speed_ * dt;
    // The fade uses the slide's speed, so a full fade takes ChangeTime seconds.
    fade_ = leaving ? std::max(fade_ - step, 0.0f) : std::min(fade_ + step, 1.0f);
}

void HighscoresLineDrawer::PlaceObjects(bool setFade) {
    const bool moved = position_ != placedPosition_;
    const bool faded = setFade && fade_ != placedFade_;
    // When neither value changed, a line at rest leaves its graphics untouched.
    if (!moved && !faded) {
        return;
    }
    for (kol::CapableGraphic* graphic : graphics_) {
        if (moved) {
            // A position of 2.5 with a line height of 40 gives a translation of 100 on y.
            graphic->GetPlacement().translations[kLineTranslation].y = position_ * lineHeight_;
        }
        if (faded) {
            graphic->SetAlpha(fade_, kFadeComponent);
        }
    }
    // placedFade_ is updated only when the alpha was written, so a fade change skipped by a
    // zero-time frame is still written on the next frame that has time.
    placedPosition_ = position_;
    if (faded) {
        placedFade_ = fade_;
    }
}

// An effect starts where the line's background stands once the line has stopped.
void HighscoresLineDrawer::StartEffects(bool stopped) {
    if (!stopped) {
        return;
    }
    // The effect starts at the centre of the background's bounds: bounds from 0 to 200 across and
    // 80 to 120 down give (100, 100).
    const kol::FloatRect bounds = objects_.front()->AsTObject()->GetGraphic()->GetBounds(true);
    for (const auto& effect : effects_) {
        // Only effects that have not started yet are placed, so a running effect is not moved by a
        // later stop.
        if (effect && !effect->IsEnabled()) {
            effect->GetEmitter().GetPlacement().positions[0] = {(bounds.left + bounds.right) / 2,
                                                                (bounds.top + bounds.bottom) / 2};
            effect->SetEnabled(true);
        }
    }
}

bool HighscoresLineDrawer::IsAnimating() const {
    // A line counts as animating while it is away from its own index, not fully faded in, being
    // removed, or has moves queued.
    return position_ != static_cast<float>(basePosition_) || fade_ < 1.0f || removing_ || !moves_.empty();
}

}  // namespace Ombrion
