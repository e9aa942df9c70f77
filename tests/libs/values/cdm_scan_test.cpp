/*
 * Checks how text becomes a value, and where reading stops. The scan helper builds an object for a
 * kind, runs scanmode over a local store and returns the result as strings; the edge table runs it
 * twice per text, in tight and in relaxed mode. Other tests compare the tight scanners with strtod
 * and strtol, or try stores that are too small. The last two cover fromword, which reads the
 * compact word form and is more lenient about size than the scanners.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "win32/clock.h"
#include "cdmmake.h"
#include "values/cdm.h"

namespace {
using namespace ckv::cdm;

using cdmtest::make;

// The result is kept as strings, so it stays valid after the object and the store inside scan are
// gone.
struct scanned {
    int rc;
    std::string value;  // show text, or "fail"
    std::string rest;
};

scanned scan(int kind, const char* text, int relax) {
    alignas(ckv::vst_t) unsigned char block[2000];
    ckv::vst_t* store = storeinit(reinterpret_cast<ckv::vst_t*>(block), sizeof block);
    auto o = make(kind);
    // A failing NN or NP scan zeroes the payload: start from something else.
    if (kind == KV_KNN) static_cast<cnn*>(o.get())->v = ckv::vnn_t{9, 9, 0};
    if (kind == KV_KNP) static_cast<cnp*>(o.get())->v = ckv::vnp_t{9, o.get()};
    char* end = nullptr;
    const int rc = o->scanmode(nullptr, store, text, &end, relax);
    char buf[4000];
    std::string value = rc == 0 ? "" : "fail";
    if (rc == 0 || kind == KV_KNN || kind == KV_KNP) value += o->show(buf, sizeof buf, "");
    // Building a std::string from a null pointer is undefined, so an end pointer that was never
    // set is reported as (null) and fails the comparison.
    return {rc, value, end ? end : "(null)"};
}

// Two-digit years widen around the current year: pin it to 2024.
class CdmScanClock : public ::testing::Test {
protected:
    void SetUp() override {
        // The source returns microseconds, and the LL suffix makes the product 64-bit; it would
        // overflow a 32-bit int.
        win32::set_wallclock_source([]() -> std::int64_t { return 1718000000LL * 1000000; });
    }
    // The clock source is global, so it is cleared here to keep the pinned time away from other
    // tests. TearDown runs even when an expectation fails.
    void TearDown() override { win32::set_wallclock_source(nullptr); }
};

// Some rows by their numbers: 0o1234567890 stops at the 8, and octal 1234567 is 342391. A quoted
// text packs its bytes with the first one highest, so 'AB' is 0x41 * 256 + 0x42 = 16706, and
// '\xFF\0\0A' is 0xFF000041, which is -16777151 as a signed int. An NN number that is too large is
// held at 2147483647, while the same digits as an MB count make the scan fail.
TEST_F(CdmScanClock, EdgeTable) {
    const struct {
        int kind;
        const char* text;
        // A scan that fails in this table leaves the whole text as the rest, leading blanks
        // included. Relaxed mode accepts more in many rows, such as 12 for SR or 7705 for NN, but
        // it isn't a superset: NN takes 1:-2 in tight mode and refuses it in relaxed mode. Callers
        // can't swap one mode for the other without checking signs.
        const char *tight, *tight_rest, *relax, *relax_rest;
    } cases[] = {
        {KV_KNA, "na:more", "fail", "na:more", "nav", ":more"},
        {KV_KNA, "NaV:more", "nav", ":more", "nav", ":more"},
        {KV_KNA, "navailable", "fail", "navailable", "fail", "navailable"},
        {KV_KNU, "nullable", "fail", "nullable", "fail", "nullable"},
        {KV_KER, "err:more", "fail", "err:more", "err", ":more"},
        {KV_KER, "ErRor:more", "err", ":more", "err", ":more"},
        {KV_KER, "errorsome", "fail", "errorsome", "fail", "errorsome"},
        {KV_KNA, "  \tnav", "nav", "", "nav", ""},
        {KV_KSN, "7705.26", "7705", ".26", "7705", ".26"},
        {KV_KSN, "1234567890123456789012", "1234567890", "123456789012", "1234567890", "123456789012"},
        {KV_KSN, "0b1234567890123456789012", "1", "234567890123456789012", "1", "234567890123456789012"},
        {KV_KSN, "0o1234567890123456789012", "342391", "890123456789012", "342391", "890123456789012"},
        {KV_KSN, "0x1234567890123456789012", "305419896", "90123456789012", "305419896", "90123456789012"},
        {KV_KSN, "0b9876543210987654321098", "0", "b9876543210987654321098", "0", "b9876543210987654321098"},
        {KV_KSN, "0x9876543210987654321098", "-1737075662", "10987654321098", "-1737075662",
         "10987654321098"},
        {KV_KSN, "-42x", "-42", "x", "-42", "x"},
        {KV_KSN, "''rest", "0", "rest", "0", "rest"},
        {KV_KSN, "'AB'", "16706", "", "16706", ""},
        {KV_KSN, "'\\xFF\\0\\0A'", "-16777151", "", "-16777151", ""},
        {KV_KSN, "'ABCDE'", "fail", "'ABCDE'", "fail", "'ABCDE'"},
        {KV_KSN, "'AB", "fail", "'AB", "fail", "'AB"},
        {KV_KSN, "-x", "fail", "-x", "fail", "-x"},
        {KV_KSR, "7705.26E-1more", "770.526", "more", "770.526", "more"},
        {KV_KSR, "12", "fail", "12", "12", ""},
        {KV_KSR, "+-1.5", "fail", "+-1.5", "fail", "+-1.5"},
        {KV_KSR, "1e5x", "100000", "x", "100000", "x"},
        {KV_KSR, ".5", "0.5", "", "0.5", ""},
        {KV_KSR, "inf", "fail", "inf", "fail", "inf"},
        {KV_KPD, "D:0123456789ABCDEFmore", "123456789ABCDEF", "more", "123456789ABCDEF", "more"},
        {KV_KPD, "D:0123456789ABCDEF01234more", "FFFFFFFFFFFFFFFF", "more", "FFFFFFFFFFFFFFFF", "more"},
        {KV_KPD, "0x1f", "1F", "", "1F", ""},
        {KV_KPD, "beef", "fail", "beef", "BEEF", ""},
        {KV_KPC, "1234567812345678more", "fail", "1234567812345678more", "1234567812345678", "more"},
        {KV_KPC, "t:ab", "AB", "", "AB", ""},
        {KV_KPC, "0x12", "fail", "0x12", "12", ""},
        {KV_KDA, "18-Oct-1959more", "fail", "18-Oct-1959more", "fail", "18-Oct-1959more"},
        {KV_KDA, "18/10/1959more", "1959.10.18", "more", "1959.10.18", "more"},
        {KV_KDA, "18Oct1959more", "1959.10.18", "more", "1959.10.18", "more"},
        {KV_KDA, "1959.10.18more", "1959.10.18", "more", "1959.10.18", "more"},
        {KV_KDA, "19591018more", "fail", "19591018more", "1959.10.18", "more"},
        {KV_KDA, "31/02/1999", "fail", "31/02/1999", "fail", "31/02/1999"},
        {KV_KDA, "18/10/59more", "1959.10.18", "more", "1959.10.18", "more"},
        {KV_KDA, "591018x", "fail", "591018x", "1959.10.18", "x"},
        {KV_KST, "  \"a\\tb\"more", "3:1:\"a\\tb_\"", "more", "3:1:\"a\\tb_\"", "more"},
        {KV_KST, "  \"open", "fail", "  \"open", "fail", "  \"open"},
        {KV_KST, "noquote", "fail", "noquote", "fail", "noquote"},
        {KV_KMB, "3:2:1234565432101234 more", "3:2:1234.5654.3210", "1234 more", "3:2:1234.5654.3210",
         "1234 more"},
        {KV_KMB, "2:1:ab.cd", "2:1:AB.CD", "", "2:1:AB.CD", ""},
        {KV_KMB, "2:1:ab", "fail", "2:1:ab", "fail", "2:1:ab"},
        {KV_KMB, "0:4", "0:4:", "", "0:4:", ""},
        {KV_KMB, " 3::2:1", "fail", " 3::2:1", "fail", " 3::2:1"},
        {KV_KMB, "99999999999:1:00", "fail", "99999999999:1:00", "fail", "99999999999:1:00"},
        {KV_KNN, "7705.26", "fail0:0", "7705.26", "7705:26", ""},
        {KV_KNN, "8239:39", "8239:39", "", "8239:39", ""},
        {KV_KNN, "-12:5", "-12:5", "", "-12:5", ""},
        {KV_KNN, "7705", "fail0:0", "7705", "7705:0", ""},
        {KV_KNN, "1:-2", "1:-2", "", "fail0:0", "1:-2"},
        {KV_KNN, "99999999999:1", "2147483647:1", "", "2147483647:1", ""},
        {KV_KNP, "7705.26", "fail0:0", "7705.26", "7705:26", ""},
        {KV_KNP, "8239:3f", "8239:3F", "", "8239:3F", ""},
        {KV_KNP, "1.ab", "fail0:0", "1.ab", "fail0:0", "1.ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kindname(c.kind)) + " " + c.text);
        // Both modes get a fresh object and store from scan, so a value left by the tight run
        // can't make the relaxed one pass.
        const scanned t = scan(c.kind, c.text, 0);
        EXPECT_EQ(t.value, c.tight);
        EXPECT_EQ(t.rest, c.tight_rest);
        const scanned r = scan(c.kind, c.text, 1);
        EXPECT_EQ(r.value, c.relax);
        EXPECT_EQ(r.rest, c.relax_rest);
    }
}

TEST(CdmScan, BlanksOnlyFailEverywhere) {
    for (int k = KV_KNA; k <= KV_KNP; ++k) {
        const char* text = "  \t ";
        const scanned s = scan(k, text, 1);
        EXPECT_EQ(s.rc, -1) << kindname(k);
        // On blanks alone, ST and MB put the end back at the start of the text, while the other
        // kinds leave it after the blanks even though the scan failed.
        const bool atstart = k == KV_KST || k == KV_KMB;
        EXPECT_EQ(s.rest, atstart ? text : "") << kindname(k);
    }
}

// Scanner end positions against the C library on texts both accept alike.
TEST(CdmScan, SrAgainstStrtod) {
    // Only texts on which both agree belong here. A plain 12 is refused in tight mode, and inf is
    // accepted by strtod but not by this scanner.
    const char* texts[] = {"1.5e3x", "-0.25", "+7.", ".5e-2", "123.456e+7more", "3.14159 rest"};
    for (const char* t : texts) {
        csr o;
        char* end = nullptr;
        ASSERT_EQ(o.scantight(t, &end), 0) << t;
        char* ref = nullptr;
        const double want = std::strtod(t, &ref);
        EXPECT_EQ(o.v, want) << t;
        EXPECT_EQ(end, ref) << t;
    }
}

TEST(CdmScan, SnAgainstStrtol) {
    // Both int limits are present, and 000123 shows that leading zeros don't switch to octal;
    // strtol is given base 10 for the same reason.
    const char* texts[] = {"2147483647x", "-2147483648", "+17 ", "000123", "-0"};
    for (const char* t : texts) {
        csn o;
        char* end = nullptr;
        ASSERT_EQ(o.scantight(t, &end), 0) << t;
        char* ref = nullptr;
        const long want = std::strtol(t, &ref, 10);
        EXPECT_EQ(o.v, want) << t;
        EXPECT_EQ(end, ref) << t;
    }
}

TEST(CdmScan, StoreCapacity) {
    // The MB scan refuses a count that does not fit the store.
    alignas(ckv::vst_t) unsigned char block[sizeof(ckv::vst_t) + 4];
    ckv::vst_t* store = storeinit(reinterpret_cast<ckv::vst_t*>(block), sizeof block);
    cmb mb;
    const char* text = "5:1:0102030405";
    char* end = nullptr;
    EXPECT_EQ(mb.scantight(nullptr, store, text, &end), -1);
    EXPECT_EQ(end, text);
    // Four bytes fill the store completely, because MB data has no terminator. ST data has one, so
    // below only three characters fit.
    EXPECT_EQ(mb.scantight(nullptr, store, "4:1:01020304", &end), 0);
    EXPECT_EQ(mb.v.length, 4);
    // The ST scan cuts to the store: at most capacity-1 characters.
    cst st;
    EXPECT_EQ(st.scantight(nullptr, store, "\"abcdefgh\"", &end), 0);
    EXPECT_EQ(st.v.length, 3);
    EXPECT_EQ(store->length, 4);
}

TEST(CdmWord, Readers) {
    csr r;
    r.fromword("L-12345");
    EXPECT_EQ(r.v, -1.2345);
    r.fromword("I7");
    EXPECT_EQ(r.v, 7.0);
    r.fromword("F6285C8F4219BE40");  // Python: struct.pack('<d', 7705.26).hex()
    EXPECT_EQ(r.v, 7705.26);
    // F6 and 28 are the two lowest bytes, so the bit pattern is 0x28F6.
    r.fromword("F628");  // short: the missing bytes are 0, nothing read past the end
    std::uint64_t bits;
    std::memcpy(&bits, &r.v, 8);
    EXPECT_EQ(bits, 0x28F6u);

    cnp np;
    np.fromword("1:80000000");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(np.v.pointer), 0x80000000u);  // full width
    np.fromword("1:123456789ABCDEF0");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(np.v.pointer), 0x123456789ABCDEF0u);
    cnn nn;
    // 4294967296 is 2 to the power 32, so a reader that wrapped would give 0 here. The digits are
    // still consumed in full, which lets the 5 after the colon be read.
    nn.fromword("4294967296:5");
    EXPECT_EQ(nn.v.first, 2147483647);  // the 32-bit reader saturates
    EXPECT_EQ(nn.v.second, 5);
    cpd pd;
    pd.fromword("0x7fff00001234");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pd.v), 0x7fff00001234u);
    csn sn;
    sn.fromword("-17");
    EXPECT_EQ(sn.v, -17);
    cda da;
    da.fromword("20240229");
    EXPECT_EQ(da.v, 20240229);
}

TEST(CdmWord, StAndMbCutToTheStore) {
    alignas(ckv::vst_t) unsigned char block[sizeof(ckv::vst_t) + 4];
    ckv::vst_t* store = storeinit(reinterpret_cast<ckv::vst_t*>(block), sizeof block);
    cst st;
    EXPECT_EQ(st.fromword(store, "%7:6=1_abcdef_"), 0);
    EXPECT_EQ(st.v.length, 3);  // three characters and the terminator fit
    EXPECT_STREQ(static_cast<const char*>(st.v.chars), "abc");
    EXPECT_EQ(store->length, 4);

    // A fresh header keeps the MB case independent of the length that the ST reader left in the
    // store.
    storeinit(reinterpret_cast<ckv::vst_t*>(block), sizeof block);
    cmb mb;
    // The word asks for 3 units of 2 bytes, 6 in all, and the store holds 4. The reader keeps the
    // 2 whole units that fit and returns 0, where scantight refuses a count that is too large.
    EXPECT_EQ(mb.fromword(store, "3:2:0102.0304.0506"), 0);
    EXPECT_EQ(mb.v.length, 2);
    EXPECT_EQ(mb.v.width, 2);
    EXPECT_EQ(std::memcmp(mb.v.bytes, "\1\2\3\4", 4), 0);
}

}  // namespace
