// The record form reader: each reader's dialect on the same kinds of line
// (markers, padding, CRs, NULs, over-long lines, lines outside a record),
// its record ends, and a callback that runs out of memory.
#include "queue/cmdform.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

using namespace cmdq;

// A record as "end{key=value;key=value}".
std::string shown(const formrecord& r) {
    // Indexed by the numeric value of r.end, so the order must follow that enumeration: reordering
    // it would mislabel each record.
    static const char* const kends[] = {"eocu", "socu", "text"};
    std::string s = kends[static_cast<int>(r.end)];
    s += '{';
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        if (i) s += ';';
        // Values are appended with their full length, so a NUL inside one survives into the
        // compared string.
        s.append(r.lines[i].key).append("=").append(r.lines[i].value);
    }
    return s + '}';
}

// Turns each record into a string of its own while the callback runs, so nothing refers to the
// record afterwards. count must not be null; it takes the reader's return value.
std::vector<std::string> readall(std::string_view text, const formdialect& d, int* count) {
    std::vector<std::string> got;
    *count = eachform(text, d, [&](const formrecord& r) { got.push_back(shown(r)); });
    return got;
}

TEST(CmdForm, EachReadersDialect) {
    using list = std::vector<std::string>;
    // 30006 bytes, longer than the planner's limit of 19999 and the notifier's of 1999. After the
    // planner's cut, "k=" leaves room for 19997 of the v's, and the closing "EOCU" falls in the
    // dropped rest.
    const std::string longline = "k=" + std::string(30000, 'v') + "EOCU";
    // Texts holding a NUL are built with an explicit length, since a plain literal would end at
    // the first NUL: "k=v\0w\nSOCU\0x\nj=1\n" is 17 bytes but would shrink to "k=v". A changed
    // text needs its length counted again.
    const struct {
        const char* name;
        const formdialect& d;
        std::string text;
        list records;
    } cases[] = {
        // The output queue: trimmed lines, exact markers.
        {"outq: padded markers and keys, empty lines and lines without =",
         koutqform,
         "  SOCU \r\n\tk=v\t\nx\n\n k = v=w \rjunk\nEOCU\t\n",
         {"eocu{k=v;k = v=w}"}},
        {"outq: markers in another case are no markers", koutqform, "socu\nk=v\nEocu\n", {}},
        {"outq: a SOCU ends the open record, the text's end the last",
         koutqform,
         "SOCU\na=1\nSOCU\nb=2\nEOCU\nSOCU\nc=3",
         {"socu{a=1}", "eocu{b=2}", "text{c=3}"}},
        {"outq: lines outside records are dropped, empty keys and values kept",
         koutqform,
         "a=0\nEOCU\nSOCU\n=v\nk=\nEOCU\nb=9\n",
         {"eocu{=v;k=}"}},
        // The planner: whole lines.
        {"planner: only a CR before the line feed goes",
         kplannerform,
         "SOCU\r\n  SOCU\n k = v \r\nEOCU \nEOCU\r\n",
         {"eocu{ k = v }"}},
        {"planner: an over-long line is cut, its rest no line",
         kplannerform,
         "SOCU\n" + longline + "\nEOCU\n",
         {"eocu{k=" + std::string(19997, 'v') + "}"}},
        // The availability result: runs from each SOCU.
        {"avail: lines before the first SOCU make a record, EOCU is no marker",
         kavailform,
         "a=1\n\tsocu \r\n\rb=2\r\nEOCU\nc=3\n",
         {"socu{a=1}", "text{b=2;c=3}"}},
        {"avail: a text opening with SOCU gives an empty first record",
         kavailform,
         "SOCU\nk=v",
         {"socu{}", "text{k=v}"}},
        {"avail: a line ends at a NUL",
         kavailform,
         std::string("k=v\0w\nSOCU\0x\nj=1\n", 17),
         {"socu{k=v}", "text{j=1}"}},
        {"avail: empty text", kavailform, "", {}},
        // The validation reply: runs to each EOCU.
        {"reply: EOCU in any case ends a record, SOCU lines are nothing",
         kreplyform,
         "SOCU\nk=1\neocu\nSocu\nj=2\r\nEOCU\r\nl=3\n",
         {"eocu{k=1}", "eocu{j=2}", "text{l=3}"}},
        {"reply: nothing after the last EOCU gives no record; a padded EOCU is a line",
         kreplyform,
         "k=1\nEOCU \nEOCU\n",
         {"eocu{k=1}"}},
        {"reply: a NUL is a byte like another, lines are not cut",
         kreplyform,
         std::string("k=a\0b\n", 6) + longline + "\nEOCU\n",
         {std::string("eocu{k=a\0b;", 11) + longline + "}"}},
        // The notifier's counts.
        {"count: markers in any case, NUL ends a line, lines cut at 1999",
         kcountform,
         std::string("Socu\0x\nk=v\nj=", 13) + std::string(2500, 'w') + "\nEocu\n",
         {"eocu{k=v;j=" + std::string(1997, 'w') + "}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither a possible count nor the error value -1, so a count that was never set cannot
        // pass.
        int n = -2;
        EXPECT_EQ(readall(c.text, c.d, &n), c.records);
        // The return value is the number of records handed out, including those ended by a SOCU or
        // by the text's end; an empty text gives 0.
        EXPECT_EQ(n, static_cast<int>(c.records.size()));
    }
}

TEST(CmdForm, CallbackOutOfMemoryStopsTheReader) {
    int seen = 0;
    // The exception does not leave eachform: it becomes -1 in place of a count. Of three records
    // the second throws, and the third is never delivered.
    const int n = eachform("SOCU\nEOCU\nSOCU\nEOCU\nSOCU\nEOCU\n", koutqform, [&](const formrecord&) {
        // The increment comes before the throw, so the failing call is counted and seen ends at 2.
        if (++seen == 2) throw std::bad_alloc();
    });
    EXPECT_EQ(n, -1);
    EXPECT_EQ(seen, 2);
}

TEST(CmdForm, WordsAndTrimming) {
    // Words of different length never match, caseless or not, hence the padded "EOCU ". The last
    // pair differs by 0x20, just as ASCII upper and lower case do, and still must not fold.
    const struct {
        const char *a, *b;
        bool caseless, same;
    } words[] = {
        {"EOCU", "eocu", true, true}, {"EOCU", "eocu", false, false}, {"EOCU", "EOCU ", true, false},
        {"", "", false, true},        {"\xc9", "\xe9", true, false},  // only ASCII letters fold
    };
    for (const auto& w : words) EXPECT_EQ(sameword(w.a, w.b, w.caseless), w.same) << w.a << "|" << w.b;
    // The second argument is a set of characters, taken off both ends in any order. The blank
    // between a and b stays, and a text made up of such characters alone becomes empty.
    EXPECT_EQ(trimset(" \t a b\t\r", " \t\r"), "a b");
    EXPECT_EQ(trimset(" \t ", " \t"), "");
    EXPECT_EQ(trimset("", " "), "");
}

}  // namespace
