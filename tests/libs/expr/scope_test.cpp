// Name scopes: layout, search order, declaration letters, limits and texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "expr/scope.h"
#include "expr/shorttext.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

TEST(Scopes, LayoutAndRedefinition) {
    cevsymtabs s;
    EXPECT_EQ(s.addg("a", -1, 2), 0);
    EXPECT_EQ(s.addg("b", -1, 1), 1);
    EXPECT_EQ(s.g->item(0)->val1, 0);
    EXPECT_EQ(s.g->item(1)->val1, 2);
    EXPECT_EQ(s.g->mark, 3);
    EXPECT_EQ(s.addg("a", -1, 1), 0);  // redefined in place: b moves
    EXPECT_EQ(s.g->item(1)->val1, 1);
    EXPECT_EQ(s.g->max, 3);
}

TEST(Scopes, FindOrderAndShadowing) {
    cevsymtabs s;
    s.addl("i", -1, 1, 7);
    s.addl("i", -1, 1, 8);
    s.addg("i", -1, 1);
    s.addx("v", -1, 1);
    s.addg("v", -1, 1);
    char letter = 0;
    int index = -1;
    ASSERT_EQ(s.find(&letter, &index, "i"), 1);
    EXPECT_EQ(letter, 'l');
    EXPECT_EQ(index, 1);
    s.l->popblock(8);
    ASSERT_EQ(s.find(&letter, &index, "i"), 1);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(s.find(&letter, &index, "v"), 1);
    EXPECT_EQ(letter, 'x');
    EXPECT_EQ(s.find(&letter, &index, "none"), 0);
    std::string longname(130, 'n');
    s.addg(longname.c_str(), -1, 1);
    EXPECT_EQ(s.find(&letter, &index, longname.c_str()), 0);
    EXPECT_EQ(s.find(&letter, &index, longname.substr(0, 119).c_str()), 1);
}

TEST(Scopes, DeclareByLetter) {
    cevsymtabs s;
    EXPECT_FALSE(s.candeclare('?'));
    EXPECT_EQ(s.declare("a", -1, 1), -1);
    s.setwto('p');
    EXPECT_TRUE(s.candeclare('?'));
    EXPECT_EQ(s.declare("p0", -1, 1), 0);
    EXPECT_EQ(s.declare("p1", -1, 1), 1);
    EXPECT_EQ(s.p->item(1)->val1, 1);
    s.endwto();
    EXPECT_FALSE(s.isdeclaring());
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 200; ++i) ASSERT_GE(s.addx(("x" + std::to_string(i)).c_str(), -1, 1), 0);
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(s.addx("x200", -1, 1), -1);
}

TEST(Scopes, Texts) {
    cevsymtabs s;
    char buf[4000];
    EXPECT_STREQ(s.l->vis(buf, sizeof buf, ""), "l.@:200:-");
    s.addg("a", -1, 2);
    s.addg("b", -1, 1);
    EXPECT_STREQ(s.g->vis(buf, sizeof buf, ""), "g.@:2/200:3/3");
    EXPECT_STREQ(s.g->vis(buf, sizeof buf, "{, }"), "{a:g:0:2, b:g:2:1}");
    EXPECT_STREQ(s.g->vis(buf, sizeof buf, " --"), "a:g:0:2 b:g:2:1");
    EXPECT_STREQ(s.x->vis(buf, sizeof buf, " --"), "--");
    EXPECT_STREQ(s.vis(buf, sizeof buf, ""),
                 "{ c.@:200:-, g.@:2/200:3/3, l.@:200:-, x.@:200:-, p.@:200:-, wto _ }");
    EXPECT_STREQ(s.g->item(1)->refasm(buf), "$ggr 2 ; b:g:2:1");
    s.addl("t", -1, 1, -1);
    EXPECT_STREQ(s.l->item(0)->valasm(buf), "$glv 0 ; t:l:0:1:-1");
}

// Both lines at once are the two lines apart, in every scope.
TEST(Scopes, LinePairs) {
    int host = 0;
    for (char letter : {'c', 'g', 'l', 'p', 'x', '?'}) {
        cev::sym_t s;
        s.clear(letter);
        s.setname("name");
        s.val1 = 12;
        s.val2 = 3;
        s.addr = &host;
        char ref[400], val[400], r[400], v[400];
        s.asmpair(ref, val);
        EXPECT_STREQ(ref, s.refasm(r)) << letter;
        EXPECT_STREQ(val, s.valasm(v)) << letter;
    }
}

// The lines of the four plain scopes are put together apart from vis: each
// must still be its mnemonic, its slot and vis's text, for any numbers and
// names, a name cut to its field and a length that is not the name's.
TEST(Scopes, LinesEndWithTheEntryText) {
    struct linecase {
        const char* name;
        std::int32_t val1, val2, val3, len;  // len -1: as setname left it
    };
    const std::string longname(200, 'n');
    const linecase cases[] = {
        {"a", 0, 1, -1, -1},
        {"price", 12, 3, 7, -1},
        {"x_9", -5, -7, INT32_MIN, -1},
        {"big", INT32_MAX, INT32_MIN, INT32_MAX, -1},
        {longname.c_str(), 1, 2, 3, -1},
        {"short", 4, 5, 6, 9},
        {"neg", 4, 5, 6, -77},
    };
    for (char letter : {'g', 'l', 'p', 'x'}) {
        for (const linecase& c : cases) {
            cev::sym_t s;
            s.clear(letter);
            s.setname(c.name);
            s.val1 = c.val1;
            s.val2 = c.val2;
            s.val3 = c.val3;
            if (c.len != -1) s.len = c.len;
            char vis[260], ref[400], val[400], pr[400], pv[400];
            const std::string tail = std::to_string(c.val1) + " ; " + s.vis(vis);
            SCOPED_TRACE(std::string(1, letter) + " " + tail);
            EXPECT_EQ(s.refasm(ref), std::string("$g") + letter + "r " + tail);
            EXPECT_EQ(s.valasm(val), std::string("$g") + letter + "v " + tail);
            s.asmpair(pr, pv);
            EXPECT_STREQ(pr, ref);
            EXPECT_STREQ(pv, val);
        }
    }
}

// Names, keywords and operators are compared inline: the same answers as
// strcmp, on empty texts, prefixes and bytes above 127 too.
TEST(ShortText, SameAsStrcmp) {
    const char* const texts[] = {"",     "a",  "A",    "ab",    "abc", "b",  "sub",
                                 "subx", "su", "\xE9", "a\xE9", "+",   "+=", "++"};
    for (const char* a : texts)
        for (const char* b : texts) EXPECT_EQ(cev::shorteq(a, b), std::strcmp(a, b) == 0) << a << "|" << b;
}

// A short copy is strncpyl's: every length up to past the field's end.
TEST(ShortText, CopiesAsStrncpyl) {
    const std::string src(12, 'q');
    for (std::size_t len = 0; len <= src.size(); ++len) {
        const std::string text = src.substr(0, len);
        char want[8], got[8];
        std::memset(want, '#', sizeof want);
        std::memset(got, '#', sizeof got);
        const int n = strncpyl(want, text.c_str());
        EXPECT_EQ(cev::shortcopy(got, text.c_str()), n) << len;
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << len;
    }
}

}  // namespace
