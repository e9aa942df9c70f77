#pragma once
// ctexg (expression grid of N columns): a cexg that holds its N column
// elements inside itself (constructed with their defaults; destroyed
// before the grid's own parts). The ready-made grids derive from its
// instances for 6 and 23 columns.
#include "query/qgrid/cexg.h"

template <int N>
class ctexg : public cexg {
public:
    // cexg only keeps the array's address while it is constructed.
    explicit ctexg(CWnd* owner) noexcept : cexg(owner, elements_, N) {}
    ~ctexg() override = default;

private:
    cexge elements_[N];
};
