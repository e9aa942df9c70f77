// The template editor on the user's own templates against the loopback
// stand-in: a user template missing on disk is downloaded ("usercht") and
// shown, its user indicator file is downloaded from the user's chart
// folder on the server when the indicator picker needs it, and a template
// the server lacks starts a new one without leaving the refusal behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "../../chtfile/chtscramble.h"
#include "support/testkit.h"
#include "techcharts/chteditdlg.h"
#include "udexpr/cmacta.h"
#include "uitest.h"

namespace {

using mx::modal_kind;

class UserTemplate : public uitest::LinkUi {
protected:
    char saveduser[cglob::kfolder], saveduserdir[cglob::kfolder];
    std::string user;

    void SetUp() override {
        LinkUi::SetUp();
        strncpyz(saveduser, glob.userchtdir);
        strncpyz(saveduserdir, glob.userdir);
        ::mkdir(work.file("user").c_str(), 0700);
        user = work.file("user/usercht");
        ::mkdir(user.c_str(), 0700);
        strncpyz(glob.userchtdir, user.c_str());
        strncpyz(glob.userdir, work.file("user").c_str());
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        // A user template naming its own indicator file, and that file.
        uitest::put(
            fix, "userfiles/usercht/mine.cht",
            chttest::scramble("-ncos{Multi} -daterange{2021} -freq{daily} -title{My chart}\n"
                              "-indfile{USER|uind.dat}\n"
                              "-maxidata{1}\n"
                              "-dataindicator{ns} -datapltype{Bar} -dataplpos{lower} -datapltitle{Sales}\n"
                              "-maxifunc{0}\n"));
        uitest::put(fix, "userfiles/usercht/uind.dat", "0101|Net Sales{ns}\n0102|Other Income{oi}\n");
        startserver();
        login();
    }
    void TearDown() override {
        strncpyz(glob.userchtdir, saveduser);
        strncpyz(glob.userdir, saveduserdir);
        LinkUi::TearDown();
    }
    // Whether the stand-in was asked for a download of type and filename.
    bool asked(const char* type, const char* filename) const {
        for (const auto& r : srv->requests())
            if (r.field("work") == "gd" && r.field("type") == type && r.field("filename") == filename)
                return true;
        return false;
    }
    static std::string cell(CGXGridWnd& g, ROWCOL r, ROWCOL c) { return g.GetValueRowCol(r, c).GetString(); }
};

TEST_F(UserTemplate, DownloadedWithItsIndicatorFile) {
    ctedittmpldlg dlg("Mine", "mine", 0);
    ASSERT_TRUE(dlg.Create(ctedittmpldlg::IDD, nullptr));
    EXPECT_TRUE(asked("usercht", "mine.cht"));
    EXPECT_EQ(mxtest::TempDir::read(user + "/mine.cht"),
              mxtest::TempDir::read(run.file("userfiles/usercht/mine.cht")));
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Edit Mine template");
    EXPECT_STREQ(dlg.tmpl.getindfile(), "uind.dat");
    EXPECT_EQ(dlg.tmpl.getindmaker(), 0);
    EXPECT_EQ(dlg.companies.GetCurSel(), 1);
    EXPECT_EQ(dlg.frequency.GetCurSel(), 0);
    ASSERT_EQ(dlg.datagrid.GetRowCount(), 1u);
    EXPECT_EQ(cell(dlg.datagrid, 1, 2), "Bar");
    EXPECT_EQ(cell(dlg.datagrid, 1, 4), "Lower");
    // The indicator picker runs over the user's file, fetched from the
    // user's chart folder on the server.
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                                  auto* m = static_cast<cmacta*>(CWnd::FromHandlePermanent(w));
                                  ASSERT_NE(m, nullptr);
                                  m->uselist(1);
                                  ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
                              }),
                              cmacta::IDD}});
        dlg.datagrid.OnLButtonClickedRowCol(1, 1, 0, CPoint(0, 0));
    }
    EXPECT_TRUE(asked("usercht", "usercht/uind.dat"));
    EXPECT_EQ(mxtest::TempDir::read(user + "/uind.dat"), "0101|Net Sales{ns}\n0102|Other Income{oi}\n");
    EXPECT_EQ(cell(dlg.datagrid, 1, 1), "oi");
    EXPECT_EQ(cell(dlg.datagrid, 1, 3), "Other Income");
    dlg.DestroyWindow();
}

TEST_F(UserTemplate, MissingOnTheServerStartsANewOne) {
    ctedittmpldlg dlg("Gone", "gone", 0);
    ASSERT_TRUE(dlg.Create(ctedittmpldlg::IDD, nullptr));
    EXPECT_TRUE(asked("usercht", "gone.cht"));
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Edit new template");
    EXPECT_EQ(dlg.datagrid.GetRowCount(), 0u);
    EXPECT_FALSE(uitest::exists(user + "/gone.cht")) << "the server's refusal is not kept as the template";
    dlg.DestroyWindow();
}

}  // namespace
