#pragma once
// Internal: the line reader's private fast path for the two file classes.
// It gives exactly what reading one byte at a time through the read slot
// would give, without a virtual call per byte.
#include <climits>

namespace cab {
class cbase;
constexpr int kNoFastPath = INT_MIN;
// readline's result for a cab::cfd or cab::cfh object (the exact classes,
// not derived ones, which may change read), or kNoFastPath.
int linefast(cbase* s, char* buf, int size, bool strip) noexcept;
}  // namespace cab
