/*
 * Animates the board frame appearing or fading along its outline. The constructor builds the
 * outline, places the emitters evenly along it and walks the whole outline once to find which
 * border pieces lie on it; the pieces it does not reach go to rest_. It then sets the starting
 * alphas and clears the lit set, so Update can light the pieces again one by one as the emitters
 * walk past. Lit pieces fade toward their final alpha, the rest fade by elapsed share, and the
 * drawer runs until the time is up and every emitter has stopped playing.
 */
#include "game/board/cells/CellDrawerFrameContour.h"

#include <algorithm>
#include <cmath>

#include "engine/media/CadiSoundEngine.h"
#include "game/board/cells/CellDrawerBorder.h"
#include "game/board/cells/CellDrawerTestNeighbors.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/rules/ContouredField.h"
#include "game/state/SoundEventNames.h"

namespace Ombrion {

namespace {

constexpr const char* kEmitterName = "FrameAppears";
constexpr float kLongestStep = 0.03f;
constexpr float kWalkStep = 0.5f;
constexpr float kFlat = 0.00001f;

// The larger of the two axis distances, so a straight horizontal or vertical segment counts its
// plain length.
float SegmentLength(const kol::FloatPoint& from, const kol::FloatPoint& to) {
    return std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y));
}

int32_t StepSign(float delta) {
    if (std::fabs(delta) < kFlat) {
        return 0;
    }
    return delta > 0.0f ? 1 : -1;
}

}  // namespace

CellDrawerFrameContour::CellDrawerFrameContour(const kol::RefCounterPtr<kol::SettingsNode>& settings,
                                               const kol::RefCounterPtr<FieldDrawContext>& context)
    : CellDrawer(context) {
    int emitters = 1;
    if (settings) {
        duration_ = settings->GetFloat("Duration", 0.0f);
        // A negative count is raised to 0. Zero still keeps one walking slot, but with no emitter
        // copied.
        emitters = std::max(settings->GetInt("Emitters", 1), 0);
        fadeSpeed_ = settings->GetFloat("FrameFadeSpeed", 0.0f);
        // Disappearing makes the fade speed negative, so lit pieces fade out.
        if (!settings->GetBool("Appear", true) && fadeSpeed_ > 0.0f) {
            fadeSpeed_ = -fadeSpeed_;
        }
    }
    emitterCount_ = static_cast<size_t>(std::max(emitters, 1));
    ContouredField::BuildContours(context->GetField())->GetPoints(outline_, 0.5f);
    length_ = MeasureLength(outline_);
    for (size_t index = 0; index < emitterCount_; ++index) {
        distances_.push_back(length_ * static_cast<float>(index) / static_cast<float>(emitterCount_));
        emitters_.push_back(emitters > 0 ? CopyEmitter(context->GetScreen(), kEmitterName) : nullptr);
    }
    // A dry walk over the whole outline, at the same spacing as the emitters' steps, finds every
    // piece the walk will light.
    for (float distance = 0.0f; distance < length_; distance += kWalkStep) {
        LightBordersAt(distance);
    }
    std::vector<kol::RefCounterPtr<CellDrawer>> borders;
    context->GetFieldDrawer().CollectIf(borders, CellDrawerBorder::kFieldLayer, CellDrawerTestAll());
    for (const kol::RefCounterPtr<CellDrawer>& drawer : borders) {
        auto* border = dynamic_cast<CellDrawerBorder*>(drawer.Get());
        if (border == nullptr) {
            continue;
        }
        // When fading in, pieces start invisible; otherwise they start fully shown.
        border->GetSprite().SetAlpha(fadeSpeed_ > 0.0f ? 0.0f : 1.0f, 0);
        if (!lit_.contains(&border->GetSprite())) {
            rest_.emplace_back(border);
        }
    }
    // The lit set is emptied so that pieces are lit again only as the emitters reach them.
    lit_.clear();
    litImages_.clear();
    context->GetScreen().GetContext().GetSoundEngine().Play(kBoardFrameSound);
    soundPlaying_ = true;
}

float CellDrawerFrameContour::MeasureLength(const std::vector<kol::FloatPoint>& outline) {
    float length = 0.0f;
    for (size_t index = 0; index < outline.size(); ++index) {
        length += SegmentLength(outline[index], outline[(index + 1) % outline.size()]);
    }
    return length;
}

kol::FloatPoint CellDrawerFrameContour::PointAt(const std::vector<kol::FloatPoint>& outline, float distance,
                                                CellPosition* direction) {
    if (outline.empty()) {
        return {};
    }
    const float length = MeasureLength(outline);
    // The distance wraps around the outline: on a 2 by 2 square with length 8, distance 9 leaves
    // 1, which gives point (1, 0) with direction (1, 0).
    float left = length > 0.0f ? std::fmod(std::max(distance, 0.0f), length) : 0.0f;
    for (size_t index = 0; index < outline.size(); ++index) {
        const kol::FloatPoint& from = outline[index];
        const kol::FloatPoint& to = outline[(index + 1) % outline.size()];
        const float segment = SegmentLength(from, to);
        // The last segment takes whatever remains, so rounding cannot run past the end.
        if (left >= segment && index + 1 < outline.size()) {
            left -= segment;
            continue;
        }
        if (direction != nullptr) {
            *direction = {StepSign(to.x - from.x), StepSign(to.y - from.y)};
        }
        const float share = segment > 0.0f ? std::min(left / segment, 1.0f) : 0.0f;
        return {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
    }
    return outline.front();
}

// A point on a grid corner lies between pieces and lights none.
void CellDrawerFrameContour::LightBordersAt(float distance) {
    CellPosition direction;
    const kol::FloatPoint onOutline = PointAt(outline_, distance, &direction);
    // The 0.5 shift moves the point so that flooring gives the cell it lies against.
    const kol::FloatPoint point{onOutline.x + 0.5f, onOutline.y + 0.5f};
    if (point.x == std::floor(point.x) && point.y == std::floor(point.y)) {
        return;
    }
    const CellPosition cell{static_cast<int32_t>(std::floor(point.x)),
                            static_cast<int32_t>(std::floor(point.y))};
    std::vector<kol::RefCounterPtr<CellDrawer>> reached;
    GetContext()->GetFieldDrawer().CollectIf(reached, CellDrawerBorder::kFieldLayer,
                                             CellDrawerTestNeighbors(cell, direction));
    for (const kol::RefCounterPtr<CellDrawer>& drawer : reached) {
        kol::CapableGraphic* image = &static_cast<CellDrawerBorder&>(*drawer).GetSprite();
        // The set keeps each piece from being listed twice; litImages_ keeps the order in which
        // pieces were reached.
        if (lit_.insert(image).second) {
            litImages_.emplace_back(image);
        }
    }
}

bool CellDrawerFrameContour::Update(float dt) {
    // With no duration, the frame is set to its final alphas at once and the drawer ends on its
    // first update.
    if (duration_ <= 0.0f) {
        SetFinalAlphas();
        StopSound();
        return false;
    }
    // A long frame is cut to 0.03 s, so emitters never jump far along the outline.
    dt = std::min(dt, kLongestStep);
    elapsed_ += dt;
    bool running = false;
    for (size_t index = 0; index < emitters_.size(); ++index) {
        running = MoveEmitter(index, dt) || running;
    }
    FadeLit(dt);
    FadeRest();
    // The drawer keeps running past its duration while any emitter still has live particles.
    running = running || elapsed_ <= duration_;
    if (!running) {
        StopSound();
    }
    return running;
}

bool CellDrawerFrameContour::MoveEmitter(size_t index, float dt) {
    // The emitters are spaced evenly and each covers its share of the outline within the duration.
    // Example: length 40, duration 2 and 2 emitters at dt 0.03 give a step of 0.3.
    const float step = dt * length_ / duration_ / static_cast<float>(emitterCount_);
    // The step is capped at the walk spacing, so no piece between samples is skipped.
    distances_[index] += std::min(kWalkStep, step);
    const bool emitting = duration_ > elapsed_;
    LightBordersAt(distances_[index]);
    kol::TParticleEmitter* emitter = emitters_[index].Get();
    if (emitter == nullptr) {
        return emitting;
    }
    const kol::FloatPoint point = PointAt(outline_, distances_[index], nullptr);
    kol::ParticleEmitter& particles = emitter->GetEmitter();
    PlaceOnBoard(particles.GetPlacement(), GetContext()->CellToScreen({point.x + 0.5f, point.y + 0.5f}));
    // After the duration the emitter stops emitting but keeps updating, so its remaining particles
    // can finish.
    particles.SetEmitting(emitting);
    emitter->Update(dt);
    return particles.IsPlaying();
}

// Each lit piece fades at least fast enough to be done by the end, however
// late it was reached.
void CellDrawerFrameContour::FadeLit(float dt) {
    const float left = duration_ - elapsed_;
    for (const kol::RefCounterPtr<kol::CapableGraphic>& image : litImages_) {
        if (left <= kFlat) {
            image->SetAlpha(GetFinalAlpha(), 0);
            continue;
        }
        const float sign = fadeSpeed_ > 0.0f ? 1.0f : (fadeSpeed_ < 0.0f ? -1.0f : 0.0f);
        // Example: fade speed 1 with 0.5 s left gives speed 2, so a piece reached late still goes
        // from 0 to 1 in time.
        const float speed = std::max(std::fabs(fadeSpeed_), 1.0f / left);
        image->SetAlpha(std::clamp(image->GetAlpha(0) + dt * sign * speed, 0.0f, 1.0f), 0);
    }
}

void CellDrawerFrameContour::FadeRest() {
    // Pieces off the walked path fade linearly with elapsed time: half the duration gives alpha
    // 0.5.
    const float share = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    for (const kol::RefCounterPtr<CellDrawerBorder>& border : rest_) {
        border->GetSprite().SetAlpha(fadeSpeed_ > 0.0f ? share : 1.0f - share, 0);
    }
}

void CellDrawerFrameContour::SetFinalAlphas() {
    std::vector<kol::RefCounterPtr<CellDrawer>> borders;
    GetContext()->GetFieldDrawer().CollectIf(borders, CellDrawerBorder::kFieldLayer, CellDrawerTestAll());
    for (const kol::RefCounterPtr<CellDrawer>& drawer : borders) {
        if (auto* border = dynamic_cast<CellDrawerBorder*>(drawer.Get())) {
            border->GetSprite().SetAlpha(GetFinalAlpha(), 0);
        }
    }
}

void CellDrawerFrameContour::Draw() {
    for (const kol::RefCounterPtr<kol::TParticleEmitter>& emitter : emitters_) {
        if (emitter) {
            emitter->Draw();
        }
    }
}

void CellDrawerFrameContour::StopEffects() {
    StopSound();
}

void CellDrawerFrameContour::StopSound() {
    // The flag makes the sound stop only once, whether Update or StopEffects stops it first.
    if (!soundPlaying_) {
        return;
    }
    soundPlaying_ = false;
    GetContext()->GetScreen().GetContext().GetSoundEngine().StopEvent(kBoardFrameSound);
}

}  // namespace Ombrion
