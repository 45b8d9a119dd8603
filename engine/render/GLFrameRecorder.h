#pragma once

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/render/GLDrawer.h"
#include "engine/render/GLViewport.h"

namespace kol::impl {

// A clear of the view's viewport (within its scissor), or of the whole drawable
// (the stripes beside a letterboxed viewport).
struct GLClearCommand {
    Color color;
    bool wholeDrawable = false;

    friend bool operator==(const GLClearCommand&, const GLClearCommand&) = default;
};

struct GLDrawCommand {
    GLDraw draw;
    // Where the draw's vertices start in the frame's vertices.
    size_t vertexOffset = 0;

    friend bool operator==(const GLDrawCommand&, const GLDrawCommand&) = default;
};

// One piece of a frame's work with the view it is done in.
struct GLFrameCommand {
    GLView view;
    std::variant<GLClearCommand, GLDrawCommand> work;

    friend bool operator==(const GLFrameCommand&, const GLFrameCommand&) = default;
};

// What a frame drew into the window: its commands in order and their vertices.
struct GLFrameRecord {
    std::vector<GLFrameCommand> commands;
    std::vector<uint8_t> vertices;

    friend bool operator==(const GLFrameRecord&, const GLFrameRecord&) = default;
};

// The window's frame kept as commands until its end, so that a frame which
// does what the frame the window shows did is neither drawn nor swapped. A
// frame is drawn whole whatever it holds while nothing is known of the shown
// frame and for the next two frames after a change of the window (Mesa takes a
// new size of the window's buffers at a swap, so the first frame after a
// resize may still be drawn into the old ones).
class GLFrameRecorder {
public:
    using CommandDrawer = std::function<void(const GLFrameCommand&, const uint8_t* vertices)>;

    static constexpr int kWholeFramesAfterChange = 2;

    void RecordClear(const GLView& view, const Color& color, bool wholeDrawable);
    void RecordDraw(const GLView& view, const GLDraw& draw, const uint8_t* vertices);

    // True when a command not drawn yet samples one of the textures.
    bool IsSampledByPending(const std::vector<GLuint>& names) const;
    // Draws the commands not drawn yet, in order.
    void DrawPending(const CommandDrawer& drawer);
    // Whether the frame must be drawn: part of it was drawn already, a whole frame
    // is owed, or it differs from the shown frame.
    bool MustDraw() const;
    // True when any command of the frame was drawn.
    bool IsDrawn() const { return drawnCommands_ > 0 || drawnEmpty_; }
    // Ends the frame at its present: a drawn frame becomes the shown one.
    void CompleteFrame();

    // The next frames are drawn whole, whatever they hold.
    void OweWholeFrames() { owedWholeFrames_ = kWholeFramesAfterChange; }
    // Forgets the frame under way and the shown one.
    void Reset();

private:
    GLFrameRecord frame_;
    size_t drawnCommands_ = 0;
    // A frame of no commands that was drawn all the same (it must be swapped).
    bool drawnEmpty_ = false;
    GLFrameRecord shown_;
    bool shownKnown_ = false;
    int owedWholeFrames_ = 0;
};

}  // namespace kol::impl
