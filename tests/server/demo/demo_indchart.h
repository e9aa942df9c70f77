#pragma once
// democompute: the indicator chart of the chart plotter, answered from the
// demo database. The plotter uploads one command, "IndicatorChart
// -iszant{1} -rptfile{keyfig}-cocode{123} -gfreq{Y} -gtitle{Key Figures}
// -gval{0} -gstop{0} -gdate{10} -seriesdata{@label|code|name|plot type|
// info|key|info shown@...} -currency{Rs. Crore} -exchange{BSE}
// -isannualise{0}", and draws the report code of the answer: one series a
// series record whose code (else name) is an indicator of the statements
// (democompute::findstatementind; "None" leaves the slot empty), its
// points the company's figures at the period ends as dates, money in the
// currency asked for (Rs. Crore or Rs. Million, as the reports).
//
// The periods: "-gdate{n}" the last n of "-gfreq{Y}" (years) or
// "-gfreq{Q}" (quarters), which every series' indicator must be of;
// "-gdate{a-b}" (no frequency) the period ends from a to b (yyyy, yyyymm
// or yyyymmdd each) of each indicator's own kind. Nothing throws; a
// command the demo cannot draw (another verb, no company or one the demo
// lacks, no series, an indicator it does not know, a range or frequency
// it does not read, no period in the range) gets the reason.
#include <string>

namespace democompute {

// The report code of the chart, or why not.
struct indchart {
    bool ok = false;
    std::string code;   // report code lines, LF ended
    std::string error;  // why not (ok false)
};

indchart indicatorchart(const std::string& command);

}  // namespace democompute
