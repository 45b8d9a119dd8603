/*
 * Loads a match screen's ball and border images from the sprite atlases named in its description,
 * and answers lookups on them. Each symbol sprite's name is parsed into a symbol code and a look
 * from 0 to 3. Border sprites are keyed by an 8-bit mask read from the "Ids" list. A border
 * request is matched against its mask and the mask's three quarter turns, and the copy is rotated
 * to suit. "BorderUseLimit" children add limits per image index. Sprites handed out are new
 * objects made from the stored ones.
 */
#include "game/board/field/MatchResourceScreen.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/SpriteAtlas.h"
#include "engine/stdscreens/ScreenDescription.h"

namespace Ombrion {

namespace {

// A name prefix and the code its first image gets; a number after the prefix counts up from that
// code.
struct SymbolPrefix {
    const char* prefix;
    SymbolCode base;
};

// Tried in order: the first prefix a name begins with wins.
constexpr SymbolPrefix kSymbolPrefixes[] = {
    {"symbol_minigame_", 400},
    {"symbol_joker_1", Symbol::JokerM5},
    {"symbol_joker_2", Symbol::JokerM4},
    {"stone", Symbol::Stone},
    {"bonus_", 300},
    {"symbol_", Symbol::FirstSymbol},
};

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Longer endings are tested first, since "_sel_m" also ends in "_m". Each ending needs at least
// one character before it, so a name that is only "_m" gets look 0. Example: "symbol_3_sel" gives
// 2.
int LookOf(const std::string& name) {
    if (name.size() >= 7 && EndsWith(name, "_sel_m")) {
        return 3;
    }
    if (name.size() >= 5 && EndsWith(name, "_sel")) {
        return 2;
    }
    if (name.size() >= 3 && EndsWith(name, "_m")) {
        return 1;
    }
    return 0;
}

// The run of decimal digits at the position; false when it does not fit in
// an int. No digits read as 0.
bool ReadDigitRun(const std::string& text, size_t position, int64_t& number) {
    number = 0;
    for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])) != 0;
         ++position) {
        // The check after each digit keeps the int64 from overflowing: the largest value ever
        // multiplied is the int32 maximum.
        number = number * 10 + (text[position] - '0');
        if (number > std::numeric_limits<int32_t>::max()) {
            return false;
        }
    }
    return true;
}

// The mask itself plus its three quarter turns.
constexpr int kBorderImageCount = 4;

}  // namespace

bool ParseSymbolImageName(const std::string& name, SymbolCode& code, int& look) {
    // The first matching prefix decides: a name that fails after it is refused, not tried against
    // later prefixes. So "symbol_minigame_" and the joker prefixes must come before "symbol_",
    // which would otherwise read them with no digits.
    for (const SymbolPrefix& prefix : kSymbolPrefixes) {
        const std::string text = prefix.prefix;
        if (name.compare(0, text.size(), text) != 0) {
            continue;
        }
        int64_t number = 0;
        if (!ReadDigitRun(name, text.size(), number) ||
            prefix.base + number - 1 > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        // No digits and the digit 1 both give the base. "symbol_3_sel" gives FirstSymbol + 2, and
        // "symbol_joker_1_m" gives JokerM5 with look 1.
        code = number == 0 ? prefix.base : static_cast<SymbolCode>(prefix.base + number - 1);
        look = LookOf(name);
        return true;
    }
    return false;
}

uint8_t TurnBorderMask(uint8_t mask) {
    // Rotates the 8 bits right by two, one quarter turn: 0x01 becomes 0x40, and 0x03 becomes 0xC0.
    return static_cast<uint8_t>((mask >> 2) | (mask << 6));
}

bool ParseBorderUseLimit(const std::string& text, BorderUseLimit& rule) {
    // Expects "indexes:limit" with exactly one colon: "0,2:1.5" gives indexes 0 and 2 with limit
    // 1.5. An index or limit that is not a number reads as 0, and the rule is left untouched when
    // this returns false.
    const std::vector<std::string> parts = kol::SplitString(text, ':');
    if (parts.size() != 2) {
        return false;
    }
    BorderUseLimit parsed;
    for (const std::string& index : kol::SplitString(parts[0], ',')) {
        parsed.imageIndexes.insert(kol::StringToIntOr(index, 0));
    }
    if (!kol::StringToFloat(parts[1], parsed.limit)) {
        parsed.limit = 0.0f;
    }
    rule = std::move(parsed);
    return true;
}

// The atlas texture, together with the table of named sprite rectangles inside it.
struct MatchResourceScreen::LoadedAtlas {
    kol::RefCounterPtr<kol::Texture> texture;
    kol::RefCounterPtr<kol::SpriteAtlas> index;
};

MatchResourceScreen::MatchResourceScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                                         const std::string& descriptionPath, kol::ProgressInfo progress)
    : kol::TScreen(context, kol::ScreenDescription::Find(descriptionPath, kol::ScreenKind::Screen, nullptr),
                   std::move(progress)) {
    // The "Border" child is fetched after the symbol images are loaded, and both border loaders
    // read it.
    LoadSymbolImages();
    const kol::RefCounterPtr<kol::SettingsNode> border = GetDescription().node->GetChildRequired("Border");
    LoadBorderImages(*border);
    LoadBorderUseLimits(*border);
}

void MatchResourceScreen::GetBallImages(SymbolCode symbol, BallImages& out) const {
    const auto found = symbolImages_.find(symbol);
    if (found == symbolImages_.end()) {
        kol::ThrowInvalidArgument("MatchResourceScreen::GetBallImages");
    }
    const BallImages& stored = found->second;
    for (int look = 0; look < kBallLookCount; ++look) {
        // A missing look falls back to look 0, and the slot is null when that is missing too. Each
        // slot gets a new sprite made from the stored one.
        const kol::RefCounterPtr<kol::Sprite>& image = stored[look] ? stored[look] : stored[0];
        out[look] = image ? kol::MakeRef<kol::Sprite>(*image) : kol::RefCounterPtr<kol::Sprite>();
    }
}

void MatchResourceScreen::GetBorderImage(int32_t mask, std::vector<BorderImage>& out) const {
    // Entries already in out are left alone; the throw below counts only what this call appended.
    const size_t before = out.size();
    uint8_t turned = static_cast<uint8_t>(mask);
    // A stored mask reached after step quarter turns is drawn rotated 90 × step degrees. Example:
    // a request for 0x01 with only 0x40 stored matches at step 1, rotated 90. A mask unchanged by
    // turning, such as 0xFF, yields four entries.
    for (int step = 0; step < kBorderImageCount; ++step) {
        const auto found = borderImages_.find(turned);
        if (found != borderImages_.end()) {
            const auto sprite = kol::MakeRef<kol::Sprite>(*found->second.sprite);
            sprite->SetRotation(90.0f * static_cast<float>(step), 0);
            out.push_back({sprite, found->second.imageIndex});
        }
        turned = TurnBorderMask(turned);
    }
    if (out.size() == before) {
        kol::ThrowInvalidArgument("MatchResourceScreen::GetBorderImage");
    }
}

const BorderUseLimit* MatchResourceScreen::FindBorderUseLimit(int32_t imageIndex) const {
    const auto found =
        std::find_if(borderUseLimits_.begin(), borderUseLimits_.end(),
                     [&](const BorderUseLimit& rule) { return rule.imageIndexes.contains(imageIndex); });
    // The first rule that lists the index, in the order the rules were read; null when none does.
    return found != borderUseLimits_.end() ? &*found : nullptr;
}

MatchResourceScreen::LoadedAtlas MatchResourceScreen::LoadAtlas(const std::string& source) const {
    const kol::ResourceLocator locator(source);
    LoadedAtlas atlas;
    atlas.texture = GetContext().GetGraphicCache()->GetTexture(0, locator, 1).texture;
    if (!atlas.texture) {
        kol::ThrowException("Cannot create the texture of the atlas: " + source + ".");
    }
    atlas.index = kol::TextureAtlasTable::GetInstance()->GetCache()->GetAtlas(source);
    return atlas;
}

kol::RefCounterPtr<kol::Sprite> MatchResourceScreen::MakeCentredSprite(
    const LoadedAtlas& atlas, const kol::IntRect& rect, const kol::IntRect& untrimmedRect) const {
    const auto sprite =
        kol::MakeRef<kol::Sprite>(GetContext().GetRenderer(), atlas.texture, rect, untrimmedRect);
    // The placement is anchored at the sprite's middle.
    sprite->GetPlacement().center = {0.5f, 0.5f};
    return sprite;
}

void MatchResourceScreen::LoadSymbolImages() {
    const LoadedAtlas atlas = LoadAtlas(GetDescription().node->GetString("Symbol/Source"));
    for (const kol::SpriteAtlas::Entry& entry : atlas.index->GetEntries()) {
        SymbolCode code = Symbol::Empty;
        int look = 0;
        if (ParseSymbolImageName(entry.name, code, look)) {
            // A later entry with the same code and look replaces the earlier one; names that do
            // not parse are skipped.
            symbolImages_[code][look] = MakeCentredSprite(atlas, entry.rect, entry.untrimmedRect);
        }
    }
}

void MatchResourceScreen::LoadBorderImages(kol::SettingsNode& border) {
    // The id at position i is the mask of the atlas sprite named by AppendNumber("border", i + 1);
    // a sprite missing from the atlas is skipped.
    const std::vector<std::string> ids = kol::SplitString(border.GetString("Ids"), ',');
    const LoadedAtlas atlas = LoadAtlas(border.GetString("Source"));
    for (size_t index = 0; index < ids.size(); ++index) {
        kol::IntRect rect;
        kol::IntRect untrimmedRect;
        if (!atlas.index->FindSprite(kol::AppendNumber("border", static_cast<int>(index) + 1), rect,
                                     untrimmedRect)) {
            continue;
        }
        // An id that is not a number reads as 0, and the value is cut to 8 bits; when a mask
        // repeats, the last image wins.
        const auto mask = static_cast<uint8_t>(kol::StringToIntOr(ids[index], 0));
        const kol::RefCounterPtr<kol::Sprite> sprite = MakeCentredSprite(atlas, rect, untrimmedRect);
        // Sets the rotation centre to the middle, so the turns in GetBorderImage rotate the image
        // about its middle.
        sprite->SetRotationCenter(0.5f, 0.5f);
        // The stored index is the zero-based position in "Ids", the index that BorderUseLimit
        // rules and GetBorderImage's output refer to.
        borderImages_[mask] = {sprite, static_cast<int32_t>(index)};
    }
}

void MatchResourceScreen::LoadBorderUseLimits(kol::SettingsNode& border) {
    const kol::RefCounterPtr<kol::SettingsNodeEnumerator> children = border.GetEnumerator();
    kol::RefCounterPtr<kol::SettingsNode> child;
    while (children->Next(child)) {
        BorderUseLimit rule;
        // Children with other names, and values that do not parse, are ignored.
        if (child->GetName() == "BorderUseLimit" && ParseBorderUseLimit(child->GetString(""), rule)) {
            borderUseLimits_.push_back(std::move(rule));
        }
    }
}

}  // namespace Ombrion
