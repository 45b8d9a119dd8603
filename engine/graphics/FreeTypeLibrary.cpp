/*
 * Owns the process's FreeType library handle and puts face creation and destruction behind one
 * mutex. Faces close through FreeTypeFaceCloser, which reaches the same instance.
 */
#include "engine/graphics/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/base/Exception.h"

namespace kol::impl {

FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) {
        ThrowException("FreeTypeLib failed to initialize.");
    }
}

FreeTypeLibrary::~FreeTypeLibrary() {
    FT_Done_FreeType(library_);
}

void FreeTypeFaceCloser::operator()(FT_FaceRec_* face) const {
    // Closing goes back through the singleton, so the instance must still exist whenever a face is
    // destroyed.
    FreeTypeLibrary::GetInstance()->CloseFace(face);
}

FreeTypeFacePtr FreeTypeLibrary::OpenMemoryFace(const std::vector<uint8_t>& bytes) {
    const std::lock_guard<std::mutex> lock(lock_);
    FT_Face face = nullptr;
    // Face index 0 is asked for; on failure nothing is kept and the caller gets null.
    if (FT_New_Memory_Face(library_, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        return nullptr;
    }
    return FreeTypeFacePtr(face);
}

void FreeTypeLibrary::CloseFace(FT_FaceRec_* face) {
    const std::lock_guard<std::mutex> lock(lock_);
    FT_Done_Face(face);
}

}  // namespace kol::impl
