#pragma once

#include <string>
#include <vector>

namespace kol {

// What the input allow-list asks of a T-object; the T-object base answers it.
class TObjectIdentity {
public:
    virtual ~TObjectIdentity() = default;

    // The object's identifier: the name of its settings element.
    virtual std::string GetId() const = 0;
    // True for a panel or a class derived from it.
    virtual bool IsPanel() const = 0;
};

// The holder of an allow-list (the screens' shared context) may let all input through.
class InputAllowListOwner {
public:
    virtual ~InputAllowListOwner() = default;

    virtual bool IsPassingAllInput() const = 0;
};

// While enabled, only the listed T-objects (and every panel) take input, so that a
// tutorial can point the player at one button.
struct InputAllowList {
    // Not owned; null when the list has no owner.
    const InputAllowListOwner* owner = nullptr;
    bool enabled = false;
    std::vector<std::string> names;
};

// True when the object is locked out of input by the list.
bool CheckTObjectAgainstExclusionList(const TObjectIdentity& object, const InputAllowList& list);

}  // namespace kol
