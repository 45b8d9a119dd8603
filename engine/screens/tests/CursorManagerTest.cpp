/*
 * Tests SetCursorMode against a manager that accepts only a given set of cursor names and records
 * each SetCursor request, with " system" appended when the system flag is set. The table expects
 * Standard to ask only for "CursorStd", Animated to ask for "CursorAni", and Named to ask for the
 * given name. When Animated or Named is refused, the mode falls back to "CursorStd" with the same
 * flag. Request values outside the three ask for nothing. With no manager, none of the three
 * requests may reach a call.
 */
#include "engine/screens/CursorManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kol {
namespace {

// A manager that knows some cursors and records every request.
class RecordingCursorManager : public impl::CursorManagerImpl {
public:
    explicit RecordingCursorManager(std::set<std::string> known) : known_(std::move(known)) {}

    void SetCursorVisible(bool visible) override { visible_ = visible; }
    bool IsCursorVisible() const override { return visible_; }
    // A custom cursor counts as shown only while visible and after at least one SetCursor has
    // succeeded, because current starts empty.
    bool IsCustomCursorShown() const override { return visible_ && !current.empty(); }
    bool SetCursor(const std::string& name, bool systemCursor) override {
        // The request is recorded before the lookup, so refused names appear too and the table can
        // check the fallback order.
        requests.push_back(name + (systemCursor ? " system" : ""));
        // A refused name leaves current unchanged: after a refusal it still holds the last
        // accepted name, or stays empty.
        if (!known_.contains(name)) {
            return false;
        }
        current = name;
        return true;
    }

    std::vector<std::string> requests;
    std::string current;

private:
    std::set<std::string> known_;
    bool visible_ = true;
};

TEST(SetCursorMode, EachRequestEndsOnAKnownCursorOrTheStandardOne) {
    const std::set<std::string> full{"CursorStd", "CursorAni", "CursorHand"};
    const std::set<std::string> plain{"CursorStd"};
    // In "animated without one" only "CursorStd" is known, so "CursorAni" is refused and the
    // fallback carries the system flag: {"CursorAni system", "CursorStd system"}.
    const struct {
        const char* what;
        std::set<std::string> known;
        CursorRequest request;
        const char* name;
        bool systemCursor;
        std::vector<std::string> requests;
        std::string current;
    } cases[] = {
        {"standard", full, CursorRequest::Standard, "CursorHand", false, {"CursorStd"}, "CursorStd"},
        {"animated", full, CursorRequest::Animated, "", false, {"CursorAni"}, "CursorAni"},
        {"animated without one",
         plain,
         CursorRequest::Animated,
         "",
         true,
         {"CursorAni system", "CursorStd system"},
         "CursorStd"},
        {"named", full, CursorRequest::Named, "CursorHand", false, {"CursorHand"}, "CursorHand"},
        {"unknown name",
         full,
         CursorRequest::Named,
         "CursorSaw",
         false,
         {"CursorSaw", "CursorStd"},
         "CursorStd"},
        {"another request", full, static_cast<CursorRequest>(3), "CursorHand", false, {}, ""},
        {"a negative request", full, static_cast<CursorRequest>(-1), "CursorHand", false, {}, ""},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh manager, so requests and current start empty and the expected
        // lists cover exactly one SetCursorMode call.
        RecordingCursorManager manager(c.known);
        SetCursorMode(&manager, c.request, c.name, c.systemCursor);
        EXPECT_EQ(manager.requests, c.requests) << c.what;
        EXPECT_EQ(manager.current, c.current) << c.what;
    }
}

// Until the cursor screen registers, the context has no manager: every request
// must stop short of it (the sanitizers see a call through null).
TEST(SetCursorMode, WithoutAManagerNothingHappens) {
    for (const CursorRequest request :
         {CursorRequest::Standard, CursorRequest::Animated, CursorRequest::Named}) {
        EXPECT_NO_FATAL_FAILURE(SetCursorMode(nullptr, request, "CursorHand", false));
    }
}

}  // namespace
}  // namespace kol
