/*
 * Plays a video as a TObject and subscribes to its screen's events. The constructor creates the
 * Video, loads the source and requests the size from the settings. When a frame sprite exists it
 * places the sprite, anchors it to this object and applies the aspect rules. It then sets a fixed
 * volume, starts playback and pauses at once if the screen is inactive. Screen activation restarts
 * the clock and deactivation pauses. Reload opens the file again only for relative sources that
 * hold "{lng}".
 */
#include "engine/ui/TVideo.h"

#include <string>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/media/AudioRenderer.h"
#include "engine/platform/AspectRatioRule.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/PlacementSettings.h"

namespace kol {

namespace {

constexpr const char* kLanguageMark = "{lng}";

std::string ReadSource(const SettingsNode& settings) {
    const std::string source = settings.GetString("Source{ff}");
    // An empty value is treated like an absent key.
    if (source.empty()) {
        settings.RaiseMissingChild("Source{ff}");
    }
    return source;
}

// Whole design pixels in world units; -1 keeps the picture's size.
float ReadSize(const SettingsNode& settings, const std::string& key) {
    int pixels = 0;
    // A missing or non-integer value gives -1.
    if (!StringToInt(settings.GetString(key), pixels)) {
        return -1.0f;
    }
    // The scaled value is cut toward zero to whole units: at a scale of 0.5, 101 pixels become
    // 50.5 and then 50.
    return static_cast<float>(static_cast<int>(ScaleByGraphicsSet(static_cast<float>(pixels))));
}

float Width(const FloatRect& rect) {
    return rect.right - rect.left;
}

float Height(const FloatRect& rect) {
    return rect.bottom - rect.top;
}

}  // namespace

TVideo::TVideo(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
    : TObject(screen, settings, parent),
      video_(MakeRef<Video>(screen.GetContext().GetRenderer(), settings->GetBool("Luminance", false))) {
    const std::string source = ReadSource(*settings);
    keepAspectRatio_ = settings->GetBool("KeepAspectRatio", true);
    fitToScreen_ = settings->GetBool("FitToScreen", false);
    video_->Load(ResourceLocator(source));
    // This requested size is the box that ApplySize later fits the picture's aspect into.
    video_->SetSize(ReadSize(*settings, "Width{ff}"), ReadSize(*settings, "Height{ff}"));
    // Without a frame sprite, placement and sizing are skipped; ApplySize dereferences the sprite.
    if (video_->GetFrameSprite()) {
        Sprite& frame = *video_->GetFrameSprite();
        ReadPlacementSettings(frame.GetPlacement(), *settings);
        ApplyChangeCenter(*settings, frame);
        frame.GetPlacement().anchorProvider = this;
        ApplySize();
    }
    const float volume = settings->GetFloat("AudioVolume", -1.0f);
    // -1 is compared exactly as the key's "not set" value; without an audio renderer there is
    // nothing to set.
    if (volume != -1.0f && video_->GetAudioRenderer() != nullptr) {
        video_->GetAudioRenderer()->SetFixedVolume(volume);
    }
    if (video_->IsOpen()) {
        video_->Play();
    }
    // The pause comes after Play, so a video created on an inactive screen is loaded and ready but
    // its clock stands still.
    if (!screen.IsActive()) {
        video_->Pause();
    }
    // The subscription is made last, once the video is set up.
    screenSubscription_ = EventSubscription(screen.GetEventSource(), this);
}

TVideo::~TVideo() {
    // Unsubscribing first means no screen event reaches this object while it is being destroyed.
    screenSubscription_.Reset();
    const RefCounterPtr<Sprite>& frame = video_->GetFrameSprite();
    if (frame && frame->GetPlacement().anchorProvider == this) {
        frame->GetPlacement().anchorProvider = nullptr;
    }
}

void TVideo::ApplySize() {
    Sprite& frame = *video_->GetFrameSprite();
    // The aspect is fitted into the scaled bounds set from the requested size: a 400×400 request
    // for a 320×240 picture gives 400×300.
    if (keepAspectRatio_) {
        const FloatRect fitted =
            FitAspectRect(frame.GetScaledBounds(false), static_cast<float>(frame.GetWidth()),
                          static_cast<float>(frame.GetHeight()));
        video_->SetSize(Width(fitted), Height(fitted));
    }
    // This runs after the aspect fit and replaces that size with the largest rectangle of the same
    // aspect inside the screen.
    if (fitToScreen_) {
        const FloatRect scaled = frame.GetScaledBounds(false);
        const FloatRect fitted = FitAspectRect(GetScreen().GetBounds(), Width(scaled), Height(scaled));
        video_->SetSize(Width(fitted), Height(fitted));
    }
}

void TVideo::Reload() {
    const ResourceLocator locator(ReadSource(*GetSettings()));
    // An absolute locator, or a path without the language mark, names the same file in every
    // language.
    if (locator.IsAbsolute() || locator.GetPath().find(kLanguageMark) == std::string::npos) {
        return;
    }
    video_->Load(locator);
}

RefCounterPtr<TObject> TVideo::Clone() {
    return MakeRef<TVideo>(GetScreen(), GetSettings(), GetParentLink());
}

void TVideo::OnScreenActivated(Screen* /*screen*/) {
    // StartClock lets the clock paused by deactivation run again.
    video_->StartClock();
}

void TVideo::OnScreenDeactivated(Screen* /*screen*/) {
    video_->Pause();
}

}  // namespace kol
