#pragma once

#include <string>
#include <vector>

namespace kol::impl {

// Checks the art tool's output below a folder before the game gets it, and
// lists each fault it finds (none for good output):
// - every "<name>_atlas.xml": its page "<name>.png" exists; no two entries share
//   a name; every entry lies inside the page and inside its untrimmed image;
// - every "quads.xml": each image has its three texts, no two share a Source,
//   the rectangle list parses, each page "<atlas>NNN.png" exists and each
//   rectangle lies inside its page and inside the packed image;
// - every font description "<name>.txt": its strip "<name>_.png" exists, the
//   four lists parse and agree in length, and every glyph lies inside the strip.
std::vector<std::string> CheckArtFolder(const std::string& folder);

}  // namespace kol::impl
