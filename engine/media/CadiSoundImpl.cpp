/*
 * Turns a sound event's files into audio players. SimpleCadiSound drives one player at the event
 * volume times the volume it is given. MultiCadiSound keeps a current player and an outgoing one,
 * moves to the next file inside Update and splits the volume between the two by crossLevel_ during
 * a cross-fade. A sequence only advances while its owner calls Update, and an index_ of -1 marks a
 * sequence never played.
 */
#include "engine/media/CadiSoundImpl.h"

#include <algorithm>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"

namespace kol::impl {

namespace {

// A cross-fade takes the last five seconds of a file.
constexpr float kCrossFadeSeconds = 5.0f;

}  // namespace

void CreatePlayerOrThrow(AudioFactory& factory, RefCounterPtr<AudioPlayer>& holder,
                         const std::string& fileName) {
    // The holder is assigned even when the factory gives none, so on failure it is left empty
    // rather than holding an older player.
    holder = factory.CreatePlayer(fileName);
    if (!holder) {
        throw Exception("Sound file absent or invalid: '" + fileName + "'.");
    }
}

bool CreatePlayerOrLog(AudioFactory& factory, RefCounterPtr<AudioPlayer>& holder,
                       const std::string& fileName) {
    try {
        CreatePlayerOrThrow(factory, holder, fileName);
        return true;
    } catch (const Exception& error) {
        GetSoundDebugLog(LogSeverityError) << error.GetMessage();
        return false;
    }
}

SimpleCadiSound::SimpleCadiSound(AudioFactory& factory, const std::string& fileName, bool loop,
                                 float eventVolume)
    : fileName_(fileName), eventVolume_(eventVolume) {
    CreatePlayerOrThrow(factory, player_, fileName);
    player_->SetLooped(loop);
    player_->SetVolume(eventVolume_);
}

void SimpleCadiSound::Play() {
    player_->Play();
    playing_ = true;
}

void SimpleCadiSound::Pause() {
    player_->Pause();
    playing_ = false;
}

void SimpleCadiSound::Stop() {
    player_->Stop();
    playing_ = false;
}

void SimpleCadiSound::SetVolume(float volume) {
    // The owner's factor scales the event volume: an event volume of 0.8 set to 0.5 plays at 0.4.
    player_->SetVolume(eventVolume_ * volume);
}

bool SimpleCadiSound::IsPlaying() {
    // playing_ stays true when a non-looping player runs out, so the player's own end is checked
    // too.
    return playing_ && !IsFinished();
}

bool SimpleCadiSound::IsFinished() {
    return player_->IsFinished();
}

MultiCadiSound::MultiCadiSound(const RefCounterPtr<AudioFactory>& factory, std::vector<std::string> files,
                               bool loop, int fadeMode, float eventVolume)
    : factory_(factory),
      files_(std::move(files)),
      loop_(loop),
      fadeMode_(fadeMode),
      eventVolume_(eventVolume) {}

void MultiCadiSound::ApplyVolumes() {
    const float volume = externalVolume_ * eventVolume_;
    if (current_) {
        // With volume 0.8 and crossLevel_ 0.25, the incoming player plays at 0.2 and the outgoing
        // one at 0.6.
        current_->SetVolume(volume * crossLevel_);
    }
    if (outgoing_) {
        outgoing_->SetVolume(volume * (1.0f - crossLevel_));
    }
}

void MultiCadiSound::SetVolume(float volume) {
    externalVolume_ = volume;
    ApplyVolumes();
}

void MultiCadiSound::Play() {
    // Only the first Play opens file 0; later calls resume both players. If that player cannot be
    // made, current_ stays empty with index_ 0, so the sequence reports finished.
    if (!current_ && !files_.empty()) {
        index_ = 0;
        if (CreatePlayerOrLog(*factory_, current_, files_[0])) {
            ApplyVolumes();
        }
    }
    if (current_) {
        current_->Play();
    }
    if (outgoing_) {
        outgoing_->Play();
    }
    playing_ = true;
}

void MultiCadiSound::Pause() {
    if (current_) {
        current_->Pause();
    }
    if (outgoing_) {
        outgoing_->Pause();
    }
    playing_ = false;
}

void MultiCadiSound::Stop() {
    if (current_) {
        current_->Stop();
        current_.Reset();
    }
    ReleaseOutgoing();
    // Past the last index and without players, IsFinished holds from here on.
    index_ = int(files_.size());
    playing_ = false;
}

// A released player stops, so no voice outlives the sequence's pauses and stops.
void MultiCadiSound::ReleaseOutgoing() {
    if (outgoing_) {
        outgoing_->Stop();
        outgoing_.Reset();
    }
}

bool MultiCadiSound::IsFinished() {
    // Before the first Play index_ is -1, so an unplayed sequence is not finished even though it
    // has no players.
    return index_ != -1 && !current_ && !outgoing_;
}

bool MultiCadiSound::IsPlaying() {
    return playing_ && !IsFinished();
}

float MultiCadiSound::FadeWindow(AudioPlayer& player) const {
    float length = 0;
    player.GetPlayPosition(nullptr, &length);
    // A looping 6-second file gets a 3-second window and a 12-second one 5 seconds; an unknown
    // length of 0 also gives 5.
    if (loop_ && length > 0 && length < 2 * kCrossFadeSeconds) {
        return length / 2;
    }
    return kCrossFadeSeconds;
}

bool MultiCadiSound::IsCurrentDone() {
    if (current_->IsFinished()) {
        return true;
    }
    // Only fade mode 1 hands over before the file's end, once the time left is within the window:
    // a 60-second file at 55.5 seconds is done.
    if (fadeMode_ != 1) {
        return false;
    }
    float position = 0;
    float length = 0;
    current_->GetPlayPosition(&position, &length);
    return length > 0 && length - position <= FadeWindow(*current_);
}

void MultiCadiSound::Update(float /*seconds*/) {
    if (index_ == -1) {
        return;
    }
    if (current_ && IsCurrentDone()) {
        ReleaseOutgoing();
        // The finished or fading player becomes outgoing and keeps sounding while the next file
        // starts.
        outgoing_ = std::move(current_);
        ++index_;
        if (index_ >= int(files_.size())) {
            // A non-looping sequence makes no next player here; the following Update releases the
            // outgoing one, and the sequence is finished.
            if (!loop_) {
                return;
            }
            index_ = 0;
        }
        if (CreatePlayerOrLog(*factory_, current_, files_[size_t(index_)])) {
            ApplyVolumes();
            current_->Play();
        }
    }
    if (outgoing_) {
        float position = 0;
        float length = 0;
        if (outgoing_->IsFinished() || !current_) {
            ReleaseOutgoing();
            crossLevel_ = 1.0f;
        } else if (outgoing_->GetPlayPosition(&position, &length) && length > 0) {
            // With 3 of 60 seconds left and a 5-second window, the incoming share is 1 - 3/5 =
            // 0.4.
            crossLevel_ = std::clamp(1.0f - (length - position) / FadeWindow(*outgoing_), 0.0f, 1.0f);
        } else {
            crossLevel_ = 0.0f;
        }
    }
    ApplyVolumes();
}

}  // namespace kol::impl
