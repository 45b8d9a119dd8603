#pragma once

#include <utility>

namespace kol::impl {

// Sets a flag for its lifetime and gives it back its previous value, so that
// the flag also holds through nested scopes.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), previous_(std::exchange(flag, true)) {}
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace kol::impl
