// ctchartdlg: the studies row (the template's studies and the typed
// parameters, the index picker, the date rule of 1583), the options of a
// "ChartOnStock" line, the run of the current template through the chart
// data builder with the chart's reset before and look after it, the
// import of an output chart sheet and the copy of the chart's picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "chart/chart.h"
#include "chartdb/cchfdb.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "groupq/indicedlg.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "output/outv.h"
#include "output/outview.h"
#include "techcharts/tchartdlg.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

// Turns the chosen template and companies into one option line and lets the chart data builder
// draw from it. runchart resets the chart, then passes an indicator to runindicatorchart or loads
// a technical template, whose parameters fill the studies array when it is newly chosen. That
// array is the shared state: showstudy puts one entry into the three edits, syncstudies writes the
// edits back, and chartoptions reads the array for a live run. Typed values must be written back
// with mode 0 before such a run, or the old ones are sent.
constexpr int kparamedits[3] = {ctchartdlg::kparam1, ctchartdlg::kparam2, ctchartdlg::kparam3};
constexpr int kshowevent = 1058, kshowexdate = 1593;
// Settings by number of the chart's background part and of the axes.
constexpr int kbackflag = 1, kbackvalue = 2, kdateaxissetting = 3, kcustomaxisflag = 4;

bool checked(const CWnd* dlg, int id) { return dlg->IsDlgButtonChecked(id) == BST_CHECKED; }

// A control that the dialog does not have reads as empty text, so callers need no check of their
// own. Longer text is cut to ktext - 1 characters.
std::string textof(const CWnd* dlg, int id) {
    char buf[ctchartdlg::ktext] = "";
    if (CWnd* w = dlg->GetDlgItem(id)) w->GetWindowText(buf, sizeof buf);
    return buf;
}

// Splits text at sep into at most n pieces (empty pieces kept).
std::vector<std::string> split(const std::string& text, char sep, std::size_t n) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // Text beyond the n-th piece is dropped, not joined to the last one: "a|b|c" with n = 2 gives
    // "a" and "b". Empty text gives one empty piece.
    while (out.size() < n) {
        const std::size_t end = text.find(sep, at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// The error_code overload makes an unreadable path count as missing instead of throwing; a folder
// is not a file either.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The technical part of a run (kind 0): 0, or -1.
int runtechnical(ctchartdlg& d, int makerflag, const char* file, int live, const char* companies) {
    const std::string name = std::string(file) + ".cht";
    const std::string path = std::string(makerflag ? glob.zantchtdir : glob.userchtdir) + "/" + name;
    // A user's chart is fetched on every run, since the server's copy may have changed; a maker's
    // template only when there is no local file. The load below decides success, so a local copy
    // also serves without a server.
    if (cwebtask* web = glob.webtask()) {
        if (!makerflag)
            web->downlfileas(path.c_str(), "usercht", ("usercht/" + name).c_str(), "", nullptr);
        else if (!exists(path))
            web->downlfileas(path.c_str(), "revezov", name.c_str(), "", nullptr);
    }
    if (d.cht.load(path.c_str(), makerflag) != 0) return -1;
    // Only a newly chosen template fills the studies; on later runs the parameters typed in the
    // dialog stay.
    if (d.templatechosen) d.syncstudies(&d.cht, 1);
    d.templatechosen = 0;
    if ((!companies || !*companies) && (!d.entities.m_hWnd || d.entities.GetSelectedCount() == 0)) return -1;
    char options[ctchartdlg::koptions];
    if (d.chartoptions(d.cht, options, sizeof options, live, companies) != 0) return -1;
    std::string line = "ChartOnStock -";
    // For a maker's file "trend" the line begins "ChartOnStock -ctfile{trend} -cocode{"; a user's
    // file gets -utfile instead.
    line.append(makerflag ? "ctfile" : "utfile").append("{").append(file).append("} ").append(options);
    d.cht.clear();
    setcurchtwnd(&d);
    // The hook sees the line first, with this dialog set as the current chart window. A non-zero
    // result means the builder is not run.
    if (!ctchartdlg::chartline || ctchartdlg::chartline(&d, line.c_str()) == 0) {
        // The current window is read again after the hook; if it is no longer a ctchartdlg, the
        // builder draws into the chart of d.
        auto* current = dynamic_cast<ctchartdlg*>(getcurchtwnd());
        cchfdb builder(current ? &current->chart : &d.chart);
        builder.run(line.c_str());
    }
    setcurchtwnd(nullptr);
    d.chart.Repaint();
    return 0;
}

}  // namespace

// ---- the studies ------------------------------------------------------------------------------------------

char* ctchartdlg::paramtext(char* buf, int size, const ckv::kv_t& v) {
    // A null value matches none of the types and leaves the text empty. Reals are written with six
    // decimals, so 1.5 becomes "1.500000".
    if (!buf || size <= 0) return buf;
    buf[0] = 0;
    if (v.issn())
        std::snprintf(buf, static_cast<std::size_t>(size), "%ld", static_cast<long>(v.payload.sn));
    else if (v.issr())
        std::snprintf(buf, static_cast<std::size_t>(size), "%lf", v.payload.sr);
    else if (v.isst())
        v.getst(buf, size);
    return buf;
}

// Mode 0 copies the edits into the study selected in the box. Other modes go the opposite way and
// refill the box, the edits and the studies array from file, which must then not be null.
int ctchartdlg::syncstudies(const ctchtfile* file, int mode) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(kstudy));
    if (mode == 0) {
        const int j = box ? box->GetCurSel() : -1;
        if (j < 0 || j >= kstudies) return 0;
        for (int k = 0; k < studies[j].count && k < 3; ++k) {
            ckv::kv_t& v = studies[j].values[k];
            const std::string text = textof(this, kparamedits[k]);
            // The value keeps the type it got from the template; only the number or text changes.
            // For an integer parameter "12.7" is stored as 12, and an empty edit as 0.
            if (v.issn())
                v.setsn_sl(std::strtol(text.c_str(), nullptr, 10));
            else if (v.issr())
                v.setsr_sd(std::strtod(text.c_str(), nullptr));
            else if (v.isst())
                v.setst(text.c_str());
        }
        return 0;
    }
    if (!file) return -1;
    // With the freeze box checked, the typed date range survives a change of template.
    if (!checked(this, kfreeze))
        if (CWnd* days = GetDlgItem(kdays)) days->SetWindowText(file->getdaterange());
    if (box) box->ResetContent();
    for (int id : kparamedits)
        if (CWnd* w = GetDlgItem(id)) w->SetWindowText("");
    for (study& s : studies) s = study{};
    const int n = file->getmaxifunc() < kstudies ? file->getmaxifunc() : kstudies;
    for (int j = 0; j < n; ++j) {
        if (box) box->AddString(file->getfuncind(j));
        // The count comes from the file and may exceed the three values kept here, which is why
        // the loops over values also stop at 3.
        studies[j].count = file->getfuncmaxp(j);
        ckv::kv_t* v = studies[j].values;
        file->getfparams(j, &v[0], &v[1], &v[2]);
    }
    // SetCurSel sends no selection-change message, so showstudy has to be called directly to fill
    // the edits.
    if (box && box->GetCount() > 0) box->SetCurSel(0);
    showstudy();
    return 0;
}

// All edits are first disabled and emptied, then those the selected study uses are enabled again.
// With no selection they stay disabled, so nothing of the previous study remains visible.
void ctchartdlg::showstudy() {
    for (int id : kparamedits)
        if (CWnd* w = GetDlgItem(id)) {
            w->EnableWindow(FALSE);
            w->SetWindowText("");
        }
    auto* box = static_cast<CComboBox*>(GetDlgItem(kstudy));
    const int j = box ? box->GetCurSel() : -1;
    if (j < 0 || j >= kstudies) return;
    for (int k = 0; k < 3; ++k) {
        CWnd* w = GetDlgItem(kparamedits[k]);
        if (!w || studies[j].count <= k) continue;
        w->EnableWindow(TRUE);
        const ckv::kv_t& v = studies[j].values[k];
        char text[ktext];
        if (!v.isnu()) w->SetWindowText(paramtext(text, sizeof text, v));
    }
}

void ctchartdlg::OnStudyChange() { showstudy(); }

void ctchartdlg::OnParam2Focus() {
    auto* box = static_cast<CComboBox*>(GetDlgItem(kstudy));
    const int j = box ? box->GetCurSel() : -1;
    if (j < 0) return;
    CString name;
    box->GetLBText(j, name);
    if (!streq(name.GetString(), kindexrelative)) return;
    // The focus handler itself opens no dialog: it starts a 10 ms timer and passes the focus on,
    // so the field no longer holds it when the timer fires.
    SetTimer(ktimerindex, 10, nullptr);
    if (CWnd* refresh = GetDlgItem(krefresh)) refresh->SetFocus();
}

// Only the edit receives the code; the studies array has the old value until syncstudies runs with
// mode 0. Cancelling changes nothing.
void ctchartdlg::pickindex() {
    cindicedlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    char code[32];
    std::snprintf(code, sizeof code, "%ld", dlg.code);
    if (CWnd* w = GetDlgItem(kparam2)) w->SetWindowText(code);
}

void ctchartdlg::OnRangeChange() {
    auto* edit = static_cast<CEdit*>(GetDlgItem(kdays));
    if (!edit) return;
    const std::string now = textof(this, kdays);
    // Text without a comma is remembered as the last good one. A comma anywhere brings that text
    // back, and the change message this causes ends here, because lastdays holds no comma.
    if (now.find(',') == std::string::npos) {
        strncpyz(lastdays, now.c_str());
        return;
    }
    int start = 0, end = 0;
    edit->GetSel(start, end);
    edit->SetWindowText(lastdays);
    // The caret goes back by the one character refused: a comma typed at the end of "25" leaves it
    // at 3, so it returns to 2.
    const int caret = start > 0 ? start - 1 : 0;
    edit->SetSel(caret, caret);
}

// ---- the options and the run
// -------------------------------------------------------------------------------

int ctchartdlg::chartoptions(const ctchtfile& file, char* buf, int size, int live, const char* companies) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    std::string s;
    if (companies && *companies) {
        std::string codes;
        for (const std::string& part : split(companies, '@', 200)) {
            // Only entries of exactly three words count, and the third is the code:
            // "a|b|101@c|d|102" gives "101|102". At most 200 entries are read.
            const std::vector<std::string> words = split(part, '|', 21);
            if (words.size() != 3) continue;
            if (!codes.empty()) codes += "|";
            codes += words[2];
        }
        s += "-cocode{" + codes + "}";
    } else {
        std::string codes;
        char code[ktext];
        for (int r = 0; entities.m_hWnd && r < entities.GetItemCount(); ++r) {
            if (!entities.GetItemState(r, LVIS_SELECTED)) continue;
            entities.getitemtext(code, r, 1);
            if (!codes.empty()) codes += "|";
            codes += code;
        }
        s += "-cocode{" + codes + "} ";
    }
    const std::string days = textof(this, kdays);
    // The typed range wins when the run is live or the freeze box is checked, but an empty edit
    // falls back to the template's range.
    s += "-ndays{" + ((live || checked(this, kfreeze)) && !days.empty() ? days : file.getdaterange()) + "} ";
    const int n = file.getmaxifunc() < kstudies ? file.getmaxifunc() : kstudies;
    // Only a live run sends the parameters from the dialog. A study X with the integer 14 and the
    // text C becomes "X$I~14|S~C", and "@" separates studies. Null values are left out together
    // with their separator.
    if (live && n > 0) {
        s += "-funclist{";
        for (int j = 0; j < n; ++j) {
            if (j) s += "@";
            s += file.getfuncind(j);
            s += "$";
            bool first = true;
            for (int k = 0; k < studies[j].count && k < 3; ++k) {
                const ckv::kv_t& v = studies[j].values[k];
                char value[ktext];
                const char* prefix = v.issn() ? "I~" : v.issr() ? "F~" : v.isst() ? "S~" : nullptr;
                if (!prefix) continue;
                if (!first) s += "|";
                s += prefix;
                s += paramtext(value, sizeof value, v);
                first = false;
            }
        }
        s += "} ";
    }
    if (checked(this, kshowexdate)) s += "-shexdt{1} ";
    if (checked(this, kshowevent)) s += "-showevent{1} ";
    s += "-islive{" + std::to_string(live) + "} ";
    // Options cut short would lose their closing braces: none are sent.
    if (static_cast<int>(s.size()) >= size) {
        dlog("tchartdlg: the chart options need %d characters, more than %d", static_cast<int>(s.size()),
             size - 1);
        return -1;
    }
    strncpyz(buf, s.c_str(), size);
    return 0;
}

int ctchartdlg::runchart(int live, const char* companies) {
    int rc = -1, mk = 0, kind = 0;
    char title[200], file[260];
    const bool chosen = selectedtemplate(&mk, &kind, title, sizeof title, file, sizeof file) == 0 &&
                        !streq(title, kusergroup);
    // A folder of the tree names no file: it is no chart, so nothing is
    // asked of the server and the chart shown stays.
    if (chosen && !file[0]) return -1;
    CWaitCursor wait;
    // Redrawing is off from here to the end of the run, so the reset and the half-built chart are
    // not shown; each path below must reach SetRedraw(TRUE).
    chart.SetRedraw(FALSE);
    resetchart();
    if (chosen) {
        setdateaxis();
        if (kind != 0)
            rc = runindicatorchart(mk, file, companies);
        else
            rc = runtechnical(*this, mk, file, live, companies);
        // The look is set after the run because it goes through the series the run has created. It
        // is applied even when rc is -1.
        formatchart();
    }
    chart.SetRedraw(TRUE);
    return rc;
}

// ---- the chart's look
// --------------------------------------------------------------------------------------

void ctchartdlg::resetchart() {
    cchart& commands = chartcommands();
    // The command object works on the chart that ctrl points to, so this must come before the
    // first runcmd.
    commands.ctrl = &chart;
    commands.runcmd("clear");
    tchart::Chart& c = chart.chart();
    c.canvas().brush().setColor(RGB(255, 255, 255));
    c.panel().setUnnamed(kbackflag, 1);
    c.panel().setUnnamed(kbackvalue, 0);
    if (cwini* item = winifind("Chart_Viewer", "BackColor")) {
        char text[ktext] = "";
        item->totext(text, sizeof text, nullptr);
        int r = 0, g = 0, b = 0;
        // The setting is read as "r:g:b", for example "255:250:240". Unless all three numbers are
        // found, the panel keeps its colour.
        if (std::sscanf(text, "%d:%d:%d", &r, &g, &b) == 3) c.panel().setColor(RGB(r, g, b));
    }
    commands.runcmd("chart3Dview 0");
    chart.Repaint();
    for (const char* line :
         {"lyautomax 0", "lyautomin 0", "legendpos bottom", "legfontsrscolor 1", "legsyblw 5",
          "legendstyle seriesname", "legbgvisible 0", "ptsperpage 0", "chtint_repaint", "chtzoom 0 4 Left"})
        commands.runcmd(line);
}

void ctchartdlg::setdateaxis() {
    tchart::Chart& c = chart.chart();
    tchart::Axis& axis = c.axes().bottom();
    tchart::AxisLabels& labels = axis.labels();
    const bool dates = axis.isDateTime();
    // Styles 2 and 3 get the day-month-year format whether or not the axis holds dates; style 0
    // only on a date axis. Other styles keep their own format.
    switch (labels.style()) {
    case 2:
    case 3:
        if (dates)
            labels.setDateTimeFormat("d-m-yy");
        else
            labels.setValueFormat("d-m-yy");
        break;
    case 0:
        if (dates) labels.setDateTimeFormat("d-m-yy");
        break;
    default: break;
    }
    c.setUnnamed(kdateaxissetting, 0);
}

void ctchartdlg::formatchart() {
    tchart::Chart& c = chart.chart();
    // The tools keep their settings; the chart shows them.
    chart.Repaint();
    tchart::Axes& axes = c.axes();
    for (tchart::Axis* a : {&axes.left(), &axes.top(), &axes.right(), &axes.bottom()}) {
        a->labels().font().setName("Arial");
        a->labels().font().setSize(8);
    }
    for (int i = 0; i < c.seriesCount(); ++i) {
        tchart::Series& s = c.series(i);
        switch (s.kind()) {
        case 0: s.setLineWidth(2); break;            // lines
        case 1: s.marks().setVisible(false); break;  // bars
        case 6: s.setLineWidth(1); break;            // fast lines
        default: break;
        }
        // Custom axes are numbered from kFirstCustomAxis, so the difference is the index into
        // axes.custom. A negative or too large index means no such axis and is skipped.
        const int custom = static_cast<int>(s.verticalAxisId()) - tchart::kFirstCustomAxis;
        if (s.kind() >= 5 && custom >= 0 && custom < axes.customCount())
            axes.custom(custom).setUnnamed(kcustomaxisflag, 0);
    }
}

// ---- import and copy
// ------------------------------------------------------------------------------------------

int ctchartdlg::importoutput() {
    // All checks come before the chart is emptied, so a missing view, another sheet or a sheet
    // without a chart returns -1 and leaves the present chart as it was.
    auto* view = dynamic_cast<coutview*>(theapp.getview(theapp.outputtemplate()));
    coutv* sheet = view ? view->getchartsheet() : nullptr;
    CWnd* w = nullptr;
    if (!sheet || !streq(sheet->name(), "Chart") || sheet->getcwnd(&w) != 0) return -1;
    auto* source = dynamic_cast<CTCHTChart*>(w);
    // The dialog's own chart is refused as source: its series are removed below before the export
    // and would be lost.
    if (!source || source == &chart) return -1;
    tchart::Chart& c = chart.chart();
    c.removeAllSeries();
    c.tools().clear();
    chart.Repaint();
    chart.importObject().loadFromStream(source->exportObject().native().saveToStream(true));
    navigator.SetChartLink(chart.GetChartLink());
    return 0;
}

void ctchartdlg::OnFileImportOutput() { importoutput(); }

void ctchartdlg::OnEditCopy() { chart.exportObject().copyToClipboardBitmap(); }
