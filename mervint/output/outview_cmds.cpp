// coutview: the command table of the "Output View " ribbon category (each
// command's handler and the rule that enables it), the commands that act on
// the sheet in front (zoom, find, sorts, current sheet, several deletions,
// 3D, chart editor, series, Insert Chart) and the focus handler; the items
// of the chart menus are outview_chart.cpp's.
#include <cstdio>
#include <cstring>

#include "app/cwinappex.h"
#include "chart/view/tchtchart.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/svc/svcviewer.h"
#include "core/vu/cvu.h"
#include "mfc/base/cmdids.h"
#include "mfc/frame/cmdui.h"
#include "mfc/wnd/cursor.h"
#include "output/cosmultidlg.h"
#include "output/mdlg.h"
#include "output/outdvgrid.h"
#include "output/outv.h"
#include "output/outview.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"

namespace {

// When a command is enabled, from the sheet in front ("grid", "chart" and
// "news" mean that group is on top and answers canprint non-zero).
enum class rule {
    grid,          // grid
    gridnews,      // grid or news
    gridchart,     // grid or chart
    anyprint,      // grid, chart or news
    companyindex,  // a "Company Sheet" or "Index Sheet" on top (canprint not asked)
    zoom,          // a sheet on top that answers "canzoom" with 0
    chart,         // chart
    chartontop,    // a "Chart" on top (canprint not asked)
    notes,         // grid, and a "Company Sheet" or "Index Sheet"
    splitsheet,    // a company, index or aggregate sheet on top with canprint 1
    rename,        // a sheet on top and at least one tab
    deltab,        // a selected tab whose page holds a sheet
    threed,        // chart, checked while it shows 3D; else disabled, check kept
    curstatus,     // Set Current Sheet's own rule
    never,         // disabled while the output view is active
    always,
};

using runfn = void (*)(coutview&);

struct cmdrow {
    UINT id;
    runfn run;  // null: the view has no handler (the application's, or none)
    rule enabled;
};

// A grid operation on the on-top grid sheet, only when grid available.
template <int (coutdvgrid::*op)() noexcept>
void gridop(coutview& v) {
    if (coutdvgrid* g = v.availablegrid()) (g->*op)();
}
template <int (coutdvgrid::*op)(int) noexcept, int arg>
void gridop1(coutview& v) {
    if (coutdvgrid* g = v.availablegrid()) (g->*op)(arg);
}
// An operation of the on-top sheet, whatever its kind.
template <int (coutv::*op)() noexcept>
void ontopop(coutview& v) {
    if (coutv* s = v.getontop()) (s->*op)();
}

int iskind(const coutv* s, const char* kind) { return s && std::strcmp(s->name(), kind) == 0; }
int iscompanyindex(const coutv* s) { return iskind(s, "Company Sheet") || iskind(s, "Index Sheet"); }

const cmdrow kcommands[] = {
    // File.
    {ID_FILE_EXCEL, [](coutview& v) { v.saveasexcel(); }, rule::grid},
    {ID_FILE_SAVETEXT, [](coutview& v) { v.saveastext(); }, rule::gridnews},
    {ID_FILE_SET, [](coutview& v) { v.saveuserset(); }, rule::companyindex},
    {ID_FILE_PRINTBT, [](coutview& v) { v.print(); }, rule::anyprint},
    {ID_FILE_PRINT_PREVIEW, [](coutview& v) { v.printpreview(); }, rule::anyprint},
    {ID_FILE_PAGE_SETUP, [](coutview& v) { v.pagesetup(); }, rule::gridchart},
    // The framework's print job without the dialog.
    {ID_FILE_PRINT_DIRECT,
     [](coutview& v) {
         CPrintInfo info;
         info.m_bDirect = TRUE;
         v.RunPrintJob(info);
     },
     rule::gridchart},
    {32937, nullptr, rule::gridchart},
    {ID_FILE_PRINT_SETUP, nullptr, rule::grid},
    // Edit.
    {ID_EDIT_CLEARALL,
     [](coutview& v) {
         if (coutdvgrid* g = v.availablegrid()) g->clearshown();
     },
     rule::grid},
    {ID_EDIT_COPY,
     [](coutview& v) {
         if (coutv* s = v.gettextverbsheet()) s->copy();
     },
     rule::grid},
    {ID_DELCLEAROPTIONS, nullptr, rule::gridchart},
    {ID_EDIT_DELCOLS, &gridop<&coutdvgrid::deletecols>, rule::grid},
    {ID_EDIT_DELROWS, &gridop<&coutdvgrid::deleterows>, rule::grid},
    // Sort.
    {ID_TOOLS_SORTRADV, &gridop<&coutdvgrid::sortrowsmulti>, rule::grid},
    {ID_TOOLS_SORTRASC, &gridop1<&coutdvgrid::sortrows, 0>, rule::grid},
    {ID_TOOLS_SORTRDSC, &gridop1<&coutdvgrid::sortrows, 1>, rule::grid},
    {ID_TOOLS_SORTCADV, &gridop<&coutdvgrid::sortcolsmulti>, rule::grid},
    {ID_TOOLS_SORTCASC, &gridop1<&coutdvgrid::sortcols, 0>, rule::grid},
    {ID_TOOLS_SORTCDSC, &gridop1<&coutdvgrid::sortcols, 1>, rule::grid},
    {ID_TOOLS_ROW_SORTOPTN, [](coutview& v) { v.rowsorting(); }, rule::gridnews},
    {ID_TOOLS_COL_SORTOPTN, [](coutview& v) { v.colsorting(); }, rule::gridnews},
    {ID_VIEW_FIND,
     [](coutview& v) {
         if (coutdvgrid* g = v.availablegrid()) g->showfind();
     },
     rule::gridnews},
    {ID_SHEETSTATUS, nullptr, rule::gridnews},
    {ID_MAILINGLABELS,
     [](coutview& v) {
         if (coutv* g = v.getgridsheet()) g->labels();
     },
     rule::grid},
    // Sheet.
    {ID_EDIT_DELTAB, [](coutview& v) { v.deletesheet(); }, rule::deltab},
    {ID_EDIT_MULDEL, [](coutview& v) { v.deletemultiple(); }, rule::deltab},
    {32898, nullptr, rule::deltab},
    {32884, nullptr, rule::deltab},
    {ID_CHANGENAME, [](coutview& v) { v.dlg.renametab(); }, rule::rename},
    {ID_TOOLS_CURSTATUS, [](coutview& v) { v.setcurrent(); }, rule::curstatus},
    // No sheet class keeps notes; the split commands do nothing.
    {ID_CREATENOTES,
     [](coutview& v) {
         coutv* s = v.getgridsheet();
         if (!s) s = v.gettextsheet();
         if (!s) s = v.gettranscriptsheet();
         if (!s) s = v.getratingssheet();
         if (s) s->notes();
     },
     rule::notes},
    {ID_SPLITSHEET, nullptr, rule::splitsheet},
    {ID_SPLITSET, nullptr, rule::companyindex},
    // View.
    {ID_VIEW_ZOOMIN, &ontopop<&coutv::zoomin>, rule::zoom},
    {ID_VIEW_ZOOMOUT, &ontopop<&coutv::zoomout>, rule::zoom},
    {ID_VIEW_ZOOMNO, &ontopop<&coutv::zoomnormal>, rule::zoom},
    // Chart ("Bar" under "Change Type" shares the 3D command).
    {ID_CHART_INSERT, [](coutview& v) { v.insertchart(); }, rule::gridchart},
    {ID_CHART_3D,
     [](coutview& v) {
         if (coutv* c = v.getchartsheet()) c->view3d();
     },
     rule::threed},
    {ID_CHART_EDITOR,
     [](coutview& v) {
         if (coutv* c = v.getchartsheet()) c->charteditor(0);
     },
     rule::chart},
    {ID_CHART_DELSERIES,
     [](coutview& v) {
         if (v.chartavailable(nullptr)) svc::viewer().seriesdialog(1, -1, &v);
     },
     rule::chart},
    {ID_CHART_TYPE, nullptr, rule::chartontop},
    {ID_CHART_LEGEND, nullptr, rule::chartontop},
    {ID_CHART_GLINE, nullptr, rule::chartontop},
    {ID_CHART_SPLOT, nullptr, rule::chartontop},
    {ID_CHART_EPLOT, nullptr, rule::chartontop},
    {ID_CHART_MARKS, nullptr, rule::chartontop},
    {ID_CHART_AXISLBL, nullptr, rule::chartontop},
    {ID_CHART_BG, nullptr, rule::chartontop},
    // The application's commands while the output view is active.
    {ID_CURRENCY, nullptr, rule::never},
    {ID_EXCHANGE, nullptr, rule::never},
    {ID_REPOBS, nullptr, rule::never},
    {ID_ANNUALISE, nullptr, rule::never},
    {ID_RELOAD, nullptr, rule::never},
    {ID_CLRREPCACHE, nullptr, rule::never},
    {ID_FILE_NEW, nullptr, rule::never},
    {ID_PLANMODE, nullptr, rule::always},
    {ID_NEWOUTPUTS, nullptr, rule::always},
};

const cmdrow* findrow(UINT id) {
    for (const cmdrow& r : kcommands)
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace

coutdvgrid* coutview::availablegrid() const {
    cvu::cv* unit = nullptr;
    if (!gridavailable(&unit)) return nullptr;
    return dynamic_cast<coutdvgrid*>(coutv::of(unit));
}

// ---- routing ------------------------------------------------------------------------------

BOOL coutview::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    const cmdrow* row = findrow(id);
    if (row && code == static_cast<int>(CN_UPDATE_COMMAND_UI) && extra) {
        CCmdUI* ui = static_cast<CCmdUI*>(extra);
        coutv* top = getontop();
        const int grid = gridavailable(nullptr) != 0, chart = chartavailable(nullptr) != 0;
        const int news = newsavailable(nullptr) != 0;
        int on = 0;
        switch (row->enabled) {
        case rule::grid: on = grid; break;
        case rule::gridnews: on = grid || news; break;
        case rule::gridchart: on = grid || chart; break;
        case rule::anyprint: on = grid || chart || news; break;
        case rule::companyindex: on = iscompanyindex(top); break;
        case rule::zoom: on = top && top->canzoom() == 0; break;
        case rule::chart: on = chart; break;
        case rule::chartontop: on = getchartsheet() != nullptr; break;
        case rule::notes: on = grid && iscompanyindex(top); break;
        case rule::splitsheet:
            on = top &&
                 (iscompanyindex(top) || iskind(top, "Aggregates Sheet") ||
                  iskind(top, "Aggregate Indicator Sheet")) &&
                 top->canprint() == 1;
            break;
        case rule::rename: on = top && dlg.tab.GetSafeHwnd() && dlg.tab.getcount() >= 1; break;
        case rule::deltab: {
            const int cur = dlg.tab.GetSafeHwnd() ? dlg.tab.GetCurSel() : -1;
            const cmdlg* page = cur >= 0 ? dlg.pageof(cur) : nullptr;
            on = page && page->sheetcount >= 1;
            break;
        }
        case rule::threed:
            if (!chart) break;
            on = 1;
            if (CTCHTChart* c = frontchart())
                ui->SetCheck(c->chart().aspect().view3D() ? 1 : 0);
            else
                ui->SetCheck(0);
            break;
        case rule::curstatus:
            // Chart available: disabled with the check left as it was.
            if (chart) break;
            if (!top || !dlg.tab.GetSafeHwnd() || dlg.tab.getcount() <= 0) {
                ui->SetCheck(0);
                break;
            }
            on = 1;
            ui->SetCheck(top->status == TB_CURNT ? 1 : 0);
            break;
        case rule::never: break;
        case rule::always: on = 1; break;
        }
        ui->Enable(on ? TRUE : FALSE);
        return TRUE;
    }
    if (row && code == CN_COMMAND && row->run) {
        if (info) {
            static_cast<AFX_CMDHANDLERINFO*>(info)->pTarget = this;
            return TRUE;
        }
        row->run(*this);
        return TRUE;
    }
    if (!row && ischartmenu(id)) {
        if (code == static_cast<int>(CN_UPDATE_COMMAND_UI) && extra)
            return updatechartmenu(id, static_cast<CCmdUI*>(extra)) == 0 ? TRUE : FALSE;
        if (code == CN_COMMAND) {
            if (info) {
                static_cast<AFX_CMDHANDLERINFO*>(info)->pTarget = this;
                return TRUE;
            }
            runchartmenu(id);
            return TRUE;
        }
    }
    return CView::OnCmdMsg(id, code, extra, info);
}

BOOL coutview::runcommand(UINT id) {
    const cmdrow* row = findrow(id);
    if (!row && ischartmenu(id)) {
        runchartmenu(id);
        return TRUE;
    }
    if (!row || !row->run) return FALSE;
    row->run(*this);
    return TRUE;
}

// ---- the commands -------------------------------------------------------------------------

void coutview::setcurrent() {
    if (!dlg.GetSafeHwnd()) return;
    dlg.markcurrent();
    cvu::cv* unit = nullptr;
    if (!gridavailable(&unit)) return;
    coutv* sheet = coutv::of(unit);
    char path[coutv::kpath] = {};
    if (!sheet || sheet->getrcspath(path, sizeof path) != 0) return;
    char name[kname];
    dataname(name, sizeof name, path);
    static char cmd[kcommand];
    std::snprintf(cmd, sizeof cmd, "MakeCurrentSheet -rcsname{%s}", name);
    coutputdlg::sendcmd(cmd, glob.planmode);
}

void coutview::rowsorting() {
    if (rowsort) {
        rowsort = 0;
        runcommand(ID_TOOLS_SORTRASC);
    } else {
        rowsort = 1;
        runcommand(ID_TOOLS_SORTRDSC);
    }
}

void coutview::colsorting() {
    if (colsort) {
        colsort = 0;
        runcommand(ID_TOOLS_SORTCASC);
    } else {
        colsort = 1;
        runcommand(ID_TOOLS_SORTCDSC);
    }
}

void coutview::deletemultiple() {
    cosmultidlg multi("Delete Multiple Sheet", "", nullptr, 1);
    if (multi.DoModal() != IDOK) return;
    CWaitCursor wait;
    static char list[kcommand];
    multi.getlist(list, sizeof list);
    if (list[0]) deletelisted(list);
}

int coutview::deletelisted(const char* list) {
    if (!list) return 0;
    constexpr int kitem = 200;  // an item: at most 199 characters
    char item[kitem] = {};
    int len = 0, collecting = 0, deleted = 0;
    for (const char* p = list;; ++p) {
        if (*p == '~') {
            len = 0;
            item[0] = 0;
            collecting = 1;
        } else if (*p == '|' || *p == 0) {
            collecting = 0;
            if (len > 0) {
                // The leading digits name a sheet by its ticket, 0 included
                // (the first unit of a run has it); only the ticket of a live
                // sheet counts, and the text never becomes an address.
                long long number = 0;
                int digits = 0;
                for (const char* d = item; tu::isdigit(*d) && number < 0x7fffffffLL; ++d, ++digits)
                    number = number * 10 + (*d - '0');
                coutv* sheet = nullptr;
                cvu::cudlr walk(cvu::koutputlist);
                for (std::intptr_t it = walk.down(cvu::cudlr::end); digits && walk.isvalid(it) && !sheet;
                     it = walk.right(it))
                    if (cvu::tocv(it)->ticket() == number) sheet = coutv::of(cvu::tocv(it));
                if (sheet) {
                    dlg.tab.selectitem(sheet->tabno);
                    if (dlg.deleteontop() == 0) ++deleted;
                } else if (digits) {
                    dlog("coutview::deletelisted: %lld is no output sheet; passed over", number);
                }
            }
            if (*p == 0) break;
        } else if (collecting && len < kitem - 1) {
            item[len++] = *p;
            item[len] = 0;
        }
    }
    return deleted;
}

void coutview::insertchart() {
    CWnd* chartdlg = theapp.getchartexdlg();
    if (!chartdlg) return;
    svcviewer& viewer = svc::viewer();
    if (coutdvgrid* g = availablegrid()) {
        viewer.showchart(chartdlg);
        viewer.chartfromsel(chartdlg, g, 0, g->path);
    } else {
        viewer.showchart(chartdlg);
        viewer.importoutchart(chartdlg);
    }
}

void coutview::OnSetFocus(CWnd* old) {
    cmfcribbonbar* bar = theapp.getribbon();
    if (bar && !bar->IsMinimized() && !glob.ribbonsuppress)
        bar->SetActiveCategory(bar->GetCategory(glob.ribboncategory.output));
    glob.ribbonsuppress = 0;
    CView::OnSetFocus(old);
}
