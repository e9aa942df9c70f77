// Fuzz entry of the chart's value stream reader: arbitrary bytes are
// loaded into a chart holding a series; a stream that loads must save and
// load again to an equal chart, and a refused one must leave the chart as
// it was.
//
// The same entry serves the libFuzzer program (a clang build) and, in
// every build, the replay of the checked-in corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chart/model/tcchart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tchart::Chart chart;
    const int s = chart.addSeries(1);
    chart.series(s).addXY(1, 2, "a");
    const tchart::ChartValue before = chart.saveToStream(true);
    const tchart::ChartValue input{std::string(reinterpret_cast<const char*>(data), size)};
    if (!chart.loadFromStream(input)) {
        if (chart.saveToStream(true).bytes != before.bytes) std::abort();
        return 0;
    }
    tchart::Chart again;
    if (!again.loadFromStream(chart.saveToStream(true)) || !(again == chart)) std::abort();
    return 0;
}
