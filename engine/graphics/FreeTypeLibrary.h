#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kol::impl {

// Closes a face through the library.
struct FreeTypeFaceCloser {
    void operator()(FT_FaceRec_* face) const;
};
using FreeTypeFacePtr = std::unique_ptr<FT_FaceRec_, FreeTypeFaceCloser>;

// The process's FreeType library, started on first use and finished at
// shut-down. FreeType lets faces of one library be opened and closed on one
// thread at a time only, so both go through here.
class FreeTypeLibrary : public FrameworkSingleton {
public:
    static FreeTypeLibrary* GetInstance() { return GetFrameworkSingleton<FreeTypeLibrary>(); }

    // Throws "FreeTypeLib failed to initialize." when FreeType does not start.
    FreeTypeLibrary();
    ~FreeTypeLibrary() override;

    // Face 0 of the font file's bytes, or null when FreeType refuses them.
    // The bytes must stay unchanged until the face is closed. Faces must be
    // closed before the library finishes.
    FreeTypeFacePtr OpenMemoryFace(const std::vector<uint8_t>& bytes);
    void CloseFace(FT_FaceRec_* face);

private:
    FT_LibraryRec_* library_ = nullptr;
    std::mutex lock_;
};

}  // namespace kol::impl
