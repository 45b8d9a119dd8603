/*
 * Turns kolvideo's command-line arguments into a TestVideoRecipe. The first argument must be the
 * output path. After it, each option takes the next argument as its value, except --text-stream.
 * Values are parsed strictly and checked against inclusive ranges, and the finished recipe is
 * checked for a valid chroma and a non-empty picture when frames are asked for. Each problem is
 * thrown as std::invalid_argument quoting the option and text.
 */
#include "tools/kolvideo/TestVideoRecipe.h"

#include <optional>
#include <stdexcept>

#include "engine/core/base/StringUtils.h"

namespace kolvideo {

namespace {

// The bounds are inclusive, and a value that does not parse fails the same way as one out of
// range.
int ParseInt(const std::string& text, int minimum, int maximum, const std::string& option) {
    const std::optional<int> value = kol::ParseStrictNumber<int>(text);
    if (!value || *value < minimum || *value > maximum) {
        throw std::invalid_argument("Bad value for " + option + ": \"" + text + "\".");
    }
    return *value;
}

double ParseSeconds(const std::string& text, const std::string& option) {
    const std::optional<double> value = kol::ParseStrictNumber<double>(text);
    // The negated form also rejects NaN, since every comparison with NaN is false.
    if (!value || !(*value >= 0.0 && *value <= 60.0)) {
        throw std::invalid_argument("Bad value for " + option + ": \"" + text + "\".");
    }
    return *value;
}

// "AxB" or "A,B" into two integers.
void ParsePair(const std::string& text, char separator, int maximum, const std::string& option, int& first,
               int& second) {
    // Splits at the first separator; each side must parse as an integer from 0 to maximum.
    const size_t split = text.find(separator);
    if (split == std::string::npos) {
        throw std::invalid_argument("Bad value for " + option + ": \"" + text + "\".");
    }
    first = ParseInt(text.substr(0, split), 0, maximum, option);
    second = ParseInt(text.substr(split + 1), 0, maximum, option);
}

// Items split at '/', each three comma-separated bytes. So "16,128,128/235,128,128" gives two
// colours. The loop runs while start ≤ size, so an empty text or a trailing '/' leaves an empty
// item, which has no comma and throws. A returned list therefore always holds at least one colour.
std::vector<FlatColour> ParseColours(const std::string& text) {
    std::vector<FlatColour> colours;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('/', start), text.size());
        const std::string item = text.substr(start, end - start);
        const size_t first = item.find(',');
        // With no first comma, second stays npos, so one check rejects items with fewer than two
        // commas.
        const size_t second = first == std::string::npos ? first : item.find(',', first + 1);
        if (second == std::string::npos) {
            throw std::invalid_argument("Bad value for --colours: \"" + text + "\".");
        }
        // The third field is all text after the second comma, so any further comma reaches
        // ParseInt in it.
        colours.push_back({uint8_t(ParseInt(item.substr(0, first), 0, 255, "--colours")),
                           uint8_t(ParseInt(item.substr(first + 1, second - first - 1), 0, 255, "--colours")),
                           uint8_t(ParseInt(item.substr(second + 1), 0, 255, "--colours"))});
        // When the last item ended at the text's end, start becomes size + 1 and the loop stops.
        start = end + 1;
    }
    return colours;
}

}  // namespace

const char* GetTestVideoUsage() {
    return "usage: kolvideo OUTPUT [--frames N] [--picture WxH] [--offset X,Y] [--fps N]\n"
           "                [--chroma 420|422|444] [--colours Y,CB,CR/...] [--sound SECONDS]\n"
           "                [--channels N] [--rate HZ] [--tone SECONDS] [--declared-rate HZ]\n"
           "                [--text-stream]\n";
}

TestVideoRecipe ParseTestVideoRecipe(const std::vector<std::string>& arguments) {
    // An empty list or a leading option means no output path was given.
    if (arguments.empty() || arguments[0].starts_with("--")) {
        throw std::invalid_argument("No output file named.");
    }
    TestVideoRecipe recipe;
    recipe.output = arguments[0];
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // The only option with no value.
        if (option == "--text-stream") {
            recipe.textStream = true;
            continue;
        }
        // An option in last place has no value; an unknown option there also gets this message.
        if (i + 1 == arguments.size()) {
            throw std::invalid_argument("Unknown option or missing value: \"" + option + "\".");
        }
        const std::string& value = arguments[++i];
        if (option == "--frames") {
            recipe.frames = ParseInt(value, 0, 1000, option);
        } else if (option == "--picture") {
            ParsePair(value, 'x', 8192, option, recipe.pictureWidth, recipe.pictureHeight);
        } else if (option == "--offset") {
            ParsePair(value, ',', 255, option, recipe.pictureX, recipe.pictureY);
        } else if (option == "--fps") {
            recipe.framesPerSecond = ParseInt(value, 1, 120, option);
        } else if (option == "--chroma") {
            // The range lets through anything from 420 to 444; the check after the loop narrows it
            // to the three valid values.
            recipe.chroma = ParseInt(value, 420, 444, option);
        } else if (option == "--colours") {
            recipe.colours = ParseColours(value);
        } else if (option == "--sound") {
            recipe.soundSeconds = ParseSeconds(value, option);
        } else if (option == "--channels") {
            recipe.channels = ParseInt(value, 1, 8, option);
        } else if (option == "--rate") {
            recipe.rate = ParseInt(value, 8000, 192000, option);
        } else if (option == "--tone") {
            recipe.toneSeconds = ParseSeconds(value, option);
        } else if (option == "--declared-rate") {
            recipe.declaredRate = ParseInt(value, 1, 1000000, option);
        } else {
            throw std::invalid_argument("Unknown option: \"" + option + "\".");
        }
    }
    // Runs after every option, so it also catches a value like 430 that passed the range.
    if (recipe.chroma != 420 && recipe.chroma != 422 && recipe.chroma != 444) {
        throw std::invalid_argument("Bad value for --chroma: only 420, 422 and 444.");
    }
    // The picture size matters only when frames are written, so a sound-only recipe may set
    // --picture 0x0.
    if (recipe.frames > 0 && (recipe.pictureWidth == 0 || recipe.pictureHeight == 0)) {
        throw std::invalid_argument("Bad value for --picture: the picture is empty.");
    }
    return recipe;
}

}  // namespace kolvideo
