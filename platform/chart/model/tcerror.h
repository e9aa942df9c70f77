#pragma once
// tchart::ChartError: the one exception of the platform layer. The chart
// model's accessors throw it for a bad index or an unknown code; the
// chart window catches it at the edge of every Qt event handler, writes a
// log line and goes on, so it never leaves the window layer.
#include <stdexcept>
#include <string>

namespace tchart {

class ChartError : public std::runtime_error {
public:
    explicit ChartError(const std::string& what) : std::runtime_error(what) {}
};

// Throws ChartError("<what> <index> out of range 0..<count-1>") unless
// 0 <= index < count.
void check_index(const char* what, int index, int count);

}  // namespace tchart
