/*
 * Records clears and draws into the current frame, with a copy of each draw's vertices.
 * DrawPending draws only what is not drawn yet, so commands recorded after a partial draw are
 * drawn by the next call. At the frame's end a drawn frame becomes the shown record, and MustDraw
 * compares a whole new frame with it.
 */
#include "engine/render/GLFrameRecorder.h"

#include <algorithm>
#include <utility>

namespace kol::impl {

void GLFrameRecorder::RecordClear(const GLView& view, const Color& color, bool wholeDrawable) {
    frame_.commands.push_back({view, GLClearCommand{color, wholeDrawable}});
}

void GLFrameRecorder::RecordDraw(const GLView& view, const GLDraw& draw, const uint8_t* vertices) {
    const size_t offset = frame_.vertices.size();
    // A draw of 4 vertices of 24 bytes appends 96 bytes; its offset is the buffer's size before
    // the append.
    const size_t bytes = static_cast<size_t>(draw.vertexCount) * static_cast<size_t>(draw.vertexSize);
    frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + bytes);
    frame_.commands.push_back({view, GLDrawCommand{draw, offset}});
}

bool GLFrameRecorder::IsSampledByPending(const std::vector<GLuint>& names) const {
    const auto samples = [&](const GLTextureUse& texture) {
        return texture.target != 0 && std::find(names.begin(), names.end(), texture.name) != names.end();
    };
    // Only commands past drawnCommands_ are checked, because drawn ones have already sampled their
    // textures.
    return std::any_of(frame_.commands.begin() + static_cast<std::ptrdiff_t>(drawnCommands_),
                       frame_.commands.end(), [&](const GLFrameCommand& command) {
                           const auto* draw = std::get_if<GLDrawCommand>(&command.work);
                           return draw != nullptr &&
                                  (samples(draw->draw.texture0) || samples(draw->draw.texture1));
                       });
}

void GLFrameRecorder::DrawPending(const CommandDrawer& drawer) {
    // Marks a frame with no commands as drawn, so IsDrawn holds and CompleteFrame makes the empty
    // frame the shown one.
    drawnEmpty_ = frame_.commands.empty();
    for (; drawnCommands_ < frame_.commands.size(); ++drawnCommands_) {
        const GLFrameCommand& command = frame_.commands[drawnCommands_];
        const uint8_t* vertices = frame_.vertices.data();
        if (const auto* draw = std::get_if<GLDrawCommand>(&command.work)) {
            vertices += draw->vertexOffset;
        }
        drawer(command, vertices);
    }
}

bool GLFrameRecorder::MustDraw() const {
    return IsDrawn() || owedWholeFrames_ > 0 || !shownKnown_ || frame_ != shown_;
}

void GLFrameRecorder::CompleteFrame() {
    if (IsDrawn()) {
        // A swap, not a copy: the old shown record's buffers are then cleared and reused for the
        // next frame.
        std::swap(frame_, shown_);
        shownKnown_ = true;
        owedWholeFrames_ = std::max(0, owedWholeFrames_ - 1);
    }
    frame_.commands.clear();
    frame_.vertices.clear();
    drawnCommands_ = 0;
    drawnEmpty_ = false;
}

void GLFrameRecorder::Reset() {
    frame_ = {};
    shown_ = {};
    drawnCommands_ = 0;
    drawnEmpty_ = false;
    shownKnown_ = false;
}

}  // namespace kol::impl
