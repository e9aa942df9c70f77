// The chart dialog's template tree: level values of template codes, the
// tree filled from the template master and the server's user chart
// listing, item codes against the template lookups, the search box as the
// user drives it, "Edit Templates" and the tree's popup menu.
#include <string>

#include "mfc/wnd/controls.h"
#include "support/testkit.h"
#include "templatetest.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

using templatetest::TemplateTest;
using Tree = TemplateTest;

TEST_F(Tree, LevelsOfCodes) {
    const struct {
        const char* code;
        int value, depth;
    } cases[] = {
        {"", -1, -1},
        {"0100000000000000", 1, 0},
        {"0102000000000000", 2, 1},
        {"0100050000000000", 1, 0},  // a second level 00 ends the code
        {"0102030400000000", 4, 3},
        {"0000000000000000", -1, -1},
        {"1213", 13, 1},
        {"121", 1, 1},  // a short last level is read as far as it goes
        {"99000000000000", 99, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ctchartdlg::levelvalue(c.code), c.value) << c.code;
        EXPECT_EQ(ctchartdlg::leveldepth(c.code), c.depth) << c.code;
    }
    // A width below 1 from the level master ends the walk.
    glob.tmplvlw[1] = 0;
    EXPECT_EQ(ctchartdlg::levelvalue("0102030000000000"), 1);
    EXPECT_EQ(ctchartdlg::leveldepth("0102030000000000"), 0);
    glob.tmplvlw[0] = -2;
    EXPECT_EQ(ctchartdlg::levelvalue("0102030000000000"), -1);
}

TEST_F(Tree, FillCodesAndLookups) {
    apptest::Session s(templatetest::usercharts);
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(s.posts("usercht").size(), 1u) << "the listing";
    const struct {
        const char* text;
        const char* parent;
        const char* code;
        int found, maker;
        const char* file;  // findtemplate's template file
        const char* type;
        int chosen;  // selectedtemplate's answer, kind, title and file
        int kind;
        const char* title;
        const char* cut;
    } cases[] = {
        {"Price Charts", "", "0100000000000000", 0, 1, "", "", -0, 1, "Price Charts", ""},
        {"MACD", "Price Charts", "0101000000000000", 0, 1, "macd", "-t{T}", 0, 0, "MACD", "macd"},
        {"Sales", "Price Charts", "0102000000000000", 0, 1, "", "-t{I} -sc{3} -freq{M@Y@Q@M} -date{60~M}", 0,
         1, "Sales", ""},
        {"Volume", "", "0200000000000000", 0, 1, "vol", "-t{T}", 0, 0, "Volume", "vol"},
        {"Bad Name", "Volume", "0201000000000000", -1, 0, "", "", -1, 0, "", ""},
        // Not in the master under the code its item rebuilds: a user chart.
        {"Odd Row", "", "0300000000000000", 0, 0, "Odd Row", "-t{T}", 0, 0, "Odd Row", "Odd Row"},
        {"User Technical Charts", "", "9900000000000000", 0, 0, "User Technical Charts", "-t{T}", 0, 0,
         "User Technical Charts", "User Technical Charts"},
        {"a.cht", "User Technical Charts", "9911000000000000", 0, 0, "a.cht", "-t{T}", 0, 0, "a", "a"},
        {"c.cht", "User Technical Charts", "9913000000000000", 0, 0, "c.cht", "-t{T}", 0, 0, "c", "c"},
    };
    int maker0 = 0;
    char ind0[2000], file0[2000];
    int count = 0;
    for (HTREEITEM i = d->tree.GetRootItem(); i; i = d->tree.nextitem(i)) ++count;
    EXPECT_EQ(count, static_cast<int>(std::size(cases))) << "no b.txt, no row of another viewer";
    EXPECT_EQ(d->tree.GetSelectedItem(), d->tree.GetRootItem());
    for (const auto& c : cases) {
        HTREEITEM i = item(d, c.text);
        ASSERT_NE(i, nullptr) << c.text;
        char t[200] = "";
        if (HTREEITEM p = d->tree.GetParentItem(i)) d->tree.getitemtext(t, p);
        EXPECT_STREQ(t, c.parent) << c.text;
        char code[40];
        EXPECT_STREQ(d->itemcode(code, sizeof code, i), c.code) << c.text;
        char title[200];
        EXPECT_EQ(d->codetitle(title, sizeof title, c.code), 0) << c.text;
        EXPECT_STREQ(title, c.text);

        d->tree.SelectItem(i);
        int maker = -1;
        char ind[2000], file[2000], type[400];
        EXPECT_EQ(d->findtemplate(&maker, ind, sizeof ind, file, sizeof file, type, sizeof type, nullptr),
                  c.found)
            << c.text;
        if (c.found == 0) {
            EXPECT_EQ(maker, c.maker) << c.text;
            EXPECT_STREQ(file, c.file) << c.text;
            EXPECT_STREQ(type, c.type) << c.text;
        }
        ASSERT_EQ(d->publishtemplate(), 0) << c.text;
        EXPECT_STREQ(d->curtemplate, c.code);
        int kind = -1;
        char chosen[200], cut[260];
        EXPECT_EQ(d->selectedtemplate(&maker, &kind, chosen, sizeof chosen, cut, sizeof cut), c.chosen)
            << c.text;
        if (c.chosen == 0) {
            EXPECT_EQ(kind, c.kind) << c.text;
            EXPECT_STREQ(chosen, c.title) << c.text;
            EXPECT_STREQ(cut, c.cut) << c.text;
        }
    }
    // The help code of the row found last (Bad Name's: none); MACD's "h1".
    char help[200];
    d->gethelpcode(help, sizeof help);
    EXPECT_STREQ(help, "");
    d->tree.SelectItem(item(d, "MACD"));
    d->findtemplate(&maker0, ind0, sizeof ind0, file0, sizeof file0, nullptr, 0, nullptr);
    d->gethelpcode(help, sizeof help);
    EXPECT_STREQ(help, "h1");
    // The sales row gave Sales' indicator list.
    int maker = 0;
    char ind[2000], file[2000];
    EXPECT_EQ(d->findtemplate(&maker, ind, sizeof ind, file, sizeof file, nullptr, 0, "0102000000000000"), 0);
    EXPECT_STREQ(ind, "sales");
    EXPECT_EQ(d->findtemplate(&maker, ind, sizeof ind, file, sizeof file, nullptr, 0, ""), -1);
    // The document's code serves the kinds without a tree.
    ctchartdlg* plain = openchart("ChartContainer -type{SE-GG}");
    ASSERT_NE(plain, nullptr);
    char code[40];
    EXPECT_EQ(plain->gettemplatecode(code, sizeof code), 0);
    EXPECT_STREQ(code, "9913000000000000");
}

TEST_F(Tree, UserListWithoutServer) {
    // Without a server link only the master's part is there.
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(item(d, "User Technical Charts"), nullptr);
    ASSERT_NE(item(d, "MACD"), nullptr);
    // A list read again: the group found by its data keeps its place.
    dir.write("list.lst", "usercht\n\tusercht/x.CHT  \nusercht/y.txt\nusercht/folder\nother/z.cht\n");
    EXPECT_EQ(d->adduserlist(dir.file("list.lst").c_str()), 0);
    EXPECT_EQ(d->adduserlist(dir.file("list.lst").c_str()), 0);
    HTREEITEM group = item(d, "User Technical Charts");
    ASSERT_NE(group, nullptr);
    std::string children;
    char t[200];
    for (HTREEITEM c = d->tree.GetChildItem(group); c; c = d->tree.GetNextSiblingItem(c))
        children += (d->tree.getitemtext(t, c), std::string(t)) + ";";
    EXPECT_EQ(children, "x.CHT;folder;");
    EXPECT_NE(item(d, "z.cht"), nullptr);
    EXPECT_EQ(d->adduserlist(dir.file("none.lst").c_str()), -1);
}

TEST_F(Tree, UserListOddInput) {
    // Listings as a broken or hostile server might send them: read whole,
    // nothing past a buffer, every item below 20 levels.
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    std::string deep, wide(25000, 'w');
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 30; ++i) deep += "l" + std::to_string(i) + "/";
    MX_STRING_WARNINGS_ON
    const std::string cases[] = {
        "",
        std::string("usercht\0/a.cht\n", 16),
        "usercht\r\r\rusercht/x.cht",
        wide + ".cht\n" + wide + "\n",
        deep + "z.cht\n",
        "|/|7|x\n.\n..\n...cht\n/\n//a.cht\n",
        "usercht/../../x.cht\n%s%n%d\n",
        std::string(3, '\xff') + "\t \n",
    };
    int n = 0;
    for (const std::string& c : cases) {
        const std::string name = "odd" + std::to_string(n++) + ".lst";
        EXPECT_EQ(d->adduserlist(dir.write(name, c).c_str()), 0) << name;
    }
    for (HTREEITEM i = d->tree.GetRootItem(); i; i = d->tree.nextitem(i)) {
        char code[40];
        EXPECT_EQ(std::string(d->itemcode(code, sizeof code, i)).size(), 16u);
    }
}

TEST_F(Tree, SearchAsTheUserTypes) {
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    auto* box = static_cast<CRichEditCtrl*>(d->GetDlgItem(ctchartdlg::ksearch));
    ASSERT_NE(box, nullptr);
    CWnd* next = d->GetDlgItem(ctchartdlg::knext);
    auto selected = [&] {
        char t[200] = "";
        d->tree.getitemtext(t, d->tree.GetSelectedItem());
        return std::string(t);
    };
    // The background's colour at the box's right end.
    auto background = [&] {
        const mxtest::image im = mxtest::grab(box->m_hWnd);
        return im.pixels.empty()
                   ? COLORREF(0)
                   : im.pixels[static_cast<std::size_t>(im.height / 2 * im.width + im.width - 6)];
    };
    // The box's focus notices as it sends them (an inactive offscreen
    // window gets no focus events).
    auto focus = [&](UINT code) {
        d->SendMessage(WM_COMMAND, MAKEWPARAM(ctchartdlg::ksearch, code),
                       reinterpret_cast<LPARAM>(box->m_hWnd));
    };
    auto whitish = [](COLORREF c) { return GetRValue(c) > 240 && GetGValue(c) > 240 && GetBValue(c) > 240; };
    // A text put in by the program, with the change notice the layer may
    // or may not send.
    auto settext = [&](const char* t) {
        box->SetWindowText(t);
        focus(EN_CHANGE);
    };
    EXPECT_EQ(text(d, ctchartdlg::ksearch), d->searchprompt);
    focus(EN_SETFOCUS);
    EXPECT_EQ(text(d, ctchartdlg::ksearch), "") << "focus empties the prompt";
    // A change waits for timer 31.
    ASSERT_TRUE(mxtest::type_text(box->m_hWnd, "mac"));
    EXPECT_EQ(selected(), "Price Charts");
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimersearch));
    EXPECT_EQ(selected(), "MACD");
    EXPECT_TRUE(next->IsWindowEnabled());
    // A text only the selected item holds: "&Next" comes back to it.
    box->SetWindowText("ACD");
    ASSERT_TRUE(mxtest::click(d->m_hWnd, ctchartdlg::knext));
    EXPECT_EQ(selected(), "MACD");
    EXPECT_TRUE(next->IsWindowEnabled());
    // From MACD on, "e" finds Sales, then wraps around to Price Charts.
    box->SetWindowText("e");
    ASSERT_TRUE(mxtest::click(d->m_hWnd, ctchartdlg::knext));
    EXPECT_EQ(selected(), "Sales");
    d->tree.SelectItem(item(d, "c.cht"));
    ASSERT_TRUE(mxtest::click(d->m_hWnd, ctchartdlg::knext));
    EXPECT_EQ(selected(), "Price Charts");
    // Nothing matches: "&Next" off and the box light red.
    settext("zzz");
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimersearch));
    EXPECT_FALSE(next->IsWindowEnabled());
    EXPECT_EQ(background(), ctchartdlg::knohit);
    EXPECT_EQ(selected(), "Price Charts");
    // Emptied and left: the prompt is back, white, and never turns red.
    settext("");
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimersearch));
    EXPECT_FALSE(next->IsWindowEnabled());
    focus(EN_SETFOCUS);
    focus(EN_KILLFOCUS);
    EXPECT_EQ(text(d, ctchartdlg::ksearch), d->searchprompt);
    focus(EN_CHANGE);
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimersearch));
    EXPECT_TRUE(whitish(background())) << std::hex << background();
    EXPECT_EQ(d->searchtree(d->searchprompt), -1);
    EXPECT_TRUE(whitish(background())) << std::hex << background();
    tchartdlgtest::TchartTest::shot(d->m_hWnd, "tchartdlg_tree");
}

TEST_F(Tree, EditTemplatesAndPopup) {
    apptest::Session s(templatetest::usercharts);
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    templatetest::requests r;
    for (const char* name : {"User Technical Charts", "Sales", "MACD"}) {
        d->tree.SelectItem(item(d, name));
        ASSERT_EQ(d->publishtemplate(), 0);
        ASSERT_TRUE(mxtest::click(d->m_hWnd, ctchartdlg::kedit));
    }
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.seen[0], "message box 0 Select a valid template name to edit.");
    EXPECT_EQ(r.seen[1], "message box 0 Cannot edit .rpt file. Please select 'template' file");
    EXPECT_EQ(r.seen[2].rfind("dialog 304", 0), 0u) << r.seen[2];

    // The popup offers only "Collapse All", which collapses every item.
    d->tree.Expand(item(d, "Price Charts"), TVE_EXPAND);
    d->tree.Expand(item(d, "User Technical Charts"), TVE_EXPAND);
    NMHDR nm{d->tree.m_hWnd, static_cast<UINT_PTR>(ctchartdlg::ktree), static_cast<UINT>(NM_RCLICK)};
    d->SendMessage(WM_NOTIFY, ctchartdlg::ktree, reinterpret_cast<LPARAM>(&nm));
    ASSERT_EQ(r.seen.size(), 4u);
    EXPECT_EQ(r.seen[3].rfind("popup menu", 0), 0u);
    EXPECT_NE(r.seen[3].find("Collapse All"), std::string::npos) << r.seen[3];
    for (const char* gone : {"Favorite", "Delete"})
        EXPECT_EQ(r.seen[3].find(gone), std::string::npos) << gone;
    d->SendMessage(WM_COMMAND, ctchartdlg::kcollapse, 0);
    for (HTREEITEM i = d->tree.GetRootItem(); i; i = d->tree.nextitem(i))
        EXPECT_EQ(d->tree.GetItemState(i, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
}

}  // namespace
