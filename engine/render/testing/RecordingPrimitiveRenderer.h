#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol::testing {

// A vertex buffer in main memory whose draws go into the recording renderer's
// list of draws, with copies of their vertices, indices and state.
class RecordingPrimitiveRenderer : public PrimitiveRenderer {
public:
    RecordingPrimitiveRenderer(RecordingRenderer& renderer, int capacity, int vertexSize, int formatFlags);

    int GetColorOrder() const override { return colorOrder_; }
    // Null for a range outside the buffer.
    uint8_t* LockVertices(int first, int count, bool keep) override;
    void UnlockVertices() override { locked_ = false; }

    const std::vector<RecordedLock>& GetLocks() const { return locks_; }
    void ClearLocks() { locks_.clear(); }
    bool IsLocked() const { return locked_; }

protected:
    void DrawDevicePrimitives(int first, int count, const PrimitiveState& state) override;

private:
    RecordingRenderer& recorder_;
    int colorOrder_;
    std::vector<uint8_t> buffer_;
    // The indices of a draw of the whole buffer; a draw records its beginning.
    std::vector<uint16_t> quadIndices_;
    std::vector<RecordedLock> locks_;
    bool locked_ = false;
};

}  // namespace kol::testing
