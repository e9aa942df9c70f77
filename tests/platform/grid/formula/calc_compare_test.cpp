// The formula engine against LibreOffice Calc: one table of formulas over a
// small data block, evaluated by the engine and by Calc from an .xlsx whose
// cached results are a deliberately wrong 999 (recalculated on load by a
// private profile set to always recalculate OOXML files).
#include <sys/stat.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "grid/formula/gxformula.h"
#include "office_fixture.h"
#include "tempdir.h"

namespace {

// The data block: A1:A8 2 4 4 4 5 5 7 9, B1:B8 1 2 3 4 -2 0 0 (blank),
// C1:C8 -3 0 0 "abc" (blank) 2.5 -1 0.5, D1:D2 "Hello" "hello".
struct DataCell {
    // The engine counts rows and columns from 1, so the test adds 1 to both when it fills the
    // engine; the workbook writer takes them as they are.
    int row, col;  // 0-based
    const char* text;
    double num;
    // Chooses which of the two fields above counts: `text` is null in the number rows and `num` is
    // a filler 0 in the text rows.
    bool istext;
};
// Blank cells have no entry, so B8 and C5 are written to neither side and stay really empty
// instead of holding an empty text or a 0.
const DataCell kData[] = {
    {0, 0, nullptr, 2, false},   {1, 0, nullptr, 4, false},   {2, 0, nullptr, 4, false},
    {3, 0, nullptr, 4, false},   {4, 0, nullptr, 5, false},   {5, 0, nullptr, 5, false},
    {6, 0, nullptr, 7, false},   {7, 0, nullptr, 9, false},   {0, 1, nullptr, 1, false},
    {1, 1, nullptr, 2, false},   {2, 1, nullptr, 3, false},   {3, 1, nullptr, 4, false},
    {4, 1, nullptr, -2, false},  {5, 1, nullptr, 0, false},   {6, 1, nullptr, 0, false},
    {0, 2, nullptr, -3, false},  {1, 2, nullptr, 0, false},   {2, 2, nullptr, 0, false},
    {3, 2, "abc", 0, true},      {5, 2, nullptr, 2.5, false}, {6, 2, nullptr, -1, false},
    {7, 2, nullptr, 0.5, false}, {0, 3, "Hello", 0, true},    {1, 3, "hello", 0, true},
};

// Our spelling; Calc reads AVG as AVERAGE, STD as STDEV and STDP as STDEVP.
const char* const kFormulas[] = {
    "=1+2*3",
    "=(1+2)*3",
    "=-2^2",
    "=2^3^2",
    "=2-3-4",
    "=8/4/2",
    "= 1.5 + .5",
    "=1e3",
    "=0.1+0.2",
    "=1/3",
    "=\"a\"&\"b\"&1.5",
    "=1+2&3",
    "=1<2",
    "=2<=1",
    "=\"abc\"=\"ABC\"",
    "=1<\"a\"",
    "=\"b\">\"A\"",
    "=D1=D2",
    "=1<>1",
    "=a1+$A$2+A$3+$a4",
    "=E1+1",
    "=C1*B1-A8/4",
    "=SUM(A1:A8)",
    "=SUM(A1:A4, B1:B4, 5)",
    "=AVG(A1:A8)",
    "=AVG(B1:B8)",
    "=AVG(C1:C8)",
    "=COUNT(C1:C8)",
    "=COUNT(A1:D8)",
    "=STD(A1:A8)",
    "=STD(C1:C8)",
    "=STDP(A1:A8)",
    "=STDP(B1:B8)",
    "=VAR(A1:A8)",
    "=VAR(B1:C8)",
    "=VARP(A1:A8)",
    "=VARP(C1:C8)",
    "=MEDIAN(B1:B4)",
    "=MEDIAN(A1:A7)",
    "=MEDIAN(B1:B8)",
    "=MEDIAN(C1:C8)",
    "=QUARTILE(B1:B4, 1)",
    "=QUARTILE(A1:A8, 3)",
    "=QUARTILE(C1:C8, 2)",
    "=QUARTILE(B1:B8, 0)",
    "=PERCENTILE(B1:B4, 0.1)",
    "=PERCENTILE(A1:A8, 0.9)",
    "=PERCENTILE(C1:C8, 0.33)",
    "=MIN(C1:C8)",
    "=MAX(C1:C8)",
    "=MIN(B1:B8)",
    "=PRODUCT(B1:B4)",
    "=PRODUCT(A1:A3, C6)",
    "=SUM(C1:C8)",
    "=ABS(-2.5)",
    "=ROUND(2.5, 0)",
    "=ROUND(-2.5, 0)",
    "=ROUND(1.2345, 2)",
    "=ROUND(1250, -2)",
    "=ROUND(-0.125, 2)",
    "=INT(-1.5)",
    "=INT(2.7)",
    "=SQRT(16)",
    "=POWER(2, 10)",
    "=POWER(2, 0.5)",
    "=EXP(1)",
    "=LN(10)",
    "=LOG10(1000)",
    "=IF(1>2, \"yes\", \"no\")",
    "=IF(A1>1, A2, A3)",
    "=AND(1, B1:B4)",
    "=AND(1, 0)",
    "=OR(0, C2:C3)",
    "=OR(B5:B7)",
    "=NOT(0)",
    "=NOT(A1)",
    "=SUM(D1:D2)",
    "=1/0",
    "=AVG(E1:E9)",
    "=STD(5)",
    "=SQRT(-1)",
    "=LN(0)",
    "=LOG10(-5)",
    "=QUARTILE(B1:B4, 5)",
    "=PERCENTILE(B1:B4, 1.5)",
    "=1+\"x\"",
    "=C4*2",
    "=A1:A3+1",
    "=NOSUCH(1)",
    "=SUM(1, 1/0)",
    "=MAX(A1:A8)-MIN(A1:A8)",
    "=SUM(A1:A8)/COUNT(A1:A8)",
    "=ROUND(STDP(A1:A8)*1000, 0)",
    "=IF(AND(A1>1, B1<2), SUM(B1:B3), 0)",
};

// Rewrites by plain text search. The bracket is part of each name, so "STD(" cannot match inside
// "STDP(" and the order of the pairs does not matter: "=ROUND(STDP(A1:A8)*1000, 0)" becomes
// "=ROUND(STDEVP(A1:A8)*1000, 0)".
std::string calcname(std::string f) {
    for (const auto& [ours, theirs] : {std::pair<const char*, const char*>{"AVG(", "AVERAGE("},
                                       {"STD(", "STDEV("},
                                       {"STDP(", "STDEVP("}}) {
        for (size_t p = f.find(ours); p != std::string::npos; p = f.find(ours, p + 1)) {
            // A letter just before the match means it is only the tail of a longer function name,
            // which has to stay as it is.
            if (p > 0 && std::isalpha(static_cast<unsigned char>(f[p - 1]))) continue;
            f.replace(p, std::strlen(ours), theirs);
        }
    }
    return f;
}

// Calc's error texts by our kinds ("Err:502", an invalid argument, is our
// "#NUM!").
std::string errkind(const std::string& s) {
    if (s == "Err:502") return "#NUM!";
    if (s == "Err:504") return "#VALUE!";
    // Kinds that both sides spell alike pass through unchanged.
    return s;
}

// Gives one entry per line, so that entry i belongs to sheet row i + 1. Lines are cut before
// quotes are looked at, so a field must not contain a line break.
std::vector<std::string> csvcolumn(const std::string& csv, int col) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p < csv.size()) {
        const size_t e = csv.find('\n', p);
        const std::string line = csv.substr(p, (e == std::string::npos ? csv.size() : e) - p);
        // A last line without a newline still counts, while a newline at the very end adds no
        // extra row.
        p = e == std::string::npos ? csv.size() : e + 1;
        // fields: split at commas outside quotes
        std::vector<std::string> f(1);
        bool q = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                // Inside quotes a doubled quote stands for one literal quote, so "a""b" in the
                // file reads as a"b; the second one is skipped, or it would end the quoted part.
                if (q && i + 1 < line.size() && line[i + 1] == '"') {
                    f.back() += '"';
                    ++i;
                } else {
                    q = !q;
                }
            } else if (c == ',' && !q) {
                f.emplace_back();
            } else if (c != '\r') {
                f.back() += c;
            }
        }
        // A line with too few fields still adds an empty entry; leaving it out would shift all
        // later rows against their formulas.
        out.push_back(col < static_cast<int>(f.size()) ? f[col] : "");
    }
    return out;
}

TEST(FormulaCalc, SameResultsAsLibreOffice) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
    mxtest::TempDir dir;
    const int n = static_cast<int>(sizeof kFormulas / sizeof kFormulas[0]);
    // Guards against a table cut short by accident, which would otherwise pass with little
    // compared.
    ASSERT_GE(n, 60);

    gxf::Engine e;
    const std::string book = dir.file("table.xlsx");
    lxw_workbook* wb = workbook_new(book.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (const DataCell& c : kData) {
        if (c.istext) {
            worksheet_write_string(ws, c.row, c.col, c.text, nullptr);
            // Stored as a text directly, without the parsing that settyped does.
            e.settext(c.row + 1, c.col + 1, c.text);
        } else {
            worksheet_write_number(ws, c.row, c.col, c.num, nullptr);
            e.setnumber(c.row + 1, c.col + 1, c.num);
        }
    }
    for (int i = 0; i < n; ++i) {
        // Formula i goes to G(i + 1) on both sides, column 6 here and 7 in the engine. No formula
        // refers to column G, so the results cannot feed each other.
        worksheet_write_formula_num(ws, i, 6, calcname(kFormulas[i]).c_str(), nullptr, 999);
        e.settyped(i + 1, 7, kFormulas[i]);
    }
    // Closing is what writes the file, so it has to come before the conversion.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    // A private profile that recalculates OOXML files on load, always.
    const std::string profile = dir.path() + "/lo-profile";
    // mkdir makes one level at a time, so the parent comes first.
    ASSERT_EQ(::mkdir(profile.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((profile + "/user").c_str(), 0700), 0);
    dir.write("lo-profile/user/registrymodifications.xcu",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
              "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
              "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
              "</oor:items>\n");
    const std::string outdir = dir.path() + "/out";
    // The filter options ask for commas (44) and double quotes (34), the characters csvcolumn
    // splits on. The output takes its name from the workbook, hence table.csv below.
    officetest::run_output({"soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + profile,
                            "--convert-to",
                            "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false",
                            "--outdir", outdir, book});
    const std::string csv = mxtest::TempDir::read(outdir + "/table.csv");
    ASSERT_FALSE(csv.empty()) << "LibreOffice did not convert the workbook";
    const std::vector<std::string> theirs = csvcolumn(csv, 6);
    // The loop below indexes `theirs` up to n - 1, so a short file must end the test here.
    ASSERT_GE(static_cast<int>(theirs.size()), n);

    for (int i = 0; i < n; ++i) {
        // No formula in the table yields 999, so seeing it can only mean that nothing was
        // recalculated.
        ASSERT_NE(theirs[i], "999") << "Calc kept the cached result: the profile did not take";
        const std::string ours = e.computed(i + 1, 7);
        const gxf::Value v = e.value(i + 1, 7);
        // The kind of our own result decides how Calc's text is compared.
        if (v.kind == gxf::Value::number) {
            // Calc shows the results of comparisons and logical functions
            // as TRUE and FALSE; ours are 1 and 0.
            const std::string text = theirs[i] == "TRUE" ? "1" : theirs[i] == "FALSE" ? "0" : theirs[i];
            char* end = nullptr;
            const double t = std::strtod(text.c_str(), &end);
            // The whole text must be a number. "#DIV/0!" fails because strtod stops at its first
            // character; an empty text needs its own check, as there `end` already points at the
            // terminator.
            EXPECT_TRUE(end && *end == 0 && !text.empty()) << kFormulas[i] << ": Calc " << theirs[i];
            // The tolerance is absolute up to 1 and relative above: 1e-12 for 0.5, but 1.024e-9
            // for 1024.
            EXPECT_NEAR(v.num, t, 1e-12 * std::max(1.0, std::fabs(t))) << kFormulas[i];
        } else if (v.kind == gxf::Value::error) {
            EXPECT_EQ(ours, errkind(theirs[i])) << kFormulas[i];
        } else {
            // Texts must match exactly, letter case included, as with the "no" from the first IF.
            EXPECT_EQ(ours, theirs[i]) << kFormulas[i];
        }
    }
}

}  // namespace
