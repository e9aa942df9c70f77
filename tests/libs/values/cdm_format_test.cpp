/*
 * Pins the exact texts that the value classes write. A word is the compact form that fromword
 * reads back, and a show text is the form for people; both are checked through the objects and
 * through kindword and kindshow, which take a kind and a payload pointer. Later tests cover the k
 * and v templates of kv_t, runs over arrays and the built-in selftest cases. One test switches the
 * process-wide locale and has to put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "values/cdm.h"
#include "values/kv.h"
#include "values/kvops.h"

namespace {
using namespace ckv::cdm;
using ckv::kv_t;

std::string word(cbase& o, const void* payload) {
    char buf[2000];
    EXPECT_EQ(o.toword(buf, sizeof buf, payload, nullptr), 0);
    return buf;
}

TEST(CdmFormat, SrWords) {
    // Hex words: Python struct.pack('<d', v).hex().upper().
    const struct {
        double v;
        const char* want;
    } cases[] = {
        {7705.26, "L77052600"}, {7, "I7"},
        {-214747, "I-214747"},  {214748, "00000000E0360A41"},
        {0.5, "L5000"},         {0.00001, "F168E388B5F8E43E"},
        {-1.2345, "L-12345"},   {7705.26 + 1e-12, "F7285C8F4219BE40"},  // L would lose the last bits
    };
    csr o;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(word(o, &c.v), c.want);
        csr back;
        back.fromword(c.want);
        EXPECT_EQ(back.v, c.v);
    }
}

TEST(CdmFormat, WordsAndShows) {
    const char abc[] = "abc";
    const char odd[] = "%:=_ x\t\x80";
    const char16_t w2[] = u"A";
    const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x54, 0x32, 0x10};
    // An ST word gives the size in bytes, length and width, then the characters with their
    // terminator: abc is %4:3=1_abc_, where the last _ is the zero byte. One UTF-16 A takes
    // (1+1)*2 = 4 bytes, written A___. The text in odd contains the usual marks itself, so its
    // word uses |, ~, . and ! instead: the blank becomes ~, the tab a dot, 0x80 becomes |80 and
    // the terminator !.
    const struct {
        int kind;
        ckv::payload_t p;
        // A null ST has the same word as an empty string, so the word can't tell them apart, while
        // the show text can: -1:1:null against a length of 0. A null MB keeps count and width in
        // its word.
        const char *word, *show;
    } cases[] = {
        {KV_KNA, {}, "NAV", "nav"},
        {KV_KER, {}, "ERR", "err"},
        {KV_KSN, {.sn = -5}, "-5", "-5"},
        {KV_KDA, {.da = 19591018}, "19591018", "1959.10.18"},
        {KV_KPD,
         {.pd = reinterpret_cast<void*>(std::uintptr_t{0xABCDEF012345})},
         "ABCDEF012345",
         "ABCDEF012345"},
        {KV_KST, {.st = {abc, 3, 1}}, "%4:3=1_abc_", "3:1:\"abc_\""},
        {KV_KST, {.st = {"", 0, 1}}, "%1:0=1__", "0:1:\"_\""},
        {KV_KST, {.st = {odd, 8, 1}}, "|9~8.1!%:=_~x.|80!", "8:1:\"%:=_ x\\t\\x80_\""},
        {KV_KST, {.st = {w2, 1, 2}}, "%4:1=2_A___", "1:2:\"A___\""},
        {KV_KST, {.st = {nullptr, -1, 1}}, "%1:0=1__", "-1:1:null"},
        {KV_KMB, {.mb = {bytes, 3, 2}}, "3:2:1234.5654.3210", "3:2:1234.5654.3210"},
        {KV_KMB, {.mb = {nullptr, 3, 2}}, "3:2:", "3:2:null"},
        {KV_KNN, {.nn = {-1, -2, 0}}, "-1:-2", "-1:-2"},
        {KV_KNP,
         {.np = {1, reinterpret_cast<void*>(std::uintptr_t{0x80000000})}},
         "1:80000000",
         "1:80000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        char buf[200];
        EXPECT_EQ(kindword(buf, sizeof buf, c.kind, &c.p), 0);
        EXPECT_STREQ(buf, c.word);
        EXPECT_LE(static_cast<int>(std::strlen(buf)) + 1, wordsize(c.kind, &c.p));
        EXPECT_STREQ(kindshow(buf, sizeof buf, c.kind, &c.p, ""), c.show);
        EXPECT_LE(static_cast<int>(std::strlen(buf)) + 1, showsize(c.kind, &c.p));
    }
}

// Integer and date words are "%d" of their number, whole or nothing.
TEST(CdmFormat, NumberWordsArePrintfs) {
    // INT32_MIN is included because its negation doesn't fit an int32_t, which breaks a writer
    // that flips the sign before it emits digits.
    const std::int32_t values[] = {0, 7, -7, 99, -100, 123456789, INT32_MAX, INT32_MIN, INT32_MIN + 1};
    for (int kind : {KV_KSN, KV_KDA}) {
        for (std::int32_t v : values) {
            ckv::payload_t p{};
            if (kind == KV_KSN)
                p.sn = v;
            else
                p.da = v;
            char want[16];
            std::snprintf(want, sizeof want, "%d", v);
            const int n = static_cast<int>(std::strlen(want));
            SCOPED_TRACE(want);
            char buf[16];
            // n + 1 bytes is the exact fit: for -100, n is 4 and five bytes are enough. With only
            // n bytes the call must give an empty string, not -10.
            EXPECT_EQ(kindword(buf, n + 1, kind, &p), 0);
            EXPECT_STREQ(buf, want);
            std::memset(buf, '#', sizeof buf);
            EXPECT_EQ(kindword(buf, n, kind, &p), -1);
            EXPECT_STREQ(buf, "");
        }
    }
}

TEST(CdmFormat, WordRoundTrips) {
    // Every byte value through the ST word and back.
    unsigned char all[256];
    // Bytes 1 to 255 fill indexes 0 to 254 and zero goes last as the terminator, so all 256 values
    // pass through the word.
    for (int i = 0; i < 255; ++i) all[i] = static_cast<unsigned char>(i + 1);
    all[255] = 0;
    ckv::vst_t t{all, 255, 1};
    cst o;
    std::string w(static_cast<std::size_t>(wordsize(KV_KST, &t)), '\0');
    ASSERT_EQ(o.toword(w.data(), static_cast<int>(w.size()), &t, nullptr), 0);
    alignas(ckv::vst_t) unsigned char block[1000];
    ckv::vst_t* store = storeinit(reinterpret_cast<ckv::vst_t*>(block), sizeof block);
    cst back;
    back.fromword(store, w.c_str());
    ASSERT_EQ(back.v.length, 255);
    EXPECT_EQ(std::memcmp(back.v.chars, all, 256), 0);

    cnp np;
    const ckv::vnp_t v{-7, reinterpret_cast<void*>(UINTPTR_MAX - 5)};
    np.fromword(word(np, &v).c_str());
    EXPECT_EQ(np.v.pointer, v.pointer);
    EXPECT_EQ(np.v.number, -7);
}

TEST(CdmFormat, SizedWritersNeverOverflow) {
    std::string big(5000, 'x');
    ckv::vst_t t{big.c_str(), 5000, 1};
    char buf[64];
    // The # fill is a guard: buf[16] is the first byte past the size passed in. The 15 characters
    // of the cut text and the terminator use exactly 16 bytes.
    std::memset(buf, '#', sizeof buf);
    // The show text is cut and ends with "...".
    kindshow(buf, 16, KV_KST, &t, "");
    EXPECT_STREQ(buf, "5000:1:\"xxxx...");
    EXPECT_EQ(buf[16], '#');
    // A word is whole or nothing.
    EXPECT_EQ(kindword(buf, 16, KV_KST, &t), -1);
    EXPECT_STREQ(buf, "");
    kv_t v;
    v.linkst(big.c_str(), 5000, 1);
    EXPECT_STREQ(v.vist(buf, 12, "k:v"), "st::5000...");
    EXPECT_STREQ(v.vispay(buf, 8), "5000...");
}

TEST(CdmFormat, SrShowOptions) {
    csr o(7705.26);
    char buf[2100];
    const struct {
        const char *opts, *want;
    } cases[] = {
        {"", "7705.26"},         {"p2", "7705.26"},      {"w10", " 7705.2600"},
        {"w10p2", "   7705.26"}, {"x p3 y", "7705.260"}, {"p0", "7705.26"},
    };
    for (const auto& c : cases) EXPECT_STREQ(o.show(buf, sizeof buf, c.opts), c.want) << c.opts;
    // Huge options are limited, so the text stays inside the buffer.
    o.show(buf, sizeof buf, "w99999999p99999999");
    EXPECT_LE(std::strlen(buf), 2010u);
    EXPECT_STREQ(csr::fmt(buf, 0.1), "0.1");
    EXPECT_STREQ(cda::fmt(buf, 19591018), "1959.10.18");
    EXPECT_STREQ(cst::fmt(buf, "a\nb", 3, 1), "3:1:\"a\\nb_\"");
    EXPECT_STREQ(cnn::fmt(buf, 5, -6), "5:-6");
}

// A decimal-comma process locale changes nothing: words, show texts and the
// scanners run in the C locale.
TEST(CdmFormat, DecimalCommaLocale) {
    // A later setlocale call may overwrite the string returned here, so the name is copied before
    // the switch.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup installs de_DE.UTF-8";
    char buf[100];
    csr o(7705.26);
    EXPECT_STREQ(o.show(buf, sizeof buf, "p3"), "7705.260");
    EXPECT_STREQ(o.show(buf, sizeof buf, ""), "7705.26");
    csr s;
    EXPECT_EQ(s.scantight("0.5"), 0);
    EXPECT_EQ(s.v, 0.5);
    const double third = 1.0 / 3;
    EXPECT_EQ(word(o, &third), "555555555555D53F");  // Python: struct.pack('<d', 1/3)
    std::setlocale(LC_ALL, saved.c_str());
}

// In a template, k writes the kind name with a colon, v writes the payload, and other characters
// are copied. The double colon in sn::42 is the colon of sn: followed by the one in k:v.
TEST(KvTemplate, Texts) {
    char buf[200];
    kv_t sn(42);
    EXPECT_STREQ(sn.vist(buf, nullptr), "sn::42");
    EXPECT_STREQ(sn.vist(buf, "v"), "42");
    EXPECT_STREQ(sn.vist(buf, "k"), "sn:");
    EXPECT_STREQ(sn.vist(buf, "[k|v]"), "[sn:|42]");
    EXPECT_STREQ(sn.visc(buf, 'v'), "42");
    EXPECT_STREQ(kv_t(5).vis(buf), "sn::5");
    kv_t na;
    EXPECT_STREQ(na.vist(buf, ""), "na:");
    kv_t unk;
    unk.kind = 0;
    EXPECT_STREQ(unk.vist(buf, "k:v"), "??::");
    EXPECT_STREQ(kv_t(2.5).vispay(buf), "2.5");
    EXPECT_STREQ(na.vispay(buf), "nav");

    // K3: reports that a, b and c hold the same string. Once b and c let go, a is the only holder
    // and the prefix disappears.
    kv_t a;
    a.setst("abc");
    kv_t b(a), c(a);
    EXPECT_STREQ(a.vist(buf, "v"), "K3:3:1:\"abc_\"");
    b.setna();
    c.setna();
    EXPECT_STREQ(a.vist(buf, "v"), "3:1:\"abc_\"");
    EXPECT_STREQ(kv_t("abc").vist(buf, "v"), "3:1:\"abc_\"");

    // Kind 0 has no payload format, so vispay dumps the 24-byte object in hex. Clearing flags and
    // payload makes the eight bytes before AB zero, as the expected text needs.
    unk.flags = 0;
    unk.payload = ckv::payload_t{};
    unk.payload.raw[0] = 0xAB;
    std::string dump = unk.vispay(buf);
    EXPECT_EQ(dump.substr(0, 27), "00 00 00 00 00 00 00 00 AB ");
    EXPECT_EQ(dump.size(), 24u * 3 - 1);
}

// A run template holds an opening mark, a separator and a closing mark. If it starts with a blank,
// the text after that blank stands for an empty run. The bounds leave out the end: 1, 3 prints
// items[1] and items[2].
TEST(KvTemplate, Runs) {
    kv_t items[3] = {kv_t(1), kv_t(2), kv_t(3)};
    char buf[200];
    EXPECT_STREQ(ckv::arrvis(buf, items, 0, 3, "{, }", "v"), "{1, 2, 3}");
    EXPECT_STREQ(ckv::arrvisr(buf, items, 0, 3, "{,}", "v"), "{3,2,1}");
    EXPECT_STREQ(ckv::arrvis(buf, items, 0, 0, "{, }", "v"), "{}");
    EXPECT_STREQ(ckv::arrvisr(buf, items, 0, 0, " -", "v"), "-");
    EXPECT_STREQ(ckv::arrvis(buf, items, 0, 0, " --", "v"), "--");
    EXPECT_STREQ(ckv::arrvis(buf, nullptr, 0, 3, " ", "v"), "");
    EXPECT_STREQ(ckv::arrvis(buf, items, 1, 3, "other", nullptr), "sn::2 sn::3");
    EXPECT_STREQ(ckv::arrtext(buf, items, 0, 2, "<", ";", ">", "none", "v"), "<1;2>");
    EXPECT_STREQ(ckv::arrvis(buf, 8, items, 0, 3, "{, }", "v"), "{1, ...");
}

TEST(CdmSelftest, Cases) {
    char in[2000], res[2000];
    // selftest may write into the buffer behind input or point input at other text, so input is
    // set to in again before a call whose text is read from there.
    const char *group = nullptr, *input = in, *result = res, *layout = nullptr;
    cna na;
    ASSERT_EQ(na.selftest(&group, &input, &result, &layout, 1, 0), 0);
    EXPECT_STREQ(group, "scantight");
    EXPECT_STREQ(in, "|na");
    EXPECT_STREQ(res, "?");
    EXPECT_EQ(layout, nullptr);
    na.selftest(&group, &input, &result, &layout, 2, 0);
    EXPECT_STREQ(in, "na|");
    EXPECT_STREQ(res, "nav");
    na.selftest(&group, &input, &result, &layout, 3, 0);
    EXPECT_STREQ(group, "wordconv");
    EXPECT_STREQ(res, "NAV => nav");
    EXPECT_EQ(na.selftest(&group, &input, &result, &layout, 4, 0), -1);
    EXPECT_EQ(na.selftest(&group, &input, &result, &layout, 1, 10), -1);

    csn sn;
    sn.selftest(&group, &input, &result, &layout, 0, 3);
    EXPECT_STREQ(input, "sn(7705.26)");
    EXPECT_STREQ(res, "7705/00001E19");
    EXPECT_STREQ(layout, "llr");
    input = in;
    sn.selftest(&group, &input, &result, &layout, 1, 11);
    // Eight hex digits fill 32 bits and end the scan; as a signed int, 0x98765432 is 2557891634 -
    // 4294967296 = -1737075662.
    EXPECT_STREQ(in, "0x98765432|10987654321098");
    EXPECT_STREQ(res, "-1737075662/98765432");

    // Every case of every kind runs; word round trips agree where the scan
    // succeeds.
    cnu nu;
    cer er;
    csr sr;
    cpd pd;
    cpc pc;
    cda da;
    cst st;
    cmb mb;
    cnn nn;
    cnp np;
    cbase* all[] = {&na, &nu, &er, &sn, &sr, &pd, &pc, &da, &st, &mb, &nn, &np};
    for (cbase* o : all) {
        for (int g = 0; g < 4; ++g) {
            // This loop has no limit of its own and relies on selftest returning nonzero after the
            // last case of a group.
            for (int c = 0;; ++c) {
                input = in;
                result = res;
                if (o->selftest(&group, &input, &result, &layout, g, c) != 0) break;
                if (g == 3) {
                    const std::string r = res;
                    EXPECT_TRUE(r.find(" => ") != std::string::npos || r == "-- C? --")
                        << o->kindname() << " " << in << " " << r;
                }
            }
        }
    }
    mb.selftest(&group, &input, &result, &layout, 3, 0);
    EXPECT_STREQ(res, "3:2:1234.5654.3210 => 3:2:1234.5654.3210");
    input = in;
    st.selftest(&group, &input, &result, &layout, 1, 0);
    EXPECT_STREQ(in, "\"hello, world\"|more");
    EXPECT_STREQ(res, "13:1:12:1:\"hello, world_\"");
}

}  // namespace
