/*
 * Release deletes names at once on the renderer's thread and otherwise appends them under the
 * lock; DeleteQueued, run on that thread, drains the queue through Release.
 */
#include "engine/render/GLTextureReleaseQueue.h"

#include <utility>

namespace kol::impl {

GLTextureReleaseQueue::GLTextureReleaseQueue(DeleteListener beforeDelete)
    : rendererThread_(std::this_thread::get_id()), beforeDelete_(std::move(beforeDelete)) {}

void GLTextureReleaseQueue::Release(const std::vector<GLuint>& names) {
    // Empty input skips both the listener and the OpenGL call.
    if (names.empty()) {
        return;
    }
    if (IsRendererThread()) {
        beforeDelete_(names);
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    queued_.insert(queued_.end(), names.begin(), names.end());
}

void GLTextureReleaseQueue::DeleteQueued() {
    if (!IsRendererThread()) {
        return;
    }
    std::vector<GLuint> names;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Swapping under the lock keeps other threads' Release calls short and lets the deletion
        // run unlocked; names queued meanwhile wait for the next DeleteQueued.
        names.swap(queued_);
    }
    Release(names);
}

}  // namespace kol::impl
