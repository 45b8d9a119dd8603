#pragma once

#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"

namespace kol {

// Decorates a screen after it is built (a frame, a header, a background);
// the screen keeps it and asks it again when its size changes.
class ScreenStyler : public RefCounter {
public:
    virtual void Apply(Screen& screen) = 0;
};

// Makes the stylers of one name, the name a screen description gives as its
// "Styler".
class ScreenStylerFactory : public RefCounter {
public:
    // Compared letter case included.
    virtual std::string GetName() const = 0;
    // A new styler for the screen that is being built; it may leave out empty.
    virtual void CreateStyler(Screen& screen, RefCounterPtr<ScreenStyler>& out) = 0;
};

// The styler factories that the game registers, one per name.
class ScreenStylerRegistry : public FrameworkSingleton {
public:
    static ScreenStylerRegistry* GetInstance() { return GetFrameworkSingleton<ScreenStylerRegistry>(); }

    // Appends the factory unless one of the same name is registered already:
    // the first registration of a name stays. Null is ignored.
    void Register(const RefCounterPtr<ScreenStylerFactory>& factory);
    // Drops the factory of the name (compared as Find compares), so that a
    // game that ends takes back what it registered; nothing when there is none.
    // Stylers already made keep working.
    void Unregister(const std::string& name);
    // The factory whose name equals the name exactly; null when there is none.
    RefCounterPtr<ScreenStylerFactory> Find(const std::string& name) const;

private:
    std::vector<RefCounterPtr<ScreenStylerFactory>> factories_;
};

}  // namespace kol
