/*
 * Owns one loaded effect. The constructor hands itself to PyroFileReader, which fills the private
 * record vectors through friendship and builds the meshes, or throws. Emitter lookup is a linear
 * search of the top-level definitions. Textures are made and released apart from loading, from the
 * image bytes that each shape frame keeps.
 */
#include "host/particles/PyroFile.h"

#include "host/particles/PyroException.h"
#include "host/particles/PyroFileReader.h"

namespace host::particles {

PyroFile::PyroFile(PyroFileInput& input, PyroDevice& device) {
    PyroFileReader(*this, input, device).Read();
}

PyroFile::~PyroFile() = default;

const PyroEmitterDefinition* PyroFile::FindEmitter(const std::string& name) const {
    for (const std::unique_ptr<PyroEmitterDefinition>& emitter : emitters_) {
        // When names repeat, the first emitter with the name is returned.
        if (emitter->name == name) {
            return emitter.get();
        }
    }
    return nullptr;
}

void PyroFile::CreateTextures(PyroDevice& device, PyroImageDecoder& decoder) {
    for (const std::unique_ptr<PyroShape>& shape : shapes_) {
        for (PyroShape::Frame& frame : shape->frames) {
            PyroDecodedImage image;
            if (!decoder.Decode(frame.image.data(), static_cast<uint32_t>(frame.image.size()), image)) {
                // A failed decode ends only this shape's frames: the later frames get no texture,
                // and the loop goes on with the next shape.
                break;
            }
            std::unique_ptr<PyroBitmap> bitmap;
            // The row pitch is width * 4 bytes, taken from the decoded image's width.
            if (device.CreateBitmap(bitmap, image.pixels.data(), image.width, image.height, image.width * 4) <
                    0 ||
                bitmap == nullptr) {
                throw PyroException("Can't create shape bitmap");
            }
            if (device.CreateTexture(frame.texture, *bitmap) < 0) {
                throw PyroException("Can't create shape texture");
            }
        }
    }
}

void PyroFile::ReleaseTextures() {
    for (const std::unique_ptr<PyroShape>& shape : shapes_) {
        for (PyroShape::Frame& frame : shape->frames) {
            // Only the textures go. The frame image bytes stay, so CreateTextures can make the
            // textures again.
            frame.texture.reset();
        }
    }
}

}  // namespace host::particles
