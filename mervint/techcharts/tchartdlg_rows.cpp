// ctchartdlg: the rows set up for a template's type text ("-t{T}
// -sc{3} -freq{M@Y@Q@M} -date{60~M} ..."): emptying the indicator row,
// the info choices, the plot types, the frequencies and the date range,
// and which row shows. The series of an indicator template follow in
// tchartdlg_ind.cpp.
#include <cstdlib>
#include <cstring>
#include <string>

#include "mfc/wnd/controls.h"
#include "techcharts/tchartdlg.h"
#include "textutil/strings.h"
#include "viewer/qvkit.h"

namespace {

using qv::splitfields;

constexpr int kparts = 20;  // parts of a "@" or "~" list at most

// The plot types in the order box 1717 offers them.
constexpr const char* kplottypes[] = {"Bar", "Line", "Point", "Area", "Pie", "FastLine"};

// Frequency codes and their names.
struct frequency {
    const char* code;
    const char* name;
};
// freqname reads this table from code to name and freqcode from name to code, taking the first
// match, so both columns must stay free of duplicates.
constexpr frequency kfrequencies[] = {
    {"Y", "Years"}, {"Q", "Quarters"}, {"M", "Months"},         {"W", "Weeks"},
    {"D", "Days"},  {"R", "Records"},  {"SY", "Span One year"},
};

// The cast is unchecked, so id must name a combo box. A missing control gives null, which callers
// have to allow for.
CComboBox* combo(CWnd* dlg, int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }

void show(CWnd* dlg, int id, bool on) {
    if (CWnd* w = dlg->GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// Selects the entry whose text is text (case ignored); nothing when none.
void selectentry(CComboBox* box, const char* text) {
    if (!box || !text) return;
    // The -1 searches from the first entry, and only a whole match counts; a failed search answers
    // a negative index and leaves the selection alone.
    const int at = box->FindStringExact(-1, text);
    if (at >= 0) box->SetCurSel(at);
}

// The options of a type text: calls f(name, value) for each "-name{value}"
// (or "-name" without a value), in order.
template <typename F>
void eachoption(const char* text, F&& f) {
    // "-t{T} -sc{3}" gives ("-t", "T") and then ("-sc", "3"). The name keeps its dash, and text
    // outside an option is skipped up to the next dash. A null text reads as empty.
    const char* p = text ? text : "";
    while (*p) {
        if (*p != '-') {
            ++p;
            continue;
        }
        const char* n = p;
        while (*p && *p != '{' && *p != ' ' && *p != '\t') ++p;
        const std::string name(n, p);
        std::string value;
        if (*p == '{') {
            // Counts nested braces, so "-x{a{b}c}" yields the value "a{b}c" rather than stopping
            // at the first closing brace.
            int depth = 1;
            const char* v = ++p;
            while (*p && depth > 0) {
                if (*p == '{')
                    ++depth;
                else if (*p == '}')
                    --depth;
                if (depth > 0) ++p;
            }
            value.assign(v, p);
            // Steps over the closing brace. A value that is never closed runs to the end of the
            // text, and the zero byte must not be passed.
            if (*p) ++p;
        }
        f(name, value);
    }
}

}  // namespace

// ---- names
// --------------------------------------------------------------------------------------------------

char* ctchartdlg::plottype(char* buf, int size, const char* name) {
    // Writes the table's own spelling of the type, or "Bar" for a null or unknown name. Without a
    // usable buffer nothing is written.
    if (!buf || size <= 0) return buf;
    const char* found = "Bar";
    for (const char* t : kplottypes)
        if (name && strieq(name, t)) found = t;
    strncpyz(buf, found, size);
    return buf;
}

// "Q" becomes "Quarters"; a code the table lacks is copied unchanged, so it can still be offered
// in the box.
char* ctchartdlg::freqname(char* buf, int size, const char* code) {
    if (!buf || size <= 0) return buf;
    const char* found = code ? code : "";
    for (const frequency& f : kfrequencies)
        if (strieq(found, f.code)) {
            // found is both the text searched for and the result, so the loop must end here or
            // later codes would be compared with the name.
            found = f.name;
            break;
        }
    strncpyz(buf, found, size);
    return buf;
}

char* ctchartdlg::freqcode(char* buf, int size, const char* name) {
    if (!buf || size <= 0) return buf;
    const char* found = name ? name : "";
    for (const frequency& f : kfrequencies)
        if (strieq(found, f.name)) {
            found = f.code;
            break;
        }
    strncpyz(buf, found, size);
    return buf;
}

// ---- the rows
// -----------------------------------------------------------------------------------------------

void ctchartdlg::clearseries() {
    // The plot type box is not among these, because setplottypes empties it itself.
    for (int id : {kseries, kindicator, kinfo, kfrequency})
        if (CComboBox* box = combo(this, id)) box->ResetContent();
    if (CWnd* range = GetDlgItem(krange)) range->SetWindowText("");
    for (infochoice& c : infotab) c = infochoice{};
    // Bounded by the table's size as well as by seriescount, which is reset only after the loop
    // has used it.
    for (int i = 0; i < seriescount && i < kmaxseries; ++i) seriestab[i] = series{};
    seriescount = 0;
    show(this, kinfolabel, false);
    show(this, kinfo, false);
    if (CWnd* w = GetDlgItem(kfrequency)) w->EnableWindow(TRUE);
}

// "Kind@Actual~A@Plan~P" labels the row "Kind" and offers "Actual" and "Plan" with the values "A"
// and "P". With fewer than two parts the row stays hidden, as clearseries left it.
void ctchartdlg::setinfo(const char* info) {
    char parts[kparts][200];
    const int n = splitfields(info ? info : "", '@', parts, kparts);
    if (n < 2) return;
    show(this, kinfolabel, true);
    show(this, kinfo, true);
    if (CWnd* label = GetDlgItem(kinfolabel)) label->SetWindowText(parts[0]);
    CComboBox* box = combo(this, kinfo);
    char first[200] = "";
    for (int i = 1; i < n && i - 1 < kinfos; ++i) {
        char pieces[2][200];
        const int k = splitfields(parts[i], '~', pieces, 2);
        infochoice& c = infotab[i - 1];
        strncpyz(c.display, pieces[0]);
        // A choice without "~" serves as both its display text and its value.
        strncpyz(c.value, k > 1 ? pieces[1] : pieces[0]);
        if (box) box->AddString(c.display);
        if (i == 1) strncpyz(first, pieces[0]);
    }
    selectentry(box, first);
}

// "Bar~Line" offers just those two, while a null or empty list or "ALL" offers the whole table.
// Nothing is selected here.
void ctchartdlg::setplottypes(const char* list) {
    CComboBox* box = combo(this, kplottype);
    if (!box) return;
    box->ResetContent();
    if (!list || !*list || strieq(list, "ALL")) {
        for (const char* t : kplottypes) box->AddString(t);
        return;
    }
    char parts[kparts][200];
    const int n = splitfields(list, '~', parts, kparts);
    for (int i = 0; i < n; ++i) box->AddString(parts[i]);
}

// 1 shows the technical row, 2 the indicator row and 0 neither; the refresh control goes with
// either row.
void ctchartdlg::showrows(int which) {
    for (int id : ktechrow) show(this, id, which == 1);
    for (int id : kindrow) show(this, id, which == 2);
    show(this, krefresh, which != 0);
}

// Options are gathered first and applied afterwards in a fixed order, so their order in the type
// text does not matter. An empty type clears the series and hides both rows, leaving the other
// members as they were.
void ctchartdlg::setuptemplate(const char* indfile, int makerflag, const char* type) {
    clearseries();
    if (!type || !*type) {
        showrows(0);
        return;
    }
    int count = kmaxseries;
    char defplot[ktext] = "Bar";
    // The range is "10" unless a -date option replaces it below.
    if (CWnd* range = GetDlgItem(krange)) range->SetWindowText("10");
    bool tech = false, expfile = false, hasinfo = false, hasfreq = false, hasdate = false;
    std::string info, ptypes, freq, date;
    eachoption(type, [&](const std::string& name, const std::string& value) {
        if (name == "-t")
            tech = strieq(value.c_str(), "T");
        else if (name == "-info")
            info = value, hasinfo = true;
        else if (name == "-ptype")
            ptypes = value;
        else if (name == "-defptype")
            plottype(defplot, sizeof defplot, value.c_str());
        else if ((name == "-cexpfile" || name == "-uexpfile") && !value.empty()) {
            strncpyz(name == "-cexpfile" ? makerexp : userexp, value.c_str());
            expfile = true;
        } else if (name == "-freq")
            freq = value, hasfreq = true;
        else if (name == "-date")
            date = value, hasdate = true;
        else if (name == "-sc")
            count = std::atoi(value.c_str());
    });
    if (!expfile) makerexp[0] = userexp[0] = 0;
    // The frequencies before the date range, which may select one of them.
    if (hasinfo) setinfo(info.c_str());
    CComboBox* freqs = combo(this, kfrequency);
    char name[200];
    if (hasfreq) {
        char parts[kparts][200];
        const int n = splitfields(freq.c_str(), '@', parts, kparts);
        if (n >= 2 && freqs) {
            // The first part is the default and the rest are the choices: "M@Y@Q@M" adds Years,
            // Quarters and Months and then selects Months. The name buffer can be reused because
            // the box keeps its own copy of the text.
            for (int i = 1; i < n; ++i) freqs->AddString(freqname(name, sizeof name, parts[i]));
            selectentry(freqs, freqname(name, sizeof name, parts[0]));
        }
    }
    if (hasdate) {
        char parts[2][200];
        const int n = splitfields(date.c_str(), '~', parts, 2);
        if (CWnd* range = GetDlgItem(krange)) range->SetWindowText(parts[0]);
        // "60~M" sets the range to 60 and selects Months, overriding the default from -freq. A
        // frequency that is not in the box leaves the selection as it was.
        if (n > 1) selectentry(freqs, freqname(name, sizeof name, parts[1]));
    }
    setplottypes(ptypes.c_str());
    technical = tech ? 1 : 0;
    maker = makerflag;
    strncpyz(indicatorfile, indfile ? indfile : "");
    showrows(tech ? 1 : 2);
    // Only an indicator template has series to set up. A negative count is passed as 0, and atoi
    // has already made 0 of a value that is not a number.
    if (!tech) setupseries(indfile, makerflag, count < 0 ? 0 : count, defplot);
}
