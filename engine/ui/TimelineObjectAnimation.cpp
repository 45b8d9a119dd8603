/*
 * Holds one object's key frames in a sorted list per track and applies them at the current frame.
 * The constructors first note the supported tracks, then fill the tracks either from the object's
 * defaults or from XML; each insert keeps its track sorted and subscribes to the key frame, so a
 * change applies the frame again. ApplyFrame walks the tracks in track order, picks a pair of key
 * frames around the current frame for each, passes them with the frame applied last to the key
 * frame's Apply, then tells the object.
 */
#include "engine/ui/TimelineObjectAnimation.h"

#include <algorithm>

namespace kol {

namespace {

// The first key frame whose frame lies after the position.
KeyFrameVector::const_iterator FindFirstAfter(const KeyFrameVector& track, float frame) {
    // upper_bound puts equal frames after the ones already there, so a key frame added at an
    // existing frame goes behind it.
    return std::upper_bound(
        track.begin(), track.end(), frame,
        [](float position, const RefCounterPtr<KeyFrame>& key) { return position < key->GetFrame(); });
}

}  // namespace

TimelineObjectAnimation::TimelineObjectAnimation(int index, const RefCounterPtr<TimelineObject>& object,
                                                 WithoutKeyFrames)
    : index_(index), object_(object) {
    std::vector<int> tracks;
    object_->GetSupportedTracks(tracks);
    for (int track : tracks) {
        // Track numbers outside the range are ignored, so they never index past the array.
        if (track >= 0 && track < kTrackCount) {
            supported_[track] = true;
        }
    }
}

TimelineObjectAnimation::TimelineObjectAnimation(int index, const RefCounterPtr<TimelineObject>& object)
    : TimelineObjectAnimation(index, object, WithoutKeyFrames{}) {
    for (int track = 0; track < kTrackCount; ++track) {
        if (!supported_[track]) {
            continue;
        }
        // A key frame of the track at frame 0 serves only to produce that track's defaults for the
        // object and is then dropped.
        const RefCounterPtr<KeyFrame> prototype = KeyFrame::Create(track, 0.0f);
        KeyFrameVector defaults;
        prototype->AddDefaultKeyFrames(*object_, defaults);
        // Each call applies the frame, so each track's defaults take effect as they are added.
        AddKeyFrames(defaults);
    }
}

TimelineObjectAnimation::TimelineObjectAnimation(int index, const RefCounterPtr<TimelineObject>& object,
                                                 const XmlNode& element)
    : TimelineObjectAnimation(index, object, WithoutKeyFrames{}) {
    for (RefCounterPtr<XmlNode> child = element.GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        if (child->GetName() == "KeyFrame") {
            // Key frames are added one at a time, so the frame is applied after each one.
            AddKeyFrames({KeyFrame::ReadFromXml(*child)});
        }
    }
}

TimelineObjectAnimation::~TimelineObjectAnimation() = default;

void TimelineObjectAnimation::AddKeyFrames(const KeyFrameVector& keyFrames) {
    for (const RefCounterPtr<KeyFrame>& keyFrame : keyFrames) {
        if (SupportsTrack(keyFrame->GetTrack())) {
            Insert(keyFrame);
        }
    }
    ApplyFrame();
}

bool TimelineObjectAnimation::SupportsTrack(int track) const {
    return track >= 0 && track < kTrackCount && supported_[track];
}

void TimelineObjectAnimation::Insert(const RefCounterPtr<KeyFrame>& keyFrame) {
    KeyFrameVector& track = tracks_[keyFrame->GetTrack()];
    track.insert(FindFirstAfter(track, keyFrame->GetFrame()), keyFrame);
    // One subscription per key frame makes its change events reach OnKeyFrameChanged.
    keyFrameSubscriptions_.emplace_back(keyFrame->GetEvents(), this);
}

void TimelineObjectAnimation::ApplyFrame() {
    for (const KeyFrameVector& track : tracks_) {
        ApplyTrack(track);
    }
    // Recorded only after all tracks, so every track in this pass is given the same previous
    // frame.
    lastAppliedFrame_ = currentFrame_;
    object_->OnFrameApplied();
}

void TimelineObjectAnimation::ApplyTrack(const KeyFrameVector& track) {
    if (track.empty()) {
        return;
    }
    const float t = currentFrame_;
    const auto after = FindFirstAfter(track, t);
    if (after == track.begin() && !(t < lastAppliedFrame_)) {
        // Before the first key frame the object keeps its value, unless the
        // position went back (a rewind).
        return;
    }
    const KeyFrame* previous = nullptr;
    const KeyFrame* next = nullptr;
    // Past the last key frame: the last but one as previous and the last as next; a single key
    // frame leaves previous null.
    if (after == track.end()) {
        previous = track.size() == 1 ? nullptr : track[track.size() - 2].Get();
        next = track.back().Get();
    } else if (after == track.begin()) {
        previous = after->Get();
        next = track.size() == 1 ? nullptr : track[1].Get();
    } else {
        previous = (after - 1)->Get();
        next = after->Get();
    }
    // With no previous key frame, the next one applies itself.
    const KeyFrame& applied = previous != nullptr ? *previous : *next;
    applied.Apply(t, lastAppliedFrame_, previous, next, index_, *object_);
}

RefCounterPtr<TimelineObjectAnimation> TimelineObjectAnimation::CopyFor(
    const RefCounterPtr<TimelineObject>& object) const {
    RefCounterPtr<TimelineObjectAnimation> copy(
        new TimelineObjectAnimation(index_, object, WithoutKeyFrames{}));
    for (const KeyFrameVector& track : tracks_) {
        for (const RefCounterPtr<KeyFrame>& keyFrame : track) {
            copy->Insert(keyFrame->CloneAt(keyFrame->GetFrame()));
        }
    }
    return copy;
}

void TimelineObjectAnimation::OnKeyFrameChanged(KeyFrame& /*keyFrame*/) {
    // Any key frame change applies the whole current frame again.
    ApplyFrame();
}

}  // namespace kol
