#pragma once
// The sets suites' fixture: a leaf of the user-set editor on the sets
// query's template 5084 with company hooks over a small company master,
// a set master of three levels (a node whose company-file value is "N"
// and one whose value is empty), maker-set files, and the stand-in server
// with the user's sets, the listing and the query queue.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "query/cqmngr.h"
#include "recol/master.h"
#include "query/sets/cssdialog.h"
#include "uitest.h"

namespace setstest {

// The set master: code (16 characters, eight levels of two), name, file.
const char* const kSets[][3] = {
    {"0100000000000000", "Agriculture", "agri"},
    {"0101000000000000", "Crops", "crops"},
    {"0101010000000000", "Rice", "rice"},
    {"0101020000000000", "Wheat", ""},       // no company file: never listed
    {"0102000000000000", "Livestock", "N"},  // not checkable
    {"0200000000000000", "Mining", "mining"},
    {"0201000000000000", "Coal", "coal"},
};

// A set master of rows {code, name, company file}, its names at most
// namewidth characters.
template <std::size_t N>
std::string setmasterof(const char* const (&rows)[N][3], int namewidth) {
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol 3 nseg 1 nssp 300 ntyp 2\n"
        "!!schema |indset|industry_gp_code string l18|industry_name string l" +
        std::to_string(namewidth) +
        "|has_co string l20|"
        "*indprk1 industry_gp_code\n"
        "!!datasize " +
        std::to_string(N) + "\n!!specline |industry_gp_code|industry_name|has_co\n";
    for (const auto& r : rows) s += std::string("!!dataline |") + r[0] + "|" + r[1] + "|" + r[2] + "\n";
    return s;
}

inline std::string setmaster() { return setmasterof(kSets, 60); }

inline std::string companymaster() {
    return "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
           "!!schema |co|cocode string l12|company_name string l40|*cobkgk1 cocode\n"
           "!!datasize 4\n!!specline |cocode|company_name\n"
           "!!dataline |500010|Alpha Mills\n!!dataline |500020|Beta Steel\n"
           "!!dataline |500030|Gamma Power\n!!dataline |500040|Delta Foods\n";
}

// The sets query's leaf, as the sets query configures the editor.
class leaf : public cssdialog {
public:
    crecol::cmaster companies;
    int ndx = -1, name = -1;
    explicit leaf(const std::string& cos) : cssdialog(5084), companies(cos.c_str()) {
        setzantext("psc");
        setuserext("psu");
        setindexname("indprk1");
        setcodecol("industry_gp_code");
        setnamecol("industry_name");
        setflagcol("has_co");
        if (companies.load() == 0) {
            ndx = companies.findndx("cobkgk1");
            name = companies.findcol("company_name");
        }
    }
    int initcolumns() override {
        companylist.insertcolumn(0, "Company List", 'l', 200, 0);
        companylist.insertcolumn(1, "Company Codes", 'l', 0, 0);
        return 0;
    }
    int showcount() override {
        char text[64];
        std::snprintf(text, sizeof text, "No. of Companies: %d", companylist.GetItemCount());
        SetDlgItemText(kcount, text);
        return 0;
    }
    int opencompanies() override { return ndx >= 0 && companies.openndx(ndx) >= 0 ? 0 : -1; }
    int parsecompany(char* buf, int size, long* code, const char* line) override {
        char key[16] = "";
        std::snprintf(key, sizeof key, "%ld", std::atol(line));
        if (companies.findeq(ndx, static_cast<const char*>(key)) != 0) return -1;
        *code = std::atol(line);
        std::snprintf(buf, static_cast<std::size_t>(size), "%s~%s", companies.getstr(name), line);
        return 0;
    }
    int closecompanies() override {
        companies.closendx(ndx);
        return 0;
    }
    int gos = 0;  // company-list selection moves seen
    int oncompanysel() override {
        ++gos;
        return 0;
    }
    // The save's dialog answered by the test.
    int answer = 0;
    savechoice choice;
    int asksave(savechoice& c) override {
        c = choice;
        return answer;
    }
};

class Sets : public uitest::LinkUi {
protected:
    std::string user, zantsets, usersets, setspath, cospath;
    char saved[3][cglob::kfolder] = {};
    CWnd parent;
    leaf* dlg = nullptr;

    void SetUp() override {
        LinkUi::SetUp();
        strncpyz(saved[0], glob.userdir);
        strncpyz(saved[1], glob.zantsetsdir);
        strncpyz(saved[2], glob.usersetsdir);
        user = work.file("user");
        zantsets = work.file("zantsets");
        usersets = work.file("user/usersets");
        for (const std::string& d : {user, zantsets, usersets}) ::mkdir(d.c_str(), 0700);
        strncpyz(glob.userdir, user.c_str());
        setspath = work.write("masters/indproj.dt", setmaster());
        cospath = work.write("masters/cobkgrd.dt", companymaster());
        work.write("zantsets/agri.psc", ";Farm companies\n500010\n500020\n");
        work.write("zantsets/crops.psc", "500030\n");
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        uitest::put(fix, "userfiles/usersets/f1/a.psu", ";Two mills\n500010\n500020\n");
        uitest::put(fix, "userfiles/usersets/f1/b.psu", "500030\n");
        uitest::put(fix, "userfiles/usersets/top.psu", "500040\n");
        uitest::put(fix, "files/getcofromcset/-zantset_0101010000000000_", "500040\n500030\n");
        startserver();
        login();
        glob.planmode = 0;
        ASSERT_EQ(getqmngr().init(), 0);
        parent.CreateEx(0, nullptr, "sets", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 560), nullptr, 0);
    }
    void TearDown() override {
        if (dlg) dlg->release();
        dlg = nullptr;
        parent.DestroyWindow();
        getqmngr().reset();
        strncpyz(glob.userdir, saved[0]);
        strncpyz(glob.zantsetsdir, saved[1]);
        strncpyz(glob.usersetsdir, saved[2]);
        LinkUi::TearDown();
    }
    // The dialog made, its masters set and both panes filled.
    void open(const char* title = "Select Companies in Pre-defined Sets") {
        dlg = new leaf(cospath);
        dlg->setzantdir(zantsets.c_str());
        dlg->setuserdir(usersets.c_str());
        ASSERT_EQ(dlg->create(&parent, title), 0);
        dlg->MoveWindow(0, 0, 1000, 560);
        dlg->ShowWindow(SW_SHOW);
        const std::string opt = "-commast{|masters~cobkgrd.dt} | -indproj{|masters~indproj.dt}";
        dlg->setmasters(opt.c_str());
        ASSERT_NE(dlg->manager, nullptr);
        ASSERT_EQ(dlg->loadsetstree(), 0);
        ASSERT_EQ(dlg->refreshusersets(), 0);
        mxtest::pump();
    }
    // A file the dialog names the Windows way.
    static std::string readwin(std::string path) {
        for (char& c : path)
            if (c == '\\') c = '/';
        return mxtest::TempDir::read(path);
    }
    HTREEITEM maker(const char* text) { return dlg->makertree.finditem(text, 0); }
    HTREEITEM usernode(const char* text) { return dlg->usertree.finditem(text, 0); }
    int makerimage(const char* text) {
        int image = -1;
        dlg->makertree.getimage(&image, maker(text));
        return image;
    }
    // The selected-sets rows "text|type", in order.
    std::vector<std::string> selected() {
        std::vector<std::string> rows;
        char a[2000], b[40];
        for (int r = 0; r < dlg->sellist.GetItemCount(); ++r)
            rows.push_back(std::string(dlg->sellist.getitemtext(a, r, 0)) + "|" +
                           dlg->sellist.getitemtext(b, r, 1));
        return rows;
    }
    std::vector<std::string> companies() {
        std::vector<std::string> rows;
        char a[200], b[40];
        for (int r = 0; r < dlg->companylist.GetItemCount(); ++r)
            rows.push_back(std::string(dlg->companylist.getitemtext(a, r, 0)) + "|" +
                           dlg->companylist.getitemtext(b, r, 1));
        return rows;
    }
    // A left press on the icon of a tree item (mods: MK_CONTROL, MK_SHIFT).
    void clickicon(ctreectrl& tree, HTREEITEM item, UINT mods = 0) {
        tree.EnsureVisible(item);
        CRect r;
        ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
        ASSERT_TRUE(mxtest::click_at(tree.m_hWnd, r.left - 9, r.CenterPoint().y, MK_LBUTTON, mods));
    }
    // The queued commands the stand-in holds.
    std::vector<std::string> queued() {
        std::vector<std::string> out;
        for (const auto& q : srv->brain().queue()) out.push_back(q.command);
        return out;
    }
    int typed(const char* type) {
        int n = 0;
        for (const auto& r : srv->requests())
            for (const auto& p : r.parts)
                if (p.name == "type" && p.data == type) ++n;
        return n;
    }
};

}  // namespace setstest
