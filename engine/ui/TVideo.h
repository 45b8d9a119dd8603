#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/media/Video.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/ui/TObject.h"

namespace kol {

// An Ogg video on a screen. Keys, in the order read: "Luminance" (one byte
// per pixel), "Source{ff}" (required; may hold "{lng}"), "KeepAspectRatio"
// (true: the picture's aspect inside the requested size), "FitToScreen" (the
// largest size of that aspect inside the screen), "Width{ff}" and
// "Height{ff}" (whole design pixels; else the picture's size), the placement
// keys and "ChangeCenter{ff}", "AudioVolume" (-1: follow the Effects
// channel). It plays from the start, and its clock and sound stand still
// while its screen is not active.
class TVideo : public TObject, public ScreenEventSink {
public:
    TVideo(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    TVideo(const TVideo&) = delete;
    TVideo& operator=(const TVideo&) = delete;
    ~TVideo() override;

    // Opens the file of the new language when the source names "{lng}".
    void Reload() override;
    RefCounterPtr<TObject> Clone() override;
    void Update(float seconds) override { video_->Update(seconds); }
    void Draw() override { video_->Render(); }
    Graphic* GetGraphic() override { return video_.Get(); }

    Video& GetVideo() const { return *video_; }

    void OnScreenActivated(Screen* screen) override;
    void OnScreenDeactivated(Screen* screen) override;

private:
    // The picture's aspect inside the requested size, then inside the screen.
    void ApplySize();

    RefCounterPtr<Video> video_;
    bool keepAspectRatio_;
    bool fitToScreen_;
    EventSubscription screenSubscription_;
};

}  // namespace kol
