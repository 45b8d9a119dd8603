/*
 * Builds the art the UI tests read from a data folder: pictures made pixel by pixel, PNG files
 * below GameData, sprite atlas descriptions and box fonts. MakePicture is the core;
 * MakeFilledPicture and the font bitmap both go through it, and WriteDataPicture turns its result
 * into a file. WriteBoxFont writes a text description of the characters and a picture
 * "gfx/fonts/<name>_" of the matching boxes, laid out from the same advance so that the rectangles
 * and the pixels agree.
 */
#include "engine/ui/testing/TestArt.h"

#include <filesystem>
#include <string>

#include "engine/core/base/testing/FileContent.h"

namespace kol::testing {

namespace {

// Gives "left,top,width,height" from a rectangle given as its edges; {20,0,30,10} gives
// "20,0,10,10".
std::string RectText(const IntRect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.Width()) +
           "," + std::to_string(rect.Height());
}

}  // namespace

Picture MakePicture(int width, int height, const std::function<Color(int x, int y)>& color) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.channels = 4;
    // The product is taken in size_t so that a large picture does not overflow int before the
    // reserve.
    picture.pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color pixel = color(x, y);
            // Pixels go row by row as red, green, blue and alpha, so pixel (x, y) starts at byte
            // (y * width + x) * 4.
            picture.pixels.insert(picture.pixels.end(), {pixel.red, pixel.green, pixel.blue, pixel.alpha});
        }
    }
    return picture;
}

Picture MakeFilledPicture(int width, int height, const Color& color) {
    return MakePicture(width, height, [&color](int, int) { return color; });
}

void WriteDataPicture(const DataFolder& data, const std::string& path, const Picture& picture) {
    const std::filesystem::path file = std::filesystem::path(data.Root()) / "GameData" / (path + ".png");
    // Creates the folders of a nested path such as "gfx/fonts/Box_" first, since the PNG writer is
    // given only the file.
    std::filesystem::create_directories(file.parent_path());
    WritePng(file.string(), picture);
}

void WriteAtlasDescription(const DataFolder& data, const std::string& path,
                           const std::vector<AtlasEntry>& entries) {
    std::string xml = "<TextureAtlas>";
    for (const AtlasEntry& entry : entries) {
        // oX and oY are the trimmed rectangle's offset inside the untrimmed one; a rect at left 12
        // in an untrimmed rect at left 10 gives oX 2.
        xml += "<sprite n=\"" + entry.name + "\" x=\"" + std::to_string(entry.rect.left) + "\" y=\"" +
               std::to_string(entry.rect.top) + "\" w=\"" + std::to_string(entry.rect.Width()) + "\" h=\"" +
               std::to_string(entry.rect.Height()) + "\" oX=\"" +
               std::to_string(entry.rect.left - entry.untrimmed.left) + "\" oY=\"" +
               std::to_string(entry.rect.top - entry.untrimmed.top) + "\" oW=\"" +
               std::to_string(entry.untrimmed.Width()) + "\" oH=\"" +
               std::to_string(entry.untrimmed.Height()) + "\"/>";
    }
    data.WriteGameData(path + "_atlas.xml", xml + "</TextureAtlas>");
}

void WriteBoxFont(const DataFolder& data, const std::string& name, const std::vector<std::string>& characters,
                  int advance, int lineHeight) {
    std::string charList;
    std::string widthList;
    std::string rectList;
    std::string offsetList;
    for (size_t index = 0; index < characters.size(); ++index) {
        const char* separator = index == 0 ? "" : ",";
        // CharList entries are quoted and set apart by spaces only, while the other three lists
        // are comma separated.
        charList += " '" + characters[index] + "'";
        widthList += separator + std::to_string(advance);
        rectList += std::string(separator) + "(" +
                    RectText({static_cast<int>(index) * advance, 0, static_cast<int>(index + 1) * advance,
                              lineHeight}) +
                    ")";
        offsetList += std::string(separator) + "(0,0)";
    }
    data.WriteGameData("gfx/fonts/" + name + ".txt",
                       "Define CharList (" + charList + " )\nDefine WidthList (" + widthList +
                           ")\nDefine RectList (" + rectList + ")\nDefine OffsetList (" + offsetList + ")\n");
    // One box per character side by side: 95 characters at advance 10 give a picture 950 pixels
    // wide.
    const int width = static_cast<int>(characters.size()) * advance;
    WriteDataPicture(data, "gfx/fonts/" + name + "_", MakePicture(width, lineHeight, [advance](int x, int) {
                         // Column advance - 1 of each box is transparent; with advance 10 that is
                         // columns 9, 19, 29 and so on.
                         return x % advance == advance - 1 ? Color{0, 0, 0, 0} : Color{255, 255, 255, 255};
                     }));
}

std::vector<std::string> PrintableAsciiCharacters() {
    std::vector<std::string> characters;
    // Runs from the space to the tilde inclusive, 95 characters.
    for (char c = ' '; c <= '~'; ++c) {
        characters.emplace_back(1, c);
    }
    return characters;
}

void WriteSmallWindowWithBoxFont(const LoaderDataFolder& data) {
    data.WriteFrameworkSettings(
        "<GameContext><Window><Fullscreen>false</Fullscreen>"
        "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
        "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>");
    // Advance and line height are both 10, so a text of n characters is 10 * n pixels wide.
    WriteBoxFont(data, "Box", PrintableAsciiCharacters(), 10, 10);
}

}  // namespace kol::testing
