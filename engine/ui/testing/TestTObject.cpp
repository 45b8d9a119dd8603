/*
 * A test T-object that counts its reloads, updates and draws, writes "<event>:<id>" into an
 * optional journal, and runs a hook after each update. Its placement anchors to the object itself,
 * and the copy constructor must point that anchor back at the copy.
 */
#include "engine/ui/testing/TestTObject.h"

#include "engine/ui/PlacementSettings.h"

namespace kol::testing {

TestTObject::TestTObject(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                         TParentObjectLink* parent, TObjectJournal* journal)
    : TObject(screen, settings, parent),
      journal_(journal),
      width_(settings->GetFloat("Width", 0.0f)),
      height_(settings->GetFloat("Height", 0.0f)) {
    ReadPlacementSettings(placement_, *settings);
    // The anchor provider is set after the placement is read, so that anchors resolve against this
    // object's own size.
    placement_.anchorProvider = this;
}

TestTObject::TestTObject(const TestTObject& other)
    : TObject(other),
      journal_(other.journal_),
      placement_(other.placement_),
      width_(other.width_),
      height_(other.height_) {
    // Without this line the copy would keep anchoring to the original and would follow it even
    // after that object is gone.
    placement_.anchorProvider = this;
}

void TestTObject::Record(const char* what) {
    if (journal_ != nullptr) {
        journal_->Record(std::string(what) + ":" + GetId());
    }
}

void TestTObject::Reload() {
    ++reloads_;
    Record("Reload");
}

RefCounterPtr<TObject> TestTObject::Clone() {
    // Unlike Copy, makes a new object from the settings, so its placement is read again.
    return MakeRef<TestTObject>(GetScreen(), GetSettings(), GetParentLink(), journal_);
}

RefCounterPtr<TestTObject> TestTObject::Copy() const {
    // The copy takes the placement and size, but its counters start at 0 and it has no onUpdate,
    // since the copy constructor leaves both to their defaults.
    return RefCounterPtr<TestTObject>(new TestTObject(*this));
}

void TestTObject::Update(float /*seconds*/) {
    ++updates_;
    Record("Update");
    if (onUpdate) {
        // Runs after the count and the journal entry, so the hook sees this update already
        // counted.
        onUpdate(*this);
    }
}

void TestTObject::Draw() {
    ++draws_;
    Record("Draw");
}

}  // namespace kol::testing
