// The array kit through small programs: arrays, the iterator, the slice
// sort, the forward search, the trace of the sort and hostile handles.
#include <gtest/gtest.h>

#include <string>

#include "dlogfile.h"
#include "kitrun.h"
#include "kits/kitarray.h"

namespace {

using kittest::show;

// The expected value is kept in the text form of show(), so the kind is compared along with the
// value: a string 2 would read st:2 and fail against sn:2.
struct arrayrow {
    const char* src;
    const char* want;
};

class ArrayRun : public ::testing::TestWithParam<arrayrow> {};

TEST_P(ArrayRun, Result) {
    // A new runner per row brings its own symbol tables, slots and message sink, so h, s and t
    // start afresh. If the text does not compile, run() leaves -9999 as the result and the row
    // fails with the collected messages printed.
    kittest::runner r;
    EXPECT_EQ(show(r.run(GetParam().src)), GetParam().want) << GetParam().src << "\n" << r.msgs.text();
}

// h is a 2 x 3 array in every program that names it.
#define H "gvar h, s, t; h = arcreate(2, 3); "

// Some rows pack counts into digits: for h, 2 * 100 + 2 * 10 + 3 = 223. An ariter group reads as
// start, count, step and a flag for running backwards: 0, 3, 2, 1 visits 4, 2, 0, so with index +
// 1 as the digit s becomes 531. With two groups the second runs faster, which gives 1012345. A
// block value other than 0 ends the loop and becomes its result. frto(0, 10, 2, 3, ...) tries 5,
// 7, 9 and gives 11 when the block accepts none.
INSTANTIATE_TEST_SUITE_P(
    Kit, ArrayRun,
    ::testing::Values(
        // shape
        arrayrow{H "arnel(h) * 100 + arnel(h, 0) * 10 + arnel(h, 1)", "sn:223"},
        arrayrow{H "arnel(h, 2)", "sn:-1"},
        arrayrow{"gvar h; h = arcreate(0, -4); arnel(h) * 100 + arnel(h, 0) * 10 + arnel(h, 1)", "sn:211"},
        arrayrow{"gvar h; h = arcreate(\"x\", 3); arnel(h)", "sn:0"},
        // set and get
        arrayrow{H "arset(h, 1, 2, 42)", "sn:0"},
        arrayrow{H "arset(h, 1, 2, 42); armax(h, 0) * 10 + armax(h, 1)", "sn:23"},
        arrayrow{H "arset(h, 1, 2, \"ab\"); arget(h, 1, 2)", "st:ab"},
        arrayrow{H "arset(h, 2, 0, 1)", "sn:-1"}, arrayrow{H "arset(h, 1, 3, 1)", "sn:-1"},
        arrayrow{H "arset(h, 1, 1)", "sn:-1"}, arrayrow{H "arset(h, 1, 3, 1); armax(h, 0)", "sn:2"},
        arrayrow{H "arset(h, 1.7, 0, 9); arget(h, 1, 0)", "sn:9"}, arrayrow{H "arget(h, 0, 0)", "na"},
        arrayrow{H "arget(h, 0, 3)", "nu"}, arrayrow{H "arget(h, 0)", "nu"},
        arrayrow{H "armax(h, 0, 7); armax(h, 0)", "sn:7"}, arrayrow{H "armax(h, 2)", "sn:-1"},
        // ariter
        arrayrow{"ariter(0)", "sn:0"}, arrayrow{"gvar s; s = 0; ariter(0 * (s = s + 1)); s", "sn:1"},
        arrayrow{"gvar s; s = 0; ariter(0 * (s = s + 1), 0, 0, 1, 0); s", "sn:0"},
        arrayrow{"gvar s; s = 0; ariter(0 * (s = s + 1), 0, 3, 0, 0); s", "sn:0"},
        arrayrow{"gvar s; s = 1; ariter(0 * (s = s * 10 + ariterindex(0) * 3 + ariterindex(1)), 0, 2, 1, 0, "
                 "0, 3, 1, 0); s",
                 "sn:1012345"},
        arrayrow{"gvar s; s = 0; ariter(0 * (s = s * 10 + ariterindex(0) + 1), 0, 3, 2, 1); s", "sn:531"},
        arrayrow{"gvar s; s = 0; ariter((s = s + 1) == 2 ? 5 : 0, 0, 9, 1, 0)", "sn:5"},
        arrayrow{"gvar s; s = 0; ariter((s = s + 1) == 2 ? 5 : 0, 0, 9, 1, 0); s", "sn:2"},
        arrayrow{"ariter(0 * 1, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, "
                 "3, 1, 0, 0, 3, 1, 0, "
                 "0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, "
                 "1, 0, 0, 3, 1, 0, "
                 "0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0)",
                 "er"},
        arrayrow{"ariterindex(20)", "sn:-1"}, arrayrow{"ariterindex(0)", "sn:-1"},
        arrayrow{"ariter(ariterindex(1) + 10, 0, 1, 1, 0)", "sn:9"},
        arrayrow{"arsortvalindex() * 10 + arsortrefindex()", "sn:-11"},
        // nested ariter: the inner one restores the outer's groups
        arrayrow{"gvar s; s = 0; ariter(0 * (ariter(0, 0, 2, 1, 0) + (s = s * 10 + ariterindex(0) + 1)), 0, "
                 "3, 1, 0); s",
                 "sn:123"},
        // frto
        arrayrow{"frto(0, 10, 2, 3, frto_val() >= 8)", "sn:9"}, arrayrow{"frto(0, 10, 2, 3, 0)", "sn:11"},
        arrayrow{"frto(5, 10, 1, 2, 0)", "sn:2"}, arrayrow{"frto(0, 10, 3, 10, 0)", "sn:-3"},
        arrayrow{"frto(0, 10, 2, 3, frto_ref() == 3 ? 1 : 0)", "sn:5"},
        arrayrow{"frto_ref() * 10 + frto_val()", "sn:-11"}, arrayrow{"frto(0, 10, 0, 3, 1)", "sn:-1"},
        arrayrow{"frto(0, 10, -2, 3, 1)", "sn:-1"}, arrayrow{"frto(0, \"a\", 1, 3, 1)", "sn:-1"},
        // hostile handles
        arrayrow{"arset(nullpd, 0, 1)", "sn:-1"}, arrayrow{"arset(stdout, 0, 1)", "sn:-1"},
        arrayrow{"arget(stdout, 0)", "nu"}, arrayrow{H "ardelete(h); arset(h, 0, 0, 1)", "sn:-1"},
        arrayrow{H "ardelete(h); ardelete(h)", "sn:0"}, arrayrow{H "ardelete(h); arnel(h)", "sn:-1"},
        arrayrow{"arnel(5)", "sn:-1"}, arrayrow{"arcreate(100000, 100000)", "pd:null"},
        arrayrow{"arcreate(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1)", "pd:null"},
        arrayrow{"arnel(arcreate(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1))", "sn:20"}));

#undef H

// Sorting a 3 x 2 array on dimension 0 by column 0; the rows move whole.
TEST(ArraySort, OrdersAndRanges) {
    // The keys in column 0 are 2, 3, 1 and column 1 is ten times the key. The sort compares column
    // 0 but the check reads column 1, so a right answer needs the rows to move whole.
    const char* fill =
        "gvar h; h = arcreate(3, 2); arset(h, 0, 0, 2); arset(h, 0, 1, 20); arset(h, 1, 0, 3); arset(h, 1, "
        "1, 30); "
        "arset(h, 2, 0, 1); arset(h, 2, 1, 10); ";
    const char* cmp = "arget(h, arsortvalindex(), 0) - arget(h, arsortrefindex(), 0)";
    // Two digits per row: 203010 is the order before the sort, 102030 the ascending and 302010 the
    // descending one.
    const char* read = "arget(h, 0, 1) * 10000 + arget(h, 1, 1) * 100 + arget(h, 2, 1)";
    const struct {
        const char* asc;
        // A start and a count per dimension. 1, 2 sorts rows 1 and 2 and gives 201030; a count of
        // 4 over 3 rows, or no pair for dimension 1, leaves the array as filled.
        const char* ranges;
        int want;
    } cases[] = {
        {"97", "0, 3, 0, 2", 102030},  {"1", "0, 3, 0, 2", 102030},  {"0", "0, 3, 0, 2", 302010},
        {"100", "0, 3, 0, 2", 302010}, {"97", "0, 4, 0, 2", 203010}, {"97", "1, 2, 0, 2", 201030},
        {"97", "0, 3", 203010},
    };
    for (const auto& c : cases) {
        kittest::runner r;
        const std::string src =
            std::string(fill) + "arsort(h, 0, " + c.asc + ", " + cmp + ", " + c.ranges + "); " + read;
        EXPECT_EQ(show(r.run(src)), "sn:" + std::to_string(c.want)) << src << "\n" << r.msgs.text();
    }
}

// The comparison is program text run in the middle of the sort, so it can take away the array
// being sorted. Here it deletes h, and arsort must then end with 0 instead of going on over the
// deleted elements.
TEST(ArraySort, BlockDeletingTheArrayStopsTheSort) {
    kittest::runner r;
    EXPECT_EQ(show(r.run("gvar h; h = arcreate(4); arset(h, 0, 3); arset(h, 1, 1); "
                         "arsort(h, 0, 1, ardelete(h) - 1, 0, 4)")),
              "sn:0");
}

// The inner arsort returns 0, so it adds nothing to the comparison of h. The result reads g(0) = 2
// as the thousands, since g is sorted descending, and h as 1, 2, 3 below it: 2000 + 123 = 2123.
TEST(ArraySort, NestedSortInsideComparison) {
    kittest::runner r;
    // The inner sort of g runs inside each comparison of h; h's positions stay its own.
    EXPECT_EQ(
        show(r.run(
            "gvar h, g; h = arcreate(3); g = arcreate(2); arset(h, 0, 3); arset(h, 1, 1); arset(h, 2, 2); "
            "arset(g, 0, 1); arset(g, 1, 2); "
            "arsort(h, 0, 1, arsort(g, 0, 0, arget(g, arsortvalindex()) - arget(g, arsortrefindex()), 0, 2) "
            "+ arget(h, arsortvalindex()) - arget(h, arsortrefindex()), 0, 3); "
            "arget(h, 0) * 100 + arget(h, 1) * 10 + arget(h, 2) + arget(g, 0) * 1000")),
        "sn:2123");
}

TEST(ArraySort, TraceLines) {
    mxtest::DlogFile log;
    kittest::runner r;
    r.run("gvar h; h = arcreate(2, 3); arsort(h, 1, 97, 0, 0, 2, 0, 3)");
    const std::string text = log.text();
    // The fragments are searched for one by one, so their order is not tested. For the 2 x 3 array
    // mult is 2 * 3 = 6 and mul is { 3, 1 }: a step in dimension 0 passes 3 elements. The ranges
    // 0, 2 and 0, 3 appear filled out to four numbers with 1 and 0.
    for (const char* line :
         {"evk.array.sort cv ", "ar mult 6, ndim 2, dim{ 2, 3 }, mul{ 3, 1 }, keycol 1, asc 97, bloc ",
          "ftd[0]= { 0, 2, 1, 0 }: OK", "ftd[1]= { 0, 3, 1, 0 }: OK", "ok 1", "arc ASC", ", ftd @",
          "< evk.array.sort"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
