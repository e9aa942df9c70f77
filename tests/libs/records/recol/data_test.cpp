/*
 * Runs the field accessors of a dictionary against one small packed record and checks both what
 * they return and what they leave in the record. The fixture lays out the schema, gives the
 * dictionary room for four records and adds the first, so a test starts with a current record
 * whose column G holds -7. That value sits right behind the text column S and shows whether a
 * write to S ran over. Later tests drop the current record, or build further records from a
 * delimited line.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "recol/dataict.h"
#include "recol/schemaload.h"
#include "textutil/strwarn.h"

namespace {

using crecol::cdataict;
using crecol::cschema;

// Record r: c sc, n si:3, s string l6, g si (a guard after s), d sd.
struct datafix {
    enum { C, N, S, G, D };
    alignas(8) char sarea[4000];
    std::vector<char> darea;
    cschema s;
    cdataict* d = nullptr;
    datafix() {
        // The order matters: the layout must exist before the record line is parsed into it, and
        // sizerec needs the parsed record before addrec can have room.
        s.layout(sarea, sizeof sarea, 0, 8, 1, 8, 1, 1, 400, 0);
        crecol::parseline(s, "|r packed|c sc|n:3 si|s string l6|g si|d sd", "ld1");
        darea.assign(4000, 0);
        d = new cdataict(&s, darea.data(), static_cast<int>(darea.size()));
        d->sizerec("r 4");
        const crecol::colel_t cols[1] = {{G, 0}};
        const char* texts[1] = {"-7"};
        d->addrec(cols, texts, 1);
    }
    // The destructor body runs before the members are destroyed, so the dictionary goes while its
    // schema and areas still exist.
    ~datafix() { delete d; }
};

TEST(Accessors, AddressesAndConversions) {
    datafix f;
    auto& d = *f.d;
    EXPECT_EQ(d.elemaddr(datafix::N), d.elemaddr(datafix::N, 0));
    // Elements 0 and 2 of a 4-byte integer column lie 2 x 4 = 8 bytes apart.
    EXPECT_EQ(d.elemaddr(datafix::N, 2) - d.elemaddr(datafix::N), 8);
    // A setter answers the value it was given, not the one stored: 300 comes back although the
    // one-byte column keeps 300 - 256 = 44.
    EXPECT_EQ(d.fldsetsi(datafix::C, 300), 300);
    EXPECT_EQ(d.fldgetsi(datafix::C), 44);  // the low 8 bits
    EXPECT_EQ(d.fldsetsi(datafix::N, 2, 9), 9);
    int out = 0;
    EXPECT_EQ(d.fldgetsi(&out, datafix::N, 2), 9);
    EXPECT_EQ(out, 9);
    // The out pointer may be null; the value is still returned.
    EXPECT_EQ(d.fldgetsi(static_cast<int*>(nullptr), datafix::N, 2), 9);
    EXPECT_EQ(d.fldgetsi(datafix::N, 2), 9);
    // Generic overloads pick the descriptor's conversion by the C type.
    EXPECT_EQ(d.fldset(datafix::D, 2.5), 2.5);
    EXPECT_EQ(d.fldgetsd(datafix::D), 2.5);
    EXPECT_EQ(d.fldset(datafix::N, 1, 7L), 7L);
    long lv = 0;
    EXPECT_EQ(d.fldget(&lv, datafix::N, 1), 7L);
    EXPECT_EQ(lv, 7L);
    // c and m forms.
    EXPECT_EQ(d.fldcsetsd(datafix::D, 1.25), 1.25);
    EXPECT_EQ(d.fldcgetsd(datafix::D), 1.25);
    ctymod::cmawpm m(2, 10, 1, 0);
    char buf[32];
    EXPECT_EQ(d.fldmgetstr(&m, buf, datafix::D), buf);
    EXPECT_STREQ(buf, "1.2");  // the caller's module gives the precision
    EXPECT_EQ(d.fldgetstr(buf, datafix::D), buf);
    EXPECT_STREQ(buf, "1.25");
    // Text setters answer the element; the address form gives the text in
    // place, and writing through it changes the record.
    char* e = d.fldsetstr(datafix::S, "ab");
    EXPECT_EQ(e, d.elemaddr(datafix::S));
    EXPECT_STREQ(d.fldgetstr(datafix::S), "ab");
    e[0] = 'X';
    char* via = nullptr;
    EXPECT_EQ(d.fldgetstr(&via, datafix::S), e);
    EXPECT_STREQ(via, "Xb");
    EXPECT_EQ(d.fldgetstr(static_cast<char**>(nullptr), datafix::S), e);
    EXPECT_EQ(d.fldgetsi(datafix::G), -7);
}

// S is six bytes, so five characters and the terminator fit: "abcdefghij" must end as "abcde" with
// G still -7 behind it.
TEST(Accessors, TextColumnWritesStayInTheColumn) {
    datafix f;
    auto& d = *f.d;
    struct c_t {
        const char* what;
        std::function<void()> write;
        const char* want;
    };
    ctymod::cmawpm wide(0, 100, 0, 0);
    // The lambdas capture by reference, so this text and the wide module must outlive the loop
    // that runs them.
    const std::string longtext(30000, 'z');
    const c_t cases[] = {
        {"plain text", [&] { d.fldsetstr(datafix::S, "abcdefghij"); }, "abcde"},
        {"plain text that fits", [&] { d.fldsetstr(datafix::S, "abc"); }, "abc"},
        {"text past the work area", [&] { d.fldsetstr(datafix::S, longtext.c_str()); }, "zzzzz"},
        {"plain number", [&] { d.fldsetsi(datafix::S, 1234567890); }, "12345"},
        {"plain number that fits", [&] { d.fldsetsi(datafix::S, -42); }, "-42"},
        {"plain real", [&] { d.fldsetsd(datafix::S, 123456.75); }, "12345"},
        {"wide module", [&] { d.fldmsetstr(&wide, datafix::S, "abcdefghij"); }, "abcde"},
        {"column module", [&] { d.fldcsetstr(datafix::S, "abcdefghij"); }, "abcde"},
    };
    for (const c_t& c : cases) {
        c.write();
        EXPECT_STREQ(d.fldgetstr(datafix::S), c.want) << c.what;
        EXPECT_EQ(d.fldgetsi(datafix::G), -7) << c.what;  // the next column is untouched
    }
    // A sized copy getter cuts to its buffer.
    d.fldsetstr(datafix::S, "abcde");
    // Passed as an array, the buffer brings its own size: four bytes take "abc" and the
    // terminator.
    char small[4];
    EXPECT_STREQ(d.fldgetstr(small, datafix::S), "abc");
    char buf[8];
    char* p = buf;
    // A plain pointer carries no size, so it is given; 3 leaves room for two characters.
    EXPECT_STREQ(d.fldgetstr(p, std::size_t{3}, datafix::S), "ab");
    EXPECT_STREQ(d.fldgetstr(p, sizeof buf, datafix::S, 0), "abcde");
}

// Without a current record, numeric setters still echo their argument, numeric getters answer 0
// and leave the out variable alone, and the address forms give null. The caller therefore can't
// tell a lost write from the setter's return value.
TEST(Accessors, NoCurrentRecord) {
    datafix f;
    auto& d = *f.d;
    d.fldsetsi(datafix::N, 5);
    d.fldsetstr(datafix::S, "abc");
    ASSERT_EQ(d.noloc(0), 0);
    EXPECT_EQ(d.elemaddr(datafix::S), nullptr);
    EXPECT_EQ(d.fldgetstr(datafix::S), nullptr);
    EXPECT_EQ(d.fldsetstr(datafix::S, "zz"), nullptr);
    EXPECT_EQ(d.fldsetsi(datafix::N, 77), 77);
    EXPECT_EQ(d.fldcsetsd(datafix::D, 1.5), 1.5);
    int out = 123;
    EXPECT_EQ(d.fldgetsi(&out, datafix::N), 0);
    EXPECT_EQ(out, 123);
    EXPECT_EQ(d.fldcgetsi(&out, datafix::N), 0);
    EXPECT_EQ(out, 123);
    EXPECT_EQ(d.fldgetsi(datafix::N), 0);
    long lv = 9;
    EXPECT_EQ(d.fldget(&lv, datafix::N), 0);
    EXPECT_EQ(lv, 9);
    char buf[8] = "keep";
    // The copy getter returns the buffer even when there is nothing to copy, so its old text
    // stays.
    EXPECT_EQ(d.fldgetstr(buf, datafix::S), buf);
    EXPECT_STREQ(buf, "keep");
    // Nothing was written meanwhile.
    ASSERT_EQ(d.seekrec(0, 0, 0), 0);
    EXPECT_EQ(d.fldgetsi(datafix::N), 5);
    EXPECT_STREQ(d.fldgetstr(datafix::S), "abc");
}

TEST(Accessors, RecordFromTextsAndLine) {
    datafix f;
    auto& d = *f.d;
    // Words go to these column and element pairs in order: "4" to N element 1, "name" to S, "2.5"
    // to D. The line's first character is its delimiter, and the surplus "extra" is ignored.
    const crecol::colel_t cols[3] = {{datafix::N, 1}, {datafix::S, 0}, {datafix::D, 0}};
    EXPECT_EQ(d.addrec(cols, 3, ";4;name;2.5;extra", "ld1"), 0);
    EXPECT_EQ(d.maxrec(0), 2);
    EXPECT_EQ(d.fldgetsi(datafix::N, 1), 4);
    EXPECT_STREQ(d.fldgetstr(datafix::S), "name");
    EXPECT_EQ(d.fldgetsd(datafix::D), 2.5);
    // Two words for three columns refuse the whole line, so the count stays at 2, the fixture's
    // record included.
    EXPECT_EQ(d.addrec(cols, 3, ";4;name", "ld1"), -1);
    EXPECT_EQ(d.maxrec(0), 2);
    // Very many words: the splitter's tables stay bounded.
    std::string many;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 5000; ++i) many += ";" + std::to_string(i);
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(d.addrec(cols, 3, many.c_str(), "ld1"), 0);
    // The line begins ";0;1;2", so N element 1 gets 0 and S gets "1"; the words past the third are
    // dropped.
    EXPECT_EQ(d.fldgetsi(datafix::N, 1), 0);
    EXPECT_STREQ(d.fldgetstr(datafix::S), "1");
}

}  // namespace
