// The "Work Sheet" ribbon commands through the main frame's routing: the
// grid operations they start, their element states, the file dialogs, the
// colour, font and size boxes, Insert Chart and Multiple Sheets.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "frame/cfiledialog.h"
#include "frame/clpd.h"
#include "mfc/base/cmdids.h"
#include "mfc/frame/cmdui.h"
#include "mfc/frame/ribbon.h"
#include "wintest.h"
#include "wstest.h"

namespace wintest {
namespace {

// Drives the worksheet's ribbon commands as a click would: command() sends WM_COMMAND to the main
// frame, and update() asks the same frame for an element's state. The tests then read the result
// from the grid, the ribbon box or the disk. A command that opens a dialog does not return until
// the dialog has closed, so its answers are queued beforehand in an mxtest::responder that lives
// in a block around the command. The commands work on the sheet on top and on its current cell or
// selection, so tests set these first.
class Ribbon : public WindowTest {
public:
    // SendMessage returns only after the handler has run, so the effects can be checked on the
    // next line.
    void command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    // Each query starts with a fresh CCmdUI, so a field that the update handler leaves alone keeps
    // its default; that is how a check of -1 can mean "not set". TRUE lets MFC disable a command
    // that has no handler.
    CCmdUI update(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(frame, TRUE);
        return ui;
    }
    // The list is read again on every call, and at(0) throws when no sheet is left.
    casgrid* first() { return grids().at(0); }
    // The composed style includes what the cell inherits from its row, column and table styles, so
    // it also answers for a cell that was never formatted itself.
    CGXStyle cell(casgrid* g, ROWCOL r, ROWCOL c) {
        CGXStyle s;
        g->ComposeStyleRowCol(r, c, &s);
        return s;
    }
    // A file dialog's reply: OK with path as the chosen file.
    static mx::modal_reply file(const std::string& path) {
        mx::modal_reply r = mxtest::answer(IDOK);
        r.paths.push_back(path);
        return r;
    }
};

// The save's progress window lets messages through while the sheet is
// written: a command of the view that comes meanwhile (Delete Sheet, as a
// click on the ribbon) is passed over and shown disabled, so the sheet is
// not deleted under the save (it was, and the save read freed memory).
TEST_F(Ribbon, CommandsWaitForARunningSave) {
    const std::string dir = glob.tmpdir;
    std::snprintf(glob.userdir, cglob::kfolder, "%s", dir.c_str());
    casgrid* g = first();
    g->SetValueRange(CGXRange(1, 1), "alpha");
    const std::string saved = dir + "/busy.aws";
    // Counts the progress windows. The expected 1 at the end fails both when the window never
    // came, so nothing was tried, and when it came twice.
    int tried = 0;
    // Starts as true so that only the query made during the save can turn it false.
    bool enabled = true;
    // The hook runs inside the save command below, while the sheet is still being written. It
    // holds references to the locals, which therefore must be declared outside the responder's
    // block.
    mxtest::when_created(clpd::IDD, [&](HWND) {
        if (tried++) return;
        enabled = update(ID_EDIT_DELTAB).m_enabled;
        command(ID_EDIT_DELTAB);
    });
    {
        mxtest::responder r({{mx::modal_kind::file_dialog, "", "", file(saved)}});
        command(ID_FILE_SAVE);
    }
    EXPECT_EQ(tried, 1);
    EXPECT_FALSE(enabled);
    ASSERT_EQ(grids().size(), 1u);
    EXPECT_EQ(grids()[0], g);
    EXPECT_TRUE(std::filesystem::exists(saved));
    // Once the save is over the commands run again.
    EXPECT_TRUE(update(ID_EDIT_DELTAB).m_enabled);
}

// Each row runs one command on a freshly cleared sheet and checks one effect of it.
TEST_F(Ribbon, CommandsActOnTheOnTopSheet) {
    struct row {
        const char* name;
        UINT id;
        // The check gets the fixture as well, because some rows read a cell's style through
        // cell().
        std::function<bool(Ribbon&, casgrid*)> check;
    };
    // Exclusive choices share one attribute: 4 is "2" for centre and "3" for right, 5 is "1" for
    // currency, "2" for percent and "3" for comma.
    const row rows[] = {
        {"bold", ID_FORMAT_BOLD, [](Ribbon&, casgrid* g) { return g->getcellattr(1) == "1"; }},
        {"italic", ID_FORMAT_ITALICS, [](Ribbon&, casgrid* g) { return g->getcellattr(2) == "1"; }},
        {"underline", ID_FORMAT_UNDERLINE, [](Ribbon&, casgrid* g) { return g->getcellattr(3) == "1"; }},
        {"size up", ID_FORMAT_IFSIZE,
         [](Ribbon& t, casgrid* g) {
             // Cell (2, 2) is not touched by the command and still has the default size, so the
             // check needs no fixed number.
             return std::atoi(g->getcellattr(7)) > static_cast<int>(t.cell(g, 2, 2).GetFont().GetSize());
         }},
        {"centre", ID_FORMAT_CENTERA, [](Ribbon&, casgrid* g) { return g->getcellattr(4) == "2"; }},
        {"right", ID_FORMAT_RIGHTA, [](Ribbon&, casgrid* g) { return g->getcellattr(4) == "3"; }},
        {"comma", ID_FORMAT_COMMA, [](Ribbon&, casgrid* g) { return g->getcellattr(5) == "3"; }},
        {"percent", ID_FORMAT_PERCENT, [](Ribbon&, casgrid* g) { return g->getcellattr(5) == "2"; }},
        {"currency", ID_FORMAT_CURRENCY, [](Ribbon&, casgrid* g) { return g->getcellattr(5) == "1"; }},
        {"light shade", ID_FORMAT_LSHADE,
         [](Ribbon& t, casgrid* g) {
             return t.cell(g, 1, 1).GetInterior().GetColor() == RGB(192, 192, 192);
         }},
        {"dark shade", ID_FORMAT_DSHADE,
         [](Ribbon& t, casgrid* g) {
             return t.cell(g, 1, 1).GetInterior().GetColor() == RGB(128, 128, 128);
         }},
        {"zoom in", ID_VIEW_ZOOMIN, [](Ribbon&, casgrid* g) { return g->GetZoom() > 100; }},
        {"append rows", 32820, [](Ribbon&, casgrid* g) { return g->GetRowCount() == 101; }},
        {"append columns", 32821, [](Ribbon&, casgrid* g) { return g->GetColCount() == 101; }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        casgrid* g = first();
        // Without this a format left by the row before could satisfy the next check, and the two
        // append rows count on starting from 100 to reach 101.
        g->clearall();
        g->SetValueRange(CGXRange(1, 1), "5");
        g->SetCurrentCell(1, 1);
        command(r.id);
        EXPECT_TRUE(r.check(*this, g));
        // Formats change only the display: under currency or percent the stored text is still "5".
        EXPECT_EQ(g->GetValueRowCol(1, 1), CString("5")) << "the value stays";
    }
    // Clear Format drops the look and keeps the values.
    casgrid* g = first();
    // The last clearall() left the cell plain, so bold is set first to give Clear Format something
    // to take away.
    command(ID_FORMAT_BOLD);
    command(ID_EDIT_CLFORMAT);
    EXPECT_EQ(g->getcellattr(1), CString("0"));
    EXPECT_EQ(g->GetValueRowCol(1, 1), CString("5"));
}

TEST_F(Ribbon, CopyGivesValuesAndCopyFormulaFormulas) {
    casgrid* a = first();
    a->SetExpressionRowCol(1, 1, "=1+1");
    struct row {
        UINT copy;
        const char* pasted;
    };
    // The same cell is copied twice: Copy hands over the result 2, Copy Formula the text "=1+1".
    for (const row& r : {row{ID_EDIT_COPY, "2"}, row{ID_EDIT_COPYFORMULA, "=1+1"}}) {
        SCOPED_TRACE(r.copy);
        // The second pass needs this, since the first one left its new sheet on top.
        a->makeontop();
        // With no range selected, the copy takes just the current cell.
        a->SetSelection(nullptr);
        a->SetCurrentCell(1, 1);
        command(r.copy);
        // A new sheet for every pass, so the second paste cannot be mistaken for the first.
        ASSERT_EQ(view->newsheet(), 0);
        casgrid* b = view->activegrid();
        ASSERT_NE(b, a);
        b->SetSelection(nullptr);
        b->SetCurrentCell(2, 2);
        command(ID_EDIT_PASTE);
        EXPECT_EQ(b->GetValueRowCol(2, 2), CString(r.pasted));
    }
}

TEST_F(Ribbon, ClearAllAsksForAModifiedSheet) {
    casgrid* g = first();
    g->SetValueRange(CGXRange(3, 3), "x");
    // The question depends on this flag, so it is set explicitly.
    g->SetModifiedFlag(TRUE);
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Save changes made to this file", mxtest::answer(IDCANCEL)}});
        command(ID_EDIT_CLEAR_ALL);
    }
    EXPECT_EQ(g->GetValueRowCol(3, 3), CString("x"));
    // A size other than the default shows that clearing also resets the row count, from 120 back
    // to 100.
    g->SetRowCount(120);
    {
        // No discards the changes and goes on with the clearing, whereas Cancel above stopped it.
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Save changes made to this file", mxtest::answer(IDNO)}});
        command(ID_EDIT_CLEAR_ALL);
    }
    EXPECT_EQ(g->GetValueRowCol(3, 3), CString(""));
    EXPECT_EQ(g->GetRowCount(), 100u);
    EXPECT_EQ(g->modified, 0);
}

TEST_F(Ribbon, ColourDialogsColourTheSelection) {
    casgrid* g = first();
    g->SetCurrentCell(2, 2);
    mx::modal_reply red = mxtest::answer(IDOK);
    red.colour = RGB(255, 0, 0);
    mx::modal_reply blue = mxtest::answer(IDOK);
    blue.colour = RGB(0, 0, 255);
    {
        // Replies are used in order, red for the text and blue for the fill; two different colours
        // would reveal a mix-up.
        mxtest::responder r(
            {{mx::modal_kind::color_dialog, "", "", red}, {mx::modal_kind::color_dialog, "", "", blue}});
        command(ID_FORMAT_FCOLOR);
        command(ID_FORMAT_FILLCOLOR);
    }
    EXPECT_EQ(cell(g, 2, 2).GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(cell(g, 2, 2).GetInterior().GetColor(), RGB(0, 0, 255));
    // Cancelled: nothing changes.
    {
        mxtest::responder r({{mx::modal_kind::color_dialog, "", "", mxtest::answer(IDCANCEL)}});
        command(ID_FORMAT_FCOLOR);
    }
    EXPECT_EQ(cell(g, 2, 2).GetTextColor(), RGB(255, 0, 0));
}

TEST_F(Ribbon, SizeBoxTakesNumbersAndFallsBackToEight) {
    auto* box = dynamic_cast<CMFCRibbonComboBox*>(frame->findelement(IDC_FSIZE, -1));
    ASSERT_NE(box, nullptr);
    casgrid* g = first();
    g->SetCurrentCell(1, 1);
    // This only changes the text in the box. The cell follows when the command is sent, and 12.5
    // comes out as 12.
    box->SetEditText("12.5");
    command(IDC_FSIZE);
    EXPECT_EQ(g->getcellattr(7), CString("12"));
    // The text starts with a digit, so this also shows that the whole entry must be a number and
    // not just its beginning.
    box->SetEditText("1a");
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "This is not a valid number", mxtest::answer(IDOK)}});
        command(IDC_FSIZE);
    }
    EXPECT_EQ(box->GetEditText(), CString("8"));
    // The cell had 12 before, so the 8 is applied to it and not merely shown in the box.
    EXPECT_EQ(g->getcellattr(7), CString("8"));
}

TEST_F(Ribbon, StatesFollowTheOnTopSheet) {
    casgrid* g = first();
    g->SetCurrentCell(1, 1);
    command(ID_FORMAT_BOLD);
    command(ID_FORMAT_COMMA);
    struct row {
        UINT id;
        BOOL enabled;
        int check;  // -1: not set
    };
    // Bold and comma were set above and expect 1; the other number formats expect 0, as a cell has
    // only one of them. Plain actions expect -1 because they have no check mark.
    const row withsheet[] = {
        {ID_FILE_SAVE, TRUE, -1},      {ID_FORMAT_BOLD, TRUE, 1},
        {ID_FORMAT_ITALICS, TRUE, 0},  {ID_FORMAT_COMMA, TRUE, 1},
        {ID_FORMAT_CURRENCY, TRUE, 0}, {ID_FORMAT_PERCENT, TRUE, 0},
        {ID_FORMAT_DEFAULT, TRUE, 0},  {ID_FORMAT_IDECIMAL, TRUE, -1},
        {IDC_SAVESTYLE, TRUE, -1},     {ID_AWS_CURRENT, TRUE, 1},
        {ID_AWS_BLANK, TRUE, 0},       {ID_PLANMODE, FALSE, -1},
        {ID_EXCHANGE, FALSE, -1},      {32870, TRUE, -1},
        {ID_CHART_INSERT, TRUE, -1},   {ID_EDIT_MULDEL, TRUE, -1},
    };
    for (const row& r : withsheet) {
        SCOPED_TRACE(r.id);
        const CCmdUI ui = update(r.id);
        EXPECT_EQ(ui.m_enabled, r.enabled);
        EXPECT_EQ(ui.m_check, r.check);
    }
    // A "Dollars" cell checks Currency; decimals need places; Save Style a
    // single cell.
    command(ID_FORMAT_CURRENCY);
    EXPECT_EQ(update(ID_FORMAT_CURRENCY).m_check, 1);
    EXPECT_EQ(update(ID_FORMAT_COMMA).m_check, 0);
    command(ID_FORMAT_DEFAULT);
    EXPECT_FALSE(update(ID_FORMAT_IDECIMAL).m_enabled);
    g->SelectRange(CGXRange(1, 1, 2, 2));
    EXPECT_FALSE(update(IDC_SAVESTYLE).m_enabled);

    // No sheet on top: the group is disabled, the check marks are left.
    while (!grids().empty())
        if (view->dlg.deleteontop() != 0) break;
    ASSERT_TRUE(grids().empty());
    // The casts give the list a single element type, which the loop needs.
    for (UINT id : {static_cast<UINT>(ID_FILE_SAVE), static_cast<UINT>(ID_FILE_PRINTBT),
                    static_cast<UINT>(ID_VIEW_ZOOMIN), static_cast<UINT>(IDC_STYLENAME)}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(update(id).m_enabled);
    }
    const CCmdUI bold = update(ID_FORMAT_BOLD);
    EXPECT_FALSE(bold.m_enabled);
    // -1 and not 0: without a sheet the handler leaves the check mark unset.
    EXPECT_EQ(bold.m_check, -1);
    EXPECT_FALSE(update(ID_EDIT_MULDEL).m_enabled);
    EXPECT_TRUE(update(32870).m_enabled);
}

TEST_F(Ribbon, FormattedSheetLooksRight) {
    casgrid* g = first();
    g->SetValueRange(CGXRange(1, 1), "1234.5");
    g->SetValueRange(CGXRange(2, 1), "Total");
    g->SelectRange(CGXRange(1, 1, 2, 1));
    command(ID_FORMAT_BOLD);
    command(ID_FORMAT_LSHADE);
    command(ID_FORMAT_COMMA);
    // The selection and the current cell move away from the formatted cells, so that no highlight
    // covers the shade sampled below.
    g->SetSelection(nullptr);
    g->SetCurrentCell(4, 4);
    mxtest::pump();
    wstest::shot(view->GetParentFrame()->m_hWnd, "worksheet_formatted");
    // The shaded cells show the shade on screen.
    CRect rc;
    ASSERT_TRUE(g->GetCellRect(1, 1, &rc));
    // The sample lies two pixels in from the left and three up from the bottom, off the cell's
    // border lines.
    const COLORREF px = mxtest::grab(g->m_hWnd).at(rc.left + 2, rc.bottom - 3);
    EXPECT_EQ(px, RGB(192, 192, 192));
}

TEST_F(Ribbon, FileDialogsOpenSaveAndExport) {
    const std::string dir = glob.tmpdir;
    std::snprintf(glob.userdir, cglob::kfolder, "%s", dir.c_str());
    std::snprintf(glob.workdir, cglob::kfolder, "%s", dir.c_str());
    casgrid* g = first();
    g->SetValueRange(CGXRange(1, 1), "alpha");
    const std::string saved = dir + "/one.aws", again = dir + "/two.aws";
    // Save and Save As both ask where, even with a file path.
    {
        // Two replies for two commands: the path given to the first must not spare the second its
        // dialog.
        mxtest::responder r({{mx::modal_kind::file_dialog, "", "", file(saved)},
                             {mx::modal_kind::file_dialog, "", "", file(again)}});
        command(ID_FILE_SAVE);
        command(ID_FILE_SAVE_AS);
    }
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(std::filesystem::exists(again));
    // Open: a new tab with the file.
    {
        mxtest::responder r({{mx::modal_kind::file_dialog, "", "", file(saved)}});
        command(ID_FILE_OPEN);
    }
    ASSERT_EQ(grids().size(), 2u);
    EXPECT_EQ(tab().getcount(), 2);
    EXPECT_EQ(grids()[1]->GetValueRowCol(1, 1), CString("alpha"));
    EXPECT_EQ(grids()[1]->ontop, 1);
    // Save as Text with the second choice (tabs); Save as Excel.
    // The text file keeps the dialog's default name in the user folder.
    const std::string text = dir + "/Text1.txt", book = dir + "/b.xlsx";
    {
        mxtest::responder r(
            {{mx::modal_kind::file_dialog, "Save As Text", "", mxtest::run([](HWND w) {
                  // The choice buttons sit in a child window of the dialog, so each child is
                  // searched for the second one. OK is posted, not sent, so the dialog closes only
                  // after this function has returned.
                  for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
                      if (HWND b = ::GetDlgItem(c, cspfiledlg::ksecond)) ::SendMessageA(b, BM_CLICK, 0, 0);
                  ::PostMessageA(w, WM_COMMAND, IDOK, 0);
              }),
              cspfiledlg::IDD},
             {mx::modal_kind::file_dialog, "Export to Excel", "", file(book), cspfiledlg::IDD}});
        command(ID_FILE_SAVETEXT);
        command(ID_FILE_EXCEL);
    }
    ASSERT_TRUE(std::filesystem::exists(text));
    std::FILE* f = std::fopen(text.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[64] = "";
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    // Five letters and the separator make six characters; the tab is there only if the second
    // choice was taken.
    EXPECT_EQ(std::string(line).substr(0, 6), "alpha\t");
    EXPECT_TRUE(std::filesystem::exists(book));
    // The folders are global and would otherwise carry over into the next test.
    glob.userdir[0] = 0;
    glob.workdir[0] = 0;
}

TEST_F(Ribbon, InsertChartChartsTheSelectionAsWorksheetData) {
    wstest::viewer v;
    svcviewer* old = &svc::viewer();
    svc::install(&v);
    casgrid* g = first();
    g->SelectRange(CGXRange(1, 1, 2, 2));
    command(ID_CHART_INSERT);
    ASSERT_FALSE(v.calls.empty());
    EXPECT_EQ(v.calls.back().grid, static_cast<CGXGridCore*>(g));
    EXPECT_EQ(v.calls.back().awsdata, 1);
    EXPECT_EQ(v.calls.back().sheet, nullptr);
    if (CWnd* dlg = theapp.getchartexdlg()) dlg->DestroyWindow();
    // v ends with this test, so the service must not keep pointing to it.
    svc::install(old == &v ? nullptr : old);
}

TEST_F(Ribbon, MultipleSheetsDeletesExactlyTheChosenSheets) {
    view->setsheetsperpage(4);
    casgrid* a = first();
    casgrid* b = newgrid();
    casgrid* c = newgrid();
    ASSERT_TRUE(b && c);
    ASSERT_EQ(tab().getcount(), 1) << "one page holds the three";
    // Tickets are read while the sheets exist, because the pointers are of no use after the
    // deletion.
    const long tb = b->ticket(), tc = c->ticket();
    // The second sheet of the page goes, not the page's first one.
    char choice[200];
    // An entry is the tab's name, "~" and the sheet's ticket; "|" separates entries. All three
    // sheets share the tab, so only the ticket tells them apart.
    std::snprintf(choice, sizeof choice, "WS-Sheet0~%ld", tb);
    EXPECT_EQ(view->deletelisted(choice), 1);
    std::vector<casgrid*> left = grids();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], a);
    EXPECT_EQ(left[1], c);
    // A gone sheet is passed over; two entries of one tab delete two.
    std::snprintf(choice, sizeof choice, "WS-Sheet0~%ld|WS-Sheet0~%ld|WS-Sheet0~%ld", tb, tc,
                  static_cast<long>(a->ticket()));
    // Three entries, but tb is already gone, so the count is 2.
    EXPECT_EQ(view->deletelisted(choice), 2);
    EXPECT_TRUE(grids().empty());
    // Entries without a usable ticket count as nothing.
    EXPECT_EQ(view->deletelisted("x~abc|~|WS~0"), 0);
}

}  // namespace
}  // namespace wintest
