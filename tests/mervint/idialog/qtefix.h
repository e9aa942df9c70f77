#pragma once
// The Advanced Query page with its files, against the loopback stand-in: a
// leaf on cidialog with both pages; the tree file (scrambled, with the group
// line "##_REM_##=3,3,4"), the expression-list file and a ".uma" written
// here; a template master with the index "zanttmk1" and a column "sales";
// the query queue and a logged-in user. The masters are loaded in SetUp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/svc/svcviewer.h"
#include "expr/cdbi.h"
#include "expr/cfenc.h"
#include "expr/macexp.h"
#include "idialogtest.h"
#include "query/cqmngr.h"
#include "streams/cfd.h"
#include "udexpr/csavemacdlg.h"
#include "uitest.h"

namespace qtefix {

using page = cidialog::cqtedialog;

// Level widths 3, 3, 4, then 2: groups Income (Sales, Costs with Raw) and
// Ratios (Margin); a line whose first segment is 0 and a line whose level
// parent is missing (Lost) go to the top level; a line of eleven widths, a
// property line and a short line change nothing.
inline const char ktree[] =
    "##_REM_##=3,3,4\n"
    "##_PROPERTY_##|kind|mac\n"
    "001|Income|||\n"
    "0010010000|Sales|||Rs|sales_t\n"
    "0010020000|Costs|||Rs|cost_t\n"
    "0010020001|Raw|||Rs|raw_t\n"
    "##_REM_##=1,1,1,1,1,1,1,1,1,1,1\n"
    "002|Ratios|||\n"
    "0020010000|Margin|||%|margin_t\n"
    "0020020000|Plain|||\n"
    "000001|Orphan|||x|orph_t\n"
    "003|short\n"
    "004|Other|||\n"
    "0040010001|Lost|||u|lost_t\n";

// The system macros: deep_t uses margin_t, margin_t sales_t, sales_t a field.
inline const char kexp[] =
    "-Desc{Sales} -Name{sales_t} -Value{(netsales)}\n"
    "-Desc{Margin} -Name{margin_t} -Value{(sales_t/cost_t)}\n"
    "-Desc{Costs} -Name{cost_t} -Value{(cost)}\n"
    "-Desc{Raw} -Name{raw_t} -Value{(raw)}\n"
    "-Desc{Deep} -Name{deep_t} -Value{(margin_t*2)}\n";

inline const char kmaster[] =
    "!!schemasize nrec 1 ndx 1 ncol 5 nseg 1 nssp 400 ntyp 2\n"
    "!!schema |zanttmk|template_code string l20|template_description string l60|template_name string l20|"
    "template_filename string l40|sales string l20|*zanttmk1 template_code\n"
    "!!datasize 2\n"
    "!!specline |template_code|template_description|template_name|template_filename|sales\n"
    "!!dataline |01|Financials|fin|fin01|x\n"
    "!!dataline |02|Items|fin|fin02|y\n";

// The scrambled bytes of a text.
inline std::string scrambled(const mxtest::TempDir& dir, const std::string& text) {
    const std::string path = dir.file("scramble.tmp");
    {
        cab::cfd f;
        EXPECT_EQ(f.fopen(path.c_str(), "wb"), 0);
        cfenc e(&f);
        e.write(text.data(), static_cast<int>(text.size()));
        f.close();
    }
    return mxtest::TempDir::read(path);
}

// The plain lines of a scrambled file.
inline std::string plain(const std::string& path) {
    cab::cfd f;
    if (f.fopen(path.c_str(), "rb") != 0) return "<unreadable>";
    cfenc dec(&f);
    std::string all;
    char line[30000];
    int n;
    while ((n = dec.readline(nullptr, line, sizeof line, 's')) >= 0)
        all.append(line, static_cast<std::size_t>(n));
    f.close();
    return all;
}

// Every name of lower-case letters and "_" is a field of the host.
struct fields : cev::cdbi {
    int colnum(const char* name) noexcept override {
        if (!name || !*name) return -1;
        for (const char* p = name; *p; ++p)
            if ((*p < 'a' || *p > 'z') && *p != '_') return -1;
        return 1;
    }
};
struct viewer : svcviewer {
    fields dbi;
    svcviewer* old = &svc::viewer();
    viewer() { svc::install(this); }
    ~viewer() override { svc::install(old == this ? nullptr : old); }
    cev::cdbi* hostdbi() override { return &dbi; }
};

inline mxtest::expect box(const std::string& text, int reply = IDOK) {
    return {mx::modal_kind::message_box, "", text, mxtest::answer(reply)};
}

// The save dialog filled and closed with OK (or cancelled).
inline mxtest::expect savedlg(const std::string& name, const std::string& desc, const std::string& unit,
                              bool ok = true) {
    return {mx::modal_kind::dialog, "", "", mxtest::run([=](HWND w) {
                CWnd::FromHandle(w)->SetDlgItemText(csavemacdlg::kname, name.c_str());
                CWnd::FromHandle(w)->SetDlgItemText(csavemacdlg::kdesc, desc.c_str());
                CWnd::FromHandle(w)->SetDlgItemText(csavemacdlg::kunit, unit.c_str());
                mxtest::click(w, ok ? IDOK : IDCANCEL);
            }),
            csavemacdlg::IDD};
}

class Page : public uitest::LinkUi {
protected:
    viewer host;
    std::string user = work.file("user");
    std::string uma, exp, fld;
    std::unique_ptr<idialogtest::made<2>> d;
    idialogtest::countadv* a = nullptr;
    char saveduser[cglob::kfolder] = {};
    // The local user file, and its copy on the server ("usermac"; empty:
    // none, the download fails).
    std::string localuma =
        "-Desc{Net} -Name{USER_Net-Sales} -Value{(netsales)} -Unit{Rs}\n"
        "-Desc{} -Name{user_b} -Value{(user_netsales+1)} -Unit{}\n"
        "-Desc{x} -Name{user_novalue} -Value{} -Unit{}\n"
        "-Desc{Again} -Name{user_b} -Value{(user_netsales+1)} -Unit{}\n";
    std::string serveruma = localuma;

    void SetUp() override {
        LinkUi::SetUp();
        strncpyz(saveduser, glob.userdir);
        ::mkdir(user.c_str(), 0700);
        strncpyz(glob.userdir, user.c_str());
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        uitest::put(fix, "userfiles/usertpt/c.tpu", ":Type= fin\n!pat|Profit|Rs|3\n");
        if (!serveruma.empty()) uitest::put(fix, "files/usermac/usermac/u.uma", scrambled(work, serveruma));
        startserver();
        login();
        ASSERT_EQ(getqmngr().init(), 0);
        fld = qgridtest::writelist(work, "user/aind.fld", ktree);
        exp = qgridtest::writelist(work, "user/sinc.exp", kexp);
        uma = qgridtest::writelist(work, "user/u.uma", localuma);
        d = std::make_unique<idialogtest::made<2>>();
        a = &(*d)->apage;
        (*d)->selectpage(1);
        ASSERT_EQ((*d)->tplmaster.reset(work.write("zanttmk.dt", kmaster).c_str()), 0);
        ASSERT_EQ((*d)->tplmaster.load(), 0);
        (*d)->setaindfile(fld.c_str());
        (*d)->setexpfile(exp.c_str());
        (*d)->setumafile(uma.c_str());
        a->setexprtype("fin");
        ASSERT_EQ(a->loadmasters(), 0);
    }
    void TearDown() override {
        d.reset();
        getqmngr().reset();
        strncpyz(glob.userdir, saveduser);
        logout();
        LinkUi::TearDown();
    }
    HWND w() const { return a->m_hWnd; }
    // The item whose text is text (depth-first), or null.
    HTREEITEM item(const char* text) const { return a->tree.finditem(text, 0); }
    std::string text(HTREEITEM i) const {
        char t[2000] = "";
        a->tree.getitemtext(t, i);
        return t;
    }
    int image(HTREEITEM i) const {
        int img = -1;
        a->tree.getimage(&img, i);
        return img;
    }
    // The selection list's names in order.
    std::vector<std::string> selected() const {
        std::vector<std::string> out;
        for (int r = 0; r < a->sellist.GetItemCount(); ++r) {
            char t[2000];
            out.push_back(a->sellist.getitemtext(t, r, 0));
        }
        return out;
    }
    std::vector<std::string> listrows() const {
        std::vector<std::string> out;
        for (int r = 0; r < a->explist.GetItemCount(); ++r) {
            char t[2000], u[200];
            out.push_back(std::string(a->explist.getitemtext(t, r, 0)) + "|" +
                          a->explist.getitemtext(u, r, 1));
        }
        return out;
    }
    std::vector<std::string> children(HTREEITEM parent) const {
        std::vector<std::string> out;
        for (HTREEITEM c = parent ? a->tree.GetChildItem(parent) : a->tree.GetRootItem(); c;
             c = a->tree.GetNextSiblingItem(c))
            out.push_back(text(c));
        return out;
    }
    // A click on an item's image, as the tree reports it.
    void clickimage(HTREEITEM i, int modifier = 0) {
        a->tcb.lbuttondown(a, i, 0, text(i).c_str(), 1, modifier, 0, 0);
    }
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const auto& rec : srv->brain().queue()) out.push_back(rec.command);
        return out;
    }
};

}  // namespace qtefix
