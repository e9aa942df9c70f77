// "Select Company by Name" on its template over small masters: the type
// table and labels, the type rules of import and paste, the resolution,
// the searches, the selection's limits and messages, the user set file and
// the push of highlighted companies to a recording report viewer.
#include <cstdio>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/svc/svcviewer.h"
#include "cpytest.h"
#include "fingov/cpydlg.h"
#include "fingovtest.h"
#include "rcs/clipboard.h"
#include "streams/ckdf.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

using fingovtest::box;
using mx::modal_kind;

void dropmasters() {
    delete commaster;
    delete aliasmaster;
    commaster = aliasmaster = nullptr;
}

// A report viewer that records what it is told.
struct recviewer : svcviewer {
    int dummy = 0;
    int shown = 0;
    std::vector<std::string> lines;
    recviewer() { svc::install(this); }
    ~recviewer() override { svc::install(static_cast<svcviewer*>(nullptr)); }
    CView* getrepview() override { return reinterpret_cast<CView*>(&dummy); }
    void showrepviewer() override { ++shown; }
    int repcmd(CView*, const char* verb, const char*, int, const char*) override {
        lines.push_back(verb);
        return 0;
    }
    int addentities(CView*, const char* line, int flag, const char* options) override {
        lines.push_back(std::string(line) + " " + std::to_string(flag) + " " + options);
        return 0;
    }
};

struct cpyfix {
    mxtest::TempDir dir;
    char savedtmp[cglob::kfolder] = {}, savedsets[cglob::kfolder] = {}, savedmasters[cglob::kfolder] = {};
    fingovtest::made<ccpydlg> m{ccpydlg::ktitle};

    explicit cpyfix(int extratypes = 0) {
        dropmasters();
        dir.write("cobkgrd.dt", cpytest::kcompanies);
        dir.write("alliases.dt", cpytest::kaliases);
        dir.write("mralityp.dt", cpytest::types(extratypes));
        strncpyz(savedmasters, glob.mastersdir);
        strncpyz(glob.mastersdir, dir.path().c_str());
        strncpyz(savedtmp, glob.tmpdir);
        strncpyz(savedsets, glob.usersetsdir);
        strncpyz(glob.tmpdir, dir.path().c_str());
        strncpyz(glob.usersetsdir, dir.path().c_str());
        m->setmasters(cpytest::kspec);
        m->loadtypes();
        m->setmode(0);
    }
    ~cpyfix() {
        strncpyz(glob.tmpdir, savedtmp);
        strncpyz(glob.usersetsdir, savedsets);
        strncpyz(glob.mastersdir, savedmasters);
        dropmasters();
    }
    HWND w() const { return m->m_hWnd; }
    // The combo's entry with that text chosen as the user would.
    void type(const char* text) {
        const int at = m->typecombo.FindStringExact(-1, text);
        ASSERT_GE(at, 0) << text;
        ASSERT_EQ(m->selecttype(at), 0);
    }
    static std::string column(clistctrl& l, int c) {
        std::string out;
        for (int r = 0; r < l.GetItemCount(); ++r) {
            char b[2000] = "";
            l.getitemtext(b, r, c);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            out += (r ? "," : "") + std::string(b);
            MX_STRING_WARNINGS_ON
        }
        return out;
    }
    std::string found(int c) { return column(m->foundlist, c); }
    std::string sel(int c) { return column(m->sellist, c); }
};

TEST(CpyDlg, TypesLabelsAndTheTenTypeTable) {
    {
        cpyfix f;
        std::vector<std::string> entries;
        for (int i = 0; i < f.m->typecombo.GetCount(); ++i) {
            CString s;
            f.m->typecombo.GetLBText(i, s);
            entries.push_back(s.GetString());
        }
        EXPECT_EQ(entries, (std::vector<std::string>{"Companies", "Company names/alias", "ISIN Codes",
                                                     "Merovan Company Code"}));
        EXPECT_STREQ(f.m->curtype, "COMPANY");
        EXPECT_EQ(dlgtest::text_of(f.w(), ccpydlg::ksearchlabel), "Start Typing Companie for Auto Search:");
        EXPECT_EQ(dlgtest::text_of(f.w(), ccpydlg::kimportlabel), "Import 'Companies' from filepath:");
        EXPECT_EQ(dlgtest::text_of(f.w(), ccpydlg::kfileradio), "Select Companies from File");
        EXPECT_TRUE(dlgtest::enabled(f.w(), cfdialog::kpattern));
        f.type("ISIN Codes");
        EXPECT_STREQ(f.m->curtype, "ISIN");
        EXPECT_FALSE(dlgtest::enabled(f.w(), cfdialog::kpattern));
        // "Any": no import, no menu on the found list (the strict
        // responder fails on any popup).
        f.m->onquerytype("Any");
        EXPECT_FALSE(dlgtest::enabled(f.w(), ccpydlg::kpath));
        EXPECT_FALSE(dlgtest::enabled(f.w(), ccpydlg::kbrowse));
        f.m->foundmenu(CPoint(10, 10));
    }
    // A master of 14 types: the first ten and the company code.
    cpyfix f(11);
    EXPECT_EQ(f.m->ntypes, ccpydlg::ktypes);
    EXPECT_EQ(f.m->typecombo.GetCount(), ccpydlg::ktypes + 1);
}

TEST(CpyDlg, TypeRulesOfImportAndPasteAndTheResolution) {
    const struct {
        const char* type;
        const char* line;
        const char* entry;  // column 0
        const char* name;
        const char* code;
    } cases[] = {
        {"Companies", "acme gamma", "ACME GAMMA", "ACME GAMMA", "35"},
        {"Company names/alias", "acme gamma holdings", "acme gamma holdings", "ACME GAMMA", "35"},
        {"ISIN Codes", "INE120 of gamma", "INE120", "ACME GAMMA", "35"},
        {"Merovan Company Code", "20 acme beta", "20", "ACME BETA", "20"},
        {"Companies", "nobody at all", "NOBODY AT ALL", "", "-1"},
    };
    cpyfix f;
    const std::string file = f.dir.file("names.txt");
    for (const auto& c : cases) {
        f.type(c.type);
        // The file: blank lines and blanks around skipped.
        f.dir.write("names.txt", std::string("\r\n  ") + c.line + "  \r\n\n");
        f.m->SetDlgItemText(ccpydlg::kpath, file.c_str());
        ASSERT_EQ(f.m->loadfile(), 0);
        EXPECT_EQ(f.found(0), c.entry) << c.type;
        EXPECT_EQ(f.found(2), c.name) << c.type;
        EXPECT_EQ(f.found(3), c.code) << c.type;
        // The clipboard: the same entry twice, at "|" and a line end.
        f.m->clearfound();
        ASSERT_EQ(f.m->pastenames((std::string(c.line) + "|" + c.line + "\n").c_str()), 0);
        EXPECT_EQ(f.found(0), std::string(c.entry) + "," + c.entry) << c.type;
        EXPECT_EQ(f.found(3), std::string(c.code) + "," + c.code) << c.type;
        f.m->clearfound();
    }
    // A line of 250 characters is one entry, cut to 199.
    f.type("Companies");
    f.dir.write("names.txt", std::string(250, 'Z') + "\nacme beta\n");
    ASSERT_EQ(f.m->loadfile(), 0);
    EXPECT_EQ(f.found(0), std::string(199, 'Z') + ",ACME BETA");
    // A missing file.
    f.m->SetDlgItemText(ccpydlg::kpath, f.dir.file("none.txt").c_str());
    mxtest::responder r({{modal_kind::message_box, "", "File does not exist", mxtest::answer(IDOK)}});
    EXPECT_EQ(f.m->loadfile(), -1);
}

TEST(CpyDlg, LoadAndClearFollowThePathAndTheRows) {
    const struct {
        const char* type;  // null: "Any"
        const char* path;
        const char* paste;
        bool load, clear;
    } cases[] = {
        {"Companies", "", nullptr, false, false},
        {"Companies", "names.txt", nullptr, true, true},
        {"Companies", "", "acme beta", false, true},
        {nullptr, "names.txt", nullptr, false, false},  // the path's edit is disabled
    };
    for (const auto& c : cases) {
        cpyfix f;
        if (c.type)
            f.type(c.type);
        else
            f.m->onquerytype("Any");
        f.m->SetDlgItemText(ccpydlg::kpath, c.path);
        if (c.paste) {
            ASSERT_EQ(f.m->pastenames(c.paste), 0);
        }
        EXPECT_EQ(dlgtest::enabled(f.w(), ccpydlg::kload), c.load) << c.path;
        EXPECT_EQ(dlgtest::enabled(f.w(), ccpydlg::kclearimport), c.clear) << c.path;
    }
}

TEST(CpyDlg, PasteSizeLimitOnBothSides) {
    cpyfix f;
    {
        mxtest::responder r(
            {{modal_kind::message_box, "",
              "Unable to Paste copied content as it exceeds buffer limit.\nPlease reduce content to "
              "copy and try again!",
              mxtest::answer(IDOK)}});
        EXPECT_EQ(f.m->pastenames(std::string(ccpydlg::kpastemax - 200, 'A').c_str()), -1);
    }
    EXPECT_EQ(f.m->foundlist.GetItemCount(), 0);
    EXPECT_EQ(f.m->pastenames(std::string(ccpydlg::kpastemax - 201, 'A').c_str()), 0);
    EXPECT_EQ(f.found(0), std::string(199, 'A'));
}

TEST(CpyDlg, AutoAndPatternSearches) {
    cpyfix f;
    const struct {
        const char* type;
        const char* text;
        const char* found;  // column 0
    } cases[] = {
        {"Companies", "ACME", "ACME ALPHA,ACME BETA,ACME GAMMA"},
        {"Companies", "ACME B", "ACME BETA"},
        {"ISIN Codes", "INE", "INE001,INE002,INE120"},
        {"ISIN Codes", "INE12", "INE120"},
        {"Merovan Company Code", "20", "20"},
        {"Merovan Company Code", "2", ""},  // the codes run from 2: 10 does not begin with "2"
        {"Companies", "ZZZ", ""},
    };
    for (const auto& c : cases) {
        f.type(c.type);
        f.m->SetDlgItemText(cfdialog::ksearch, c.text);
        ASSERT_TRUE(mxtest::fire_timer(f.w(), cfdialog::ksearchtimer));
        EXPECT_EQ(f.found(0), c.found) << c.type << " " << c.text;
        // Clear follows the rows a search leaves, with no path typed.
        EXPECT_EQ(dlgtest::enabled(f.w(), ccpydlg::kclearimport), *c.found != 0) << c.type << " " << c.text;
    }
    // The pattern search examines the first alias of the index as well.
    f.type("Companies");
    f.m->SetDlgItemText(cfdialog::kpattern, "ALPHA");
    f.m->patterntext = "ALPHA";
    f.m->embsearch(0);
    EXPECT_EQ(f.found(0), "ACME ALPHA");
    EXPECT_EQ(f.found(3), "10");
    ASSERT_TRUE(dlgtest::enabled(f.w(), ccpydlg::kclearimport));
    // Clear empties the list and goes grey again.
    ASSERT_TRUE(mxtest::click(f.w(), ccpydlg::kclearimport));
    EXPECT_EQ(f.m->foundlist.GetItemCount(), 0);
    EXPECT_FALSE(dlgtest::enabled(f.w(), ccpydlg::kclearimport));
}

TEST(CpyDlg, SelectionTransferLimitsAndMessages) {
    cpyfix f;
    // A company added twice stays once; an unmatched entry keeps -1.
    ASSERT_EQ(f.m->pastenames("acme gamma|nobody|acme alpha"), 0);
    f.m->addall();
    f.m->addall();
    EXPECT_EQ(f.sel(0), "ACME ALPHA,ACME GAMMA,");
    EXPECT_EQ(f.sel(2), "10,35,-1");
    char opts[ccpydlg::kcmdmax] = "";
    ASSERT_EQ(f.m->getoptions(opts, sizeof opts), 0);
    EXPECT_STREQ(opts, " -codes{10|35|-1}");

    // n rows with the codes prefix + 1 .. prefix + n.
    auto fill = [&](int n, const char* prefix) {
        f.m->sellist.DeleteAllItems();
        for (int i = 1; i <= n; ++i) {
            const std::string code = prefix + std::to_string(i);
            f.m->sellist.addrow(("|~|" + std::to_string(i) + "||C~C~" + code).c_str(), 0, 1, -2);
        }
    };
    f.m->sellist.DeleteAllItems();
    {
        mxtest::responder r({box(6, "company")});
        EXPECT_EQ(f.m->validate("x"), -1);
    }
    fill(2001, "");
    {
        mxtest::responder r({box(40, "2000")});
        EXPECT_EQ(f.m->validate("x"), -1);
    }
    fill(2000, "");
    EXPECT_EQ(f.m->validate("x"), 0);
    ASSERT_EQ(f.m->getoptions(opts, sizeof opts), 0);
    EXPECT_EQ(std::string(opts).substr(0, 16), " -codes{1|2|3|4|");
    // Codes too long for the room: message 8 and the selection kept.
    fill(2000, "100000000");
    {
        mxtest::responder r({box(8, nullptr)});
        EXPECT_EQ(f.m->execute("x"), -1);
    }
    EXPECT_EQ(f.m->sellist.GetItemCount(), 2000);
}

TEST(CpyDlg, UserSetFile) {
    cpyfix f;
    ASSERT_EQ(f.m->pastenames("acme gamma|acme alpha"), 0);
    f.m->addall();
    ASSERT_TRUE(dlgtest::enabled(f.w(), ccpydlg::ksaveset));
    for (const char* bad : {"", "my.set", "1set", "my set"}) {
        f.m->SetDlgItemText(ccpydlg::ksetname, bad);
        mxtest::responder r(
            {{modal_kind::message_box, "", "Please enter a valid userset name", mxtest::answer(IDOK)}});
        EXPECT_EQ(f.m->saveuserset(), -1) << bad;
    }
    f.m->SetDlgItemText(ccpydlg::ksetname, "myset");
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDCANCEL)}});
        EXPECT_EQ(f.m->saveuserset(), 0);
    }
    tkdf<10> kdf;
    ASSERT_EQ(kdf.setpath(f.dir.file("myset.psu").c_str()), 0);
    char data[200] = "";
    kdf.extv(data, sizeof data, "usersets", "?");
    EXPECT_STREQ(data, "10\n35\n");
    // The checksum: MD5 of the member's key (with its terminator) and data
    // as md5sum sees them.
    const std::string bytes = f.dir.write("sum.txt", std::string("usersets\0"
                                                                 "10\n35\n",
                                                                 15));
    std::FILE* p = popen(("md5sum '" + bytes + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char sum[33] = "";
    ASSERT_EQ(std::fread(sum, 1, 32, p), 32u);
    pclose(p);
    char stored[40] = "";
    ASSERT_EQ(kdf.getmd5(stored), 0);
    EXPECT_STREQ(stored, sum);
}

TEST(CpyDlg, ViewerPushOnClicksAndKeys) {
    cpyfix f;
    recviewer viewer;
    ASSERT_EQ(f.m->pastenames("acme gamma|nobody|acme alpha"), 0);
    f.m->addall();
    f.m->clearfound();
    ASSERT_EQ(f.m->pastenames("acme beta"), 0);
    auto rowpoint = [](clistctrl& l, int row) {
        CRect r;
        l.GetItemRect(row, &r, LVIR_BOUNDS);
        return CPoint(r.left + 20, (r.top + r.bottom) / 2);
    };
    // A click on the selected list, then Down in the found list: the found
    // list's highlighted row, once.
    const CPoint s = rowpoint(f.m->sellist, 0);
    ASSERT_TRUE(mxtest::click_at(f.m->sellist.m_hWnd, s.x, s.y));
    f.m->foundlist.SetFocus();
    ASSERT_TRUE(mxtest::press_key(f.m->foundlist.m_hWnd, VK_DOWN));
    EXPECT_TRUE(mxtest::run_until([&] { return !viewer.lines.empty(); }, 3000));
    mxtest::run_until([] { return false; }, 400);
    EXPECT_EQ(viewer.lines, (std::vector<std::string>{
                                "clearselections", "0|ACME BETA|20 0 select{1} visible{1} checkunique{1}",
                                "0|ACME BETA|20 1 select{1} visible{1} checkunique{1}"}));
    EXPECT_EQ(f.m->pendlist, &f.m->foundlist);
    // Keys outside the filter send nothing.
    viewer.lines.clear();
    for (UINT key : {UINT(VK_LEFT), UINT(VK_RIGHT), UINT('7'), UINT(VK_SPACE)})
        ASSERT_TRUE(mxtest::press_key(f.m->foundlist.m_hWnd, key));
    mxtest::run_until([] { return false; }, 400);
    EXPECT_TRUE(viewer.lines.empty());
    // A run of keys (Up, Home, a letter) with others between them, then a
    // running timer left alone by those others: one push.
    for (UINT key : {UINT(VK_UP), UINT(VK_LEFT), UINT(VK_HOME), UINT('7'), UINT('A'), UINT(VK_SPACE)})
        ASSERT_TRUE(mxtest::press_key(f.m->foundlist.m_hWnd, key));
    EXPECT_TRUE(mxtest::run_until([&] { return !viewer.lines.empty(); }, 3000));
    mxtest::run_until([] { return false; }, 400);
    EXPECT_EQ(viewer.lines.size(), 3u);
    viewer.lines.clear();
    // The selected list: every highlighted row but the unmatched one.
    for (int r = 0; r < 3; ++r) f.m->sellist.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    f.m->schedule(&f.m->sellist, 10);
    EXPECT_TRUE(mxtest::fire_timer(f.w(), ccpydlg::kviewtimer));
    EXPECT_EQ(viewer.lines, (std::vector<std::string>{
                                "clearselections", "0|ACME ALPHA|10 0 select{1} visible{1} checkunique{1}",
                                "0|ACME GAMMA|35 0 select{1} visible{1} checkunique{1}",
                                "0|ACME GAMMA|35 1 select{1} visible{1} checkunique{1}"}));
    // Delete in the selected list removes nothing here.
    ASSERT_TRUE(mxtest::press_key(f.m->sellist.m_hWnd, VK_DELETE));
    mxtest::pump();
    EXPECT_EQ(f.m->sellist.GetItemCount(), 3);
    // Other timers go on to the base: timer 21 searches.
    f.m->SetDlgItemText(cfdialog::ksearch, "ACME G");
    ASSERT_TRUE(mxtest::fire_timer(f.w(), cfdialog::ksearchtimer));
    EXPECT_EQ(f.found(0), "ACME GAMMA");
}

TEST(CpyDlg, ASharedMasterThatFailedLoadsAgainLater) {
    cpyfix f;
    dropmasters();
    f.dir.write("cobkgrd.dt",
                "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n!!datasize 2\n!!datasize 3\n");
    f.m->setmasters(cpytest::kspec);
    EXPECT_EQ(commaster, nullptr);
    ASSERT_NE(aliasmaster, nullptr);
    // The next dialog that needs it finds the good file.
    f.dir.write("cobkgrd.dt", cpytest::kcompanies);
    f.m->setmasters(cpytest::kspec);
    ASSERT_NE(commaster, nullptr);
    EXPECT_EQ(commaster->isloaded(), 1);
    ASSERT_EQ(f.m->pastenames("acme beta"), 0);
    EXPECT_EQ(f.found(3), "20");
}

TEST(CpyDlg, ListMenus) {
    cpyfix f;
    recviewer viewer;
    ASSERT_EQ(f.m->pastenames("acme gamma|acme alpha"), 0);
    f.m->addall();
    for (int r = 0; r < 2; ++r) f.m->sellist.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    // The selected list's menu holds the viewer entry alone; it shows the
    // viewer and pushes the list soon after.
    int entries = 0;
    {
        mxtest::responder r(
            {{modal_kind::popup_menu, "", "Report Viewer/Chart Plotter", mxtest::run([&](HWND) {
                  CMenu* menu = CMenu::FromHandle(f.m->menus.showing());
                  ASSERT_NE(menu, nullptr);
                  entries = menu->GetMenuItemCount();
                  EXPECT_TRUE(mxtest::pick_menu(cselmenu::kviewer));
              })}});
        f.m->selmenu(CPoint(600, 200));
        EXPECT_TRUE(mxtest::run_until([&] { return viewer.lines.size() == 4; }, 3000));
    }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(viewer.shown, 1);
    EXPECT_EQ(viewer.lines, (std::vector<std::string>{
                                "clearselections", "0|ACME ALPHA|10 0 select{1} visible{1} checkunique{1}",
                                "0|ACME GAMMA|35 0 select{1} visible{1} checkunique{1}",
                                "0|ACME GAMMA|35 1 select{1} visible{1} checkunique{1}"}));
    // The found list's Clear.
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "Paste",
                              mxtest::run([](HWND) { EXPECT_TRUE(mxtest::pick_menu(cselmenu::kclear)); })}});
        f.m->foundmenu(CPoint(200, 200));
        mxtest::pump();
    }
    EXPECT_EQ(f.m->foundlist.GetItemCount(), 0);
    EXPECT_EQ(f.m->pendlist, &f.m->foundlist);
}

TEST(CpyDlg, ReportViewerCommandWithNothingRecordedOnlyShowsTheViewer) {
    cpyfix f;
    recviewer viewer;
    f.m->SendMessage(WM_COMMAND, cselmenu::kviewer, 0);
    mxtest::run_until([] { return false; }, 300);
    EXPECT_EQ(viewer.shown, 1);
    EXPECT_TRUE(viewer.lines.empty());
}

}  // namespace
