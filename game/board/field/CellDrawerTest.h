#pragma once

namespace Ombrion {

class CellDrawer;

// A choice of drawers, for collecting the drawers of a layer.
class CellDrawerTest {
public:
    virtual ~CellDrawerTest() = default;
    virtual bool Test(const CellDrawer& drawer) const = 0;
};

class CellDrawerTestAll : public CellDrawerTest {
public:
    bool Test(const CellDrawer& /*drawer*/) const override { return true; }
};

}  // namespace Ombrion
