#include "engine/ui/TObjectResourceKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/ui/TObjectRegistry.h"

namespace kol {
namespace {

// A misspelt type name would leave its keys unchecked without a word.
TEST(TObjectResourceKeys, NameOnlyRegisteredTypesAndEachKeyOnce) {
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const TObjectResourceKey& key : GetTObjectResourceKeys()) {
        EXPECT_NE(TObjectRegistry::GetInstance()->FindFactory(key.typeName), nullptr) << key.typeName;
        EXPECT_TRUE(seen.emplace(key.typeName, key.key, key.suffix).second) << key.typeName << " " << key.key;
    }
}

}  // namespace
}  // namespace kol
