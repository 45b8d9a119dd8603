/*
 * Builds a graphics set from SVG recipes, following the manifest art.xml in the recipe folder.
 * BuildArt makes a Builder, whose Run walks the manifest's child elements in order and hands each
 * to the atlas, packed, image or font step; each step writes its PNG and text files under
 * outputFolder/gfx/<set> or outputFolder/gfx_packed/<set>. Packed entries from every Packed
 * element are collected and written as a single quads.xml once the loop ends. Every rendered image
 * and font strip is also kept in an ArtSet, for the optional contact sheet drawn last.
 */
#include "tools/kolart/ArtBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/io/XmlFactory.h"
#include "tools/kolart/BitmapFontBuilder.h"
#include "tools/kolart/ContactSheet.h"
#include "tools/kolart/PackedImageBuilder.h"
#include "tools/kolart/PngFiles.h"
#include "tools/kolart/SpriteAtlasBuilder.h"
#include "tools/kolart/SvgRenderer.h"

namespace kol::impl {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kMaxAtlasPage = 2048;
// Page side handed to BuildPackedAtlas with kPackedTile; 4 × 254 = 1016 leaves 8 of the 1024
// pixels for the gaps.
constexpr int32_t kPackedPage = 1024;
// With the gap between pieces, four tiles fill a row of a page.
constexpr int32_t kPackedTile = 254;
// Resolved through FontFile, so it is looked up in options.fontFolder.
constexpr const char* kLabelFont = "DejaVuSans.ttf";

void WriteText(const fs::path& path, const std::string& text) {
    // Binary mode writes the bytes unchanged, and trunc replaces any earlier file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // A file that failed to open leaves the stream failed as well, so that case throws here too.
    if (!file.flush()) {
        throw Exception("Cannot write " + path.string() + ".");
    }
}

// Only regular ".svg" files directly in the folder are taken, with no recursion and a
// case-sensitive extension match; an empty folder gives an empty vector.
std::vector<ArtSprite> RenderFolder(const fs::path& folder, double scale) {
    if (!fs::is_directory(folder)) {
        throw Exception("The recipe folder " + folder.string() + " does not exist.");
    }
    std::vector<fs::path> recipes;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            recipes.push_back(entry.path());
        }
    }
    // Sorting by path makes the sprite order the same whatever order the directory is listed in.
    std::sort(recipes.begin(), recipes.end());
    std::vector<ArtSprite> sprites;
    for (const fs::path& recipe : recipes) {
        // The sprite name is the file stem: "a.svg" becomes "a".
        sprites.push_back({recipe.stem().string(), RenderSvg(recipe.string(), scale)});
    }
    return sprites;
}

// The page number with at least three digits: "atlas000.png".
std::string PageName(const std::string& atlas, size_t page) {
    // For example, PageName("tiles", 12) gives "tiles012.png", and page 1234 stays
    // "tiles1234.png".
    std::string number = std::to_string(page);
    if (number.size() < 3) {
        number.insert(0, 3 - number.size(), '0');
    }
    return atlas + number + ".png";
}

// Everything the art set is made of, gathered for the contact sheet.
struct ArtSet {
    std::vector<ArtSprite> images;
    std::vector<ArtSprite> fontStrips;
};

class Builder {
public:
    // options_ is a reference, so the options must outlive the Builder.
    explicit Builder(const ArtBuildOptions& options)
        : options_(options),
          gfx_(fs::path(options.outputFolder) / "gfx" / options.setFolder),
          packed_(fs::path(options.outputFolder) / "gfx_packed" / options.setFolder) {}

    // An exception from any element stops the run, and files written before it stay on disk.
    void Run() {
        const RefCounterPtr<XmlNode> manifest =
            XmlFactory::LoadFromFile((fs::path(options_.recipeFolder) / "art.xml").string());
        for (RefCounterPtr<XmlNode> item = manifest->GetFirstChildElement(); item;
             item = item->GetNextSiblingElement()) {
            BuildItem(*item);
        }
        // quads.xml is written only if some Packed element produced images.
        if (!packedImages_.empty()) {
            WriteText(packed_ / "quads.xml", FormatPackedIndexXml(packedImages_));
        }
        // The contact sheet comes last, so it holds everything built above.
        if (!options_.contactSheet.empty()) {
            WritePng(BuildContactSheet(set_.images, set_.fontStrips, FontFile(kLabelFont)),
                     options_.contactSheet);
        }
    }

private:
    void BuildItem(const XmlNode& item) {
        if (item.GetName() == "Atlas") {
            BuildSpriteAtlas(item);
        } else if (item.GetName() == "Packed") {
            BuildPackedImages(item.GetAttribute("Folder"));
        } else if (item.GetName() == "Image") {
            BuildImage(item.GetAttribute("Recipe"), item.GetAttribute("Name"));
        } else if (item.GetName() == "Font") {
            // A missing Size reads as 0, which BuildFont rejects.
            BuildFont(item.GetAttribute("Name"), item.GetAttribute("File"), item.GetIntAttribute("Size", 0));
        } else {
            throw Exception("art.xml: unknown element \"" + item.GetName() + "\".");
        }
    }

    void BuildSpriteAtlas(const XmlNode& item) {
        const std::string name = item.GetAttribute("Folder");
        // The folder's own SVGs come first in sorted order, followed by the layered entries in
        // manifest order.
        std::vector<ArtSprite> sprites = RenderFolder(Recipes(name), options_.scale);
        for (RefCounterPtr<XmlNode> entry = item.GetFirstChildElement(); entry;
             entry = entry->GetNextSiblingElement()) {
            sprites.push_back(BuildLayeredEntry(*entry));
        }
        // Qualified, because the member of the same name would otherwise hide the free function.
        const SpriteAtlas atlas = kol::impl::BuildSpriteAtlas(sprites, kMaxAtlasPage);
        fs::create_directories(gfx_);
        WritePng(atlas.page, (gfx_ / (name + ".png")).string());
        WriteText(gfx_ / (name + "_atlas.xml"), FormatSpriteAtlasXml(atlas.entries));
        // The sprites are moved away only after the atlas has been built from them.
        Keep(std::move(sprites));
    }

    void BuildPackedImages(const std::string& name) {
        std::vector<ArtSprite> images = RenderFolder(Recipes(name), options_.scale);
        const PackedAtlas atlas = BuildPackedAtlas(name, images, kPackedPage, kPackedTile);
        fs::create_directories(packed_);
        for (size_t page = 0; page < atlas.pages.size(); ++page) {
            WritePng(atlas.pages[page], (packed_ / PageName(name, page)).string());
        }
        // The engine looks a packed image up by the path an image file of the
        // graphics set would have: "gfx/<set>/<name>".
        for (PackedImageEntry entry : atlas.images) {
            entry.source = "gfx/" + options_.setFolder + "/" + entry.source;
            packedImages_.push_back(std::move(entry));
        }
        Keep(std::move(images));
    }

    // An atlas entry drawn from several recipes of the same size, each over
    // the ones before it: <Entry Name="a_m" Layers="looks/glow.svg board/a.svg"/>.
    ArtSprite BuildLayeredEntry(const XmlNode& entry) const {
        const std::string name = entry.GetAttribute("Name");
        // Layers is split on whitespace by the >> reads below.
        std::istringstream layers(entry.GetAttribute("Layers"));
        if (entry.GetName() != "Entry" || !IsPlainName(name)) {
            throw Exception("art.xml: an atlas holds only <Entry> elements with a plain Name.");
        }
        ArtSprite sprite{name, {}};
        std::string recipe;
        while (layers >> recipe) {
            const ArtImage layer = RenderRecipe(recipe);
            // The first layer fixes the entry's size, and every later layer must match it.
            if (sprite.image.pixels.empty()) {
                sprite.image = ArtImage(layer.width, layer.height);
            } else if (layer.Size() != sprite.image.Size()) {
                throw Exception("art.xml: the layers of the entry \"" + name + "\" differ in size.");
            }
            // Offset 0,0 draws each layer over the layers already blended.
            BlendPixels(layer, sprite.image, 0, 0);
        }
        // An empty or whitespace-only Layers never enters the loop, so it ends here.
        if (sprite.image.pixels.empty()) {
            throw Exception("art.xml: the entry \"" + name + "\" has no Layers.");
        }
        return sprite;
    }

    // A recipe named as "<folder>/<file>.svg", rendered at the set's scale.
    ArtImage RenderRecipe(const std::string& recipe) const {
        // Splits at the first slash: "board/a.svg" gives folder "board" and file "a.svg", while
        // "a/b/c.svg" leaves "b/c.svg", which fails IsPlainName.
        const size_t slash = recipe.find('/');
        if (slash == std::string::npos) {
            throw Exception("art.xml: \"" + recipe + "\" is not a recipe.");
        }
        const fs::path file = Recipes(recipe.substr(0, slash)) / recipe.substr(slash + 1);
        if (!IsPlainName(recipe.substr(slash + 1)) || file.extension() != ".svg") {
            throw Exception("art.xml: \"" + recipe + "\" is not a recipe.");
        }
        return RenderSvg(file.string(), options_.scale);
    }

    // The name may lie in folders of the set ("construction/builder/0"), each
    // a plain name, so that frame animations find their frames as "<folder>/<n>".
    void BuildImage(const std::string& recipe, const std::string& name) {
        // Only the slash is checked here; RenderRecipe validates the rest.
        if (recipe.find('/') == std::string::npos || !IsNamePath(name)) {
            throw Exception(
                "art.xml: an image needs a Recipe \"<folder>/<file>.svg\" and a Name of plain parts.");
        }
        ArtImage image = RenderRecipe(recipe);
        const fs::path file = gfx_ / (name + ".png");
        // A name such as "construction/builder/0" needs its folders created first.
        fs::create_directories(file.parent_path());
        WritePng(image, file.string());
        set_.images.push_back({name, std::move(image)});
    }

    void BuildFont(const std::string& name, const std::string& file, int32_t size) {
        if (name.empty() || size <= 0) {
            throw Exception("art.xml: a font needs a Name and a Size above 0.");
        }
        // Size 12 at scale 1.5 gives 18 pixels; 14 at 0.75 gives 10.5, which lround takes to 11.
        const auto pixels = static_cast<int32_t>(std::lround(size * options_.scale));
        BitmapFont font = BuildBitmapFont(FontFile(file), pixels, DefaultFontCharacters());
        const fs::path folder = gfx_ / "fonts";
        fs::create_directories(folder);
        WriteText(folder / (name + ".txt"), font.description);
        // The strip sits beside "<name>.txt" as "<name>_.png".
        WritePng(font.strip, (folder / (name + "_.png")).string());
        set_.fontStrips.push_back({name, std::move(font.strip)});
    }

    static bool IsPlainName(const std::string& name) {
        // Any ".." rejects the name, including inside a name such as "a..b".
        return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
    }

    // Plain names joined by single "/", none empty.
    static bool IsNamePath(const std::string& name) {
        // "a//b", "/a" and "a/" each contain an empty part, so IsPlainName fails and they are
        // rejected.
        size_t start = 0;
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', start)) {
            if (!IsPlainName(name.substr(start, slash - start))) {
                return false;
            }
            start = slash + 1;
        }
        return IsPlainName(name.substr(start));
    }

    fs::path Recipes(const std::string& folder) const {
        // Validated before the path is built, so a folder name cannot climb out of the recipe
        // folder.
        if (!IsPlainName(folder)) {
            throw Exception("art.xml: \"" + folder + "\" is not a folder of the recipes.");
        }
        return fs::path(options_.recipeFolder) / folder;
    }

    std::string FontFile(const std::string& file) const {
        return (fs::path(options_.fontFolder) / file).string();
    }

    void Keep(std::vector<ArtSprite> sprites) {
        // Moved into set_.images so that the contact sheet shows atlas and packed sprites as well.
        std::move(sprites.begin(), sprites.end(), std::back_inserter(set_.images));
    }

    const ArtBuildOptions& options_;
    const fs::path gfx_;
    const fs::path packed_;
    // Filled by every Packed element and written once by Run.
    std::vector<PackedImageEntry> packedImages_;
    ArtSet set_;
};

}  // namespace

void BuildArt(const ArtBuildOptions& options) {
    // The temporary Builder lives until Run returns, so its reference to options stays valid
    // throughout.
    Builder(options).Run();
}

}  // namespace kol::impl
