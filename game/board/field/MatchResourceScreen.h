#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Sprite.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/TScreen.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

// The four looks of a ball: plain, hovered ("_m"), selected ("_sel") and
// selected and hovered ("_sel_m").
inline constexpr int kBallLookCount = 4;
using BallImages = std::array<kol::RefCounterPtr<kol::Sprite>, kBallLookCount>;

// The piece that draws a border cell, turned for its neighbour mask, and the
// number of its atlas image ("border" + index + 1).
struct BorderImage {
    kol::RefCounterPtr<kol::Sprite> sprite;
    int32_t imageIndex = 0;
};

// How often the border images of the set may be used on one board.
struct BorderUseLimit {
    std::set<int32_t> imageIndexes;
    float limit = 0.0f;
};

// The symbol and look an atlas image name gives ("symbol_3_sel" is look 2 of
// 102, "symbol_joker_1" is 402); false for a name that names no symbol.
bool ParseSymbolImageName(const std::string& name, SymbolCode& code, int& look);
// The neighbour mask of the same shape turned by a quarter: every bit moves
// two places down, the lowest two to the top.
uint8_t TurnBorderMask(uint8_t mask);
// "<index>,<index>,...:<limit>"; false, the rule untouched, unless the text
// has exactly one colon. An index that is no number counts as 0, a limit that
// is no number as 0.
bool ParseBorderUseLimit(const std::string& text, BorderUseLimit& rule);

// The base of the match screen: the screen built from its description, the
// images of the board (balls of every symbol in their four looks, the border
// pieces by neighbour mask) and the source of the match screen's events.
//
// Description keys: "Symbol/Source" (the symbol atlas), "Border" (required)
// with "Ids" (the neighbour masks of the images "border1", "border2", ...),
// "Source" (the border atlas) and any number of "BorderUseLimit".
class MatchResourceScreen : public kol::TScreen {
public:
    // Throws what the screen, the texture and atlas loading throw, and the
    // settings error when the description has no "Border".
    MatchResourceScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                        const std::string& descriptionPath, kol::ProgressInfo progress);

    // New sprites sharing the symbol's images; a look that no image gives is
    // a copy of the plain look. Throws the invalid-argument error for a
    // symbol without images.
    void GetBallImages(SymbolCode symbol, BallImages& out) const;
    // The stored pieces for the mask and its three quarter turns, each turned
    // back by 90 degrees per step. Throws the invalid-argument error when
    // none of the four is stored.
    void GetBorderImage(int32_t mask, std::vector<BorderImage>& out) const;
    // The first rule, in load order, whose set holds the index; null for none.
    const BorderUseLimit* FindBorderUseLimit(int32_t imageIndex) const;

    kol::EventSourceT<MatchScreenEventSink>& GetMatchScreenEvents() { return events_; }

private:
    // The atlas's texture and index, and a centred sprite for one entry.
    struct LoadedAtlas;
    LoadedAtlas LoadAtlas(const std::string& source) const;
    kol::RefCounterPtr<kol::Sprite> MakeCentredSprite(const LoadedAtlas& atlas, const kol::IntRect& rect,
                                                      const kol::IntRect& untrimmedRect) const;
    void LoadSymbolImages();
    void LoadBorderImages(kol::SettingsNode& border);
    void LoadBorderUseLimits(kol::SettingsNode& border);

    kol::EventSourceT<MatchScreenEventSink> events_;
    std::map<SymbolCode, BallImages> symbolImages_;
    std::map<uint8_t, BorderImage> borderImages_;
    std::vector<BorderUseLimit> borderUseLimits_;
};

}  // namespace Ombrion
