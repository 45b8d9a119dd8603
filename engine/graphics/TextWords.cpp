/*
 * Splits UTF-16 text into words and words into coloured pieces. GetNextWord scans one word from a
 * position, and SplitAtColorTags cuts that word at its colour tags. The colour passes through
 * SplitAtColorTags's reference argument, so a tag in one word colours the following words until an
 * end tag.
 */
#include "engine/graphics/TextWords.h"

#include <algorithm>

#include "engine/core/base/StringUtils.h"

namespace kol {

namespace {

// Only the first seven characters of a tag are compared.
constexpr size_t kTagHeadLength = 7;

enum class TagKind { kNone, kColor, kEndColor };

// A head cut short by the word's end matches neither tag, so a trailing "{color" stays text.
TagKind ReadTagKind(std::u16string_view head) {
    if (head == u"{color:" || head == u"{COLOR:") {
        return TagKind::kColor;
    }
    if (head == u"{/color" || head == u"{/COLOR") {
        return TagKind::kEndColor;
    }
    return TagKind::kNone;
}

}  // namespace

size_t GetNextWord(std::u16string_view text, size_t position) {
    if (position >= text.size()) {
        return text.size();
    }
    if (text[position] == u'\n') {
        return position + 1;
    }
    const bool spaces = text[position] == u' ';
    size_t end = position + 1;
    // "ab  c" from 0 ends at 2, and from 2 ends at 4.
    while (end < text.size() && text[end] != u'\n' && (text[end] == u' ') == spaces) {
        ++end;
    }
    return end;
}

void SplitAtColorTags(std::u16string_view word, Color& color, std::vector<TextPiece>& pieces) {
    pieces.clear();
    size_t pieceBegin = 0;
    size_t position = 0;
    while ((position = word.find(u'{', position)) != std::u16string_view::npos) {
        const TagKind kind = ReadTagKind(word.substr(position, kTagHeadLength));
        if (kind == TagKind::kNone) {
            ++position;
            continue;
        }
        const size_t valueBegin = position + kTagHeadLength;
        // With no "}", find returns npos and the tag runs to the word's end.
        const size_t tagEnd = std::min(word.find(u'}', valueBegin), word.size());
        // This piece keeps the colour in effect before the tag.
        pieces.push_back({pieceBegin, position, color});
        if (kind == TagKind::kEndColor) {
            color = kTextOwnColor;
        } else {
            Color parsed;
            if (StringToColor(WideToUtf8(word.substr(valueBegin, tagEnd - valueBegin)), parsed)) {
                color = parsed;
            }
        }
        // The clamp keeps position within the word when no "}" follows.
        pieceBegin = position = std::min(tagEnd + 1, word.size());
    }
    pieces.push_back({pieceBegin, word.size(), color});
}

}  // namespace kol
