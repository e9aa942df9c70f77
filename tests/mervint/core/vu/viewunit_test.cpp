// The view units' lists: units join the global list newest first and leave
// it when destroyed; the walk goes from the end marker down to the first
// unit of a type and right along the list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/vu/cvu.h"

namespace {

std::vector<cvu::cv*> walk(const char* list) {
    cvu::cudlr u(list);
    std::vector<cvu::cv*> out;
    for (std::intptr_t i = u.down(cvu::cudlr::end); u.isvalid(i); i = u.right(i)) out.push_back(cvu::tocv(i));
    return out;
}

TEST(ViewUnits, ListsRunNewestFirst) {
    auto a = std::make_unique<cvu::cv>("qddu");
    cvu::cv b("outdu"), c("qddu"), d("nolist"), e;
    EXPECT_EQ(walk("qddu"), (std::vector<cvu::cv*>{&c, a.get()}));
    EXPECT_EQ(walk("outdu"), (std::vector<cvu::cv*>{&b}));
    EXPECT_TRUE(walk("awsdu").empty());
    EXPECT_TRUE(walk("nolist").empty());
    EXPECT_STREQ(d.listname(), "");
    a.reset();
    EXPECT_EQ(walk("qddu"), (std::vector<cvu::cv*>{&c}));
}

TEST(ViewUnits, BaseUnitHasNoWindowAndNoVerbs) {
    cvu::cv u;
    CWnd* w = reinterpret_cast<CWnd*>(1);
    HWND h = reinterpret_cast<HWND>(1);
    EXPECT_EQ(u.getcwnd(&w), -1);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(u.gethwnd(&h), -1);
    EXPECT_EQ(h, reinterpret_cast<HWND>(1)) << "gethwnd writes nothing";
    EXPECT_EQ(cvu::cmd(&u, "show"), -1);
    EXPECT_EQ(cvu::cmd(nullptr, "show"), -1);
}

}  // namespace
