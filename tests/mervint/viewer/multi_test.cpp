// The multiple-report dialog (318) over a kind-11 viewer with entities
// selected: its rows from the report masters, printing every report for
// every entity, company-wise and report-wise exports with automatic names,
// blocks one below the other, the 150-entity limit and a cancelled save.
#include <cstring>
#include <filesystem>

#include "core/cglob.h"
#include "frame/clpd.h"
#include "mfc/wnd/print.h"
#include "office/xl.h"
#include "pdftools.h"
#include "qvtest.h"
#include "tplwrap/xlwrap.h"
#include "viewer/qvmulti.h"

namespace {

using mx::modal_kind;
namespace fs = std::filesystem;

// A viewer whose runs load the report code of the report's file name from
// the test's folder instead of asking the server, so that reports of
// given sizes come in a known order.
class localviewer : public cqvdlg {
public:
    // The dynamic_cast hands the base class a null view when v is not a crepview, so only a maker
    // called with a real report view gives a usable viewer.
    explicit localviewer(CView* v) : cqvdlg("", nullptr, dynamic_cast<crepview*>(v), nullptr) {}
    // The delegate names the current report, and its code alone picks the file: code 0101000000
    // loads folder/0101000000.rcod whatever the shade, which is fetched but not used. The counter
    // goes up before the comparison, so stopat = 2 raises the stop flag during the second run, and
    // that run still loads its report. A stopat of 0 matches no run, because runs is at least 1 by
    // then.
    int runreport() override {
        char code[400] = "", shade[20] = "";
        delegate->getreport(view, code, sizeof code, shade, sizeof shade);
        ++runs;
        if (runs == stopat && progress) progress->stop = 2;  // "&Stop" pressed meanwhile
        return run((folder + "/" + code + ".rcod").c_str());
    }
    // The members are static because the viewer is created through makelocal, where a test cannot
    // pass it values. They outlive a test, so each test that registers makelocal sets folder, runs
    // and stopat again, directly or through SetUp.
    static inline std::string folder;
    static inline int runs = 0;
    static inline int stopat = 0;
};

// Maker function for crepview::registermaker. It has to be registered before openviewer is called,
// or the window gets the ordinary viewer and the run counts stay at zero.
cbaserepchart* makelocal(CView* v) { return new localviewer(v); }

// Cell addresses count from 0 and the texts from 1: rowsof(3) sets R0 to R2 to "line1", "line2"
// and "line3". A test can therefore tell from a cell's text which line of a report landed in a
// given workbook row.
std::string rowsof(int n) {
    std::string s = "setrowcount " + std::to_string(n) + "\nsetcolcount 2\n";
    for (int r = 0; r < n; ++r)
        s += "setst R" + std::to_string(r) + "C0r1c1 line" + std::to_string(r + 1) + "\n";
    return s;
}

// Opens viewers with a known selection and drives the modal dialog from a callback. Tests that
// need sized reports replace the viewer through makelocal; the others run in an apptest::Session.
class Multi : public qvtest::ReportsTest {
protected:
    // The base class is set up first and the system printers are hidden afterwards. TearDown
    // undoes the two in the opposite order.
    void SetUp() override {
        ReportsTest::SetUp();
        mx::set_system_printers_visible(false);
    }
    // The printer switch is not a member of the test object, so it has to be turned back on here
    // or it would stay off for the tests that follow.
    void TearDown() override {
        mx::set_system_printers_visible(true);
        ReportsTest::TearDown();
    }
    // A kind-11 viewer with TATA STEEL and SAIL selected.
    cqvdlg* twoentities() {
        cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
        if (!q) return nullptr;
        // An entity is written as kind|name|code, here kind 0 for a company. The code, not the
        // name, is what later appears in export commands, as in "0|123".
        q->addentities("0|TATA STEEL LTD.|123", 1, "select{1} visible{1} checkunique{1}");
        q->addentities("0|STEEL AUTHORITY OF INDIA LTD.|124", 1, "select{1} visible{1} checkunique{1}");
        // Exports and prints work on the selected rows of the entity list, so every row is
        // selected explicitly instead of relying on what adding a row leaves selected.
        for (int r = 0; r < q->entities.GetItemCount(); ++r)
            q->entities.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
        return q;
    }
    // Runs dialog 318 on Financials, driving it with drive.
    void multi(cqvdlg* q, std::function<void(cqvmulti*)> drive) {
        // The tree selection decides which reports the dialog lists, so it is set before the
        // command runs.
        q->tree.SelectItem(item(q, "Financials"));
        // The callback runs while the dialog is open. It turns the window handle back into the
        // dialog object, lets drive work on it and then ends the dialog, which is what lets the
        // modal command return.
        std::vector<mxtest::expect> script{{modal_kind::dialog, "", "", mxtest::run([drive](HWND h) {
                                                auto* d = dynamic_cast<cqvmulti*>(CWnd::FromHandle(h));
                                                ASSERT_NE(d, nullptr);
                                                drive(d);
                                                d->EndDialog(IDCANCEL);
                                            }),
                                            cqvmulti::IDD}};
        // The responder must exist before the command opens the dialog and must live until the
        // dialog closes. Since cmd returns only after that, drive may capture the test's locals by
        // reference.
        mxtest::responder r({script[0]});
        q->cmd("OnFilePrintMultiple");
    }
    // Reads column 0, the visible report name, in list order.
    static std::vector<std::string> rowtexts(cqvmulti* d) {
        std::vector<std::string> out;
        for (int i = 0; i < d->list.GetItemCount(); ++i)
            out.emplace_back(d->list.GetItemText(i, 0).GetString());
        return out;
    }
    // Returns the number of sheets in the workbook, or -1 when it cannot be opened, so a missing
    // file fails an EXPECT_EQ instead of looking like an empty workbook. The count is copied into
    // n before saveas(0), the last call on the wrapper.
    static int sheets(const std::string& path) {
        cxlwrap rb;
        if (rb.openworkbook(path.c_str(), 0) != 0) return -1;
        const int n = static_cast<int>(rb.activesheet()->Parent()->sheets.size());
        rb.saveas(0);
        return n;
    }
};

// Checks both ways of filling the dialog: from the heading selected in the tree, and from one code
// and shade given to the constructor. Values are copied out inside the callback because the
// dialog's windows are gone once multi returns.
TEST_F(Multi, RowsOfTheTreeItemAndOfOneReport) {
    cqvdlg* q = twoentities();
    ASSERT_NE(q, nullptr);
    std::vector<std::string> rows;
    std::string header;
    multi(q, [&](cqvmulti* d) {
        rows = rowtexts(d);
        LVCOLUMNA col{};
        char title[200] = "";
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        d->list.GetColumn(0, &col);
        header = title;
        // The state of a newly opened dialog: a sheet per report in company workbooks, the prefix
        // box greyed until automatic names are chosen, and no browse button.
        EXPECT_EQ(d->IsDlgButtonChecked(cqvmulti::kcosheets), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(d->GetDlgItem(cqvmulti::kprefix)->IsWindowEnabled());
        EXPECT_FALSE(d->GetDlgItem(cqvmulti::kbrowse)->IsWindowVisible());
        qvtest::QvTest::shot(d->m_hWnd, "qvmulti");
    });
    // Sorting makes the comparison independent of the order in which the dialog lists the shades.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Balance Sheet(Basis-Consolidated)",
                                              "Balance Sheet(Basis-Standalone)"}));
    EXPECT_NE(header.find("Total Reports: 2"), std::string::npos) << header;
    // Single mode: one row for a report the tree master knows.
    const struct {
        // An unknown shade (XX) or an unknown code (0199000000) gives an empty list, not an error.
        // Key Ratios is found under the shade "def" and its row has no basis in brackets.
        const char* code;
        const char* shade;
        std::vector<std::string> want;
    } singles[] = {{"0101000000", "SA", {"Balance Sheet(Basis-Standalone)"}},
                   {"1100000000", "def", {"Key Ratios"}},
                   {"0101000000", "XX", {}},
                   {"0199000000", "SA", {}}};
    for (const auto& s : singles) {
        cqvmulti d(s.code, s.shade, q);
        std::vector<std::string> got;
        // The list has to be read while DoModal is running, so the reading is done in the
        // responder's callback, which then closes the dialog.
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND) {
                                  got = rowtexts(&d);
                                  d.EndDialog(IDCANCEL);
                              }),
                              cqvmulti::IDD}});
        d.DoModal();
        EXPECT_EQ(got, s.want) << s.code << " " << s.shade;
    }
}

// Two reports for two companies give four print dialogs, hence four PDF files of one page each.
TEST_F(Multi, PrintEveryReportForEveryEntity) {
    apptest::Session s(genrep);
    cqvdlg* q = twoentities();
    ASSERT_NE(q, nullptr);
    std::vector<std::string> pdfs;
    for (int i = 0; i < 4; ++i) pdfs.push_back(docs + "/p" + std::to_string(i) + ".pdf");
    // Builds the expected answer to one print dialog: OK, with the output going to the given PDF
    // file. The expectations are consumed in order, so pdfs[0] receives the first job and pdfs[3]
    // the last.
    auto to = [](const std::string& pdf) {
        mx::modal_reply r = mxtest::answer(IDOK);
        r.print_to_file = true;
        r.paths.push_back(pdf);
        return mxtest::expect{modal_kind::print_dialog, "", "", r};
    };
    multi(q, [&](cqvmulti* d) {
        // This responder is nested inside the one that multi holds for the dialog itself; it
        // answers only what the Print button brings up.
        mxtest::responder r({to(pdfs[0]), to(pdfs[1]), to(pdfs[2]), to(pdfs[3])});
        ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kselectall));
        ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kprint));
    });
    for (const auto& p : pdfs) EXPECT_EQ(mxtest::pdf_pages(p), 1) << p;
    // The first job belongs to Tata and the last to Sail, so both ends of the run show that the
    // companies follow the order of the list.
    EXPECT_NE(mxtest::pdf_text(pdfs[0]).find("Tata"), std::string::npos);
    EXPECT_NE(mxtest::pdf_text(pdfs[3]).find("Sail"), std::string::npos);
    // Nothing selected: the message, nothing printed.
    multi(q, [&](cqvmulti* d) {
        // multi opens a new dialog, which starts without a selection, so pressing Print at once
        // brings the message.
        mxtest::responder r({{modal_kind::message_box, "", "Please Select Some Item", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kprint));
    });
}

// Exports twice into the same folder from one open dialog, first company-wise and then
// report-wise, and finally tries an export without a prefix.
TEST_F(Multi, CompanyWiseWithAutomaticNames) {
    apptest::Session s(genrep);
    cqvdlg* q = twoentities();
    ASSERT_NE(q, nullptr);
    multi(q, [&](cqvmulti* d) {
        // Ticking automatic names is what enables the prefix box. The prefix "q1" then names both
        // the folder and the files, as in q1/q1-001.xlsx.
        ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kauto));
        EXPECT_TRUE(d->GetDlgItem(cqvmulti::kprefix)->IsWindowEnabled());
        d->SetDlgItemText(cqvmulti::kprefix, "q1");
        ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kselectall));
        ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kexport));
        EXPECT_TRUE(d->IsWindowVisible()) << "the dialog stays open";
        // Report-wise into the same folder: one workbook per report from 000.
        d->CheckRadioButton(cqvmulti::kcosheets, cqvmulti::krepone, cqvmulti::krepsheets);
        // Report-wise numbering starts at 000, so the two reports become q1-000 and q1-001. The
        // second replaces the first company's workbook, while q1-002 is left from the company-wise
        // export.
        ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kexport));
        // An empty prefix with automatic names.
        d->SetDlgItemText(cqvmulti::kprefix, "");
        mxtest::responder r(
            {{modal_kind::message_box, "", "Please enter a file prefix", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kexport));
    });
    // Two reports and two companies give two sheets per workbook in either direction, so the sheet
    // count alone does not tell the exports apart; q1-000 and the text in q1-002 do.
    EXPECT_EQ(sheets(docs + "/q1/q1-001.xlsx"), 2);
    EXPECT_EQ(sheets(docs + "/q1/q1-002.xlsx"), 2);
    EXPECT_EQ(sheets(docs + "/q1/q1-000.xlsx"), 2) << "report-wise: a sheet per company";
    EXPECT_EQ(sheets(docs + "/q1/q1-001.xlsx"), 2);
    // Company-wise numbers start at 001, so two companies end at 002.
    EXPECT_FALSE(fs::exists(docs + "/q1/q1-003.xlsx"));
    cxlwrap rb;
    // Workbook 002 is the second company's, and its first cell names that company.
    ASSERT_EQ(rb.openworkbook((docs + "/q1/q1-002.xlsx").c_str(), 0), 0);
    char text[40];
    rb.gettext(1, 1, text);
    EXPECT_STREQ(text, "Sail");
    rb.saveas(0);
}

// Exports three reports of 10, 20 and 5 lines for one company through a ready-made command and
// checks the row at which each block starts.
TEST_F(Multi, BlocksOneBelowTheOther) {
    localviewer::folder = dir.path();
    localviewer::runs = 0;
    localviewer::stopat = 0;
    // The file names are the report codes of the command below, which is how
    // localviewer::runreport finds them.
    dir.write("0101000000.rcod", rowsof(10));
    dir.write("1100000000.rcod", rowsof(20));
    dir.write("0102000000.rcod", rowsof(5));
    crepview::registermaker("reportcontainer", {makelocal, nullptr});
    cqvdlg* q = twoentities();
    ASSERT_NE(q, nullptr);
    // Guards against a maker that did not take effect; without localviewer the row counts below
    // would mean nothing.
    ASSERT_NE(dynamic_cast<localviewer*>(q), nullptr);
    const std::string path = docs + "/blocks.xlsx";
    char cmd[2000];
    // The delegate packs the mode, the entities, the reports and the path into one command string
    // that exportreportxl_companywise takes apart again. Reports are separated by "|", and each is
    // written as code~shade. Mode 1 puts the blocks on one sheet.
    ASSERT_EQ(q->delegate->exportmanycmd(q->view, cmd, sizeof cmd, 1, "0|123",
                                         "0101000000~SA|1100000000~DEF|0102000000~SA", path.c_str()),
              0);
    q->exportreportxl_companywise(cmd);
    EXPECT_EQ(localviewer::runs, 3);
    cxlwrap rb;
    ASSERT_EQ(rb.openworkbook(path.c_str(), 0), 0);
    EXPECT_EQ(rb.activesheet()->Parent()->sheets.size(), 1u);
    char text[40];
    // The first block fills rows 1 to 10, the second rows 14 to 33 (14 + 20 - 1) and the third
    // rows 39 to 43 (39 + 5 - 1). The first gap is 3 rows and the second 5, so a start cannot be
    // worked out from one fixed distance.
    const struct {
        int row;
        const char* want;
    } starts[] = {{1, "line1"},   {10, "line10"}, {11, ""},     {14, "line1"},
                  {33, "line20"}, {39, "line1"},  {43, "line5"}};
    for (const auto& s : starts) {
        rb.gettext(s.row, 1, text);
        EXPECT_STREQ(text, s.want) << s.row;
    }
    rb.saveas(0);
}

// Two companies with two reports would take four runs. The stop raised during run 2 falls on the
// last report of the first company, so its workbook is complete and the second company's is not
// begun.
TEST_F(Multi, StopKeepsWhatWasSaved) {
    localviewer::folder = dir.path();
    localviewer::runs = 0;
    localviewer::stopat = 2;
    dir.write("0101000000.rcod", rowsof(3));
    dir.write("1100000000.rcod", rowsof(4));
    crepview::registermaker("reportcontainer", {makelocal, nullptr});
    cqvdlg* q = twoentities();
    ASSERT_NE(q, nullptr);
    // With automatic names no save dialog opens, so the test needs no responder.
    q->autoname = 1;
    // The last part of the path is the file prefix: "\st\st" gives st/st-001.xlsx for the first
    // company.
    q->exportcompanywise("0101000000~SA|1100000000~DEF", 0, (docs + "\\st\\st").c_str());
    EXPECT_EQ(localviewer::runs, 2);
    EXPECT_EQ(sheets(docs + "/st/st-001.xlsx"), 2) << "the first workbook, saved after each report";
    EXPECT_FALSE(fs::exists(docs + "/st/st-002.xlsx"));
    EXPECT_EQ(q->progress, nullptr) << "the front end closed its progress";
}

TEST_F(Multi, TooManyCompaniesAndCancelledSaves) {
    apptest::Session s(genrep);
    cqvdlg* q = twoentities();
    ASSERT_NE(q, nullptr);
    // A cancelled save dialog skips that workbook only.
    q->autoname = 0;
    // The accepted reply carries the path the user would have typed; the cancelled one before it
    // needs none.
    mx::modal_reply save = mxtest::answer(IDOK);
    save.paths.push_back(docs + "/second.xlsx");
    {
        // Without automatic names each company asks for its own file. The first dialog is
        // cancelled, and the second must still appear and be saved.
        mxtest::responder r({{modal_kind::file_dialog, "", "", mxtest::answer(IDCANCEL)},
                             {modal_kind::file_dialog, "", "", save}});
        q->exportcompanywise("0101000000~SA", 0, "");
    }
    EXPECT_EQ(sheets(docs + "/second.xlsx"), 1);
    // 151 selected companies: message 21 with the count, no workbook.
    for (int i = 0; i < 149; ++i)
        q->addentities(("0|Company " + std::to_string(i) + "|" + std::to_string(1000 + i)).c_str(), 1,
                       "select{1} visible{1} checkunique{1}");
    for (int r = 0; r < q->entities.GetItemCount(); ++r)
        q->entities.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    // The 149 added companies and the two from twoentities make 151, one above the limit. Their
    // codes run from 1000, so checkunique does not drop any of them. Asserting the count keeps the
    // test from passing for want of companies.
    ASSERT_EQ(q->entities.GetSelectedCount(), 151u);
    q->autoname = 1;
    {
        // One message for each of the two calls below; both directions check the limit.
        mxtest::responder r(
            {{modal_kind::message_box, "", "You have selected 151 companies", mxtest::answer(IDOK)},
             {modal_kind::message_box, "", "You have selected 151 companies", mxtest::answer(IDOK)}});
        q->exportcompanywise("0101000000~SA", 0, (docs + "\\many\\many").c_str());
        q->exportreportwise("0101000000~SA", 2, (docs + "\\many\\many").c_str());
    }
    // The refusal comes before the output folder is made.
    EXPECT_FALSE(fs::exists(docs + "/many"));
}

// ---- every report and entity the dialog accepts is exported ----

class MultiAll : public Multi {
protected:
    // The maker is registered here so that companies and openviewer in the tests already create a
    // localviewer.
    void SetUp() override {
        Multi::SetUp();
        localviewer::folder = dir.path();
        localviewer::runs = 0;
        localviewer::stopat = 0;
        // One line per report means each block contains "line1" exactly once, which is what lets
        // blocks count them.
        dir.write("0101000000.rcod", rowsof(1));
        crepview::registermaker("reportcontainer", {makelocal, nullptr});
    }
    // The same report n times.
    static std::string reports(int n) {
        // Each entry is 13 characters and the separator goes before every entry but the first, so
        // n entries take 14n - 1 characters: 27 for two and 2099 for 150.
        std::string list;
        for (int i = 0; i < n; ++i) list += std::string(i ? "|" : "") + "0101000000~SA";
        return list;
    }
    // The cells of column 1 holding "line1" (the first line of a block) in
    // the workbook's first sheet.
    static int blocks(const std::string& path) {
        // Returns -1 when the workbook cannot be opened, as sheets does, so that a missing file is
        // not taken for one without blocks.
        cxlwrap rb;
        if (rb.openworkbook(path.c_str(), 0) != 0) return -1;
        int n = 0;
        for (int r = 1; r <= 2000; ++r) {
            // The buffer is cleared for each row so that a text left from the row before cannot be
            // counted twice.
            char text[40] = "";
            rb.gettext(r, 1, text);
            n += std::strcmp(text, "line1") == 0;
        }
        rb.saveas(0);
        return n;
    }
    // A kind-11 viewer with n companies selected.
    cqvdlg* companies(int n) {
        // The codes 1000 + i differ, so checkunique keeps all n companies. Automatic names are
        // turned on for the callers, which would otherwise meet save dialogs.
        cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
        if (!q) return nullptr;
        for (int i = 0; i < n; ++i)
            q->addentities(("0|Company " + std::to_string(i) + "|" + std::to_string(1000 + i)).c_str(), 1,
                           "select{1} visible{1} checkunique{1}");
        for (int r = 0; r < q->entities.GetItemCount(); ++r)
            q->entities.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
        q->autoname = 1;
        return q;
    }
};

// Report-wise: a workbook for each of 21 reports (not the first 20 only),
// and in one workbook each of 150 companies (not the first 100 only).
TEST_F(MultiAll, ReportWiseTakesEveryReportAndEveryCompany) {
    cqvdlg* q = companies(1);
    ASSERT_NE(q, nullptr);
    // Mode 2 writes a workbook per report, numbered from 000, so 21 reports end at rw-020.
    q->exportreportwise(reports(21).c_str(), 2, (docs + "\\rw\\rw").c_str());
    EXPECT_EQ(localviewer::runs, 21);
    for (int i = 0; i <= 20; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "/rw/rw-%03d.xlsx", i);
        EXPECT_TRUE(fs::exists(docs + name)) << name;
    }
    cqvdlg* many = companies(150);
    ASSERT_NE(many, nullptr);
    ASSERT_EQ(many->entities.GetSelectedCount(), 150u);
    // The counter is static and still holds 21 from the first half.
    localviewer::runs = 0;
    // Mode 3 puts the companies into one workbook: one report for 150 companies is 150 runs and
    // one file, 000.
    many->exportreportwise(reports(1).c_str(), 3, (docs + "\\rw150\\rw150").c_str());
    EXPECT_EQ(localviewer::runs, 150);
    EXPECT_EQ(blocks(docs + "/rw150/rw150-000.xlsx"), 150) << "a block for every company";
}

// Company-wise: the 150 reports the dialog accepts make a command longer
// than 2000 bytes; every one of them is in the workbook.
TEST_F(MultiAll, CompanyWiseTakesEveryReport) {
    cqvdlg* q = companies(1);
    ASSERT_NE(q, nullptr);
    const std::string list = reports(150);
    // Keeps the test meaningful: with 150 entries of 13 characters and 149 separators the list is
    // 2099 long, so the command made from it passes 2000 bytes as well.
    ASSERT_GT(list.size(), 2000u);
    q->exportcompanywise(list.c_str(), 1, (docs + "\\cw\\cw").c_str());
    EXPECT_EQ(localviewer::runs, 150);
    // All the reports belong to the one company, so they share workbook 001.
    EXPECT_EQ(blocks(docs + "/cw/cw-001.xlsx"), 150);
}

// More reports than the dialog accepts are refused before anything is
// written, with the limit in the message; so is a selection of the
// dialog's list that would not fit into one list.
TEST_F(MultiAll, TooManyReportsAreRefusedBeforeStarting) {
    cqvdlg* q = companies(1);
    ASSERT_NE(q, nullptr);
    {
        // Two identical expectations, one for the company-wise call and one for the report-wise
        // call.
        mxtest::responder r(
            {{modal_kind::message_box, "", "You have selected 151 reports. Maximum allowed is 150",
              mxtest::answer(IDOK)},
             {modal_kind::message_box, "", "You have selected 151 reports. Maximum allowed is 150",
              mxtest::answer(IDOK)}});
        q->exportcompanywise(reports(151).c_str(), 0, (docs + "\\no\\no").c_str());
        q->exportreportwise(reports(151).c_str(), 2, (docs + "\\no\\no").c_str());
    }
    // No report was loaded, so the limit is checked before the first run and not on reaching the
    // 151st.
    EXPECT_EQ(localviewer::runs, 0);
    EXPECT_FALSE(fs::exists(docs + "/no"));
}

// A selection of the dialog's list too long for one list is refused whole
// (with its limit), never cut to the reports that fit.
TEST_F(MultiAll, ASelectionTooLongForTheListIsRefused) {
    cqvdlg* q = companies(1);
    ASSERT_NE(q, nullptr);
    q->tree.SelectItem(item(q, "Financials"));
    // The first step works the dialog, and its click on Export raises the message box that the
    // second step answers, while the dialog is still open.
    mxtest::responder r(
        {{modal_kind::dialog, "", "", mxtest::run([](HWND h) {
              auto* d = dynamic_cast<cqvmulti*>(CWnd::FromHandle(h));
              ASSERT_NE(d, nullptr);
              // 110 reports of 190-character codes: some 23,000 characters.
              for (int i = 0; i < 110; ++i) {
                  const int row = d->list.InsertItem(d->list.GetItemCount(), "Long report");
                  // Column 1 holds the code and column 2 the shade. The codes alone come to 110 x
                  // 190 = 20,900 characters, above the 19,999 allowed, while the number of rows
                  // stays below 150, so it is the length that is refused.
                  d->list.SetItemText(row, 1, (std::to_string(1000 + i) + std::string(186, 'c')).c_str());
                  d->list.SetItemText(row, 2, "SA");
              }
              ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kselectall));
              ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kauto));
              d->SetDlgItemText(cqvmulti::kprefix, "long");
              d->CheckRadioButton(cqvmulti::kcosheets, cqvmulti::krepone, cqvmulti::krepsheets);
              ASSERT_TRUE(mxtest::click(d->m_hWnd, cqvmulti::kexport));
              d->EndDialog(IDCANCEL);
          }),
          cqvmulti::IDD},
         {modal_kind::message_box, "", "may hold at most 19999 characters", mxtest::answer(IDOK)}});
    q->cmd("OnFilePrintMultiple");
    // Both steps were used, so the message did appear.
    EXPECT_EQ(r.seen(), 2u);
    EXPECT_EQ(localviewer::runs, 0);
    EXPECT_FALSE(fs::exists(docs + "/long"));
}

// A layout without an entity list exports every company of its selection
// (20, as printing takes them; their entity texts pass 200 bytes).
TEST_F(MultiAll, LayoutWithoutEntityListTakesItsWholeSelection) {
    // Builds a company master of 20 rows and the matching selection text, which reads
    // "0|2000@0|2001" and so on up to 2019.
    std::vector<std::string> rows;
    std::string selection;
    for (int i = 0; i < 20; ++i) {
        rows.push_back(std::to_string(2000 + i) + "|COMPANY NUMBER " + std::to_string(i) + " LTD.|1");
        selection += std::string(i ? "@" : "") + "0|" + std::to_string(2000 + i);
    }
    // The company master is a global pointer. The old one is deleted and the new one loaded before
    // the viewer opens, so the codes in the selection can be found.
    delete commaster;
    commaster = new crecol::cmaster(
        dir.write("cobkgrd30.dt",
                  qvtest::master("cobkgrd", "cobkgk1",
                                 "co_code si|company_name string l60|co_industry_type si", rows))
            .c_str());
    ASSERT_EQ(commaster->load(), 0);
    cqvdlg* q = openviewer("ReportContainer -type{MR-GG}");
    ASSERT_NE(q, nullptr);
    // Makes sure the layout is none of these three kinds, so that the companies have to come from
    // the document's title instead of a list.
    ASSERT_FALSE(q->getlayout() == 5 || q->getlayout() == 11 || q->getlayout() == 16);
    ASSERT_NE(doc(), nullptr);
    // The document's title carries the selection here, in the same "@"-joined form that
    // selectedentities produces.
    doc()->settitle(selection.c_str());
    q->autoname = 1;
    q->exportreportwise(reports(1).c_str(), 3, (docs + "\\gg\\gg").c_str());
    EXPECT_EQ(localviewer::runs, 20);
    EXPECT_EQ(blocks(docs + "/gg/gg-000.xlsx"), 20);
    // Company-wise: a workbook for each of them.
    localviewer::runs = 0;
    // Company-wise numbers start at 001, so the twentieth company's workbook is gc-020.
    q->exportcompanywise(reports(1).c_str(), 0, (docs + "\\gc\\gc").c_str());
    EXPECT_EQ(localviewer::runs, 20);
    EXPECT_TRUE(fs::exists(docs + "/gc/gc-020.xlsx"));
}

}  // namespace
