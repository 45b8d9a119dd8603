#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace kol::testing {

// Sets or unsets environment variables for one test and puts the old values
// back when it goes.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() { Restore(); }

    // Null unsets the variable.
    void Set(const std::string& name, const char* value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        Apply(name, value);
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        Set(name, value ? value->c_str() : nullptr);
    }

    // Puts the old values back now.
    void Restore() {
        for (const auto& [name, value] : saved_) {
            Apply(name, value ? value->c_str() : nullptr);
        }
        saved_.clear();
    }

private:
    static void Apply(const std::string& name, const char* value) {
        if (value == nullptr) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value, 1);
        }
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace kol::testing
