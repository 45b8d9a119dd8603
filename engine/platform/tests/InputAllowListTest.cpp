/*
 * Checks two input gates. The first test runs CheckTObjectAgainstExclusionList over rows of object
 * id, panel flag, list-enabled flag and owner pass-all flag against a list naming "Menu" and
 * "Close"; the expected value is true when the object is locked out. The fake owner's passAll
 * field is rewritten at the start of each row, before that row's list is built, so each row sees
 * its own owner state. The second test wires a source through a relay to a counting sink. It shows
 * that once the relay's filter refuses input, neither begin nor hit-test events reach the sink.
 */
#include <gtest/gtest.h>

#include "engine/platform/InputAllowList.h"
#include "engine/platform/TouchInputEventSource.h"

namespace kol {
namespace {

// Gives the allow-list check a fixed id and panel flag, both set at construction.
class FakeObject : public TObjectIdentity {
public:
    FakeObject(std::string id, bool panel) : id_(std::move(id)), panel_(panel) {}
    std::string GetId() const override { return id_; }
    bool IsPanel() const override { return panel_; }

private:
    std::string id_;
    bool panel_;
};

// Owner whose pass-all answer the test switches through the public field.
class FakeOwner : public InputAllowListOwner {
public:
    bool IsPassingAllInput() const override { return passAll; }
    bool passAll = false;
};

TEST(InputAllowList, OnlyListedObjectsAndPanelsTakeInputWhileTheListIsOn) {
    FakeOwner owner;
    struct Case {
        const char* id;
        bool panel;
        bool enabled;
        bool passAll;
        bool lockedOut;
    };
    const Case cases[] = {
        {"Menu", false, true, false, false},   // listed
        {"Play", false, true, false, true},    // not listed
        {"menu", false, true, false, true},    // names compare exactly
        {"Board", true, true, false, false},   // panels never locked out
        {"Play", false, false, false, false},  // the list is off
        {"Play", false, true, true, false},    // the owner lets everything through
    };
    for (const Case& item : cases) {
        owner.passAll = item.passAll;
        // The list is rebuilt for each row because its owner, enabled flag and names are given
        // only at construction; the names stay fixed, so rows differ only in their Case fields.
        const InputAllowList list{&owner, item.enabled, {"Menu", "Close"}};
        EXPECT_EQ(CheckTObjectAgainstExclusionList(FakeObject(item.id, item.panel), list), item.lockedOut)
            << item.id << " panel " << item.panel << " enabled " << item.enabled << " pass all "
            << item.passAll;
    }
    // With no owner and the list on, even an empty name list locks out a non-panel object, so a
    // null owner does not let everything through.
    const InputAllowList ownerless{nullptr, true, {}};
    EXPECT_TRUE(CheckTObjectAgainstExclusionList(FakeObject("Play", false), ownerless));
}

// Counts the touch events that reach it.
class TouchCounter : public TouchInputEventSink {
public:
    void OnTouchBegin(TouchInputEventSource* /*sender*/, const TouchList& touches) override {
        begun += static_cast<int>(touches.size());
    }
    // Claims every hit test it receives, so a hit name on the caller's event proves the event
    // reached this sink.
    void OnTouchHitTest(TouchInputEventSource* /*sender*/, TouchInputEvent& touch) override {
        touch.ClaimHit({1, 0, 0}, "Slider", "TSlider");
    }
    int begun = 0;
};

class LockedOut : public TouchInputEventFilter {
public:
    bool IsInputAccepted() const override { return false; }
};

TEST(TouchInput, InjectedTouchesPassARelayUnlessItsFilterRefusesThem) {
    TouchInputEventSource source;
    TouchInputEventRelay relay;
    TouchCounter counter;
    source.AddSink(&relay);
    relay.AddSink(&counter);
    TouchInputEvent touch;
    touch.touchId = 7;
    // The begin event carries two touches, so a count of 2 after one Fire shows the relay passes
    // the whole list on.
    source.Fire(&TouchInputEventSink::OnTouchBegin, &source, TouchList{touch, touch});
    source.Fire(&TouchInputEventSink::OnTouchHitTest, &source, touch);
    EXPECT_EQ(counter.begun, 2);
    EXPECT_EQ(touch.hitName, "Slider");

    // A fresh unclaimed event is used after the refusing filter is set, so an empty hit name can
    // only mean the hit test was not relayed; touch already holds the earlier claim.
    LockedOut filter;
    relay.SetFilter(&filter);
    TouchInputEvent unclaimed;
    source.Fire(&TouchInputEventSink::OnTouchBegin, &source, TouchList{touch});
    source.Fire(&TouchInputEventSink::OnTouchHitTest, &source, unclaimed);
    EXPECT_EQ(counter.begun, 2);
    EXPECT_EQ(unclaimed.hitName, "");
    source.RemoveSink(&relay);
}

}  // namespace
}  // namespace kol
