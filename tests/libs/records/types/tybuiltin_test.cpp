/*
 * Checks that the built-in descriptors are registered in the expected order, with the expected
 * properties and alias targets. They can be reached by index, by name and by walking the next
 * links, and the tests play these ways against each other. Index 0 was registered first, so the
 * highest index stands nearest the registry head.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "types/tybuiltin.h"
#include "types/tyctype.h"

namespace {

using namespace ctymod;

TEST(Builtins, RegistryOrderNewestFirst) {
    // Read backwards this gives the indexes: jymd is 0, si is 4, sq is 14 and amt0 is 19.
    const std::vector<std::string> want = {
        "strign", "string", "ui64",  "si64", "ui32",   "si32",  "ui16",  "si16",  "ldouble", "double",
        "float",  "uLong",  "ulong", "uint", "ushort", "uchar", "sLong", "slong", "sint",    "sshort",
        "schar",  "amt6",   "amt5",  "amt4", "amt3",   "amt2",  "amt1",  "amt0",  "uniq",    "hwnd",
        "pc",     "pd",     "sq",    "sd",   "sf",     "uL",    "ul",    "ui",    "us",      "uc",
        "sL",     "sl",     "si",    "ss",   "sc",     "ymd8",  "jymd",
    };
    // The built-ins form one run of the registry, in this order.
    std::vector<std::string> got;
    // Starts at the last built-in and not at the registry head, since descriptors registered later
    // would stand before it.
    for (cty* d = tybuiltin(kTyBuiltinCount - 1); d && got.size() < want.size(); d = d->next())
        got.emplace_back(d->name());
    EXPECT_EQ(got, want);
    for (const std::string& n : want) EXPECT_NE(findtype(n.c_str()), nullptr) << n;
}

TEST(Builtins, PropertiesTable) {
    struct Row {
        const char* name;
        const char* code;
        // An alias has its own code but its target's sizes and flags: ldouble answers "sq_t" with
        // the 8 bytes and ct 9 of sq.
        int size, number, real, sign, str, align, mem, ct;
    } rows[] = {
        {"jymd", "jymd", 4, 1, 0, 1, 0, 4, 4, 8},   {"sc", "sc", 1, 1, 0, 1, 0, 1, 1, 8},
        {"sL", "sL", 8, 1, 0, 1, 0, 8, 8, 8},       {"uc", "uc", 1, 1, 0, 0, 0, 1, 1, 1},
        {"sq", "sq", 8, 1, 1, 1, 0, 8, 8, 9},       {"pd", "pd", 4, 1, 0, 0, 0, 4, 4, 1},
        {"uniq", "uniq", 4, 1, 0, 0, 0, 4, 4, 3},   {"amt3", "amt3", 4, 0, 1, 1, 0, 4, 4, 8},
        {"schar", "sc_t", 1, 1, 0, 1, 0, 1, 1, 8},  {"ldouble", "sq_t", 8, 1, 1, 1, 0, 8, 8, 9},
        {"si16", "si16", 2, 1, 0, 1, 0, 2, 2, 8},   {"ui64", "ui64", 8, 1, 0, 0, 0, 8, 8, 1},
        {"string", "stng", 0, 0, 0, 0, 1, 1, 0, 0}, {"strign", "stgn", 0, 0, 0, 0, 1, 1, 0, 2},
    };
    const cmawpm m(0, 0, 0, 0);
    for (const Row& r : rows) {
        cty* d = findtype(r.name);
        // Must end the test on a miss, as d is dereferenced next.
        ASSERT_NE(d, nullptr) << r.name;
        EXPECT_EQ(d->code(), tycode(r.code)) << r.name;
        EXPECT_EQ(d->size(), r.size) << r.name;
        EXPECT_EQ(d->isnumber(), r.number) << r.name;
        EXPECT_EQ(d->isrealno(), r.real) << r.name;
        EXPECT_EQ(d->issigned(), r.sign) << r.name;
        EXPECT_EQ(d->isstring(), r.str) << r.name;
        EXPECT_EQ(d->memalign(&m), r.align) << r.name;
        EXPECT_EQ(d->memsize(&m), r.mem) << r.name;
        EXPECT_EQ(d->ct(&m), r.ct) << r.name;
        EXPECT_EQ(d->defa(), r.str ? 0 : 2) << r.name;
    }
}

TEST(Builtins, LaterRegistrationOfSameNameWins) {
    cty* builtin = findtype("uniq");
    {
        // Hides the built-in only within this block. The registry is shared, so the destructor is
        // what keeps later lookups of "uniq" correct.
        ctyredir mine("uniq", findtype("ui"), tycode("mine"));
        EXPECT_EQ(findtype("uniq"), &mine);
    }
    EXPECT_EQ(findtype("uniq"), builtin);
}

TEST(Builtins, AliasesTargetTheObjects) {
    // The cast is unchecked and holds only as long as si32 is a forwarder.
    auto* a = static_cast<ctyredir*>(findtype("si32"));
    EXPECT_EQ(a->target(), tybuiltin(4));
    EXPECT_STREQ(a->targetname(), "si");
    // sq is scalar 12 but built-in 14, because jymd and ymd8 come before the scalars in the
    // built-in table.
    EXPECT_EQ(tyscalars()[12], tybuiltin(14));  // sq
    EXPECT_EQ(tybuiltin(-1), nullptr);
    EXPECT_EQ(tybuiltin(kTyBuiltinCount), nullptr);
}

}  // namespace
