// The form check of date expressions, the period test and month ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/cglob.h"
#include "tempdir.h"
#include "support/testkit.h"
#include "textutil/dlog.h"

namespace {

using mx::modal_kind;

// The error is the bare message, without the prefix and result code that the log line puts around
// it.
struct datecase {
    const char* text;
    int mode;
    const char* error;  // null: the text passes
};

// The mode decides about numbers that are no dates. "150" fails in mode 0 for being above 99,
// fails in mode 1 as a number that is no date, and passes in mode 2. "5" is small enough for mode
// 0 but needs a date beside it, so "5 + 20200101" passes and "5" alone does not. Letter ranges are
// not ordered like dates: "F - D" passes although it runs backwards, and "M - M" passes while "L -
// L" does not.
const datecase kcases[] = {
    // ranges of full dates, year-months and years
    {"20200101 - 20201231", 0, nullptr},
    {"20201231 - 20200101", 0, "Invalid date found. 'From date' should not be greater than 'To date'."},
    {"202102 - 202102", 1, nullptr},
    {"2019 - 2020", 1, nullptr},
    {"2020 - 2019", 1, "Invalid date found. 'From date' should not be greater than 'To date'."},
    {"2020.01.31 - 2020.12.31", 0, nullptr},
    {"202013 - 202101", 2, "Failed to get proper date from date[202013 - 202101]."},
    {"20200101 - 5", 0, "Failed to get proper date from date[20200101 - 5]."},
    {"- 2020", 0, "Failed to get proper date from date[- 2020]."},
    // letter ranges and open ends
    {"A - L", 0, nullptr},
    {"F - D", 0, nullptr},
    {"M - M", 0, nullptr},
    {"M - Q", 0, "Invalid date range found in date[M - Q]."},
    {"L - L", 0, "Invalid date range found in date[L - L]."},
    {"m - m", 0, "Invalid date range found in date[m - m]."},
    {"a - l", 0, "Invalid date range found in date[a - l]."},
    {"AB - L", 0, "Invalid input date[AB - L]."},
    {"20200101 - L", 0, nullptr},
    {"A - 20200101", 0, nullptr},
    {"20200101 - Q", 0, "Invalid date range found in date [20200101 - Q]."},
    {"Q - 20200101", 0, "Invalid date range found in date [Q - 20200101]."},
    // numbers by mode
    {"5", 0, "Invalid reference date."},
    {"5 + 20200101", 0, nullptr},
    {"20200101 + 5", 0, nullptr},
    {"A + 5", 0, nullptr},
    {"150", 0, "Invalid argument [150], non-date number should be between 0 to 99."},
    {"150", 1, "Invalid argument found, non-date number [150]"},
    {"5", 1, "Invalid argument found, non-date number [5]"},
    {"150", 2, nullptr},
    {"194512", 1, "Invalid argument found, non-date number [194512]"},
    {"\"x\"", 0, "Invalid argument [x] in date."},
    // operators
    {"> 2020 < 2021 == 2022", 0, "More than two comparison operator is not allowed."},
    {">= 2019 - 2020 <= 2021", 0, nullptr},
    {"2019 - 2020 > 2018 + 5", 0, nullptr},
    {"2019 - 2020 + 2021", 0, "Invalid operator found with range operator."},
    {"2019 - 2020 - 2021", 0, "Invalid range operator syntax."},
    {"2020 * 2021", 0, "Invalid date operator[*]."},
    {"(2020 , 2021)", 1, nullptr},
    // blanks
    {"   ", 0, "Empty input date for validation."},
    {"\r\n\t", 0, "Empty input date for validation."},
    {"\r\n\t 2020 - 2021 \t ", 0, nullptr},
};

struct DateChecks : ::testing::Test {
    std::unique_ptr<cglob> g = std::make_unique<cglob>();
};

TEST_F(DateChecks, TableQuietWithTheLoggedError) {
    mxtest::TempDir dir;
    const std::string log = dir.file("trace.log");
    for (const datecase& c : kcases) {
        // All cases log to one path, and a passing case demands that "checkdate()" is absent, so
        // no text of an earlier failing case may be left in the file.
        tu::dlog_reset();
        dlogctl(("+w" + log + "|t(l_oN)").c_str());
        // The last argument 1 keeps checkdate quiet: the error goes to the log and no box opens.
        const int rc = g->checkdate(c.text, c.mode, 1);
        // Logging is reset before the file is read, so the text is looked at after this case's
        // logging has ended.
        tu::dlog_reset();
        const std::string text = mxtest::TempDir::read(log);
        SCOPED_TRACE(std::string("[") + c.text + "] mode " + std::to_string(c.mode));
        if (!c.error) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(text.find("checkdate()"), std::string::npos) << text;
        } else {
            EXPECT_EQ(rc, -1);
            const std::string line = std::string("checkdate(): Error: ") + c.error + ", rc= -1";
            EXPECT_NE(text.find(line), std::string::npos) << text;
        }
    }
}

TEST_F(DateChecks, ShownInAnOkBoxUnlessQuiet) {
    // The responder expects one box and answers it with OK. Of the calls below just the first one
    // needs it: the second text is valid and the third call is quiet.
    mxtest::responder r(
        {{modal_kind::message_box, "", "Empty input date for validation.", mxtest::answer(IDOK)}});
    EXPECT_EQ(g->checkdate("  ", 0, 0), -1);
    EXPECT_EQ(g->checkdate("2020", 0, 0), 0);
    EXPECT_EQ(g->checkdate(nullptr, 0, 1), -1);
}

TEST_F(DateChecks, OverlongTextsAreRefused) {
    // Each round adds 7 characters to the first 4, so the loop stops after 2856 rounds at 19996
    // characters. That is within the length limit, so the refusal comes from the 2856 operators.
    std::string many = "2020";
    while (many.size() < 19990) many += " + 2020";
    EXPECT_EQ(g->checkdate(many.c_str(), 0, 1), -1) << "more than 2000 operators";
    // Digits at both ends leave nothing to trim, so all 20000 characters count, one more than
    // allowed, while the expression itself is a plain pair of years.
    std::string wide(20000, ' ');
    wide.replace(0, 4, "2020");
    wide.replace(19996, 4, "2021");
    EXPECT_EQ(g->checkdate(wide.c_str(), 0, 1), -1) << "over 19999 characters after trimming";
    // The counterpart: 60004 characters shrink to 4 by trimming, so the limit applies to the
    // trimmed text and not to the input.
    std::string padded = std::string(30000, ' ') + "2020" + std::string(30000, '\t');
    EXPECT_EQ(g->checkdate(padded.c_str(), 0, 1), 0);
}

TEST(DatePeriods, ValidPeriodsAndMonthEnds) {
    // The size of the number decides whether it is a year, a year-month or a full date, and each
    // form has its own bounds: 1946 to 2139, 194601 to 214011, 17530101 to 27401231. So 194512 is
    // refused although 19451231 as a full date would lie within its bounds. A bare year is valid
    // but has no month end, hence 1 and -1 for 1946. Leap years count: 202002 ends on 20200229,
    // 202102 on 20210228. The last row does not fit 32 bits and has to be refused, not cut down.
    const struct {
        long long n;
        int valid;
        int monthend;
    } cases[] = {
        {0, 0, -1},
        {-5, 0, -1},
        {1945, 0, -1},
        {1946, 1, -1},
        {2139, 1, -1},
        {2140, 0, -1},
        {194512, 0, -1},
        {194601, 1, 19460131},
        {214011, 1, 21401130},
        {214012, 0, -1},
        {202013, 0, -1},
        {202002, 1, 20200229},
        {202102, 1, 20210228},
        {20210215, 1, 20210228},
        {20200229, 1, 20200229},
        {20230229, 0, -1},
        {17530101, 1, 17530131},
        {27401231, 1, 27401231},
        {27410101, 0, -1},
        {123456789012LL, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cglob::isvalidperiod(c.n), c.valid) << c.n;
        EXPECT_EQ(cglob::monthend(c.n), c.monthend) << c.n;
    }
}

}  // namespace
