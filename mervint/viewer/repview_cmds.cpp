// crepview: the ribbon commands of the "Report Viewer/Chart Plotter" tab,
// forwarded to the container by name or run by the view, and their update
// rules.
#include <cstdlib>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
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
    {32816, "OnFileExcel"},       {33099, "OnFilePrintMultiple"}, {32823, "OnEditClearAllCpy"},
    {32831, "OnEditClearSelCpy"}, {32923, "OnEditClearSelCpy"},   {32908, "OnEditClearFavourite"},
    {32828, "OnViewToggle"},      {57606, "OnFilePrintSetup"},    {57609, "OnFilePrintPreview"},
    {32920, "OnFilePrintBT"},     {57608, "OnFilePrintDirect"},   {33067, "OnFileExportOutput"},
    {33186, "OnFileExportChart"}, {33057, "OnEditDelSelLines"},   {33058, "OnEditDelAllLines"},
    {33059, "OnEditProperties"},  {57634, "OnEditCopy"},          {32868, "OnViewZoomIn"},
    {32905, "OnViewZoomOut"},     {32867, "OnViewZoomNormal"},    {33062, "OnViewLegendRight"},
    {33063, "OnViewLegendLeft"},  {33064, "OnViewLegendBottom"},  {33065, "OnViewLegendTop"},
    {33066, "OnViewLegendNone"},  {33060, "OnViewPageSingle"},    {33061, "OnViewPageMulti"},
    {33095, "OnViewScroll"},      {33094, "OnViewLine"},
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
    {33062, &crepview::checks::right, glegend},  {33063, &crepview::checks::left, glegend},
    {33064, &crepview::checks::bottom, glegend}, {33065, &crepview::checks::top, glegend},
    {33066, &crepview::checks::none, glegend},   {33060, &crepview::checks::single, gpage},
    {33061, &crepview::checks::multi, gpage},    {33095, &crepview::checks::scroll, gclick},
    {33094, &crepview::checks::line, gclick},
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
    {32816, rreport, nullptr},
    {32908, rreport, nullptr},
    {32920, rreport, nullptr},
    {32927, rreport, nullptr},
    {33230, rreport, nullptr},
    {32868, rreport, nullptr},
    {32867, rreport, nullptr},
    {32905, rreport, nullptr},
    {33067, rchart, nullptr},
    {33186, rchart, nullptr},
    {33057, rchart, nullptr},
    {33058, rchart, nullptr},
    {33059, rchart, nullptr},
    {57634, rchart, nullptr},
    {32914, rchart, nullptr},
    {32821, rchart, nullptr},
    {32915, rchart, nullptr},
    {32871, rchart, nullptr},
    {33062, rcheck, nullptr},
    {33063, rcheck, nullptr},
    {33064, rcheck, nullptr},
    {33065, rcheck, nullptr},
    {33066, rcheck, nullptr},
    {33095, rcheck, nullptr},
    {33094, rcheck, nullptr},
    {33060, rcheck, nullptr},
    {33061, rcheck, nullptr},
    {32823, rasks, "CanClearAllCpy"},
    {32831, rasks, "CanClearSelCpy"},
    {33099, rasks, "ismultiqv"},
    {32828, ron, nullptr},
    {32837, ron, nullptr},
    {32830, ron, nullptr},
    {32822, ron, nullptr},
    {32859, ron, nullptr},
    {32865, ron, nullptr},
    {32870, ron, nullptr},
    {32814, ron, nullptr},
    {57604, roff, nullptr},
    {32845, roff, nullptr},
    {57600, roff, nullptr},
    {57601, roff, nullptr},
    {57608, rboxed, nullptr},
    {32809, rwindows, nullptr},
    {33170, rnothing, nullptr},
    {33136, rnothing, nullptr},
};

// The commands the view runs itself.
constexpr UINT kown[] = {32927, 32859, 32865, 32809, 32814, 33230, 57670};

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
    case 32927: OnViewFind(); break;
    case 32859:
        if (box) box->upload();
        break;
    case 32865:
        if (box) box->download();
        break;
    case 32809: nextview(); break;
    case 32814: OnReload(); break;
    case 33230: OnRepObs(); break;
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
    auto* combo = cat ? dynamic_cast<CMFCRibbonComboBox*>(cat->FindByID(33230)) : nullptr;
    if (!combo) return;
    const int sel = combo->GetCurSel();
    CString text = sel >= 0 ? CString(combo->GetItem(sel)) : combo->GetEditText();
    glob.obscount = strieq(text.GetString(), "Default") ? -1 : std::atoi(text.GetString());
}
