// Grid data spec: parsing, rendering, setters and both bindings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fields/fvm.h"
#include "rcs/gdspec.h"
#include "rcs/rcs.h"
#include "values/kv.h"

namespace {

// Checks how a grid data spec reads its text into fields, writes them back after a setter and
// keeps to the storage it is bound to. That storage is cell (0,0) of a table, a writable buffer of
// a given size, or a text that is only read. Setters render the whole spec at once, so the tests
// inspect the storage right after the call or bind a second spec to it. The default text is
// compared exactly, so field order and blanks count.
const char* kDefaults =
    "GT() GK() RT() RK() FR1 FC1 HR1 HC1 KR0 KC0 XR() XC() SR() SC() QVTRC(0) QVHR() QVHC() "
    "OEFLOW(1) OERC() DERC() COLINFO() WSINFO()";

// fv is built from the addresses and sizes of the two vectors, so they must be declared before it
// and not be resized afterwards.
struct specstore {
    std::vector<unsigned char> fixed = std::vector<unsigned char>(24 * 100, 0);
    std::vector<unsigned char> heap = std::vector<unsigned char>(200000, 0);
    chfvkv::cfmvm fv{fixed.data(), static_cast<int>(fixed.size()), heap.data(),
                     static_cast<int>(heap.size())};
};

std::string cell00(crcs::cbase& t) {
    ckv::kv_t v;
    // The kind is tested before the payload is read as text; a missing or non-text cell gives a
    // marker that shows up in the failed comparison.
    if (t.getcell(&v, 0, 0) != 0 || !v.isst()) return "<none>";
    return static_cast<const char*>(v.payload.st.chars);
}

TEST(GdspecParse, Fields) {
    struct Case {
        const char* text;
        const char* rk;
        const char* xr;
        const char* xc;
        const char* gt;
        int fr, fc, qvtrc;
    };
    const Case cases[] = {
        {"FR3 FC2 RK(Sales)", "Sales", "", "", "", 3, 2, 0},
        {"XR[1|2] XC{4} RK|a b|", "a b", "1|2", "4", "", 1, 1, 0},
        // a field without its closing character is the rest, opener included
        {"GT(abc", "", "", "", "(abc", 1, 1, 0},
        // numbers: getint skips to the next sign or digit
        {"FR 3 QVTRC(7) FC-2", "", "", "", "", 3, -2, 7},
        // unknown characters are stepped over; RK(x) inside junk still found
        {"zz RK(x) ??", "x", "", "", "", 1, 1, 0},
        // no nesting: the field ends at the first ")"
        {"RK((a)b)", "(a", "", "", "", 1, 1, 0},
    };
    for (const Case& k : cases) {
        char buf[100];
        std::strcpy(buf, k.text);
        // The constructor parses what the buffer already holds, so the getters work without a call
        // to parse.
        cgdspec s(buf, sizeof buf);
        EXPECT_STREQ(s.getrk(), k.rk) << k.text;
        EXPECT_STREQ(s.getxr(), k.xr) << k.text;
        EXPECT_STREQ(s.getxc(), k.xc) << k.text;
        EXPECT_STREQ(s.getgt(), k.gt) << k.text;
        EXPECT_EQ(s.getfr(), k.fr) << k.text;
        EXPECT_EQ(s.getfc(), k.fc) << k.text;
        EXPECT_EQ(s.getqvtrc(), k.qvtrc) << k.text;
        // No case names HR or OEFLOW, so both must keep their default of 1.
        EXPECT_EQ(s.gethr(), 1);
        EXPECT_EQ(s.getoeflow(), 1);
    }
    char empty[10] = "";
    cgdspec e(empty, sizeof empty);
    EXPECT_EQ(e.parse(""), -1);
    EXPECT_EQ(e.parse(nullptr), -1);
}

TEST(GdspecRender, DefaultsRoundTrip) {
    specstore m;
    crcs::cbase t(&m.fv);
    cgdspec s(&t);  // empty table: defaults
    EXPECT_EQ(s.getfr(), 1);
    EXPECT_EQ(s.setfr(-1), 0);  // unchanged, but cell (0,0) is written
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(cell00(t), kDefaults);
    EXPECT_EQ(s.setrk(""), 0);
    EXPECT_STREQ(s.getrk(), "");
    EXPECT_EQ(s.setrk("Sales"), 0);
    EXPECT_EQ(s.setkc(2), 0);
    // A second spec on the same table sees only what the first one wrote to the cell, which proves
    // that both setters reached it.
    cgdspec again(&t);
    EXPECT_STREQ(again.getrk(), "Sales");
    EXPECT_EQ(again.getkc(), 2);
    EXPECT_EQ(again.reload(), 0);
    EXPECT_EQ(again.getkc(), 2);
}

TEST(GdspecRender, WidthsAndCopy) {
    char buf[cgdspec::kTextSize] = "";
    cgdspec s(buf, sizeof buf);
    const std::string longtext(250, 'r');
    // Overlong text is cut to the field's width: 250 characters leave 199 in RK but 19 in COLINFO,
    // and 5,000 leave 3,999 in WSINFO.
    s.setrk(longtext.c_str());
    EXPECT_EQ(std::strlen(s.getrk()), 199u);
    s.setcolinfo(longtext.c_str());
    EXPECT_EQ(std::strlen(s.getcolinfo()), 19u);
    s.setwsinfo(std::string(5000, 'w').c_str());
    EXPECT_EQ(std::strlen(s.getwsinfo()), 3999u);
    // the whole spec fits the rendered text
    cgdspec back(static_cast<const char*>(buf));
    EXPECT_EQ(std::strlen(back.getwsinfo()), 3999u);
    EXPECT_EQ(std::strlen(back.getrk()), 199u);

    char other[cgdspec::kTextSize] = "GT(g) FR5 RK(k)";
    cgdspec o(other, sizeof other);
    EXPECT_EQ(s.copyfrom(&o), 0);
    EXPECT_EQ(s.getfr(), 5);
    EXPECT_STREQ(s.getrk(), "k");
    EXPECT_STREQ(s.getwsinfo(), "");  // copied unconditionally
    EXPECT_STREQ(s.getgt(), "");      // GT is not copied
}

TEST(GdspecRender, BufferBindingNeverWritesPastItsSize) {
    char buf[64];
    // The spec is told of 40 bytes only; the filler in the other 24 shows any write beyond them.
    std::memset(buf, 'z', sizeof buf);
    std::strcpy(buf, "FR2");
    cgdspec s(buf, 40);
    EXPECT_EQ(s.getfr(), 2);
    EXPECT_EQ(s.setfc(3), 0);
    // GT to RK take 4 x 5 = 20 characters with their blanks and FR2 to KR0 another 19; these 39
    // and the terminator fill the 40 bytes. The rest of the spec is dropped, yet setfc returns 0.
    EXPECT_EQ(std::strlen(buf), 39u);
    EXPECT_EQ(std::string(buf), "GT() GK() RT() RK() FR2 FC3 HR1 HC1 KR0");
    for (int i = 40; i < 64; ++i) EXPECT_EQ(buf[i], 'z');
    // a read-only text is read but never written
    cgdspec ro("RK(abc)");
    EXPECT_STREQ(ro.getrk(), "abc");
    // The -1 tells that the text could not be written back; the field in the object changes all
    // the same.
    EXPECT_EQ(ro.setrk("x"), -1);
    EXPECT_STREQ(ro.getrk(), "x");
}

}  // namespace
