// crepview: the ribbon commands of the "Report Viewer/Chart Plotter" tab,
// forwarded to the container by name or run by the view, and their update
// rules.
#include <cstdlib>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "mfc/base/cmdids.h"
#include "mfc/frame/cmdui.h"
#include "mfc/frame/ribbon.h"
#include "textutil/strings.h"
#include "viewer/repview.h"

namespace {

// The commands sent to the container by name, without arguments.
struct forward {
    UINT id;
    const char* text;
};
constexpr forward kforwards[] = {
    {ID_FILE_EXCEL, "OnFileExcel"},
    {ID_FILE_PRINTMULTIPLE, "OnFilePrintMultiple"},
    {ID_EDIT_CLEARALLCPY, "OnEditClearAllCpy"},
    {ID_EDIT_CLEARSELCPY, "OnEditClearSelCpy"},
    {ID_EDIT_DELROWS, "OnEditClearSelCpy"},
    {ID_CLEARFAVREPORT, "OnEditClearFavourite"},
    {ID_VIEW_TOGGLE, "OnViewToggle"},
    {ID_FILE_PRINT_SETUP, "OnFilePrintSetup"},
    {ID_FILE_PRINT_PREVIEW, "OnFilePrintPreview"},
    {ID_FILE_PRINTBT, "OnFilePrintBT"},
    {ID_FILE_PRINT_DIRECT, "OnFilePrintDirect"},
    {ID_FILE_EXPORT_OUTPUTSHEET, "OnFileExportOutput"},
    {ID_FILE_EXPORT_CHART_IMAGE, "OnFileExportChart"},
    {ID_EDIT_DELSELLINES, "OnEditDelSelLines"},
    {ID_EDIT_DELALLLINES, "OnEditDelAllLines"},
    {ID_EDIT_PROPERTIES, "OnEditProperties"},
    {ID_EDIT_COPY, "OnEditCopy"},
    {ID_VIEW_ZOOMIN, "OnViewZoomIn"},
    {ID_VIEW_ZOOMOUT, "OnViewZoomOut"},
    {ID_VIEW_ZOOMNO, "OnViewZoomNormal"},
    {ID_VIEW_LEGEND_RIGHT, "OnViewLegendRight"},
    {ID_VIEW_LEGEND_LEFT, "OnViewLegendLeft"},
    {ID_VIEW_LEGEND_BOTTOM, "OnViewLegendBottom"},
    {ID_VIEW_LEGEND_TOP, "OnViewLegendTop"},
    {ID_VIEW_LEGEND_NONE, "OnViewLegendNone"},
    {ID_VIEW_PAGES_SINGLE, "OnViewPageSingle"},
    {ID_VIEW_PAGES_MULTI, "OnViewPageMulti"},
    {ID_VIEW_SCROLL, "OnViewScroll"},
    {ID_VIEW_LINE, "OnViewLine"},
};

// The chart check states: the command, its state and the states it
// clears (its group).
enum group { glegend, gpage, gclick };
struct checkcmd {
    UINT id;
    int crepview::checks::*state;
    group g;
};
constexpr checkcmd kchecks[] = {
    {ID_VIEW_LEGEND_RIGHT, &crepview::checks::right, glegend},
    {ID_VIEW_LEGEND_LEFT, &crepview::checks::left, glegend},
    {ID_VIEW_LEGEND_BOTTOM, &crepview::checks::bottom, glegend},
    {ID_VIEW_LEGEND_TOP, &crepview::checks::top, glegend},
    {ID_VIEW_LEGEND_NONE, &crepview::checks::none, glegend},
    {ID_VIEW_PAGES_SINGLE, &crepview::checks::single, gpage},
    {ID_VIEW_PAGES_MULTI, &crepview::checks::multi, gpage},
    {ID_VIEW_SCROLL, &crepview::checks::scroll, gclick},
    {ID_VIEW_LINE, &crepview::checks::line, gclick},
};

// The update rules.
enum rule {
    rreport,   // enabled in a report window
    rchart,    // enabled in a chart window
    rcheck,    // a chart window, checked from its state
    rasks,     // enabled when the container answers 0 to the text
    ron,       // always enabled
    roff,      // always disabled
    rboxed,    // enabled with a container
    rwindows,  // enabled with more than one layout window
    rnothing,  // the handler changes nothing
};
struct updaterule {
    UINT id;
    rule r;
    const char* text;  // rasks: the question
};
constexpr updaterule krules[] = {
    {ID_FILE_EXCEL, rreport, nullptr},
    {ID_CLEARFAVREPORT, rreport, nullptr},
    {ID_FILE_PRINTBT, rreport, nullptr},
    {ID_VIEW_FIND, rreport, nullptr},
    {ID_REPOBS, rreport, nullptr},
    {ID_VIEW_ZOOMIN, rreport, nullptr},
    {ID_VIEW_ZOOMNO, rreport, nullptr},
    {ID_VIEW_ZOOMOUT, rreport, nullptr},
    {ID_FILE_EXPORT_OUTPUTSHEET, rchart, nullptr},
    {ID_FILE_EXPORT_CHART_IMAGE, rchart, nullptr},
    {ID_EDIT_DELSELLINES, rchart, nullptr},
    {ID_EDIT_DELALLLINES, rchart, nullptr},
    {ID_EDIT_PROPERTIES, rchart, nullptr},
    {ID_EDIT_COPY, rchart, nullptr},
    {ID_CHTDELLINE, rchart, nullptr},
    {ID_CHTLEGEND, rchart, nullptr},
    {ID_CHTPAGES, rchart, nullptr},
    {ID_CHTRCLKAXN, rchart, nullptr},
    {ID_VIEW_LEGEND_RIGHT, rcheck, nullptr},
    {ID_VIEW_LEGEND_LEFT, rcheck, nullptr},
    {ID_VIEW_LEGEND_BOTTOM, rcheck, nullptr},
    {ID_VIEW_LEGEND_TOP, rcheck, nullptr},
    {ID_VIEW_LEGEND_NONE, rcheck, nullptr},
    {ID_VIEW_SCROLL, rcheck, nullptr},
    {ID_VIEW_LINE, rcheck, nullptr},
    {ID_VIEW_PAGES_SINGLE, rcheck, nullptr},
    {ID_VIEW_PAGES_MULTI, rcheck, nullptr},
    {ID_EDIT_CLEARALLCPY, rasks, "CanClearAllCpy"},
    {ID_EDIT_CLEARSELCPY, rasks, "CanClearSelCpy"},
    {ID_FILE_PRINTMULTIPLE, rasks, "ismultiqv"},
    {ID_VIEW_TOGGLE, ron, nullptr},
    {ID_CURRENCY, ron, nullptr},
    {ID_EXCHANGE, ron, nullptr},
    {ID_ANNUALISE, ron, nullptr},
    {ID_UPL_, ron, nullptr},
    {ID_DOWNLOADREPORT, ron, nullptr},
    {ID_NEWOUTPUTS, ron, nullptr},
    {ID_RELOAD, ron, nullptr},
    {ID_FILE_SAVE_AS, roff, nullptr},
    {ID_PLANMODE, roff, nullptr},
    {ID_FILE_NEW, roff, nullptr},
    {ID_FILE_OPEN, roff, nullptr},
    {ID_FILE_PRINT_DIRECT, rboxed, nullptr},
    {ID_NXTVIEW, rwindows, nullptr},
    {ID_ITERATEVIEWS, rnothing, nullptr},
    {33136, rnothing, nullptr},
};

// The commands the view runs itself.
constexpr UINT kown[] = {ID_VIEW_FIND, ID_UPL_, ID_DOWNLOADREPORT, ID_NXTVIEW, ID_RELOAD, ID_REPOBS, ID_HELP};

template <class T, std::size_t N>
const T* findid(const T (&table)[N], UINT id) {
    for (const T& e : table)
        if (e.id == id) return &e;
    return nullptr;
}

bool isown(UINT id) {
    for (UINT o : kown)
        if (o == id) return true;
    return false;
}

}  // namespace

BOOL crepview::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    if (code == CN_UPDATE_COMMAND_UI && extra) {
        if (findid(krules, id)) {
            if (!info) updatecommand(id, static_cast<CCmdUI*>(extra));
            return TRUE;
        }
    } else if (code == CN_COMMAND && (findid(kforwards, id) || isown(id))) {
        if (!info) runcommand(id);
        return TRUE;
    }
    return CView::OnCmdMsg(id, code, extra, info);
}

BOOL crepview::runcommand(UINT id) {
    if (const forward* f = findid(kforwards, id)) {
        if (box) cmd(f->text);
        if (const checkcmd* c = findid(kchecks, id)) {
            for (const checkcmd& o : kchecks)
                if (o.g == c->g) chk.*(o.state) = 0;
            chk.*(c->state) = 1;
        }
        return TRUE;
    }
    switch (id) {
    case ID_VIEW_FIND: OnViewFind(); break;
    case ID_UPL_:
        if (box) box->upload();
        break;
    case ID_DOWNLOADREPORT:
        if (box) box->download();
        break;
    case ID_NXTVIEW: nextview(); break;
    case ID_RELOAD: OnReload(); break;
    case ID_REPOBS: OnRepObs(); break;
    default: break;  // 57670: help has nothing to show here
    }
    return TRUE;
}

BOOL crepview::updatecommand(UINT id, CCmdUI* ui) {
    const updaterule* r = findid(krules, id);
    switch (r->r) {
    case rreport: ui->Enable(boxkind == kreport); break;
    case rchart: ui->Enable(boxkind == kchart); break;
    case rcheck: {
        ui->Enable(boxkind == kchart);
        const checkcmd* c = findid(kchecks, id);
        ui->SetCheck(c && chk.*(c->state) ? 1 : 0);
        break;
    }
    case rasks: ui->Enable(box && cmd(r->text) == 0); break;
    case ron: ui->Enable(TRUE); break;
    case roff: ui->Enable(FALSE); break;
    case rboxed: ui->Enable(box != nullptr); break;
    case rwindows: ui->Enable(theapp.containercount > 1); break;
    case rnothing: break;
    }
    return TRUE;
}

void crepview::OnViewFind() {
    if (box && boxkind == kreport) box->find();
}

void crepview::OnReload() {
    if (!box) return;
    box->changed = 1;
    if (boxkind == kreport)
        box->refresh();
    else if (boxreload)
        boxreload(box);
    resetchecks();
}

// The count picked in the report tab's own "Observation" box: the query
// builder's tab holds a box of the same command, which stays empty, and the
// first found on the whole ribbon would turn every pick into a count of 0.
void crepview::OnRepObs() {
    cmfcribbonbar* bar = theapp.getribbon();
    CMFCRibbonCategory* cat = bar ? bar->GetCategory(glob.catreport) : nullptr;
    auto* combo = cat ? dynamic_cast<CMFCRibbonComboBox*>(cat->FindByID(ID_REPOBS)) : nullptr;
    if (!combo) return;
    const int sel = combo->GetCurSel();
    CString text = sel >= 0 ? CString(combo->GetItem(sel)) : combo->GetEditText();
    glob.obscount = strieq(text.GetString(), "Default") ? -1 : std::atoi(text.GetString());
}
