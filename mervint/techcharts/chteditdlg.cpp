// ctedittmpldlg: opening, the studies' table, and the exchange between the
// template and the dialog.
#include "techcharts/chteditdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "shared/frameutil.h"
#include "mfc/wnd/ddx.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"

// Loads one chart template into the dialog's controls and reads the controls back into it.
// OnInitDialog binds the grids and calls opentemplate, which finds or downloads the file and then
// either runs transfer(0) or falls back to newtemplate. Saving goes the other way: savetemplate
// calls transfer(1) first and then writes tmpl out. Single values pass through ncosindex,
// freqindex and daterange, which DoDataExchange moves to and from the controls, while the rows go
// straight between tmpl and the two grids. The table of studies decides how many parameters a
// study row has.
BEGIN_MESSAGE_MAP(ctedittmpldlg, CDialog)
    ON_BN_CLICKED(ctedittmpldlg::kadddata, &ctedittmpldlg::OnAddData)
    ON_BN_CLICKED(ctedittmpldlg::kaddfunc, &ctedittmpldlg::OnAddFunc)
    ON_BN_CLICKED(ctedittmpldlg::kdeldata, &ctedittmpldlg::OnDelData)
    ON_BN_CLICKED(ctedittmpldlg::kdelfunc, &ctedittmpldlg::OnDelFunc)
END_MESSAGE_MAP()

namespace {

// The studies and their parameter counts, in the order of the choice list.
struct studyrow {
    const char* name;
    // How many of the columns Day 1, Day2 and Extra the study uses, counted from the left.
    int params;
};
// These names are also the cell texts stored in the template. transfer, addfuncrow and cellclicked
// compare or set some of them as literals ("CCI", "Index Relative", "Relative Performance",
// "Simple Mov. Avg"), so a renamed entry must be changed there too.
constexpr studyrow kstudies[] = {
    {"Simple Mov. Avg", 1},
    {"Weighted Mov. Avg", 1},
    {"Exponential Moving Average", 1},
    {"RSI", 1},
    {"MACD", 3},
    {"Index Relative", 2},
    {"Relative Performance", 1},
    {"Price Volume Comparison", 0},
    {"Bollinger Bands", 2},
    {"CCI", 2},
    {"Envelop", 2},
    {"Trendlines", 0},
    {"Volume Oscillator", 2},
    {"Volume Momentum", 1},
    {"Price Momentum", 1},
    {"Fast Stochastics", 1},
    {"Slow Stochastics", 2},
    {"Japanese Candle Sticks", 1},
};

// The position in the array is the grid column, with the row header at 0; each array therefore has
// one entry more than its grid has columns.
constexpr const char* kdataheads[] = {"No.", "Select Indicator", "Plot Type", "Plot Title", "Plot Position"};
constexpr const char* kfuncheads[] = {
    "No.",   "Select Indicator", "Plot Type", "Plot Title", "Plot Position", "Day 1", "Day2",
    "Extra", "Data Source"};
constexpr const char* kfrequencies[] = {"DAILY", "MONTHLY", "ANNUAL"};

// A parameter as the grid shows it: an integer, a real or a text.
std::string paramcell(const ckv::kv_t& v) {
    // Stays empty for a value that is neither integer, real nor text, which gives an empty cell.
    char buf[ctchtfile::ktext] = "";
    if (v.issn())
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v.payload.sn));
    else if (v.issr())
        tu::snprintf_c(buf, sizeof buf, "%g", v.payload.sr);
    else if (v.isst())
        v.getst(buf, sizeof buf);
    return buf;
}

}  // namespace

ctedittmpldlg::ctedittmpldlg(const char* name, const char* file, int makerflag, CWnd* parent)
    : CDialog(IDD, parent),
      datagrid(this, cindicator, cpltitle, nullptr, 1),
      funcgrid(this, cday2, cpltitle, nullptr, 0),
      maker(makerflag ? 1 : 0) {
    strncpyz(tmplname, name);
    strncpyz(filename, file);
}

ctedittmpldlg::~ctedittmpldlg() = default;

// 0 is a proper answer (Trendlines takes no parameters), so a caller must test for a negative
// result to detect an unknown study. A null name counts as unknown.
int ctedittmpldlg::paramcount(const char* study) noexcept {
    if (!study) return -1;
    for (const studyrow& s : kstudies)
        if (strieq(study, s.name)) return s.params;
    return -1;
}

const char* ctedittmpldlg::studylist() noexcept {
    // Built once, at the first call, and kept until the program ends, so the pointer handed out
    // stays valid.
    static const std::string list = [] {
        std::string l;
        // The newline goes before each name but the first; one at the end would add an empty
        // choice to the list.
        for (const studyrow& s : kstudies) l += std::string(l.empty() ? "" : "\n") + s.name;
        return l;
    }();
    return list.c_str();
}

void ctedittmpldlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // The first exchange, started by CDialog::OnInitDialog, attaches the two combo box members to
    // their controls. They cannot be used before that.
    DDX_Control(dx, kcompanies, companies);
    DDX_Control(dx, kfreq, frequency);
    if (dx->m_bSaveAndValidate) {
        ncosindex = companies.GetCurSel();
        freqindex = frequency.GetCurSel();
        // Without the control the text stays empty, and so does daterange.
        CString text;
        if (CWnd* w = GetDlgItem(kdaterange)) w->GetWindowText(text);
        strncpyz(daterange, text.GetString());
    } else {
        companies.SetCurSel(ncosindex);
        frequency.SetCurSel(freqindex);
        if (CWnd* w = GetDlgItem(kdaterange)) w->SetWindowText(daterange);
    }
}

BOOL ctedittmpldlg::OnInitDialog() {
    // Must come first: it runs the exchange that attaches companies and frequency, which the next
    // lines fill.
    CDialog::OnInitDialog();
    companies.ResetContent();
    companies.AddString("Single");
    companies.AddString("Multi");
    frequency.ResetContent();
    frequency.AddString("Daily");
    // The grids must be bound and have their columns before opentemplate puts rows into them.
    setupgrids();
    opentemplate();
    return TRUE;
}

void ctedittmpldlg::setupgrids() {
    datagrid.bind(kdatagrid, this);
    funcgrid.bind(kfuncgrid, this);
    struct {
        ctcdg& grid;
        const char* const* heads;
        // The number of columns without the row header.
        int cols;
    } grids[] = {{datagrid, kdataheads, 4}, {funcgrid, kfuncheads, 8}};
    for (auto& g : grids) {
        const BOOL old = g.grid.LockUpdate(TRUE);
        g.grid.SetRowCount(0);
        g.grid.SetColCount(static_cast<ROWCOL>(g.cols));
        // Runs up to and including cols because column 0, the row header, gets its heading too: 5
        // headings for the 4 columns of the data grid.
        for (int c = 0; c <= g.cols; ++c)
            g.grid.SetValueRange(CGXRange(0, static_cast<ROWCOL>(c)), g.heads[c]);
        g.grid.SetStyleRange(CGXRange(0, 0, 0, static_cast<ROWCOL>(g.cols)), CGXStyle().SetReadOnly(TRUE));
        g.grid.LockUpdate(old);
    }
    datagrid.SetColWidth(cindicator, cindicator, 160);
    datagrid.SetColWidth(cpltitle, cpltitle, 200);
    datagrid.SetColWidth(cplpos, cplpos, 95);
    funcgrid.SetColWidth(cindicator, cindicator, 140);
    funcgrid.SetColWidth(cpltitle, cpltitle, 80);
    funcgrid.SetColWidth(cplpos, cplpos, 95);
    funcgrid.SetColWidth(cday1, cextra, 55);
    funcgrid.SetColWidth(csource, csource, 80);
}

void ctedittmpldlg::opentemplate() {
    const char* folder = maker ? glob.zantchtdir : glob.userchtdir;
    // The 8 extra bytes hold ".cht" and the end: 259 + 4 + 1 = 264 of 268.
    char name[kfile + 8];
    std::snprintf(name, sizeof name, "%s.cht", filename);
    char path[kpath];
    std::snprintf(path, sizeof path, "%s/%s", folder, name);
    // A name that is no plain file name never becomes a path: as if missing.
    bool have = mx::link::plainname(name) != 0;
    // A file already in the folder is used as it is; only a missing one is downloaded.
    if (have && win32::access(path, F_OK) != 0) {
        have =
            getclientwebtask().downlfileas(path, maker ? "revezov" : "usercht", name, nullptr, nullptr) == 0;
        // A refused download may leave the server's answer under the name.
        if (!have) win32::unlink(path);
    }
    // Tested again after the download, and for reading this time: a file that is there but cannot
    // be read also leads to a new template.
    if (!have || win32::access(path, R_OK) != 0) {
        newtemplate();
        return;
    }
    char caption[kname + 32];
    std::snprintf(caption, sizeof caption, "Edit %s template", tmplname);
    SetWindowText(caption);
    tmpl.load(path, maker);
    std::int32_t number = 0;
    tmpl.getids(&number, nullptr, nullptr);
    // A maker template must carry a number other than 0. newtemplate then also drops what load has
    // put into tmpl.
    if (maker && number == 0) {
        AfxMessageBox("File does not seem to be a ZANT template file");
        newtemplate();
        return;
    }
    transfer(0);
}

void ctedittmpldlg::newtemplate() {
    SetWindowText("Edit new template");
    tmpl.clear();
    datagrid.SetRowCount(0);
    funcgrid.SetRowCount(0);
    // A study takes a data row as its source, so with no data rows the only thing that can be
    // added is data; adddatarow enables the studies' button.
    enable(kadddata, true);
    enable(kaddfunc, false);
    enable(kdeldata, false);
    enable(kdelfunc, false);
}

// 0 fills the dialog from tmpl; any other value rebuilds tmpl from the dialog.
int ctedittmpldlg::transfer(int direction) {
    if (direction == 0) {
        ncosindex = tmpl.getncos();
        // From here on filename holds the template's title, which transfer(1) writes back as the
        // title.
        strncpyz(filename, tmpl.gettitle());
        strncpyz(daterange, tmpl.getdaterange());
        for (int i = 0; i < 3; ++i)
            if (strieq(tmpl.getfreq(), kfrequencies[i])) freqindex = i;
        // Shows the members set above, so it must follow them.
        UpdateData(FALSE);
        // Both grids are emptied first because adddatarow and addfuncrow append to what is there.
        datagrid.SetRowCount(0);
        funcgrid.SetRowCount(0);
        for (int i = 0; i < tmpl.getmaxidata(); ++i) {
            adddatarow();
            const ROWCOL r = datagrid.GetRowCount();
            char pos[ctchtfile::ktext];
            strncpyz(pos, tmpl.getdataplpos(i));
            for (char* p = pos; *p; ++p) *p = static_cast<char>(tu::tolower(*p));
            // Gives the position the spelling of kplotpositions: "SPLIT LEFT 75" becomes "Split
            // Left 75".
            propercase(pos);
            // These replace the starting values that adddatarow gave the row.
            putcell(datagrid, r, cindicator, tmpl.getdataind(i));
            putcell(datagrid, r, cpltype, tmpl.getdatapltype(i));
            putcell(datagrid, r, cplpos, pos);
            putcell(datagrid, r, cpltitle, tmpl.getdatapltitle(i));
        }
        for (int j = 0; j < tmpl.getmaxifunc(); ++j) {
            addfuncrow();
            const ROWCOL r = funcgrid.GetRowCount();
            putcell(funcgrid, r, cindicator, tmpl.getfuncind(j));
            // The source is the number of a data row counted from 1, as in the choices made by
            // updatesources; it is stored and shown without a shift.
            putcell(funcgrid, r, csource, std::to_string(tmpl.getfuncsrcdata(j)).c_str());
            putcell(funcgrid, r, cpltype, tmpl.getfuncpltype(j));
            putcell(funcgrid, r, cplpos, tmpl.getfuncplpos(j));
            putcell(funcgrid, r, cpltitle, tmpl.getfuncpltitle(j));
            ckv::kv_t p[3];
            tmpl.getfparams(j, &p[0], &p[1], &p[2]);
            // Parameter k belongs in column cols[k]. A study without parameters keeps the "30"
            // that addfuncrow put under Day 1; saving does not store it.
            const int cols[3] = {cday1, cday2, cextra};
            for (int k = 0; k < tmpl.getfuncmaxp(j); ++k)
                putcell(funcgrid, r, cols[k], paramcell(p[k]).c_str());
        }
        // The buttons as the rows stand (also for a template without rows).
        const ROWCOL data = datagrid.GetRowCount(), funcs = funcgrid.GetRowCount();
        enable(kadddata, data < kmaxrows);
        enable(kaddfunc, data > 0 && funcs < kmaxrows);
        enable(kdeldata, data > 0);
        enable(kdelfunc, funcs > 0);
        return 0;
    }
    UpdateData(TRUE);
    // Cleared first, so that no rows of the loaded template outlast those now in the grids.
    tmpl.clear();
    // Only "Multi" (1) gives 1; "Single" and no selection (-1) both give 0.
    tmpl.setncos(ncosindex == 1 ? 1 : 0);
    tmpl.settitle(filename);
    tmpl.setdaterange(daterange);
    const int rows = static_cast<int>(datagrid.GetRowCount());
    tmpl.setmaxidata(rows);
    CString freq;
    // GetLBText needs a valid index; with nothing selected the frequency is stored empty.
    if (frequency.GetCurSel() >= 0) frequency.GetLBText(frequency.GetCurSel(), freq);
    tmpl.setfreq(freq.GetString());
    // Grid rows count from 1 below the header, template entries from 0: row 1 is entry 0.
    for (int r = 1; r <= rows; ++r) {
        tmpl.setdataind(r - 1, cell(datagrid, r, cindicator).GetString());
        tmpl.setdatapltype(r - 1, cell(datagrid, r, cpltype).GetString());
        tmpl.setdataplpos(r - 1, cell(datagrid, r, cplpos).GetString());
        tmpl.setdatapltitle(r - 1, cell(datagrid, r, cpltitle).GetString());
    }
    const int funcs = static_cast<int>(funcgrid.GetRowCount());
    tmpl.setmaxifunc(funcs);
    for (int r = 1; r <= funcs; ++r) {
        const int j = r - 1;
        const CString ind = cell(funcgrid, r, cindicator);
        tmpl.setfuncind(j, ind.GetString());
        tmpl.setfuncsrcdata(j, std::atoi(cell(funcgrid, r, csource).GetString()));
        tmpl.setfuncpltype(j, cell(funcgrid, r, cpltype).GetString());
        tmpl.setfuncplpos(j, cell(funcgrid, r, cplpos).GetString());
        tmpl.setfuncpltitle(j, cell(funcgrid, r, cpltitle).GetString());
        const int count = paramcount(ind.GetString());
        // An unknown study (-1) is stored with 0 parameters, and setfparams is not called for it
        // below.
        tmpl.setfuncmaxp(j, count < 0 ? 0 : count);
        const CString day1 = cell(funcgrid, r, cday1), day2 = cell(funcgrid, r, cday2),
                      extra = cell(funcgrid, r, cextra);
        // These two studies keep text under Day 1, where the others have an integer; atoi would
        // destroy it.
        const bool textfirst =
            strieq(ind.GetString(), "Index Relative") || strieq(ind.GetString(), "Relative Performance");
        ckv::kv_t p[3];
        if (count == 1 || count == 2) {
            if (textfirst)
                p[0].setst(day1.GetString());
            else
                p[0].setsn_si(std::atoi(day1.GetString()));
        }
        if (count == 2) {
            // The second parameter of CCI is a real: "0.015" would become 0 through atoi. strtod_c
            // is the counterpart of snprintf_c in paramcell.
            if (strieq(ind.GetString(), "CCI"))
                p[1].setsr_sd(tu::strtod_c(day2.GetString(), nullptr));
            else if (strieq(ind.GetString(), "Index Relative"))
                p[1].setst(day2.GetString());
            else
                p[1].setsn_si(std::atoi(day2.GetString()));
        }
        // Only MACD has three parameters, all of them integers.
        if (count == 3) {
            p[0].setsn_si(std::atoi(day1.GetString()));
            p[1].setsn_si(std::atoi(day2.GetString()));
            p[2].setsn_si(std::atoi(extra.GetString()));
        }
        if (count >= 1) tmpl.setfparams(j, &p[0], &p[1], &p[2]);
    }
    return 0;
}
