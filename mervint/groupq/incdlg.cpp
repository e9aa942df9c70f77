// cincdlg: the "Year of Incorporation" query dialog and its factory entry.
#include "groupq/incdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/idlgcmd.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dates.h"
#include "textutil/strings.h"

// Runs a query dialog that selects companies either by a range of incorporation years or by marked
// age groups, one choice excluding the other. The radio pair decides the mode, and setyearmode
// turns it into the verb in cmdname and the set of controls that is enabled. setmasters opens the
// master file and fills the age list from its index. getoptions writes the current mode's values
// as option text, validate checks them, and recallcmd parses such text back into the controls. The
// list keeps each group's code in a zero-width second column, which is what getoptions and
// recallcmd work with.
trtc<cincdlg> regcincdlg(&rtcqd, "Year of Incorporation");

BEGIN_MESSAGE_MAP(cincdlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kand, &cincdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cincdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cincdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cincdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cincdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cincdlg::OnAddData)
    ON_BN_CLICKED(cincdlg::kyears, &cincdlg::OnMode)
    ON_BN_CLICKED(cincdlg::kages, &cincdlg::OnMode)
    ON_EN_CHANGE(cincdlg::kfrom, &cincdlg::OnFromChange)
    ON_EN_CHANGE(cincdlg::kto, &cincdlg::OnToChange)
END_MESSAGE_MAP()

namespace {

// Option that carries the master's path; setmasters acts on it.
constexpr char kmaster[] = "-incmast";
// The index and the two columns are looked up by name in setmasters; if one is not found,
// fillagegroups returns -1 and adds no rows.
constexpr char kindex[] = "mrcatmk1";
constexpr char kcodename[] = "mst_cat_code";
constexpr char knamename[] = "cat_name";
constexpr char kgroupkey[] = "0400";

// A label and its edit field share the same horizontal anchor, so they stay lined up when the
// dialog is resized.
constexpr struct {
    int id;
    const char* anchor;
} kanchors[] = {
    {cincdlg::kframe, "L *0 +2 R *1000 -2 B *1000 -15"}, {cincdlg::klist, "B *1000 -17"},
    {cincdlg::kfromlabel, "L *0 +8 R *250 -5"},          {cincdlg::kfrom, "L *0 +8 R *250 -5"},
    {cincdlg::ktolabel, "L *250 +0 R *500 -12"},         {cincdlg::kto, "L *250 +0 R *500 -12"},
};

// 1 when code is the age groups' own record: "04" and zeros only.
int isgroupcode(const char* code) {
    if (std::strncmp(code, cincdlg::kgroup, 2) != 0) return 0;
    // An empty tail passes too: "04" and "0400" give 1, "0410" gives 0.
    for (const char* p = code + 2; *p; ++p)
        if (*p != '0') return 0;
    return 1;
}

}  // namespace

cincdlg::cincdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kyearverb);
    outputkind = 'B';
}

cincdlg::~cincdlg() {
    // The window goes while the list, images and other members still exist; they are destroyed
    // only after this body ends.
    if (GetSafeHwnd()) DestroyWindow();
}

void cincdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // The list is bound only if the template has it, which is why other methods test
    // list.GetSafeHwnd() before touching it.
    if (hasctl(klist)) DDX_Control(dx, klist, list);
}

BOOL cincdlg::OnInitDialog() {
    const BOOL answer = cqdialog::OnInitDialog();
    if (tooltip.GetSafeHwnd()) {
        tooltip.Activate(TRUE);
        if (CWnd* w = GetDlgItem(kfrom)) tooltip.AddTool(w, "Enter Company's Incorporation Year : From");
        if (CWnd* w = GetDlgItem(kto)) tooltip.AddTool(w, "Enter Company's Incorporation Year : To");
    }
    // Leaves one character of kyearsize for the terminator, matching the buffers that getoptions
    // and validate read into. The limit applies to user entry, not to text set by SetDlgItemText.
    for (int id : {kfrom, kto})
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) edit->SetLimitText(kyearsize - 1);
    // The button must be checked before setyearmode runs, since that method reads the mode from
    // the buttons.
    if (hasctl(kyears)) CheckRadioButton(kyears, kages, kyears);
    setyearmode();
    groupq::loadmarkicons(images, kiconoff, kiconon);
    if (list.GetSafeHwnd()) {
        list.SetImageList(&images, LVSIL_SMALL);
        list.insertcolumn(0, "Select Age Group:", 'l', 200, 0);
        // Holds the group code out of sight; width 0 hides it while getitemtext can still read it.
        list.insertcolumn(1, "", 'l', 0, 0);
        list.SetColumnWidth(0, 200);
        list.SetColumnWidth(1, 0);
    }
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.anchor);
    return answer;
}

int cincdlg::yearsmode() const { return mode != 0 ? 1 : 0; }

// Brings cmdname, the enabled controls and mode into line with the checked radio button. Code that
// changes the buttons must call this afterwards, as recallcmd does, or getoptions would still
// write the old mode's option.
void cincdlg::setyearmode() {
    if (!hasctl(kyears) || !hasctl(kages)) return;
    if (IsDlgButtonChecked(kyears) == BST_CHECKED) {
        strncpyz(cmdname, kyearverb);
        if (list.GetSafeHwnd()) {
            list.EnableWindow(FALSE);
            list.SetTextColor(RGB(192, 192, 192));
        }
        // The year fields are enabled only when coming from age mode; in year mode already, they
        // are left as they are.
        if (mode == 0)
            for (int id : {kfromlabel, ktolabel, kfrom, kto})
                if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
        mode = 1;
    } else if (IsDlgButtonChecked(kages) == BST_CHECKED) {
        strncpyz(cmdname, kageverb);
        if (list.GetSafeHwnd()) {
            list.EnableWindow(TRUE);
            list.SetTextColor(RGB(0, 0, 0));
        }
        for (int id : {kfromlabel, ktolabel, kfrom, kto})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
        mode = 0;
    }
    if (list.GetSafeHwnd()) list.Invalidate();
}

// Keeps only the leading digits, at most kyearsize - 1 of them: "19a8" becomes "19", because
// everything from the first other character on is dropped.
void cincdlg::filteryear(int id) {
    char text[64] = "";
    GetDlgItemText(id, text, static_cast<int>(sizeof text));
    std::size_t n = std::strspn(text, "0123456789");
    if (n > kyearsize - 1) n = kyearsize - 1;
    // Text already in order is not written back. SetDlgItemText raises EN_CHANGE itself, so
    // rewriting each time could keep a change handler going without end.
    if (text[n] == 0) return;
    text[n] = 0;
    SetDlgItemText(id, text);
}

// ---- the master ---------------------------------------------------------------------------------

void cincdlg::setmasters(const char* opt) {
    groupq::eachmaster(*this, opt, kmaster, [this](const char* path) {
        if (!path[0]) return;
        master.reset(path);
        if (master.load() != 0 || !master.isloaded()) {
            // Clearing the positions makes fillagegroups refuse to run on a master that did not
            // load.
            ndx = codecol = namecol = -1;
            return;
        }
        ndx = master.findndx(kindex);
        codecol = master.findcol(kcodename);
        namecol = master.findcol(knamename);
        fillagegroups();
    });
    cqdialog::setmasters(opt);
}

// Appends one row per age group by walking the index from the first key at or after the group's
// start. Returns -1 if a position, the list or the index is unavailable, otherwise 0, even when no
// row was added.
int cincdlg::fillagegroups() {
    if (ndx < 0 || codecol < 0 || namecol < 0 || !list.GetSafeHwnd()) return -1;
    if (master.openndx(ndx) != 0) return -1;
    CWaitCursor wait;
    char key[64];
    std::snprintf(key, sizeof key, "%s00000000000000000000", kgroupkey);
    // The zero-padded key is cut to the column size less 2: a colsize of 10 gives width 8 and the
    // key "04000000". A width that is negative or beyond the buffer leaves the key uncut.
    const int width = master.colsize(codecol) - 2;
    if (width >= 0 && width < static_cast<int>(sizeof key)) key[width] = 0;
    int rc = master.findge(ndx, key);
    // The entry found is passed over only when it is the age groups' own
    // record; a master without that record starts with its first group.
    if (rc == 0) {
        const char* code = master.getstr(codecol);
        if (code && isgroupcode(code)) rc = master.next(ndx);
    }
    for (; rc == 0; rc = master.next(ndx)) {
        char name[kvaluesize] = "", code[kvaluesize] = "";
        strncpyz(name, master.getstr(namecol) ? master.getstr(namecol) : "");
        strncpyz(code, master.getstr(codecol) ? master.getstr(codecol) : "");
        // The walk relies on index order: the first code outside the group ends it, so later
        // records are not read.
        if (std::strncmp(code, kgroup, 2) != 0) break;
        char row[2 * kvaluesize + 32];
        // The name lands in column 0 and the code in column 1, where getoptions and recallcmd look
        // for it.
        std::snprintf(row, sizeof row, "|~|%d||%s~%s", list.GetItemCount(), name, code);
        list.addrow(row, 0, 0, 0);
    }
    master.closendx(ndx);
    // Adding rows widened the code column: it goes back to width 0.
    list.lockcolumn(1, 1);
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int cincdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    CWaitCursor wait;
    idlgcmd::appender out(buf, size);
    char part[kcodessize + 64];
    if (yearsmode()) {
        char from[kyearsize] = "", to[kyearsize] = "";
        GetDlgItemText(kfrom, from, kyearsize);
        GetDlgItemText(kto, to, kyearsize);
        // Blank fields stay as empty places: From 1990 with no To gives " -incorpyr{1990,}".
        std::snprintf(part, sizeof part, " -incorpyr{%s,%s}", from, to);
        if (!out.putroom(part, static_cast<int>(std::strlen(from) + std::strlen(to)))) return -1;
    } else {
        std::string codes;
        for (int r = 0, n = list.GetSafeHwnd() ? list.GetItemCount() : 0; r < n; ++r) {
            // Image 1 is the mark of a chosen row. Two marked rows with codes 0410 and 0420 give "
            // -agecode{0410|0420}"; none gives " -agecode{}".
            if (list.getimage(r) != 1) continue;
            char code[kvaluesize];
            list.getitemtext(code, r, 1);
            if (!codes.empty()) codes += '|';
            codes += code;
        }
        // Codes that need more than the text holds are refused, not cut.
        if (static_cast<int>(codes.size()) >= kcodessize) return -1;
        std::snprintf(part, sizeof part, " -agecode{%s}", codes.c_str());
        if (!out.putroom(part, static_cast<int>(codes.size()))) return -1;
    }
    char spec[kcodessize] = "";
    grid.getselspec(spec, sizeof spec);
    std::snprintf(part, sizeof part, " -awstmpl{%s}", spec);
    if (!out.putroom(part, static_cast<int>(std::strlen(spec)))) return -1;
    return 0;
}

// Shows a message and returns -1 at the first failed check; the base class's checks run only once
// these pass.
int cincdlg::validate(const char* code) {
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    if (yearsmode()) {
        char from[kyearsize] = "", to[kyearsize] = "";
        GetDlgItemText(kfrom, from, kyearsize);
        GetDlgItemText(kto, to, kyearsize);
        const int low = ymdyear(ymdmin()), high = ymdyear(ymdmax());
        // A blank year counts as inside the range, so either end may be left open. The limits
        // themselves are allowed.
        auto outside = [&](const char* y) {
            const int v = std::atoi(y);
            return y[0] && (v < low || v > high);
        };
        if ((all || (code && streq(code, "n"))) && !from[0] && !to[0]) {
            showqueryerr(7, 0, "");
            return -1;
        }
        if (outside(from)) {
            showqueryerr(27, 0, "From");
            return -1;
        }
        if (outside(to)) {
            showqueryerr(27, 0, "To");
            return -1;
        }
        // A blank From reads as 0 and so passes with any To. Equal years pass as well; 2000 to
        // 1990 is refused.
        if (to[0] && std::atoi(from) > std::atoi(to)) {
            showqueryerr(99, 0, "'To' date should be greater than 'From' date!");
            return -1;
        }
    } else if (all && (!list.GetSafeHwnd() || list.countimage(1) == 0)) {
        showqueryerr(13, 0, "age code");
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, paste, clearing --------------------------------------------------------------------

int cincdlg::recallcmd(const char* text, int m) {
    CWaitCursor wait;
    char years[kvaluesize] = "", ages[kvaluesize] = "";
    {
        // The whole text: a cut copy could end inside a value.
        std::string copy = text ? text : "";
        cparse p;
        p.set(copy.data());
        while (p.skip(" \t"), p.more()) {
            if (p.key("-incorpyr"))
                groupq::recallfield(p, years, "-incorpyr");
            else if (p.key("-agecode"))
                groupq::recallfield(p, ages, "-agecode");
            else
                p.step();
        }
    }
    clearall();
    cqdialog::recallcmd(text, m);
    if (years[0]) {
        CheckRadioButton(kyears, kages, kyears);
        setyearmode();
        const auto words = groupq::splitlist(years, ',', kvaluesize);
        if (!words.empty()) SetDlgItemText(kfrom, words[0].c_str());
        // To is filled only when the list has exactly two words; otherwise it stays blank from
        // clearall.
        if (words.size() == 2) SetDlgItemText(kto, words[1].c_str());
    }
    if (ages[0]) {
        CheckRadioButton(kyears, kages, kages);
        setyearmode();
        const auto words = groupq::splitlist(ages, '|', kvaluesize);
        for (int r = 0, n = list.GetSafeHwnd() ? list.GetItemCount() : 0; r < n; ++r) {
            char code[kvaluesize];
            list.getitemtext(code, r, 1);
            // A recalled code that matches no row is passed over silently.
            for (const auto& w : words)
                if (w == code) {
                    list.setimage(r, 1);
                    break;
                }
        }
    }
    return 0;
}

// Returns -1 only if no line could be fetched or the recall fails. An empty line or one that
// starts with neither verb gives 0 and leaves the dialog as it was.
int cincdlg::paste() {
    std::vector<char> line;
    if (groupq::pasteline(line) != 0) return -1;
    if (!line[0]) return 0;
    // Compares just the verb's length, without its terminator, so options may follow it.
    if (stricmpn(line.data(), kyearverb, static_cast<int>(sizeof kyearverb - 1)) != 0 &&
        stricmpn(line.data(), kageverb, static_cast<int>(sizeof kageverb - 1)) != 0)
        return 0;
    clearall();
    return recallcmd(line.data(), 1);
}

// Empties the values, but the code here leaves the radio buttons and mode alone; recallcmd sets
// those itself afterwards.
int cincdlg::clearall() noexcept {
    CWaitCursor wait;
    cqdialog::clearall();
    SetDlgItemText(kfrom, "");
    SetDlgItemText(kto, "");
    if (list.GetSafeHwnd() && list.GetItemCount() > 0) list.setimage(-1, 0);
    return 0;
}
