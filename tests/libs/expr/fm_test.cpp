// The formatting engine run directly with the memory sink over tagged
// arguments, and the file and descriptor sinks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "envvar.h"
#include "expr/fm.h"
#include "tempdir.h"
#include "textutil/clocale.h"
#include "textutil/strwarn.h"

namespace {

using ckv::kv_t;

// Runs fm::run on small formats and compares the text it delivers and the count it returns with
// expected values. Most tests go through format(), which lends the engine a guarded memory area
// and an argument cursor and hands back both outcomes; the table of rows feeds it through one
// parameterized test. Expected text is either written out by hand or produced by the C library
// from an equivalent directive. Tests needing other unit widths, a trailing newline, or a file or
// descriptor as target call fm::run directly and set up the cursor themselves.
struct result {
    std::string text;
    // What fm::run returned: units delivered, without the terminating zero.
    std::int64_t count;
};

// Formats into an area of size bytes and returns the text up to its first zero, so output holding
// a zero would look shorter than its count. The vector is taken by value because the cursor points
// into it for the whole run.
result format(const char* f, std::vector<kv_t> args, int size = 4096) {
    // The 16 extra bytes are a guard: the sink is told only of size, so a changed '#' shows a
    // write past the end.
    std::vector<char> area(static_cast<std::size_t>(size) + 16, '#');
    fm::memdest d{area.data(), size};
    fm::argcursor a{args.data(), 0, static_cast<int>(args.size()), 0};
    // The 1 after the format is the source's unit width, the 1 after the sink's target the
    // output's; the last 0 asks for no newline.
    const auto n = fm::run(nullptr, &fm::memsink, nullptr, f, 1, &a, &d, 1, nullptr, 0, 0);
    // Nothing beyond the area.
    for (std::size_t i = static_cast<std::size_t>(size); i < area.size(); ++i) EXPECT_EQ(area[i], '#');
    return {std::string(area.data()), n};
}

struct row {
    const char* fmt;
    std::vector<kv_t> args;
    // Also fixes the expected count, which must equal its length.
    std::string want;
};

class Format : public ::testing::TestWithParam<row> {};

TEST_P(Format, MemorySink) {
    const row& r = GetParam();
    const result got = format(r.fmt, r.args);
    EXPECT_EQ(got.text, r.want) << r.fmt;
    EXPECT_EQ(got.count, static_cast<std::int64_t>(r.want.size())) << r.fmt;
}

kv_t st(const char* s) { return kv_t(s); }

// Rows worth knowing before a change: digits around a star join as decimal digits, so "%*5d" with
// 3 is width 35 and "%2*d" with 35 is width 235. When centring leaves an odd space, ":" puts it
// after a number but before a text, and "::" the reverse. "%hld" prints nothing and takes no
// argument, so the "%d" after it still gets the 5. "%,23d" groups three digits, then twos:
// 1,23,456. Malformed or unknown directives come back as written, while missing arguments print as
// 0, empty text or 0.000000.
INSTANTIATE_TEST_SUITE_P(
    Engine, Format,
    ::testing::Values(
        row{"a%%b", {}, "a%b"}, row{"%5%", {}, "%5%"}, row{"%i", {kv_t(1)}, "%i"}, row{"%E", {}, "%E"},
        row{"%05d", {kv_t(42)}, "00042"}, row{"%10d", {kv_t(42)}, "        42"},
        row{"%*d", {kv_t(6), kv_t(42)}, "    42"},
        row{"%*5d|", {kv_t(3), kv_t(42)}, std::string(33, ' ').append("42|")},
        row{"%2*d|", {kv_t(35), kv_t(42)}, std::string(233, ' ').append("42|")},
        row{"%-+5d|", {kv_t(5)}, "+5   |"}, row{"%-<5d", {kv_t(5)}, "%-<5d"}, row{"%++d", {kv_t(5)}, "%++d"},
        row{"%  d", {kv_t(5)}, "%  d"}, row{"%::5d|", {kv_t(42)}, "  42 |"},
        row{"%:5d|", {kv_t(42)}, " 42  |"}, row{":::%:::d", {}, ":::%:::d"}, row{"%{d}", {kv_t(7)}, "7"},
        row{"%{d,5}", {kv_t(7)}, "%{d,5}"}, row{"%[d]%(d)%~d~", {kv_t(1), kv_t(2), kv_t(3)}, "123"},
        row{"%{rep,3,-", {}, "%{rep,3,-}"}, row{"%{  }x", {}, "%{  }x"}, row{"ab%-5", {}, "ab%-5"},
        row{"%{nosuch}", {}, "%{nosuch}"}, row{"%+d %+d", {kv_t(5), kv_t(-5)}, "+5 -5"},
        row{"%x %X", {kv_t(-1), kv_t(255)}, "ffffffff FF"},
        row{"%#x %#o %#b", {kv_t(255), kv_t(8), kv_t(5)}, "0xff 010 0b101"},
        row{"%u", {kv_t(-1)}, "4294967295"}, row{"%d", {kv_t(SN_MIN)}, "-2147483648"},
        row{"%hhd %hd", {kv_t(300), kv_t(70000)}, "44 4464"}, row{"%lld", {kv_t(-7)}, "-7"},
        row{"%hld|", {kv_t(5), kv_t(6)}, "|"}, row{"%hld%d", {kv_t(5)}, "5"},
        row{"%,3d", {kv_t(-123456)}, "-123,456"}, row{"%,23d", {kv_t(123456)}, "1,23,456"},
        row{"%,3.d", {kv_t(123456)}, "123.456"}, row{"%,0d", {kv_t(123456)}, "123456"},
        row{"%,30d", {kv_t(1234)}, "1234"}, row{"%010,3d", {kv_t(-1234)}, "-00001,234"},
        row{"%c%c", {kv_t(65), kv_t(66)}, "AB"}, row{"%3c|", {kv_t(65)}, "  A|"},
        row{"%5s|%-5s|%:5s|%::5s|", {st("ab"), st("ab"), st("ab"), st("ab")}, "   ab|ab   |  ab | ab  |"},
        row{"%.2s", {st("abcdef")}, "ab"}, row{"%s %s", {kv_t(3), kv_t(2.5)}, "- -.-"},
        row{"%.10f", {kv_t(0.1)}, "0.1000000015"}, row{"%.10lf", {kv_t(0.1)}, "0.1000000000"},
        row{"%8.3lf|%-8.2le|", {kv_t(3.14159), kv_t(1234.5)}, "   3.142|1.23e+03|"},
        row{"%{durn}", {kv_t(3725)}, "1:02:05"}, row{"%{durn}", {kv_t(-59)}, "-59"},
        row{"%{durn}", {kv_t(61)}, "1:01"}, row{"%{durn,<,60,short }", {kv_t(30)}, "short 30"},
        row{"%{durn,x,>,60,long }", {kv_t(30)}, "30"}, row{"%{rep,3,ab}", {}, "ababab"},
        row{"%{rep,5-}", {}, "-----"}, row{"%{rep,*,x}", {kv_t(3)}, "xxx"},
        row{"%{rep,2*}", {st("yz")}, "yzyz"}, row{"%{rep,x}", {}, ""},
        row{"%{sp,3}|%{sp,0}|%{sp}", {}, "   || "}, row{"%{crlf,2}%{lfcr}%{esc}", {}, "\r\n\r\n\n\r\x1b"},
        row{"%{env,MX_FM_NO_SUCH_VARIABLE,none}", {}, "none"}, row{"%{env}", {}, ""},
        row{"%2*d|", {kv_t(3), kv_t(4)}, std::string(22, ' ').append("4|")}, row{"%{ignore,1,2,3}x", {}, "x"},
        row{"%{si}|%{uc}", {kv_t(-5), kv_t(255)}, "-5|FF"}, row{"%{si,3}|", {kv_t(5)}, "|"},
        row{"%{argcv}|", {kv_t(2), kv_t(ckv::vpd_t{nullptr})}, "|"}, row{"%d|%s|%f", {}, "0||0.000000"},
        row{"%s", {kv_t(ckv::vpd_t{const_cast<char*>("secret")})}, ""}));

TEST(FormatEngine, NewlineIsCounted) {
    char area[32];
    fm::memdest d{area, sizeof area};
    kv_t v(42);
    fm::argcursor a{&v, 0, 1, 0};
    // Five digits and the newline requested by the last argument make 6.
    EXPECT_EQ(fm::run(nullptr, &fm::memsink, nullptr, "%05d", 1, &a, &d, 1, nullptr, 0, 1), 6);
    EXPECT_STREQ(area, "00042\n");
}

// Fixed reals without a width, against the C library's printf of the same
// directive (the value fetched as a float without "l"): rounding of halves
// and of values just below them, signs of zero, the largest and smallest
// doubles, values past the digits of a double and the ones that are no
// number.
// The directive itself is printf's format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
TEST(FormatEngine, FixedRealsAsPrintfWritesThem) {
    const double values[] = {0.0,
                             -0.0,
                             0.125,
                             0.375,
                             2.675,
                             1.005,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             1e-7,
                             -1234567.891,
                             1e16,
                             9.99e16,
                             1e17,
                             -1e17,
                             1e300,
                             5e-324,
                             1.7976931348623157e308,
                             1.0 / 3,
                             123456789.987654321,
                             HUGE_VAL,
                             -HUGE_VAL,
                             std::nan("")};
    for (const char* f :
         {"%f", "%lf", "%.0lf", "%.2f", "%.2lf", "%.3lf", "%.17lf", "%.100lf", "%-.3lf", "%0.3lf"}) {
        // Without "l" the engine narrows the value to float first, so the reference must be
        // narrowed too: 5e-324 becomes 0 for "%f" but stays itself for "%lf".
        const bool asfloat = !std::strchr(f, 'l');
        for (double v : values) {
            // The longest case is the largest double under "%.100lf": 309 digits, the point and
            // 100 decimals, 410 characters.
            char want[2048];
            tu::snprintf_c(want, sizeof want, f, asfloat ? static_cast<double>(static_cast<float>(v)) : v);
            const result got = format(f, {kv_t(v)});
            EXPECT_EQ(got.text, want) << f << " " << v;
            EXPECT_EQ(got.count, static_cast<std::int64_t>(std::strlen(want))) << f << " " << v;
        }
    }
}
#pragma GCC diagnostic pop

// Huge widths and repeat counts stop at the end of the area.
TEST(FormatEngine, MemorySinkIsBounded) {
    for (const char* f : {"%999999999d", "%{rep,*,x}", "%{rep,*,xy}", "%-2000000000s|"}) {
        // The number serves as the repeat count or the value printed; "ab" is left over.
        std::vector<kv_t> args{kv_t(1000000000), kv_t("ab")};
        const result r = format(f, args, 100);
        // One of the 100 bytes goes to the terminator. The count is what was stored, not the full
        // length that snprintf would report.
        EXPECT_EQ(r.count, 99) << f;
        EXPECT_EQ(r.text.size(), 99u) << f;
    }
}

// Directives longer than their work areas are written back unchanged.
TEST(FormatEngine, LongDirectives) {
    const std::string flags = "%" + std::string(300, '9') + "d";
    EXPECT_EQ(format(flags.c_str(), {kv_t(1)}, 8192).text, flags);
    const std::string bracket = "%{rep,3," + std::string(2500, 'a') + "}";
    EXPECT_EQ(format(bracket.c_str(), {}, 8192).text, bracket);
    // A tenth of the length above is still too long for an argument: expanded, it would give 750
    // letters instead of the directive itself.
    const std::string pool = "%{rep,3," + std::string(250, 'b') + "}";
    EXPECT_EQ(format(pool.c_str(), {}, 8192).text, pool);
}

// Sources and sinks of 2 and 4 bytes.
TEST(FormatEngine, Widths) {
    const char16_t f16[] = u"x%03dy";
    char16_t out16[32] = {};
    kv_t v(7);
    fm::argcursor a{&v, 0, 1, 0};
    // The size is in bytes, not units: 64 here for 32 units.
    fm::memdest d{out16, sizeof out16};
    EXPECT_EQ(fm::run(nullptr, &fm::memsink, nullptr, f16, 2, &a, &d, 2, nullptr, 0, 0), 5);
    EXPECT_EQ(std::u16string(out16), u"x007y");
    const std::int32_t f32[] = {0x263A, '%', 'd', 0};
    std::int32_t out32[8] = {};
    // Rewinds the cursor so the 7 is fetched again; an exhausted cursor would make "%d" print 0.
    a.next = 0;
    fm::memdest d32{out32, sizeof out32};
    // The count is in units, so two 4-byte units give 2, not 8.
    EXPECT_EQ(fm::run(nullptr, &fm::memsink, nullptr, f32, 4, &a, &d32, 4, nullptr, 0, 0), 2);
    EXPECT_EQ(out32[0], 0x263A);
    EXPECT_EQ(out32[1], '7');
    EXPECT_EQ(out32[2], 0);
    // A 2-byte source into a 1-byte file sink keeps the low bytes.
    mxtest::TempDir dir;
    const std::string path = dir.path() + "/w.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    a.next = 0;
    // Five characters plus the newline, one byte each in the file.
    EXPECT_EQ(fm::run(nullptr, &fm::filesink, nullptr, f16, 2, &a, f, 1, nullptr, 0, 1), 6);
    // Closing flushes the stream, so the bytes are there for the second open.
    std::fclose(f);
    char back[16] = {};
    f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(std::fread(back, 1, sizeof back, f), 6u);
    std::fclose(f);
    EXPECT_STREQ(back, "x007y\n");
}

// The real conversions against the C library's printf.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
TEST(FormatEngine, RealsMatchPrintf) {
    const char* fmts[] = {"%f", "%.3e", "%g", "%12.4f", "%-12.2e|", "%+g", "%#.0f", "%012.3f"};
    const double vals[] = {0.0, -1.5, 3.14159265, 1e10, 123456.789, -0.000123};
    for (const char* f : fmts)
        for (double x : vals) {
            std::string lf(f);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            lf.insert(lf.find_first_of("efg"), "l");
            MX_STRING_WARNINGS_ON
            char want[128];
            tu::snprintf_c(want, sizeof want, f, x);
            EXPECT_EQ(format(lf.c_str(), {kv_t(x)}).text, want) << f << " " << x;
        }
    // A huge width or precision prints what the real's 2000-byte area keeps,
    // as printf does, at once.
    const struct {
        const char* fmt;
        // A smaller directive that still overruns 1999 characters, or, for "g", already yields
        // every digit, since trailing zeros are dropped.
        const char* ref;
    } huge[] = {{"%.999999999lf", "%.1998f"},
                {"%.999999999le", "%.1998e"},
                {"%.999999999lg", "%.1998g"},
                {"%999999999lf", "%40000f"},
                {"%-999999999.3lf", "%-40000.3f"}};
    for (const auto& h : huge) {
        static char want[40200];
        tu::snprintf_c(want, sizeof want, h.ref, 0.1);
        // Cuts the reference to 1999 characters and a terminator. "%.1998e" gives 2004 characters
        // for 0.1, so its exponent is lost here and must be lost in the engine's output too.
        want[1999] = '\0';
        // An area of 4000 leaves the 2000-byte limit of the real as the only one that can cut the
        // text.
        EXPECT_EQ(format(h.fmt, {kv_t(0.1)}, 4000).text, want) << h.fmt;
    }
}
#pragma GCC diagnostic pop

// A wide text conversion reads a narrow text only as far as its memory
// goes: whole units of the wider width, each narrowed to its low byte.
TEST(FormatEngine, WideConversionsStayInsideTheText) {
    // On a little-endian machine the low byte is the first of each unit: "abcd" read in pairs is
    // ab, cd and gives "ac". "abc" counts its terminator as the fourth byte, so c still appears.
    // 2.5 is no text and stands as "-.-", whose units give "--". Precision and width count the
    // narrowed units.
    const row rows[] = {
        row{"[%ls]", {st("abcd")}, "[ac]"},  row{"[%ls]", {st("abc")}, "[ac]"},
        row{"[%Ls]", {st("abcd")}, "[a]"},   row{"[%ls]", {kv_t(2.5)}, "[--]"},
        row{"[%.1ls]", {st("abcd")}, "[a]"}, row{"[%5ls]", {st("ab")}, "[    a]"},
    };
    for (const row& r : rows) EXPECT_EQ(format(r.fmt, r.args).text, r.want) << r.fmt;
}

// Digits before a star widen the star's value; a width past the int range
// saturates (and fills the area with its padding) instead of overflowing.
TEST(FormatEngine, HugeStarWidthsSaturate) {
    // The 2222222222 followed by the star's 5 exceeds an int. Right-aligned padding comes first
    // and fills all 4095 usable bytes, so the 42 never appears.
    EXPECT_EQ(format("%2222222222*d|", {kv_t(5), kv_t(42)}).text, std::string(4095, ' '));
    // Left-aligned, the 42 goes first and 4093 spaces fill the rest.
    EXPECT_EQ(format("%-2222222222*d|", {kv_t(5), kv_t(42)}).text, "42" + std::string(4093, ' '));
}

TEST(FormatEngine, TimeAndDescriptor) {
    mxtest::TimeZone utc("UTC");
    // The clock moves between runs, so only the lengths of the time texts are compared.
    const std::string t = format("%{gnow,%Y}", {}).text;
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(format("%{now}", {}).text.size(), std::strlen("01-Jan-2024 00:00:00"));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    kv_t v("pipe");
    fm::argcursor a{&v, 0, 1, 0};
    // This sink's target is a pointer to the descriptor, not the descriptor itself.
    EXPECT_EQ(fm::run(nullptr, &fm::fdsink, nullptr, "[%s]", 1, &a, &fds[1], 1, nullptr, 0, 0), 6);
    char buf[8] = {};
    // The six bytes already wait in the pipe. Had nothing been written, this read would block, as
    // the write end is still open.
    EXPECT_EQ(read(fds[0], buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "[pipe]");
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
