#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"

namespace kol::testing {

// Pictures and fonts that the UI tests write into a data folder.

// A picture of four channels whose pixel (x, y) has the function's colour.
Picture MakePicture(int width, int height, const std::function<Color(int x, int y)>& color);
// A picture of one colour.
Picture MakeFilledPicture(int width, int height, const Color& color);

// Writes the picture as a PNG file below the folder's plain files, at the
// path with ".png" appended ("gfx/ball" becomes GameData/gfx/ball.png).
void WriteDataPicture(const DataFolder& data, const std::string& path, const Picture& picture);

// One entry of a sprite atlas description: its rectangle on the atlas page
// and the rectangle the untrimmed image would cover there.
struct AtlasEntry {
    std::string name;
    IntRect rect;
    IntRect untrimmed;
};

// Writes the description "<path>_atlas.xml" of the atlas at the path.
void WriteAtlasDescription(const DataFolder& data, const std::string& path,
                           const std::vector<AtlasEntry>& entries);

// A legacy bitmap font "gfx/fonts/<name>" whose characters (UTF-8, each one
// character of the 16-bit range) are boxes of the advance and the line height:
// opaque white but for a transparent last column, so that neighbours show
// apart. Every character is as wide as the advance, so text widths are
// counted in characters.
void WriteBoxFont(const DataFolder& data, const std::string& name, const std::vector<std::string>& characters,
                  int advance, int lineHeight);

// The printable ASCII characters, each as a text of its own.
std::vector<std::string> PrintableAsciiCharacters();

// The frame in which the panels' test beds draw: the framework settings of a
// window of 800 x 600 showing a world of that size, and the box font "Box" of
// the printable ASCII characters, 10 x 10 each.
void WriteSmallWindowWithBoxFont(const LoaderDataFolder& data);

}  // namespace kol::testing
