#pragma once
// The statement dialogs' test bench: leaves on cidialogex with one kind of
// Query page (and an Advanced page when asked), made through the factory
// on the tabbed test template, a third tab on demand, and the list files
// of the picker pages.
#include <gtest/gtest.h>

#include <string>

#include "idialogtest.h"
#include "pwrp/cidialogex.h"
#include "pwrp/cqsidialog.h"
#include "pwrp/cqstgidialog.h"
#include "qgridtest.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strwarn.h"

namespace pwrptest {

// A leaf with Query page P and, when A, an Advanced page.
template <class P, bool A>
class leaf : public cidialogex {
public:
    leaf() : cidialogex(idialogtest::kidd, nullptr, &qpage, A ? &apage : nullptr) {
        strncpyz(cmdname, "StatementQuery");
    }
    ~leaf() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    P qpage{P::kidd, this};
    idialogtest::countadv apage{this};
    cidialog::cardialog extra{cidialog::cqtidialog::kidd, this};  // the third tab's page
    const char* dim = "Cos";
    const char* getdimension() override { return dim; }
    // A third tab with a page of its own.
    void addthirdtab() {
        pagerec& r = pages[pagecount++];
        strncpyz(r.name, "Templates");
        r.id = 2;
        r.page = &extra;
        extra.pageid = 2;
        tab.additem("|2||Templates");
    }
};

// A made leaf registered under title, released at the end.
template <class L>
struct made {
    dlgtest::sets res;
    L* dlg = nullptr;
    explicit made(const char* title) {
        mx::add_resource_set(&idialogtest::ktestset);
        cqdialog::successms = 0;
        cvu::cv* out = nullptr;
        const std::string text = std::string(title) + "|qddu";
        EXPECT_EQ(rtccreate(rtcqd, title, &out, nullptr, text.c_str()), 0);
        dlg = dynamic_cast<L*>(out);
        EXPECT_NE(dlg, nullptr);
        if (dlg) dlg->ShowWindow(SW_SHOW);
    }
    ~made() {
        if (dlg) dlg->release();
        qdesc::stop();
    }
    made(const made&) = delete;
    made& operator=(const made&) = delete;
    L* operator->() const { return dlg; }
};

// The statement grid's list: a group line of one six-digit group is not
// needed by the grid itself; the tree reads the groups given here.
inline std::string fqhead(const std::string& groups) {
    return "##_REM_##=" + groups + "\n##_PROPERTY_##=fqmac|-nscolor{200,200,200} -scolor{255,255,0}\n";
}

// The grouped page, recording the menus it shows and its selchanged calls.
struct tgpage : cqstgidialog {
    using cqstgidialog::cqstgidialog;
    HMENU lastmenu = nullptr;
    int selchanges = 0;
    int selchanged() override {
        ++selchanges;
        return cqstgidialog::selchanged();
    }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_INITMENUPOPUP) lastmenu = reinterpret_cast<HMENU>(wp);
        return cqstgidialog::WindowProc(msg, wp, lp);
    }
};
using grouped = leaf<tgpage, false>;
inline constexpr const char* kgrouped = "Grouped Picker";  // registered in pwrptest.cpp

// Three levels of two digits: two groups with leaves (one grandchild), a
// leaf on top; "Net Sales" twice; group lines without the sixth field;
// "Total Assets" with range limits.
inline const std::string& treelist() {
    static const std::string t = fqhead("2|2|2") +
                                 "010000|Income Statement|||||\n"
                                 "010100|Net Sales|||Rs|x|\n"
                                 "010200|Other Income|||Rs|x|\n"
                                 "010201|Rent|||Rs|x|\n"
                                 "020000|Balance Sheet|||||\n"
                                 "020100|Total Assets|||Rs|x|-min{1} -max{5}\n"
                                 "020200|Net Sales|||Rs|x|\n"
                                 "030000|Cash Flow|||Rs|x|\n";
    return t;
}

// The grouped picker loaded from treelist and one user expression.
struct tgfix {
    mxtest::TempDir dir;
    made<grouped> d{kgrouped};
    tgpage& q = d->qpage;
    std::string uma;
    explicit tgfix(const std::string& list = treelist()) {
        d->setindfile(qgridtest::writelist(dir, "tree.fld", list).c_str());
        uma = qgridtest::writelist(dir, "mine.uma", "-Desc{m} -Name{MyMargin} -Unit{%} -Value{a/b}\n");
        d->setumafile(uma.c_str());
        EXPECT_EQ(q.initlayout(), 0);
    }
    // The nth item (from 0) whose text is text, depth first.
    HTREEITEM item(const char* text, int nth = 0) const {
        char t[2000];
        for (HTREEITEM x = q.tree.GetRootItem(); x; x = q.tree.nextitem(x))
            if (q.tree.getitemtext(t, x) == 0 && std::string(t) == text && nth-- == 0) return x;
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    }
    // The ticked items' texts, depth first, joined by ",".
    std::string ticks() const {
        std::string out;
        char t[2000];
        for (HTREEITEM x = q.tree.GetRootItem(); x; x = q.tree.nextitem(x)) {
            int image = 0;
            q.tree.getimage(&image, x);
            if (image != 1) continue;
            q.tree.getitemtext(t, x);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            out += (out.empty() ? "" : ",") + std::string(t);
            MX_STRING_WARNINGS_ON
        }
        return out;
    }
    // The grid's data rows: name and ticked columns 3-8, as "name:3 5".
    std::string rows() const {
        std::string out;
        for (ROWCOL r = 2; r <= q.grid.GetRowCount(); ++r) {
            std::string row = q.grid.GetValueRowCol(r, 2).GetString();
            const std::size_t a = row.find_first_not_of(' ');
            row = a == std::string::npos ? "" : row.substr(a);
            std::string cols;
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            for (ROWCOL c = 3; c <= 8; ++c)
                if (q.grid.GetValueRowCol(r, c) == "1") cols += (cols.empty() ? "" : " ") + std::to_string(c);
            MX_STRING_WARNINGS_ON
            out += (out.empty() ? "" : ",") + row + (cols.empty() ? "" : ":" + cols);
        }
        return out;
    }
    void showall() { q.tree.expandtolevel(-1); }
    // A click on the item's icon (mods MK_CONTROL) or on its text.
    void clickitem(HTREEITEM x, bool onicon, UINT mods = 0) {
        CRect r;
        ASSERT_TRUE(q.tree.GetItemRect(x, &r, TRUE));
        const int px = onicon ? r.left - 8 : (r.left + r.right) / 2;
        mxtest::click_at(q.tree.m_hWnd, px, (r.top + r.bottom) / 2, MK_LBUTTON, mods);
        mxtest::pump();
    }
    CPoint cellcentre(ROWCOL r, ROWCOL c) const {
        RECT rc{};
        EXPECT_TRUE(q.grid.GetCellRect(r, c, &rc)) << r << "," << c;
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // The tree's menu at the item (null: below the items), picking command.
    void menuat(HTREEITEM at, UINT command, const char* text) {
        CRect r(0, 0, 0, 0);
        if (at) q.tree.GetItemRect(at, &r, TRUE);
        CRect client;
        q.tree.GetClientRect(&client);
        CPoint pt = at ? r.CenterPoint() : CPoint(5, client.bottom - 5);
        q.tree.ClientToScreen(&pt);
        mxtest::responder rsp({{mx::modal_kind::popup_menu, "", text, mxtest::run([command](HWND) {
                                    EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                                })}});
        q.onrclick(pt);
        mxtest::pump();
    }
};

}  // namespace pwrptest
