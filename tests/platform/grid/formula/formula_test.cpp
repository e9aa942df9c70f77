// The formula engine: syntax, functions, errors, incremental recalculation,
// cycles and reference adjustment, on a window-free sheet.
#include "grid/formula/gxformula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gxf::Engine;

// A small data block: A1:A8 2 4 4 4 5 5 7 9; B1:B4 1 2 3 4; C1:C8 -3, 0,
// 0, "abc", (blank), 2.5, "12" (a text), -1; D1 "Hello", D2 "hello".
void fill(Engine& e) {
    const double a[] = {2, 4, 4, 4, 5, 5, 7, 9};
    for (int i = 0; i < 8; ++i) e.setnumber(i + 1, 1, a[i]);
    for (int i = 0; i < 4; ++i) e.setnumber(i + 1, 2, i + 1);
    const char* c[] = {"-3", "0", "0", "abc", "", "2.5", "'12", "-1"};
    for (int i = 0; i < 8; ++i) e.settyped(i + 1, 3, c[i]);
    e.settyped(1, 4, "Hello");
    e.settyped(2, 4, "hello");
}

std::string eval(Engine& e, const std::string& formula) {
    e.settyped(20, 20, formula);
    return e.computed(20, 20);
}

struct Case {
    const char* formula;
    const char* want;
};

void check(const std::vector<Case>& cases) {
    Engine e;
    fill(e);
    for (const Case& c : cases) EXPECT_EQ(eval(e, c.formula), c.want) << c.formula;
}

TEST(FormulaSyntax, OperatorsAndPrecedence) {
    check({
        {"=1+2*3", "7"},
        {"=(1+2)*3", "9"},
        {"=-2^2", "4"},
        {"=2^3^2", "64"},
        {"=2-3-4", "-5"},
        {"=8/4/2", "1"},
        {"= 1.5 + .5", "2"},
        {"=1e3", "1000"},
        {"=0.1+0.2", "0.3"},
        {"=1/3", "0.333333333333333"},
        {"=\"a\"&\"b\"&1.5", "ab1.5"},
        {"=\"say \"\"hi\"\"\"", "say \"hi\""},
        {"=1+2&3", "33"},
        {"=1<2", "1"},
        {"=2<=1", "0"},
        {"=\"abc\"=\"ABC\"", "1"},
        {"=1<\"a\"", "1"},
        {"=\"b\">\"A\"", "1"},
        {"=D1=D2", "1"},
        {"=1<>1", "0"},
        {"=TRUE+true", "2"},
        {"=false", "0"},
        {"=a1+$A$2+A$3+$a4", "14"},
        {"=E1", "0"},  // an empty cell
        {"=E1+1", "1"},
        {"=C7*2", "24"},  // a text that is wholly a number
        {"=-C7", "-12"},
        {"=--2", "2"},
        {"=ZZZ2147483647+1", "1"},  // the last cell of the number space
    });
}

TEST(FormulaFunctions, AgainstHandComputedValues) {
    check({
        {"=SUM(A1:A8)", "40"},
        {"=sum(A1:A4, B1:B4, 5)", "29"},
        {"=AVG(A1:A8)", "5"},
        {"=AVERAGE(B1:B4)", "2.5"},
        {"=COUNT(C1:C8)", "5"},  // texts and blanks are passed over
        {"=COUNT(1, \"2\", \"x\")", "2"},
        {"=STDP(A1:A8)", "2"},
        {"=VAR(A1:A8)", "4.57142857142857"},
        {"=STD(A1:A8)", "2.1380899352994"},  // 2.13808993529939...5 to 15 digits
        {"=VARP(A1:A8)", "4"},
        {"=MEDIAN(B1:B4)", "2.5"},
        {"=MEDIAN(A1:A7)", "4"},
        {"=QUARTILE(B1:B4, 1)", "1.75"},
        {"=QUARTILE(B1:B4, 4)", "4"},
        {"=PERCENTILE(B1:B4, 0.1)", "1.3"},
        {"=PERCENTILE(B1:B4, 1)", "4"},
        {"=MIN(C1:C8)", "-3"},
        {"=MAX(C1:C8)", "2.5"},
        {"=MAX(E1:E5)", "0"},
        {"=PRODUCT(B1:B4)", "24"},
        {"=SUM(C1:C8)", "-1.5"},
        {"=ABS(-2.5)", "2.5"},
        {"=ROUND(2.5)", "3"},
        {"=ROUND(-2.5)", "-3"},
        {"=ROUND(1.2345, 2)", "1.23"},
        {"=ROUND(1250, -2)", "1300"},
        {"=INT(-1.5)", "-2"},
        {"=SQRT(16)", "4"},
        {"=POWER(2, 10)", "1024"},
        {"=EXP(0)", "1"},
        {"=LN(1)", "0"},
        {"=LOG10(1000)", "3"},
        {"=IF(1>2, \"yes\", \"no\")", "no"},
        {"=IF(0, 5)", "0"},
        {"=IF(1, 1, 1/0)", "1"},
        {"=AND(1, B1:B4)", "1"},
        {"=AND(1, 0)", "0"},
        {"=OR(0, C2:C3)", "0"},
        {"=NOT(0)", "1"},
        {"=SUM(D1:D2)", "0"},
    });
}

TEST(FormulaFunctions, SampleAndPopulationDeviation) {
    Engine e;
    fill(e);
    for (const char* f : {"=STD(A1:A8)", "=STDEV(A1:A8)"}) {
        e.settyped(20, 20, f);
        EXPECT_NEAR(e.value(20, 20).num, 2.13808993529939, 1e-13) << f;
    }
    e.settyped(20, 20, "=VAR(A1:A8)");
    EXPECT_NEAR(e.value(20, 20).num, 4.571428571428571, 1e-14);
}

TEST(FormulaErrors, EachKindAndItsPropagation) {
    check({
        {"=1/0", "#DIV/0!"},
        {"=AVG(E1:E9)", "#DIV/0!"},
        {"=STD(5)", "#DIV/0!"},
        {"=VAR(C4:C5)", "#DIV/0!"},
        {"=SQRT(-1)", "#NUM!"},
        {"=LN(0)", "#NUM!"},
        {"=LOG10(-5)", "#NUM!"},
        {"=QUARTILE(B1:B4, 5)", "#NUM!"},
        {"=PERCENTILE(B1:B4, 1.5)", "#NUM!"},
        {"=PERCENTILE(E1:E4, 0.5)", "#NUM!"},
        {"=MEDIAN(E1:E4)", "#NUM!"},
        {"=10^400", "#NUM!"},
        {"=1+\"x\"", "#VALUE!"},
        {"=C4*2", "#VALUE!"},
        {"=SUM(\"x\")", "#VALUE!"},
        {"=AND(E1:E3)", "#VALUE!"},
        {"=A1:A3+1", "#VALUE!"},
        {"=#REF!*2", "#REF!"},
        {"=NOSUCH(1)", "#NAME?"},
        {"=foo+1", "#NAME?"},
        {"=1+", "#NAME?"},
        {"=(1", "#NAME?"},
        {"=\"open", "#NAME?"},
        {"=1 2", "#NAME?"},
        {"=1/0+#NUM!", "#DIV/0!"},  // the first error in evaluation order
        {"=SUM(1, 1/0, SQRT(-1))", "#DIV/0!"},
        {"=ROUND(1/0, 2)", "#DIV/0!"},
    });
}

// A text that does not parse keeps its text exactly, so files and
// clipboards round-trip; so do texts beyond the limits.
TEST(FormulaErrors, BadTextsKeepTheirText) {
    Engine e;
    const std::string deep = "=" + std::string(300, '(') + "1" + std::string(300, ')');
    const std::string shallow = "=" + std::string(200, '(') + "1" + std::string(200, ')');
    const std::string longtext = "=" + std::string(32767, '1');
    const std::string texts[] = {"=NOSUCH(A1, 2)", "=1+*2", deep, longtext,
                                 "=" + std::string(5000, '-') + "1"};
    for (const std::string& t : texts) {
        e.settyped(1, 2, t);
        EXPECT_EQ(e.entered(1, 2), t);
        EXPECT_EQ(e.computed(1, 2), "#NAME?") << t.substr(0, 40);
    }
    e.settyped(1, 1, shallow);
    EXPECT_EQ(e.computed(1, 1), "1");
}

TEST(FormulaEntry, AsIfTyped) {
    Engine e;
    e.settyped(1, 1, "1.50");
    e.settyped(2, 1, "'12");
    e.settyped(3, 1, "12 apples");
    e.settyped(4, 1, "= SUM(A1:A3)");
    EXPECT_EQ(e.entered(1, 1), "1.50");
    EXPECT_EQ(e.value(1, 1).kind, gxf::Value::number);
    EXPECT_EQ(e.value(2, 1).kind, gxf::Value::text);
    EXPECT_EQ(e.computed(2, 1), "12");
    EXPECT_EQ(e.entered(4, 1), "= SUM(A1:A3)");
    EXPECT_EQ(e.computed(4, 1), "1.5");
    e.settext(5, 1, "=not a formula");
    EXPECT_FALSE(e.isformula(5, 1));
    EXPECT_EQ(e.computed(5, 1), "=not a formula");
    e.settyped(1, 1, "");
    EXPECT_EQ(e.entered(1, 1), "");
    EXPECT_EQ(e.computed(4, 1), "0");
}

// An edit recomputes its dependents once each and nothing else.
TEST(FormulaRecalc, DependentsOnceEachOthersUntouched) {
    Engine e;
    e.setnumber(1, 1, 1);
    e.settyped(1, 2, "=A1*2");            // B1
    e.settyped(2, 2, "=A1+B1");           // B2
    e.settyped(3, 2, "=SUM(A1:A10)+B2");  // B3
    e.settyped(4, 2, "=B1+B2+B3");        // B4: reached three ways
    e.settyped(1, 3, "=5");               // C1, independent
    e.settyped(2, 3, "=SUM(A11:A20)");    // C2, a range beside the edit
    EXPECT_EQ(e.computed(4, 2), "9");
    const auto before = e.evaluations();
    e.setnumber(1, 1, 10);
    EXPECT_EQ(e.computed(4, 2), "90");
    EXPECT_EQ(e.evaluations() - before, 4);
    EXPECT_EQ(e.computed(3, 2), "40");
    const auto mid = e.evaluations();
    e.setnumber(15, 1, 3);  // inside C2's range only
    EXPECT_EQ(e.computed(2, 3), "3");
    EXPECT_EQ(e.evaluations() - mid, 1);
}

// A change reaches the formulas that name its cell alone however often
// they come and go, and costs nothing in a column no formula names: each
// step edits the sheet, then reads one cell and counts the evaluations
// the read needed.
TEST(FormulaRecalc, SingleReferencesFollowTheirFormulas) {
    struct Step {
        char op;  // 'n' a number, 't' a typed text, 'c' clear, 'i' insert columns (count in col)
        int row, col;
        const char* text;  // 'n': the number; 't': the text
        int readrow, readcol;
        const char* want;
        int evals;
    };
    const Step steps[] = {
        {'t', 1, 1, "=E5+E5", 1, 1, "0", 1},  // A1 names E5 twice
        {'n', 5, 5, "2", 1, 1, "4", 1},       // reached
        {'n', 5, 4, "9", 1, 1, "4", 0},       // D5: nobody names column D
        {'n', 1, 500, "9", 1, 1, "4", 0},     // far past every named column
        {'t', 1, 1, "=3", 1, 1, "3", 1},      // A1 no longer names E5
        {'n', 5, 5, "5", 1, 1, "3", 0},       // so E5 reaches nobody
        {'t', 2, 2, "=E5*3", 2, 2, "15", 1},  // B2 names column E again
        {'n', 5, 5, "6", 2, 2, "18", 1},      // and is reached
        {'c', 2, 2, "", 2, 2, "", 0},         // B2 cleared
        {'n', 5, 5, "7", 1, 1, "3", 0},       // nobody left
        {'t', 3, 3, "=E5+E6", 3, 3, "7", 1},  // C3 names E5 and E6
        {'t', 4, 3, "=E6", 4, 3, "0", 1},     // C4 names E6
        {'c', 3, 3, "", 4, 3, "0", 0},        // C3 gone, C4 still names E6
        {'n', 6, 5, "8", 4, 3, "8", 1},       // reached
        {'i', 1, 1, "", 4, 4, "8", 0},        // a column before: C4 is D4 "=F6" (count not checked)
        {'n', 6, 6, "1", 4, 4, "1", 1},       // F6 reaches it
        {'n', 6, 5, "4", 4, 4, "1", 0},       // E6 no longer does
    };
    Engine e;
    for (const Step& s : steps) {
        switch (s.op) {
        case 'n': e.setnumber(s.row, s.col, std::stod(s.text)); break;
        case 't': e.settyped(s.row, s.col, s.text); break;
        case 'c': e.clear(s.row, s.col); break;
        case 'i': e.insertcols(s.col, 1); break;
        }
        const auto before = e.evaluations();
        EXPECT_EQ(e.computed(s.readrow, s.readcol), s.want) << s.op << " " << s.row << "," << s.col;
        if (s.op != 'i') {
            EXPECT_EQ(e.evaluations() - before, s.evals) << s.op << " " << s.row << "," << s.col;
        }
    }
}

// Thousands of formulas, some cleared and their places taken by new ones,
// then all moved by an insert: every one keeps its own text and result.
TEST(FormulaRecalc, ManyFormulasComeAndGo) {
    Engine e;
    const int n = 3000;
    for (int r = 1; r <= n; ++r) {
        e.setnumber(r, 1, r);
        e.settyped(r, 2, "=A" + std::to_string(r) + "*2");
    }
    EXPECT_EQ(e.formulas(), n);
    for (int r = 1; r <= n; r += 3) e.clear(r, 2);
    for (int r = 1; r <= n; r += 3)
        e.settyped(r, 3, "=SUM(A" + std::to_string(r) + ":A" + std::to_string(r + 1) + ")");
    EXPECT_EQ(e.formulas(), n);
    for (int r = 1; r <= n; ++r) {
        const bool cleared = r % 3 == 1;
        ASSERT_EQ(e.computed(r, 2), cleared ? "" : std::to_string(2 * r)) << r;
        ASSERT_EQ(e.computed(r, 3), cleared ? std::to_string(r + (r < n ? r + 1 : 0)) : "") << r;
    }
    e.insertrows(1, 1);
    e.setnumber(n + 1, 1, 0);  // the old A3000, now A3001, made 0: its dependents follow
    for (int r = 1; r <= n; ++r) {
        const bool cleared = r % 3 == 1;
        const std::string a = std::to_string(r + 1);
        ASSERT_EQ(e.entered(r + 1, cleared ? 3 : 2),
                  cleared ? "=SUM(A" + a + ":A" + std::to_string(r + 2) + ")" : "=A" + a + "*2")
            << r;
        const int last = r == n ? 0 : r;
        ASSERT_EQ(e.computed(r + 1, 2), cleared ? "" : std::to_string(2 * last)) << r;
        ASSERT_EQ(e.computed(r + 1, 3), cleared ? std::to_string(last + (r + 1 < n ? r + 1 : 0)) : "") << r;
    }
}

TEST(FormulaRecalc, CyclesAndTheirDependentsShowCircAndRecover) {
    Engine e;
    e.settyped(1, 1, "=B1+1");  // A1 <-> B1
    e.settyped(1, 2, "=A1+1");
    e.settyped(1, 3, "=A1*10");         // depends on the cycle
    e.settyped(1, 4, "=IF(1, 5, C1)");  // depends on it, whatever IF picks
    e.settyped(1, 5, "=7");             // independent
    e.settyped(2, 1, "=A2");            // a cell naming itself
    e.settyped(3, 1, "=SUM(A1:A3)");    // a range holding itself
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(e.computed(1, c), "#CIRC!") << c;
    EXPECT_EQ(e.computed(1, 5), "7");
    EXPECT_EQ(e.computed(2, 1), "#CIRC!");
    EXPECT_EQ(e.computed(3, 1), "#CIRC!");
    e.settyped(1, 2, "=3");  // the cycle is broken
    EXPECT_EQ(e.computed(1, 1), "4");
    EXPECT_EQ(e.computed(1, 3), "40");
    EXPECT_EQ(e.computed(1, 4), "5");
}

// A chain far deeper than any stack: computed without recursion.
TEST(FormulaRecalc, LongChain) {
    Engine e;
    const int n = 50000;
    for (int r = n; r >= 2; --r) e.settyped(r, 1, "=A" + std::to_string(r - 1) + "+1");
    e.setnumber(1, 1, 1);
    EXPECT_EQ(e.computed(n, 1), std::to_string(n));
    e.settyped(1, 1, "=A" + std::to_string(n));
    EXPECT_EQ(e.computed(n / 2, 1), "#CIRC!");
}

// A range over the whole number space stays one index entry and reads
// only the stored cells.
TEST(FormulaRecalc, HugeRanges) {
    Engine e;
    e.settyped(1, 1, "=SUM(B1:ZZZ2147483647)");
    e.setnumber(2000000000, 18000, 5);
    e.setnumber(7, 2, 2);
    EXPECT_EQ(e.computed(1, 1), "7");
    e.clear(7, 2);
    EXPECT_EQ(e.computed(1, 1), "5");
}

// A formula's ranges leave the index with it, whatever their shape, and
// leave the ranges of another formula over the same cells in place: a
// formula (and one below it with the same text when `shared`) is entered,
// the first cleared, then replaced by a constant: a number put inside the
// range reaches only the second; the first entered again is reached too.
TEST(FormulaRecalc, RangesLeaveTheIndexWithTheirFormulas) {
    struct Case {
        const char* formula;
        bool shared;
        int row, col;      // a cell inside the range
        const char* want;  // X1's result after the number 3 is put there
    };
    const Case cases[] = {
        {"=SUM(A1:A5)", false, 4, 1, "3"},
        {"=SUM(A1:A5)", true, 4, 1, "3"},
        {"=SUM(A1000:A1100)", false, 1050, 1, "3"},  // over two row blocks
        {"=SUM(A1000:A1100)", true, 1030, 1, "3"},
        {"=SUM(A1:C3)", true, 2, 3, "3"},               // several columns
        {"=SUM(A1:ZZ100000)", false, 99999, 700, "3"},  // too many blocks for the buckets
        {"=SUM(A1:ZZ100000)", true, 50, 2, "3"},
        {"=SUM(A1:A5)+SUM(A1:A5)", false, 1, 1, "6"},  // the same range twice
        {"=SUM(A1:A5)+SUM(A1:A5)", true, 5, 1, "6"},
        {"=SUM(A1:A5)+SUM(A3:A9)", true, 3, 1, "6"},  // two ranges over the cell
    };
    const int kAt = 800;  // column ADT, right of every range
    for (const Case& c : cases) {
        Engine e;
        e.settyped(1, kAt, c.formula);
        if (c.shared) e.settyped(2, kAt, c.formula);
        EXPECT_EQ(e.computed(1, kAt), "0") << c.formula;
        e.clear(1, kAt);
        auto before = e.evaluations();
        e.setnumber(c.row, c.col, 3);
        EXPECT_EQ(e.computed(1, kAt), "") << c.formula;
        if (c.shared) {
            EXPECT_EQ(e.computed(2, kAt), c.want) << c.formula;
        }
        EXPECT_EQ(e.evaluations() - before, c.shared ? 1 : 0) << c.formula;
        e.settyped(1, kAt, "=1");  // takes the cleared formula's place in the engine
        EXPECT_EQ(e.computed(1, kAt), "1") << c.formula;
        before = e.evaluations();
        e.setnumber(c.row, c.col, 3);
        EXPECT_EQ(e.computed(1, kAt), "1") << c.formula;
        if (c.shared) {
            EXPECT_EQ(e.computed(2, kAt), c.want) << c.formula;
        }
        EXPECT_EQ(e.evaluations() - before, c.shared ? 1 : 0) << c.formula;
        e.settyped(1, kAt, c.formula);
        EXPECT_EQ(e.computed(1, kAt), c.want) << c.formula;
        before = e.evaluations();
        e.setnumber(c.row, c.col, 4);
        EXPECT_EQ(e.computed(1, kAt), c.want[0] == '6' ? "8" : "4") << c.formula;
        if (c.shared) {
            EXPECT_EQ(e.computed(2, kAt), c.want[0] == '6' ? "8" : "4") << c.formula;
        }
        EXPECT_EQ(e.evaluations() - before, c.shared ? 2 : 1) << c.formula;
    }
}

struct Adjust {
    const char* before;
    const char* op;
    const char* after;
};

// Applies op ("ir 3 2": insert 2 rows at 3; "dr 2 4": remove rows 2..4;
// "ic", "dc" alike for columns) to a formula placed at H50.
std::string adjusted(const char* formula, const char* op) {
    Engine e;
    e.settyped(50, 8, formula);
    char kind[3] = {};
    int a = 0, b = 0;
    std::sscanf(op, "%2s %d %d", kind, &a, &b);
    const std::string k = kind;
    if (k == "ir") e.insertrows(a, b);
    if (k == "dr") e.removerows(a, b);
    if (k == "ic") e.insertcols(a, b);
    if (k == "dc") e.removecols(a, b);
    for (int r = 1; r <= 60; ++r)
        for (int c = 1; c <= 12; ++c)
            if (e.isformula(r, c)) return e.entered(r, c);
    return "<gone>";
}

TEST(FormulaAdjust, InsertsAndRemovals) {
    const Adjust cases[] = {
        {"=A2*2", "ir 2 3", "=A5*2"},
        {"=A2*2", "ir 3 3", "=A2*2"},
        {"=$A$2*2", "ir 1 1", "=$A$3*2"},
        {"=SUM(b2:B6)", "ir 4 2", "=SUM(b2:B8)"},  // a range spanning grows
        {"=SUM(B2:B6)", "ir 2 2", "=SUM(B4:B8)"},
        {"=SUM(B6:B2)", "ir 4 2", "=SUM(B8:B2)"},  // corners keep their order
        {"=A2*2", "dr 2 2", "=#REF!*2"},
        {"=A2 * 2 + A9", "dr 3 5", "=A2 * 2 + A6"},
        {"=SUM(B2:B6)", "dr 3 4", "=SUM(B2:B4)"},  // loses part of its rows
        {"=SUM(B2:B6)", "dr 1 3", "=SUM(B1:B3)"},
        {"=SUM(B2:B6)", "dr 2 6", "=SUM(#REF!)"},
        {"=SUM( B2 : B6 )+\"A2\"", "dr 1 1", "=SUM( B1 : B5 )+\"A2\""},
        {"=C1+$C$1+c1", "ic 2 1", "=D1+$D$1+d1"},
        {"=C1+A1", "dc 3 3", "=#REF!+A1"},
        {"=SUM(A1:E1)", "dc 2 3", "=SUM(A1:C1)"},
        {"=NOSUCH(A1, B2)", "ir 1 1", "=NOSUCH(A2, B3)"},
    };
    for (const Adjust& c : cases) EXPECT_EQ(adjusted(c.before, c.op), c.after) << c.before << " " << c.op;
}

TEST(FormulaAdjust, CopyFillMoveSort) {
    EXPECT_EQ(gxf::shifted("=A1+$B$1", 1, 0), "=A2+$B$1");
    EXPECT_EQ(gxf::shifted("=A1+$B$1", 2, 0), "=A3+$B$1");
    EXPECT_EQ(gxf::shifted("=a$1+$B2", 3, 2), "=c$1+$B5");
    EXPECT_EQ(gxf::shifted("=A1*2", -1, 0), "=#REF!*2");
    EXPECT_EQ(gxf::shifted("=SUM(B2:C3)", 0, -2), "=SUM(#REF!)");
    EXPECT_EQ(gxf::shifted("plain A1", 1, 1), "plain A1");

    Engine e;
    for (int r = 1; r <= 3; ++r) e.setnumber(r, 1, r);
    e.setnumber(1, 2, 10);
    e.settyped(1, 3, "=A1+$B$1");
    e.copy({1, 3, 1, 3}, 2, 3);
    e.copy({1, 3, 1, 3}, 3, 3);
    EXPECT_EQ(e.entered(3, 3), "=A3+$B$1");
    EXPECT_EQ(e.computed(3, 3), "13");

    // A move: references to the block follow it, the block's references to
    // outside stay, references to overwritten cells become "#REF!".
    Engine m;
    m.setnumber(1, 1, 1);
    m.setnumber(2, 1, 2);
    m.settyped(1, 2, "=A1+A5");     // B1, moved with the block
    m.setnumber(5, 1, 5);           // A5, overwritten
    m.settyped(1, 4, "=A1+B1+A5");  // D1, outside
    const auto changes = m.move({1, 1, 2, 2}, 5, 1);
    EXPECT_EQ(m.entered(5, 2), "=A5+#REF!");
    EXPECT_EQ(m.entered(1, 4), "=A5+B5+#REF!");
    EXPECT_EQ(m.entered(1, 1), "");
    EXPECT_EQ(m.computed(1, 4), "#REF!");
    bool sawoverwritten = false;
    for (const auto& c : changes) sawoverwritten |= c.row == 5 && c.col == 1 && c.before == "5";
    EXPECT_TRUE(sawoverwritten);

    // A sort moves each row as a copy: same-row references stay same-row;
    // formulas outside the sorted rows keep their texts.
    Engine s;
    const double keys[] = {3, 1, 2};
    for (int r = 1; r <= 3; ++r) {
        s.setnumber(r, 1, keys[r - 1]);
        s.settyped(r, 2, "=A" + std::to_string(r) + "*10");
    }
    s.settyped(5, 2, "=B1");
    s.sortrows(1, 3, {2, 3, 1});
    EXPECT_EQ(s.entered(1, 2), "=A1*10");
    EXPECT_EQ(s.computed(1, 2), "10");
    EXPECT_EQ(s.computed(3, 2), "30");
    EXPECT_EQ(s.entered(5, 2), "=B1");
    EXPECT_EQ(s.computed(5, 2), "10");
}

// The texts a change rewrote come back with what they were, so that an
// undo restores them exactly ("#REF!" becomes the old reference again).
TEST(FormulaAdjust, ChangesCarryTheEarlierTexts) {
    Engine e;
    e.setnumber(2, 1, 4);
    e.settyped(5, 2, "=A2*2");
    const auto changes = e.removerows(2, 2);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].row, 4);
    EXPECT_EQ(changes[0].col, 2);
    EXPECT_EQ(changes[0].before, "=A2*2");
    EXPECT_EQ(e.computed(4, 2), "#REF!");
    // undo: the row comes back, then the text
    e.insertrows(2, 1);
    e.setnumber(2, 1, 4);
    e.settyped(changes[0].row + 1, changes[0].col, changes[0].before);
    EXPECT_EQ(e.computed(5, 2), "8");
}

}  // namespace
