// casview: the command table of the "Work Sheet" ribbon category (each
// command's handler and the rule that enables and checks its element) and
// the commands that do more than call one grid operation: the file
// dialogs, Clear All, the colour, font and size commands, Insert Chart and
// the deletion of several sheets.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/svc/svcviewer.h"
#include "core/vu/cvu.h"
#include "frame/cfiledialog.h"
#include "shared/cwcw.h"
#include "streams/cfh.h"
#include "streams/oflags.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/base/cmdids.h"
#include "mfc/frame/cmdui.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/cursor.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"
#include "worksheet/awsmdlg.h"
#include "worksheet/awsmultidlg.h"

namespace {

// When a command's element is enabled (and what checks it).
enum class rule {
    ontop,   // an on-top sheet
    font,    // on-top sheet; checked when getcellattr(arg) is "1"
    align,   // on-top sheet; checked when getcellattr(4) is arg
    format,  // on-top sheet; checked when getcellattr(5) is arg
    places,  // getcellattr(9) is "1"
    single,  // getcellattr(8) is "1"
    undo,    // the grid kit's undo state
    redo,    // the grid kit's redo state
    cut,     // the grid kit can cut
    copy,    // the grid kit can copy
    paste,   // the grid kit can paste
    chart,   // on-top sheet and the chart feature
    rename,  // a sheet on top and at least one tab
    mark,    // as rename; checked when the on-top sheet's tab state is arg
    deltab,  // a selected tab whose page holds a sheet
    never,   // disabled while this view is active
    always,
};

using runfn = void (*)(casview&, int arg);

struct cmdrow {
    UINT id;
    runfn run;  // null: the view has no handler
    rule enabled;
    int arg;
};

template <int (casgrid::*op)()>
void gridop(casview& v, int) {
    if (casgrid* g = v.activegrid()) (g->*op)();
}
template <int (casgrid::*op)(int)>
void gridop1(casview& v, int arg) {
    if (casgrid* g = v.activegrid()) (g->*op)(arg);
}
void sortop(casview& v, int arg) {
    if (casgrid* g = v.activegrid()) g->sortsel(arg / 10, arg % 10);
}
void styletext(casview& v, int arg) {
    static const char* const ktexts[] = {"chagn: 1", "chagn: 2", "chagn: 3", "cfrmt: 1",
                                         "cfrmt: 2", "cfrmt: 3", "cfrmt: 4"};
    if (casgrid* g = v.activegrid()) g->applystyletext(ktexts[arg]);
}
void voidop(casview& v, void (casgrid::*op)()) {
    if (casgrid* g = v.activegrid()) (g->*op)();
}

const cmdrow kcommands[] = {
    // File.
    {ID_FILE_NEW, [](casview& v, int) { v.newsheet(); }, rule::always, 0},
    {ID_FILE_OPEN, [](casview& v, int) { v.opensheet(); }, rule::always, 0},
    {ID_FILE_SAVE, [](casview& v, int) { v.savesheet(); }, rule::ontop, 0},
    // Save As saves as Save does: the dialog, then the file.
    {ID_FILE_SAVE_AS, [](casview& v, int) { v.savesheet(); }, rule::ontop, 0},
    {ID_FILE_EXCEL, [](casview& v, int) { v.saveasexcel(); }, rule::ontop, 0},
    {ID_FILE_SAVETEXT, [](casview& v, int) { v.saveastext(); }, rule::ontop, 0},
    {ID_FILE_PRINTBT, [](casview& v, int) { v.printsheet(); }, rule::ontop, 0},
    {ID_FILE_PRINT_DIRECT,
     [](casview& v, int) {
         if (!v.activegrid()) return;
         CPrintInfo info;
         info.m_bDirect = TRUE;
         v.RunPrintJob(info);
     },
     rule::ontop, 0},
    {ID_FILE_PAGE_SETUP, [](casview& v, int) { v.pagesetup(); }, rule::ontop, 0},
    {ID_FILE_PRINT_PREVIEW, [](casview& v, int) { v.printpreview(); }, rule::ontop, 0},
    {ID_FILE_PRINT_SETUP, nullptr, rule::ontop, 0},
    // Edit.
    {ID_EDIT_UNDO,
     [](casview& v, int) {
         casgrid* g = v.activegrid();
         if (!g) return;
         // An entry still being typed is taken back first: the cell keeps
         // its value.
         if (g->IsEditing())
             g->TransferCurrentCell(FALSE);
         else
             g->Undo();
     },
     rule::undo, 0},
    {ID_EDIT_REDO,
     [](casview& v, int) {
         if (casgrid* g = v.activegrid()) g->Redo();
     },
     rule::redo, 0},
    {ID_EDIT_CUT,
     [](casview& v, int) {
         if (casgrid* g = v.activegrid()) g->Cut();
     },
     rule::cut, 0},
    {ID_EDIT_COPY, &gridop1<&casgrid::copyas>, rule::copy, 1},
    {ID_EDIT_PASTE, &gridop1<&casgrid::pasteas>, rule::paste, 0},
    {ID_EDIT_COPYFORMULA, &gridop1<&casgrid::copyas>, rule::copy, 2},
    {ID_EDIT_CPFORMAT, &gridop1<&casgrid::copyas>, rule::ontop, 3},
    {ID_EDIT_PAFORMAT, &gridop1<&casgrid::pasteas>, rule::ontop, 3},
    {ID_EDIT_CLEAR_ALL, [](casview& v, int) { v.clearallsheet(); }, rule::ontop, 0},
    {ID_EDIT_CLEARALL, nullptr, rule::ontop, 0},
    {ID_EDIT_CLEAR_CELLS, &gridop<&casgrid::clearcells>, rule::ontop, 0},
    {ID_EDIT_CLFORMAT,
     [](casview& v, int) {
         casgrid* g = v.activegrid();
         if (!g) return;
         // The standard look without its value: values stay.
         CGXStyle style = g->StandardStyle();
         style.SetIncludeValue(FALSE);
         g->changestyle(style);
     },
     rule::ontop, 0},
    {ID_EDIT_DELROWS, &gridop<&casgrid::deleterows>, rule::ontop, 0},
    {ID_EDIT_DELCOLS, &gridop<&casgrid::deletecols>, rule::ontop, 0},
    {ID_EDIT_DELTAB,
     [](casview& v, int) {
         if (v.dlg.GetSafeHwnd()) v.dlg.deleteontop();
     },
     rule::deltab, 0},
    {ID_EDIT_MULDEL, [](casview& v, int) { v.deletemultiple(); }, rule::deltab, 0},
    {ID_AWSDELCELL, nullptr, rule::deltab, 0},
    {32889, nullptr, rule::deltab, 0},
    {32895, nullptr, rule::deltab, 0},
    {ID_EDIT_CLEARALLCPY, nullptr, rule::ontop, 0},
    {32897, nullptr, rule::ontop, 0},
    {ID_DELCLEAROPTIONS, nullptr, rule::ontop, 0},
    {33227, nullptr, rule::ontop, 0},
    // Tools.
    {ID_TOOLS_SORTRASC, &sortop, rule::ontop, 11},
    {ID_TOOLS_SORTRDSC, &sortop, rule::ontop, 12},
    {ID_TOOLS_SORTCASC, &sortop, rule::ontop, 21},
    {ID_TOOLS_SORTCDSC, &sortop, rule::ontop, 22},
    {ID_TOOLS_SORTRADV, &gridop<&casgrid::sortrowsmulti>, rule::ontop, 0},
    {ID_TOOLS_SORTCADV, &gridop<&casgrid::sortcolsmulti>, rule::ontop, 0},
    {ID_TOOLS_SORT_ROWS, nullptr, rule::ontop, 0},
    {ID_TOOLS_COLS_SORT, nullptr, rule::ontop, 0},
    {ID_TOOLS_COL_SORTOPTN, nullptr, rule::ontop, 0},
    {ID_CHANGENAME,
     [](casview& v, int) {
         if (v.dlg.GetSafeHwnd() && v.findontop()) v.dlg.renametab();
     },
     rule::rename, 0},
    {ID_AWS_CURRENT,
     [](casview& v, int) {
         if (v.dlg.GetSafeHwnd()) v.dlg.markcurrent();
     },
     rule::mark, TB_CURNT},
    {ID_AWS_BLANK,
     [](casview& v, int) {
         if (v.dlg.GetSafeHwnd()) v.dlg.markblank();
     },
     rule::mark, TB_BLANK},
    {ID_TOOLS_FORMULAWIZ, &gridop<&casgrid::formulawizard>, rule::ontop, 0},
    // Format.
    {ID_FORMAT_BOLD, &gridop1<&casgrid::togglefont>, rule::font, 1},
    {ID_FORMAT_ITALICS, &gridop1<&casgrid::togglefont>, rule::font, 2},
    {ID_FORMAT_UNDERLINE, &gridop1<&casgrid::togglefont>, rule::font, 3},
    {ID_FORMAT_IFSIZE, &gridop1<&casgrid::stepstyle>, rule::ontop, 1},
    {ID_FORMAT_DFSIZE, &gridop1<&casgrid::stepstyle>, rule::ontop, 2},
    {ID_FORMAT_ANGLEU, &gridop1<&casgrid::stepstyle>, rule::ontop, 3},
    {ID_FORMAT_ANGLED, &gridop1<&casgrid::stepstyle>, rule::ontop, 4},
    {ID_FORMAT_IDECIMAL, &gridop1<&casgrid::stepstyle>, rule::places, 5},
    {ID_FORMAT_DDECIMAL, &gridop1<&casgrid::stepstyle>, rule::places, 6},
    // Alignments check by getcellattr(4) "1"-"3", formats by
    // getcellattr(5): "1" currency, "2" percent, "3" comma, "4" default.
    {ID_FORMAT_LEFTA, &styletext, rule::align, 0},
    {ID_FORMAT_CENTERA, &styletext, rule::align, 1},
    {ID_FORMAT_RIGHTA, &styletext, rule::align, 2},
    {ID_FORMAT_COMMA, &styletext, rule::format, 3},
    {ID_FORMAT_PERCENT, &styletext, rule::format, 4},
    {ID_FORMAT_CURRENCY, &styletext, rule::format, 5},
    {ID_FORMAT_DEFAULT, &styletext, rule::format, 6},
    {ID_FORMAT_LSHADE, [](casview& v, int) { v.applycolor("cintr: ", RGB(192, 192, 192)); }, rule::ontop, 0},
    {ID_FORMAT_DSHADE, [](casview& v, int) { v.applycolor("cintr: ", RGB(128, 128, 128)); }, rule::ontop, 0},
    {ID_FORMAT_FILLCOLOR, [](casview& v, int) { v.fillcolor(); }, rule::ontop, 0},
    {ID_FORMAT_FCOLOR, [](casview& v, int) { v.fontcolor(); }, rule::ontop, 0},
    {ID_FORMAT_CELLS, &gridop1<&casgrid::formatcells>, rule::ontop, 0},
    {ID_FORMAT_BORDER, &gridop1<&casgrid::formatcells>, rule::ontop, 2},
    {ID_FORMAT_CNDFRMT, [](casview& v, int) { voidop(v, &casgrid::condformat); }, rule::ontop, 0},
    {ID_FORMAT_WIDTH, &gridop<&casgrid::askcolwidth>, rule::ontop, 0},
    {ID_FORMAT_HEIGHT, &gridop<&casgrid::askrowheight>, rule::ontop, 0},
    {ID_INSERT_ROW, &gridop<&casgrid::insertrows>, rule::ontop, 0},
    {ID_INSERT_COL, &gridop<&casgrid::insertcols>, rule::ontop, 0},
    {ID_APPENDROWS, &gridop1<&casgrid::appendrows>, rule::ontop, 1},
    {ID_APPENDCOLS, &gridop1<&casgrid::appendcols>, rule::ontop, 1},
    {IDC_FNAME, [](casview& v, int) { v.fontname(); }, rule::ontop, 0},
    {IDC_FSIZE, [](casview& v, int) { v.fontsize(); }, rule::ontop, 0},
    {IDC_STYLENAME, [](casview& v, int) { v.applystyle(); }, rule::ontop, 0},
    {IDC_SAVESTYLE, [](casview& v, int) { v.savestyle(); }, rule::single, 0},
    // Insert and View.
    {ID_CHART_INSERT, [](casview& v, int) { v.insertchart(); }, rule::chart, 0},
    {ID_VIEW_ZOOMIN, &gridop<&casgrid::zoomin>, rule::ontop, 0},
    {ID_VIEW_ZOOMNO, &gridop<&casgrid::zoomnormal>, rule::ontop, 0},
    {ID_VIEW_ZOOMOUT, &gridop<&casgrid::zoomout>, rule::ontop, 0},
    {ID_VIEW_FIND, &gridop<&casgrid::showfind>, rule::ontop, 0},
    // The application's commands while the worksheet view is active.
    {ID_EXCHANGE, nullptr, rule::never, 0},
    {ID_ANNUALISE, nullptr, rule::never, 0},
    {ID_PLANMODE, nullptr, rule::never, 0},
    {ID_NEWOUTPUTS, nullptr, rule::always, 0},
};

const cmdrow* findrow(UINT id) {
    for (const cmdrow& r : kcommands)
        if (r.id == id) return &r;
    return nullptr;
}

const char* const kattrs[] = {"", "1", "2", "3", "4"};

// The element of id in the main frame's ribbon, as T, or null.
template <class T>
T* ribbonelement(UINT id) {
    cmainfrm* main = cmainfrm::get();
    return main ? dynamic_cast<T*>(main->findelement(id, -1)) : nullptr;
}

constexpr char kawsfilter[] = "WorkSheet files (*.aws)|*.aws|";

}  // namespace

casgrid* casview::activegrid() const {
    cvu::cv* unit = nullptr;
    if (!getactivegrid(&unit)) return nullptr;
    return dynamic_cast<casgrid*>(unit);
}

// ---- routing ------------------------------------------------------------------------------

BOOL casview::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    const cmdrow* row = findrow(id);
    if (row && code == static_cast<int>(CN_UPDATE_COMMAND_UI) && extra) {
        CCmdUI* ui = static_cast<CCmdUI*>(extra);
        casgrid* g = activegrid();
        cawsv* top = findontop();
        const bool tabs = dlg.tab.GetSafeHwnd() && dlg.tab.getcount() >= 1;
        int on = 0;
        switch (row->enabled) {
        case rule::ontop: on = g != nullptr; break;
        case rule::font:
            if (!g) break;
            on = 1;
            ui->SetCheck(g->getcellattr(row->arg) == "1" ? 1 : 0);
            break;
        case rule::align:
            if (!g) break;
            on = 1;
            ui->SetCheck(g->getcellattr(4) == kattrs[row->arg + 1] ? 1 : 0);
            break;
        case rule::format: {
            if (!g) break;
            on = 1;
            // Comma, Percent, Currency, Default: "3", "2", "1", "4".
            static const char* const kcheck[] = {"3", "2", "1", "4"};
            ui->SetCheck(g->getcellattr(5) == kcheck[row->arg - 3] ? 1 : 0);
            break;
        }
        case rule::places: on = g && g->getcellattr(9) == "1"; break;
        case rule::single: on = g && g->getcellattr(8) == "1"; break;
        case rule::undo: on = g && (g->IsEditing() || g->CanUndo()); break;
        case rule::redo: on = g && g->CanRedo(); break;
        case rule::cut: on = g && g->CanCut(); break;
        case rule::copy: on = g && g->CanCopy(); break;
        case rule::paste: on = g && g->CanPaste(); break;
        case rule::chart: on = g && cwcw::has(cwcw::kclient, "chart", "*") == 1; break;
        case rule::rename: on = top && tabs; break;
        case rule::mark:
            if (!top || !tabs) {
                ui->SetCheck(0);
                break;
            }
            on = 1;
            ui->SetCheck(top->tabstate == row->arg ? 1 : 0);
            break;
        case rule::deltab: {
            const int cur = dlg.tab.GetSafeHwnd() ? dlg.tab.GetCurSel() : -1;
            const cawsmdlg* page = cur >= 0 ? dlg.pageof(cur) : nullptr;
            on = page && page->sheetcount >= 1;
            break;
        }
        case rule::never: break;
        case rule::always: on = 1; break;
        }
        ui->Enable(on && running == 0 ? TRUE : FALSE);
        return TRUE;
    }
    if (row && code == CN_COMMAND && row->run) {
        if (info) {
            static_cast<AFX_CMDHANDLERINFO*>(info)->pTarget = this;
            return TRUE;
        }
        // One at a time: a command that comes while another pumps messages
        // (the save's progress window) is passed over.
        if (running > 0) {
            dlog("casview: command %u passed over while another command of the view runs", id);
            return TRUE;
        }
        ++running;
        row->run(*this, row->arg);
        --running;
        return TRUE;
    }
    return CView::OnCmdMsg(id, code, extra, info);
}

BOOL casview::runcommand(UINT id) {
    const cmdrow* row = findrow(id);
    if (!row || !row->run) return FALSE;
    row->run(*this, row->arg);
    return TRUE;
}

// ---- file commands -------------------------------------------------------------------------

void casview::opensheet() {
    // Worksheets are saved in the user folder: Open starts there too, and
    // takes only a file that is there.
    CFileDialog open(TRUE, ".aws", "Untitled", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     kawsfilter, this);
    open.m_ofn.lpstrInitialDir = glob.userdir;
    if (open.DoModal() != IDOK) return;
    const std::string path = open.GetPathName().GetString();
    if (path.empty()) return;
    // A file that cannot be read leaves no empty new sheet behind.
    {
        cab::cfh probe;
        if (probe.open(path.c_str(), cab::of::RDONLY | cab::of::BINARY) != 0) {
            AfxMessageBox(("Cannot open the worksheet file " + path + ".").c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        probe.close();
    }
    newsheet();
    if (casgrid* g = activegrid()) g->open(path.c_str(), 0);
}

void casview::savesheet() {
    casgrid* g = activegrid();
    if (!g) return;
    CFileDialog save(FALSE, ".aws", "Untitled", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kawsfilter, this);
    save.m_ofn.lpstrInitialDir = glob.userdir;
    if (save.DoModal() != IDOK) return;
    const std::string path = save.GetPathName().GetString();
    if (path.empty()) return;
    // The dialog may have run a while: the sheet is looked up again.
    if ((g = activegrid())) g->save(path.c_str());
}

void casview::saveasexcel() {
    if (!activegrid()) return;
    cspfiledlg file("Export to Excel", "Entire File", "Selection", FALSE, "xlsx", "Book1.xlsx",
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Excel Files (*.xlsx)|*.xlsx||", this);
    file.m_ofn.lpstrInitialDir = glob.userdir;
    if (file.DoModal() != IDOK) return;
    const std::string path = file.GetPathName().GetString();
    if (casgrid* g = activegrid()) g->savexlsx(path.c_str(), file.choice);
}

void casview::saveastext() {
    if (!activegrid()) return;
    cspfiledlg file("Save As Text", "Pipe Delimited", "Tab Delimited", FALSE, "txt", "Text1.txt",
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Text Documents (*.txt)|*.txt||", this);
    file.m_ofn.lpstrInitialDir = glob.userdir;
    if (file.DoModal() != IDOK) return;
    const std::string path = file.GetPathName().GetString();
    if (casgrid* g = activegrid()) g->savetext(path.c_str(), file.choice);
}

void casview::clearallsheet() {
    if (casgrid* g = activegrid()) g->clearsheet();
}

// ---- format commands --------------------------------------------------------------------------

void casview::applycolor(const char* key, COLORREF colour) {
    casgrid* g = activegrid();
    if (!g || !key) return;
    CGXBrush brush;
    brush.SetColor(colour);
    char text[400];
    std::snprintf(text, sizeof text, "%s'%s'", key, brush.GetDescription().GetString());
    g->applystyletext(text);
    if (g->m_hWnd) g->SetFocus();
}

void casview::fillcolor() {
    if (!activegrid()) return;
    CColorDialog colour;
    if (colour.DoModal() != IDOK) return;
    applycolor("cintr: ", colour.GetColor());
}

void casview::fontcolor() {
    if (!activegrid()) return;
    CColorDialog colour;
    if (colour.DoModal() != IDOK) return;
    casgrid* g = activegrid();
    if (!g) return;
    const COLORREF c = colour.GetColor();
    char text[64];
    std::snprintf(text, sizeof text, "ffclr: %d %d %d", GetRValue(c), GetGValue(c), GetBValue(c));
    g->applystyletext(text);
    if (g->m_hWnd) g->SetFocus();
}

void casview::fontname() {
    casgrid* g = activegrid();
    auto* box = ribbonelement<CMFCRibbonFontComboBox>(IDC_FNAME);
    if (!g || !box) return;
    const CString face = box->GetFontName(-1);
    char text[400];
    std::snprintf(text, sizeof text, "fname: '%s'", face.GetString());
    g->applystyletext(text);
}

void casview::fontsize() {
    casgrid* g = activegrid();
    auto* box = ribbonelement<CMFCRibbonComboBox>(IDC_FSIZE);
    if (!g || !box) return;
    const CString size = box->GetEditText();
    const char* p = size.GetString();
    while (*p && (tu::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) ++p;
    if (*p) {
        // Anything else than digits and points: the size becomes 8, applied
        // by the command once more (its text now passes).
        AfxMessageBox("This is not a valid number", MB_OK);
        box->SetEditText("8");
        fontsize();
        return;
    }
    char text[200];
    std::snprintf(text, sizeof text, "fsize: '%s'", size.GetString());
    g->applystyletext(text);
}

// ---- Insert Chart ------------------------------------------------------------------------------

void casview::insertchart() {
    if (cwcw::has(cwcw::kclient, "chart", "*") != 1) return;
    CWnd* chartdlg = theapp.getchartexdlg();
    casgrid* g = activegrid();
    if (!chartdlg || !g) return;
    svcviewer& viewer = svc::viewer();
    viewer.showchart(chartdlg);
    viewer.chartfromsel(chartdlg, g, 1, nullptr);
}

// ---- Multiple Sheets --------------------------------------------------------------------------

void casview::deletemultiple() {
    cawsmultidlg multi(nullptr, nullptr, 0, 1);
    if (multi.DoModal() != IDOK) return;
    CWaitCursor wait;
    deletelisted(multi.choice);
}

int casview::deletelisted(const char* choice) {
    if (!choice || !dlg.GetSafeHwnd()) return 0;
    int deleted = 0, entries = 0;
    for (const char* p = choice; *p && entries < kmaxdelete; ++entries) {
        const char* bar = std::strchr(p, '|');
        const std::string entry(p, bar ? static_cast<std::size_t>(bar - p) : std::strlen(p));
        p = bar ? bar + 1 : p + std::strlen(p);
        const std::size_t tilde = entry.find('~');
        if (tilde == std::string::npos) continue;
        // The ticket names the sheet; the text never becomes an address.
        long long ticket = 0;
        int digits = 0;
        for (std::size_t i = tilde + 1;
             i < entry.size() && tu::isdigit(static_cast<unsigned char>(entry[i])) && ticket < 0x7fffffffLL;
             ++i, ++digits)
            ticket = ticket * 10 + (entry[i] - '0');
        // Tickets count from 0: the run's first sheet has ticket 0.
        if (!digits) continue;
        cawsv* sheet = nullptr;
        cvu::cudlr walk(cvu::kworksheetlist);
        for (std::intptr_t it = walk.down(cvu::cudlr::end); walk.isvalid(it) && !sheet; it = walk.right(it))
            if (cvu::tocv(it)->ticket() == ticket) sheet = dynamic_cast<cawsv*>(cvu::tocv(it));
        if (!sheet) {
            dlog("casview::deletelisted: sheet %lld is gone; passed over", ticket);
            continue;
        }
        // Selecting the tab brings the page's first sheet on top: the
        // chosen sheet is put on top again so that it is the one deleted.
        dlg.tab.selectitem(sheet->tabindex);
        sheet->makeontop();
        if (dlg.deleteontop() == 0) ++deleted;
    }
    return deleted;
}
