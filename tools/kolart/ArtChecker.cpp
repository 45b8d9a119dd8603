/*
 * Walks a folder of the art tool's output and collects readable faults instead of stopping at the
 * first one. CheckArtFolder gathers every regular file below the folder, sorts the paths and hands
 * each to CheckFile, which picks a check by the file name. One Checker appends every fault to the
 * caller's list, which is the only state the checks share. Atlas and font checks first read their
 * page's size and skip the rest when the page is missing. Packed indexes parse their rectangle
 * lists with PackedRectsReader, and font descriptions are cut into number lists by FindSection and
 * NumbersOf.
 */
#include "tools/kolart/ArtChecker.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/XmlFactory.h"
#include "tools/kolart/PngFiles.h"

namespace kol::impl {
namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Besides lying within 0..width and 0..height, the rectangle must have a positive width and
// height, so an empty entry or glyph also counts as outside.
bool Inside(const IntRect& rect, const IntSize& area) {
    return rect.left >= 0 && rect.top >= 0 && rect.Width() > 0 && rect.Height() > 0 &&
           rect.right <= area.width && rect.bottom <= area.height;
}

std::string SizeText(const IntSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Keeps only a reference to the fault list; each check reports bad content through Fault instead
// of returning it, so one bad file does not stop the others.
class Checker {
public:
    explicit Checker(std::vector<std::string>& faults) : faults_(faults) {}

    void CheckAtlas(const fs::path& description) {
        const std::string name = description.filename().string();
        // The last 10 characters are "_atlas.xml", so "board_atlas.xml" names the page "board.png"
        // beside it; CheckFile only passes names with that ending.
        const fs::path page = description.parent_path() / (name.substr(0, name.size() - 10) + ".png");
        // Without a page nothing can be measured, so a missing page gives one fault and the
        // entries are not read.
        const std::optional<IntSize> pageSize = ReadPageSize(name, page);
        if (!pageSize) {
            return;
        }
        // Entry names seen so far in this atlas, for the duplicate test.
        std::set<std::string> names;
        const RefCounterPtr<XmlNode> root = XmlFactory::LoadFromFile(description.string());
        for (RefCounterPtr<XmlNode> entry = root->GetFirstChildElement(); entry;
             entry = entry->GetNextSiblingElement()) {
            CheckAtlasEntry(name, *entry, *pageSize, names);
        }
    }

    void CheckPackedIndex(const fs::path& index) {
        const std::string name = index.filename().string();
        // Sources must be unique within one index file, not across indexes.
        std::set<std::string> sources;
        const RefCounterPtr<XmlNode> root = XmlFactory::LoadFromFile(index.string());
        for (RefCounterPtr<XmlNode> image = root->GetFirstChildElement(); image;
             image = image->GetNextSiblingElement()) {
            // Child elements other than Image are ignored.
            if (image->GetName() != "Image") {
                continue;
            }
            const std::string source = image->GetString("Source");
            const std::string atlas = image->GetString("Atlas");
            const std::string rects = image->GetString("PackedRects");
            if (source.empty() || atlas.empty() || rects.empty()) {
                Fault(name + ": an image lacks its Source, Atlas or PackedRects.");
            } else if (!sources.insert(source).second) {
                Fault(name + ": two images are named \"" + source + "\".");
            } else {
                // The Atlas text is a path prefix relative to the index's folder; each page
                // appends a three-digit number and ".png" to it.
                CheckPackedRects(name + ": \"" + source + "\"", index.parent_path() / atlas, rects);
            }
        }
    }

    void CheckFont(const fs::path& description) {
        const std::string name = description.filename().string();
        // A description "text.txt" pairs with the strip "text_.png" in the same folder.
        const fs::path strip = description.parent_path() / (description.stem().string() + "_.png");
        const std::optional<IntSize> stripSize = ReadPageSize(name, strip);
        if (!stripSize) {
            return;
        }
        std::vector<int32_t> rects;
        const size_t count = ParseFontDescription(name, description, rects);
        // The count > 0 guard matters: rects may already hold numbers when the lists disagree and
        // ParseFontDescription returns 0, and those must not be checked.
        for (size_t i = 0; i < rects.size() / 4 && count > 0; ++i) {
            // Each glyph takes four numbers x, y, width, height, turned into left, top, right,
            // bottom; 12,0,7,24 gives the rectangle 12..19 by 0..24.
            const IntRect rect{rects[4 * i], rects[4 * i + 1], rects[4 * i] + rects[4 * i + 2],
                               rects[4 * i + 1] + rects[4 * i + 3]};
            if (!Inside(rect, *stripSize)) {
                Fault(name + ": glyph " + std::to_string(i) + " lies outside its strip of " +
                      SizeText(*stripSize) + ".");
            }
        }
    }

private:
    void Fault(const std::string& text) { faults_.push_back(text); }

    // Records a fault and returns no size when the page is not a regular file; otherwise the size
    // comes from ReadPngSize.
    std::optional<IntSize> ReadPageSize(const std::string& owner, const fs::path& page) {
        if (!fs::is_regular_file(page)) {
            Fault(owner + ": its image " + page.filename().string() + " is missing.");
            return std::nullopt;
        }
        return ReadPngSize(page.string());
    }

    void CheckAtlasEntry(const std::string& owner, const XmlNode& entry, const IntSize& page,
                         std::set<std::string>& names) {
        const std::string name = entry.GetAttribute("n");
        const int x = entry.GetIntAttribute("x", 0);
        const int y = entry.GetIntAttribute("y", 0);
        const int w = entry.GetIntAttribute("w", 0);
        const int h = entry.GetIntAttribute("h", 0);
        // The untrimmed size defaults to the trimmed one, so an entry without oW and oH passes
        // only at offset 0,0.
        const IntSize untrimmed{entry.GetIntAttribute("oW", w), entry.GetIntAttribute("oH", h)};
        const int offsetX = entry.GetIntAttribute("oX", 0);
        const int offsetY = entry.GetIntAttribute("oY", 0);
        // An empty name is never inserted, so several nameless entries each give this fault rather
        // than a duplicate fault.
        if (name.empty()) {
            Fault(owner + ": an entry has no name.");
        } else if (!names.insert(name).second) {
            Fault(owner + ": two entries are named \"" + name + "\".");
        }
        // The untrimmed test runs only when the page test passes. Example: w 10, h 8, oX 2, oY 1,
        // oW 16, oH 12 give the rectangle 2..12 by 1..9, inside 16 by 12.
        if (!Inside({x, y, x + w, y + h}, page)) {
            Fault(owner + ": the entry \"" + name + "\" lies outside its page of " + SizeText(page) + ".");
        } else if (!Inside({offsetX, offsetY, offsetX + w, offsetY + h}, untrimmed)) {
            Fault(owner + ": the entry \"" + name + "\" lies outside its untrimmed image.");
        }
    }

    void CheckPackedRects(const std::string& owner, const fs::path& atlas, const std::string& text);
    size_t ParseFontDescription(const std::string& owner, const fs::path& description,
                                std::vector<int32_t>& rects);

    // Belongs to the caller of CheckArtFolder and outlives the Checker.
    std::vector<std::string>& faults_;
};

// Reads a text in the PackedImageRects grammar: "W H N", then N groups
// "(page M (dstX dstY srcLeft srcRight srcTop srcBottom [flag]) ...)".
class PackedRectsReader {
public:
    explicit PackedRectsReader(const std::string& text) : text_(text) {}

    // Reads an optional minus sign and digits after blanks; fails without moving when no digit
    // follows. Only the first 12 characters are converted, which keeps std::stoll within range,
    // while the position still moves past every digit.
    bool ReadNumber(int64_t& out) {
        SkipBlanks();
        size_t end = position_;
        if (end < text_.size() && text_[end] == '-') {
            ++end;
        }
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) {
            ++end;
        }
        if (end == position_ || (end == position_ + 1 && text_[position_] == '-')) {
            return false;
        }
        out = std::stoll(text_.substr(position_, std::min<size_t>(end - position_, 12)));
        position_ = end;
        return true;
    }

    bool ReadCharacter(char expected) {
        SkipBlanks();
        if (position_ < text_.size() && text_[position_] == expected) {
            ++position_;
            return true;
        }
        return false;
    }

    // The trailing flag is optional: one 0 or 1 is consumed if present and the call never fails,
    // leaving the following ')' test to catch anything else.
    bool ReadFlag() {
        SkipBlanks();
        if (position_ < text_.size() && (text_[position_] == '0' || text_[position_] == '1')) {
            ++position_;
        }
        return true;
    }

private:
    void SkipBlanks() {
        while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_]))) {
            ++position_;
        }
    }

    // Refers to the caller's text, which must outlive the reader.
    const std::string& text_;
    size_t position_ = 0;
};

void Checker::CheckPackedRects(const std::string& owner, const fs::path& atlas, const std::string& text) {
    PackedRectsReader reader(text);
    int64_t width = 0;
    int64_t height = 0;
    int64_t groups = 0;
    // A negative group count is rejected as unparsable.
    if (!reader.ReadNumber(width) || !reader.ReadNumber(height) || !reader.ReadNumber(groups) || groups < 0) {
        Fault(owner + ": the rectangle list does not parse.");
        return;
    }
    const IntSize image{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    for (int64_t group = 0; group < groups; ++group) {
        int64_t page = 0;
        int64_t count = 0;
        if (!reader.ReadCharacter('(') || !reader.ReadNumber(page) || !reader.ReadNumber(count) || page < 0 ||
            count < 0 || page > 999) {
            Fault(owner + ": the rectangle list does not parse.");
            return;
        }
        char pageName[8];
        std::snprintf(pageName, sizeof pageName, "%03d", static_cast<int>(page));
        // A missing page is reported once per group; its rectangles are still parsed, so a later
        // parse fault is found, but they are not measured.
        const std::optional<IntSize> pageSize = ReadPageSize(owner, atlas.string() + pageName + ".png");
        for (int64_t i = 0; i < count; ++i) {
            int64_t v[6] = {};
            // The six numbers are dstX, dstY, srcLeft, srcRight, srcTop, srcBottom; ok turns false
            // at the first one that fails and the later reads are skipped.
            bool ok = reader.ReadCharacter('(');
            for (int64_t& value : v) {
                ok = ok && reader.ReadNumber(value);
            }
            if (!ok || !reader.ReadFlag() || !reader.ReadCharacter(')')) {
                Fault(owner + ": the rectangle list does not parse.");
                return;
            }
            // The source is reordered into left, top, right, bottom and the target is the source's
            // size placed at the destination: (3 2 10 30 5 25) gives source 10..30 by 5..25 and
            // target 3..23 by 2..22.
            const IntRect source{static_cast<int32_t>(v[2]), static_cast<int32_t>(v[4]),
                                 static_cast<int32_t>(v[3]), static_cast<int32_t>(v[5])};
            const IntRect target{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                                 static_cast<int32_t>(v[0] + source.Width()),
                                 static_cast<int32_t>(v[1] + source.Height())};
            if (!pageSize) {
                continue;
            }
            // A rectangle outside its page is not also tested against the image.
            if (!Inside(source, *pageSize)) {
                Fault(owner + ": a rectangle lies outside page " + std::to_string(page) + " of " +
                      SizeText(*pageSize) + ".");
            } else if (!Inside(target, image)) {
                Fault(owner + ": a rectangle lies outside the packed image of " + SizeText(image) + ".");
            }
        }
        // Each group ends with its own ')'; any parse fault ends the whole list with a single
        // fault.
        if (!reader.ReadCharacter(')')) {
            Fault(owner + ": the rectangle list does not parse.");
            return;
        }
    }
}

// The text of one "Define <section>" up to its closing parenthesis at depth 0
// (quoted characters of the character list left out); false when absent.
bool FindSection(const std::string& text, const std::string& section, std::string& body) {
    // The first occurrence counts wherever it stands; the scan starts just after "Define " (7
    // characters) and the section name.
    const size_t start = text.find("Define " + section);
    if (start == std::string::npos) {
        return false;
    }
    int depth = 0;
    for (size_t i = start + 7 + section.size(); i < text.size(); ++i) {
        // In the character list quoted characters are skipped whole, so a quoted '(', ')' or digit
        // neither changes the depth nor enters the body, and each character adds exactly one quote
        // for counting.
        if (section == "CharList" && text[i] == '\'') {
            // A quoted character: the quote, one UTF-8 character, the quote.
            size_t characterEnd = i + 1;
            // When DecodeUtf8 returns false, the character is taken to be the single byte after
            // the opening quote.
            if (!DecodeUtf8(text, characterEnd)) {
                ++characterEnd;
            }
            body += '\'';
            i = characterEnd;
            continue;
        }
        depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
        // The first ')' that brings the depth back to 0 closes the section; a ')' before any '('
        // also ends it.
        if (depth < 0 || (depth == 0 && text[i] == ')')) {
            return true;
        }
        // Only digits, minus signs and commas are kept, so "((0,0,5,20),(6,0,3,20))" becomes
        // "0,0,5,20,6,0,3,20".
        if (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == ',') {
            body += text[i];
        }
    }
    return false;
}

// Splits the kept text at commas; an empty item counts as 0 and only the first 10 characters of an
// item are converted. An empty body gives no numbers and a trailing comma adds none: "1,2," gives
// 1 and 2, "1,,2" gives 1, 0 and 2.
std::vector<int32_t> NumbersOf(const std::string& body) {
    std::vector<int32_t> numbers;
    size_t position = 0;
    while (position < body.size()) {
        const size_t end = body.find(',', position);
        const std::string item =
            body.substr(position, end == std::string::npos ? std::string::npos : end - position);
        numbers.push_back(item.empty() ? 0 : static_cast<int32_t>(std::stol(item.substr(0, 10))));
        position = end == std::string::npos ? body.size() : end + 1;
    }
    return numbers;
}

size_t Checker::ParseFontDescription(const std::string& owner, const fs::path& description,
                                     std::vector<int32_t>& rects) {
    // A file that cannot be opened reads as empty text, which then fails the section search below.
    std::FILE* file = std::fopen(description.string().c_str(), "rb");
    std::string text;
    for (int c = file != nullptr ? std::fgetc(file) : EOF; c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    if (file != nullptr) {
        std::fclose(file);
    }
    std::string chars;
    std::string widths;
    std::string rectText;
    std::string offsets;
    if (!FindSection(text, "CharList", chars) || !FindSection(text, "WidthList", widths) ||
        !FindSection(text, "RectList", rectText) || !FindSection(text, "OffsetList", offsets)) {
        Fault(owner + ": a list is missing or not closed.");
        return 0;
    }
    // FindSection left one quote per character in chars, so counting quotes counts characters.
    const size_t count = static_cast<size_t>(std::count(chars.begin(), chars.end(), '\''));
    rects = NumbersOf(rectText);
    // Each character needs one width, four rectangle numbers and two offset numbers; 3 characters
    // need 3, 12 and 6.
    if (count == 0 || NumbersOf(widths).size() != count || rects.size() != 4 * count ||
        NumbersOf(offsets).size() != 2 * count) {
        Fault(owner + ": the lists do not agree with the " + std::to_string(count) + " characters.");
        return 0;
    }
    return count;
}

void CheckFile(Checker& checker, const fs::path& path) {
    const std::string name = path.filename().string();
    // The endings are tested in this order; any other ".txt" file is taken for a font description,
    // and all other files are ignored.
    if (EndsWith(name, "_atlas.xml")) {
        checker.CheckAtlas(path);
    } else if (name == "quads.xml") {
        checker.CheckPackedIndex(path);
    } else if (EndsWith(name, ".txt")) {
        checker.CheckFont(path);
    }
}

}  // namespace

std::vector<std::string> CheckArtFolder(const std::string& folder) {
    std::vector<std::string> faults;
    // A missing folder gives one fault instead of an exception from the directory iterator.
    if (!fs::is_directory(folder)) {
        return {"The folder " + folder + " does not exist."};
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Sorting the paths makes the order of the faults the same on every run.
    std::sort(files.begin(), files.end());
    Checker checker(faults);
    for (const fs::path& file : files) {
        // An Exception thrown while checking one file becomes a fault named after that file, and
        // the other files are still checked.
        try {
            CheckFile(checker, file);
        } catch (const Exception& failure) {
            faults.push_back(file.filename().string() + ": " + failure.GetMessage());
        }
    }
    return faults;
}

}  // namespace kol::impl
