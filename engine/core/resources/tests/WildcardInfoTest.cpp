#include "engine/core/resources/WildcardInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kol {
namespace {

// Answers the spans of a table and remembers every span it was offered.
class TableWildcards : public WildcardInfo {
public:
    explicit TableWildcards(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {}

    bool Expand(const std::string& wildcard, std::string& out) const override {
        offered.push_back(wildcard);
        const auto found = answers_.find(wildcard);
        if (found == answers_.end()) {
            return false;
        }
        out = found->second;
        return true;
    }

    mutable std::vector<std::string> offered;

private:
    std::map<std::string, std::string> answers_;
};

TEST(ExpandMacros, ReplacesAnsweredSpansAndSkipsTheOthers) {
    const TableWildcards wildcards({{"{lng}", "_de"}, {"{os}", "_Windows"}, {"{empty}", ""}});
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"xml/text{lng}.xml", "xml/text_de.xml"},
        {"{os}/{lng}{lng}", "_Windows/_de_de"},
        {"a{unknown}b{lng}", "a{unknown}b_de"},
        {"a{empty}b", "ab"},
        // An unanswered "{" is skipped by one character, so a span inside it is still found.
        {"{x{lng}}", "{x_de}"},
        // Without a closing brace the scan ends.
        {"{lng", "{lng"},
        {"{lng}{", "_de{"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        ExpandMacros(text, wildcards);
        EXPECT_EQ(text, c.expanded) << c.text;
    }
}

TEST(ExpandMacros, InsertedTextIsNotScannedAgain) {
    const TableWildcards wildcards({{"{a}", "{b}"}, {"{b}", "B"}});
    std::string text = "{a}-{b}";
    ExpandMacros(text, wildcards);
    EXPECT_EQ(text, "{b}-B");
    EXPECT_EQ(wildcards.offered, (std::vector<std::string>{"{a}", "{b}"}));
}

}  // namespace
}  // namespace kol
