#pragma once

#include <GL/glew.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kol::impl {

// Deletes the OpenGL textures of one renderer on the renderer's thread, the
// thread that made it and has its main context current. A texture let go of on
// another thread, which may hold no context at all, leaves its names here until
// the renderer's thread deletes them.
class GLTextureReleaseQueue {
public:
    using DeleteListener = std::function<void(const std::vector<GLuint>& names)>;

    // The calling thread becomes the renderer's thread. The listener hears of
    // names on the renderer's thread just before they are deleted.
    explicit GLTextureReleaseQueue(DeleteListener beforeDelete);
    GLTextureReleaseQueue(const GLTextureReleaseQueue&) = delete;
    GLTextureReleaseQueue& operator=(const GLTextureReleaseQueue&) = delete;

    // Deletes the names at once on the renderer's thread, else queues them.
    void Release(const std::vector<GLuint>& names);
    // On the renderer's thread deletes the queued names; elsewhere does nothing.
    void DeleteQueued();

    bool IsRendererThread() const { return std::this_thread::get_id() == rendererThread_; }

private:
    const std::thread::id rendererThread_;
    const DeleteListener beforeDelete_;
    std::mutex lock_;
    std::vector<GLuint> queued_;
};

}  // namespace kol::impl
