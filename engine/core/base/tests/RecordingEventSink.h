/*
 * Test doubles for event sources: TestSink has do-nothing handlers, TestSource opens the
 * EventSourceT constructors and GetSinks to tests, and RecordingSink writes each OnEvent as
 * "name:value" into a journal it borrows, which must outlive it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"

namespace kol::testing {

class TestSink {
public:
    virtual ~TestSink() = default;
    virtual void OnEvent(int) {}
    virtual void OnOther() {}
};

class TestSource : public EventSourceT<TestSink> {
public:
    using EventSourceT::EventSourceT;
    using EventSourceT::GetSinks;
};

// Records its calls in a shared journal and runs an optional action per call.
class RecordingSink : public TestSink {
public:
    RecordingSink(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void OnEvent(int value) override {
        journal_.push_back(name_ + ":" + std::to_string(value));
        // Runs after the entry is recorded, so a test can act from inside a notification.
        if (action) {
            action();
        }
    }
    std::function<void()> action;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

}  // namespace kol::testing
