#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/ui/TTiledImage.h"

namespace kol::impl {

// Makes the slides of one definition of a slide show, in order.
class SlideScreenLoader {
public:
    virtual ~SlideScreenLoader() = default;

    virtual int GetSlideCount() const = 0;
    // False when the slide cannot be made; the show then skips it.
    virtual bool CreateSlide(const RefCounterPtr<GameContext>& context, int index,
                             RefCounterPtr<Screen>& out) const = 0;
    // Whether the slide may give way to the next one once its time is up.
    virtual bool IsSlideDone(const Screen& slide) const = 0;
};

// One slide: the definition is itself the slide's screen layout. It is done
// once none of its videos is playing.
class StandardSlideScreenLoader : public SlideScreenLoader {
public:
    explicit StandardSlideScreenLoader(const RefCounterPtr<SettingsNode>& node) : node_(node) {}

    int GetSlideCount() const override { return 1; }
    bool CreateSlide(const RefCounterPtr<GameContext>& context, int index,
                     RefCounterPtr<Screen>& out) const override;
    bool IsSlideDone(const Screen& slide) const override;

private:
    RefCounterPtr<SettingsNode> node_;
};

// One slide per picture that "SlideSource" names (see FindSlidePictures),
// each a tiled image placed by the definition's own keys.
class PureSlideScreenLoader : public SlideScreenLoader {
public:
    // Throws the missing-child error when "SlideSource" is empty.
    explicit PureSlideScreenLoader(const RefCounterPtr<SettingsNode>& node);

    int GetSlideCount() const override { return static_cast<int>(pictures_.size()); }
    bool CreateSlide(const RefCounterPtr<GameContext>& context, int index,
                     RefCounterPtr<Screen>& out) const override;
    bool IsSlideDone(const Screen& /*slide*/) const override { return true; }

    const std::vector<std::string>& GetPictures() const { return pictures_; }

private:
    RefCounterPtr<SettingsNode> node_;
    std::vector<std::string> pictures_;
};

// A slide that shows one picture over what lies below it.
class PureSlideScreen : public Screen {
public:
    explicit PureSlideScreen(const RefCounterPtr<GameContext>& context) : Screen(context) {}

    void SetImage(const RefCounterPtr<TTiledImage>& image) { image_ = image; }
    bool IsTransparent() const override { return true; }
    void Render() override;

private:
    RefCounterPtr<TTiledImage> image_;
};

// The pictures of a source name S: S, then S followed by "0", then by "1",
// "2" ... up to the first that is missing, each resolved to the first
// resource of its name with the language and form factor suffixes "_<lng>_<ff>",
// "_<ff>_<lng>", "_<ff>", "_<lng>" or none. S and S"0" may be missing.
std::vector<std::string> FindSlidePictures(const std::string& source);

// Whether a T-object of the screen is a video that has started and not yet
// finished.
bool HasPlayingVideo(const Screen& screen);

}  // namespace kol::impl
