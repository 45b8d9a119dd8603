#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/ObjectPlacement.h"
#include "engine/ui/TObject.h"

namespace kol::testing {

// What the test T-objects did, in order: "Update:<id>", "Draw:<id>",
// "Reload:<id>".
class TObjectJournal {
public:
    void Record(const std::string& entry) { entries_.push_back(entry); }
    const std::vector<std::string>& GetEntries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

// A visible T-object of no particular kind: its placement comes from the
// placement keys, its size from "Width" and "Height", and it writes what
// happens to it into a journal (none: it writes nothing, for benchmarks).
class TestTObject : public TObject {
public:
    TestTObject(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
                TObjectJournal* journal);

    void Reload() override;
    RefCounterPtr<TObject> Clone() override;
    void Update(float seconds) override;
    void Draw() override;
    Graphic* GetGraphic() override { return nullptr; }

    // A copy made by the copy constructor.
    RefCounterPtr<TestTObject> Copy() const;
    const ObjectPlacement& GetPlacement() const { return placement_; }
    // The top-left corner for the object's size, with or without the anchor and translations.
    FloatPoint GetTopLeft(bool withAnchor) const {
        return placement_.GetTopLeft(width_, height_, withAnchor);
    }
    int GetReloadCount() const { return reloads_; }
    int GetUpdateCount() const { return updates_; }
    int GetDrawCount() const { return draws_; }

    // Run at each update after it is counted: what a test lets the object do
    // from inside the list's walk.
    std::function<void(TestTObject&)> onUpdate;

private:
    TestTObject(const TestTObject& other);

    void Record(const char* what);

    TObjectJournal* journal_;
    ObjectPlacement placement_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    int reloads_ = 0;
    int updates_ = 0;
    int draws_ = 0;
};

}  // namespace kol::testing
