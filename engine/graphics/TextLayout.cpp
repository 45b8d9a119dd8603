#include "engine/graphics/TextLayout.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "engine/core/app/Locale.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/BitmapFontImpl.h"
#include "engine/graphics/TextWords.h"

namespace kol {

namespace {

using GlyphSpan = std::span<const impl::BitmapGlyph* const>;

// A stretch of text in one colour, the working unit of the line breaking. A
// line is a run that starts a line and the runs up to the next such run.
struct Run {
    std::u16string text;
    std::vector<const impl::BitmapGlyph*> glyphs;  // one per unit of the text
    bool startsLine = false;
    Color color = kTextOwnColor;
};

struct BrokenLines {
    std::vector<Run> runs;
    int lineCount = 0;
    // The average line width of the widest paragraph, the target width of
    // the second pass that evens the lines out.
    float evenWidth = 0.0f;
};

// Adds up advances with the letter spacing between glyphs in the order the
// drawer measures them, so that widths agree with
// BitmapFontDrawer::MeasureGlyphs to the bit.
class WidthSum {
public:
    explicit WidthSum(float letterSpacing) : letterSpacing_(letterSpacing) {}

    void Add(GlyphSpan glyphs) {
        for (const impl::BitmapGlyph* glyph : glyphs) {
            if (counted_) {
                width_ += letterSpacing_;
            }
            width_ += static_cast<float>(glyph->advance);
            counted_ = true;
        }
    }
    float Get() const { return width_; }

private:
    float letterSpacing_;
    float width_ = 0.0f;
    bool counted_ = false;
};

float Average(float sum, int count) {
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

bool HoldsOnlySpaces(std::u16string_view text) {
    return !text.empty() && text.find_first_not_of(u' ') == std::u16string_view::npos;
}

bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\n' || unit == u'\r';
}

bool IsTrimmed(char16_t unit) {
    return unit == u' ' || unit == u'\n';
}

bool LanguageWritesOnlyCapitals() {
    const std::string languageId = ResourceLoader::GetInstance()->GetLanguageId();
    return Locale::GetInstance()->GetLanguageTextFlags(languageId).onlyCapitals;
}

// The whole text as one line, tags and all.
BrokenLines TakeLiterally(std::u16string_view text, GlyphSpan glyphs, float letterSpacing) {
    BrokenLines lines;
    lines.runs.push_back({std::u16string(text), {glyphs.begin(), glyphs.end()}, true, kTextOwnColor});
    lines.lineCount = 1;
    WidthSum width(letterSpacing);
    width.Add(glyphs);
    lines.evenWidth = width.Get();
    return lines;
}

// Splits the text into words and the words into coloured pieces, and gathers
// the pieces into runs, starting a line where a word would overflow the box
// or where the line has reached the target width.
class LineBreaker {
public:
    LineBreaker(std::u16string_view text, GlyphSpan glyphs, float letterSpacing, float maxWidth,
                float targetWidth, bool singleLine)
        : text_(text),
          glyphs_(glyphs),
          letterSpacing_(letterSpacing),
          maxWidth_(maxWidth),
          targetWidth_(targetWidth),
          singleLine_(singleLine) {
        current_.startsLine = true;
    }

    BrokenLines BreakAll() && {
        for (size_t begin = 0; begin < text_.size();) {
            const size_t end = GetNextWord(text_, begin);
            AddWord(begin, end);
            begin = end;
        }
        if (!current_.text.empty()) {
            Emit(std::move(current_));
        }
        lines_.evenWidth = std::max(lines_.evenWidth, Average(paragraphWidth_ + lineWidth_, paragraphLines_));
        return std::move(lines_);
    }

private:
    void AddWord(size_t begin, size_t end) {
        const std::u16string_view word = text_.substr(begin, end - begin);
        SplitAtColorTags(word, color_, pieces_);
        float wordWidth = 0.0f;
        for (const TextPiece& piece : pieces_) {
            WidthSum width(letterSpacing_);
            width.Add(PieceGlyphs(begin, piece));
            wordWidth += width.Get();
        }
        const bool lineBreak = word == u"\n";
        if (BreaksBefore(wordWidth, lineBreak)) {
            StartLine(wordWidth, lineBreak);
        } else {
            lineWidth_ += wordWidth;
        }
        AppendPieces(begin);
    }

    // The current run must end when its line holds something besides
    // blanks: a line of blanks takes the next word whatever its width.
    bool BreaksBefore(float wordWidth, bool lineBreak) const {
        if (singleLine_) {
            return false;
        }
        if (lineBreak) {
            return true;
        }
        if (!lineHasText_) {
            return false;
        }
        const bool overflows = lineWidth_ + wordWidth > maxWidth_ && lineWidth_ > 0.0f;
        const bool reachedTarget = maxWidth_ > targetWidth_ && lineWidth_ >= targetWidth_;
        return overflows || reachedTarget;
    }

    void StartLine(float wordWidth, bool lineBreak) {
        Emit(std::move(current_));
        paragraphWidth_ += lineWidth_ + wordWidth;
        if (lineBreak) {
            lines_.evenWidth = std::max(lines_.evenWidth, Average(paragraphWidth_, paragraphLines_));
            paragraphWidth_ = 0.0f;
            paragraphLines_ = 0;
        }
        lineWidth_ = wordWidth;
        current_ = Run{};
        current_.startsLine = true;
        current_.color = pieces_.front().color;
        lineHasText_ = false;
    }

    // The pieces in the current run's colour join it; a piece in another
    // colour ends it, and every piece after that is a run of its own, the
    // last one staying open.
    void AppendPieces(size_t wordBegin) {
        size_t index = 0;
        for (; index < pieces_.size() && pieces_[index].color == current_.color; ++index) {
            Append(current_, wordBegin, pieces_[index]);
        }
        if (index == pieces_.size()) {
            return;
        }
        Emit(std::move(current_));
        for (; index + 1 < pieces_.size(); ++index) {
            Run run;
            run.color = pieces_[index].color;
            Append(run, wordBegin, pieces_[index]);
            Emit(std::move(run));
        }
        current_ = Run{};
        current_.color = pieces_.back().color;
        Append(current_, wordBegin, pieces_.back());
    }

    void Append(Run& run, size_t wordBegin, const TextPiece& piece) {
        const std::u16string_view text = text_.substr(wordBegin + piece.begin, piece.end - piece.begin);
        const GlyphSpan glyphs = PieceGlyphs(wordBegin, piece);
        run.text += text;
        run.glyphs.insert(run.glyphs.end(), glyphs.begin(), glyphs.end());
        lineHasText_ = lineHasText_ || !std::all_of(text.begin(), text.end(), IsBlank);
    }

    // A line that holds nothing but spaces (those that overflowed the line
    // before) gives way to the line that follows it.
    void Emit(Run run) {
        std::vector<Run>& runs = lines_.runs;
        if (run.startsLine) {
            if (!runs.empty() && runs.back().startsLine && HoldsOnlySpaces(runs.back().text)) {
                runs.pop_back();
                --lines_.lineCount;
            }
            ++lines_.lineCount;
            ++paragraphLines_;
        }
        runs.push_back(std::move(run));
    }

    GlyphSpan PieceGlyphs(size_t wordBegin, const TextPiece& piece) const {
        return glyphs_.subspan(wordBegin + piece.begin, piece.end - piece.begin);
    }

    const std::u16string_view text_;
    const GlyphSpan glyphs_;
    const float letterSpacing_;
    const float maxWidth_;
    const float targetWidth_;
    const bool singleLine_;

    BrokenLines lines_;
    Run current_;
    bool lineHasText_ = false;
    float lineWidth_ = 0.0f;
    float paragraphWidth_ = 0.0f;
    int paragraphLines_ = 0;
    Color color_ = kTextOwnColor;
    std::vector<TextPiece> pieces_;
};

struct Placement {
    std::vector<TextLayoutEntry> entries;
    float width = 0.0f;
    float height = 0.0f;
};

// Trims each line's ends, aligns the lines in the box and the block of lines
// in the box, and makes one entry per run.
class LinePlacer {
public:
    LinePlacer(const BitmapFontDrawer& drawer, float boxWidth, float boxHeight, int flags, bool trim)
        : drawer_(drawer), boxWidth_(boxWidth), boxHeight_(boxHeight), flags_(flags), trim_(trim) {}

    Placement Place(const BrokenLines& lines) const {
        const float lineHeight = drawer_.GetLineHeight() + drawer_.GetLineSpacing();
        Placement placement;
        // No lines make no block, not one of minus the line spacing.
        placement.height = lines.lineCount > 0
                               ? lineHeight * static_cast<float>(lines.lineCount) - drawer_.GetLineSpacing()
                               : 0.0f;
        float top = BlockTop(placement.height);
        const std::vector<Run>& runs = lines.runs;
        for (size_t first = 0; first < runs.size();) {
            size_t end = first + 1;
            while (end < runs.size() && !runs[end].startsLine) {
                ++end;
            }
            const float width = PlaceLine(runs, first, end, top, lineHeight, placement.entries);
            placement.width = std::max(placement.width, width);
            top += lineHeight;
            first = end;
        }
        return placement;
    }

private:
    // Places the runs [first, end) of one line and answers its width.
    float PlaceLine(const std::vector<Run>& runs, size_t first, size_t end, float top, float lineHeight,
                    std::vector<TextLayoutEntry>& entries) const {
        WidthSum lineWidth(drawer_.GetLetterSpacing());
        for (size_t index = first; index < end; ++index) {
            lineWidth.Add(Trimmed(runs[index], index == first, index + 1 == end));
        }
        float left = LineLeft(lineWidth.Get());
        bool glyphsBefore = false;
        for (size_t index = first; index < end; ++index) {
            TextLayoutEntry& entry = entries.emplace_back();
            for (const impl::BitmapGlyph* glyph : Trimmed(runs[index], index == first, index + 1 == end)) {
                entry.glyphs.PushBack(glyph);
            }
            const bool hasGlyphs = entry.glyphs.Size() > 0;
            // The line's width counts the letter spacing between two runs as between two glyphs of one.
            if (glyphsBefore && hasGlyphs) {
                left += drawer_.GetLetterSpacing();
            }
            const float width = drawer_.MeasureGlyphs(entry.glyphs);
            entry.rect = {left, top, left + width, top + lineHeight};
            entry.color = runs[index].color;
            left += width;
            glyphsBefore = glyphsBefore || hasGlyphs;
        }
        return lineWidth.Get();
    }

    GlyphSpan Trimmed(const Run& run, bool lineStart, bool lineEnd) const {
        size_t begin = 0;
        size_t end = run.text.size();
        if (trim_ && lineStart) {
            while (begin < end && IsTrimmed(run.text[begin])) {
                ++begin;
            }
        }
        if (trim_ && lineEnd) {
            while (end > begin && IsTrimmed(run.text[end - 1])) {
                --end;
            }
        }
        return GlyphSpan(run.glyphs).subspan(begin, end - begin);
    }

    float LineLeft(float lineWidth) const {
        if ((flags_ & kTextAlignRight) != 0) {
            return boxWidth_ - lineWidth;
        }
        if ((flags_ & kTextCenterHorizontally) != 0) {
            return boxWidth_ / 2.0f - lineWidth / 2.0f;
        }
        return 0.0f;
    }

    float BlockTop(float blockHeight) const {
        if ((flags_ & kTextAlignBottom) != 0) {
            return boxHeight_ - blockHeight;
        }
        if ((flags_ & kTextCenterVertically) != 0) {
            return boxHeight_ / 2.0f - blockHeight / 2.0f;
        }
        return 0.0f;
    }

    const BitmapFontDrawer& drawer_;
    const float boxWidth_;
    const float boxHeight_;
    const int flags_;
    const bool trim_;
};

}  // namespace

TextLayout::TextLayout(float boxWidth, float boxHeight, std::string_view text,
                       const RefCounterPtr<BitmapFontDrawer>& drawer, int flags, bool raw)
    : drawer_(drawer),
      boxWidth_(boxWidth),
      boxHeight_(boxHeight),
      width_(boxWidth),
      height_(boxHeight),
      flags_(flags),
      raw_(raw) {
    const bool capitals = (flags & kTextCapitalise) != 0 || LanguageWritesOnlyCapitals();
    const std::u16string wide = capitals ? Utf8ToWide(ToUpperUtf8(std::string(text))) : Utf8ToWide(text);
    // One glyph per unit, looked up once for both passes.
    const impl::GlyphRun glyphs = drawer_->GetFontImpl().GetGlyphs(wide);
    const float evenWidth = LayOutOnce(wide, glyphs, boxWidth);
    const bool evenLines = (flags & kTextSingleLine) == 0 && (flags & kTextEvenLines) != 0;
    if (evenLines && entries_.size() > 1 && evenWidth > 0.0f) {
        entries_.clear();
        LayOutOnce(wide, glyphs, evenWidth);
    }
}

float TextLayout::LayOutOnce(std::u16string_view text, const impl::GlyphRun& glyphs, float targetWidth) {
    const GlyphSpan glyphSpan(glyphs.begin(), glyphs.Size());
    const bool singleLine = (flags_ & kTextSingleLine) != 0;
    const bool literal = raw_ && singleLine;
    const float letterSpacing = drawer_->GetLetterSpacing();
    const BrokenLines lines =
        literal ? TakeLiterally(text, glyphSpan, letterSpacing)
                : LineBreaker(text, glyphSpan, letterSpacing, boxWidth_, targetWidth, singleLine).BreakAll();
    Placement placement = LinePlacer(*drawer_, boxWidth_, boxHeight_, flags_, !literal).Place(lines);
    entries_ = std::move(placement.entries);
    width_ = placement.width;
    height_ = placement.height;
    fits_ = width_ <= boxWidth_ && (singleLine || height_ <= boxHeight_);
    return lines.evenWidth;
}

bool TextLayout::GetCharRangeRect(FloatRect& out, int first, int count) const {
    if (entries_.empty()) {
        return false;
    }
    const FloatRect& start = entries_.front().rect;
    impl::GlyphRun line;
    for (const TextLayoutEntry& entry : entries_) {
        if (entry.rect.top == start.top) {
            line.Append(entry.glyphs);
        }
    }
    const int glyphCount = static_cast<int>(line.Size());
    bool exact = true;
    if (first >= glyphCount) {
        first = glyphCount - 1;
        count = 1;
        exact = false;
    }
    if (first < 0 || count < 0) {
        first = std::max(first, 0);
        count = std::max(count, 0);
        exact = false;
    }
    if (count > glyphCount - first) {
        count = glyphCount - first;
        exact = false;
    }
    const GlyphSpan glyphs(line.begin(), line.Size());
    WidthSum upToEnd(drawer_->GetLetterSpacing());
    upToEnd.Add(glyphs.first(static_cast<size_t>(first + count)));
    out.left = start.left;
    out.top = start.top;
    out.right = start.left + upToEnd.Get();
    out.bottom = start.top + drawer_->GetLineHeight() + drawer_->GetLineSpacing();
    if (first > 0) {
        WidthSum range(drawer_->GetLetterSpacing());
        range.Add(glyphs.subspan(static_cast<size_t>(first), static_cast<size_t>(count)));
        out.left = out.right - range.Get();
    }
    return exact;
}

FloatRect TextLayout::GetLettersRect() const {
    if (entries_.empty()) {
        return {};
    }
    FloatRect rect = entries_.front().rect;
    for (const TextLayoutEntry& entry : entries_) {
        rect.left = std::min(rect.left, entry.rect.left);
        rect.top = std::min(rect.top, entry.rect.top);
        rect.right = std::max(rect.right, entry.rect.right);
        rect.bottom = std::max(rect.bottom, entry.rect.bottom);
    }
    return rect;
}

}  // namespace kol
