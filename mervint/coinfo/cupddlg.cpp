// cupddlg: the "Additions & Updations" query dialog and its factory entry.
#include "coinfo/cupddlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/rtc.h"
#include "qkit/dateopts.h"
#include "shared/frameutil.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "link/net/webtask.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"

trtc<cupddlg> regcupddlg(&rtcqd, "Additions & Updations");

IMPLEMENT_DYNAMIC(cupddlg, CDialogEx)

BEGIN_MESSAGE_MAP(cupddlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kand, &cupddlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cupddlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cupddlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cupddlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cupddlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cupddlg::OnAddData)
    ON_BN_CLICKED(cupddlg::kreset, &cupddlg::OnReset)
    ON_CBN_EDITCHANGE(cupddlg::kdate, &cupddlg::OnDateEdit)
    ON_NOTIFY(MCN_SELECT, cupddlg::kcalendar, &cupddlg::OnCalSelect)
    ON_NOTIFY(LVN_COLUMNCLICK, cupddlg::ktypes, &cupddlg::OnTypeColumn)
    ON_NOTIFY(NM_RCLICK, cupddlg::ktypes, &cupddlg::OnTypeMenu)
END_MESSAGE_MAP()

namespace {

constexpr char kindex[] = "addimk2";
constexpr char kdesccol[] = "add_updt_description";
constexpr char kcodecol[] = "addimst_type";
constexpr char khistsep[] = "@";
constexpr int kmaxcodes = 40;  // codes a recalled "-infotype" checks

struct anchor {
    int id;
    const char* text;
};
// No text names T or B, so these set left and right edges only. In the units of ardlganchor, 500
// is half the width and 1 is ten pixels: the list ends 20 pixels before the middle and the
// calendar begins 20 pixels after it, ending 250 pixels after it.
constexpr anchor kanchors[] = {
    {cupddlg::kcalcaption, "L *500 +2 R *500 +15"}, {cupddlg::kcalendar, "L *500 +2 R *500 +25"},
    {cupddlg::kreset, "L *500 +20 R *500 +25"},     {cupddlg::ktypes, "L *0 +1 R *500 -2"},
    {cupddlg::kdatelabel, "L *0 +1 R *0 +10"},      {cupddlg::kdate, "L *0 +1 R *0 +12"},
    {cqdialog::kdatehelp, "L *0 +10 R *0 +12"},
};

}  // namespace

cupddlg::cupddlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'D';
}

cupddlg::~cupddlg() {
    // The window must go while types, date and calendar still exist: C++ destroys these members
    // before it runs the base class's destructor.
    if (GetSafeHwnd()) DestroyWindow();
}

void cupddlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // The exchange runs again with each UpdateData, so a control that is already attached is
    // skipped. One that the template lacks stays without a window, which is why the other methods
    // test GetSafeHwnd before they use it.
    if (hasctl(kcalendar) && !calendar.GetSafeHwnd()) DDX_Control(dx, kcalendar, calendar);
    if (hasctl(kdate) && !date.GetSafeHwnd()) DDX_Control(dx, kdate, date);
    if (hasctl(ktypes) && !types.GetSafeHwnd()) DDX_Control(dx, ktypes, types);
}

BOOL cupddlg::OnInitDialog() {
    // The base comes first, since the controls are attached through DoDataExchange; before that
    // the window tests below would fail and the set-up would be skipped.
    cqdialog::OnInitDialog();
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.text);
    if (types.GetSafeHwnd()) {
        types.insertcolumn(0, "Select Information Types:", 'l', 200, 0);
        // Column 1 has no width but holds the type's code. checkedcodes and recallcmd read it by
        // this index, so the order of the two columns must stay.
        types.insertcolumn(1, "", 'l', 0, 0);
        types.SetExtendedStyle(types.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    }
    if (date.GetSafeHwnd()) {
        date.SetCurSel(0);
        date.setmaxlen(kdatemax);
        date.LimitText(kdatemax);
        date.settext("D7", 0);
    }
    if (calendar.GetSafeHwnd()) calendar.SetColor(MCSC_TITLEBK, RGB(0, 150, 255));
    strncpyz(helpkey, "updname");
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void cupddlg::setmasters(const char* opt) {
    if (opt && *opt) {
        std::vector<char> copy(kcmdmax);
        // The parser works on a copy cut to kcmdmax, while the base gets the untouched opt at the
        // end.
        strncpyz(copy.data(), opt, kcmdmax);
        cparse p;
        p.set(copy.data());
        // Separators are skipped before the test for more text, so trailing blanks or bars end the
        // loop instead of starting another round.
        while (p.skip(" \t|"), p.more()) {
            char value[2000] = "";
            if (!p.keyfield("-updmast", value, static_cast<int>(sizeof value))) {
                // Any other option is stepped over here; without the step the loop would stay at
                // the same place for ever.
                p.step();
                continue;
            }
            char path[1024] = "";
            getmasterfile(path, sizeof path, value);
            if (!path[0]) continue;
            // The old positions are dropped before the load. If it fails, typendx stays -1 and
            // filltypes refuses, rather than using numbers that belonged to the previous table.
            typendx = desccol = codecol = -1;
            master.reset(path);
            if (master.load() != 0 || !master.isloaded()) continue;
            typendx = master.findndx(kindex);
            desccol = master.findcol(kdesccol);
            codecol = master.findcol(kcodecol);
            filltypes();
        }
    }
    cqdialog::setmasters(opt);
}

int cupddlg::filltypes() {
    if (!master.isloaded() || typendx < 0 || !types.GetSafeHwnd()) return -1;
    // From here on the index is open, so the column test sits inside and each later path reaches
    // closendx.
    if (master.openndx(typendx) != 0) return -1;
    // Stays -1 when a column is missing; the list then keeps the rows it had, since it is emptied
    // only once both columns are known.
    int rc = -1;
    if (desccol >= 0 && codecol >= 0) {
        types.DeleteAllItems();
        // first and next answer 0 while there is a row, so the list takes the order of the index.
        for (int r = master.first(typendx); r == 0; r = master.next(typendx)) {
            const char* desc = master.getstr(desccol);
            const char* code = master.getstr(codecol);
            char row[600];
            // The tilde parts the two cells: description "Sales" with code "12" becomes
            // "|~|0||Sales~12". A null field becomes an empty cell, and a row longer than 599
            // characters is cut.
            std::snprintf(row, sizeof row, "|~|0||%s~%s", desc ? desc : "", code ? code : "");
            types.addrow(row, 0, 1, -2);
        }
        rc = 0;
    }
    master.closendx(typendx);
    return rc;
}

int cupddlg::loadmasters() {
    // The base's answer is kept and returned whatever happens to the columns, which are set even
    // after a failed load.
    const int rc = cqdialog::loadmasters();
    if (types.GetSafeHwnd()) {
        CRect r;
        // The client area leaves out a vertical scroll bar that is showing, so column 0 fills just
        // what can be seen.
        types.GetClientRect(&r);
        types.SetColumnWidth(0, r.Width());
        types.SetColumnWidth(1, 0);
        types.lockcolumn(1, 1);
    }
    return rc;
}

// ---- dates --------------------------------------------------------------------------------------

void cupddlg::onrefdateedit() {
    if (!date.GetSafeHwnd()) return;
    CString text;
    date.GetWindowText(text);
    const std::string s = text.GetString();
    const std::size_t at = s.find_first_of(kcut);
    // Text without a cut character is left alone, so ordinary typing does not lose its caret to a
    // rewrite.
    if (at == std::string::npos) return;
    // With "D7|x" the cut is at 2: the text becomes "D7" and the caret is put at 2. Setting the
    // text moves the caret, so it has to be placed afterwards.
    date.SetWindowText(s.substr(0, at).c_str());
    date.SetEditSel(static_cast<int>(at), static_cast<int>(at));
}

void cupddlg::oncalselect(int day, int month, int year) {
    if (!date.GetSafeHwnd()) return;
    date.savesel();
    char picked[40];
    // Day and month are padded to two digits, so 5 March 2024 gives "05/03/2024". The duplicate
    // test below relies on this fixed form.
    std::snprintf(picked, sizeof picked, "%02d/%02d/%d", day, month, year);
    CString text;
    date.GetWindowText(text);
    const std::string now = text.GetString();
    if (now.find(picked) != std::string::npos) return;
        // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    const std::string add = (now.empty() ? "" : " ") + std::string(picked);
#pragma GCC diagnostic pop
    // The text holds at most 199 characters: an insertion beyond them is
    // not made, never cut.
    if (now.size() + add.size() > static_cast<std::size_t>(kdatemax)) {
        MessageBeep(MB_ICONINFORMATION);
        return;
    }
    date.settext(add.c_str(), 1);
}

void cupddlg::OnCalSelect(NMHDR* nm, LRESULT* result) {
    *result = 0;
    // The notification's structure begins with the NMHDR, so the pointer can be read as the whole.
    // Only the first day of the selection is used.
    const auto* sel = reinterpret_cast<const NMSELCHANGE*>(nm);
    oncalselect(sel->stSelStart.wDay, sel->stSelStart.wMonth, sel->stSelStart.wYear);
}

int cupddlg::onreset() {
    // The 40 beyond the folder's length leave room for "/statusinfo.txt.part", which takes 20 and
    // the closing zero.
    char path[cglob::kfolder + 40], part[cglob::kfolder + 40];
    std::snprintf(path, sizeof path, "%s/%s", glob.tmpdir, kstatusfile);
    std::snprintf(part, sizeof part, "%s/%s.part", glob.tmpdir, kstatusfile);
    // The ticker's file is replaced only by a download that succeeded.
    win32::unlink(part);
    if (getclientwebtask().downlfileas(part, "getlastupdtstr", "", nullptr, "txt") != 0) {
        win32::unlink(part);
        return -1;
    }
    // Both names lie in the same folder, so this is a rename over the old file. If it fails, the
    // temporary file is removed and the old one stays.
    if (!MoveFileEx(part, path, MOVEFILE_REPLACE_EXISTING)) {
        win32::unlink(part);
        return -1;
    }
    // Starts as a refused value, so a read that sets nothing ends in -1 below.
    std::int32_t day = -1;
    readdbdate(&day, path);
    // Splits yyyymmdd by division: 20240305 gives year 2024, then 20240305 / 100 = 202403 and
    // month 3, and day 5.
    const int y = day / 10000, m = day / 100 % 100, d = day % 100;
    // 1601 is the first year SYSTEMTIME can hold. The day is tested only against 31, so whether a
    // month has that day is left to SetCurSel, whose refusal also gives -1.
    if (day < 0 || y < 1601 || m < 1 || m > 12 || d < 1 || d > 31) return -1;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    if (!calendar.GetSafeHwnd() || !calendar.SetCurSel(&st)) return -1;
    return 0;
}

// ---- types --------------------------------------------------------------------------------------

std::string cupddlg::checkedcodes() const {
    std::string out;
    if (!types.GetSafeHwnd()) return out;
    const int n = types.GetItemCount();
    // A flag rather than a test for empty text decides on the bar, so a row with an empty code
    // still counts: "" and "12" give "|12".
    bool first = true;
    for (int i = 0; i < n; ++i) {
        if (!types.GetCheck(i)) continue;
        char code[ktextsize] = "";
        types.getitemtext(code, i, 1);
        if (!first) out += "|";
        out += code;
        first = false;
    }
    return out;
}

void cupddlg::checkall(int check) {
    if (!types.GetSafeHwnd()) return;
    for (int i = 0, n = types.GetItemCount(); i < n; ++i) types.SetCheck(i, check ? TRUE : FALSE);
}

void cupddlg::OnTypeColumn(NMHDR* nm, LRESULT* result) {
    *result = 0;
    CWaitCursor wait;
    const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
    // One direction serves both columns and turns at each click, whichever header was hit. It
    // starts at 0, so the first click sorts with 1.
    sortdir = sortdir ? 0 : 1;
    setlistsel(&types, column, sortdir);
    types.sortbycolumn(column, sortdir, 0, -1);
}

void cupddlg::OnTypeMenu(NMHDR*, LRESULT* result) {
    *result = 0;
    if (!types.GetSafeHwnd() || types.GetItemCount() == 0) return;
    CPoint pt;
    // Taken in screen coordinates, which TrackPopupMenu expects.
    GetCursorPos(&pt);
    CMenu menu;
    if (!menu.LoadMenu(kmenu)) return;
    // The popup belongs to menu and goes with it, so it is not deleted here. The choice comes back
    // as a WM_COMMAND to this window and is handled in OnCommand.
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

BOOL cupddlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A menu choice has a zero lp and a zero high word. A control's message carries its window
    // handle in lp and an accelerator has 1 in the high word, so neither is taken for these
    // commands, even with the same id.
    if (lp == 0 && HIWORD(wp) == 0 && (LOWORD(wp) == kselectall || LOWORD(wp) == kunselectall)) {
        checkall(LOWORD(wp) == kselectall ? 1 : 0);
        return TRUE;
    }
    return cqdialog::OnCommand(wp, lp);
}

// ---- the command --------------------------------------------------------------------------------

int cupddlg::getotopts(char* buf, int size) {
    if (!buf || size <= 40) return -1;
    buf[0] = 0;
    if (!hasgrid()) return 0;
    char type[ktextsize] = "", spec[ktextsize] = "";
    std::vector<char> info(2000);
    grid.getseltype(type, sizeof type);
    grid.getselinfo(info.data(), static_cast<int>(info.size()));
    grid.getselspec(spec, sizeof spec);
    std::vector<char> text(2 * info.size() + 400);
    // "OS" has fixed options, so it is tested first and needs no information from the grid.
    if (strieq(type, "OS")) {
        std::snprintf(text.data(), text.size(), " -ot{COMPANY} -source{NONE}");
    } else if (info[0]) {
        // Only a text output for the whole database has no source sheet; any other type takes its
        // companies from the COMPANY source, even with the box checked.
        const bool txtall = strieq(type, "TXT") && hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
        std::snprintf(
            text.data(), text.size(),
            txtall ? " -ot{%s} -source{NONE} -awstmpl{%s}" : " -ot{%s} -source{COMPANY} -awstmpl{%s}",
            info.data(), spec);
    } else {
        AfxMessageBox("Output Type information missing!");
        return -1;
    }
    // Tested before the copy because strncpyz would cut the text. With size 100, 99 characters
    // still fit beside the closing zero.
    if (static_cast<int>(std::strlen(text.data())) >= size) return -1;
    strncpyz(buf, text.data(), size);
    return 0;
}

int cupddlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    int len = 0;
    // Appends a part when the text so far, the part and 20 more fit.
    auto put = [&](const std::string& part) {
        // With size 100 and 50 characters written, a part of 29 still fits and one of 30 is
        // refused. A refused part leaves the earlier ones in buf, so a caller must go by the
        // answer and not by the text.
        if (len + static_cast<int>(part.size()) + 20 >= size) return false;
        std::memcpy(buf + len, part.c_str(), part.size() + 1);
        len += static_cast<int>(part.size());
        return true;
    };
    // Every checked code goes in, or the options fail: a list is never cut.
    if (!put(" -infotype{" + checkedcodes() + "}")) return -1;
    const dateopts::dates typed = dateopts::readref(date);
    // Only the reference date is carried over, trimmed; the other fields keep their starting
    // values whatever readref found.
    dateopts::dates dates;
    strtrimlr(dates.ref, typed.ref, " \t");
    if (!put(dateopts::refoption(dates))) return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ce") != 0 || !put(common)) return -1;
    std::vector<char> ot(2000);
    if (getotopts(ot.data(), static_cast<int>(ot.size())) != 0) return -1;
    // Without an output grid getotopts gives an empty text, so just the blank is added and the
    // options still succeed.
    if (!put(std::string(" ") + ot.data())) return -1;
    return 0;
}

int cupddlg::validate(const char* code) {
    // Stays empty when there is no date control, so the whole-database and "n" cases are then
    // refused for the missing date.
    char text[2000] = "";
    if (date.GetSafeHwnd()) date.GetWindowText(text, static_cast<int>(sizeof text));
    const bool whole = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // These cases need at least one checked type; the others may go without one. The date is
    // required in both, with a different message.
    if (whole || (code && std::strcmp(code, "n") == 0)) {
        bool any = false;
        // Stops at the first checked row. A missing list counts as zero rows and so as nothing
        // checked.
        for (int i = 0, n = types.GetSafeHwnd() ? types.GetItemCount() : 0; i < n && !any; ++i)
            any = types.GetCheck(i) != FALSE;
        if (!any) {
            showqueryerr(13, 0, "information type");
            return -1;
        }
        if (!text[0]) {
            AfxMessageBox("No Date Entered. Please enter some date.");
            return -1;
        }
    }
    if (date.GetSafeHwnd()) {
        if (!text[0]) {
            AfxMessageBox("Please insert date!", MB_ICONEXCLAMATION);
            return -1;
        }
        // The text is only tried here, with no buffer for a result: a zero answer means that it
        // does not compile as a date expression.
        if (!glob.compileexpr(text, yrcheck_tfqmwn, nullptr, 0)) {
            AfxMessageBox("Invalid Query on Date!", MB_ICONEXCLAMATION);
            return -1;
        }
    }
    // The base's checks come last, so this dialog's own refusals are shown before them.
    return cqdialog::validate(code);
}

int cupddlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // The base's answer is not used, and this method answers 0 in any case.
    cqdialog::recallcmd(text, mode);
    std::vector<char> copy(kcmdmax), value(2000);
    strncpyz(copy.data(), text ? text : "", kcmdmax);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-infotype", value.data(), 400)) {
            char wbuf[2000];
            cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd | word 40 wosp 400");
            const int n = w.split(value.data(), kmaxcodes);
            // Rows are only checked here, never unchecked, so a recall adds to what is checked
            // unless clearall ran before. The list must already be filled; a code that matches no
            // row is dropped without a message.
            for (int r = 0, rows = types.GetSafeHwnd() ? types.GetItemCount() : 0; r < rows; ++r) {
                char code[ktextsize] = "";
                types.getitemtext(code, r, 1);
                for (int k = 0; k < n; ++k)
                    if (w.word(k) && strieq(code, w.word(k))) {
                        types.SetCheck(r, TRUE);
                        break;
                    }
            }
        } else if (p.key("-refyear")) {
            char d[dateopts::kdatesize];
            // Flag 0 replaces the whole text, unlike the 1 with which oncalselect inserts.
            if (dateopts::take(p, d, "-refyear") && date.GetSafeHwnd()) date.settext(d, 0);
        } else if (p.key("-outhistory")) {
            const std::string list = dateopts::takehistory(p);
            if (date.GetSafeHwnd()) date.sethistory(list.c_str(), khistsep);
        } else {
            p.step();
        }
    }
    return 0;
}

int cupddlg::clearall() noexcept {
    cqdialog::clearall();
    checkall(0);
    // This goes to the server at each clearing. Its answer is ignored, so a failed download leaves
    // the calendar as it was and the rest is still cleared.
    onreset();
    if (date.GetSafeHwnd()) {
        date.settext("D7", 0);
        // A start of -1 takes the selection away, so the new text is not left marked.
        date.SetEditSel(-1, -1);
    }
    return 0;
}

int cupddlg::gethistory(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    char list[2000] = "";
    if (date.GetSafeHwnd()) date.gethistory(list, sizeof list, khistsep);
    // The 20 cover "-outhistory{", "}" and the closing zero, 14 in all, so the snprintf below
    // cannot cut. recallcmd reads the option back with the same separator.
    if (static_cast<int>(std::strlen(list)) + 20 >= size) return -1;
    std::snprintf(buf, static_cast<std::size_t>(size), "-outhistory{%s}", list);
    return 0;
}
