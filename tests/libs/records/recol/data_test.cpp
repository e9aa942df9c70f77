#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "recol/dataict.h"
#include "recol/schemaload.h"

namespace {

using crecol::cdataict;
using crecol::cschema;

// Record r: c sc, n si:3, s string l6, g si (a guard after s), d sd.
struct fixture {
    enum { C, N, S, G, D };
    alignas(8) char sarea[4000];
    std::vector<char> darea;
    cschema s;
    cdataict* d = nullptr;
    fixture() {
        s.layout(sarea, sizeof sarea, 0, 8, 1, 8, 1, 1, 400, 0);
        crecol::parseline(s, "|r packed|c sc|n:3 si|s string l6|g si|d sd", "ld1");
        darea.assign(4000, 0);
        d = new cdataict(&s, darea.data(), static_cast<int>(darea.size()));
        d->sizerec("r 4");
        const crecol::colel_t cols[1] = {{G, 0}};
        const char* texts[1] = {"-7"};
        d->addrec(cols, texts, 1);
    }
    ~fixture() { delete d; }
};

TEST(Accessors, AddressesAndConversions) {
    fixture f;
    auto& d = *f.d;
    EXPECT_EQ(d.elemaddr(fixture::N), d.elemaddr(fixture::N, 0));
    EXPECT_EQ(d.elemaddr(fixture::N, 2) - d.elemaddr(fixture::N), 8);
    EXPECT_EQ(d.fldsetsi(fixture::C, 300), 300);
    EXPECT_EQ(d.fldgetsi(fixture::C), 44);  // the low 8 bits
    EXPECT_EQ(d.fldsetsi(fixture::N, 2, 9), 9);
    int out = 0;
    EXPECT_EQ(d.fldgetsi(&out, fixture::N, 2), 9);
    EXPECT_EQ(out, 9);
    EXPECT_EQ(d.fldgetsi(static_cast<int*>(nullptr), fixture::N, 2), 9);
    EXPECT_EQ(d.fldgetsi(fixture::N, 2), 9);
    // Generic overloads pick the descriptor's conversion by the C type.
    EXPECT_EQ(d.fldset(fixture::D, 2.5), 2.5);
    EXPECT_EQ(d.fldgetsd(fixture::D), 2.5);
    EXPECT_EQ(d.fldset(fixture::N, 1, 7L), 7L);
    long lv = 0;
    EXPECT_EQ(d.fldget(&lv, fixture::N, 1), 7L);
    EXPECT_EQ(lv, 7L);
    // c and m forms.
    EXPECT_EQ(d.fldcsetsd(fixture::D, 1.25), 1.25);
    EXPECT_EQ(d.fldcgetsd(fixture::D), 1.25);
    ctymod::cmawpm m(2, 10, 1, 0);
    char buf[32];
    EXPECT_EQ(d.fldmgetstr(&m, buf, fixture::D), buf);
    EXPECT_STREQ(buf, "1.2");  // the caller's module gives the precision
    EXPECT_EQ(d.fldgetstr(buf, fixture::D), buf);
    EXPECT_STREQ(buf, "1.25");
    // Text setters answer the element; the address form gives the text in
    // place, and writing through it changes the record.
    char* e = d.fldsetstr(fixture::S, "ab");
    EXPECT_EQ(e, d.elemaddr(fixture::S));
    EXPECT_STREQ(d.fldgetstr(fixture::S), "ab");
    e[0] = 'X';
    char* via = nullptr;
    EXPECT_EQ(d.fldgetstr(&via, fixture::S), e);
    EXPECT_STREQ(via, "Xb");
    EXPECT_EQ(d.fldgetstr(static_cast<char**>(nullptr), fixture::S), e);
    EXPECT_EQ(d.fldgetsi(fixture::G), -7);
}

TEST(Accessors, TextColumnWritesStayInTheColumn) {
    fixture f;
    auto& d = *f.d;
    struct c_t {
        const char* what;
        std::function<void()> write;
        const char* want;
    };
    ctymod::cmawpm wide(0, 100, 0, 0);
    const std::string longtext(30000, 'z');
    const c_t cases[] = {
        {"plain text", [&] { d.fldsetstr(fixture::S, "abcdefghij"); }, "abcde"},
        {"plain text that fits", [&] { d.fldsetstr(fixture::S, "abc"); }, "abc"},
        {"text past the work area", [&] { d.fldsetstr(fixture::S, longtext.c_str()); }, "zzzzz"},
        {"plain number", [&] { d.fldsetsi(fixture::S, 1234567890); }, "12345"},
        {"plain number that fits", [&] { d.fldsetsi(fixture::S, -42); }, "-42"},
        {"plain real", [&] { d.fldsetsd(fixture::S, 123456.75); }, "12345"},
        {"wide module", [&] { d.fldmsetstr(&wide, fixture::S, "abcdefghij"); }, "abcde"},
        {"column module", [&] { d.fldcsetstr(fixture::S, "abcdefghij"); }, "abcde"},
    };
    for (const c_t& c : cases) {
        c.write();
        EXPECT_STREQ(d.fldgetstr(fixture::S), c.want) << c.what;
        EXPECT_EQ(d.fldgetsi(fixture::G), -7) << c.what;  // the next column is untouched
    }
    // A sized copy getter cuts to its buffer.
    d.fldsetstr(fixture::S, "abcde");
    char small[4];
    EXPECT_STREQ(d.fldgetstr(small, fixture::S), "abc");
    char buf[8];
    char* p = buf;
    EXPECT_STREQ(d.fldgetstr(p, std::size_t{3}, fixture::S), "ab");
    EXPECT_STREQ(d.fldgetstr(p, sizeof buf, fixture::S, 0), "abcde");
}

TEST(Accessors, NoCurrentRecord) {
    fixture f;
    auto& d = *f.d;
    d.fldsetsi(fixture::N, 5);
    d.fldsetstr(fixture::S, "abc");
    ASSERT_EQ(d.noloc(0), 0);
    EXPECT_EQ(d.elemaddr(fixture::S), nullptr);
    EXPECT_EQ(d.fldgetstr(fixture::S), nullptr);
    EXPECT_EQ(d.fldsetstr(fixture::S, "zz"), nullptr);
    EXPECT_EQ(d.fldsetsi(fixture::N, 77), 77);
    EXPECT_EQ(d.fldcsetsd(fixture::D, 1.5), 1.5);
    int out = 123;
    EXPECT_EQ(d.fldgetsi(&out, fixture::N), 0);
    EXPECT_EQ(out, 123);
    EXPECT_EQ(d.fldcgetsi(&out, fixture::N), 0);
    EXPECT_EQ(out, 123);
    EXPECT_EQ(d.fldgetsi(fixture::N), 0);
    long lv = 9;
    EXPECT_EQ(d.fldget(&lv, fixture::N), 0);
    EXPECT_EQ(lv, 9);
    char buf[8] = "keep";
    EXPECT_EQ(d.fldgetstr(buf, fixture::S), buf);
    EXPECT_STREQ(buf, "keep");
    // Nothing was written meanwhile.
    ASSERT_EQ(d.seekrec(0, 0, 0), 0);
    EXPECT_EQ(d.fldgetsi(fixture::N), 5);
    EXPECT_STREQ(d.fldgetstr(fixture::S), "abc");
}

TEST(Accessors, RecordFromTextsAndLine) {
    fixture f;
    auto& d = *f.d;
    const crecol::colel_t cols[3] = {{fixture::N, 1}, {fixture::S, 0}, {fixture::D, 0}};
    EXPECT_EQ(d.addrec(cols, 3, ";4;name;2.5;extra", "ld1"), 0);
    EXPECT_EQ(d.maxrec(0), 2);
    EXPECT_EQ(d.fldgetsi(fixture::N, 1), 4);
    EXPECT_STREQ(d.fldgetstr(fixture::S), "name");
    EXPECT_EQ(d.fldgetsd(fixture::D), 2.5);
    EXPECT_EQ(d.addrec(cols, 3, ";4;name", "ld1"), -1);
    EXPECT_EQ(d.maxrec(0), 2);
    // Very many words: the splitter's tables stay bounded.
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += ";" + std::to_string(i);
    EXPECT_EQ(d.addrec(cols, 3, many.c_str(), "ld1"), 0);
    EXPECT_EQ(d.fldgetsi(fixture::N, 1), 0);
    EXPECT_STREQ(d.fldgetstr(fixture::S), "1");
}

}  // namespace
