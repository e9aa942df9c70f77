// The chart template editor against the loopback stand-in: a maker template
// downloaded ("revezov") and shown, a maker file without a template number,
// rows up to five with their data sources, the indicator picker and the
// index picker behind the grid cells, and saving as a new user template
// (a name the server's listing holds, an empty name, a refused upload).
#include <QImage>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../../chtfile/chtscramble.h"
#include "groupq/indicedlg.h"
#include "support/testkit.h"
#include "techcharts/chteditdlg.h"
#include "udexpr/cmacta.h"
#include "uitest.h"
#include "win32/ui.h"

namespace {

using chttest::unscramble;
using mx::modal_kind;

class Editor : public uitest::LinkUi {
protected:
    // The globals' values from before the test. They are sized like the fields in glob, so a
    // full-length path fits.
    char savedzant[cglob::kfolder], saveduser[cglob::kfolder], saveduserdir[cglob::kfolder];
    // The test's own folders: user lies inside users, which is why users is created first (mkdir
    // makes no parent folders).
    std::string zant, user, users;

    void SetUp() override {
        LinkUi::SetUp();
        // Saved before the first overwrite further down; TearDown has no other source for the old
        // values.
        strncpyz(savedzant, glob.zantchtdir);
        strncpyz(saveduser, glob.userchtdir);
        strncpyz(saveduserdir, glob.userdir);
        zant = work.file("revezov");
        users = work.file("user");
        user = users + "/usercht";
        ::mkdir(zant.c_str(), 0700);
        ::mkdir(users.c_str(), 0700);
        ::mkdir(user.c_str(), 0700);
        strncpyz(glob.zantchtdir, zant.c_str());
        strncpyz(glob.userchtdir, user.c_str());
        strncpyz(glob.userdir, users.c_str());
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        ::mkdir(fix.file("masters").c_str(), 0700);
        ::mkdir(fix.file("masters/revezov").c_str(), 0700);
        ::mkdir(fix.file("userfiles").c_str(), 0700);
        ::mkdir(fix.file("userfiles/usercht").c_str(), 0700);
        // Its content does not matter. The name alone makes "taken" a refused choice in the saving
        // test.
        fix.write("userfiles/usercht/taken.cht", "x");
        // Both files have the same content apart from the number: 7 opens as a template, while 0
        // makes the editor report the file and start a new one.
        writemaker("tm.cht", 7);
        writemaker("zero.cht", 0);
        startserver();
        login();
    }
    void TearDown() override {
        // The globals outlive the fixture, so without this the next test would start with paths
        // into this test's folders.
        strncpyz(glob.zantchtdir, savedzant);
        strncpyz(glob.userchtdir, saveduser);
        strncpyz(glob.userdir, saveduserdir);
        LinkUi::TearDown();
    }
    // A maker template on the stand-in: two series, three studies.
    void writemaker(const char* name, int number) {
        ctchtfile t;
        t.setids(number, "19", "Merovan");
        t.setncos(1);
        t.setdaterange("01-01-2020 to 31-12-2020");
        t.setfreq("Daily");
        t.settitle("Price and volume");
        t.setmaxidata(2);
        t.setdataind(0, "cp");
        t.setdatapltype(0, "Line");
        // Written in capitals on purpose: the grid is expected to show "Upper", so this series
        // also covers the change of case on the way to the cell.
        t.setdataplpos(0, "UPPER");
        t.setdatapltitle(0, "Close");
        t.setdataind(1, "vol");
        t.setdatapltype(1, "Volumes");
        t.setdataplpos(1, "Lower");
        t.setdatapltitle(1, "Volume");
        t.setmaxifunc(3);
        const char* inds[] = {"CCI", "Index Relative", "Trendlines"};
        for (int j = 0; j < 3; ++j) {
            t.setfuncind(j, inds[j]);
            t.setfuncsrcdata(j, 1);
            t.setfuncpltype(j, "Line");
            t.setfuncplpos(j, "Lower");
            t.setfuncpltitle(j, inds[j]);
        }
        // One value of each kind: an integer, a real and two strings. In the saved text the real
        // becomes F~0.015000 and the strings S~Nifty and S~12; the index code stays a string
        // although it looks like a number.
        ckv::kv_t i20(20), r015, nifty, code;
        r015.setsr_sd(0.015);
        nifty.setst("Nifty");
        code.setst("12");
        t.setfparams(0, &i20, &r015, nullptr);
        t.setfuncmaxp(0, 2);
        t.setfparams(1, &nifty, &code, nullptr);
        // Study 2, Trendlines, gets neither parameters nor a count. It is the case where the grid
        // shows a default that must not find its way into the template.
        t.setfuncmaxp(1, 2);
        // ASSERT_EQ leaves the function with a plain return, so this helper has to stay void.
        ASSERT_EQ(t.save(fix.file(std::string("masters/revezov/") + name).c_str()), 0);
    }
    // Row 0 is the header, so series or study n of the template, counted from 0, stands in row n +
    // 1.
    static std::string cell(CGXGridWnd& g, ROWCOL r, ROWCOL c) { return g.GetValueRowCol(r, c).GetString(); }
    static bool enabled(HWND w, int id) { return ::IsWindowEnabled(::GetDlgItem(w, id)) != FALSE; }
    // The save-name dialog answered with name (OK).
    static mxtest::expect savename(const std::string& name) {
        // The name is captured by value because the lambda runs when the dialog comes up, long
        // after savename has returned. 1000 is the name field's control id, and 336 below is the
        // dialog's template id.
        return {modal_kind::dialog, "", "", mxtest::run([name](HWND w) {
                    ::SetWindowTextA(::GetDlgItem(w, 1000), name.c_str());
                    mxtest::click(w, IDOK);
                }),
                336};
    }
    static mxtest::expect box(const char* text) {
        return {modal_kind::message_box, "", text, mxtest::answer(IDOK)};
    }
};

TEST_F(Editor, MakerTemplateIsDownloadedAndShown) {
    // The last argument tells whose template it is: 1 the maker's, 0 the user's.
    ctedittmpldlg dlg("Price", "tm", 1);
    // Create instead of DoModal returns as soon as the dialog is filled, so the test can read its
    // members directly. No modal loop ends such a window, hence the DestroyWindow that closes each
    // of these tests.
    ASSERT_TRUE(dlg.Create(ctedittmpldlg::IDD, nullptr));
    bool asked = false;
    for (const auto& r : srv->requests())
        if (r.field("type") == "revezov" && r.field("filename") == "tm.cht") asked = true;
    EXPECT_TRUE(asked);
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Edit Price template");
    EXPECT_STREQ(dlg.filename, "Price and volume");  // the file name field holds the title
    EXPECT_EQ(dlg.companies.GetCurSel(), 1);
    EXPECT_EQ(dlg.frequency.GetCurSel(), 0);
    // ASSERT rather than EXPECT: with rows missing, the cell checks below would say nothing
    // useful.
    ASSERT_EQ(dlg.datagrid.GetRowCount(), 2u);
    EXPECT_EQ(cell(dlg.datagrid, 1, 1), "cp");
    EXPECT_EQ(cell(dlg.datagrid, 1, 4), "Upper");
    EXPECT_EQ(cell(dlg.datagrid, 2, 3), "Volume");
    ASSERT_EQ(dlg.funcgrid.GetRowCount(), 3u);
    EXPECT_EQ(cell(dlg.funcgrid, 1, 5), "20");
    EXPECT_EQ(cell(dlg.funcgrid, 1, 6), "0.015");
    EXPECT_EQ(cell(dlg.funcgrid, 2, 5), "Nifty");
    EXPECT_EQ(cell(dlg.funcgrid, 2, 6), "12");
    EXPECT_EQ(cell(dlg.funcgrid, 3, 5), "30");  // a new row's default; Trendlines has none
    EXPECT_EQ(cell(dlg.funcgrid, 3, 8), "1");
    // Shown and taken back, the template is the same.
    ctchtfile again;
    ASSERT_EQ(again.load(fix.file("masters/revezov/tm.cht").c_str(), 1), 0);
    // Reads the controls back into dlg.tmpl; it has to run before text() for the comparison to
    // cover what the grids hold.
    dlg.transfer(1);
    // All but the header line (an edited template is the user's: number 0).
    char a[8000], b[8000];
    again.text(a, sizeof a);
    dlg.tmpl.text(b, sizeof b);
    EXPECT_STREQ(std::strchr(a, '\n'), std::strchr(b, '\n'));
    // Row 3 shows the default 30, yet the study's parameter count is still 0 after the transfer.
    EXPECT_EQ(dlg.tmpl.getfuncmaxp(2), 0);
    dlg.DestroyWindow();
}

TEST_F(Editor, MakerFileWithoutNumberStartsANewTemplate) {
    ctedittmpldlg dlg("Zero", "zero", 1);
    // Set up before Create, because the message box comes up while the dialog is being filled.
    mxtest::responder r({box("File does not seem to be a ZANT template file")});
    ASSERT_TRUE(dlg.Create(ctedittmpldlg::IDD, nullptr));
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Edit new template");
    EXPECT_EQ(dlg.datagrid.GetRowCount(), 0u);
    EXPECT_EQ(dlg.funcgrid.GetRowCount(), 0u);
    dlg.DestroyWindow();
    // A name that is no plain file name is never looked for.
    const int before = requests();
    ctedittmpldlg bad("Bad", "../evil", 1);
    ASSERT_TRUE(bad.Create(ctedittmpldlg::IDD, nullptr));
    bad.GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Edit new template");
    EXPECT_EQ(requests(), before);
    bad.DestroyWindow();
}

TEST_F(Editor, RowsUpToFiveWithTheirSources) {
    // An empty user template: no rows, nothing to download.
    ::close(::creat((user + "/none.cht").c_str(), 0600));
    ctedittmpldlg dlg("New", "none", 0);
    ASSERT_TRUE(dlg.Create(ctedittmpldlg::IDD, nullptr));
    const HWND w = dlg.m_hWnd;
    EXPECT_EQ(dlg.datagrid.GetRowCount(), 0u);
    // A study needs a series as its source, so studies can be added only once a data row exists.
    EXPECT_FALSE(enabled(w, ctedittmpldlg::kaddfunc));
    for (int i = 0; i < 2; ++i) mxtest::click(w, ctedittmpldlg::kadddata);
    EXPECT_TRUE(enabled(w, ctedittmpldlg::kaddfunc));
    EXPECT_TRUE(enabled(w, ctedittmpldlg::kdeldata));
    EXPECT_EQ(cell(dlg.datagrid, 2, 2), "Line");
    EXPECT_EQ(cell(dlg.datagrid, 2, 4), "Upper");
    // One click more than the limit: the sixth must leave the count at five.
    for (int i = 0; i < 6; ++i) mxtest::click(w, ctedittmpldlg::kaddfunc);
    EXPECT_EQ(dlg.funcgrid.GetRowCount(), 5u);
    EXPECT_FALSE(enabled(w, ctedittmpldlg::kaddfunc));
    EXPECT_EQ(cell(dlg.funcgrid, 5, 1), "Simple Mov. Avg");
    EXPECT_EQ(cell(dlg.funcgrid, 5, 3), "SMA");
    EXPECT_EQ(cell(dlg.funcgrid, 5, 5), "30");
    CGXStyle st;
    dlg.funcgrid.ComposeStyleRowCol(4, ctedittmpldlg::csource, &st);
    // The choices are the numbers of the data rows, one per line: two rows give 1 and 2.
    EXPECT_STREQ(st.GetChoiceList().GetString(), "1\n2");
    for (int i = 0; i < 4; ++i) mxtest::click(w, ctedittmpldlg::kadddata);
    EXPECT_EQ(dlg.datagrid.GetRowCount(), 5u);
    EXPECT_FALSE(enabled(w, ctedittmpldlg::kadddata));
    // Row 1 was added when there were two series. Its list must grow with the data grid, not keep
    // what it had at creation.
    dlg.funcgrid.ComposeStyleRowCol(1, ctedittmpldlg::csource, &st);
    EXPECT_STREQ(st.GetChoiceList().GetString(), "1\n2\n3\n4\n5");
    // Deleting: the current cell's row, never the header; the add button keeps its state.
    dlg.datagrid.SetCurrentCell(3, 2);
    mxtest::click(w, ctedittmpldlg::kdeldata);
    EXPECT_EQ(dlg.datagrid.GetRowCount(), 4u);
    EXPECT_FALSE(enabled(w, ctedittmpldlg::kadddata));
    dlg.funcgrid.ComposeStyleRowCol(1, ctedittmpldlg::csource, &st);
    EXPECT_STREQ(st.GetChoiceList().GetString(), "1\n2\n3\n4");
    // With a range selected, one click deletes all its rows, unlike the single current row above.
    dlg.funcgrid.SelectRange(CGXRange().SetRows(1, 5));
    mxtest::click(w, ctedittmpldlg::kdelfunc);
    EXPECT_EQ(dlg.funcgrid.GetRowCount(), 0u);
    EXPECT_FALSE(enabled(w, ctedittmpldlg::kdelfunc));
    // The header row survives the deletion of every study.
    EXPECT_EQ(cell(dlg.funcgrid, 0, 6), "Day2");
    mxtest::image img = mxtest::grab(w);
    EXPECT_GT(img.width, 0);
    dlg.DestroyWindow();
}

TEST_F(Editor, CellsOpenTheIndicatorAndIndexPickers) {
    ctedittmpldlg dlg("Price", "tm", 1);
    ASSERT_TRUE(dlg.Create(ctedittmpldlg::IDD, nullptr));
    // The template's indicator file: "tmpl.dat", the maker's.
    work.write("revezov/tmpl.dat", "0101|Net Sales{ns}\n0102|Other Income{oi}\n");
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                                  // FromHandlePermanent yields the dialog's real C++ object or
                                  // null, never a temporary wrapper, which is what makes the
                                  // downcast valid.
                                  auto* m = static_cast<cmacta*>(CWnd::FromHandlePermanent(w));
                                  ASSERT_NE(m, nullptr);
                                  // List entries count from 0, so 1 is the second line of
                                  // tmpl.dat, "Other Income{oi}". The choice is made here: the
                                  // dialog is then closed with IDCANCEL and the cell still
                                  // receives "oi".
                                  m->uselist(1);
                                  ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
                              }),
                              cmacta::IDD}});
        dlg.datagrid.OnLButtonClickedRowCol(2, 1, 0, CPoint(0, 0));
    }
    EXPECT_EQ(cell(dlg.datagrid, 2, 1), "oi");
    // Picking an indicator also replaces the plot title, which was "Volume".
    EXPECT_EQ(cell(dlg.datagrid, 2, 3), "Other Income");
    char desc[50] = "";
    EXPECT_EQ(dlg.datagrid.lookupdesc(desc, "ns"), 0);
    EXPECT_STREQ(desc, "Net Sales");
    // 0 means the code was found and desc filled, 1 that the list has no such code.
    EXPECT_EQ(dlg.datagrid.lookupdesc(desc, "zz"), 1);
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                                  auto* d = static_cast<cindicedlg*>(CWnd::FromHandlePermanent(w));
                                  ASSERT_NE(d, nullptr);
                                  // Stands for the user's choice: the picker hands its result over
                                  // in code, and the cell shows it as text in place of the
                                  // template's "12".
                                  d->code = 42;
                                  d->EndDialog(IDOK);
                              }),
                              cindicedlg::kidd}});
        dlg.funcgrid.OnLButtonClickedRowCol(2, ctedittmpldlg::cday2, 0, CPoint(0, 0));
    }
    EXPECT_EQ(cell(dlg.funcgrid, 2, ctedittmpldlg::cday2), "42");
    // Day2 of another study opens nothing (the strict responder would fail).
    dlg.funcgrid.OnLButtonClickedRowCol(1, ctedittmpldlg::cday2, 0, CPoint(0, 0));
    dlg.DestroyWindow();
}

TEST_F(Editor, SavesANewUserTemplateOnTheServer) {
    ctedittmpldlg dlg("Price", "tm", 1);
    // Answers are given in order. The first clicks OK in the editor itself, which leads to the
    // name dialogs: the empty name is asked again without a message, "taken" is refused with one,
    // and "aken" goes through.
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND w) { mxtest::click(w, IDOK); }),
                          ctedittmpldlg::IDD},
                         savename(""),
                         savename("taken"),
                         box("'taken.cht' exist on server. Please specify a different filename"),
                         savename("aken")});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const std::string local = mxtest::TempDir::read(user + "/aken.cht");
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(mxtest::TempDir::read(run.file("userfiles/usercht/aken.cht")), local);
    // The file on disk is scrambled, so its fields can be searched only after this.
    const std::string plain = unscramble(local);
    EXPECT_NE(plain.find("-funcindi{CCI}"), std::string::npos) << plain;
    EXPECT_NE(plain.find("-fparam2{F~0.015000}"), std::string::npos) << plain;
    // The default 30 seen in the Trendlines row is not saved: its parameters stay empty and the
    // count 0.
    EXPECT_NE(plain.find("-funcindi{Trendlines} -funcsrcdata{1} -funcpltype{Line} -funcplpos{Lower} "
                         "-funcpltitle{Trendlines} -fparam1{} -fparam2{} -fparam3{} -funcmaxp{0}"),
              std::string::npos)
        << plain;
    EXPECT_NE(plain.find("-fparam1{S~Nifty} -fparam2{S~12}"), std::string::npos) << plain;
    // The title is still the template's own; the name typed for saving names only the file.
    EXPECT_NE(plain.find("-title{Price and volume}"), std::string::npos) << plain;
    // "aken" is only part of the listed "taken.cht": not refused. The listing
    // was searched and removed.
    EXPECT_FALSE(uitest::exists(users + "/usercht.lst"));
}

TEST_F(Editor, RefusedUploadIsReported) {
    // Added after the login in SetUp, so it is the upload that gets the failure answer. The
    // doubled backslash passes a literal \n to the rule text, while the real line breaks separate
    // its lines.
    srv->add_rules_text("rule\nfield work up\nbody STATUS=FAILED\\n\n");
    ctedittmpldlg dlg("Price", "tm", 1);
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND w) { mxtest::click(w, IDOK); }),
                          ctedittmpldlg::IDD},
                         savename("mine"),
                         box("Failed to upload file 'mine.cht' to the server.")});
    // A failed upload is reported but does not keep the editor open: it still ends with IDOK.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(mxtest::TempDir::read(user + "/mine.cht").empty());  // kept locally
    EXPECT_FALSE(uitest::exists(run.file("userfiles/usercht/mine.cht")));
}

// The editor as the user sees it with a shown template, written to
// $MX_RENDER_DIR when that is set (for a look).
TEST_F(Editor, Renders) {
    const char* dir = std::getenv("MX_RENDER_DIR");
    if (!dir) GTEST_SKIP() << "MX_RENDER_DIR not set";
    ctedittmpldlg dlg("Price", "tm", 1);
    ASSERT_TRUE(dlg.Create(ctedittmpldlg::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    // Lets the pending paint messages run, so that the grab finds a drawn window.
    mxtest::pump();
    const mxtest::image im = mxtest::grab(dlg.m_hWnd);
    ASSERT_GT(im.width, 0);
    QImage q(im.width, im.height, QImage::Format_RGB32);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            // COLORREF keeps red in the lowest byte and QRgb keeps blue there, so the channels are
            // taken apart and put together again.
            const COLORREF c = im.at(x, y);
            q.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    EXPECT_TRUE(q.save((std::string(dir) + "/chtedit.png").c_str()));
    dlg.DestroyWindow();
}

}  // namespace
