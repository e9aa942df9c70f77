// A big output in one run of the real client against the demo stand-in, as
// a user meets it: the queue offers the demo's output and one of many rows
// (MX_E2E_BIG_ROWS, default 30,000, by twelve columns); Continue in the
// Output Downloader downloads both and the big one ends in front in the
// output view's grid with every row: the first, a middle and the last data
// row show their codes, names and numbers, and the heading counts the rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bigoutput.h"
#include "client.h"

namespace bigoutput {

using e2e::StepLine;

int rows() {
    const char* v = std::getenv("MX_E2E_BIG_ROWS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 30000;
}

// Grid rows of the data rows checked: the sheet's row r is the grid's row
// r + 1 (the grid counts from 1), its column c the grid's c + 1.
std::vector<int> checkedrows() { return {2, 3, rows() / 2 + 1, rows() + 1}; }

std::string drive() {
    std::string d =
        "wait dialog \"Output Downloader\" 150\n"
        "wait rows 1001 2 \"Output Downloader\" 30\n"
        "mark \"continue\"\n"
        "click 1003 \"Output Downloader\"\n"
        "wait nodialog \"Output Downloader\" 120\n"
        "wait sheets 2 120\n"
        "mark \"shown\"\n"
        "cell 0 2\n";
    for (int r : checkedrows())
        for (int c = 0; c < e2e::kbigcols; ++c)
            d += "cell " + std::to_string(r + 1) + " " + std::to_string(c + 1) + "\n";
    d += "exit\npause 15000\nclose main\n";
    return d;
}

class BigOutput : public e2e::SharedRun<BigOutput> {
protected:
    static void SetUpTestSuite() {
        e2e::RunSpec spec;
        spec.name = "bigoutput";
        spec.responder =
            "dialog 332 \"\" -> show\n"
            "dialog 102 \"Merovanix Notification\" -> answer IDOK\n";
        spec.drive = drive();
        spec.limit = std::chrono::seconds(280);
        spec.prepare = [](const std::string& fixture) { return e2e::add_big_output(fixture, rows()); };
        start(spec);
    }
};

// The detail of the step with exactly these words ("" none; "failed ..."
// for a failed one).
std::string detail(const e2e::ClientRun& run, const std::string& words) {
    for (const StepLine& s : run.steps())
        if (s.words == words) return s.ok ? s.detail : "failed " + s.detail;
    return "";
}

// The text of a cell step's detail ("\"TEXT\" of RxC").
std::string celltext(const std::string& d) {
    const std::size_t end = d.rfind("\" of ");
    return d.rfind('"', 0) == 0 && end != std::string::npos ? d.substr(1, end - 1) : "(" + d + ")";
}

TEST_F(BigOutput, ContinueShowsEveryRowInFront) {
    for (const StepLine& s : run_->steps()) EXPECT_TRUE(s.ok) << s.words << ": " << s.detail;
    const std::string size = " of " + std::to_string(rows() + 2) + "x" + std::to_string(e2e::kbigcols);
    const std::string heading = detail(*run_, "cell 0 2");
    EXPECT_NE(heading.find(" = " + std::to_string(rows()) + "\""), std::string::npos) << heading;
    EXPECT_NE(heading.find(size), std::string::npos) << heading;
}

TEST_F(BigOutput, CellsShowWhatThePairHolds) {
    for (int r : checkedrows()) {
        const std::string at = "cell " + std::to_string(r + 1) + " ";
        EXPECT_EQ(celltext(detail(*run_, at + "1")), e2e::big_code(r)) << "row " << r;
        EXPECT_EQ(celltext(detail(*run_, at + "2")), e2e::big_company(r)) << "row " << r;
        for (int c = 2; c < e2e::kbigcols; ++c) {
            const std::string text = celltext(detail(*run_, at + std::to_string(c + 1)));
            char* end = nullptr;
            const double got = std::strtod(text.c_str(), &end);
            ASSERT_TRUE(end && *end == '\0' && end != text.c_str())
                << "row " << r << " column " << c << ": " << text;
            EXPECT_NEAR(got, e2e::big_number(r, c), 0.005) << "row " << r << " column " << c << ": " << text;
        }
    }
}

TEST_F(BigOutput, EveryStepDidItsWork) { EXPECT_EQ(run_->failed_steps(), ""); }

}  // namespace bigoutput
