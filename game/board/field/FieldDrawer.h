#pragma once

#include <array>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/CellDrawerTest.h"

namespace Ombrion {

// The cell drawers of one board in nine layers, drawn bottom up: 0 shared
// timers and helpers, 1 borders, 2 tiles, 3 glow, 4 balls, blocks and their
// moves, 5 chains, 6 last-tile drawers and tool markers (the lower pass,
// drawn with the board), 7 effects and tools, 8 the hint (the upper pass,
// drawn over the mode's panels). A drawer in a layer is held by that one
// reference.
class FieldDrawer : public kol::RefCounter {
public:
    static constexpr int kLayerCount = 9;
    static constexpr int kBorderLayer = 1;
    static constexpr int kTileLayer = 2;
    static constexpr int kFirstUpperLayer = 7;

    using Layer = std::vector<kol::RefCounterPtr<CellDrawer>>;

    FieldDrawer() = default;
    // Gives back the held cells of every drawer before the drawers go.
    ~FieldDrawer() override;
    FieldDrawer(const FieldDrawer&) = delete;
    FieldDrawer& operator=(const FieldDrawer&) = delete;

    // Appends the drawer to the layer. Throws the invalid-argument error for
    // a layer outside 0 to 8 or a null drawer.
    void Add(const kol::RefCounterPtr<CellDrawer>& drawer, int layer);
    // Puts the drawer first in the layer, drawn under the others; refused as Add.
    void AddToFront(const kol::RefCounterPtr<CellDrawer>& drawer, int layer);
    // Advances the layers 0 to 8 in order, each in list order; a drawer that
    // finishes is taken out, gives back its cells and is let go. A drawer
    // appended meanwhile is updated in the same pass once the walk reaches it;
    // one put before the drawer being updated waits for the next frame.
    void Update(float dt);
    void DrawLower() const;
    void DrawUpper() const;
    // Layer 1 by border rotation, layer 2 by tile level (drawers without the
    // key after those with it), then AfterSort on every drawer.
    void Sort();
    // Stops every drawer; only idle effects end, other drawers run on.
    void StopAll();

    // Takes the first occurrence out of the first layer that holds it.
    void Remove(const CellDrawer& drawer);
    // Moves a drawer of layer 2 to its end, over the other tiles.
    void MoveTileToTop(const CellDrawer& drawer);
    // Appends the drawers of the layer that pass the test, in layer order.
    void CollectIf(std::vector<kol::RefCounterPtr<CellDrawer>>& out, int layer,
                   const CellDrawerTest& test) const;

    // Throws the invalid-argument error for a layer outside 0 to 8.
    const Layer& GetLayer(int layer) const;

private:
    void DrawLayers(int first, int end) const;
    std::array<Layer, kLayerCount> layers_;
};

}  // namespace Ombrion
