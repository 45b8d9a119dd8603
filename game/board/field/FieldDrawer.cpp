#include "game/board/field/FieldDrawer.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/Exception.h"
#include "game/board/field/LayerSortKeys.h"

namespace Ombrion {

namespace {

bool IsLayer(int layer) {
    return layer >= 0 && layer < FieldDrawer::kLayerCount;
}

constexpr size_t kNotInLayer = static_cast<size_t>(-1);

// Where the drawer stands in the layer, looking first where the walk left it:
// its own update may have moved it or put drawers before it.
size_t FindDrawer(const FieldDrawer::Layer& layer, size_t expectedIndex, const CellDrawer* drawer) {
    if (expectedIndex < layer.size() && layer[expectedIndex].Get() == drawer) {
        return expectedIndex;
    }
    const auto found =
        std::find_if(layer.begin(), layer.end(),
                     [&](const kol::RefCounterPtr<CellDrawer>& held) { return held.Get() == drawer; });
    return found == layer.end() ? kNotInLayer : static_cast<size_t>(found - layer.begin());
}

// Puts the drawers that have a key first, ordered by it, the others after them.
template <typename Key, typename ReadKey>
void SortByKey(FieldDrawer::Layer& layer, ReadKey readKey) {
    std::stable_sort(layer.begin(), layer.end(),
                     [&](const kol::RefCounterPtr<CellDrawer>& a, const kol::RefCounterPtr<CellDrawer>& b) {
                         const Key* keyA = dynamic_cast<const Key*>(a.Get());
                         const Key* keyB = dynamic_cast<const Key*>(b.Get());
                         if (keyA == nullptr || keyB == nullptr) {
                             return keyA != nullptr && keyB == nullptr;
                         }
                         return readKey(*keyA) < readKey(*keyB);
                     });
}

}  // namespace

FieldDrawer::~FieldDrawer() {
    // A release may place a joker whose listeners add drawers to this field
    // drawer: the layers are emptied before the holds go back, and again
    // until nothing is left.
    bool anyLeft = true;
    while (anyLeft) {
        std::array<Layer, kLayerCount> going;
        going.swap(layers_);
        anyLeft = false;
        for (Layer& layer : going) {
            for (const kol::RefCounterPtr<CellDrawer>& drawer : layer) {
                drawer->ReleaseHeldCells();
            }
        }
        for (const Layer& layer : layers_) {
            anyLeft = anyLeft || !layer.empty();
        }
    }
}

void FieldDrawer::Add(const kol::RefCounterPtr<CellDrawer>& drawer, int layer) {
    if (!drawer || !IsLayer(layer)) {
        kol::ThrowInvalidArgument("FieldDrawer::Add");
    }
    layers_[static_cast<size_t>(layer)].push_back(drawer);
}

void FieldDrawer::AddToFront(const kol::RefCounterPtr<CellDrawer>& drawer, int layer) {
    if (!drawer || !IsLayer(layer)) {
        kol::ThrowInvalidArgument("FieldDrawer::AddToFront");
    }
    Layer& drawers = layers_[static_cast<size_t>(layer)];
    drawers.insert(drawers.begin(), drawer);
}

// The walk goes on after the drawer just updated, wherever it stands now, so
// that drawers put before it meanwhile wait for the next frame and no drawer
// is updated twice.
void FieldDrawer::Update(float dt) {
    for (Layer& layer : layers_) {
        size_t index = 0;
        while (index < layer.size()) {
            const kol::RefCounterPtr<CellDrawer> drawer = layer[index];
            const bool running = drawer->Update(dt);
            const size_t now = FindDrawer(layer, index, drawer.Get());
            if (now == kNotInLayer) {
                // It took itself out: the next drawer has moved into its place.
                if (!running) {
                    drawer->ReleaseHeldCells();
                }
                continue;
            }
            index = now;
            if (running) {
                ++index;
                continue;
            }
            layer.erase(layer.begin() + static_cast<std::ptrdiff_t>(index));
            drawer->ReleaseHeldCells();
        }
    }
}

void FieldDrawer::DrawLower() const {
    DrawLayers(0, kFirstUpperLayer);
}

void FieldDrawer::DrawUpper() const {
    DrawLayers(kFirstUpperLayer, kLayerCount);
}

void FieldDrawer::DrawLayers(int first, int end) const {
    for (int layer = first; layer < end; ++layer) {
        for (const kol::RefCounterPtr<CellDrawer>& drawer : layers_[static_cast<size_t>(layer)]) {
            drawer->Draw();
        }
    }
}

void FieldDrawer::Sort() {
    SortByKey<BorderSortKey>(layers_[kBorderLayer],
                             [](const BorderSortKey& key) { return key.GetBorderRotation(); });
    SortByKey<TileSortKey>(layers_[kTileLayer], [](const TileSortKey& key) { return key.GetTileLevel(); });
    for (const Layer& layer : layers_) {
        const Layer sorted = layer;
        for (const kol::RefCounterPtr<CellDrawer>& drawer : sorted) {
            drawer->AfterSort();
        }
    }
}

void FieldDrawer::StopAll() {
    // Giving back a hold may place a joker, whose listeners add drawers: the
    // drawers to stop are the ones there when the call began.
    const std::array<Layer, kLayerCount> stopped = layers_;
    for (const Layer& layer : stopped) {
        for (const kol::RefCounterPtr<CellDrawer>& drawer : layer) {
            drawer->Stop();
        }
    }
}

void FieldDrawer::Remove(const CellDrawer& drawer) {
    for (Layer& layer : layers_) {
        const auto found =
            std::find_if(layer.begin(), layer.end(),
                         [&](const kol::RefCounterPtr<CellDrawer>& held) { return held.Get() == &drawer; });
        if (found != layer.end()) {
            layer.erase(found);
            return;
        }
    }
}

void FieldDrawer::MoveTileToTop(const CellDrawer& drawer) {
    Layer& tiles = layers_[kTileLayer];
    const auto found =
        std::find_if(tiles.begin(), tiles.end(),
                     [&](const kol::RefCounterPtr<CellDrawer>& held) { return held.Get() == &drawer; });
    if (found == tiles.end()) {
        return;
    }
    std::rotate(found, found + 1, tiles.end());
}

void FieldDrawer::CollectIf(std::vector<kol::RefCounterPtr<CellDrawer>>& out, int layer,
                            const CellDrawerTest& test) const {
    for (const kol::RefCounterPtr<CellDrawer>& drawer : GetLayer(layer)) {
        if (drawer && test.Test(*drawer)) {
            out.push_back(drawer);
        }
    }
}

const FieldDrawer::Layer& FieldDrawer::GetLayer(int layer) const {
    if (!IsLayer(layer)) {
        kol::ThrowInvalidArgument("FieldDrawer::GetLayer");
    }
    return layers_[static_cast<size_t>(layer)];
}

}  // namespace Ombrion
