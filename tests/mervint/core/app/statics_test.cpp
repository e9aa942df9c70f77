// The application-wide objects as the entry point finds them: the type
// alias answering as "pd", the empty masters and stores, and the grid side
// of every settings type registered (all linked whole).
#include <gtest/gtest.h>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "settings/defaults.h"
#include "textutil/strings.h"

namespace {

TEST(Statics, TheAliasAnswersAsThePointerType) {
    ctymod::cty* alias = ctymod::findtype("vstring");
    ctymod::cty* pd = ctymod::findtype("pd");
    ASSERT_EQ(alias, &vstringtype);
    ASSERT_NE(pd, nullptr);
    // The alias remains a type object of its own, with its own code, and resolves to "pd". Size,
    // number test and printing must then agree with the target, or a value would be handled
    // differently under its two names.
    EXPECT_EQ(vstringtype.resolve(), pd);
    EXPECT_EQ(alias->code(), ctymod::tycode("vstr"));
    EXPECT_EQ(alias->isredir(), 1);
    EXPECT_EQ(alias->size(), pd->size());
    EXPECT_EQ(alias->memsize(nullptr), pd->memsize(nullptr));
    EXPECT_EQ(alias->isnumber(), pd->isnumber());
    char a[40], b[40];
    std::uint32_t value = 0x1234;
    alias->print(nullptr, a, &value);
    pd->print(nullptr, b, &value);
    EXPECT_STREQ(a, b);
}

TEST(Statics, MastersAndStoresStartEmpty) {
#define MX_EXPECT_UNLOADED(name, file) EXPECT_EQ(name.isloaded(), 0) << #name;
    MX_APP_MASTERS(MX_EXPECT_UNLOADED)
#undef MX_EXPECT_UNLOADED
    EXPECT_EQ(&indprojmaster, &mindproj);
    EXPECT_EQ(commaster, nullptr);
    EXPECT_EQ(aliasmaster, nullptr);
    EXPECT_EQ(dimnames.count(), 0);
    EXPECT_STREQ(sourcecaption, "SOURCE: Merovanix, ZANT");
}

TEST(Statics, EveryItemOfTheClientReachesItsGridSide) {
    int items = 0;
    // The loop proves nothing for an empty or shortened list; the exact count after it catches
    // that. An item left on the list by another test would also upset the count.
    for (cwini* i = winihead(); i; i = i->next()) {
        ++items;
        // These two types are not required to have a handler, so they are counted but not looked
        // up.
        if (streq(i->typeword(), "blank") || streq(i->typeword(), "rect")) continue;
        EXPECT_NE(winifindhandler(i->eventword()), nullptr) << i->key();
    }
    EXPECT_EQ(items, kwinidefaults);
    for (const char* word : {"int", "long", "longex", "proximity", "filepath", "bt path", "enumc"})
        EXPECT_NE(winifindhandler(word), nullptr) << word;
}

}  // namespace
