/*
 * Shows a large picture as a TiledSprite, built through a tile loader over the graphic cache and
 * configured from the settings, with its placement anchored to this object. Reload feeds new tiles
 * into the same sprite, and only when the source depends on the language. Clone passes on the kept
 * source override.
 */
#include "engine/ui/TTiledImage.h"

#include "engine/core/resources/ResourceLocator.h"
#include "engine/graphics/ImageTilesLoaderFromCache.h"
#include "engine/screens/Screen.h"
#include "engine/ui/ImageSettings.h"

namespace kol {

namespace {

// The loader reads the tiles through the shared graphic cache at the source's locator.
RefCounterPtr<ImageTilesLoaderFromCache> MakeTilesLoader(const Screen& screen, const std::string& source) {
    return MakeRef<ImageTilesLoaderFromCache>(screen.GetContext().GetGraphicCache(), ResourceLocator(source));
}

}  // namespace

TTiledImage::TTiledImage(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                         TParentObjectLink* parent, const std::string& source)
    : TObject(screen, settings, parent), source_(source) {
    const SettingsNode& node = *settings;
    const RefCounterPtr<ImageTilesLoaderFromCache> loader =
        MakeTilesLoader(screen, ReadImageSource(node, source_));
    tiles_ = MakeRef<TiledSprite>(*loader, screen.GetContext().GetRenderer(), ReadTextureFlags(node),
                                  node.GetInt("MaxTileSize", 0), node.GetInt("MinTileSize", 256),
                                  node.GetBool("KeepSourceImage", false));
    ReadImageSettings(node, *tiles_);
    // The anchor is set after the image settings, so it stays in place whatever they write into
    // the placement.
    tiles_->GetPlacement().anchorProvider = this;
}

TTiledImage::~TTiledImage() {
    // The sprite may be held elsewhere, so the anchor is cleared only while it still names this
    // object.
    if (tiles_->GetPlacement().anchorProvider == this) {
        tiles_->GetPlacement().anchorProvider = nullptr;
    }
}

void TTiledImage::Reload() {
    const std::string source = ReadImageSource(*GetSettings(), source_);
    // A source that does not depend on the language keeps its loaded tiles.
    if (!IsLanguageDependentSource(source)) {
        return;
    }
    const RefCounterPtr<ImageTilesLoaderFromCache> loader = MakeTilesLoader(GetScreen(), source);
    // tiles_ itself stays, so references handed out by GetTiledSprite remain valid.
    tiles_->SetTiles(*loader);
}

RefCounterPtr<TObject> TTiledImage::Clone() {
    // The kept source is passed so the clone uses the same override as this object.
    return MakeRef<TTiledImage>(GetScreen(), GetSettings(), GetParentLink(), source_);
}

}  // namespace kol
