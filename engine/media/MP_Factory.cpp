/*
 * Hands out platform objects and atlases bound to a single renderer. The first renderer registered
 * is kept, later ones are ignored, and no atlas is made while none is kept.
 */
#include "engine/media/MP_Factory.h"

namespace kol {

void MP_Factory_WRAP::RegisterRenderer(const RefCounterPtr<Renderer>& renderer) {
    // Only the first registration counts, so every atlas is made for the front renderer.
    if (renderers_.empty()) {
        renderers_.push_back(renderer);
    }
}

std::unique_ptr<MP_Platform> MP_Factory_WRAP::CreatePlatform() {
    return std::make_unique<MP_Platform_WRAP>();
}

std::unique_ptr<MP_Atlas> MP_Factory_WRAP::CreateAtlas(int width, int height, const std::string& fileName,
                                                       const std::string& folder) {
    if (renderers_.empty()) {
        return nullptr;
    }
    return std::make_unique<MP_Atlas_WRAP>(renderers_.front(), width, height, fileName, folder);
}

void MP_Factory_WRAP::DestroyAtlas(std::unique_ptr<MP_Atlas> atlas) {
    atlas.reset();
}

}  // namespace kol
