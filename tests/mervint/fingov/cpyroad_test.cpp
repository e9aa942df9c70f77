// "Select Company by Name" end to end in the main frame: opened from the
// navigator by its title, its masters fetched from the stand-in at the
// first load; companies found by typing, by a file and by a pasted
// command, and the command queued by the stand-in byte for byte.
#include <string>

#include "cofix.h"
#include "core/appobjects.h"
#include "cpytest.h"
#include "fingov/cpydlg.h"
#include "rcs/clipboard.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// Each test gets a main frame with the dialog already open on freshly written masters. A test
// picks an identifier type, fills the selection list by search, file or paste, then calls sends,
// which presses a button and compares the newest queued command. Sending empties the list, so
// every command needs its selection built again.
struct CpyRoad : cofix::road<ccpydlg> {
    // The masters are globals that outlive a dialog. Nulling them after the delete makes a
    // repeated call harmless, since deleting a null pointer does nothing.
    static void dropmasters() {
        delete commaster;
        delete aliasmaster;
        commaster = aliasmaster = nullptr;
    }
    void SetUp() override {
        base::SetUp();
        dropmasters();
        put("masters/masters/qoutput.dt",
            "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
            "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string l20|qoutput_guide "
            "string l80|qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
            "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
            "!!datasize 1\n"
            "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|"
            "qoutput_type_code|qoutput_otinfo|qoutput_defdumpfile\n"
            "!!dataline |Select Company by Name|1|Output Sheet|ROW~Cos|cpycos.rcs|OSC||\n");
        put("masters/masters/cobkgrd.dt", cpytest::kcompanies);
        put("masters/masters/alliases.dt", cpytest::kaliases);
        put("masters/masters/mralityp.dt", cpytest::types());
        // The master files are written before this point so that they are in place when the dialog
        // opens.
        start();
        open(ccpydlg::ktitle);
    }
    void TearDown() override {
        // The base teardown runs while the masters still exist; only then are they deleted.
        base::TearDown();
        dropmasters();
    }
    using base = cofix::road<ccpydlg>;

    void type(const char* text) {
        // The whole entry must match, so a longer entry that merely begins with the text is not
        // picked.
        const int at = dlg->typecombo.FindStringExact(-1, text);
        ASSERT_GE(at, 0) << text;
        ASSERT_EQ(dlg->selecttype(at), 0);
    }
    void search(const char* text) {
        CWnd* edit = dlg->GetDlgItem(cfdialog::ksearch);
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        ASSERT_TRUE(mxtest::type_text(edit->m_hWnd, text));
        // The timer is fired by hand, so the test need not wait for the typing delay.
        ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cfdialog::ksearchtimer));
    }
    // The button pressed: the command reaches the queue.
    void sends(UINT button, const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, button));
        // Stops here if nothing was queued, which keeps back() off an empty queue.
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), cmd);
        EXPECT_EQ(dlg->sellist.GetItemCount(), 0);
    }
};

TEST_F(CpyRoad, TypedNamesAndCodes) {
    type("Companies");
    search("ACME");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cfdialog::kaddall));
    // All three company names contain ACME, hence 10, 20 and 35.
    sends(cqdialog::knew, "SelectCompanies -l{o} -ol{x} -codes{10|20|35}");
    type("Merovan Company Code");
    search("20");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cfdialog::kaddall));
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    sends(cqdialog::kand, "SelectCompanies -l{a} -ol{a} -codes{20}");
}

TEST_F(CpyRoad, CompanySetFile) {
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ccpydlg::kfileradio));
    type("Companies");
    // The lower and mixed case names still match the upper case master; ACME BETA is left out, so
    // 20 is missing below.
    const std::string file = link.work.write("names.txt", "acme alpha\nAcme Gamma\n");
    mx::modal_reply pick = mxtest::answer(IDOK);
    pick.paths = {file};
    {
        // The responder must exist before the click, because the file dialog is modal and is
        // answered during it.
        mxtest::responder r({{modal_kind::file_dialog, "", "", pick}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, ccpydlg::kbrowse));
    }
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cfdialog::kaddall));
    sends(cqdialog::knew, "SelectCompanies -l{o} -ol{x} -codes{10|35}");
}

TEST_F(CpyRoad, PastedCommand) {
    cclipboard clip;
    ASSERT_EQ(clip.puttext("SelectCompanies -l{o} -ol{x} -codes{35|10}"), 0);
    EXPECT_EQ(cvu::cmd(dlg, "paste"), 0);
    EXPECT_EQ(dlg->sellist.GetItemCount(), 2);
    // Pasted as 35|10 but sent as 10|35: the command does not keep the pasted order.
    sends(cqdialog::knew, "SelectCompanies -l{o} -ol{x} -codes{10|35}");
    // A recall that does not come from the clipboard enters no codes.
    EXPECT_EQ(dlg->recallcmd("SelectCompanies -l{o} -ol{x} -codes{35|10}", 0), 0);
    // The send above had already emptied the list, so zero shows that the recall added nothing.
    EXPECT_EQ(dlg->sellist.GetItemCount(), 0);
}

}  // namespace
