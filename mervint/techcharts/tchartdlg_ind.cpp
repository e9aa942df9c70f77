// ctchartdlg: indicator templates: the indicator list of a template, the
// series records and their editing in the indicator row (1415 series,
// 1482 indicator, 1717 plot type, 1746 info choice, 1690 range).
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "techcharts/tchartdlg.h"
#include "techcharts/tchartdlg_indlist.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// This entry stands for no indicator. It goes into the box but not into the indicators map, and
// runindicatorchart tests for the same word, so the two spellings must stay in step.
constexpr char knone[] = "None";

// Gives null while the dialog has no window, so the series code can run before creation; callers
// have to test the result.
CComboBox* combo(CWnd* dlg, int id) {
    return dlg->m_hWnd ? static_cast<CComboBox*>(dlg->GetDlgItem(id)) : nullptr;
}

// The text of entry i of a box ("" for none), cut to size - 1.
void entrytext(char* buf, int size, CComboBox* box, int i) {
    // The buffer is emptied first, so a missing box or an index out of range, including the -1 of
    // a box without a selection, leaves "" and not stale text.
    buf[0] = 0;
    if (!box || i < 0 || i >= box->GetCount()) return;
    CString text;
    box->GetLBText(i, text);
    strncpyz(buf, text.GetString(), size);
}

void selectedtext(char* buf, int size, CComboBox* box) {
    entrytext(buf, size, box, box ? box->GetCurSel() : -1);
}

// Selects text in a box when the box holds it; nothing otherwise.
void selectif(CComboBox* box, const char* text) {
    if (!box || !text || !text[0]) return;
    const int i = box->FindStringExact(-1, text);
    if (i >= 0) box->SetCurSel(i);
}

// The local file of an indicator list: the maker template folder with
// ".tpc", or the user template folder with ".tpu" (each unless the name
// holds it). The file name must be a plain name: 0, else -1 (path "").
int listfile(std::string& file, std::string& path, int maker, const char* name) {
    file.clear();
    path.clear();
    if (!name || !name[0]) return -1;
    const char* ext = maker ? ".tpc" : ".tpu";
    file = std::string(name) + (std::strstr(name, ext) ? "" : ext);
    // The check runs on the name with its extension, before the folder is put in front. A refusal
    // leaves both outputs empty.
    if (!mx::link::plainname(file.c_str())) {
        dlog("ctchartdlg: indicator list '%s' is no plain file name", name);
        file.clear();
        return -1;
    }
    path = std::string(maker ? glob.zanttptdir : glob.usertptdir) + "\\" + file;
    return 0;
}

// Brings the list's local copy up to date (maker: by its checksum; user:
// downloaded only when missing): 0 when the file is there afterwards.
int fetchlist(int maker, const char* name) {
    std::string file, path;
    if (listfile(file, path, maker, name) != 0) return -1;
    cwebtask* web = glob.webtask();
    // A maker list goes through the web task on each call, so without one the fetch fails even if
    // a local copy exists. A user list already on disk needs no web task and is not refreshed.
    if (maker) {
        if (!web) return -1;
        const std::string spec = "zanttpt~" + file;
        int flag = 0;
        if (web->dfileusingmd5(nullptr, glob.zanttptdir, spec.c_str(), &flag, 0) != 0) return -1;
    } else if (win32::access(path.c_str(), 0) != 0) {
        if (!web) return -1;
        const std::string remote = "usertpt/" + file;
        if (web->downlfileas(path.c_str(), "usertpt", remote.c_str(), "", nullptr) != 0) return -1;
    }
    // A transfer that reported success still counts only if the file is now on disk.
    return win32::access(path.c_str(), 0) == 0 ? 0 : -1;
}

}  // namespace

// ---- the indicator list ----

int ctchartdlg::loadindicators(int maker, const char* name) {
    // Map and box are emptied before the fetch, so a failed fetch leaves no entries of the
    // previous list behind.
    indicators.clear();
    CComboBox* box = combo(this, kindicator);
    if (box) box->ResetContent();
    if (fetchlist(maker, name) != 0) return -1;
    std::string file, path;
    // The result can be ignored: fetchlist has just succeeded with the same name and maker flag.
    listfile(file, path, maker, name);
    struct context {
        ctchartdlg* dlg;
        CComboBox* box;
    } ctx{this, box};
    const int n = indlist::read(
        path.c_str(),
        [](void* c, const indlist::record& r) {
            auto* x = static_cast<context*>(c);
            // A name already in the box is skipped, so the first record of a repeated name
            // supplies both the entry and its key.
            if (x->box && x->box->FindStringExact(-1, r.name) >= 0) return 0;
            if (x->box) x->box->AddString(r.name);
            x->dlg->indicators.emplace(r.name, r.key);
            return 0;
        },
        &ctx);
    if (n < 0) return -1;
    // Added only after a successful read. A list without records therefore gives a box with one
    // entry, which setupseries relies on when it counts entries.
    if (box) box->AddString(knone);
    return 0;
}

// Looks the name up in the local list file and copies the record's code field, not the key that
// loadindicators keeps. Nothing is downloaded here, so the list must have been fetched before. On
// failure buf is "" and the result -1.
int ctchartdlg::indicatorkey(char* buf, int size, const char* list, const char* name, int maker) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    std::string file, path;
    if (!name || listfile(file, path, maker, list) != 0) return -1;
    struct context {
        const char* name;
        char* buf;
        int size;
        int found;
    } ctx{name, buf, size, 0};
    indlist::read(
        path.c_str(),
        [](void* c, const indlist::record& r) {
            auto* x = static_cast<context*>(c);
            if (!strieq(r.name, x->name)) return 0;
            strncpyz(x->buf, r.code, x->size);
            x->found = 1;
            // Non-zero ends the read, so the first matching record wins.
            return 1;
        },
        &ctx);
    return ctx.found ? 0 : -1;
}

// Splits "RSI{14}" into name "RSI" and arg "14". Without a brace the whole text is the name and
// arg is ""; without a closing brace arg runs to the end of the text. Both parts are cut to their
// buffers, and either buffer may be null.
void ctchartdlg::splitindicator(char* name, int nsize, char* arg, int asize, const char* text) {
    const char* t = text ? text : "";
    const char* open = std::strchr(t, '{');
    const std::size_t n = open ? static_cast<std::size_t>(open - t) : std::strlen(t);
    if (name && nsize > 0)
        std::snprintf(name, static_cast<std::size_t>(nsize), "%.*s", static_cast<int>(n), t);
    if (!arg || asize <= 0) return;
    arg[0] = 0;
    if (!open) return;
    const char* close = std::strchr(open + 1, '}');
    const std::size_t m = close ? static_cast<std::size_t>(close - open - 1) : std::strlen(open + 1);
    std::snprintf(arg, static_cast<std::size_t>(asize), "%.*s", static_cast<int>(m), open + 1);
}

// ---- info choices ----

int ctchartdlg::infovalue(char* buf, int size, const char* display) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    if (!display || !display[0]) return -1;
    // Rows with an empty display text are passed over here and in infodisplay, so they can neither
    // be chosen nor shown.
    for (const infochoice& c : infotab)
        if (c.display[0] && streq(c.display, display)) {
            strncpyz(buf, c.value, size);
            return 0;
        }
    return -1;
}

int ctchartdlg::infodisplay(char* buf, int size, const char* value) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    if (!value) return -1;
    // If several rows share a value, the first one's display text is returned.
    for (const infochoice& c : infotab)
        if (c.display[0] && streq(c.value, value)) {
            strncpyz(buf, c.display, size);
            return 0;
        }
    return -1;
}

// ---- the series ----

void ctchartdlg::setupseries(const char* file, int maker, int count, const char* defplot) {
    loadindicators(maker, file);
    char definfo[ktext] = "", display[ktext];
    // New series start with the value behind the first entry of the info box, or "" when that
    // entry has none.
    entrytext(display, sizeof display, combo(this, kinfo), 0);
    infovalue(definfo, sizeof definfo, display);

    if (count > kmaxseries) count = kmaxseries;
    CComboBox* numbers = combo(this, kseries);
    // Only the missing series are made; existing ones keep their settings. With seriescount 2 and
    // count 5, indexes 2 to 4 are filled and labelled "Series 3" to "Series 5".
    for (int i = seriescount < 0 ? 0 : seriescount; i < count; ++i) {
        series& s = seriestab[i];
        s = series{};
        std::snprintf(s.label, sizeof s.label, "Series %d", i + 1);
        if (numbers) numbers->AddString(s.label);
        strncpyz(s.indicator, knone);
        strncpyz(s.plottype, defplot ? defplot : "");
        strncpyz(s.info, definfo);
        s.maker = maker;
        if (file) strncpyz(s.file, file);
    }
    // The count only grows: a smaller request drops no series.
    if (count > seriescount) seriescount = count;

    // The first series (maker) or the first ten (user) take the list's
    // first indicators.
    CComboBox* box = combo(this, kindicator);
    const int entries = box ? box->GetCount() : 0;
    // More than one entry means there is a real indicator besides "None", so a maker list that is
    // empty or failed to load leaves the first series as it was.
    const int take = maker ? (entries > 1 ? 1 : 0) : entries;
    for (int i = 0; i < take && i < kmaxseries && i < seriescount; ++i) {
        series& s = seriestab[i];
        entrytext(s.indicator, sizeof s.indicator, box, i);
        const auto it = indicators.find(s.indicator);
        // An entry that is not in the map, such as "None", gets an empty key.
        strncpyz(s.key, it == indicators.end() ? "" : it->second.c_str());
    }
    if (numbers && numbers->GetCount() > 0) numbers->SetCurSel(0);
    showseries();
}

void ctchartdlg::showseries() {
    CComboBox* numbers = combo(this, kseries);
    const int i = numbers ? numbers->GetCurSel() : -1;
    if (i < 0 || i >= seriescount || i >= kmaxseries) return;
    const series& s = seriestab[i];
    selectif(combo(this, kindicator), s.indicator);
    selectif(combo(this, kplottype), s.plottype);
    char display[ktext];
    if (infodisplay(display, sizeof display, s.info) == 0) selectif(combo(this, kinfo), display);
}

// The reverse of showseries: copies the boxes into the series picked in the number box, or returns
// -1 and changes nothing when no valid series is picked.
int ctchartdlg::storeseries() {
    CComboBox* numbers = combo(this, kseries);
    const int i = numbers ? numbers->GetCurSel() : -1;
    if (i < 0 || i >= seriescount || i >= kmaxseries) return -1;
    series& s = seriestab[i];
    entrytext(s.label, sizeof s.label, numbers, i);
    selectedtext(s.indicator, sizeof s.indicator, combo(this, kindicator));
    // Cleared before the lookup, so the key of the previous indicator cannot stay beside a new
    // name.
    s.key[0] = 0;
    if (s.indicator[0]) {
        const auto it = indicators.find(s.indicator);
        if (it != indicators.end()) strncpyz(s.key, it->second.c_str());
    }
    selectedtext(s.plottype, sizeof s.plottype, combo(this, kplottype));
    char display[ktext];
    selectedtext(display, sizeof display, combo(this, kinfo));
    // With no info choice selected, infovalue empties s.info.
    infovalue(s.info, sizeof s.info, display);
    return 0;
}

// ---- events ----

void ctchartdlg::OnSeriesPick() { showseries(); }

void ctchartdlg::OnRangeText() {
    char text[ktext] = "";
    GetDlgItemText(krange, text, sizeof text);
    // A dash marks a date range, for which the frequency has no part: checkrange then ignores it
    // and runindicatorchart sends it empty.
    if (CWnd* freq = GetDlgItem(kfrequency)) freq->EnableWindow(std::strchr(text, '-') ? FALSE : TRUE);
    // Setting the same timer again restarts its 500 ms, so a run of quick edits leads to one tick
    // after the last of them.
    SetTimer(ktimerseries, 500, nullptr);
}
