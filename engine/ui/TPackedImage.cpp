/*
 * Shows a picture from the packed-image atlases, or a tiled image when the packed-image index does
 * not list it. The source is resolved to its current graphics-set path and looked up in the atlas
 * reader's index. A hit gives an atlas path and rectangle text, from which a PackedSprite is
 * built. A miss builds a TTiledImage with the same settings instead. After construction exactly
 * one of packed_ and fallback_ is set, and GetSprite, Draw, the anchor provider and the destructor
 * all act on whichever one it is.
 */
#include "engine/ui/TPackedImage.h"

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/core/resources/WildcardInfo.h"
#include "engine/graphics/AtlasDataReader.h"
#include "engine/graphics/AtlasLoader.h"
#include "engine/graphics/PackedImageRects.h"
#include "engine/render/TexturePieces.h"
#include "engine/screens/Screen.h"
#include "engine/ui/ImageSettings.h"

namespace kol {

namespace {

// Expands no brace span: the index lists the names as the data writes them.
class NoWildcardInfo : public WildcardInfo {
public:
    bool Expand(const std::string& /*wildcard*/, std::string& /*out*/) const override { return false; }
};

// The source's path for the current graphics set.
std::string GetGraphicsSetPath(const std::string& source) {
    // The index is searched by the path after the current graphics set is applied, not by the
    // source as written.
    return ResourceLocator::ApplyGraphicsSet(ResourceLocator(source),
                                             PlatformSingleton::GetInstance()->GetCurrentGraphicsSet(),
                                             NoWildcardInfo())
        .GetPath();
}

}  // namespace

bool FindPackedImage(const std::string& source, std::string* atlasPath, std::string* rects) {
    return impl::TAtlasLoader::GetInstance()->GetReader().FindImage(GetGraphicsSetPath(source), atlasPath,
                                                                    rects);
}

TPackedImage::TPackedImage(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                           TParentObjectLink* parent, const std::string& source)
    : TSpriteBase(screen, settings, parent) {
    const SettingsNode& node = *settings;
    std::string atlasPath;
    std::string rects;
    // On a miss, atlasPath and rects are left unused and the object switches to the tiled
    // fallback.
    if (FindPackedImage(ReadImageSource(node, source), &atlasPath, &rects)) {
        // The atlas pages are loaded through the screen's graphic cache, using the atlas path the
        // index returned.
        const RefCounterPtr<AtlasLoaderFromCache> loader =
            MakeRef<AtlasLoaderFromCache>(screen.GetContext().GetGraphicCache(), atlasPath);
        // WithOpaqueMask selects the kTextureHitMask flag; without it no flags are passed.
        const int flags = node.GetBool("WithOpaqueMask", false) ? kTextureHitMask : 0;
        packed_ = MakeRef<PackedSprite>(screen.GetContext().GetRenderer(), MakeRef<PackedImageRects>(rects),
                                        *loader, flags, node.GetBool("KeepSourceImage", false));
        // The common image keys are applied here to the packed sprite only.
        ReadImageSettings(node, *packed_);
    } else {
        // The fallback gets the source argument as it was passed, empty or not, with the same
        // settings and parent.
        fallback_ = MakeRef<TTiledImage>(screen, settings, parent, source);
    }
    // This runs after either branch, so the anchor goes to whichever sprite GetSprite returns.
    GetSprite()->GetPlacement().anchorProvider = this;
}

TPackedImage::~TPackedImage() {
    // The anchor is cleared only while it still points here, so a provider set later by other code
    // is left in place.
    if (GetSprite()->GetPlacement().anchorProvider == this) {
        GetSprite()->GetPlacement().anchorProvider = nullptr;
    }
}

SpriteBase* TPackedImage::GetSprite() const {
    // packed_ wins when set; otherwise the constructor guarantees that fallback_ exists.
    return packed_ ? static_cast<SpriteBase*>(packed_.Get()) : &fallback_->GetTiledSprite();
}

void TPackedImage::Reload() {
    if (fallback_) {
        fallback_->Reload();
    }
}

RefCounterPtr<TObject> TPackedImage::Clone() {
    // The source argument is not carried over, so the clone always reads its source from
    // Source{ff}.
    return MakeRef<TPackedImage>(GetScreen(), GetSettings(), GetParentLink());
}

}  // namespace kol
