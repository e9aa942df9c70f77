// "Additions & Updations" end to end in the main frame: the information
// types from "addimst.dt" checked in list 1009, the dates typed or picked
// in the calendar, Reset against the stand-in's last update stamp, the
// commands queued for the whole database and for the output sheet, the
// refusals, the recall of codes in any case and menu 351.
#include <fstream>
#include <string>
#include <vector>

#include "coinfo/cupddlg.h"
#include "cofix.h"
#include "triggerrec.h"
#include "win32/files.h"

namespace {

using mx::modal_kind;

const char kcmd7[] =
    "QueryOnAdditionsAndUpdations -l{o} -ol{x} -infotype{ADR|FIN} -refyear{D7} -exchange{BSE} -currency{INR} "
    " "
    "-ot{COMPANY} -source{NONE}";
const char kcmd9[] =
    "QueryOnAdditionsAndUpdations -l{a} -ol{a} -infotype{} -refyear{D7} -exchange{BSE} -currency{INR}  "
    "-ot{COMPANY} -source{NONE}";
const char knoinfotype[] =
    "To execute this query at least one information type should be selected.\nPlease select at least one "
    "information type and execute the query again. [13]";

class UpdRoad : public cofix::road<cupddlg> {
protected:
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{"Additions & Updations", 1, "OSC", "updcos.rcs", ""}}));
        put("masters/masters/addimst.dt",
            cofix::master("addimst", "addimk2", {"add_updt_description", "addimst_type"},
                          {"Addresses|ADR", "Annual Financial Statements|FIN", "Directors|DIR"}));
        start();
        savedexchange = glob.curexchange;
        glob.curexchange = cglob::exchanges[0];
    }
    void TearDown() override {
        glob.curexchange = savedexchange;
        road::TearDown();
    }
    cglob::cexchange savedexchange{};
    void open() { road::open("Additions & Updations"); }
    CListCtrl& types() { return dlg->types; }
    int row(const char* desc) {
        for (int i = 0; i < types().GetItemCount(); ++i)
            if (types().GetItemText(i, 0) == desc) return i;
        return -1;
    }
    std::vector<std::string> checked() {
        std::vector<std::string> out;
        for (int i = 0; i < types().GetItemCount(); ++i)
            if (types().GetCheck(i)) out.push_back(types().GetItemText(i, 0).GetString());
        return out;
    }
    std::string date() {
        char buf[300] = "";
        dlg->GetDlgItemText(cupddlg::kdate, buf, sizeof buf);
        return buf;
    }
    SYSTEMTIME calday() {
        SYSTEMTIME st{};
        dlg->calendar.GetCurSel(&st);
        return st;
    }
    std::string statusfile() { return std::string(glob.tmpdir) + "/statusinfo.txt"; }
    void answer(const std::string& rule) { link.srv->add_rules_text(rule); }
};

TEST_F(UpdRoad, CheckedTypesReachTheServersQueue) {
    open();
    ASSERT_EQ(types().GetItemCount(), 3);
    EXPECT_EQ(date(), "D7");
    ASSERT_TRUE(mxtest::click_checkbox(types().m_hWnd, row("Addresses")));
    ASSERT_TRUE(mxtest::click_checkbox(types().m_hWnd, row("Annual Financial Statements")));
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_EQ(queued(), std::vector<std::string>{kcmd7});

    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_TRUE(checked().empty());
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_EQ(checked(), (std::vector<std::string>{"Addresses", "Annual Financial Statements"}));

    // Nothing checked: refused for the whole database.
    dlg->clearall();
    {
        mxtest::responder r({{modal_kind::message_box, "", knoinfotype, mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    }
    // And on the output sheet sends without the checks.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kand));
    EXPECT_EQ(queued(), (std::vector<std::string>{kcmd7, kcmd9}));
}

TEST_F(UpdRoad, DatesTypedAndPicked) {
    open();
    // A typed "#" or "@" ends the text there, whatever followed it.
    dlg->date.SetFocus();
    dlg->date.SetWindowText("D7");
    dlg->date.SetEditSel(2, 2);
    ASSERT_TRUE(mxtest::type_text(dlg->date.m_hWnd, "#"));
    EXPECT_EQ(date(), "D7");
    dlg->date.SetWindowText("D7 Q1");
    dlg->date.SetEditSel(2, 2);
    ASSERT_TRUE(mxtest::type_text(dlg->date.m_hWnd, "@"));
    EXPECT_EQ(date(), "D7");

    // Days picked by the user: two days give both, the same day one copy.
    SYSTEMTIME march{};
    march.wYear = 2024;
    march.wMonth = 3;
    march.wDay = 15;
    ASSERT_TRUE(dlg->calendar.SetCurSel(&march));
    dlg->date.SetWindowText("");
    ASSERT_TRUE(mxtest::click_calendar_cell(dlg->calendar.m_hWnd, 3, 3));
    const SYSTEMTIME a = calday();
    ASSERT_TRUE(mxtest::click_calendar_cell(dlg->calendar.m_hWnd, 3, 4));
    const SYSTEMTIME b = calday();
    ASSERT_TRUE(mxtest::click_calendar_cell(dlg->calendar.m_hWnd, 3, 4));
    char want[80];
    std::snprintf(want, sizeof want, "%02d/%02d/%d %02d/%02d/%d", a.wDay, a.wMonth, a.wYear, b.wDay, b.wMonth,
                  b.wYear);
    EXPECT_EQ(date(), want);

    // A pick that would pass 199 characters is not made; one that ends
    // exactly at 199 is.
    const std::string full(189, 'D');
    dlg->date.SetWindowText(full.c_str());
    dlg->date.SetEditSel(-1, -1);
    dlg->oncalselect(1, 2, 2024);
    EXPECT_EQ(date(), full);
    dlg->date.SetWindowText(full.substr(0, 188).c_str());
    dlg->date.SetEditSel(-1, -1);
    dlg->oncalselect(1, 2, 2024);
    EXPECT_EQ(date(), full.substr(0, 188) + " 01/02/2024");

    // Empty and bad dates are refused before anything is sent.
    ASSERT_TRUE(mxtest::click_checkbox(types().m_hWnd, 0));
    dlg->date.SetWindowText("");
    {
        mxtest::responder r({{modal_kind::message_box, "", "No Date Entered. Please enter some date.",
                              mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onnewsheet(), -1);
    }
    dlg->date.SetWindowText("XYZ");
    {
        mxtest::responder r({{modal_kind::message_box, "", "Invalid Query on Date!", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onnewsheet(), -1);
    }
    EXPECT_TRUE(queued().empty());
}

TEST_F(UpdRoad, ResetTakesTheLastUpdateDayOnlyFromAGoodDownload) {
    open();
    SYSTEMTIME start{};
    start.wYear = 2020;
    start.wMonth = 1;
    start.wDay = 2;
    struct row {
        const char* what;
        const char* rule;
        int rc;
        int year, month, day;  // the calendar after Reset
        const char* file;      // "statusinfo.txt" after Reset
    };
    const row cases[] = {
        {"a stamp", "rule\nfield type getlastupdtstr\nbody 20240315_101500\\n\n", 0, 2024, 3, 15,
         "20240315_101500\n"},
        {"another shape", "rule\nfield type getlastupdtstr\nbody abc\\n\n", -1, 2020, 1, 2, "abc\n"},
        {"a failed download", "rule\nfield type getlastupdtstr\nstatus 500\ntype text/error\nbody no\n", -1,
         2020, 1, 2, "old\n"},
    };
    for (const auto& c : cases) {
        link.srv->clear_rules();
        answer(c.rule);
        ASSERT_TRUE(dlg->calendar.SetCurSel(&start));
        std::ofstream(statusfile(), std::ios::binary) << "old\n";
        EXPECT_EQ(dlg->onreset(), c.rc) << c.what;
        const SYSTEMTIME st = calday();
        EXPECT_EQ(st.wYear, c.year) << c.what;
        EXPECT_EQ(st.wMonth, c.month) << c.what;
        EXPECT_EQ(st.wDay, c.day) << c.what;
        EXPECT_EQ(mxtest::TempDir::read(statusfile()), c.file) << c.what;
        EXPECT_FALSE(uitest::exists(statusfile() + ".part")) << c.what;
    }
    // The button does the same.
    link.srv->clear_rules();
    answer(cases[0].rule);
    ASSERT_TRUE(dlg->calendar.SetCurSel(&start));
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cupddlg::kreset));
    EXPECT_EQ(calday().wDay, 15);
}

TEST_F(UpdRoad, RecallMenuAndOptions) {
    open();
    // Codes in another case check their rows; checked rows stay checked.
    types().SetCheck(row("Directors"), TRUE);
    EXPECT_EQ(
        dlg->recallcmd("QueryOnAdditionsAndUpdations -infotype{adr|Fin} -refyear{D30} -outhistory{D1@D2}", 0),
        0);
    EXPECT_EQ(checked(), (std::vector<std::string>{"Addresses", "Annual Financial Statements", "Directors"}));
    EXPECT_EQ(date(), "D30");
    char history[100] = "";
    ASSERT_EQ(dlg->gethistory(history, sizeof history), 0);
    EXPECT_STREQ(history, "-outhistory{D2@D1}");
    EXPECT_EQ(dlg->gethistory(history, 20), -1);

    // Menu 351: select all and unselect all.
    dlg->clearall();
    auto menu = [&](UINT command, const char* text) {
        mxtest::responder r({{modal_kind::popup_menu, "", text, mxtest::run([command](HWND) {
                                  EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                              })}});
        RECT rc{};
        ASSERT_TRUE(types().GetItemRect(0, &rc, LVIR_BOUNDS));
        ASSERT_TRUE(mxtest::click_at(types().m_hWnd, 60, (rc.top + rc.bottom) / 2, MK_RBUTTON));
        mxtest::pump();
    };
    menu(cupddlg::kselectall, "Select All");
    EXPECT_EQ(checked().size(), 3u);
    menu(cupddlg::kunselectall, "UnSelect All");
    EXPECT_TRUE(checked().empty());

    // A click on the heading sorts: first ascending, then descending; the
    // checks go with their rows.
    types().SetCheck(row("Directors"), TRUE);
    auto heading = [&] {
        ASSERT_TRUE(mxtest::click_at(types().m_hWnd, 40, 5));
        mxtest::pump();
    };
    heading();
    EXPECT_EQ(types().GetItemText(0, 0), "Addresses");
    heading();
    EXPECT_EQ(types().GetItemText(0, 0), "Directors");
    EXPECT_EQ(checked(), std::vector<std::string>{"Directors"});
    dlg->checkall(0);

    // A code list longer than the command can carry fails whole.
    dlg->SetDlgItemText(cupddlg::kdate, "D7");
    types().SetCheck(row("Addresses"), TRUE);
    types().SetCheck(row("Annual Financial Statements"), TRUE);
    char small[40] = "";
    EXPECT_EQ(dlg->getoptions(small, sizeof small), -1);
    char big[400] = "";
    ASSERT_EQ(dlg->getoptions(big, sizeof big), 0);
    // The codes in list order (now descending).
    EXPECT_EQ(std::string(big).rfind(" -infotype{FIN|ADR} -refyear{D7}", 0), 0u) << big;
}

}  // namespace
