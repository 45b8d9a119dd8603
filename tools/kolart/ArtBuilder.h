#pragma once

#include <string>

namespace kol::impl {

struct ArtBuildOptions {
    // The recipes: "art.xml" and the folders of SVG files it names.
    std::string recipeFolder;
    // Receives "gfx/<set>/..." and "gfx_packed/<set>/...".
    std::string outputFolder;
    // The graphics set's source folder and scale.
    std::string setFolder = "desktop";
    double scale = 1.0;
    // Where the TrueType files that fonts name are found.
    std::string fontFolder;
    // Where the contact sheet goes; none when empty.
    std::string contactSheet;
};

// Renders every recipe that "art.xml" names and writes the graphics set's
// images:
//   <Atlas Folder="board"/>    every SVG of the folder becomes an entry, named
//                              after its file, of gfx/<set>/board.png and
//                              gfx/<set>/board_atlas.xml; an <Entry Name="a_m"
//                              Layers="looks/glow.svg board/a.svg"/> inside it
//                              adds an entry drawn from recipes of one size,
//                              each blended over the ones before
//   <Packed Folder="screens"/> every SVG of the folder becomes a packed image,
//                              named gfx/<set>/<file name>, on the pages
//                              gfx_packed/<set>/screens000.png, ..., listed in
//                              gfx_packed/<set>/quads.xml
//   <Image Recipe="ui/button_normal.svg" Name="button_s"/>
//                              one recipe rendered alone as gfx/<set>/button_s.png
//   <Font Name="text" File="DejaVuSans.ttf" Size="20"/>
//                              the legacy font gfx/<set>/fonts/text.txt and its
//                              strip text_.png, Size pixels high at scale 1
// Files are taken in byte order of their names and nothing depends on the time
// or the machine, so the same recipes give the same bytes. Throws for a bad
// manifest or recipe.
void BuildArt(const ArtBuildOptions& options);

}  // namespace kol::impl
