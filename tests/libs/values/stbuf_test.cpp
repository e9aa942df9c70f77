/*
 * Checks the functions that build text and byte buffers out of pieces: join, repeat, scale, cut
 * and share. Results arrive in a descriptor of address, length and width, and their buffers are
 * counted, so a test releases a result before it reuses the descriptor. A call that fails while
 * building leaves a null address, with length -1 for text and 0 for bytes. Some bad arguments are
 * refused earlier and leave the destination as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "mem/mrf.h"
#include "values/stbuf.h"

namespace {
using ckv::vst_t;

std::string text(const vst_t& v) {
    return v.chars ? std::string(static_cast<const char*>(v.chars), v.length) : "<fail>";
}
void drop(vst_t& v) {
    if (v.chars) ckv::strelease(&v.chars);
}
// Length -1 makes the functions look for the terminating zero. The characters belong to the
// literal, so a view is not passed to drop().
vst_t view(const char* s) { return vst_t{s, -1, 1}; }

TEST(StBuf, JoinAcrossWidths) {
    vst_t d{};
    // The 1 after the first piece asks for one further copy of it: 2 + 2 + 1 = 5 characters, the
    // narrow ones widened to the result's width.
    ASSERT_EQ(ckv::stjoin(&d, 0, 2, "xy", 0, -1, 1, 1, u"z", 0, -1, 2), 0);
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.length, 5);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(d.chars)), u"xyxyz");
    drop(d);
    // A count of 0 gives a real, zero-terminated empty buffer that has to be released; a count of
    // -1 fails and gives no buffer.
    ASSERT_EQ(ckv::strepeat(&d, 1, 0, "ab", 0, 2, 1), 0);
    EXPECT_EQ(d.length, 0);
    EXPECT_EQ(static_cast<const char*>(d.chars)[0], '\0');
    drop(d);
    EXPECT_EQ(ckv::strepeat(&d, 1, -1, "ab", 0, 2, 1), -1);
    EXPECT_EQ(d.chars, nullptr);
    EXPECT_EQ(d.length, -1);
    EXPECT_EQ(d.width, 1);
}

TEST(StBuf, Arithmetic) {
    const vst_t pqrs = view("pqrs"), pqrst = view("pqrst"), xy = view("xy");
    // Scaling counts characters and drops the fraction: 4 * 2.5 = 10 gives two whole copies and
    // "pq", while 4 / 1.5 gives 2. Growing appends the last characters of the text, at most all of
    // them, so growing by 10 adds only 4. Shrinking stops at empty.
    const struct {
        const char* name;
        int (*fn)(vst_t*, const vst_t*);
        const char* want;
    } cases[] = {
        {"mul3",
         [](vst_t* d, const vst_t*) {
             // A lambda without captures is needed for the function pointer, so it makes its own
             // view instead of using xy.
             const vst_t s = view("xy");
             return ckv::stmul(d, &s, 3);
         },
         "xyxyxy"},
        {"mulr2.5", [](vst_t* d, const vst_t* s) { return ckv::stmulr(d, s, 2.5); }, "pqrspqrspq"},
        {"mulr0.5", [](vst_t* d, const vst_t* s) { return ckv::stmulr(d, s, 0.5); }, "pq"},
        {"mulr0", [](vst_t* d, const vst_t* s) { return ckv::stmulr(d, s, 0.0); }, ""},
        {"divr1.5", [](vst_t* d, const vst_t* s) { return ckv::stdivr(d, s, 1.5); }, "pq"},
        {"grow1", [](vst_t* d, const vst_t* s) { return ckv::stgrow(d, s, 1); }, "pqrss"},
        {"grow10", [](vst_t* d, const vst_t* s) { return ckv::stgrow(d, s, 10); }, "pqrspqrs"},
        {"grow-1", [](vst_t* d, const vst_t* s) { return ckv::stgrow(d, s, -1); }, "pqr"},
        {"shrink9", [](vst_t* d, const vst_t* s) { return ckv::stshrink(d, s, 9); }, ""},
    };
    for (const auto& c : cases) {
        vst_t d{};
        ASSERT_EQ(c.fn(&d, &pqrs), 0) << c.name;
        EXPECT_EQ(text(d), c.want) << c.name;
        drop(d);
    }
    vst_t d{};
    ASSERT_EQ(ckv::stdiv(&d, &pqrst, 2), 0);
    EXPECT_EQ(text(d), "pq");
    drop(d);
    // This descriptor points at a literal and must not be released. It shows that a zero divisor
    // and negative factors are refused before the destination is written.
    vst_t keep{"k", 1, 1};
    EXPECT_EQ(ckv::stdiv(&keep, &pqrst, 0), -1);
    EXPECT_EQ(ckv::stmul(&keep, &xy, -1), -1);
    EXPECT_EQ(ckv::stmulr(&keep, &xy, -0.5), -1);
    EXPECT_EQ(text(keep), "k");                  // untouched
    EXPECT_EQ(ckv::stdivr(&d, &pqrs, 0.0), -1);  // an infinite factor
    EXPECT_EQ(d.length, -1);
    EXPECT_EQ(ckv::stmulr(&d, &pqrs, std::nan("")), -1);
}

TEST(StBuf, CutSuffixAndCat) {
    const vst_t pqrst = view("pqrst"), st = view("st"), xt = view("xt");
    vst_t d{};
    ASSERT_EQ(ckv::stcutsuffix(&d, &pqrst, &st), 0);
    EXPECT_EQ(text(d), "pqr");
    drop(d);
    EXPECT_EQ(ckv::stcutsuffix(&d, &pqrst, &xt), -1);
    // A suffix as long as the whole text is refused, even though it matches.
    EXPECT_EQ(ckv::stcutsuffix(&d, &st, &st), -1);
    // A null address counts as empty text, whatever length stands beside it.
    const vst_t none{nullptr, 3, 1};
    ASSERT_EQ(ckv::stcat(&d, &none, &st), 0);
    EXPECT_EQ(text(d), "st");
    drop(d);
}

TEST(StBuf, ShareOutlivesSource) {
    vst_t a{}, b{};
    ASSERT_EQ(ckv::stcopy(&a, "abc", -1, 1), 0);
    ASSERT_EQ(ckv::stshare(&b, &a), 0);
    EXPECT_EQ(cmrf::gmrf->refs(a.chars), 2);
    // Releasing one holder only lowers the count from 2 to 1; the characters stay for the other.
    drop(a);
    EXPECT_EQ(text(b), "abc");
    EXPECT_EQ(cmrf::gmrf->refs(b.chars), 1);
    drop(b);
}

TEST(MbBuf, JoinRules) {
    ckv::vmb_t d{};
    const unsigned char bytes[] = {1, 2, 3, 4};
    // Two items of width 2 are taken twice, which gives 4 items or 8 bytes. The negative length of
    // the second piece counts as empty.
    ASSERT_EQ(ckv::mbjoin(&d, 0, 2, bytes, 0, 2, 2, 1, bytes, 1, -5, 2), 0);
    EXPECT_EQ(d.length, 4);
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(std::memcmp(d.bytes, "\1\2\3\4\1\2\3\4", 8), 0);
    ckv::mbrelease(&d.bytes);
    // Widths 1, 2 and 4 do not agree, and bytes are not converted between widths as characters are
    // in stjoin.
    EXPECT_EQ(ckv::mbjoin(&d, 0, 1, bytes, 0, 1, 2, 1, bytes, 0, 1, 4), -1);
    EXPECT_EQ(d.bytes, nullptr);
    EXPECT_EQ(d.length, 0);
    EXPECT_EQ(d.width, 1);
}

}  // namespace
