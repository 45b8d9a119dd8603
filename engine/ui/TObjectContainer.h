#pragma once

namespace kol {

class TObjectList;

// A T-object that owns a T-object list of its own (a panel): lookups by id
// descend into it.
class TObjectContainer {
public:
    virtual TObjectList& GetChildList() const = 0;

protected:
    ~TObjectContainer() = default;
};

}  // namespace kol
