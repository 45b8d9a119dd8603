#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/resources/SettingsNode.h"

namespace Ombrion {

// The freeplay chooser's grid, from its layout's "Properties": the page of
// columns in view and the rows of a column ("PageSize"), the steps between
// thumbnails and between page bullets, the size of a board's tile on a
// thumbnail (each scaled to the graphics set), the slide times, the grey of
// the thumbnails outside the page, and the unlock animation's pace.
struct FreeplayLayout {
    int32_t columnsShown = 3;
    int32_t rowsPerColumn = 3;
    kol::FloatPoint thumbOffset{325.0f, 210.0f};
    kol::FloatPoint bulletOffset{18.0f, 12.0f};
    kol::FloatPoint tileSize{16.0f, 16.0f};
    float thumbsSlideTime = 1.0f;
    float pageSlideTime = 0.5f;
    float modulateColor = 0.5f;
    float unlockFrameRate = 8.0f;
    float unlockStartDelay = 0.2f;

    // Throws an error naming the key below the layout's path for a page size
    // below 1 or a thumbnail or bullet step of 0 or less, which would divide
    // by zero or lay the grid out endlessly.
    static FreeplayLayout Read(const kol::SettingsNode& properties, const std::string& layoutPath);
};

}  // namespace Ombrion
