/*
 * Checks the value classes without going through text input: kind tables and defaults, converting
 * constructors, static date and real arithmetic, the store header and the transfer of objects into
 * kv_t. Dates are yyyymmdd integers; daynum maps them to a day count, and the checked functions
 * report success as 1 and refusal as 0.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "values/cdm.h"
#include "values/kv.h"

namespace {
using namespace ckv::cdm;

TEST(Cdm, KindTable) {
    cna na;
    cnu nu;
    cer er;
    csn sn;
    csr sr;
    cpd pd;
    cpc pc;
    cda da;
    cst st;
    cmb mb;
    cnn nn;
    cnp np;
    const struct {
        cbase* o;
        int kind;
        int tc;
        // Type characters aren't unique: na and nn share n, and np has the same ? as the bare base
        // class. Use the kind number to tell kinds apart.
        const char* name;
    } cases[] = {{&na, 1, 'n', "na"}, {&nu, 2, 'u', "nu"},  {&er, 3, 'e', "er"},  {&sn, 4, '%', "sn"},
                 {&sr, 5, '#', "sr"}, {&pd, 6, 'D', "pd"},  {&pc, 7, 'T', "pc"},  {&da, 8, 'd', "da"},
                 {&st, 9, '$', "st"}, {&mb, 10, 'm', "mb"}, {&nn, 11, 'n', "nn"}, {&np, 12, '?', "np"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.o->kind(), c.kind);
        EXPECT_EQ(c.o->typechar(), c.tc);
        EXPECT_STREQ(c.o->kindname(), c.name);
    }
    cbase base;
    EXPECT_EQ(base.kind(), -1);
    EXPECT_EQ(base.typechar(), '?');
    EXPECT_STREQ(base.kindname(), "??");
    char buf[16];
    EXPECT_STREQ(base.showtext(buf), "??.?");
    EXPECT_EQ(base.payload(), nullptr);
    EXPECT_EQ(da.v, 19591018);
    EXPECT_EQ(st.v.length, -1);
    EXPECT_EQ(mb.v.length, 0);
    EXPECT_STREQ(kindname(0), "??");
}

TEST(Cdm, Constructors) {
    EXPECT_EQ(csn(-7.9).v, -7);
    // Only the low 32 bits are kept, so 2^32 + 5 becomes 5.
    EXPECT_EQ(csn(static_cast<long long>((1LL << 32) + 5)).v, 5);
    // UINT64_MAX rounds up to 2^64 as a double; a detour through a signed type would give -1.
    EXPECT_EQ(csr(UINT64_MAX).v, 18446744073709551616.0);
    const cnn n(static_cast<short>(-1), static_cast<short>(-2));
    EXPECT_EQ(n.v.first, -1);
    EXPECT_EQ(n.v.second, -2);
    // A null pointer gives length 0 here, unlike the default object, whose length is -1.
    EXPECT_EQ(cst(static_cast<const char*>(nullptr)).v.length, 0);
    EXPECT_EQ(cda(2000, 99, 12, 13).v, 19991213);
    EXPECT_EQ(cda::make(2000, 99, 12, 13), 19991213);
}

TEST(Cdm, DateFunctions) {
    int out = 0;
    EXPECT_EQ(cda::addchk(&out, 19591018, 30), 1);
    EXPECT_EQ(out, 19591117);
    EXPECT_EQ(cda::kDayBound, 360494);
    const int last = cda::daynum(27391231);
    EXPECT_EQ(last, 360493);
    // The bound itself is already out of range, since the last day is 360493. On this refusal out
    // receives the start date, replacing the 19591117 from before.
    EXPECT_EQ(cda::addchk(&out, 19591018, 360494 - cda::daynum(19591018)), 0);
    EXPECT_EQ(out, 19591018);
    EXPECT_EQ(cda::addchk(&out, 19591018, 360493 - cda::daynum(19591018)), 1);
    EXPECT_EQ(out, 27391231);
    EXPECT_EQ(cda::addchk(&out, 19590230, 1), 0);
    EXPECT_EQ(cda::subchk(&out, 19591018, 30), 1);
    EXPECT_EQ(out, 19590918);
    // Day numbers start at 1 for 17530101, which is why daynum is one more than the difference
    // below.
    EXPECT_EQ(cda::daynum(19700101), 79258);  // Python datetime reference
    EXPECT_EQ(cda::diff(19700101, 17530101), 79257);
    EXPECT_EQ(cda::add(17530101, 79257), 19700101);
}

TEST(Cdm, RealFunctions) {
    EXPECT_EQ(csr::trunc(-2.5), -2.0);
    EXPECT_EQ(csr::trunc(2.5), 2.0);
    EXPECT_EQ(csr::frac(2.5), 0.5);
    EXPECT_EQ(csr::pow(2, 10), 1024);
    EXPECT_EQ(csr::pow(10, 20), INT32_MIN);  // no int value
    EXPECT_EQ(csr::floor(-1.5f), -2.0f);
}

TEST(Cdm, Store) {
    alignas(ckv::vst_t) unsigned char block[2000];
    auto* s = storeinit(reinterpret_cast<ckv::vst_t*>(block), 2000);
    char buf[48];
    // The header is taken off the block size; the 1984 below holds for a 16-byte vst_t.
    EXPECT_EQ(s->length, 2000 - static_cast<int>(sizeof(ckv::vst_t)));
    EXPECT_STREQ(storevis(buf, s), "+:1984:1");
    storeset(s, nullptr, 3, 2);
    EXPECT_STREQ(storevis(buf, s), "null:3:2");
    EXPECT_STREQ(storevis(buf, nullptr), "null");
    EXPECT_EQ(storeinit(nullptr, 10), nullptr);
}

TEST(Cdm, ValuesFromObjects) {
    ckv::kv_t v(cst("abc", 3, 1));
    EXPECT_TRUE(v.isst());
    EXPECT_TRUE(v.isowned());
    // The same v goes on from an owned string to other kinds, so assigning has to replace kind and
    // payload together.
    v.assign_csn(csn(4));
    EXPECT_EQ(v.num(), 4);
    v.assign_cda(cda());
    EXPECT_EQ(v.da(), 19591018);
    v.assign_cnu(cnu());
    EXPECT_TRUE(v.isnu());
    EXPECT_STREQ(v.kindname(), "nu");
    int x;
    ckv::vpd_t p = &x;
    ckv::kv_t pd;
    pd.initpd(cpd(p));
    EXPECT_EQ(pd.pd(), &x);
}

}  // namespace
