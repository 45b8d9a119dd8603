#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TText.h"
#include "game/modes/HighscoresEntry.h"

namespace Ombrion {

// One line of a highscores panel: clones of the style's background image and
// its rank, player and score texts, inserted at the end of the panel's
// "Entries" list. The line slides to its place a line at a time and fades in
// and out; the player's line can play a climb effect once it stops.
//
// Keys: the panel's "ChangeTime" (seconds per line and per fade, 1 by
// default); the line height is the vertical part of the "Entries" panel's
// "TPackedImage/ScoreBackCurrent/Translation{ff}". The templates "ScoreBack",
// "Rank", "Player" and "Score" followed by the style ("Current" for the
// player's line, "Before" for another entry of the active player, "Empty"
// for a line without a name, else "Normal") live in "Entries"; so do the
// optional effects "PlayerUp" and "PlayerTop".
class HighscoresLineDrawer : public kol::RefCounter {
public:
    // Throws the engine's object-not-found error without "Entries" or one of
    // the style's templates, and kol::Exception for a "ChangeTime" that is
    // not a positive number of seconds.
    HighscoresLineDrawer(const HighscoresEntry& entry, const kol::RefCounterPtr<kol::TPanel>& panel,
                         int32_t line);
    // Takes the line's objects out of the "Entries" list.
    ~HighscoresLineDrawer() override;
    HighscoresLineDrawer(const HighscoresLineDrawer&) = delete;
    HighscoresLineDrawer& operator=(const HighscoresLineDrawer&) = delete;

    // "-" for rank 0, ">" above 999.
    void SetRank(int32_t rank);
    void SetScore(int64_t score);
    // A copy of "PlayerTop" (top) or "PlayerUp" at the line, started once the line stops.
    void PlayClimbEffect(bool top);
    // Draws the line's objects over every other line.
    void BringToFront();

    // The line now belongs to the index and slides there; a move is queued
    // unless two are waiting already, one that ends in removal always.
    void MoveTo(int32_t line, bool removeThere = false);
    // A slide to the position and back without changing where the line belongs.
    void QueueMove(float position);
    // Fades out and leaves after the delay, at the end of its last queued move.
    void Remove(float delay);
    // Starts invisible and fades in once the delay has run out.
    void FadeIn(float delay);

    // False once the line has faded out after Remove.
    bool Update(float dt);
    bool IsAnimating() const;

    int32_t GetBasePosition() const { return basePosition_; }
    bool IsRemoving() const { return removing_; }
    float GetPosition() const { return position_; }
    float GetFade() const { return fade_; }
    float GetLineHeight() const { return lineHeight_; }
    const std::string& GetStyle() const { return style_; }
    // The background first, then the rank, player and score texts.
    const kol::TObjectVector& GetObjects() const { return objects_; }
    const kol::RefCounterPtr<kol::TText>& GetRankText() const { return rank_; }
    const kol::RefCounterPtr<kol::TText>& GetPlayerText() const { return player_; }
    const kol::RefCounterPtr<kol::TText>& GetScoreText() const { return score_; }
    // Null until the effect is played.
    const kol::RefCounterPtr<kol::TParticleEmitter>& GetClimbEffect(bool top) const {
        return effects_[top ? 1 : 0];
    }

private:
    struct Move {
        float target = 0.0f;
        bool removeAtEnd = false;
    };

    void ReadSpeed(const kol::TPanel& panel);
    void CloneTemplates();
    void ShowEntry(const HighscoresEntry& entry);
    // True when the line has arrived where it is going.
    bool Slide(float dt);
    void Fade(float dt);
    void PlaceObjects(bool setFade);
    void StartEffects(bool stopped);

    kol::RefCounterPtr<kol::TPanel> entries_;
    float speed_ = 1.0f;
    float lineHeight_ = 0.0f;
    int32_t basePosition_;
    float position_;
    float fade_ = 1.0f;
    bool removing_ = false;
    std::deque<Move> moves_;
    float delay_ = 0.0f;
    std::string style_;
    kol::TObjectVector objects_;
    // The objects' graphics, looked up once: they are placed every frame.
    std::vector<kol::CapableGraphic*> graphics_;
    // What the graphics were last given; NaN before the first placing.
    float placedPosition_ = std::numeric_limits<float>::quiet_NaN();
    float placedFade_ = std::numeric_limits<float>::quiet_NaN();
    kol::RefCounterPtr<kol::TText> rank_;
    kol::RefCounterPtr<kol::TText> player_;
    kol::RefCounterPtr<kol::TText> score_;
    // "PlayerUp", then "PlayerTop".
    std::array<kol::RefCounterPtr<kol::TParticleEmitter>, 2> effects_;
};

}  // namespace Ombrion
