#pragma once

#include <cstdint>

namespace Ombrion {

// The scroll of a vertical strip of entries of which a fixed number is in
// view, counted in entries: the target is 0 or negative (the entries
// scrolled up out of view, negated) and the position slides towards it,
// faster the further it is. The first visible entry follows once the
// position has reached the target.
class ChooserScroll {
public:
    // Closer than this to its target the position counts as there.
    static constexpr float kTolerance = 0.00001f;

    // entryCount entries, shownCount of them in view; slideSpeed scales the slide.
    ChooserScroll(int32_t entryCount, int32_t shownCount, float slideSpeed);

    // Moves the target by whole entries (+1 shows the entry above the view,
    // -1 the one below), never past the first or the last entry.
    void ScrollBy(int32_t entries);
    // Brings the entry into the view the strip is heading for with the least
    // scroll: an entry above it becomes the first visible one, an entry below
    // it the last; an entry in it scrolls nothing.
    void Reveal(int32_t index);
    // Back to the first entry (the position slides there).
    void ResetTarget() { target_ = 0.0f; }

    // One frame: the position steps towards the target at (distance x 4 + 1)
    // x the slide speed entries a second. Answers whether it moved.
    bool Advance(float seconds);

    // The first entry is in view once the slide ends.
    bool IsAtTop() const;
    // The last entry is in view once the slide ends.
    bool IsAtBottom() const;

    int32_t GetEntryCount() const { return entryCount_; }
    int32_t GetShownCount() const { return shownCount_; }
    float GetTarget() const { return target_; }
    float GetPosition() const { return position_; }
    int32_t GetFirstVisible() const { return firstVisible_; }

private:
    // The first visible entry once the slide ends.
    int32_t GetTargetFirst() const;

    int32_t entryCount_;
    int32_t shownCount_;
    float slideSpeed_;
    float target_ = 0.0f;
    float position_ = 0.0f;
    int32_t firstVisible_ = 0;
};

}  // namespace Ombrion
